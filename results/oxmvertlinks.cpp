/*
 * Keeps a list of materials with one position slot apiece. The constructor reads the stored links
 * before the bill of materials, and ADDLINK refuses a material already present, so a stored
 * position wins over the blank link the bill would give. Trimmed description and type identify a
 * material in seeks, while sorting pads the fields to their table widths. Links reach the position
 * source through an owner object they share with the list. Saving passes over links without a
 * position.
 */
#include "results/oxmvertlinks.h"

#include <algorithm>

#include "app/values/appvalues.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::results {

namespace {

constexpr int kVertLinkCharWidth = 6;

// Padding keeps the type in a fixed column: with a description width of 4, "AB" with "C" starts as
// "AB  C" and "A" with "BC" as "A   BC", where plain joining would make both "ABC".
std::string vlSortKey(const OXMVERTLINK& l) {
    return matlink::pad(l._XCDESCR, l.descrWidth) + matlink::pad(l._XCTYPE, l.typeWidth);
}

}  // namespace

void OXMVERTLINK::READFROMLINKDB(const dbf::Table& t) {
    _XCDESCR = t.getString("MDESCR");
    _XCTYPE = t.getString("MTYPE");
    _XCOZ = t.getString("OZ");
    _XCLBUB = t.getString("LB_UB");
    _XCUPOS = t.getString("UPOS");
    descrWidth = matlink::widthOf(t, "MDESCR", 128);
    typeWidth = matlink::widthOf(t, "MTYPE", 80);
}

void OXMVERTLINK::READFROMDATADB(const dbf::Table& t) {
    _XCDESCR = t.getString("MATERIAL");
    _XCTYPE = t.getString("AUSF");
    // A link from the bill has no position yet, so hasPosition stays false until one is assigned.
    _XCOZ = _XCLBUB = _XCUPOS = {};
    descrWidth = matlink::widthOf(t, "MATERIAL", 128);
    typeWidth = matlink::widthOf(t, "AUSF", 80);
}

bool OXMVERTLINK::SAVE2LINKDB(dbf::Table& t) const {
    // An old narrow table that could not be widened cuts a longer material.
    return t.putString("MDESCR", _XCDESCR) && t.putString("MTYPE", _XCTYPE) && t.putString("OZ", _XCOZ) &&
           t.putString("LB_UB", _XCLBUB) && t.putString("UPOS", _XCUPOS);
}

bool OXMVERTLINK::hasPosition() const { return !common::trimSpaces(_XCOZ).empty(); }

gui::ListViewItem OXMVERTLINK::BUILDLVITEM() const {
    gui::ListViewItem row;
    BUILDLVITEM(row);
    return row;
}

void OXMVERTLINK::BUILDLVITEM(gui::ListViewItem& row) const {
    row.texts["MAT_DESCR"] = common::trimSpaces(_XCDESCR);
    row.texts["MAT_TYPE"] = common::trimSpaces(_XCTYPE);
    matlink::positionCells(_XOVERTLINKS.get(), _XCOZ, _XCLBUB, _XCUPOS, row.texts["MAT_OZ"], row.texts["MAT_KT"]);
}

OXMVERTLINKS::OXMVERTLINKS(const std::string& file, KABLINKPOSSOURCE* source, bool withoutBom) : _XOLVSERVER(source) {
    // newLink hands out this same owner, so links made later see the source too. The list does not
    // own the source, which must outlive it.
    owner_->_XOLVSERVER = source;
    const std::string& dir = app::currentProjectDirectory();
    // A stored material is refused: the stored link keeps its position.
    if (!matlink::addLinksFrom(*this, file.empty() ? fs::join(dir, "VERTLINK.DBF").string() : file, "",
                               &OXMVERTLINK::READFROMLINKDB) ||
        (!withoutBom && !matlink::addLinksFrom(*this, fs::join(dir, "OXSTKL.DBF").string(),
                                               fs::join(dir, "OXSTKL.IX1").string(), &OXMVERTLINK::READFROMDATADB))) {
        // When the bill cannot be read, stored links already added stay in the list, unsorted.
        _XSIRC = -1;
        return;
    }
    SORTLINKS();
}

bool OXMVERTLINKS::ADDLINK(const OXMVERTLINKPTR& link) {
    if (!link || SEEKLINK(*link) != 0) return false;
    links.push_back(link);
    return true;
}

// Numbers count from 1 so that 0 can mean no match, and GETLINKBYINDEX turns that 0 into a null
// pointer. SORTLINKS can make earlier numbers stale.
int OXMVERTLINKS::SEEKLINK(const OXMVERTLINK& key) const {
    const std::string descr = common::trimSpaces(key._XCDESCR), type = common::trimSpaces(key._XCTYPE);
    for (std::size_t i = 0; i < links.size(); ++i)
        if (common::trimSpaces(links[i]->_XCDESCR) == descr && common::trimSpaces(links[i]->_XCTYPE) == type)
            return static_cast<int>(i) + 1;
    return 0;
}

OXMVERTLINKPTR OXMVERTLINKS::GETLINKBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return links[static_cast<std::size_t>(n - 1)];
}

OXMVERTLINKS& OXMVERTLINKS::SORTLINKS() {
    matlink::sortLinks(links, vlSortKey);
    return *this;
}

void OXMVERTLINKS::MERGELINKS(const OXMVERTLINKS& other) {
    // Empty positions of the other project clear the one here.
    matlink::mergeLinks(*this, other, [](OXMVERTLINK& l, const OXMVERTLINK& o) {
        l._XCOZ = o._XCOZ;
        l._XCLBUB = o._XCLBUB;
        l._XCUPOS = o._XCUPOS;
    });
}

void OXMVERTLINKS::SETUPLV(gui::ListView& lv) const {
    matlink::setupColumns(
        lv, {{"MAT_DESCR", "Material", 20}, {"MAT_TYPE", "Ausführung", 20}, {"MAT_OZ", "OZ", 9}, {"MAT_KT", "Pos", 15}},
        kVertLinkCharWidth);
}

void OXMVERTLINKS::LINKS2LV(gui::ListView& lv) const {
    matlink::linksToView(lv, links, "MAT_DESCR", [](const OXMVERTLINK&) { return true; });
}

bool OXMVERTLINKS::SAVE2DB(const std::string& file) const {
    const std::string path = file.empty() ? fs::join(app::currentProjectDirectory(), "VERTLINK.DBF").string() : file;
    // A link left out here comes back blank from the bill of materials on a later load, as long as
    // the bill still lists the material.
    return matlink::saveLinks(path, links, [](const OXMVERTLINK& l) { return l.hasPosition(); });
}

}  // namespace tamo::results
