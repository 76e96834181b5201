#pragma once
// The take-off filters of the customer ORX: the TUKA take-off import (filter
// 1), which writes the take-off lines of a TUKA table as quantity records into
// the current revision and one further take-off revision per take-off number,
// and the clean-up of repeated quantity records in every take-off revision
// (filter 4). Also the split of a section number into title levels that the
// old bill-of-quantities import shares.
#include <cstdint>
#include <string>

#include "app/ui/mbox.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

// Keeps the digits and points of the section, folds ".." to "." in one pass,
// drops a leading "." and splits at the points: up to three parts become the
// levels (the rest empty); with more parts the levels stay as passed.
bool ORXGTELVALTSPLITABSCHNITT(const std::string& section, std::string& cleaned, std::string& level1,
                               std::string& level2, std::string& level3);

// The index file beside an input table: its file name's extension replaced by
// "NTX" ("/p/A.B/TUKA.DBF" gives "/p/A.B/TUKA.NTX"), ".NTX" appended to a
// name without one. A point in a folder's name is no extension.
std::string orxInputIndexFile(const std::string& table);

// 2 after a run (its log beside the input tells what was taken and what not),
// 1 when it stopped before anything was written. A take-off revision that
// cannot be recorded in the revision list is logged and ends the run (2):
// nothing is written into a revision the list does not know.
std::int16_t IMPORTORXGTETUKA(app::WindowHandle owner, const std::string& file);

// Deletes, in every take-off revision, the quantity records that repeat the
// one before them in sheet order (sheet, line, index, OZ, sub-position and
// quantity equal). TRUE only when the revision list or a quantity table
// cannot be opened or its records could not be written (said so).
bool IMPORTORXGTEFIXMASSEN(app::WindowHandle owner);

// Installs filters 1 and 4 in the launcher.
void installOrxTakeOffFilters();

}  // namespace tamo::tender::filters
