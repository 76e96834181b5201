#pragma once
// The classification subsystem's part of the start-up wiring.

namespace tamo::classification {

// Registers the configuration dialogs, the explorer and pickers by class
// name, and the spreadsheet reader of the Excel writer's attach mode.
void install();

}  // namespace tamo::classification
