#pragma once
// The raceway subsystem's part of the start-up wiring.

namespace tamo::raceways {

// Registers the raceway catalogue links, the fitting generator, the raceway,
// route and hanger dialogs of the CAD side, the installation methods and the
// 3D export.
void install();

}  // namespace tamo::raceways
