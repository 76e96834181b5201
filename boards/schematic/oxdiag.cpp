/*
 * Turns the project's cable table into distribution points, each with its lines of connected
 * objects, as the data behind a schematic diagram. INITDATA drives the work: it loads the
 * settings, then walks the same open table twice, first to find the distribution points and count
 * their cables, then to build the lines and attach them to those points. The second pass depends
 * on the first and on the rows of a line standing next to each other. Objects are built anew from
 * each row, so two of them are the same symbol when their unique handles match, not their
 * pointers. Grouping equal symbols is an optional step after that, and the first and last marks
 * come at the very end.
 */
#include "boards/schematic/oxdiag.h"

#include <algorithm>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "objects/oxidocmanager.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::boards::schematic {

namespace {

using objects::OXI;

std::string diagMasterDataFile(const char* name) {
    const app::OYSETUP* setup = app::appObject();
    return fs::join(setup ? setup->CSOFT2() : std::string(), name).string();
}

// A text shorter than the head compares unequal, and an empty head matches every text.
bool diagBeginsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// The first `count` characters of a text.
std::string diagLeft(const std::string& text, int count) {
    // The test for zero or less also keeps a negative count from turning into a huge unsigned one.
    return count <= 0 ? std::string() : cp::utf8Left(text, static_cast<std::size_t>(count));
}

}  // namespace

OXDIAG::OXDIAG(CableTextFormatter cableText) : cableText_(std::move(cableText)) {}

OXDIAG::~OXDIAG() = default;

// The settings must be loaded before the table is analysed, since STORE2LINKTABLE tests symbols
// against the detail targets read there. The table is closed on every path after a successful
// open. _XSIRC ends as 0 only when SETUVLEVELS accepts the structure, and as -1 on each failure.
bool OXDIAG::INITDATA() {
    log = std::make_unique<OXDIAGLOG>(true);
    GETSETTINGS();
    uvs = std::make_unique<OXDIAGUVS>();
    app::OXDBSERVERPTR table;
    if (!app::OOPEN_DBF(fs::join(app::currentProjectDirectory(), "OXKL.DBF").string(), "", true, table)) {
        _XSIRC = -1;
        return false;
    }
    if (!CHECKUVS(*table) || !CHECKLINESNEW(*table)) {
        app::CLOSEDB(table.get());
        _XSIRC = -1;
        return false;
    }
    app::CLOSEDB(table.get());
    if (uvs->SETUVLEVELS()) {
        _XSIRC = 0;
        return true;
    }
    _XCERRMSG = "Nicht unterstützte Anlagenstruktur (kein Strahlennetz).";
    (void)log->WRITELOG(_XCERRMSG, uvs->_XOERROBJECT.get());
    _XSIRC = -1;
    return false;
}

OXDIAG& OXDIAG::GETSETTINGS() {
    {
        app::OYINIFILE diag(diagMasterDataFile("OXDIAG.INI"));
        _XADIRECTLINKTARGETS.clear();
        for (const Value& v : diag.GETCOLLECTION("DIRECT_LINK_TARGETS")) _XADIRECTLINKTARGETS.push_back(v.textOr());
        _XADETAILTARGETS.clear();
        for (const Value& v : diag.GETCOLLECTION("DETAIL_TARGETS")) _XADETAILTARGETS.push_back(v.textOr());
    }
    app::OYINIFILE schem(diagMasterDataFile("OXSCHEM.INI"));
    // The wiring flag has to be set before INITDATA runs, because the sizes are chosen here once.
    // It fixes only these five values; those further down come from the file in both modes.
    if (_XLWIRING) {
        // The wiring blocks are drawn for these sizes; the file has no say.
        sizeText_ = 1.8;
        sizeCol_ = 55;
        sizeRow_ = 40;
        symTextOffsetX = -11.28;
        symTextOffsetY = -14.5;
    } else {
        sizeText_ = schem.GETFLOATVALUE("Format", "SizeText", 1.8, true);
        sizeCol_ = schem.GETINTVALUE("Format", "SizeCol", 55, true);
        sizeRow_ = schem.GETINTVALUE("Format", "SizeRow", 40, true);
        symTextOffsetX = schem.GETFLOATVALUE("Format", "SymTextOffsetX", 0, true);
        symTextOffsetY = schem.GETFLOATVALUE("Format", "SymTextOffsetY", 0, true);
    }
    sizeHeaderText = schem.GETFLOATVALUE("Format", "SizeHeaderText", 3.5, true);
    symSym = schem.GETFLOATVALUE("Format", "SymSym", 8, true);
    distCableTextX = schem.GETFLOATVALUE("Format", "DistCableTextX", 15, true);
    distCableTextY = schem.GETFLOATVALUE("Format", "DistCableTextY", 0.9, true);
    sublineOffsetX = schem.GETFLOATVALUE("Format", "SublineOffsetX", 1, true);
    sublineOffsetY = schem.GETFLOATVALUE("Format", "SublineOffsetY", 1, true);
    sublineOffsetText = schem.GETFLOATVALUE("Format", "SublineOffsetText", 0.5, true);

    const app::OYSETUP* setup = app::appObject();
    const bool english = setup && setup->_XLUK;
    // Ties a key of the "Layer" section to the member it fills and to the two default names. The
    // language picks only the default handed to the lookup, not the key.
    struct Layer {
        const char* key;
        std::string* member;
        const char* english;
        const char* german;
    };
    for (const Layer& l : {Layer{"Symbol", &_XCLAYERGER, "SYMBOL", "GER"},
                           Layer{"Symbol_Label", &_XCLAYERGERTEXT, "SYMBOL_LABEL", "GER_TEXT"},
                           Layer{"Cable", &_XCLAYERKABEL, "WIRING", "KABEL"},
                           Layer{"Cable_Label", &_XCLAYERKABELTEXT, "WIRING_LABEL", "KABEL_TEXT"},
                           Layer{"Dist", &_XCLAYERVERT, "DISTR", "VERT"},
                           Layer{"Dist_Label", &_XCLAYERVERTTEXT, "DISTR_LABEL", "VERT_TEXT"}})
        *l.member = schem.GETSTRINGVALUE("Layer", l.key, english ? l.english : l.german, true);
    return *this;
}

