#pragma once
// The bus side of the program's driver: a user at another shell (cadsim
// command NAME) or a harness chooses main-window commands by name, as a menu
// choice would, and reads the caption and menu state. Under an answer script
// (TAMO_GUI_SCRIPT) a command is answered when it is done; without one its
// dialogs wait for the user at the display and the call is answered as the
// command starts.
#include <memory>

#include "platform/automation/bus.h"

namespace tamo::automation {
class Server;
}

namespace tamo::shell {

inline constexpr const char* kDriverPath = "/TestDriver";
inline constexpr const char* kDriverInterface = "tamoCAD.TestDriver";

// What Command answers.
inline constexpr int kCommandUnknown = 0;
inline constexpr int kCommandDone = 1;     // run to its end (answer script)
inline constexpr int kCommandStarted = 2;  // running, its dialogs open for the user

// Publishes the driver object on `bus`; null when the bus refuses it.
std::unique_ptr<automation::Server> publishProgramDriver(const automation::Bus& bus);

}  // namespace tamo::shell
