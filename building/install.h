#pragma once
// The building subsystem's part of the start-up wiring.

namespace tamo::building {

// Registers the building structure for the CAD side and the room and
// fire-detector dialogs.
void install();
// Takes the building structure back out of the CAD link, so it does not
// outlive the program run.
void uninstall();

}  // namespace tamo::building
