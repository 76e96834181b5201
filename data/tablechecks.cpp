/*
 * Creates missing DBF tables and brings existing ones up to the field lists kept in the layouts
 * namespace. One run covers the master folder and another the current project; the overloads
 * without arguments look the folders up and pass them on. Where a table needs both steps it is
 * created first and compared with the wanted fields afterwards, so new and old tables go through
 * the same upgrade. Index files are deleted once their table has been rewritten. The tender hooks
 * are state shared by the whole process and have to be installed before the project check that
 * should call them.
 */
#include "data/tablechecks.h"

#include <filesystem>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::data {

namespace {

using dbf::Structure;

std::string in(const std::string& dir, const char* name) { return fs::join(dir, name).string(); }

// Both functions start empty, and the project check tests each one before calling it, since
// calling an empty std::function throws.
TenderTableChecks g_tenderChecks;

}  // namespace

// New tables are created with the engine's ANSI mode off.
bool createIfMissing(const std::string& table, const Structure& structure) {
    // Only the presence of the file counts here: an existing table is accepted whatever its fields
    // are, and bringing it up to date is left to CHECKDBFSTRUCTURE.
    if (common::FINDFILE(table)) return true;
    // The mode belongs to the whole engine, so the caller's value is put back after the attempt,
    // whether or not CREATEDBF succeeded. Otherwise later text could be taken in the wrong code
    // page.
    const bool wasAnsi = dbf::ansi();
    dbf::setAnsi(false);
    const bool created = CREATEDBF(table, structure);
    dbf::setAnsi(wasAnsi);
    return created;
}

