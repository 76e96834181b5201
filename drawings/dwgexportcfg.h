#pragma once
// The table of saved layer mappings of the drawing export.
#include <string>

#include "common/strings.h"

namespace tamo::drawings {

// "EXPDWG.DBF" in the master-data folder.
std::string expDwgTablePath();
// Creates the table when missing and widens both layer fields to 80.
bool prepareExpDwgTable();
// The distinct trimmed descriptions, sorted; false (list empty) when the
// table cannot be opened.
bool GETLAYERCFGS(common::StringArray& cfgs);

}  // namespace tamo::drawings
