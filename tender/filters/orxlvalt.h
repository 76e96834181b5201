#pragma once
// The old bill-of-quantities import of the customer ORX (company filter 3): a
// dBASE table with several rows per position replaces the current revision's
// bill of quantities; the OZ mask comes from the table's sections and
// position numbers.
//
// Nothing is written before the question whether the revision's positions may
// be overwritten: answering No leaves settings, titles and positions as they
// were.
#include <cstdint>
#include <string>

#include "app/ui/mbox.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

// A numeric position number: the integer part and the five decimal digits
// ("12.1" gives "12" and "10000").
bool ORXGTELVALTSPLITPOS(double number, std::string& position, std::string& index);

// 2 after a run (its log beside the table tells which positions were left
// out), 1 when it stopped before anything was written.
std::int16_t IMPORTORXGTELVALT(app::WindowHandle owner, const std::string& file);

// Installs filter 3 in the launcher.
void installOrxOldBoqFilter();

}  // namespace tamo::tender::filters
