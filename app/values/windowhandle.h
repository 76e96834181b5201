#pragma once
// The one name for a window across the program.
#include <cstdint>

namespace tamo::app {

// A window: the address of one of our own top-level widgets, or the id of a
// window of another program (the CAD window); 0 = none.
using WindowHandle = std::uintptr_t;

}  // namespace tamo::app
