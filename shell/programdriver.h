#pragma once
// The bus side of the answer-script driver: when the program runs under a
// script (TAMO_GUI_SCRIPT), a harness can choose main-window commands by
// name, as a menu choice would, and read the caption and menu state. Without
// a script nothing is published.
#include <memory>

#include "platform/automation/bus.h"

namespace tamo::automation {
class Server;
}

namespace tamo::app {

inline constexpr const char* kDriverPath = "/TestDriver";
inline constexpr const char* kDriverInterface = "tamoCAD.TestDriver";

// Publishes the driver object on `bus` when a script is active; null otherwise.
std::unique_ptr<automation::Server> publishProgramDriver(automation::Bus bus);

}  // namespace tamo::app
