/*
 * Two fixed field layouts and the functions that create empty tables from them. Each create
 * function builds the path, falling back to the current project's folder, and leaves replacing the
 * old file and opening the new one to RECREATEINTERMEDIATEDBF.
 */
#include "results/oxkltables.h"

#include "app/values/appvalues.h"
#include "platform/fs/fs.h"
#include "results/oxm.h"

namespace tamo::results {

// A board's, a level's and a line's description take the structure's whole
// width (35): a name cut here would merge or split lines in every list that
// groups by it.
const dbf::Structure& oxklLayout() {
    // Built on the first call and kept, so the returned reference stays valid. Each field gives
    // name, type, width and decimals: LAENGE with 9 and 2 holds up to 999999.99, since the point
    // takes one place, and ANZAHL with 3 and 0 up to 999. Longer texts go into the 'M' fields,
    // whose contents lie in the memo file.
    static const dbf::Structure s = {
        {"KUM", 'L', 1, 0},        {"BOLD", 'L', 1, 0},       {"DIST", 'C', 35, 0},       {"LEVEL2", 'C', 35, 0},
        {"LINENR", 'C', 35, 0},    {"LINEDESCR", 'C', 40, 0}, {"LINEOZ", 'C', 20, 0},     {"KID", 'C', 30, 0},
        {"KNR", 'C', 30, 0},       {"KABEL", 'C', 75, 0},     {"KABELT", 'C', 75, 0},     {"ZUSKAB", 'M', 10, 0},
        {"ANZAHL", 'N', 3, 0},     {"ADDKAB", 'M', 10, 0},    {"ADDKAB_ANZ", 'M', 10, 0}, {"DWG", 'C', 8, 0},
        {"VONOBJ", 'M', 10, 0},    {"NACHOBJ", 'M', 10, 0},   {"VONADR", 'C', 20, 0},     {"VONSWADR", 'C', 20, 0},
        {"VONORT", 'C', 20, 0},    {"VONSYM", 'C', 128, 0},   {"VONTYPE", 'N', 3, 0},     {"NACHADR", 'C', 20, 0},
        {"NACHSWADR", 'C', 20, 0}, {"NACHORT", 'C', 20, 0},   {"NACHSYM", 'C', 128, 0},   {"NACHTYPE", 'N', 3, 0},
        {"TR", 'M', 10, 0},        {"VA", 'C', 35, 0},        {"OZ", 'C', 20, 0},         {"LAENGE", 'N', 9, 2},
        {"ROHR", 'C', 80, 0},      {"ROHROZ", 'C', 20, 0},    {"ROHRL", 'N', 9, 2},       {"GROUPS", 'M', 10, 0}};
    return s;
}

const dbf::Structure& oxlLayout() {
    static const dbf::Structure s = {{"VONOZ", 'C', 20, 0},
                                     {"VONLEVEL", 'C', 20, 0},
                                     {"VONSCH", 'C', 20, 0},
                                     {"VONTR", 'C', 20, 0},
                                     {"NACHOZ", 'C', 20, 0},
                                     {"NACHLEVEL", 'C', 20, 0},
                                     {"NACHSCH", 'C', 20, 0},
                                     {"NACHTR", 'C', 20, 0},
                                     {"KNR", 'C', 30, 0},
                                     {"KABEL_ART", 'C', 50, 0},
                                     {"KABEL_DIM", 'C', 25, 0},
                                     {"ANZAHL", 'N', 3, 0},
                                     // The riser section's length, which the weights and fire loads count.
                                     {"LAENGE", 'N', 9, 2}};
    return s;
}

namespace {
std::string oxklIn(const std::string& folder, const char* name) {
    return fs::join(folder.empty() ? app::currentProjectDirectory() : folder, name).string();
}
}  // namespace

// The empty list names no index files, so only the old table and its memo files are deleted. If
// the old table cannot be opened exclusively, it stays and the result is false.
bool CREATEOXKL(app::OXDBSERVERPTR& out, const std::string& folder) {
    return RECREATEINTERMEDIATEDBF(oxklIn(folder, "OXKL.DBF"), oxklLayout(), {}, out);
}

bool CREATEOXL(app::OXDBSERVERPTR& out, const std::string& folder) {
    return RECREATEINTERMEDIATEDBF(oxklIn(folder, "OXL.DBF"), oxlLayout(), {}, out);
}

}  // namespace tamo::results
