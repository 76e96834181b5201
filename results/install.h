#pragma once
// The result subsystem's part of the start-up wiring.

namespace tamo::results {

// Registers the result manager with its outputs, link dialogs, schematic
// generator, board generation, labelling and text system, and the links
// through which lower subsystems reach them.
void install();

}  // namespace tamo::results
