#pragma once
// The ZEPT import: a ZEPT offer file builds the bill of quantities of the
// current revision (titles, positions with their sub-positions, prices and
// texts) and, on request, one quantity record per main position.
#include <cstdint>
#include <string>

#include "app/mbox.h"

namespace tamo::tender::filters {

// 0 after a complete run, 1 when it stopped; a stop leaves the revision and
// the project's settings as they were.
std::int16_t IMPORTVTZEPT(app::WindowHandle owner, const std::string& file, bool takeQuantities);

// Installs filter 10 in the launcher.
void installZeptImportFilter();

}  // namespace tamo::tender::filters
