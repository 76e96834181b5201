#include "results/oxmkabellinks.h"

#include "app/values/appvalues.h"
#include "app/text/translator.h"
#include "cables/oxcmcable.h"
#include "cables/valinks.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "results/oxmvertlinks.h"
#include "tender/model/lv.h"

namespace tamo::results {

namespace {

constexpr int kKabLinkCharWidth = 6;

int klWidth(const dbf::Table& t, const char* field, int fallback) {
    for (const auto& f : t.structure())
        if (f.name == field) return f.length;
    return fallback;
}

std::string klPad(const std::string& s, int width) {
    return s.size() >= static_cast<std::size_t>(width) ? s : s + std::string(width - s.size(), ' ');
}

std::string klKey(const OXMKABELLINK& l) {
    return klPad(l._XCKABELART, l.artWidth) + klPad(l._XCKABELDIM, l.dimWidth) + klPad(l._XCVA, l.vaWidth);
}

// The display OZ and the position text of one position of a link row.
void klPositionCells(const KABLINKOWNER* owner, const std::string& oz, const std::string& lbub,
                     const std::string& upos, std::string& ozCell, std::string& textCell) {
    ozCell.clear();
    textCell.clear();
    if (common::trimSpaces(oz).empty()) return;
    const auto* mask = owner && owner->_XOLVSERVER ? owner->_XOLVSERVER->OOZMASKE() : nullptr;
    auto* lv = owner && owner->_XOLVSERVER ? owner->_XOLVSERVER->OLV() : nullptr;
    ozCell = mask ? mask->OZINTERN2DSP(oz, lbub, upos) : common::trimSpaces(oz);
    if (lv && lv->SEEKPOS(oz, lbub, upos) && lv->ODB())
        textCell = common::trimSpaces(lv->ODB()->getString("DSPSTRING"));
    else
        textCell = app::_T("Pos nicht gefunden !");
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
    artWidth = klWidth(t, "KABEL_ART", 12);
    dimWidth = klWidth(t, "KABEL_DIM", 12);
    vaWidth = klWidth(t, "VA", 3);
}

void OXMKABELLINK::READFROMDATADB(const dbf::Table& t) {
    _XCKABELART = t.getString("KABEL_ART");
    _XCKABELDIM = t.getString("KABEL_DIM");
    _XCVA = t.getString("VA");
    _XCOZ1 = _XCLBUB1 = _XCUPOS1 = _XCOZ2 = _XCLBUB2 = _XCUPOS2 = {};
    artWidth = klWidth(t, "KABEL_ART", 50);
    dimWidth = klWidth(t, "KABEL_DIM", 25);
    vaWidth = klWidth(t, "VA", 3);
}

void OXMKABELLINK::READFROMCABLEOBJECT(const cables::OXCMCABLE& cable) {
    cables::OXMKABELLINK::READFROMCABLEOBJECT(cable);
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
    klPositionCells(owner, _XCOZ1, _XCLBUB1, _XCUPOS1, row.texts["KAB_OZKAB"], row.texts["KAB_KTKAB"]);
    klPositionCells(owner, _XCOZ2, _XCLBUB2, _XCUPOS2, row.texts["KAB_OZROHR"], row.texts["KAB_KTROHR"]);
}

OXMKABELLINKS::OXMKABELLINKS(const std::string& file, KABLINKPOSSOURCE* source, bool withoutExport)
    : _XOLVSERVER(source) {
    owner_->_XOLVSERVER = source;
    const std::string dir = app::currentProjectDirectory();
    _XOVAS = cables::valinks().openVAS ? cables::valinks().openVAS(dir, false) : nullptr;
    owner_->_XOVAS = _XOVAS;
    if (!_XOVAS || _XOVAS->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(file.empty() ? fs::join(dir, "KABLINK.DBF").string() : file, "", true, t)) {
        _XSIRC = -1;
        return;
    }
    for (bool more = t->goTop(); more && !t->eof(); more = t->skip()) {
        if (t->deleted()) continue;
        auto l = newLink();
        l->READFROMLINKDB(*t);
        ADDLINK(l);
    }
    app::CLOSEDB(t.get());
    t.reset();
    if (!withoutExport) {
        if (!app::OOPEN_DBF(fs::join(dir, "CMEXPORT.DBF").string(), "", true, t)) {
            _XSIRC = -1;
            return;
        }
        for (bool more = t->goTop(); more && !t->eof(); more = t->skip()) {
            if (t->deleted()) continue;
            auto l = newLink();
            l->READFROMDATADB(*t);
            ADDLINK(l);
        }
        app::CLOSEDB(t.get());
    }
    SORTLINKS();
}

bool OXMKABELLINKS::ADDLINK(const OXMKABELLINKPTR& link) {
    if (!link || SEEKLINK(*link) != 0) return false;
    links.push_back(link);
    return true;
}

int OXMKABELLINKS::SEEKLINK(const cables::OXMKABELLINK& key) const {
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

cables::OXMKABELLINK OXMKABELLINKS::GETLINKBYINDEX(int n) const {
    auto l = link(n);
    return l ? static_cast<const cables::OXMKABELLINK&>(*l) : cables::OXMKABELLINK{};
}

OXMKABELLINKPTR OXMKABELLINKS::link(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return links[static_cast<std::size_t>(n - 1)];
}

OXMKABELLINKS& OXMKABELLINKS::SORTLINKS() {
    std::stable_sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return klKey(*a) < klKey(*b); });
    return *this;
}

void OXMKABELLINKS::MERGELINKS(const OXMKABELLINKS& other) {
    for (const auto& o : other.links) {
        if (const int n = SEEKLINK(*o)) {
            auto& l = *links[static_cast<std::size_t>(n - 1)];
            l._XCOZ1 = o->_XCOZ1;
            l._XCLBUB1 = o->_XCLBUB1;
            l._XCUPOS1 = o->_XCUPOS1;
            l._XCOZ2 = o->_XCOZ2;
            l._XCLBUB2 = o->_XCLBUB2;
            l._XCUPOS2 = o->_XCUPOS2;
        } else {
            ADDLINK(o);
        }
    }
    SORTLINKS();
}

void OXMKABELLINKS::SETUPLV(gui::ListView& lv) const {
    struct Col {
        const char* name;
        const char* caption;
        int chars;
    };
    for (const Col& c : {Col{"KAB_ART", "Kabel", 9}, Col{"KAB_DIM", "Dimension", 9}, Col{"KAB_VA", "Verlegeart", 10},
                         Col{"KAB_OZKAB", "OZ <Kabel>", 9}, Col{"KAB_KTKAB", "Pos <Kabel>", 15},
                         Col{"KAB_OZROHR", "OZ <Rohr>", 9}, Col{"KAB_KTROHR", "Pos <Rohr>", 15}})
        lv.addColumn({c.name, app::_T(c.caption, "LISTVIEW_COLUMN"), c.chars * kKabLinkCharWidth, 0});
    gui::setIconRowHeight(lv);
}

void OXMKABELLINKS::LINKS2LV(gui::ListView& lv) const {
    lv.deleteAll();
    for (const auto& l : links) {
        auto row = l->BUILDLVITEM();
        row.values["KAB_ART"] = l;
        lv.addItem(row);
    }
    lv.deselectAll();
    if (lv.itemCount() < 1) return;
    lv.setCurrentItemNo(1);
    lv.setFocusedItem(1);
    lv.ensureVisible(1);
}

bool OXMKABELLINKS::SAVE2DB(const std::string& file) const {
    app::OXDBSERVERPTR t;
    const std::string path = file.empty() ? fs::join(app::currentProjectDirectory(), "KABLINK.DBF").string() : file;
    if (!app::OOPEN_DBF(path, "", false, t)) return false;
    // Longer keys than an old table holds would be cut and lose their
    // pairing; the project check widens the table where it can. The old
    // links stay until the new ones are written.
    std::vector<const OXMKABELLINK*> kept;
    for (const auto& l : links)
        if (!common::trimSpaces(l->_XCOZ1).empty() || !common::trimSpaces(l->_XCOZ2).empty()) kept.push_back(l.get());
    return matlink::rewriteLinkTable(t, kept.size(),
                                     [&](std::size_t i, dbf::Table& to) { return kept[i]->SAVE2LINKDB(to); });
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
