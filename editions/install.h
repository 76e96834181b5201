#pragma once
// The editions' part of the start-up wiring.

namespace tamo::editions {

// Registers the project navigator's dialogs, the take-off, navigator and
// drawing-number dialogs, the visualisation, and the rules and dialogs of
// the customer editions ZUV and RUDURAZ.
void install();
// Puts the built-in project navigator links back, so the program's do not
// outlive the program run.
void uninstall();

}  // namespace tamo::editions
