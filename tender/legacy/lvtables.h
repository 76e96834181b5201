#pragma once
// The legacy single-file bill of quantities of a project folder ("LV.DBF"
// positions, "LVGR.DBF" titles, "OXLVGR.DBF" the titles' second copy,
// "KOPF.DBF" page header, "APSUMMEN.DBF" bid totals) and the import
// database of the master-data directory ("DI.DBF" items, "DIGR.DBF" groups).
//
// No routine of the program creates these tables: every user opens them
// through OOPEN_DBF, which asks to retry when one is missing. Their layouts
// live here as code; the master-data build tool writes them empty into the
// demo project and the master data. The program's ANSI mode is on when they
// are made, so all of them are marked cp1252.
//
// The position key of "LV.DBF" is OZ1 (2) + OZ2 (2) + OZ3 (4) + OZ4 (1) +
// LB_UB (5), each level right-aligned: LVKEY() joins them as the index does.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "platform/dbf/dbf.h"

namespace tamo::tender::legacy {

// The four price fields a caller passes for one set of prices: unit price,
// first and second unit-price share, total.
using PriceFields = std::array<std::string, 4>;
// The one set of prices the shipped "LV.DBF" carries.
const PriceFields& defaultPriceFields();

struct LegacyTable {
    std::string file;   // "LV.DBF"
    std::string index;  // "LV.NTX"; empty without index
    std::string key;    // its key expression
    dbf::Structure fields;
};

// Widths of the fields the importers fill, checked before they write.
inline constexpr int kMengeWidth = 13, kMengeDecimals = 3;
inline constexpr int kPriceWidth = 14, kPriceDecimals = 2;
inline constexpr int kEpWidth = 12;
inline constexpr int kLbWidth = 8;
inline constexpr int kMatcodeWidth = 15;

// "LV.DBF" with the estimate fields and the given price sets after them.
LegacyTable lvTable(const std::vector<PriceFields>& prices = {defaultPriceFields()});
// "LVGR.DBF" and "OXLVGR.DBF" share one layout and have no index.
LegacyTable lvgrTable();
LegacyTable oxlvgrTable();
LegacyTable kopfTable();
LegacyTable apsummenTable();
LegacyTable diTable();
LegacyTable digrTable();

// The five fields of the estimate: K_EP, K_EP1, K_EP2, K_GP (N 9.2) and
// K_VONCODE (C 30).
const dbf::Structure& calcFields();

// Creates the table empty in the folder (replacing one that is there) with
// its index; false when either could not be written, `problem` then names
// the file and the cause.
[[nodiscard]] bool createLegacyTable(const std::string& folder, const LegacyTable& table,
                                     std::string* problem = nullptr);
// The five project tables, respectively the two of the import database.
[[nodiscard]] bool createLegacyProjectTables(const std::string& projectDir, std::string* problem = nullptr);
[[nodiscard]] bool createImportDatabase(const std::string& masterDir, std::string* problem = nullptr);

// The index key of a position: the four key parts and the marker.
std::string LVKEY(std::string_view oz1, std::string_view oz2, std::string_view oz3, std::string_view oz4,
                  std::string_view lbUb);
// The seek value of "APSUMMEN.NTX": bidder as two characters right-aligned,
// then the two title levels (bidder 3, title " 1"/" 2" gives " 3 1 2").
std::string APSUMMENKEY(int bidder, std::string_view oz1, std::string_view oz2);

// Makes sure "LV.DBF" of the current project folder has the estimate fields,
// rebuilding it (rows, memos and its code page kept) when one is missing.
// False when the table could not be opened or rebuilt; it is then as it was.
[[nodiscard]] bool CHECKCALCFIELDS();
[[nodiscard]] bool CHECKCALCFIELDS(const std::string& projectDir);

// A list of open tables as OPENLBS gives it: {name, table or nothing}.
using OpenTableList = std::vector<std::pair<std::string, app::OXDBSERVERPTR>>;
// Closes every table the list holds (the entries stay); TRUE.
bool CLOSEDBFS(OpenTableList& list);

}  // namespace tamo::tender::legacy
