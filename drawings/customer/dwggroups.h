#pragma once
// The group lists of the customer drawing manager: the project's drawing
// list "PLAN_LIS.DBF" split into installation, all-pole and single-pole
// distribution-board and other drawings, plus the CAD files of the drawing
// folder that belong to no row; the file name as the file system keeps it.
#include <array>
#include <string>
#include <vector>

#include "common/value.h"

namespace tamo::drawings {

// One entry of groups 1 to 4, ten values by position: id (IN-0007), file
// name, display name, creation date, output, quantity-output and IN_VT
// flags ("x" or " "), sheet, of, register number. Of group 5, three: an
// empty id, the file name, the file name with extension.
using DrawingEntry = std::vector<Value>;
// Groups 1 "IN", 2 "3P", 3 "1P", 4 "SO", 5 the other drawing files.
using DrawingGroups = std::array<std::vector<DrawingEntry>, 5>;

// The group codes of groups 1 to 4.
inline constexpr std::array<const char*, 4> kDrawingGroupCodes = {"IN", "3P", "1P", "SO"};

// A stored or typed file name that stays inside the drawing folder: no
// separator, drive, wildcard or control character, not "." or "..".
bool isPlainFileName(const std::string& name);

// The folder of the current project's drawing files: with separated
// databases the project's tables lie in a subfolder of it.
std::string customerDrawingFolder();

// Builds the group lists from the drawing list of the project directory and
// the CAD files of the drawing folder. Rows whose CAD file is missing are
// deleted unless `keepMissing`; nothing is deleted when the folder cannot be
// listed. A row whose file name is no plain file name is left alone and
// listed nowhere. FALSE, `groups` unchanged, when the drawing list cannot be
// adapted or opened.
bool GETDWGS(const std::string& projectDir, const std::string& drawingFolder, DrawingGroups& groups, bool keepMissing);

// The group lists of another project's drawing list, which is only read:
// its structure stays as it is, no row is deleted, and rows whose CAD file
// is missing are not listed. FALSE, `groups` unchanged, when it cannot be
// opened.
bool READFOREIGNDWGS(const std::string& projectDir, const std::string& drawingFolder, DrawingGroups& groups);

// The file name with extension in the case the file system keeps it, or as
// passed when the settings ask for that ([PN] NoRealName=1) or no file is found.
std::string GETREALFILENAMECHECKSETTING(const std::string& path);

}  // namespace tamo::drawings
