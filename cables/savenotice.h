#pragma once
// What a failed store of drawing objects names in its message.
#include <string>

namespace tamo::cables {

// The current drawing's database (empty without a current drawing).
std::string drawingDatabaseName();
// The file through which objects go to the CAD side.
std::string cadObjectFileName();

}  // namespace tamo::cables
