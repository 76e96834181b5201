/*
 * Supplies the field layouts of the tables of a revision and of a project, and creates, checks and
 * tidies those tables. Each creator hands a path and one layout to the data layer, which makes the
 * table only when it is missing. KXCHECKDBS runs creation first and the field check of the
 * revision list second; KXREORG packs that list and then has the revision's index files deleted.
 * installTableChecks passes these functions on as callbacks, so that the data layer can run them
 * without knowing this module. The layouts are shared, constant objects, and the revision number
 * reaches a table only through the prefix of its file name.
 */
#include "tender/model/kxtables.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "common/findfile.h"
#include "common/tenderlink.h"
#include "data/dbstruct.h"
#include "data/newproject.h"
#include "data/tablechecks.h"
#include "platform/fs/fs.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::tender {

namespace {

using dbf::Structure;

std::string in(const std::string& dir, const char* name) { return fs::join(dir, name).string(); }

// Compares the end of the name without regard to case, so "1__KXMAOZ.ntx" counts as well. The
// length test must come first: with a longer suffix the iterator would start before the beginning
// of the name. The casts to unsigned char are needed because toupper is undefined for negative
// char values, which umlaut bytes can be.
bool iequalsSuffix(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
}

}  // namespace

// Date fields are created 8 wide whatever the creation list asks: a dBASE
// date is 8 bytes, and the revision list's structure check asks for 8.
namespace layouts {
// Each row gives name, type, width and decimals. Like the other layouts this is a static built on
// the first call, so the returned reference stays valid until the program ends.
const Structure& kxlvtitel() {
    static const Structure s = {{"OZ", 'C', 20, 0},
                                {"STUFE1", 'N', 2, 0},
                                {"STUFE2", 'N', 2, 0},
                                {"TITELZ1", 'C', 40, 0},
                                {"TITELZ2", 'C', 40, 0}};
    return s;
}
// OZ, LB_UB and UPOS (20 + 5 + 3 characters) form the key of a position; kxma repeats their
// widths, and LV pads its search keys to them, so a change here has to be made in all three
// places. The width of a number includes point and sign: EP with 10 and 2 holds at most
// 9999999.99. KOSTEN1 to KOSTEN3, which LV asks for when it opens the table exclusively, are not
// created here.
const Structure& kxlvpos() {
    static const Structure s = {
        {"OZ", 'C', 20, 0},         {"POSART1", 'C', 1, 0},  {"POSART2", 'C', 1, 0},   {"POSTYP", 'C', 1, 0},
        {"LB_UB", 'C', 5, 0},       {"UPOS", 'C', 3, 0},     {"ZZ", 'C', 5, 0},        {"PSTATUS", 'C', 1, 0},
        {"PSTATDESCR", 'C', 20, 0}, {"MENGE", 'N', 12, 3},   {"EINHEIT", 'C', 4, 0},   {"LB", 'C', 10, 0},
        {"JJ", 'C', 2, 0},          {"MATCODE", 'C', 30, 0}, {"KURZTEXT", 'M', 10, 0}, {"LANGTEXT", 'M', 10, 0},
        {"KNRKT", 'M', 10, 0},      {"KNRLT", 'M', 10, 0},   {"TE", 'M', 10, 0},       {"DSPSTRING", 'C', 80, 0},
        {"KG", 'C', 20, 0},         {"EP", 'N', 10, 2},      {"EP1", 'N', 10, 2},      {"EP2", 'N', 10, 2},
        {"EP3", 'N', 10, 2},        {"EP4", 'N', 10, 2},     {"MONTAGEH", 'N', 5, 0},  {"MONTAGEM", 'N', 5, 2},
        {"KOSTEN", 'N', 10, 2},     {"CUZAHL", 'N', 7, 2},   {"ALZAHL", 'N', 7, 2},    {"PBZAHL", 'N', 7, 2}};
    return s;
}
// PROZENT holds up to 999.99, or down to -99.99 because the sign takes one place; NACHL holds up
// to 999999.99.
const Structure& kxnachl() {
    static const Structure s = {{"OZ", 'C', 20, 0},
                                {"OZBIS", 'C', 20, 0},
                                {"INPROZENT", 'L', 1, 0},
                                {"PROZENT", 'N', 6, 2},
                                {"NACHL", 'N', 9, 2}};
    return s;
}
// OZ, LB_UB and UPOS have the widths they have in kxlvpos, since LV finds the records of a
// position by comparing the three joined texts. MENGE is narrower here (10, 3) than in the
// position table (12, 3), where LV::MASSEN2LV adds up many of these records.
const Structure& kxma() {
    static const Structure s = {
        {"NROB1", 'N', 2, 0},      {"NROB3", 'N', 4, 0},       {"AUFM_NR", 'N', 4, 0}, {"AUFM_BLATT", 'N', 4, 0},
        {"AUFM_ZEILE", 'C', 1, 0}, {"AUFM_INDEX", 'C', 1, 0},  {"OB1", 'C', 12, 0},    {"OB2", 'C', 12, 0},
        {"OB3_1", 'C', 12, 0},     {"OB3_2", 'C', 12, 0},      {"MENGE", 'N', 10, 3},  {"MENGE2", 'N', 10, 3},
        {"OZ", 'C', 20, 0},        {"LB_UB", 'C', 5, 0},       {"UPOS", 'C', 3, 0},    {"EINHEIT", 'C', 4, 0},
        {"INPUTMODE", 'N', 2, 0},  {"FMS", 'M', 10, 0},        {"VB_ID", 'C', 4, 0},   {"VB_P1", 'N', 10, 3},
        {"VB_P2", 'N', 10, 3},     {"VB_P3", 'N', 10, 3},      {"VB_P4", 'N', 10, 3},  {"VB_P5", 'N', 10, 3},
        {"VB_P6", 'N', 10, 3},     {"VB_P7", 'N', 10, 3},      {"VB_P8", 'N', 10, 3},  {"DIGISCALE", 'N', 5, 0},
        {"DIGIFACT", 'N', 10, 3},  {"OXRLHANDLE", 'C', 20, 0}, {"CADDWG", 'C', 8, 0},  {"CADHANDLE", 'C', 10, 0},
        {"NOTES", 'M', 10, 0}};
    return s;
}
// NROB1, NROB3, OB1 and OB3 have the types and widths of the matching fields in kxma, so a value
// taken from there is not cut.
const Structure& kxob1ob3() {
    static const Structure s = {
        {"AUFM", 'L', 1, 0}, {"NROB1", 'N', 2, 0}, {"NROB3", 'N', 4, 0}, {"OB1", 'C', 12, 0}, {"OB3", 'C', 12, 0}};
    return s;
}
const Structure& oxrldwg() {
    static const Structure s = {{"FNAME", 'C', 80, 0}, {"FID", 'N', 4, 0}, {"FSCALE", 'N', 16, 6}};
    return s;
}
// FID has the same type and width as in oxrldwg, and RLHANDLE is as wide as OXRLHANDLE in kxma;
// these need to stay equal for values to be comparable between the tables.
const Structure& oxrldata() {
    static const Structure s = {{"FID", 'N', 4, 0},
                                {"RLHANDLE", 'C', 20, 0},
                                {"RLTYPE", 'N', 2, 0},
                                {"RLDATA", 'M', 10, 0},
                                {"RLVALUE", 'N', 15, 3}};
    return s;
}
// STDMT and MMT are not part of this layout. A new list gets them from the structure check that
// KXCHECKDBS runs right after creation, as an older list does.
const Structure& kxrevsCreated() {
    static const Structure s = {
        {"GTYPE", 'N', 2, 0},   {"DESCR", 'C', 40, 0},    {"REVID", 'N', 4, 0}, {"CRBY", 'C', 10, 0},
        {"CRDATE", 'D', 8, 0},  {"CRTIME", 'C', 12, 0},   {"LABY", 'C', 10, 0}, {"LADATE", 'D', 8, 0},
        {"LATIME", 'C', 12, 0}, {"LOCKEDBY", 'C', 20, 0}, {"IND", 'C', 10, 0},  {"RULE", 'M', 10, 0},
        {"AUFM_NR", 'N', 4, 0}, {"UST", 'N', 6, 2},       {"CU", 'N', 6, 2},    {"AL", 'N', 6, 2},
        {"PB", 'N', 6, 2},      {"RNR", 'C', 30, 0},      {"DRDAT", 'D', 8, 0}};
    return s;
}
// RNR, DRDAT and LOCKEDBY repeat type and width of kxrevsCreated, so on a new list the check has
// to add just STDMT and MMT. STDMT with 4 and 2 holds at most 9.99.
const Structure& kxrevsWanted() {
    static const Structure s = {
        {"RNR", 'C', 30, 0}, {"DRDAT", 'D', 8, 0}, {"LOCKEDBY", 'C', 20, 0}, {"STDMT", 'N', 4, 2}, {"MMT", 'N', 6, 2}};
    return s;
}
const Structure& kxsetCreated() {
    static const Structure s = {
        {"PNR", 'C', 30, 0},     {"PBEZ", 'C', 30, 0},     {"BNR", 'C', 30, 0},     {"BEARB", 'C', 30, 0},
        {"TELEFON", 'C', 30, 0}, {"TELEFAX", 'C', 30, 0},  {"ADRAG", 'M', 10, 0},   {"ADRAN", 'M', 10, 0},
        {"UST", 'N', 6, 2},      {"CURBASE", 'C', 10, 0},  {"CURCUR", 'C', 10, 0},  {"CUBASE", 'N', 6, 2},
        {"ALBASE", 'N', 6, 2},   {"PBBASE", 'N', 6, 2},    {"OZMASKE", 'C', 20, 0}, {"STEPSIZE", 'N', 4, 0},
        {"EPAN1", 'L', 1, 0},    {"BEZEPAN1", 'C', 14, 0}, {"EPAN2", 'L', 1, 0},    {"BEZEPAN2", 'C', 14, 0},
        {"EPAN3", 'L', 1, 0},    {"BEZEPAN3", 'C', 14, 0}, {"EPAN4", 'L', 1, 0},    {"BEZEPAN4", 'C', 14, 0},
        {"UBUPOS", 'L', 1, 0}};
    return s;
}
}  // namespace layouts