// ---- analysis

bool OXDIAG::cableRow(app::OXDBSERVER& table) { return table.getLogical("KUM") && !table.getMemo("NACHOBJ").empty(); }

// Builds a new object from one end of the current row, the start or the destination. The cargo
// order is fixed: SETZONE later overwrites entries 7 and 8, counted from 1, which are the two
// region values added last here. The object data must be read before the cargo is filled, as half
// of the entries come from its properties.
OXDIAGOBJECTPTR OXDIAG::readObject(app::OXDBSERVER& table, bool from) {
    auto o = std::make_shared<OXDIAGOBJECT>();
    o->READFROMOBJECTDATA(table.getMemo(from ? "VONOBJ" : "NACHOBJ"), table.getString("DWG", true));
    const std::string side = from ? "VON" : "NACH";
    Value::Array cargo;
    cargo.emplace_back(table.getString(side + "ADR", true));
    cargo.emplace_back(table.getString(side + "SWADR", true));
    cargo.emplace_back(table.getString(side + "ORT", true));
    cargo.emplace_back(table.getString(side + "SYM", true));
    cargo.emplace_back(o->GETPROPVALUE(OXI::KPROPCMUV));
    cargo.emplace_back(o->GETPROPVALUE(OXI::KPROPAOK));
    cargo.emplace_back(o->GETPROPVALUE(OXI::KPROPREGION));
    cargo.emplace_back(o->GETPROPVALUE(OXI::KPROPREGION2));
    o->_XUCARGO = Value(std::move(cargo));
    return o;
}

// Registers both ends of every cable row under their handles and counts outgoing and incoming
// cables. An end with a cable manager link is left out, but the other end of the same row still
// counts. PURGE has to wait until all rows are counted.
bool OXDIAG::CHECKUVS(app::OXDBSERVER& table) {
    for (table.goTop(); !table.eof(); table.skip()) {
        if (!cableRow(table)) continue;
        auto from = readObject(table, true);
        if (from->GETPROPVALUE(OXI::KPROPCMLINK).empty()) {
            const std::string handle = from->GETUNIQUEHANDLE();
            uvs->ADDUV(handle, from);
            // Cables of "ZK" lines do not make their start a distribution point.
            if (!diagBeginsWith(table.getString("LINENR", true), "ZK"))
                uvs->INCREASEOUT(handle, table.getString("LINEOZ", true));
        }
        auto to = readObject(table, false);
        if (to->GETPROPVALUE(OXI::KPROPCMLINK).empty()) {
            const std::string handle = to->GETUNIQUEHANDLE();
            uvs->ADDUV(handle, to);
            uvs->INCREASEIN(handle);
        }
    }
    uvs->PURGE();
    return true;
}

