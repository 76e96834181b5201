#pragma once
// What `tamocad --help` and `tamocad --list-services` print: the main-window
// commands by name with what they open, and the service numbers the CAD side
// may send, both read from the tables the program runs on.
#include <string>

namespace tamo::shell {

// One line per main-window command: its name, then the text of its item in the
// edition menus (the standard menu first; in an English edition the English
// menus only), or "(no item text)".
std::string mainWindowCommandHelp(bool english = false);
// One line per row of the service dispatch table: number, what it opens or
// runs, and the argument it passes.
std::string serviceHelp();

}  // namespace tamo::shell
