#pragma once
// The Excel import of a cable take-off list: every row names a distribution
// board, a line of that board, the cable position with its quantity and,
// optionally, the conduit position with its quantity. Board and line become
// ordering terms (in the project-wide table "KXOBSG.DBF" and in the
// revision's tree); the quantities are added to the quantity records of the
// two positions filed under the line.
#include <string>
#include <vector>

#include "tender/excelimport/kxxlimp.h"
#include "tender/import/importpipeline.h"

namespace tamo::tender {

class KXXLKABAFMIMP : public KXXLIMP {
public:
    // Board, line, cable OZ and cable quantity are compulsory in columns "A"
    // to "D"; conduit OZ, conduit quantity and the done mark are offered.
    void SETUPFIELDS() override;
    // A row is complete when one pair (OZ naming a position, quantity not 0)
    // is complete and no member of the other pair stands alone.
    bool POSTCHECK() override;
    // Adds the quantity for the position under the ordering term: onto the
    // first record of that key without take-off sheet or line whose formula
    // takes one more summand, else into a new record. FALSE when the record
    // could not be written.
    [[nodiscard]] bool WRITEMENGE(const std::string& oz, double quantity, const std::string& termOz);
    // Checks every row (a quantity too large for a record or a board or
    // line name too long for its term refuses the row), then files the
    // board and line of every imported row and adds its quantities as one
    // unit. FALSE, with a message, when a table could not be opened or
    // written (the project as it was) or a row's terms could not be filed.
    // A sheet with no row to take changes nothing and says so.
    bool IMPORTDATA(gui::ListView& lv, bool importWarnings) override;

private:
    struct KABAFMROW;
    // Every row of the list checked; touches no file. A refused row is
    // marked.
    std::vector<KABAFMROW> CHECKROWS(gui::ListView& lv, bool importWarnings);
    // The terms and quantities of the checked rows; a row whose terms find
    // no place is marked in `rows`.
    tender::IMPORTOUTCOME WRITEROWS(app::WindowHandle owner, std::vector<KABAFMROW>& rows);
    int refusedRows_ = 0;  // of the running import's check
};

}  // namespace tamo::tender
