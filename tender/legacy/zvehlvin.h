#pragma once
// ZVEH tender texts (a GAEB 90 file of phase 81 with the ordinal-number mask
// "1122PPP00") read into the material catalogue of the profile folder: the
// title levels become main groups and subgroups of "OXMATGR.DBF", every
// position a material of "OXMAT.DBF" coded group, subgroup and position
// ("01020005"), with unit, two short-text lines and the long text.
#include <string>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"

namespace tamo::app {
class PROMPTDIALOG;
}

namespace tamo::tender::legacy {

class LegacyWorkFolder;

inline constexpr const char* kZvehTextMask = "1122PPP00";

// Opens both material tables (indexes built anew) and loads the file into
// the work table in the import's work folder outside the project. False
// (all closed) on any failure.
[[nodiscard]] bool ZVEHLVINOPENDBFS(app::OXDBSERVERPTR& materials, app::OXDBSERVERPTR& groups, app::OXDBSERVERPTR& work,
                                    app::PROMPTDIALOG& prompt, const std::string& file, bool oem,
                                    const LegacyWorkFolder& folder);

// Removes a main group: its own row and its subgroups ("ZU_SERIE" or
// "BLOCK_SERI" equal to the number) and every material whose code begins
// with it; both tables packed. False when a table could not be written.
[[nodiscard]] bool DELETEOXMATGROUP(app::OXDBSERVER& groups, app::OXDBSERVER& materials, const std::string& group);

// Reads the file. A main group that is there already is replaced after a
// question; No ends the import (FALSE), keeping what was read before. Text
// records before the first title or position are passed over: there is no
// row yet they could belong to.
[[nodiscard]] bool ZVEHLVIN(app::WindowHandle owner, int identifier, const std::string& file, bool oem);

}  // namespace tamo::tender::legacy
