#pragma once
// The handheld exchange of take-off quantities (company filters 20 and 21):
// the quantity records of the current revision as comma-separated lines,
// grouped by their first ordering term, and the actual quantities filled in
// on the handheld read back.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/mbox.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

// A text made safe for one field: every "," becomes "." and double quotes
// are removed.
std::string CSVFORMATSTR(std::string_view text);

// 0 written; 1 when a table could not be opened (after the table layer's
// prompts) or the file could not be written (said in a box).
std::int16_t EXPORTPDAPALM(app::WindowHandle owner, const std::string& file);
// 0 read to its end; 1 when a table or the file could not be opened.
std::int16_t IMPORTPDAPALM(app::WindowHandle owner, const std::string& file);

// Installs the export (20) and the import (21) in the launcher.
void installPdaPalmFilters();

}  // namespace tamo::tender::filters
