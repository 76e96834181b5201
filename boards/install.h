#pragma once
// The distribution-board subsystem's part of the start-up wiring.

namespace tamo::boards {

// Registers the distribution manager, the schematic data and dialogs, the
// consumer classes and the panel schedules with their dialogs.
void install();
// Puts the built-in schematic links back, so the program's do not outlive
// the program run.
void uninstall();

}  // namespace tamo::boards
