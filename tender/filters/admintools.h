#pragma once
// The administration tools of the filter launcher: the change of the OZ mask
// of a whole project (filter 5), the import of room outlines into the
// building structure (901) and the timing of raw reads of the catalogue
// table (902).
#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/mbox.h"

namespace tamo::tender::filters {

// Asks for the new mask of the current project and rewrites the OZs of the
// titles, positions and quantity records of every revision with it, then
// stores the mask. 0 when done, 1 otherwise (no settings, no mask, the
// question cancelled, a revision that cannot take the new mask or a table
// that cannot be had); nothing is changed then.
std::int16_t ATCHANGEOZMASKE(app::WindowHandle owner);

// The rewrite itself, for a project folder, from the old to the new mask
// text (both valid, same number of title levels). `progress` gets the line
// shown for each revision. Every OZ of every revision is converted and every
// table held before the first one is written.
std::int16_t CHANGEPROJECTOZMASK(app::WindowHandle owner, const std::string& projectDir, const std::string& oldMask,
                                 const std::string& newMask, const std::function<void(const std::string&)>& progress);

// Reads the room file and stores each room of it, with its outline, as an
// item of the project's building structure. 0 after the file was read, 1
// when the file or the building-structure table could not be opened.
std::int16_t IMPORTRP(app::WindowHandle owner, const std::string& file);

// Times 2000 reads of 50 bytes from the project's "ZVEH2.DBF" and writes the
// seconds to the debug trace. Always 0.
std::int16_t CHECKPERFORMANCE();

// Installs filters 5, 901 and 902 in the launcher.
void installAdminToolFilters();

}  // namespace tamo::tender::filters
