#pragma once
// The 3D export: for every placed symbol its body with clearance boxes and
// the hangers attached to it, for every raceway its hangers, handed to the
// CAD side as the job in "OXIPC.SEQ".
#include <vector>

#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"

namespace tamo::raceways {

// Writes the records of the objects (in list order) and the status "JOB",
// even for an empty list. FALSE only when the file could not be written.
[[nodiscard]] bool OXVIS3DNEW(const std::vector<objects::OXIOBJECTPTR>& objects);
// Service 756: the objects the CAD side wrote for the request.
[[nodiscard]] bool OXVIS3DNEWFROMCAD();

// Registers the routine for service 756 and as the property pages' and
// hanger dialogs' 3D export; both say so in an error box when the job could
// not be written.
void installVis3dExport();

}  // namespace tamo::raceways
