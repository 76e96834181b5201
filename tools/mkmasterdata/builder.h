#pragma once
// Builds the language files of a master-data directory (OXLANG.INI,
// OXLANG.DBF, OYLANG.INI and each language's OYLANG.DBF, with their index
// files) from the readable text under resources/masterdata.
#include <string>

namespace tamo::masterdata {

// False (with a message on stderr) on unreadable or malformed text.
bool build(const std::string& source, const std::string& target);

}  // namespace tamo::masterdata