// Revision 3 and "KXLVPOS.DBF" give "3__KXLVPOS.DBF". The number is narrowed to 16 bits first, and
// REMOVEREVISIONINDEXES narrows it the same way; both must agree, or the index files would be
// searched under another prefix.
std::string KXDBNAME(int revision, const std::string& fileName) {
    return std::to_string(static_cast<std::int16_t>(revision)) + "__" + fileName;
}

// The creators add no fields to a table that exists. Later fields come from elsewhere: for the
// revision list from KXCHECKDBS, for the positions from LV when it opens the table exclusively.
bool CHECKKXLVTITEL(const std::string& table) { return data::createIfMissing(table, layouts::kxlvtitel()); }
bool CHECKKXLVPOS(const std::string& table) { return data::createIfMissing(table, layouts::kxlvpos()); }
bool CHECKKXNACHL(const std::string& table) { return data::createIfMissing(table, layouts::kxnachl()); }
bool CHECKKXMA(const std::string& table) { return data::createIfMissing(table, layouts::kxma()); }
bool CHECKKXOB1OB3(const std::string& table) { return data::createIfMissing(table, layouts::kxob1ob3()); }
// The item-table creator is the data layer's (the project check uses it for
// the project's other item tables too).
bool CHECKKXOBS(const std::string& table) { return data::CHECKKXOBS(table); }
bool CHECKOXRLDWG(const std::string& table) { return data::createIfMissing(table, layouts::oxrldwg()); }
bool CHECKOXRLDATA(const std::string& table) { return data::createIfMissing(table, layouts::oxrldata()); }
bool CHECK_KXREVS(const std::string& table) { return data::createIfMissing(table, layouts::kxrevsCreated()); }
bool CHECK_KXSET(const std::string& table) { return data::createIfMissing(table, layouts::kxsetCreated()); }

