#pragma once
// The Excel import of a cable take-off list: every row names a distribution
// board, a line of that board, the cable position with its quantity and,
// optionally, the conduit position with its quantity. Board and line become
// ordering terms (in the project-wide table "KXOBSG.DBF" and in the
// revision's tree); the quantities are added to the quantity records of the
// two positions filed under the line.
#include <string>

#include "tender/excelimport/kxxlimp.h"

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
    // Files the board and line of every imported row and adds its
    // quantities. FALSE, with a message, when a table could not be opened or
    // written.
    bool IMPORTDATA(gui::ListView& lv, bool importWarnings) override;
};

}  // namespace tamo::tender
