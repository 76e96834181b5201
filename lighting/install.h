#pragma once
// The lighting subsystem's part of the start-up wiring.

namespace tamo::lighting {

// Registers the lighting exchange, LiTG and Luxoma dialogs of the CAD side
// and the LiTG print through the result subsystem's text system.
void install();

}  // namespace tamo::lighting
