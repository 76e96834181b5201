/*
 * Checks ordering systems from a settings file against the OZs stored in database tables.
 * GETDATATOCHECK has to run first: it finds the file in CFGMAN.INI and fills tables_, which the
 * two checks then walk. COMPAREINIFILES looks for used systems that are gone or have another mask,
 * and CECKINIFILEOZMASK tests the order and lengths of the stored items. Messages gather in
 * _XAERRORS across calls, so each check compares the count before and after; _XSIRC tells whether
 * the latest table could be opened.
 */
#include "classification/config/inifilecheck.h"

#include <algorithm>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oysetup.h"
#include "classification/config/cfgmaninifile.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::classification {

// Completed here because the header just declares it. openTable fills it, and the method that
// asked for the table closes db itself.
struct CheckTableHandle {
    app::OXDBSERVERPTR db;
    std::string path;
};

namespace {

bool checkStartsWith(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && text.compare(0, head.size(), head) == 0;
}

// The caller's text brings its own separator: OZ 310 with ": X" ends in "(OZ-ID 310): X".
std::string systemError(const OYOSYSTEM& system, const std::string& oz, const std::string& what) {
    return app::_T("Fehler Ordnungssystem") + " " + system._XCDESCR + " (OZ-ID " + oz + ")" + what;
}

std::string defaultSystemsFile() {
    const auto* setup = app::appObject();
    return setup ? fs::join(setup->CPROF(), "OYOS.INI").string() : std::string("OYOS.INI");
}

}  // namespace

OXCFGMANOSYSTEMS::OXCFGMANOSYSTEMS(const std::string& path)
    : OYOSYSTEMS(OXCFGMANINIFILE(path.empty() ? defaultSystemsFile() : path, false, false)) {}

