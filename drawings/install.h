#pragma once
// The drawing subsystem's part of the start-up wiring.

namespace tamo::drawings {

// Registers the drawing list behind the document manager, the drawing
// managers, batch plot, registration, export and the room exchange import.
void install();

}  // namespace tamo::drawings
