/*
 * Keeps a list of links in which a material may occur several times, with a quotient and a
 * quantity beside the position. The constructor reads the stored links, then walks the bill of
 * materials, marks the links of each material met there and adds blank ones up to the configured
 * number of rows. That mark decides what LINKS2LV shows, while SAVE2DB goes by the position alone.
 * The materials of the bill are remembered so that MERGELINKS can mark links that arrive later.
 */
#include "results/oxmvslinks.h"

#include <algorithm>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::results {

namespace {

constexpr int kVsLinkCharWidth = 6;

std::string vsSortKey(const OXMVSLINK& l) {
    return matlink::pad(l._XCDESCR, l.descrWidth) + matlink::pad(l._XCTYPE, l.typeWidth);
}

// Expects descr and type already trimmed, so a loop over the list trims its key just once.
bool vsSameMaterial(const OXMVSLINK& a, const std::string& descr, const std::string& type) {
    return common::trimSpaces(a._XCDESCR) == descr && common::trimSpaces(a._XCTYPE) == type;
}

// Two decimals in nine places, trimmed.
std::string vsNumberCell(double v) { return common::trimSpaces(num::str(v, 9, 2)); }

// MAXLINKS of section MASSEN, written back so the key is there after the first use.
int vsRowsPerMaterial(bool quantityFiles) {
    const app::OYSETUP* s = app::appObject();
    app::OYINIFILE ini(fs::join(s ? s->CSOFT2() : std::string(), quantityFiles ? "OXM.INI" : "OXVS.INI").string());
    // The value works as a minimum, not a limit: at 3, a material with five stored links keeps all
    // five.
    return ini.GETINTVALUE("MASSEN", "MAXLINKS", quantityFiles ? 1 : 3, true);
}

}  // namespace

void OXMVSLINK::READFROMLINKDB(const dbf::Table& t) {
    _XCDESCR = t.getString("MDESCR");
    _XCTYPE = t.getString("MTYPE");
    _XCOZ = t.getString("OZ");
    _XCLBUB = t.getString("LB_UB");
    _XCUPOS = t.getString("UPOS");
    _XFMFACT = t.getNumber("MFACT");
    _XFMMENGE = t.getNumber("MMENGE");
    descrWidth = matlink::widthOf(t, "MDESCR", 128);
    typeWidth = matlink::widthOf(t, "MTYPE", 80);
}

void OXMVSLINK::READFROMDATADB(const dbf::Table& t) {
    _XCDESCR = t.getString("MATERIAL");
    _XCTYPE = t.getString("AUSF");
    _XCOZ = _XCLBUB = _XCUPOS = {};
    // The quotient divides and the quantity multiplies, so 1 and 1 leave the material quantity
    // unchanged.
    _XFMFACT = _XFMMENGE = 1.0;
    descrWidth = matlink::widthOf(t, "MATERIAL", 128);
    typeWidth = matlink::widthOf(t, "AUSF", 80);
}

// The chain stops at the first field refused; the fields before it are already in the record.
bool OXMVSLINK::SAVE2LINKDB(dbf::Table& t) const {
    return t.putString("MDESCR", _XCDESCR) && t.putString("MTYPE", _XCTYPE) && t.putNumber("MFACT", _XFMFACT) &&
           t.putNumber("MMENGE", _XFMMENGE) && t.putString("OZ", _XCOZ) && t.putString("LB_UB", _XCLBUB) &&
           t.putString("UPOS", _XCUPOS);
}

bool OXMVSLINK::hasPosition() const { return !common::trimSpaces(_XCOZ).empty(); }

gui::ListViewItem OXMVSLINK::BUILDLVITEM() const {
    gui::ListViewItem row;
    BUILDLVITEM(row);
    return row;
}

void OXMVSLINK::BUILDLVITEM(gui::ListViewItem& row) const {
    row.texts["MAT_DESCR"] = common::trimSpaces(_XCDESCR);
    row.texts["MAT_TYPE"] = common::trimSpaces(_XCTYPE);
    matlink::positionCells(_XOVERTLINKS.get(), _XCOZ, _XCLBUB, _XCUPOS, row.texts["MAT_OZ"], row.texts["MAT_KT"]);
    row.texts["MAT_MFACT"] = vsNumberCell(_XFMFACT);
    row.texts["MAT_MMENGE"] = vsNumberCell(_XFMMENGE);
}

