#pragma once
// The cable subsystem's part of the start-up wiring.

namespace tamo::cables {

// Registers the cable routines of the CAD side, the cable manager with its
// commands and exchange links, the cable dialogs, and what the object
// property dialogs and the document manager take from the cable catalogue.
void install();

}  // namespace tamo::cables
