#pragma once
// The generic GAEB 90 import: the titles and positions of any exchange file
// become the groups and items of the import database ("DIGR.DBF",
// "DI.DBF" of the master-data directory), which then holds the result of
// the last import only. The phase and the record kinds are not examined;
// the ordinal-number mask must be one the import knows.
#include <string>
#include <string_view>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/windowhandle.h"

namespace tamo::app {
class PROMPTDIALOG;
}

namespace tamo::tender::legacy {

class LegacyWorkFolder;

// The nine masks the import knows.
const std::vector<std::string>& GENERICGAEBOZMASKEN();
// True when one of them begins with the trimmed mask (an empty mask too).
bool GENERICGAEBSUPPORTEDOZMASKE(std::string_view mask);

// Opens both tables of the import database (indexes built anew) and loads
// the file into the work table in the import's work folder outside the
// project. False (all closed) when a table could not be opened or the file
// not be loaded.
[[nodiscard]] bool GENERICGAEBINOPENDBFS(app::OXDBSERVERPTR& items, app::OXDBSERVERPTR& groups,
                                         app::OXDBSERVERPTR& work, app::PROMPTDIALOG& prompt, const std::string& file,
                                         bool oem, const LegacyWorkFolder& folder);

// Asks before the import database is emptied, then fills it from the file.
// A file without opening record or with an unknown mask leaves it empty.
[[nodiscard]] bool GENERICGAEBIN(app::WindowHandle owner, const std::string& file, bool oem);

}  // namespace tamo::tender::legacy
