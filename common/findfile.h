#pragma once
// Looking for files by name or wildcard pattern.
#include <string>

namespace tamo::common {

// TRUE when at least one file or folder matches the name or pattern (* and ?
// in the last part of the path). Names compare without regard to case and a
// backslash counts as a separator.
bool FINDFILE(const std::string& nameOrPattern);

// The file name (without folder) of the first match as the file system spells
// it; empty when nothing matches.
std::string firstFileMatch(const std::string& nameOrPattern);

}  // namespace tamo::common