OXMVSLINKS::OXMVSLINKS(const std::string& file, KABLINKPOSSOURCE* source, bool withoutBom, bool quantityFiles_)
    : _XOLVSERVER(source), quantityFiles(quantityFiles_) {
    // Must be set before the bill is walked, because the lambda below fills up to it. At 0 or less
    // no blank rows are added.
    rowsPerMaterial = static_cast<std::int16_t>(vsRowsPerMaterial(quantityFiles));
    owner_->_XOLVSERVER = source;
    const std::string& dir = app::currentProjectDirectory();
    // Every record is a link, duplicates included.
    const bool read = matlink::addLinksFrom(
        *this, file.empty() ? fs::join(dir, tableName(quantityFiles)).string() : file, "", &OXMVSLINK::READFROMLINKDB);
    // Marks the material's links; a material met again has enough rows.
    auto material = [this](const dbf::Table& row) {
        OXMVSLINK key(owner_);
        key.READFROMDATADB(row);
        materials_.insert({common::trimSpaces(key._XCDESCR), common::trimSpaces(key._XCTYPE)});
        // COUNTLINK runs once, before the first ADDLINK, and marks the links it counts. With 2
        // stored links and 3 rows, n starts at 3 and one blank link is added; with 3 or more
        // stored links none is. Each new link copies key, and with it the material, the field
        // widths and the shared owner.
        for (int n = COUNTLINK(key, true) + 1; n <= rowsPerMaterial; ++n) {
            auto l = std::make_shared<OXMVSLINK>(key);
            l->_XLUSED = true;
            ADDLINK(l);
        }
    };
    // The stored links have to be in the list by now, since the fill-up counts them. If reading
    // them failed, the bill is not opened.
    if (!read || (!withoutBom && !matlink::readLinkRows(fs::join(dir, "OXSTKL.DBF").string(),
                                                        fs::join(dir, "OXSTKL.IX1").string(), material))) {
        _XSIRC = -1;
        return;
    }
    SORTLINKS();
}

// Unlike OXMVERTLINKS::ADDLINK this accepts a material already present; a caller that wants no
// exact duplicates seeks first, as MERGELINKS does.
bool OXMVSLINKS::ADDLINK(const OXMVSLINKPTR& link) {
    if (!link) return false;
    links.push_back(link);
    return true;
}

// Returns the number of the first match, counted from 1, or 0. The material is compared trimmed,
// but with full set the position texts and both numbers must agree exactly as they are held.
int OXMVSLINKS::SEEKLINK(const OXMVSLINK& key, bool full) const {
    const std::string descr = common::trimSpaces(key._XCDESCR), type = common::trimSpaces(key._XCTYPE);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto& l = *links[i];
        if (!vsSameMaterial(l, descr, type)) continue;
        if (full && (l._XCOZ != key._XCOZ || l._XCLBUB != key._XCLBUB || l._XCUPOS != key._XCUPOS ||
                     l._XFMFACT != key._XFMFACT || l._XFMMENGE != key._XFMMENGE))
            continue;
        return static_cast<int>(i) + 1;
    }
    return 0;
}

std::vector<int> OXMVSLINKS::SEEKLINKS(const OXMVSLINK& key) const {
    const std::string descr = common::trimSpaces(key._XCDESCR), type = common::trimSpaces(key._XCTYPE);
    std::vector<int> out;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (vsSameMaterial(*links[i], descr, type)) out.push_back(static_cast<int>(i) + 1);
    return out;
}

// Can be const although mark changes links, because the list holds pointers. Marks are set here
// but not cleared.
int OXMVSLINKS::COUNTLINK(const OXMVSLINK& key, bool mark) const {
    const std::string descr = common::trimSpaces(key._XCDESCR), type = common::trimSpaces(key._XCTYPE);
    int n = 0;
    for (const auto& l : links)
        if (vsSameMaterial(*l, descr, type)) {
            ++n;
            if (mark) l->_XLUSED = true;
        }
    return n;
}

OXMVSLINKPTR OXMVSLINKS::GETLINKBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return links[static_cast<std::size_t>(n - 1)];
}

OXMVSLINKS& OXMVSLINKS::SORTLINKS() {
    // Equal materials keep their list order.
    matlink::sortLinks(links, vsSortKey);
    return *this;
}

// Links are taken over by pointer, not copied: afterwards both lists share them, a mark set here
// shows in the other list, and they keep the other list's owner. As the seek also sees links just
// added, an exact duplicate within other arrives once.
void OXMVSLINKS::MERGELINKS(const OXMVSLINKS& other) {
    for (const auto& o : other.links) {
        if (SEEKLINK(*o, true) != 0) continue;
        // A copied link of a current material gets its row at once.
        if (materials_.count({common::trimSpaces(o->_XCDESCR), common::trimSpaces(o->_XCTYPE)})) o->_XLUSED = true;
        ADDLINK(o);
    }
    // New links were appended at the end; sorting moves them to their material, behind the rows it
    // already had.
    SORTLINKS();
}

void OXMVSLINKS::SETUPLV(gui::ListView& lv) const {
    matlink::setupColumns(lv,
                          {{"MAT_DESCR", "Material", 15},
                           {"MAT_TYPE", "Ausführung", 15},
                           {"MAT_OZ", "OZ", 9},
                           {"MAT_KT", "Pos", 15},
                           {"MAT_MFACT", "Quotient", 8, 1},
                           {"MAT_MMENGE", "Menge", 8, 1}},
                          kVsLinkCharWidth);
}

void OXMVSLINKS::LINKS2LV(gui::ListView& lv) const {
    // With withoutBom the constructor marks nothing, so stored links do not appear here until
    // something marks them.
    matlink::linksToView(lv, links, "MAT_DESCR", [](const OXMVSLINK& l) { return l._XLUSED; });
}

bool OXMVSLINKS::SAVE2DB(const std::string& file) const {
    const std::string path = file.empty() ? fs::join(app::currentProjectDirectory(), tableName(quantityFiles)).string()
                                          : file;
    // Used or not: links of materials outside the current bill of materials survive.
    return matlink::saveLinks(path, links, [](const OXMVSLINK& l) { return l.hasPosition(); });
}

}  // namespace tamo::results