// Finds an entry through an index that is rebuilt when it no longer fits the list. It counts as
// current while the list length is unchanged and the position found still holds the handle; after
// the list is cleared, the differing length forces a rebuild. The returned pointer is good only
// until the list next grows, because the vector may move its entries.
std::pair<std::string, int>* OXDIAG::checkListEntry(const std::string& handle) {
    const auto at = [&](std::size_t i) { return i < symbolCheckList.size() && symbolCheckList[i].first == handle; };
    auto it = checkListIndex_.find(handle);
    if (checkListIndexed_ == symbolCheckList.size()) {
        if (it == checkListIndex_.end()) return nullptr;
        if (at(it->second)) return &symbolCheckList[it->second];
    }
    checkListIndex_.clear();
    // The first of equal handles wins, as a search from the front finds it.
    for (std::size_t i = 0; i < symbolCheckList.size(); ++i) checkListIndex_.emplace(symbolCheckList[i].first, i);
    checkListIndexed_ = symbolCheckList.size();
    it = checkListIndex_.find(handle);
    return it == checkListIndex_.end() ? nullptr : &symbolCheckList[it->second];
}

// Adds a handle once, with a count of 0, and extends the index in step so that the next search
// needs no rebuild. The count is raised later, by CUMLINES.
void OXDIAG::checkListAdd(const std::string& handle) {
    if (checkListEntry(handle)) return;
    symbolCheckList.emplace_back(handle, 0);
    checkListIndex_.emplace(handle, symbolCheckList.size() - 1);
    checkListIndexed_ = symbolCheckList.size();
}

void OXDIAG::checkListCount(const std::string& handle) {
    if (auto* entry = checkListEntry(handle)) ++entry->second;
}