bool KXCHECKDBS() { return KXCHECKDBS(app::currentProjectDirectory()); }
// Creation goes first so that the structure check finds a table to look at. The settings table is
// asked for under the fixed name "KXSET.DBF"; the name that depends on the edition is handled by
// the second callback in installTableChecks. The results of the single steps are not passed on.
bool KXCHECKDBS(const std::string& projectDir) {
    CHECK_KXREVS(in(projectDir, "KXREVS.DBF"));
    CHECK_KXSET(in(projectDir, "KXSET.DBF"));
    data::CHECKDBFSTRUCTURE(in(projectDir, "KXREVS.DBF"), layouts::kxrevsWanted());
    return true;
}

bool KXREORG() { return KXREORG(common::currentRevisionNumber(), app::currentProjectDirectory(), false); }

// The second test asks for the program's current revision, not for the parameter. With packing,
// the exclusive opening decides: while another workstation has the list open, the function returns
// before an index file is touched. With noPack the list is not opened at all, so that hurdle falls
// away.
bool KXREORG(int revision, const std::string& projectDir, bool noPack) {
    if (projectDir == app::kUndefinedProject) return false;
    if (common::currentRevisionNumber() == 0) return false;
    if (!noPack) {
        app::OXDBSERVERPTR revs;
        if (!app::OOPEN_DBF(in(projectDir, "KXREVS.DBF"), "", false, revs)) return false;
        // A pack that fails leaves the list as it was, deleted entries included.
        (void)revs->pack();
    }
    REMOVEREVISIONINDEXES(revision, projectDir);
    return true;
}

