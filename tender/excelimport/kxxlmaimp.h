#pragma once
// The Excel import of quantity records: every row names a position by its
// OZ, a quantity as a number or a formula and, optionally, the ordering term
// (by its OZ or by its text) the record is filed under. Missing ordering
// terms are created in the revision's ordering-term tree.
#include <map>
#include <string>
#include <vector>

#include "tender/excelimport/kxxlimp.h"
#include "tender/import/importpipeline.h"

namespace tamo::tender {

class KXXLMAIMP : public KXXLIMP {
public:
    // The OZ is compulsory in column "A"; ordering-term OZ, ordering-term
    // text and quantity formula are offered.
    void SETUPFIELDS() override;
    // Checks every row (a position not in the bill, a quantity too large
    // for the record or a term text too long refuses the row), asks whether
    // the revision's quantity records are to be deleted first, then appends
    // one quantity record per imported row and saves the ordering terms as
    // one unit. FALSE, with a message, when the records could not be
    // deleted or written or the tree could not be saved (the revision as it
    // was). A sheet with no row to take changes nothing and says so.
    bool IMPORTDATA(gui::ListView& lv, bool importWarnings) override;

private:
    struct MAROW;
    // Every row of the list checked; touches no file. A row that takes
    // nothing is marked with its errors.
    std::vector<MAROW> CHECKROWS(gui::ListView& lv, bool importWarnings, bool ozMode);
    // One row checked; FALSE when it is refused (its errors in its messages).
    bool CHECKROW(MAROW& row, bool ozMode);
    void ROWPOSITION(MAROW& row, bool hasQuantity);
    void ROWTERM(MAROW& row, bool ozMode);
    static bool ROWQUANTITY(MAROW& row);
    // The records and the ordering terms of the checked rows.
    tender::IMPORTOUTCOME WRITEROWS(app::WindowHandle owner, const std::vector<MAROW>& rows, bool deleteFirst);
};

}  // namespace tamo::tender
