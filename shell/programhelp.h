#pragma once
// What `tamocad --help` and `tamocad --list-services` print: the main-window
// commands by name with what they open, and the service numbers the CAD side
// may send, both read from the tables the program runs on.
#include <string>

namespace tamo::shell {

// One line per main-window command of the installation: its name, then what
// it opens in the words of the edition ("DE", "UK", "US"): its item in the
// edition's menus, else the name of the window it opens.
std::string mainWindowCommandHelp(const std::string& edition = "DE");
// One line per row of the service dispatch table: number, what it opens or
// runs, and the argument it passes.
std::string serviceHelp();

}  // namespace tamo::shell
