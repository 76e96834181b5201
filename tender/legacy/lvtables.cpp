/*
 * Describes the legacy tables as code, writes them empty to a folder and builds the keys by which
 * two of them are searched. Each table function returns a LegacyTable, and createLegacyTable turns
 * such a description into files. LVKEY and APSUMMENKEY have to follow the key expressions in
 * lvTable and apsummenTable, so a change on one side needs the same change on the other.
 * calcFields serves both a new LV.DBF and the check of an existing one.
 */
#include "tender/legacy/lvtables.h"

#include <filesystem>

#include "app/values/appvalues.h"
#include "data/dbstruct.h"

namespace tamo::tender::legacy {

namespace {

// Text fields right-aligned in their width; a longer text is kept whole.
std::string rightAligned(std::string_view text, std::size_t width) {
    // "3" in width 2 gives " 3"; "123" stays three characters long, and a key built from it no
    // longer lines up with its field.
    std::string out(text);
    if (out.size() < width) out.insert(0, width - out.size(), ' ');
    return out;
}

dbf::Structure titleFields() {
    return {{"STUFE1", 'N', 2, 0}, {"STUFE2", 'N', 2, 0}, {"TITELZ1", 'C', 40, 0}, {"TITELZ2", 'C', 40, 0}};
}

}  // namespace

const PriceFields& defaultPriceFields() {
    static const PriceFields fields = {"EP", "EP1", "EP2", "GP"};
    return fields;
}

const dbf::Structure& calcFields() {
    static const dbf::Structure fields = {{"K_EP", 'N', 9, 2},
                                          {"K_EP1", 'N', 9, 2},
                                          {"K_EP2", 'N', 9, 2},
                                          {"K_GP", 'N', 9, 2},
                                          {"K_VONCODE", 'C', 30, 0}};
    return fields;
}

// The 20 base fields are followed by 5 estimate fields and 4 per price set, which makes 29 with
// the default set. The key covers 2 + 2 + 4 + 1 + 5 = 14 characters and leaves out ZZ, so
// positions that differ just in ZZ share one key.
LegacyTable lvTable(const std::vector<PriceFields>& prices) {
    dbf::Structure fields = {{"OZ1", 'C', 2, 0},       {"OZ2", 'C', 2, 0},
                             {"OZ3", 'C', 4, 0},       {"OZ4", 'C', 1, 0},
                             {"LB_UB", 'C', 5, 0},     {"POSART1", 'C', 1, 0},
                             {"POSART2", 'C', 1, 0},   {"POSTYP", 'C', 1, 0},
                             {"ZZ", 'C', 5, 0},        {"MENGE", 'N', kMengeWidth, kMengeDecimals},
                             {"EINHEIT", 'C', 4, 0},   {"LB", 'C', kLbWidth, 0},
                             {"JJ", 'C', 2, 0},        {"MATCODE", 'C', kMatcodeWidth, 0},
                             {"KURZTEXT", 'M', 10, 0}, {"KNRKT", 'M', 10, 0},
                             {"LANGTEXT", 'M', 10, 0}, {"KNRLT", 'M', 10, 0},
                             {"TE", 'M', 10, 0},       {"DSPSTRING", 'C', 80, 0}};
    fields.insert(fields.end(), calcFields().begin(), calcFields().end());
    // The names are appended unchecked: with several price sets, each needs field names of its
    // own.
    for (const PriceFields& set : prices)
        for (const std::string& name : set) fields.push_back({name, 'N', kPriceWidth, kPriceDecimals});
    return {"LV.DBF", "LV.NTX", "OZ1 + OZ2 + OZ3 + OZ4 + LB_UB", fields};
}

LegacyTable lvgrTable() { return {"LVGR.DBF", "", "", titleFields()}; }

LegacyTable oxlvgrTable() { return {"OXLVGR.DBF", "", "", titleFields()}; }

// Only the two information lines: nothing else of the header is kept.
LegacyTable kopfTable() { return {"KOPF.DBF", "", "", {{"SEITENKI1", 'C', 40, 0}, {"SEITENKI2", 'C', 58, 0}}}; }

// The bidder leads the key, so the totals of one bidder stand together, ordered by title level.
LegacyTable apsummenTable() {
    return {
        "APSUMMEN.DBF",
        "APSUMMEN.NTX",
        "str(B_NR,2) + OZ1 + OZ2",
        {{"B_NR", 'N', 2, 0}, {"OZ1", 'C', 2, 0}, {"OZ2", 'C', 2, 0}, {"SUMME_B", 'N', kPriceWidth, kPriceDecimals}}};
}

LegacyTable diTable() {
    return {"DI.DBF",
            "DI.NTX",
            "MATCODE",
            {{"GROZ", 'C', 9, 0},
             {"MATCODE", 'C', kMatcodeWidth, 0},
             {"EINHEIT", 'C', 4, 0},
             {"EP", 'N', kEpWidth, 2},
             {"KURZTEXT", 'M', 10, 0},
             {"LANGTEXT", 'M', 10, 0}}};
}

// The group number is the key: the table has no field "OZ".
LegacyTable digrTable() {
    return {"DIGR.DBF", "DIGR.NTX", "GROZ", {{"GROZ", 'C', 9, 0}, {"TITELZ1", 'C', 40, 0}, {"TITELZ2", 'C', 40, 0}}};
}

// The index is built on the table just created, and the flush comes before the close so that a
// write error can still be reported through lastError. Files written before a failure stay in the
// folder.
bool createLegacyTable(const std::string& folder, const LegacyTable& table, std::string* problem) {
    const std::filesystem::path dir = folder;
    dbf::Table t;
    const auto failed = [&](const std::string& file) {
        if (problem) *problem = (dir / file).string() + ": " + t.lastError();
        return false;
    };
    if (!t.create((dir / table.file).string(), table.fields, dbf::Share::Exclusive, dbf::CodePage::CP1252))
        return failed(table.file);
    if (!table.index.empty() && !t.createIndex((dir / table.index).string(), table.key)) return failed(table.index);
    if (!t.flush()) return failed(table.file);
    t.close();
    return true;
}

// Stops at the first table that fails; the ones created before it stay.
bool createLegacyProjectTables(const std::string& projectDir, std::string* problem) {
    for (const LegacyTable& t : {lvTable(), lvgrTable(), oxlvgrTable(), kopfTable(), apsummenTable()})
        if (!createLegacyTable(projectDir, t, problem)) return false;
    return true;
}

bool createImportDatabase(const std::string& masterDir, std::string* problem) {
    return createLegacyTable(masterDir, diTable(), problem) && createLegacyTable(masterDir, digrTable(), problem);
}

// Pads nothing, so the parts must come in their full field widths: " 1", " 2", "  10", " " and
// five blanks give the 14 characters of the index key.
std::string LVKEY(std::string_view oz1, std::string_view oz2, std::string_view oz3, std::string_view oz4,
                  std::string_view lbUb) {
    return std::string(oz1) + std::string(oz2) + std::string(oz3) + std::string(oz4) + std::string(lbUb);
}

std::string APSUMMENKEY(int bidder, std::string_view oz1, std::string_view oz2) {
    return rightAligned(std::to_string(bidder), 2) + std::string(oz1) + std::string(oz2);
}

bool CHECKCALCFIELDS() { return CHECKCALCFIELDS(app::currentProjectDirectory()); }

bool CHECKCALCFIELDS(const std::string& projectDir) {
    // Rebuilt in its own code page: the OEM page of other rebuilds has no euro sign.
    return data::CHECKDBFSTRUCTURE((std::filesystem::path(projectDir) / "LV.DBF").string(), calcFields()) >= 0;
}

// Entries without a table are passed over. The others keep their pointer after the close, so the
// caller must drop the list before using it again.
bool CLOSEDBFS(OpenTableList& list) {
    for (auto& entry : list)
        if (entry.second) (void)app::CLOSEDB(entry.second.get());
    return true;
}

}  // namespace tamo::tender::legacy