// Each pass of the outer loop builds one line, and the inner loop consumes its rows. The row that
// opens a line always matches its own key, so at least one row is used up and the outer loop moves
// on. A false result ends the whole analysis in INITDATA.
bool OXDIAG::CHECKLINESNEW(app::OXDBSERVER& table) {
    symbolCheckList.clear();
    const std::vector<std::string> forceSubdiag = diagIniCollection("FORCE_SUBDIAG");
    const auto forced = [&](const OXDIAGOBJECT& o) {
        return std::find(forceSubdiag.begin(), forceSubdiag.end(), symbolKeyOf(o)) != forceSubdiag.end();
    };
    if (uvs->IHOWMANY() == 0) {
        _XCERRMSG = "Linien-Analyse: Kein Root-Objekt gefunden.";
        (void)log->WRITELOG(_XCERRMSG);
        return false;
    }
    _XATBOBJECTS.clear();
    _XOLINKTABLE = std::make_unique<OXDIAGLINKTABLE>();
    int lineCounter = 1;
    table.goTop();
    while (!table.eof()) {
        if (!cableRow(table)) {
            table.skip();
            continue;
        }
        const std::string lineKey = table.getString("DIST", true) + table.getString("LINENR", true);
        const std::string lineOz = table.getString("LINEOZ", true);
        const OXDIAGOBJECTPTR start = readObject(table, true);
        const std::string startHandle = start->GETUNIQUEHANDLE();
        auto line = std::make_shared<OXDIAGLINE>(lineCounter, table.getString("LINENR", true),
                                                 table.getString("LINEDESCR", true), startHandle);
        line->_XCOZ = lineOz;
        line->_XCLEVEL2 = table.getString("LEVEL2", true);
        line->_XCGROUPS = table.getMemo("GROUPS");
        std::vector<std::string> seen;
        bool firstCable = true;
        while (!table.eof()) {
            const std::string key = table.getString("DIST", true) + table.getString("LINENR", true);
            // With _XIONELINE at 1 or more, neighbouring rows also join when their LINEOZ agrees
            // in that many leading characters: at 3, "1.2.1" and "1.2.4" share "1.2" and form one
            // line despite different line numbers.
            const bool merged = _XIONELINE >= 1 &&
                                diagLeft(table.getString("LINEOZ", true), _XIONELINE) == diagLeft(lineOz, _XIONELINE);
            if (key != lineKey && !merged) break;
            if (!cableRow(table)) {
                table.skip();
                continue;
            }
            const OXDIAGOBJECTPTR from = readObject(table, true);
            SETZONE(*from);
            OXDIAGOBJECTPTR to = readObject(table, false);
            if (!to->GETPROPVALUE(OXI::KPROPCMLINK).empty()) {
                // A transition of the cable manager: the row two on holds
                // the object the cable finally reaches.
                table.skip(2);
                if (table.eof()) {
                    to = std::make_shared<OXDIAGOBJECT>();
                    to->_XCDWG = from->_XCDWG;
                } else {
                    // The table stays on this later row, so the cable data below comes from it
                    // too. For a transition on row 10 the destination is read from row 12 and the
                    // loop goes on with row 13.
                    to = readObject(table, false);
                }
            }
            SETZONE(*to);
            for (const OXDIAGOBJECT* o : {from.get(), to.get()})
                if (o->GETUNIQUEHANDLE() != startHandle) checkListAdd(o->GETUNIQUEHANDLE());
            // Skipping over a transition can run past the last row; no field may be read then, so
            // the cable gets empty texts and the loop ends after it.
            const bool atEnd = table.eof();
            auto cable = std::make_shared<OXDIAGCABLE>(
                atEnd ? std::string() : table.getString("KNR", true), atEnd ? std::string() : table.getString("KABEL"),
                atEnd ? std::string() : table.getMemo("ZUSKAB"), atEnd ? std::string() : table.getString("KID", true),
                cableText_);
            OXDIAGOBJECTPTR reference = start;
            bool force = false;
            if (!firstCable) {
                reference = from;
                // An object that already served as a start forces a subdiagram for its next cable.
                // With the rows A to B, B to C and B to D, the handles seen at the third row are A
                // and B, so B to D is forced while B to C is not.
                force = std::find(seen.begin(), seen.end(), from->GETUNIQUEHANDLE()) != seen.end();
            }
            if (forced(*to)) force = true;
            line->ADDCONNECTION(cable, to, from->GETUNIQUEHANDLE(), reference, force);
            seen.push_back(reference->GETUNIQUEHANDLE());
            firstCable = false;
            if (table.eof()) break;
            table.skip();
        }
        // A line whose start is not among the distribution points is dropped, yet it still uses up
        // a number, so line numbers can have gaps.
        const OXDIAGUVPTR uv = uvs->GETUV(startHandle);
        if (uv) {
            STORE2LINKTABLE(*line);
            if (!line->BUILDSUBDIAG(999)) {
                _XCERRMSG = "Loop in Unterdiagramm.";
                (void)log->WRITELOG(_XCERRMSG, line->_XOERROBJECT.get());
                return false;
            }
            uv->ADDLINE(line);
        }
        ++lineCounter;
    }
    if (_XLCUM || _XLCUMZONE) CUMLINES();
    // Runs from the back so that erasing an entry does not shift those still to be visited. Points
    // of type KUVTYPEUV stay even without lines.
    for (std::size_t i = uvs->_XAUVS.size(); i-- > 0;) {
        const auto& p = uvs->_XAUVS[i];
        if (p->_XOOBJECT->GETUVTYPE() != OXI::KUVTYPEUV && p->_XALINES.empty())
            uvs->_XAUVS.erase(uvs->_XAUVS.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Must come last, since CUMLINES replaces the objects of a line and marks set earlier could
    // sit on objects no longer in it.
    SETLASTINLINE();
    return true;
}

// Reduces each line to one representative per symbol number, or per symbol number and zone when
// _XLCUMZONE is set. Objects of subdiagrams are counted in with those of the chain. Three equal
// symbols leave one object whose _XIHOWMANY has been raised by three.
bool OXDIAG::CUMLINES() {
    const std::string lastZone(20, '9');
    for (const auto& uv : uvs->_XAUVS) {
        for (const auto& line : uv->_XALINES) {
            struct Entry {
                std::string symbolOz;
                OXDIAGOBJECTPTR representative;
                std::string zone;
            };
            std::vector<Entry> list;
            const auto take = [&](const OXDIAGOBJECTPTR& o, bool chainObject) {
                checkListCount(o->GETUNIQUEHANDLE());
                const std::string symbolOz = o->GETPROPVALUE(OXI::KPROPSYMOZ);
                std::string zone;
                if (_XLCUMZONE) {
                    // Distribution points sort after every zone.
                    zone = chainObject && o->GETUVTYPE() == OXI::KUVTYPEUV ? lastZone
                                                                           : o->GETPROPVALUE(OXI::KPROPREGIONOZ);
                }
                auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
                    return e.symbolOz == symbolOz && (!_XLCUMZONE || e.zone == zone);
                });
                if (it == list.end()) {
                    list.push_back({symbolOz, o, zone});
                    // The iterator is taken again after the insertion, which may have moved the
                    // vector's storage. The representative then counts itself like any later
                    // match.
                    it = list.end() - 1;
                }
                ++it->representative->_XIHOWMANY;
            };
            for (const auto& o : line->_XAOBJECTS) {
                take(o, true);
                for (const auto& sub : o->_XASUBDIAGOBJECTS)
                    for (const auto& so : sub->_XAOBJECTS) take(so, false);
            }
            // The sort is stable, so symbols within one zone keep the order in which they first
            // appeared.
            if (_XLCUMZONE)
                std::stable_sort(list.begin(), list.end(),
                                 [](const Entry& a, const Entry& b) { return a.zone < b.zone; });
            // The list above shares ownership of the representatives, so they outlive this
            // clearing.
            line->_XAOBJECTS.clear();
            line->forgetZones();
            for (const Entry& e : list) {
                e.representative->REMOVESATELITES();
                e.representative->RESETSUBDIAG();
                e.representative->BUILDSUBDIAGMATRIX();
                line->_XAOBJECTS.push_back(e.representative);
            }
        }
    }
    return true;
}

