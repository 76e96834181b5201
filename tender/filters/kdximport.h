#pragma once
// The KDX import of the company-interface launcher: a KDX exchange file
// builds the bill of quantities of the current revision (positions option)
// or updates the prices, costs and times of the positions it already holds,
// and may rebuild the revision's quantity records from the positions.
#include <cstdint>
#include <string>

#include "app/ui/mbox.h"

namespace tamo::tender::filters {

// 0 after a complete run, 1 when refused or cancelled (the revision is then
// as it was).
std::int16_t IMPORTKDX(app::WindowHandle owner, const std::string& file, bool takeQuantities);

// Installs filter 100 in the launcher.
void installKdxFilter();

}  // namespace tamo::tender::filters
