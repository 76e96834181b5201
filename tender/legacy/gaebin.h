#pragma once
// The GAEB 90 imports into the legacy bill of quantities of the current
// project folder: a complete bill (phases 81, 82, 83 and 86) replaces
// positions and titles, an offer (phase 84) fills one bidder's prices and
// the bid totals.
//
// A complete bill runs as every import does: the whole file is read (its
// work table outside the project), checked (end record, format, ordinal
// numbers given twice) and turned into rows before anything in the project
// folder changes; then the tables are opened, the replacement of a bill or
// of titles that are there is asked and the rows are written in one unit.
// A refused file, a No or a value that does not fit leaves the project
// folder as it was.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/windowhandle.h"
#include "common/value.h"
#include "tender/gaeb90/gaeb90bill.h"
#include "tender/legacy/lvtables.h"

namespace tamo::app {
class PROMPTDIALOG;
}

namespace tamo::tender::legacy {

// Opens a table for exclusive use (with the retry questions); with an
// index, builds it anew on `key`. False, `out` empty, when either failed.
[[nodiscard]] bool openLegacyTable(const std::string& table, const std::string& index, const std::string& key,
                                   app::OXDBSERVERPTR& out);
// Closes and forgets the tables that are open.
void closeLegacyTables(std::initializer_list<app::OXDBSERVERPTR*> tables);
// A folder of the import's own outside the project for the exchange file's
// work table, removed with what it holds when the import ends (empty path
// when none could be made).
class LegacyWorkFolder {
public:
    LegacyWorkFolder();
    ~LegacyWorkFolder();
    LegacyWorkFolder(const LegacyWorkFolder&) = delete;
    LegacyWorkFolder& operator=(const LegacyWorkFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
// Loads the exchange file into the work table in `folder` (the prompt says
// so), never into the project folder. False, with `tables` closed, when the
// file could not be loaded or there is no work folder.
[[nodiscard]] bool loadLegacyExchangeFile(app::PROMPTDIALOG& prompt, const std::string& file, bool oem,
                                          const LegacyWorkFolder& folder, app::OXDBSERVERPTR& work,
                                          std::initializer_list<app::OXDBSERVERPTR*> tables);
// Replaces the whole content of the open table by the rows in one safe
// rebuild (code page kept); `complete` may add to each freshly written
// record. The table is closed afterwards and its index, when given, built
// anew on `key`. False when a value did not fit or the table could not be
// written; the old content then stays, and `failedRow` (when given) names
// the row that did not fit (-1 for any other failure).
using LegacyRowCompletion = std::function<bool(app::OXDBSERVER& record)>;
[[nodiscard]] bool replaceLegacyTable(app::OXDBSERVERPTR& table, const std::vector<LegacyRow>& rows,
                                      const std::string& index, const std::string& key,
                                      const LegacyRowCompletion& complete = {}, long* failedRow = nullptr);

// Opens "LV.DBF" (its index built anew), "LVGR.DBF" and "KOPF.DBF" of the
// project folder. False (all closed) when a table could not be opened.
[[nodiscard]] bool GAEB81INOPENDBFS(app::OXDBSERVERPTR& lv, app::OXDBSERVERPTR& lvgr, app::OXDBSERVERPTR& kopf,
                                    app::PROMPTDIALOG& prompt);

// A complete bill of phase 81, 82, 83 or 86. The take-over flag brings the
// information lines of records 01 and 02 into "KOPF.DBF"; phase 86 stores
// the awarded unit price and total in the first and fourth price field. Any
// other phase is refused before a table is opened.
[[nodiscard]] bool GAEBIN(app::WindowHandle owner, int phase, const std::string& file, bool oem, bool takeOver,
                          int bidder, const PriceFields& prices);

// Opens "LV.DBF" (index built anew) and "APSUMMEN.DBF" with its index of
// the project folder. False (both closed) when a table could not be opened.
[[nodiscard]] bool GAEB84INOPENDBFS(app::OXDBSERVERPTR& lv, app::OXDBSERVERPTR& totals);

// An offer of one bidder: unit price and total into the first and fourth
// price field of each position found, the unit-price shares into the second
// and third, the totals per title and of the bill into "APSUMMEN.DBF".
// Offered ordinal numbers the bill lacks are listed at the end. The offer
// runs as a complete bill does: read and checked whole (end record, format,
// a position priced twice) before the tables are opened, then written in
// one unit.
[[nodiscard]] bool GAEB84IN(app::WindowHandle owner, const std::string& file, bool oem, int bidder,
                            const PriceFields& prices);

}  // namespace tamo::tender::legacy