// Both 0 and -1 mean every system. Shorter numbers are filled with zeros, 7 to "007" and 42 to
// "042"; longer ones are left uncut.
std::string OXDBVALIDATIONINFO::COZINDEX() const {
    if (systemNumber_ == 0 || systemNumber_ == -1) return "000";
    std::string digits = std::to_string(systemNumber_);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

void OXDBVALIDATIONINFO::SETCHECKLOCATION(int where) {
    if (where == 0) inProject_ = false;
    if (where == 1) inProject_ = true;
}

// The folder is looked up at each call, so a project table follows the project that is current
// then.
std::string OXDBVALIDATIONINFO::tablePath() const {
    const std::string dir = inProject_ ? app::currentProjectDirectory() : app::masterDataDirectory();
    return fs::join(dir, _XCDBNAME).string();
}

std::string OYINIFILECHECK::GETORIGINIFILENAME(const std::string& path) {
    std::string name = common::trimSpaces(path);
    // Cuts from the last ".R4.2" on, in any case: "OYOS.INI.R4.21" becomes "OYOS.INI", while
    // "OYOS.INI.R4.5" stays whole.
    const auto release = fs::foldCase(name).rfind(fs::foldCase(".R4.2"));
    if (release != std::string::npos) name.erase(release);
    return fs::fileNameOf(name);
}

bool OYINIFILECHECK::GETDATATOCHECK(const std::string& path) {
    const std::string name = GETORIGINIFILENAME(path);
    // Emptied before the lookup, so a file that is not listed does not keep the tables of the one
    // before.
    tables_.clear();
    const std::string listFile = app::masterDataFile("CFGMAN.INI");
    app::OYINIFILE list(listFile);
    const int files = app::COUNTEDENTRIES(list, "INIFILES", "HOWMANY", [](int i) {
        return app::COUNTEDENTRY{"INIFILES", "ITEM" + std::to_string(i)};
    });
    int listed = 0;
    // Stops at the first match, so of two equal entries the lower number counts; 0 means not
    // found.
    for (int i = 1; i <= files && listed == 0; ++i)
        if (fs::equalNoCase(common::trimSpaces(list.GETSTRINGVALUE("INIFILES", "ITEM" + std::to_string(i))), name))
            listed = i;
    if (listed == 0) return false;
    // The position links the two levels of the list: a file found under key ITEM3 has its tables
    // in section ITEM3, as CHECK1_TABLE, CHECK2_TABLE and so on.
    const std::string section = "ITEM" + std::to_string(listed);
    const int count = app::COUNTEDENTRIES(list, section, "HOWMANY", [&section](int t) {
        return app::COUNTEDENTRY{section, "CHECK" + std::to_string(t) + "_TABLE"};
    });
    for (int t = 1; t <= count; ++t) {
        const std::string key = "CHECK" + std::to_string(t) + "_";
        OXDBVALIDATIONINFO table;
        // A missing INDEX reads as 0, which makes the table count for every system; a missing CP
        // likewise means the master data.
        table.SETOZINDEX(list.GETINTVALUE(section, key + "INDEX", 0));
        table._XCDBNAME = common::trimSpaces(list.GETSTRINGVALUE(section, key + "TABLE"));
        table.SETCHECKLOCATION(list.GETINTVALUE(section, key + "CP", 0));
        tables_.push_back(std::move(table));
    }
    return true;
}

bool OYINIFILECHECK::openTable(const OXDBVALIDATIONINFO& table, CheckTableHandle& handle) {
    // Reset at each opening, so that -1 describes the latest table and not an earlier failure.
    _XSIRC = 0;
    handle.path = table.tablePath();
    const std::string index = fs::withExtension(handle.path, "") + "IX1.NTX";
    if (app::OPENDBSHARED(handle.path, {{index, "OZ"}}, false, handle.db)) return true;
    _XAERRORS.push_back(app::_T("Datenbank") + " " + handle.path + " " + app::_T("kann nicht geöffnet werden"));
    _XSIRC = -1;
    return false;
}

// The first three characters are the system's: "310AB" gives "AB", and "310" alone gives an empty
// text.
std::string OYINIFILECHECK::GETOZ(const std::string& fullOz) {
    const std::string oz = common::trimSpaces(fullOz);
    return oz.size() > 3 ? oz.substr(3) : std::string();
}

bool OYINIFILECHECK::ISOZUSED(const std::string& systemOz) {
    for (const auto& table : tables_) {
        const std::string which = table.COZINDEX();
        if (which != "000" && which != systemOz) continue;
        CheckTableHandle handle;
        // False has two meanings here, no item found or table not opened; callers tell them apart
        // by _XSIRC.
        if (!openTable(table, handle)) return false;
        // A record whose OZ begins with the system OZ is a stored item of it.
        (void)handle.db->seek(systemOz, true);
        // The seek result is not used. The record reached is tested itself, as it may belong to
        // another system or lie past the end.
        const bool found = !handle.db->eof() && checkStartsWith(handle.db->getString("OZ"), systemOz);
        app::CLOSEDB(handle.db.get());
        if (found) return true;
    }
    return false;
}

bool OYINIFILECHECK::GETOZSFROMDB(const OXDBVALIDATIONINFO& table, const std::vector<OYOSYSTEMPTR>& systems,
                                  std::vector<std::string>& ozs) {
    CheckTableHandle handle;
    if (!openTable(table, handle)) return false;
    // An empty table is a success that adds nothing, not even the fixed items below.
    if (!handle.db->goTop() || handle.db->eof()) {
        app::CLOSEDB(handle.db.get());
        return true;
    }
    for (; !handle.db->eof(); handle.db->skip()) ozs.push_back(handle.db->getString("OZ"));
    app::CLOSEDB(handle.db.get());
    const std::string which = table.COZINDEX();
    bool fixedItems = false;
    for (const auto& system : systems) {
        if (!system->HASDATAOZS()) continue;
        fixedItems = true;
        if (which != "000" && which != system->_XCOZ) continue;
        for (const auto& item : system->ADATA()) {
            std::string oz = common::trimSpaces(system->_XCOZ) + common::trimSpaces(item._XCOZ);
            // Blanks fill the OZ up to 20 characters: "310" and "A1" make 5, so 15 are added.
            if (oz.size() < 20) oz.append(20 - oz.size(), ' ');
            ozs.push_back(std::move(oz));
        }
    }
    // Fixed items were appended behind the stored ones, so the list is put back in order.
    if (fixedItems) std::sort(ozs.begin(), ozs.end());
    return true;
}

bool OYINIFILECHECK::COMPAREINIFILES(const OXCFGMANOSYSTEMS& newSystems, const OXCFGMANOSYSTEMS& referenceSystems) {
    const std::size_t before = _XAERRORS.size();
    for (const auto& reference : referenceSystems.AOSYSTEMS()) {
        if (!ISOZUSED(common::trimSpaces(reference->_XCOZ))) {
            // A table that failed to open ends the comparison, while a system that is merely
            // unused is passed over.
            if (_XSIRC == -1) return false;
            continue;
        }
        const OYOSYSTEMPTR now = newSystems.GETOSYSTEMBYOZ(reference->_XCOZ);
        if (!now)
            _XAERRORS.push_back(systemError(*reference, reference->_XCOZ, " " + app::_T("nicht vorhanden")));
        else if (common::trimSpaces(now->_XCOZMASK) != common::trimSpaces(reference->_XCOZMASK))
            _XAERRORS.push_back(systemError(*reference, reference->_XCOZ, ": " + app::_T("OZ-Maske ungleich")));
    }
    return _XAERRORS.size() == before;
}

void OYINIFILECHECK::checkSystem(const OYOSYSTEM& system, const std::vector<std::string>& ozs) {
    const std::string systemOz = common::trimSpaces(system._XCOZ);
    std::vector<int> lengths;
    if (system._XOOZMASK)
        for (int width : system._XOOZMASK->AOZMASKE().levels)
            lengths.push_back((lengths.empty() ? 0 : lengths.back()) + width);
    // The list is in OZ order: the system's items stand together from the
    // first entry not below its OZ.
    auto at = std::lower_bound(ozs.begin(), ozs.end(), systemOz);
    if (at == ozs.end() || !checkStartsWith(*at, systemOz)) return;
    // A mask without levels has no top-level width: its items cannot fit it.
    if (lengths.empty() || static_cast<int>(GETOZ(*at).size()) != lengths.front()) {
        _XAERRORS.push_back(systemError(system, systemOz, ": " + app::_T("Root Element fehlt")));
        return;
    }
    // The first item has just proved to be top level, so the walk starts from level 1.
    std::size_t previous = 1;
    for (; at != ozs.end() && common::trimSpaces(*at).substr(0, 3) == systemOz; ++at) {
        const auto length = static_cast<int>(GETOZ(*at).size());
        const auto found = std::find(lengths.begin(), lengths.end(), length);
        const std::size_t level = found == lengths.end() ? 0 : static_cast<std::size_t>(found - lengths.begin()) + 1;
        // Level 0 is a length the mask does not know. With lengths 2, 5 and 7, an item of 7 right
        // after one of 2 is level 3 after 1 and fails, while going from 7 back to 2 is allowed.
        // The first misfit ends the system, so it is reported once.
        if (level != previous && (level == 0 || level > previous + 1)) {
            _XAERRORS.push_back(systemError(system, systemOz, ": " + app::_T("Struktur nicht korrekt")));
            return;
        }
        previous = level;
    }
}

bool OYINIFILECHECK::CECKINIFILEOZMASK(const OXCFGMANOSYSTEMS& systems) {
    const std::size_t before = _XAERRORS.size();
    for (const auto& table : tables_) {
        std::vector<std::string> ozs;
        if (!GETOZSFROMDB(table, systems.AOSYSTEMS(), ozs)) return false;
        // checkSystem searches by halves and needs plain string order, which the table's index
        // order need not match.
        if (!std::is_sorted(ozs.begin(), ozs.end())) std::sort(ozs.begin(), ozs.end());
        const std::string which = table.COZINDEX();
        // A table whose system number names no system of the file examines
        // nothing: it is skipped, not reported.
        for (const auto& system : systems.AOSYSTEMS()) {
            if (which != "000" && which != system->_XCOZ) continue;
            checkSystem(*system, ozs);
            // A table for one system examines the first system of that OZ only.
            if (which != "000") break;
        }
    }
    return _XAERRORS.size() == before;
}

}  // namespace tamo::classification
