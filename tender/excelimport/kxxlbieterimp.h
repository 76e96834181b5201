#pragma once
// The Excel import of one bidder's offer: unit prices and totals of the
// positions and the bidder's title sums, matched by OZ into the bidder's
// columns of the current revision. Nothing is created.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tender/excelimport/kxxlimp.h"
#include "tender/import/importcheck.h"
#include "tender/import/importpipeline.h"

namespace tamo::tender {

class KXBIETERFIELDS;

class KXXLBIETERIMP : public KXXLIMP {
public:
    // The OZ is compulsory in column "A"; EP1 to EP4, EP and GB are offered.
    void SETUPFIELDS() override;
    // Asks for the incoming currency, checks every row (a position that is
    // not in the bill or a price too large for its column refuses the row,
    // a position named twice the whole sheet), asks whether the bidder's
    // prices are to be set to 0 first, then writes the rows into the
    // bidder's columns and the title sums into the title table as one
    // unit. FALSE when the currency was not confirmed or no bidder is set
    // (nothing changed), when the sheet was refused, or, with a message,
    // when a table could not be written (the revision as it was). A sheet
    // with no row to take changes nothing and says so.
    bool IMPORTDATA(gui::ListView& lv, bool importWarnings) override;

    // The bidder whose columns receive the prices; set by the creator.
    std::shared_ptr<KXBIETERFIELDS> _XOBIETERFIELDS;

private:
    struct BIETERROW;
    // Every row of the list checked against the bill and the bidder's
    // columns; touches no file. A refused row is marked.
    std::optional<tender::IMPORTFAULT> CHECKROWS(gui::ListView& lv, bool importWarnings, const std::string& incoming,
                                                 std::vector<BIETERROW>& rows);
    // The prices of a checked row as the bidder's columns take them; the
    // first that does not fit as the row's refusal, empty when all fit.
    std::string PRICES(BIETERROW& row, const std::string& incoming);
    // The prices cleared or the held title sums loaded, then the rows and
    // the title sums written.
    tender::IMPORTOUTCOME WRITEROWS(app::WindowHandle owner, const std::vector<BIETERROW>& rows, bool clearFirst);
    // Marks row `no` refused with the import's error.
    static void REFUSEROW(gui::ListView& lv, int no, gui::ListViewItem& item, const std::string& text);
    // After the unit: the handles opened anew when it was put back, the
    // rows taken marked, an empty sheet said; the import's result.
    bool ENDIMPORT(gui::ListView& lv, std::vector<BIETERROW>& rows, tender::IMPORTOUTCOME outcome, bool nothing);
};

}  // namespace tamo::tender
