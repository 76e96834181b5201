/*
 * Numbers symbols by the rules of an INI section and turns the numbers into label texts. INITDATA
 * fills the object list either from the drawing's database or from the cable run list, GEN gives
 * out numbers rule by rule and then expands the label macros, and WRITERESULTS stores the outcome;
 * they must run in that order. The working state of an object is an info record hung on its cargo,
 * which all steps read and change. In drawing database mode OXLABEL.DBF remembers the numbers
 * given, and its table lock is held from loading to write-back.
 */
#include "results/labelling/autoadr.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"

namespace tamo::results {

using objects::OXI;
using objects::OXIOBJECT;
using objects::OXIOBJECTPTR;

namespace {

// An empty folder stands for the current project's directory.
std::string projectFile(const std::string& folder, const char* name) {
    return fs::join(folder.empty() ? app::currentProjectDirectory() : folder, name).string();
}

long numberOf(std::string_view text) { return static_cast<long>(num::val(common::trimSpaces(text))); }

}  // namespace

// The record is shared, not copied: what a caller changes through the pointer is what the next
// step reads from the object.
AUTOADROBJECTINFOPTR labelInfo(const OXIOBJECT& object) { return object._XUCARGO.objectAs<AUTOADROBJECTINFO>(); }

// ---- the result table --------------------------------------------------------------------------

const dbf::Structure& oxlabelLayout() {
    // The numbers are kept as text, and the widths of LRULE and LINDEX set the limits 999 and
    // 99999 that WRITERESULTS checks. A wider field needs the limits and the LEAD0 widths changed
    // with it.
    static const dbf::Structure s = {
        {"LRULE", 'C', 3, 0},  {"LINDEX", 'C', 5, 0},     {"LSTATUS", 'C', 1, 0}, {"LVALUE", 'C', 30, 0},
        {"CADDWG", 'C', 8, 0}, {"CADHANDLE", 'C', 10, 0}, {"OZ_SYM", 'C', 20, 0},
    };
    return s;
}

std::string oxlabelTable(const std::string& folder) { return projectFile(folder, "OXLABEL.DBF"); }
std::string oxlabelIndex(const std::string& folder) { return projectFile(folder, "OXLABEL.IX1"); }

// An existing table is taken as it stands, without a look at its structure. The ANSI switch is
// global, so it is put back on the normal path and when creation throws.
bool CHECKLABELDB(const std::string& folder) {
    const std::string table = oxlabelTable(folder);
    if (common::FINDFILE(table)) return true;
    // Other programs read the table as an OEM one, whatever the program's switch says.
    const bool ansi = dbf::ansi();
    dbf::setAnsi(false);
    bool created = false;
    try {
        created = data::CREATEDBF(table, oxlabelLayout());
    } catch (...) {
        dbf::setAnsi(ansi);
        throw;
    }
    dbf::setAnsi(ansi);
    return created && common::FINDFILE(table);
}

// ---- construction ------------------------------------------------------------------------------

AUTOADR::Sources AUTOADR::documentSources() {
    // Without a document manager both sources stay empty, and macros that look up building items
    // then expand to nothing.
    Sources sources;
    if (auto* dm = objects::docManager()) {
        sources.libraryOz = dm->GETCURRENTSYMLIBOZ();
        sources.buildingTree = dm->GETESOBS(true);
    }
    return sources;
}

AUTOADR::AUTOADR(int system, objects::OXIDOC* drawing, std::string addressProperty,
                 classification::OYOBS* structureTree, bool plantAndLocation, QWidget* owner)
    : AUTOADR(system, drawing, std::move(addressProperty), structureTree, plantAndLocation, owner, documentSources()) {}

// Without settings the constructor stops with _XSIRC at -1 and no rules loaded. The order in which
// rules are read matters later: an object covered by several rules keeps the number of the last
// one that numbers it.
AUTOADR::AUTOADR(int system, objects::OXIDOC* drawing, std::string addressProperty,
                 classification::OYOBS* structureTree, bool plantAndLocation, QWidget* owner, Sources sources)
    : system_(system),
      drawing_(drawing),
      addressProperty_(std::move(addressProperty)),
      structureTree_(structureTree),
      buildingTree_(sources.buildingTree),
      libraryOz_(std::move(sources.libraryOz)),
      owner_(owner) {
    // Trimmed here because isCurrent compares it for equality with the drawing names of the info
    // records, which BUILDOBJECTINFO trims too.
    if (drawing_) currentDrawing_ = common::trimSpaces(drawing_->_XCLOGICALNAME);
    auto settings = drawing_ ? drawing_->GETSETTINGSOBJECT(true, owner) : nullptr;
    if (!settings) {
        _XSIRC = -1;
        return;
    }
    _XCG1 = settings->GETPROPVALUE(OXI::KPROPSETTINGSG1);
    _XCG2 = settings->GETPROPVALUE(OXI::KPROPSETTINGSG2);
    _XCG3 = settings->GETPROPVALUE(OXI::KPROPSETTINGSG3);

    app::OYINIFILE ini(AUTOADRCONF::rulesFile(plantAndLocation));
    indexProperty_ = common::trimSpaces(ini.GETSTRINGVALUE("SUBSYSTEM", "AdrIndexProp"));
    const std::string section = AUTOADRRULE::sectionOf(system_);
    const int count = ini.GETINTVALUE(section, "Rules", 0);
    // Rules are counted from 1 in the INI file, so a missing "Rules" entry gives 0 and an empty
    // list.
    for (int i = 1; i <= count; ++i) {
        auto rule = std::make_shared<AUTOADRRULE>();
        rule->READRULEFROMINI(ini, section, i, libraryOz_);
        rules_.push_back(std::move(rule));
    }
}

AUTOADR::~AUTOADR() { DESTROY(); }

// Can be called more than once, since the pointer is dropped after closing.
void AUTOADR::DESTROY() {
    if (resultTable_) app::CLOSEDB(resultTable_.get());
    resultTable_.reset();
}

// ---- write-back --------------------------------------------------------------------------------

bool AUTOADR::toWrite(const OXIOBJECT& object, const AUTOADROBJECTINFO& info) const {
    // Objects of other drawings take part in the count but are written only by a run in their own
    // drawing. A number of -1 marks a fixed label, which must stay as it is.
    if (!isCurrent(info) || info._XIADR == -1) return false;
    return std::any_of(rules_.begin(), rules_.end(), [&](const AUTOADRRULEPTR& r) { return covers(*r, object); });
}

// Works in stages: check the limits, set the properties in memory and append the table rows,
// release the lock, save the objects, then pass them on through the exchange. A failure does not
// stop the later stages; it only makes the result false. With no address property it returns false
// and leaves the error text empty.
bool AUTOADR::WRITERESULTS() {
    writeError_.clear();
    if (addressProperty_.empty()) return false;
    constexpr long kMaxIndex = 99999;
    constexpr long kMaxRule = 999;
    // The result table cannot hold a larger number: refused before anything
    // is written, as a cut number would make later runs count twice.
    if (_XLEDBMODE) {
        for (const auto& object : objects_) {
            const auto info = labelInfo(*object);
            if (!toWrite(*object, *info)) continue;
            if (info->_XIADR > kMaxIndex) {
                writeError_ = app::_T("Laufende Nummer zu groß (max. 99999).");
                return false;
            }
            if (info->_XIRULE > kMaxRule) {
                writeError_ = app::_T("Regelnummer zu groß (max. 999).");
                return false;
            }
        }
    }
    objects::OXIDATAIPC exchange;
    bool ok = true;
    for (const auto& object : objects_) {
        const auto info = labelInfo(*object);
        if (!toWrite(*object, *info)) continue;
        object->SETPROPVALUE(addressProperty_, info->_XCADR);
        if (!indexProperty_.empty()) object->SETPROPVALUE(indexProperty_, std::to_string(info->_XIADR));
        // This status makes the next drawing database run skip the object and a run list run treat
        // its label as fixed. An object whose label came out empty stays open for another run.
        if (_XLEDBMODE && !info->_XCADR.empty()) object->SETPROPVALUE(OXI::KPROPLABELSTATUS, "1");
        exchange._XAOBJECTS.push_back(object);
        if (_XLEDBMODE && resultTable_) {
            // Labels longer than the field are cut there; the object keeps the whole text.
            // Appended under the run's table lock, which a record write must not release.
            auto& t = *resultTable_;
            const bool appended = t.appendBlank();
            // Rule 7 with number 42 is stored as "007" and "00042"; the padding lets CALCSTARTADR
            // find the rule by its three-digit key. The old `ok` stands last in the chain so that
            // an earlier failure does not keep this row from being written.
            ok = appended && t.FIELDPUT("LRULE", Value(common::LEAD0(info->_XIRULE, 3))) &&
                 t.FIELDPUT("LINDEX", Value(common::LEAD0(info->_XIADR, 5))) && t.FIELDPUT("LSTATUS", Value("1")) &&
                 t.FIELDPUT("LVALUE", Value(info->_XCADR)) && t.FIELDPUT("CADDWG", Value(currentDrawing_)) &&
                 t.FIELDPUT("CADHANDLE", Value(object->GETPROPVALUE(OXI::KPROPCADHANDLE))) &&
                 t.FIELDPUT("OZ_SYM", Value(object->GETPROPVALUE(OXI::KPROPSYMOZ))) && t.commit() && ok;
        }
    }
    // Ends the lock taken in loadDrawingDatabase. All rows are in the table by now, so another
    // workstation can count on from them while the objects are still being saved.
    if (resultTable_) resultTable_->unlock();
    // `ok` comes last here too, so each object is saved even after one has failed.
    for (const auto& object : exchange._XAOBJECTS) ok = drawing_ && drawing_->SAVEOBJECT(*object) && ok;
    ok = exchange.PUTDATA(false) && ok;
    if (!ok) writeError_ = app::_T("Die Beschriftungen konnten nicht vollständig gespeichert werden.");
    return ok;
}

// ---- loading -----------------------------------------------------------------------------------

std::string AUTOADR::symbolOf(const OXIOBJECT& object) {
    return common::trimSpaces(object.GETPROPVALUE(OXI::KPROPSYMOZ));
}

bool AUTOADR::CHECKACTIVE(const OXIOBJECT& object) const {
    const std::string symbol = symbolOf(object);
    return std::any_of(rules_.begin(), rules_.end(), [&](const AUTOADRRULEPTR& r) { return r->SYMDEFINED(symbol); });
}

AUTOADROBJECTINFOPTR AUTOADR::BUILDOBJECTINFO(const OXIOBJECT& object, const std::string& drawing) const {
    auto info = std::make_shared<AUTOADROBJECTINFO>();
    info->_XCDWG = common::trimSpaces(drawing);
    info->_XCUNIQUEHANDLE = object.GETUNIQUEHANDLE();
    info->_XLACTIVE = CHECKACTIVE(object);
    return info;
}

// The info record must already hang on the object. byHandle_ holds plain pointers to objects that
// objects_ keeps alive, so the two are filled and cleared together.
bool AUTOADR::ADDOBJECT(const OXIOBJECTPTR& object) {
    const auto info = object ? labelInfo(*object) : nullptr;
    if (!info || !info->_XLACTIVE) return false;
    // The first row that names an object decides its drawing, line and flags.
    if (!byHandle_.emplace(info->_XCUNIQUEHANDLE, object.get()).second) return false;
    objects_.push_back(object);
    return true;
}

OXIOBJECT* AUTOADR::listedObject(const std::string& uniqueHandle) const {
    auto it = byHandle_.find(uniqueHandle);
    return it == byHandle_.end() ? nullptr : it->second;
}

// Where two rules cover the same symbol, the flags of the later call stand.
void AUTOADR::SETDIST(const AUTOADRRULE& rule) {
    for (const auto& object : objects_) {
        if (!rule.SYMDEFINED(symbolOf(*object))) continue;
        auto info = labelInfo(*object);
        info->_XLDIST = rule._XLDIST;
        info->_XLUNIQUE = rule._XLUNIQUE;
    }
}

// Climbs the cables from the object towards the supply and takes the first listed distribution
// point as parent. With cables A to B and B to C, C gets B if B is a distribution point, else A if
// A is one. With the unique flag, a point with the object's own symbol is passed over and the
// climb goes on. SETDIST must have run for the rules before, as it sets both flags.
bool AUTOADR::GETPARENT(OXIOBJECT& object) {
    auto info = labelInfo(object);
    if (!info) return false;
    const bool unique = info->_XLUNIQUE;
    const std::string symbol = symbolOf(object);
    info->_XOPARENT = nullptr;
    // The first cable, in table order, that ends at each object.
    if (endingAtPairs_ != pairs_.size()) {
        // The lookup is rebuilt only when the number of pairs differs from that of the last build,
        // so code that changes pairs_ without changing its size must reset endingAtPairs_. As
        // emplace keeps an existing entry, the first cable wins.
        endingAt_.clear();
        for (std::size_t k = 0; k < pairs_.size(); ++k)
            if (pairs_[k].downstream) endingAt_.emplace(pairs_[k].downstream->GETUNIQUEHANDLE(), k);
        endingAtPairs_ = pairs_.size();
    }
    std::unordered_set<std::size_t> visited;
    std::string current = info->_XCUNIQUEHANDLE;
    for (;;) {
        auto it = endingAt_.find(current);
        if (it == endingAt_.end()) return false;
        // A chain that closes on itself has no distribution point.
        if (!visited.insert(it->second).second) return false;
        // Each pair has an upstream object by the way INITDATACM builds it, so only the downstream
        // side needs a null test.
        const OXIOBJECTPTR& up = pairs_[it->second].upstream;
        current = up->GETUNIQUEHANDLE();
        // The pairs hold objects of their own for each row, while numbers and labels go to the
        // listed ones. The parent must therefore be looked up by its handle; an object no rule
        // covers is not listed and is just passed through.
        OXIOBJECT* listed = listedObject(current);
        const auto listedInfo = listed ? labelInfo(*listed) : nullptr;
        if (listedInfo && listedInfo->_XLDIST && (!unique || symbolOf(*listed) != symbol)) {
            info->_XOPARENT = listed;
            return true;
        }
    }
}

bool AUTOADR::INITDATA(bool drawingDatabase) {
    // Set before loading, because GEN, CALCSTARTADR and WRITERESULTS all choose their way by this
    // flag.
    _XLEDBMODE = drawingDatabase;
    return drawingDatabase ? loadDrawingDatabase() : INITDATACM();
}

bool AUTOADR::loadDrawingDatabase() {
    if (resultTable_) app::CLOSEDB(resultTable_.get());
    resultTable_.reset();
    if (!CHECKLABELDB()) return false;
    if (!app::OPENDBSHARED(oxlabelTable(), {{oxlabelIndex(), kOxlabelKey}}, false, resultTable_)) {
        resultTable_.reset();
        return false;
    }
    // The run holds the table lock from reading the stored numbers until its
    // rows are written, so two workstations never continue from the same
    // number. A run whose user gives up on the lock loads nothing; a table
    // open for reading takes no lock, which is said once instead.
    if (!resultTable_->writable()) {
        app::CLOSEDB(resultTable_.get());
        resultTable_.reset();
        return false;
    }
    // Tries until the lock is given or the user declines; declining closes the table and makes
    // INITDATA return false.
    while (!resultTable_->flock()) {
        const std::string text = "Datenbank: " + resultTable_->path() + ":\r\nz.Z. gesperrt.\r\nWiederholen ?";
        if (app::MBOX(owner_ ? app::handleOf(owner_) : app::OYPARENTWINDOW(), text, app::_T("Anfrage", "MBOX"),
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL, true) != gui::IDYES) {
            app::CLOSEDB(resultTable_.get());
            resultTable_.reset();
            return false;
        }
    }
    objects_.clear();
    byHandle_.clear();
    pairs_.clear();
    // No list can have this size, so the next GETPARENT rebuilds its lookup even if the new list
    // is as long as the old one.
    endingAtPairs_ = static_cast<std::size_t>(-1);
    // Without an open drawing database the run succeeds with an empty list.
    if (!drawing_ || !drawing_->_XODB) return true;
    auto& db = *drawing_->_XODB;
    // Numbers are later given in list order, so the index order of this walk decides which symbol
    // gets the lower one.
    db.setOrder(1);
    for (db.goTop(); !db.eof(); db.skip()) {
        const std::string recid = db.getString("RECID", true);
        if (recid != objects::OXIDOC::KRECIDSYM && recid != objects::OXIDOC::KRECIDEXTOBJ) continue;
        if (!db.getLogical("ACTIVE")) continue;
        auto object = std::make_shared<objects::OXIOBJECTRAW>();
        object->READFROMDB(*drawing_);
        // Labelled symbols are left out altogether, so this mode meets no fixed labels; the
        // numbers already used are known from the result table instead.
        if (numberOf(object->GETPROPVALUE(OXI::KPROPLABELSTATUS)) == 1) continue;
        if (numberOf(object->GETPROPVALUE(OXI::KPROPSYMOZ)) == 0) continue;
        object->_XCDWG = currentDrawing_;
        auto info = BUILDOBJECTINFO(*object, currentDrawing_);
        // Every taken record is listed, covered by a rule or not.
        info->_XLACTIVE = true;
        object->_XUCARGO = Value(info);
        ADDOBJECT(object);
    }
    return true;
}

bool AUTOADR::INITDATACM() {
    app::OXDBSERVERPTR table;
    if (!app::OOPEN_DBF(projectFile({}, "OXKL.DBF"), "", true, table)) return false;
    objects_.clear();
    byHandle_.clear();
    pairs_.clear();
    endingAtPairs_ = static_cast<std::size_t>(-1);
    // Returns the new object even when ADDOBJECT refuses it as a duplicate or as uncovered, since
    // the chain needs both ends of every cable.
    auto build = [this](const std::string& data, const std::string& dwg, const std::string& lineOz) {
        auto object = std::make_shared<OXIOBJECT>();
        object->SETUPOBJECT(OXI::KOBJECTTYPESYM);
        object->READFROMOBJECTDATA(data, dwg);
        auto info = BUILDOBJECTINFO(*object, dwg);
        info->_XCLINEOZ = lineOz;
        object->_XUCARGO = Value(info);
        ADDOBJECT(object);
        return object;
    };
    // Record order is needed, because a row without a cable links the rows before and after it.
    table->setOrder(0);
    for (table->goTop(); !table->eof(); table->skip()) {
        if (!table->getLogical("KUM")) continue;
        const std::string from = table->getMemo("VONOBJ");
        const std::string to = table->getMemo("NACHOBJ");
        const std::string dwg = table->getString("DWG", true);
        const bool cable = !common::isEmptyText(from) && !common::isEmptyText(to);
        if (cable) {
            const std::string lineOz = table->getString("LINEOZ", true);
            auto up = build(from, dwg, lineOz);
            auto down = build(to, dwg, lineOz);
            // Closes a link left open by a continuation row. With the rows A to B, a blank one,
            // then C to D, the pairs become A-B, B-C and C-D, so D can find its parent across the
            // drawing change.
            if (!pairs_.empty() && !pairs_.back().downstream) pairs_.back().downstream = up;
            pairs_.push_back({up, down});
        } else if (dwg.empty()) {
            // The line goes on in another drawing: its next cable continues the chain.
            if (!pairs_.empty() && pairs_.back().downstream) pairs_.push_back({pairs_.back().downstream, nullptr});
        }
    }
    app::CLOSEDB(table.get());
    // The flags of all objects must be set before the first search for a parent. Continuations
    // that no later cable closed are dropped in between, as they lead nowhere.
    for (const auto& rule : rules_) SETDIST(*rule);
    std::erase_if(pairs_, [](const ChainPair& p) { return !p.downstream; });
    for (const auto& object : objects_) GETPARENT(*object);
    return true;
}

// ---- numbering ---------------------------------------------------------------------------------

bool AUTOADR::covers(const AUTOADRRULE& rule, const OXIOBJECT& object) const {
    return rule.SYMDEFINED(symbolOf(object));
}

bool AUTOADR::isCurrent(const AUTOADROBJECTINFO& info) const { return info._XCDWG == currentDrawing_; }

bool AUTOADR::isFixed(const OXIOBJECT& object) const {
    return numberOf(object.GETPROPVALUE(OXI::KPROPLABELSTATUS)) == 1;
}

// Gives 0 when no index property is configured. Such a 0 in the reserved set matters only where
// counting starts at 0 or below.
long AUTOADR::reservedNumber(const OXIOBJECT& object) const {
    if (indexProperty_.empty()) return 0;
    return numberOf(object.GETPROPVALUE(indexProperty_));
}

// The value set here is the last number used, not the first to give: a start value of 10 is stored
// as 9, and nextFree then returns 10.
void AUTOADR::CALCSTARTADR(AUTOADRRULE& rule) {
    if (!_XLEDBMODE) {
        rule._XIACTIVESTARTVAL = rule.ISTARTVAL() - 1;
        return;
    }
    // Each run continues after the highest number stored for the rule.
    rule._XIACTIVESTARTVAL = 0;
    if (!resultTable_) return;
    const std::string key = common::LEAD0(rule._XSIINDEX, 3);
    auto& t = *resultTable_;
    t.setOrder(1);
    t.seek(key, true);
    // Each row of the rule overwrites the value, so the last one in index order stands: rows with
    // 00007 and 00012 leave 12, and the run goes on with 13. With no row for the rule it stays 0.
    // The key is compared again because the seek may stop at another rule's row.
    for (; !t.eof() && t.getString("LRULE") == key; t.skip()) rule._XIACTIVESTARTVAL = numberOf(t.getString("LINDEX"));
}

AUTOADR& AUTOADR::GEN() {
    for (const auto& rule : rules_) {
        CALCSTARTADR(*rule);
        switch (rule->_XSIMETHOD) {
        case KADRGLOBAL: CALCADRGLOBAL(*rule); break;
        case KADRBRANCH:
            // Branch and line numbering need the parent or the line number, which only the run
            // list load fills in.
            if (!_XLEDBMODE) CALCADRBRANCH(*rule);
            break;
        case KADRLINE:
            if (!_XLEDBMODE) CALCADRLINE(*rule);
            break;
        case KADRL1: CALCADRL1(*rule); break;
        case KADRDWG: CALCADRDWG(*rule); break;
        default: break;  // not numbered: the objects keep number 0
        }
    }
    // Every number is known before the first label is built.
    for (const auto& rule : rules_) EXPANDMACRO(*rule);
    return *this;
}

namespace {

// The next number after the counter that is not reserved.
long nextFree(long& counter, const std::set<long>& reserved) {
    // With the counter at 3 and 4 and 5 reserved, this gives 6 and leaves the counter there, so
    // the skipped numbers are not tested again.
    long n = counter + 1;
    while (reserved.count(n)) ++n;
    counter = n;
    return n;
}

}  // namespace

// Two passes, because a fixed label further down the list must be reserved before the first open
// object gets a number. From counter 0 with 2 reserved, three open objects get 1, 3 and 4. When
// the scope is not limited to the current drawing, objects elsewhere use up numbers too.
AUTOADR& AUTOADR::numberInOneScope(const AUTOADRRULE& rule, bool currentDrawingOnly) {
    std::set<long> reserved;
    for (const auto& object : objects_) {
        const auto info = labelInfo(*object);
        if (!covers(rule, *object) || (currentDrawingOnly && !isCurrent(*info))) continue;
        if (isFixed(*object)) reserved.insert(reservedNumber(*object));
    }
    long counter = rule._XIACTIVESTARTVAL;
    for (const auto& object : objects_) {
        auto info = labelInfo(*object);
        if (!covers(rule, *object) || (currentDrawingOnly && !isCurrent(*info))) continue;
        if (isFixed(*object)) {
            // The -1 keeps EXPANDMACRO and WRITERESULTS away from this object. Its present label
            // is copied into the record so that macros of objects below it can still quote it.
            info->_XIADR = -1;
            info->_XCADR = object->GETPROPVALUE(addressProperty_);
        } else {
            info->_XIADR = nextFree(counter, reserved);
            info->_XIRULE = rule._XSIINDEX;
        }
    }
    return *this;
}

AUTOADR& AUTOADR::CALCADRGLOBAL(const AUTOADRRULE& rule) { return numberInOneScope(rule, false); }
AUTOADR& AUTOADR::CALCADRDWG(const AUTOADRRULE& rule) { return numberInOneScope(rule, true); }

// Objects without a parent, line or property value share the one group "NONE" and are counted
// together there.
std::string AUTOADR::groupKey(int method, const OXIOBJECT& object, const AUTOADROBJECTINFO& info) const {
    std::string key;
    switch (method) {
    case KADRBRANCH:
        if (info._XOPARENT) key = labelInfo(*info._XOPARENT)->_XCUNIQUEHANDLE;
        break;
    case KADRLINE: key = info._XCLINEOZ; break;
    case KADRL1: key = object.GETPROPVALUE(OXI::KPROPL1); break;
    default: break;
    }
    return key.empty() ? std::string("NONE") : key;
}

// Counts like numberInOneScope, but with a counter and a reserved set for each group. With start
// value 1, two lines of two open objects each get 1 and 2 on both lines, and a fixed number blocks
// only its own group.
AUTOADR& AUTOADR::numberInGroups(const AUTOADRRULE& rule, int method) {
    struct Group {
        long counter = 0;
        std::set<long> reserved;
    };
    std::map<std::string, Group> groups;
    for (const auto& object : objects_) {
        if (!covers(rule, *object)) continue;
        auto [it, added] = groups.try_emplace(groupKey(method, *object, *labelInfo(*object)));
        if (added) it->second.counter = rule._XIACTIVESTARTVAL;
        if (isFixed(*object)) it->second.reserved.insert(reservedNumber(*object));
    }
    for (const auto& object : objects_) {
        if (!covers(rule, *object)) continue;
        auto info = labelInfo(*object);
        // The first pass made every group with the same keys, so this finds an existing one with
        // its counter already set.
        Group& group = groups[groupKey(method, *object, *info)];
        if (isFixed(*object)) {
            info->_XIADR = -1;
            info->_XCADR = object->GETPROPVALUE(addressProperty_);
        } else {
            info->_XIADR = nextFree(group.counter, group.reserved);
            info->_XIRULE = rule._XSIINDEX;
        }
    }
    return *this;
}

AUTOADR& AUTOADR::CALCADRBRANCH(const AUTOADRRULE& rule) { return numberInGroups(rule, KADRBRANCH); }
AUTOADR& AUTOADR::CALCADRLINE(const AUTOADRRULE& rule) { return numberInGroups(rule, KADRLINE); }
AUTOADR& AUTOADR::CALCADRL1(const AUTOADRRULE& rule) { return numberInGroups(rule, KADRL1); }

// ---- labels ------------------------------------------------------------------------------------

AUTOADR& AUTOADR::EXPANDMACRO(const AUTOADRRULE& rule) {
    for (const auto& object : objects_) {
        auto info = labelInfo(*object);
        // An object skipped for its drawing keeps an empty label unless it is fixed.
        if (!covers(rule, *object) || !isCurrent(*info) || info->_XIADR == -1) continue;
        // A fresh list per object: no value carries over to the next one.
        classification::OYOBMACROEXPRESSIONS expressions(rule._XCMACRO);
        EXPANDMACROEXPRESSIONS(expressions, *object);
        info->_XCADR = expressions.EXPANDMACRO(rule._XCMACRO);
    }
    return *this;
}

AUTOADR& AUTOADR::EXPANDMACROEXPRESSIONS(classification::OYOBMACROEXPRESSIONS& expressions, const OXIOBJECT& object) {
    const auto info = labelInfo(object);
    if (!info) return *this;
    for (auto& expression : expressions._XAMACROEXPRESSIONS)
        expression._XCEXPANSION = expansion(expression, object, *info);
    return *this;
}

// Width 3 turns 7 into "007"; width 0 gives a plain "7".
std::string AUTOADR::formatNumber(long number, int width) const {
    return width > 0 ? common::LEAD0(number, width) : std::to_string(number);
}

// Chooses the text by the type letter; the parameter n is a digit width, a position or a number of
// parts, depending on the letter. Unknown letters, positions out of range and missing parents or
// trees give empty text, so the label simply lacks that piece.
std::string AUTOADR::expansion(const classification::OYOBMACROEXPRESSION& expression, const OXIOBJECT& object,
                               const AUTOADROBJECTINFO& info) const {
    const std::string& type = expression._XCTYPE;
    const int n = expression._XSIPAR1;
    const OXIOBJECT* parent = info._XOPARENT;
    const auto parentInfo = parent ? labelInfo(*parent) : nullptr;
    auto local = [&](const OXIOBJECT& o) -> std::string {
        // Relies on the three property numbers following each other: n = 2 reads the one right
        // after KPROPL1.
        return n >= 1 && n <= 3 ? o.GETPROPVALUE(OXI::KPROPL1 + n - 1) : std::string();
    };
    auto building = [&](const std::string& oz) -> std::string {
        if (!buildingTree_) return {};
        const auto item = buildingTree_->SEEKOB(oz);
        return item ? item->_XCDESCR : std::string();
    };
    if (type == "N") return formatNumber(info._XIADR, n);
    if (type == "V") {
        if (!parentInfo) return {};
        // A parent with a fixed label carries -1 as its number; the number
        // reserved for it stands in its index property.
        if (parentInfo->_XIADR == -1) {
            const long reserved = reservedNumber(*parent);
            return reserved == 0 ? std::string() : formatNumber(reserved, n);
        }
        return formatNumber(parentInfo->_XIADR, n);
    }
    // Read as it stands at this moment. Rules are expanded in list order, so a parent covered by
    // an earlier rule has its label by then.
    if (type == "A") return parentInfo ? parentInfo->_XCADR : std::string();
    if (type == "P") return parent ? local(*parent) : std::string();
    if (type == "L") return local(object);
    if (type == "G") {
        switch (n) {
        case 1: return _XCG1;
        case 2: return _XCG2;
        case 3: return _XCG3;
        default: return {};
        }
    }
    if (type == "U") return object.GETPROPVALUE(OXI::KPROPCMUV);
    if (type == "R") return building(object.GETPROPVALUE(OXI::KPROPOB3OZ));
    if (type == "Z") return n >= 1 && n <= 5 ? building(object.GETPROPVALUE(OXI::KPROPZONE(n))) : std::string();
    if (type == "S" || type == "D" || type == "M") {
        if (!structureTree_) return {};
        std::string oz = info._XCLINEOZ;
        const auto& system = structureTree_->_XOOSYSTEM;
        // With n at 0 the whole line number is looked up; a larger n cuts it to its first n parts
        // and so reaches an item higher in the tree.
        if (n > 0 && system && system->_XOOZMASK) oz = system->_XOOZMASK->GETTITELOZPARTS(oz, 1, n);
        if (common::trimSpaces(oz).empty()) return {};
        const auto item = structureTree_->SEEKOB(oz);
        if (!item) return {};
        if (type == "D") return item->_XCDESCR;
        if (type == "M") return item->_XCMACRO;
        // Only the part before the first semicolon counts: "AB;CD" gives "AB".
        const auto cut = item->_XCSHORTCUT.find(';');
        return cut == std::string::npos ? item->_XCSHORTCUT : item->_XCSHORTCUT.substr(0, cut);
    }
    return {};
}

// ---- batch run ---------------------------------------------------------------------------------

bool OXAUTOADRBATCH(QWidget* owner) {
    // Cancel is reported first and replaced by "TERMINATE" only after everything was written, so
    // an early exit leaves the cancel in place.
    if (!app::OXCDPUTPARAMETERS("CANCEL", {})) return false;
    auto* dm = objects::docManager();
    // No structure tree is passed, so the macro letters S, D and M expand to nothing in a batch
    // run.
    AUTOADR engine(16, dm ? dm->_XODOC : nullptr, common::LEAD0(OXI::KPROPADRTEXT3, 4), nullptr, false, owner);
    bool result = engine.INITDATA(true);
    if (result) {
        engine.GEN();
        result = engine.WRITERESULTS();
        // A false result without an error text ends the run without this message.
        if (!result && !engine.WRITEERROR().empty())
            app::MBOX(owner ? app::handleOf(owner) : app::OYPARENTWINDOW(), engine.WRITEERROR(),
                      app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        if (result) result = app::OXCDPUTPARAMETERS("TERMINATE", {});
    }
    return result;
}

}  // namespace tamo::results
