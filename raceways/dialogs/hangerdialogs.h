#pragma once
// Registration of the hanger dialogs for the CAD side.

namespace tamo::raceways {

// Registers the hanger dialogs (services 777 to 780) with the CAD side's dispatch.
void installHangerDialogs();

}  // namespace tamo::raceways
