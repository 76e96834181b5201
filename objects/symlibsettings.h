#pragma once
// Where the symbol library's settings file "OXSL.INI" lies: in the library
// database folder of the project's defaults, or in the master data when
// there are no defaults.
#include <string>

namespace tamo::objects {

std::string symbolLibrarySettingsFile();

}  // namespace tamo::objects
