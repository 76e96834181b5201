#pragma once
// The object subsystem's part of the start-up wiring.

namespace tamo::objects {

// Registers the object routines and dialogs of the CAD side, the property
// dialogs with their pages, and the item trees' links and editors.
void install();

}  // namespace tamo::objects
