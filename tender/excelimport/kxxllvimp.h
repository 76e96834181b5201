#pragma once
// The Excel import of bill-of-quantities positions: builds or completes the
// titles and positions of the current revision from the rows of a worksheet.
// Every row is a title row or a position row, as its OZ says.
#include <optional>
#include <string>
#include <vector>

#include "tender/excelimport/kxxlimp.h"
#include "tender/import/importcheck.h"

namespace tamo::tender {

class KXXLLVIMP : public KXXLIMP {
public:
    // The fields of the table below; the OZ is compulsory in column "A".
    void SETUPFIELDS() override;
    // Writes the rows of the list into the title and position tables: asks
    // for the incoming currency (the UK edition takes GBP) and whether the
    // bill is to be emptied first. FALSE when the currency was not
    // confirmed, the sheet names a position twice (refused with the GAEB
    // wording) or the tables could not be emptied or written (nothing
    // imported). A sheet with no row to take changes nothing and says so.
    // A row whose value does not fit its table field is not written and is
    // marked failed with a message.
    bool IMPORTDATA(gui::ListView& lv, bool importWarnings) override;

private:
    struct LVIMPROW;
    // Reads every row of the list and checks its values against the
    // tables' fields; touches no file. A refused row is marked and counted.
    // A position OZ that comes twice refuses the whole sheet (`duplicate`).
    std::vector<LVIMPROW> CHECKROWS(gui::ListView& lv, bool importWarnings, const std::string& incoming, int& failed,
                                    std::optional<tender::IMPORTFAULT>& duplicate);
    // A title row with its line 1; FALSE, the row marked refused, when the
    // title table cannot hold the line.
    bool CHECKTITLE(gui::ListView& lv, LVIMPROW& row);
    // The values of a position row as its fields take them; the first value
    // that does not fit its field as the row's refusal, empty when all fit.
    std::string POSITIONVALUES(LVIMPROW& row, const std::string& incoming);
    // Writes the checked rows into the title list and the position table;
    // FALSE when a position could not be stored.
    [[nodiscard]] bool WRITEROWS(std::vector<LVIMPROW>& rows);
    // The currency of the incoming prices (the UK edition takes GBP);
    // FALSE when the dialog was cancelled.
    bool INCOMINGCURRENCY(gui::ListView& lv, std::string& incoming);
    // The closing message: rows left out, or nothing taken.
    void SAYRESULT(gui::ListView& lv, int failed);
    static void REFUSEROW(gui::ListView& lv, int no, gui::ListViewItem& item, const std::string& reason);
    // The steps of one import in the unit, and its end: the rows marked,
    // the closing message, the result.
    struct LVIMPRUN;
    std::optional<tender::IMPORTFAULT> CHECKSHEET(LVIMPRUN& run);
    static tender::IMPORTOUTCOME ASKEMPTY(LVIMPRUN& run);
    tender::IMPORTOUTCOME APPLYROWS(LVIMPRUN& run);
    bool ENDIMPORT(LVIMPRUN& run, tender::IMPORTOUTCOME outcome);
};

}  // namespace tamo::tender
