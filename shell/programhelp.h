#pragma once
// What `tamocad --help` and `tamocad --list-services` print: the main-window
// commands by name with their menu text, and the service numbers the CAD side
// may send, both read from the tables the program runs on.
#include <string>

namespace tamo::app {

// One line per main-window command: its name, then the menu path that runs it
// (from the standard menu, else any edition's menu), or "(no menu item)".
std::string mainWindowCommandHelp();
// One line per row of the service dispatch table: number, what it opens or
// runs, and the argument it passes.
std::string serviceHelp();

}  // namespace tamo::app