namespace layouts {
// Like every layout here this is a function-local static, built at the first call and then shared,
// so callers may keep the reference.
const Structure& itemTable() {
    static const Structure s = {{"OZ", 'C', 20, 0},
                                {"DESCR", 'C', 35, 0},
                                {"SHORTCUT", 'C', 35, 0},
                                {"MACRO", 'C', 50, 0},
                                {"DATA", 'M', 10, 0}};
    return s;
}
// The narrow starting form, which CHECK_PLAN_LIS called by itself leaves in place. In the project
// check the comparison with planLisWanted follows at once, widens INHALT from 24 to 50 and NR from
// 3 to 4, and adds fields such as OZ and DWGNR.
const Structure& planLisCreated() {
    static const Structure s = {{"ART", 'C', 2, 0},      {"NR", 'N', 3, 0},         {"IST", 'N', 3, 0},
                                {"VON", 'N', 3, 0},      {"INHALT", 'C', 24, 0},    {"ANLAGEN_KZ", 'C', 12, 0},
                                {"ORTS_KZ", 'C', 12, 0}, {"ERST_DATUM", 'D', 8, 0}, {"NEU_AUFBAU", 'C', 1, 0},
                                {"AUSGEBEN", 'C', 1, 0}, {"MAS_AUS", 'C', 1, 0},    {"IN_VT", 'C', 1, 0},
                                {"PLE_EX", 'C', 1, 0},   {"FNAME", 'C', 50, 0}};
    return s;
}
// Lists only what has to be compared; fields such as ART or FNAME are not named and stay in the
// table as they were created.
const Structure& planLisWanted() {
    static const Structure s = {{"OZ", 'C', 20, 0},      {"INHALT", 'C', 50, 0},   {"LINKED_DWG", 'L', 1, 0},
                                {"DWGNR", 'C', 30, 0},   {"NR", 'N', 4, 0},        {"ZVLINK", 'C', 10, 0},
                                {"ZVDESCR", 'C', 50, 0}, {"ZVDESCR2", 'C', 50, 0}, {"ZVDESCR3", 'C', 50, 0},
                                {"ZVNRI", 'C', 30, 0},   {"ZVNRE", 'C', 30, 0},    {"ZVNREIND", 'C', 10, 0},
                                {"ZVSIZE", 'C', 15, 0},  {"ZVSCALE", 'C', 10, 0},  {"ZVINDEX", 'M', 10, 0},
                                {"ZVINOUT", 'M', 10, 0}, {"ZVMARK", 'L', 1, 0},    {"EXTDWG", 'M', 10, 0}};
    return s;
}
// KABEL_ART and KABEL_DIM start with 12 characters and reach 50 and 25 through cmdataWanted. DWG
// is 8 wide and so has room for the 7-character names that OXCMREORG writes.
const Structure& cmdataCreated() {
    static const Structure s = {
        {"DWG", 'C', 8, 0},    {"SYSNR", 'C', 3, 0},      {"LINENR", 'C', 20, 0},    {"KNR", 'C', 4, 0},
        {"SORTNR", 'C', 4, 0}, {"KABEL_ART", 'C', 12, 0}, {"KABEL_DIM", 'C', 12, 0}, {"VA", 'C', 3, 0},
        {"OZ1", 'C', 20, 0},   {"LB_UB1", 'C', 5, 0},     {"UPOS1", 'C', 3, 0},      {"OZ2", 'C', 20, 0},
        {"LB_UB2", 'C', 5, 0}, {"UPOS2", 'C', 3, 0},      {"HFROM", 'C', 20, 0},     {"HTO", 'C', 20, 0},
        {"TR", 'M', 10, 0},    {"TR_VA", 'M', 10, 0},     {"TR_MENGE", 'M', 10, 0},  {"MENGE", 'N', 10, 2}};
    return s;
}
const Structure& cmdataWanted() {
    static const Structure s = {{"TR_VA", 'M', 10, 0},    {"TR_MENGE", 'M', 10, 0},  {"TR_NAME", 'M', 10, 0},
                                {"TR_VAV", 'M', 10, 0},   {"TR_MENGEV", 'M', 10, 0}, {"LINKFF", 'C', 10, 0},
                                {"LINKFT", 'C', 10, 0},   {"LINKTF", 'C', 10, 0},    {"LINKTT", 'C', 10, 0},
                                {"LINEINFO", 'M', 10, 0}, {"KNAME", 'C', 30, 0},     {"ANZAHL", 'N', 3, 0},
                                {"ZUSKAB", 'M', 10, 0},   {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0}};
    return s;
}
// The cable type and dimension as wide as the cable export's, so longer
// types keep their links; older 12/12 tables are widened by the project
// check and still read as they are where that cannot run.
const Structure& kablink() {
    static const Structure s = {{"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0}, {"VA", 'C', 3, 0},
                                {"OZ1", 'C', 20, 0},       {"LB_UB1", 'C', 5, 0},     {"UPOS1", 'C', 3, 0},
                                {"OZ2", 'C', 20, 0},       {"LB_UB2", 'C', 5, 0},     {"UPOS2", 'C', 3, 0}};
    return s;
}
// Material links: as wide as the bill of materials' MATERIAL and AUSF, so a
// long material keeps its link; older narrow tables are widened by the
// project check and still read as they are where that cannot run.
const Structure& vertlink() {
    static const Structure s = {
        {"MDESCR", 'C', 128, 0}, {"MTYPE", 'C', 80, 0}, {"OZ", 'C', 20, 0}, {"LB_UB", 'C', 5, 0}, {"UPOS", 'C', 3, 0}};
    return s;
}
// Serves both VSLINK.DBF and TQFLINK.DBF, so a change here alters both tables. It is vertlink with
// the numbers MFACT and MMENGE put in after MTYPE.
const Structure& vslink() {
    static const Structure s = {{"MDESCR", 'C', 128, 0}, {"MTYPE", 'C', 80, 0}, {"MFACT", 'N', 9, 2},
                                {"MMENGE", 'N', 9, 2},   {"OZ", 'C', 20, 0},    {"LB_UB", 'C', 5, 0},
                                {"UPOS", 'C', 3, 0}};
    return s;
}
const Structure& dlxmatch() {
    static const Structure s = {{"ORDERNR", 'C', 20, 0},
                                {"MANUFACT", 'C', 40, 0},
                                {"LNAME", 'M', 10, 0},
                                {"CADSYM", 'C', 8, 0},
                                {"INSMODE", 'C', 2, 0}};
    return s;
}
const Structure& expdwg() {
    static const Structure s = {{"DESCR", 'C', 40, 0}, {"LSOURCE", 'C', 20, 0}, {"LTARGET", 'C', 20, 0}};
    return s;
}
const Structure& oxslStartup() {
    static const Structure s = {{"CONVAL", 'N', 10, 3}, {"VGTYPE", 'N', 3, 0},   {"EA", 'M', 10, 0},
                                {"KCFG", 'M', 10, 0},   {"VIS", 'C', 40, 0},     {"USER1", 'C', 10, 0},
                                {"USER2", 'C', 10, 0},  {"USER3", 'C', 10, 0},   {"USER4", 'C', 10, 0},
                                {"USER5", 'C', 10, 0},  {"IFCCLASS", 'N', 3, 0}, {"CLEAR1", 'C', 40, 0},
                                {"CLEAR2", 'C', 40, 0}};
    return s;
}
const Structure& cableStartup() {
    static const Structure s = {{"KABEL_ART", 'C', 50, 0},
                                {"KABEL_DIM", 'C', 25, 0},
                                {"FILLFACT", 'N', 10, 2},
                                {"MATCHCODE", 'C', 20, 0},
                                {"MM", 'N', 6, 3}};
    return s;
}
// Copies the start-up layout once and appends three fields, giving eight. A field added to
// cableStartup therefore reaches the project check too, while the start-up check never asks for
// the three extra ones.
const Structure& cableProject() {
    static const Structure s = [] {
        Structure t = cableStartup();
        t.push_back({"SIZECOND", 'N', 5, 1});
        t.push_back({"SIZEPROT", 'N', 5, 1});
        t.push_back({"DRUM_MAX", 'N', 4, 0});
        return t;
    }();
    return s;
}
// Circuit OZ: a structure OZ (20) and a 4-digit position; page OZ: board
// part (3), page (4), slot (2).
const Structure& circuitTable() {
    // OBOZ1 is 24 wide for 20 + 4 and OBOZ2 is 9 wide for 3 + 4 + 2, so widening one part of a key
    // means widening the field by as much.
    static const Structure s = {{"OBOZ1", 'C', 24, 0},   {"OBOZ2", 'C', 9, 0},      {"OBOZ3", 'C', 20, 0},
                                {"STRKRNR", 'N', 5, 0},  {"STRKRNRI", 'N', 6, 0},   {"OZI", 'C', 20, 0},
                                {"FNAME", 'C', 120, 0},  {"PHASE", 'C', 6, 0},      {"KW", 'N', 9, 2},
                                {"GLF", 'N', 5, 2},      {"FF", 'L', 1, 0},         {"GAP", 'N', 5, 0},
                                {"SYM1", 'C', 120, 0},   {"SYM2", 'C', 120, 0},     {"AVSYM", 'M', 10, 0},
                                {"ATTVALS", 'M', 10, 0}, {"PAGEINSERT", 'L', 1, 0}, {"PLINKFROM", 'C', 10, 0},
                                {"PLINKTO", 'C', 10, 0}, {"SSLINKTO", 'C', 10, 0},  {"X", 'N', 10, 2}};
    return s;
}
}  // namespace layouts

// Without a settings object only the project folder is filled in, and master, cable and eib stay
// empty. With one that has no defaults store, cable and eib both take the master folder.
TableCheckDirs currentTableCheckDirs() {
    TableCheckDirs dirs;
    dirs.project = app::currentProjectDirectory();
    if (const app::OYSETUP* setup = app::appObject()) {
        dirs.master = setup->CSOFT2();
        dirs.english = setup->_XLUK;
        if (setup->_XODEFAULTS) {
            dirs.cable = setup->_XODEFAULTS->TPXGET_CABLE();
            dirs.eib = setup->_XODEFAULTS->TPXGET_EIB();
        }
    }
    // These fallbacks have to come after master is set. A project without a cable folder of its
    // own thus has the master CABLE.DBF checked against the longer project layout.
    if (dirs.cable.empty()) dirs.cable = dirs.master;
    if (dirs.eib.empty()) dirs.eib = dirs.master;
    return dirs;
}

bool CHECKKXOBS(const std::string& table) { return createIfMissing(table, layouts::itemTable()); }

bool CAD_CHECKMAINDATABASES() { return CAD_CHECKMAINDATABASES(currentTableCheckDirs()); }
bool CAD_CHECKMAINDATABASES(const TableCheckDirs& dirs) {
    // 1 means the table was rewritten; deleted rows are dropped on the way and later ones move up,
    // so the old index no longer fits. After 0 (up to date) or -1 (not done) the table is as it
    // was and keeps its index.
    if (CHECKDBFSTRUCTURE(in(dirs.master, "OXSL.DBF"), layouts::oxslStartup()) == 1)
        common::DELETE_IF_EXIST(in(dirs.master, "OXSL.IX1"));
    CHECKDBFSTRUCTURE(in(dirs.master, "CABLE.DBF"), layouts::cableStartup());
    return true;
}

// Replaces both functions together: passing a struct with only one of them filled in removes the
// other.
void setTenderTableChecks(TenderTableChecks checks) { g_tenderChecks = std::move(checks); }

bool CADCHECK_DATABASES() { return CADCHECK_DATABASES(currentTableCheckDirs()); }
// The results of the single steps are not collected, so a table that fails does not keep the later
// ones from being checked. False comes back only for a read-only project folder.
bool CADCHECK_DATABASES(const TableCheckDirs& dirs) {
    const std::string& p = dirs.project;
    // A project folder that takes no files: one message, instead of a
    // retry question for every table that could not be created.
    std::error_code ec;
    // A full disk or a failing device is no read-only folder: the checks below say it.
    if (std::filesystem::is_directory(p, ec) && app::folderCause(p) == dbf::Cause::FolderReadOnly) {
        // Reached only for a folder that exists. For a missing path is_directory returns false,
        // without throwing because ec is passed, and the run goes on to the tables.
        app::MBOX(
            app::OYPARENTWINDOW(),
            app::_T("Das Projektverzeichnis") + " " + p + "\r\n" +
                app::_T("ist schreibgeschützt: die Tabellen des Projekts können nicht angelegt oder angepasst werden."),
            app::_T("Info"), gui::MB_OK | gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
        // No table has been touched at this point, and the cable and building-bus folders are not
        // visited either.
        return false;
    }
    CHECKKXOBS(in(p, "OXOBS.DBF"));
    if (g_tenderChecks.checkTables) g_tenderChecks.checkTables(p);
    // A freshly made PLAN_LIS.DBF still lacks fields of planLisWanted, so the comparison that
    // follows rewrites it in the same run.
    CHECK_PLAN_LIS(p);
    if (CHECKDBFSTRUCTURE(in(p, "PLAN_LIS.DBF"), layouts::planLisWanted()) == 1)
        common::DELETE_IF_EXIST(in(p, "PLAN_LIS.NTX"));
    for (const char* t : {"DWGMAN.DBF", "CMLINKS.DBF", "CMSTRUCT.DBF", "UVSTRUCT1P.DBF", "UVSTRUCT3P.DBF"})
        CHECKKXOBS(in(p, t));
    for (const char* t : {"UVDATA1P.DBF", "UVDATA3P.DBF"}) createIfMissing(in(p, t), layouts::circuitTable());
    // CMDATA.DBF is created here, widened further down, and has its drawing names converted after
    // that, so OXCMREORG already copies the rows with the final field widths.
    CHECKCMDATA(in(p, "CMDATA.DBF"));
    for (const char* t : {"ADR.DBF", "AOK.DBF", "OXHEIGHT.DBF"}) CHECKKXOBS(in(p, t));
    CHECKDBFSTRUCTURE(in(dirs.cable, "CABLE.DBF"), layouts::cableProject());
    if (CHECKDBFSTRUCTURE(in(p, "CMDATA.DBF"), layouts::cmdataWanted()) == 1)
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            common::DELETE_IF_EXIST(in(p, ix));
    if (g_tenderChecks.checkSettings) g_tenderChecks.checkSettings(p);
    CMDATAFIXDWGFIELD(p);
    // A table made here already has both widths, so the comparison after it matters only for older
    // ones.
    CHECKKABLINK(in(p, "KABLINK.DBF"));
    // The only width check of these fields: it also narrows what it lists.
    CHECKDBFSTRUCTURE(in(p, "KABLINK.DBF"), {{"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0}});
    CHECKVERTLINK(in(p, "VERTLINK.DBF"));
    CHECKVSLINK(in(p, "VSLINK.DBF"));
    CHECKVSLINK(in(p, "TQFLINK.DBF"));
    // The only width check of the material links (it also narrows).
    for (const char* t : {"VERTLINK.DBF", "VSLINK.DBF", "TQFLINK.DBF"})
        CHECKDBFSTRUCTURE(in(p, t), {{"MDESCR", 'C', 128, 0}, {"MTYPE", 'C', 80, 0}});
    if (!dirs.english) CHECKKXOBS(in(dirs.eib, "OXETS2.DBF"));
    return true;
}

bool CHECK_PLAN_LIS() { return CHECK_PLAN_LIS(app::currentProjectDirectory()); }
bool CHECK_PLAN_LIS(const std::string& projectDir) {
    return createIfMissing(in(projectDir, "PLAN_LIS.DBF"), layouts::planLisCreated());
}
bool CHECKCMDATA(const std::string& table) { return createIfMissing(table, layouts::cmdataCreated()); }
bool CHECKKABLINK(const std::string& table) { return createIfMissing(table, layouts::kablink()); }
bool CHECKVERTLINK(const std::string& table) { return createIfMissing(table, layouts::vertlink()); }
bool CHECKVSLINK(const std::string& table) { return createIfMissing(table, layouts::vslink()); }
bool CHECK_DLXMATCH() { return CHECK_DLXMATCH(currentTableCheckDirs().master); }
bool CHECK_DLXMATCH(const std::string& masterDir) {
    return createIfMissing(in(masterDir, "DLXMATCH.DBF"), layouts::dlxmatch());
}
bool CHECK_EXPDWG() { return CHECK_EXPDWG(currentTableCheckDirs().master); }
bool CHECK_EXPDWG(const std::string& masterDir) {
    return createIfMissing(in(masterDir, "EXPDWG.DBF"), layouts::expdwg());
}

bool CMDATAFIXDWGFIELD() { return CMDATAFIXDWGFIELD(app::currentProjectDirectory()); }
// Looks only at the first row and takes it as typical of the whole table. Seven characters, as in
// IN-0001, mean there is nothing to do; any other length leads to OXCMREORG. An empty table counts
// as length 0 and is rebuilt too, with nothing to convert.
bool CMDATAFIXDWGFIELD(const std::string& projectDir) {
    std::string dwg;
    {
        // The inner block closes this handle before OXCMREORG asks for the same table exclusively;
        // if it were still open, it would stand in the way.
        app::OXDBSERVERPTR db;
        if (!app::OOPEN_DBF(in(projectDir, "CMDATA.DBF"), "", true, db)) return false;
        db->goTop();
        if (!db->eof()) dwg = common::trimSpaces(db->getString("DWG"));
    }
    if (cp::utf8Length(dwg) != 7) return OXCMREORG(projectDir);
    return true;
}

bool OXCMREORG() { return OXCMREORG(app::currentProjectDirectory()); }
bool OXCMREORG(const std::string& projectDir) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(in(projectDir, "CMDATA.DBF"), "", false, db)) return false;
    db->goTop();
    // The first row decides whether names are converted at all: six characters, as in IN-001,
    // switch it on. Otherwise the rebuild just copies the rows.
    const bool convert = !db->eof() && cp::utf8Length(common::trimSpaces(db->getString("DWG"))) == 6;
    // Looked up once instead of for each row; 0 means the table has no such field, and the copy
    // then leaves the names alone.
    const int dwgPos = db->fieldPos("DWG");
    // The drawing names are converted on their way into the new table, so the
    // live table is never written.
    auto copy = [&](app::OXDBSERVER& from, app::OXDBSERVER& to) {
        // The whole row is copied first and DWG overwritten afterwards, so a row whose name needs
        // no change is already complete here.
        if (!app::copyRowByName(from, to)) return false;
        if (!convert || dwgPos == 0) return true;
        const std::string dwg = common::trimSpaces(from.getString(dwgPos));
        // Tested again for each row, since a table can mix both forms: IN-0001 stays as it is even
        // when the first row was IN-001.
        if (cp::utf8Length(dwg) != 6) return true;
        // A zero goes in after the third character: IN-001 becomes IN- + 0 + 001 = IN-0001. substr
        // counts bytes, so the cut uses the byte size of the first three characters. In ÜB-001
        // they take four bytes, and substr(3) would repeat the hyphen.
        return to.putString("DWG", cp::utf8Left(dwg, 3) + "0" + dwg.substr(cp::utf8Left(dwg, 3).size()));
    };
    // The structure is passed on unchanged, so only the rows differ. On failure the function
    // returns before the indexes are deleted, and they still match the untouched table.
    if (!app::rebuildTable(*db, db->structure(), copy)) return false;
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
        common::DELETE_IF_EXIST(in(projectDir, ix));
    return true;
}

}  // namespace tamo::data
