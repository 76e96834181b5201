#pragma once
// The overview of the whole symbol library as a text file for the CAD side:
// every library and group with, below each group that holds symbols, the
// catalogue type, 40-pixel bitmap and description of each symbol.
#include <string>

namespace tamo::symbols {

class OXSL;

// "doclib/DOCLIB.DAT" in the exchange folder.
std::string libraryOverviewPath();
// The overview text of a library (lines ended by CR LF).
std::string libraryOverviewText(OXSL& library);
// Writes the overview of the document manager's library to the fixed path.
// False, with an error-log entry, when there is no library or the file cannot
// be written; nothing partial is left behind.
bool OXSLDOC();

}  // namespace tamo::symbols
