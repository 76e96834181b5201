#pragma once
// The MORVEN export (company filter 13): the bill of quantities of the
// current revision as a MORVEN exchange file, title by title.
#include <cstdint>
#include <string>

#include "app/ui/mbox.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

// 0 written, 1 stopped (a table not available, the file not written, a value
// too wide for its field), -1 no file name (said in the dialog's error line).
// `boqQuantity`: the positions' own quantities, else the sums of their
// quantity records (with `measuredOnly` a position without any is left out).
std::int16_t EXPORTORXGTEMORVEN(app::WindowHandle owner, const std::string& file, bool openOnly, bool measuredOnly,
                                bool boqQuantity);
// The launcher's form: the quantity export dialog (mode 4) hands quantity
// records, every other mode the positions' own quantities.
std::int16_t EXPORTORXGTEMORVEN(FILTERCALL& call);

// Installs the MORVEN export (13) and import (2) in the launcher.
void installMorvenFilters();

}  // namespace tamo::tender::filters
