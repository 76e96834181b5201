#pragma once
// The master-data filters of the customer ORX: the structure file into the
// material groups (filter 7) and the article table into the material
// catalogue (filter 8), both in the profile folder where the material editor
// keeps them. An existing group entry or article is overwritten in place;
// nothing is deleted.
#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/mbox.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

// Shows a progress text (the filter dialog's error line); may be empty.
using OrxProgress = std::function<void(const std::string&)>;

// 0 after a run; 1 when the group table cannot be opened or the structure
// file cannot be read or is refused (said in a box, the table untouched):
// no text, a quote never closed, a description longer than its field. The
// file is read as a spreadsheet saves it (semicolons, cells in quotes). An
// entry whose code does not fit the table's field is left out, never cut,
// and the run says so at its end.
std::int16_t IMPORTORXGTESTAMMSTRUCT(app::WindowHandle owner, const std::string& file, const OrxProgress& progress);

// 2 after a run (the log beside the article table names the articles left
// out), 1 when a table cannot be opened.
std::int16_t IMPORTORXGTESTAMMDATA(app::WindowHandle owner, const std::string& file, const OrxProgress& progress);

// Installs filters 7 and 8 in the launcher.
void installOrxMasterDataFilters();

}  // namespace tamo::tender::filters