// The index files are found by listing the folder and comparing names; the
// folder is never part of a pattern, so "*", "?" or "[" in it widen nothing.
void REMOVEREVISIONINDEXES(int revision, const std::string& projectDir) {
    // The two underscores belong to the comparison: revision 1 looks for names beginning "1__" and
    // so leaves "11__KXMAOZ.NTX" of revision 11 alone.
    const std::string prefix = std::to_string(static_cast<std::int16_t>(revision)) + "__";
    // Paths are collected first and deleted after the listing, because it is unspecified whether a
    // running directory iterator notices files that vanish meanwhile.
    std::vector<std::filesystem::path> doomed;
    std::error_code ec;
    // With the error code, a folder that cannot be listed ends the loop instead of throwing; what
    // was found up to then is still deleted.
    for (std::filesystem::directory_iterator it(std::filesystem::path(projectDir), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The 4 is the length of ".NTX", so the shortest name that matches revision 1 is
        // "1__.NTX".
        if (name.size() >= prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            iequalsSuffix(name, ".NTX"))
            doomed.push_back(it->path());
    }
    for (const auto& p : doomed) std::filesystem::remove(p, ec);  // one in use stays, silently
}

std::string KXALLGEMEINTOKEN() { return "<Allgemein> "; }

void installTableChecks() {
    // The name of the settings table is asked for when the callback runs, not now, so it follows
    // the edition in force at that moment.
    data::setTenderTableChecks(
        {[](const std::string& projectDir) { KXCHECKDBS(projectDir); },
         [](const std::string& projectDir) { CHECK_KXSET(fs::join(projectDir, GETKXSET()).string()); }});
    // The table has to exist before KXSTOREEDITIONCURRENCY can write into it, hence the creation
    // first. The result of storing the currency is returned to the data layer as the result of the
    // step.
    data::addNewProjectStep("currency", [](const std::string& projectDir) {
        CHECK_KXSET(fs::join(projectDir, GETKXSET()).string());
        return KXSTOREEDITIONCURRENCY(projectDir);
    });
}

}  // namespace tamo::tender
