#pragma once
// The catalogue routines of the company-interface filters: loading a ZVEH
// catalogue text file into the catalogue tables of the master-data folder,
// and replacing the bill of quantities of the current revision by the whole
// ZVEH catalogue, by a ZVEH-coded position file or by the whole material
// catalogue. Each answers 0 after its run and 1 when it changed nothing
// (a table or file that cannot be opened, a declined question, a wrong mask).
#include <cstdint>
#include <string>

#include "app/ui/mbox.h"

namespace tamo::tender::filters {

// Filter 16.
std::int16_t KXZVEHIMPORT(app::WindowHandle owner, const std::string& file);
// Filter 17.
std::int16_t KXZVEH2LV(app::WindowHandle owner);
// Filter 105.
std::int16_t KXZVEHLV(app::WindowHandle owner, const std::string& file);
// Filter 18.
std::int16_t OXMAT2LV(app::WindowHandle owner);

// Installs filters 16, 17, 105, 18 and the catalogue refresh (106) in the
// launcher.
void installCatalogueFilters();

}  // namespace tamo::tender::filters
