#pragma once
// The handheld exchange of take-off quantities (company filters 20 and 21):
// the quantity records of the current revision as comma-separated lines,
// grouped by their first ordering term, and the actual quantities filled in
// on the handheld read back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/mbox.h"
#include "tender/filters/kxfilters.h"
#include "tender/import/importcheck.h"

namespace tamo::tender::filters {

// A text made safe for one field: every "," becomes "." and double quotes
// are removed.
std::string CSVFORMATSTR(std::string_view text);

// 0 written; 1 when a table could not be opened (after the table layer's
// prompts) or the file could not be written (said in a box).
std::int16_t EXPORTPDAPALM(app::WindowHandle owner, const std::string& file);
// The whole handheld file checked before any table is opened: text lines,
// at least one group header, no header or group line longer than the 80
// characters the import takes, every double quote closed on its line, every
// number of a group line in range. A file cut short is seen by its last
// line that breaks off. nullopt when the file can be read.
std::optional<IMPORTFAULT> PDACHECKFILE(std::string_view bytes);

// 0 read to its end; 1 when a table or the file could not be opened, the
// file was refused or it held no quantity to take over (each said in a box;
// nothing changed).
std::int16_t IMPORTPDAPALM(app::WindowHandle owner, const std::string& file);

// Installs the export (20) and the import (21) in the launcher.
void installPdaPalmFilters();

}  // namespace tamo::tender::filters
