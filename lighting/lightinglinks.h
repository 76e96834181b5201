#pragma once
// Doors of the lighting exchange to later subsystems.
#include <string>

namespace tamo::lighting {

// A new GUID in registry form with braces, "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}";
// built in: a random version-4 GUID.
std::string oxGetGUID();

}  // namespace tamo::lighting