// Records the links from a line's objects to the lines stacked on them, using only the first
// stacked line with its first object and first cable. An empty stacked line gives no link, and one
// without cables is entered with a null cable.
bool OXDIAG::STORE2LINKTABLE(OXDIAGLINE& line) {
    line._XALINKS.clear();
    for (std::size_t i = 0; i < line._XAOBJECTS.size(); ++i) {
        const OXDIAGOBJECTPTR& o = line._XAOBJECTS[i];
        // Keeps the object before the detail target, not the target itself, which is why a target
        // in first place is passed over. This happens whether or not the object has stacked lines.
        if (ISDETAILTARGET(o->GETPROPVALUE(OXI::KPROPSYMOZ)) && i > 0) _XATBOBJECTS.push_back(line._XAOBJECTS[i - 1]);
        if (o->_XASTACKEDLINES.empty()) continue;
        const OXDIAGLINEPTR sub = o->_XASTACKEDLINES.front();
        if (sub->_XAOBJECTS.empty()) continue;
        _XOLINKTABLE->ADDENTRY(o, sub->_XAOBJECTS.front(), sub->_XACABLES.empty() ? nullptr : sub->_XACABLES.front());
        line._XLHASLINK = true;
        // Positions are stored counted from 1: a link at index 0 is stored as 1.
        line._XALINKS.push_back(static_cast<int>(i) + 1);
    }
    return true;
}

// A line with a single object gets only the first mark, and a loop has no last object.
bool OXDIAG::SETLASTINLINE() {
    for (const auto& uv : uvs->_XAUVS)
        for (const auto& line : uv->_XALINES) {
            if (line->_XAOBJECTS.empty()) continue;
            line->_XAOBJECTS.front()->_XLFIRSTINLINE = true;
            if (!line->_XLLOOP && line->_XAOBJECTS.size() >= 2) line->_XAOBJECTS.back()->_XLLASTINLINE = true;
        }
    return true;
}

// Replaces an object's zone key by the description, shortcut and OZ of the matching building item.
// Cargo and properties are both written because the cargo holds values taken earlier from the
// properties. CUMLINES groups by the OZ set here, so this must run before it. Each false return
// leaves the object unchanged.
bool OXDIAG::SETZONE(OXDIAGOBJECT& object) {
    if (_XCZONEPROP.empty()) return false;
    const std::string zone = object.GETPROPVALUE(objects::PropKey(_XCZONEPROP));
    if (zone.empty()) return false;
    // The tree is fetched at the first object that has a zone and then kept. While no tree is
    // available, each further object with a zone tries again and raises treeFetches_.
    if (!buildingTree_) {
        ++treeFetches_;
        buildingTree_ = buildingTreeSource      ? buildingTreeSource()
                        : objects::docManager() ? objects::docManager()->GETESOBS(true)
                                                : nullptr;
    }
    if (!buildingTree_) return false;
    const auto item = buildingTree_->SEEKOB(zone);
    if (!item) return false;
    object.setCargo(7, item->_XCDESCR);
    object.setCargo(8, item->_XCSHORTCUT);
    object.SETPROPVALUE(OXI::KPROPREGION, item->_XCDESCR);
    object.SETPROPVALUE(OXI::KPROPREGION2, item->_XCSHORTCUT);
    object.SETPROPVALUE(OXI::KPROPREGIONOZ, item->_XCOZ);
    return true;
}

bool OXDIAG::ISDETAILTARGET(const std::string& symbolNumber) const {
    const std::string key = symbolKey(symbolNumber);
    // The configured target must begin with the symbol's key, not the reverse: key "12" matches
    // the target "1234", while key "12345" does not.
    for (const std::string& target : _XADETAILTARGETS)
        if (diagBeginsWith(target, key)) return true;
    return false;
}

}  // namespace tamo::boards::schematic
