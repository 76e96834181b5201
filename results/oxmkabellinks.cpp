#include "results/oxmkabellinks.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "cables/oxcmcable.h"
#include "cables/valinks.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "results/matlinks.h"

namespace tamo::results {

namespace {

constexpr int kKabLinkCharWidth = 6;

// The key pads by bytes, as the cable tables always did.
std::string klKey(const OXMKABELLINK& l) {
    using matlink::padBytes;
    return padBytes(l._XCKABELART, l.artWidth) + padBytes(l._XCKABELDIM, l.dimWidth) + padBytes(l._XCVA, l.vaWidth);
}

}  // namespace

void OXMKABELLINK::READFROMLINKDB(const dbf::Table& t) {
    _XCKABELART = t.getString("KABEL_ART");
    _XCKABELDIM = t.getString("KABEL_DIM");
    _XCVA = t.getString("VA");
    _XCOZ1 = t.getString("OZ1");
    _XCLBUB1 = t.getString("LB_UB1");
    _XCUPOS1 = t.getString("UPOS1");
    _XCOZ2 = t.getString("OZ2");
    _XCLBUB2 = t.getString("LB_UB2");
    _XCUPOS2 = t.getString("UPOS2");
    artWidth = matlink::widthOf(t, "KABEL_ART", 12);
    dimWidth = matlink::widthOf(t, "KABEL_DIM", 12);
    vaWidth = matlink::widthOf(t, "VA", 3);
}

void OXMKABELLINK::READFROMDATADB(const dbf::Table& t) {
    _XCKABELART = t.getString("KABEL_ART");
    _XCKABELDIM = t.getString("KABEL_DIM");
    _XCVA = t.getString("VA");
    _XCOZ1 = _XCLBUB1 = _XCUPOS1 = _XCOZ2 = _XCLBUB2 = _XCUPOS2 = {};
    artWidth = matlink::widthOf(t, "KABEL_ART", 50);
    dimWidth = matlink::widthOf(t, "KABEL_DIM", 25);
    vaWidth = matlink::widthOf(t, "VA", 3);
}

void OXMKABELLINK::READFROMCABLEOBJECT(const cables::OXCMCABLE& cable) {
    cables::CableLink::READFROMCABLEOBJECT(cable);
    _XCOZ1 = _XCLBUB1 = _XCUPOS1 = _XCOZ2 = _XCLBUB2 = _XCUPOS2 = {};
}

bool OXMKABELLINK::SAVE2LINKDB(dbf::Table& t) const {
    return t.putString("KABEL_ART", _XCKABELART) && t.putString("KABEL_DIM", _XCKABELDIM) && t.putString("VA", _XCVA) &&
           t.putString("OZ1", _XCOZ1) && t.putString("LB_UB1", _XCLBUB1) && t.putString("UPOS1", _XCUPOS1) &&
           t.putString("OZ2", _XCOZ2) && t.putString("LB_UB2", _XCLBUB2) && t.putString("UPOS2", _XCUPOS2);
}

gui::ListViewItem OXMKABELLINK::BUILDLVITEM() const {
    gui::ListViewItem row;
    BUILDLVITEM(row);
    return row;
}

void OXMKABELLINK::BUILDLVITEM(gui::ListViewItem& row) const {
    const KABLINKOWNER* owner = _XOKABELLINKS.get();
    row.texts["KAB_ART"] = common::trimSpaces(_XCKABELART);
    row.texts["KAB_DIM"] = common::trimSpaces(_XCKABELDIM);
    row.texts["KAB_VA"] = common::trimSpaces(
        owner && owner->_XOVAS ? owner->_XOVAS->GETVADESCR(common::trimSpaces(_XCVA)) : app::_T("ohne Verlegungsart"));
    matlink::positionCells(owner, _XCOZ1, _XCLBUB1, _XCUPOS1, row.texts["KAB_OZKAB"], row.texts["KAB_KTKAB"]);
    matlink::positionCells(owner, _XCOZ2, _XCLBUB2, _XCUPOS2, row.texts["KAB_OZROHR"], row.texts["KAB_KTROHR"]);
}

OXMKABELLINKS::OXMKABELLINKS(const std::string& file, KABLINKPOSSOURCE* source, bool withoutExport)
    : _XOLVSERVER(source) {
    owner_->_XOLVSERVER = source;
    const std::string& dir = app::currentProjectDirectory();
    _XOVAS = cables::valinks().openVAS ? cables::valinks().openVAS(dir, false) : nullptr;
    owner_->_XOVAS = _XOVAS;
    if (!_XOVAS || _XOVAS->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    if (!matlink::addLinksFrom(*this, file.empty() ? fs::join(dir, "KABLINK.DBF").string() : file, "",
                               &OXMKABELLINK::READFROMLINKDB) ||
        (!withoutExport &&
         !matlink::addLinksFrom(*this, fs::join(dir, "CMEXPORT.DBF").string(), "", &OXMKABELLINK::READFROMDATADB))) {
        _XSIRC = -1;
        return;
    }
    SORTLINKS();
}

bool OXMKABELLINKS::ADDLINK(const OXMKABELLINKPTR& link) {
    if (!link || SEEKLINK(*link) != 0) return false;
    links.push_back(link);
    return true;
}

int OXMKABELLINKS::SEEKLINK(const cables::CableLink& key) const {
    const std::string va = common::trimSpaces(key._XCVA), art = common::trimSpaces(key._XCKABELART),
                      dim = common::trimSpaces(key._XCKABELDIM);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto& l = *links[i];
        if (common::trimSpaces(l._XCVA) == va && common::trimSpaces(l._XCKABELART) == art &&
            common::trimSpaces(l._XCKABELDIM) == dim)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

cables::CableLink OXMKABELLINKS::GETLINKBYINDEX(int n) const {
    auto l = link(n);
    return l ? static_cast<const cables::CableLink&>(*l) : cables::CableLink{};
}

OXMKABELLINKPTR OXMKABELLINKS::link(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return links[static_cast<std::size_t>(n - 1)];
}

OXMKABELLINKS& OXMKABELLINKS::SORTLINKS() {
    matlink::sortLinks(links, klKey);
    return *this;
}

void OXMKABELLINKS::MERGELINKS(const OXMKABELLINKS& other) {
    matlink::mergeLinks(*this, other, [](OXMKABELLINK& l, const OXMKABELLINK& o) {
        l._XCOZ1 = o._XCOZ1;
        l._XCLBUB1 = o._XCLBUB1;
        l._XCUPOS1 = o._XCUPOS1;
        l._XCOZ2 = o._XCOZ2;
        l._XCLBUB2 = o._XCLBUB2;
        l._XCUPOS2 = o._XCUPOS2;
    });
}

void OXMKABELLINKS::SETUPLV(gui::ListView& lv) const {
    matlink::setupColumns(lv,
                          {{"KAB_ART", "Kabel", 9},
                           {"KAB_DIM", "Dimension", 9},
                           {"KAB_VA", "Verlegeart", 10},
                           {"KAB_OZKAB", "OZ <Kabel>", 9},
                           {"KAB_KTKAB", "Pos <Kabel>", 15},
                           {"KAB_OZROHR", "OZ <Rohr>", 9},
                           {"KAB_KTROHR", "Pos <Rohr>", 15}},
                          kKabLinkCharWidth);
}

void OXMKABELLINKS::LINKS2LV(gui::ListView& lv) const {
    matlink::linksToView(lv, links, "KAB_ART", [](const OXMKABELLINK&) { return true; });
}

bool OXMKABELLINKS::SAVE2DB(const std::string& file) const {
    const std::string path = file.empty() ? fs::join(app::currentProjectDirectory(), "KABLINK.DBF").string() : file;
    // Longer keys than an old table holds would be cut and lose their
    // pairing; the project check widens the table where it can. The old
    // links stay until the new ones are written.
    return matlink::saveLinks(path, links, [](const OXMKABELLINK& l) {
        return !common::trimSpaces(l._XCOZ1).empty() || !common::trimSpaces(l._XCOZ2).empty();
    });
}

}  // namespace tamo::results

namespace tamo::results {

void installCableLinks() {
    auto links = cables::kabzlLinks();
    // The evaluations read the stored links only, in key order.
    links.cableLinks = []() -> std::shared_ptr<cables::KABELLINKLIST> {
        return std::make_shared<OXMKABELLINKS>(std::string(), nullptr, true);
    };
    cables::setKabzlLinks(std::move(links));
}

}  // namespace tamo::results
