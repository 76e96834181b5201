#pragma once
// Doors of the property pages to later subsystems. The built-ins say "not
// available" by doing nothing; the subsystem installs the real one at start.
#include <functional>
#include <vector>

#include "objects/oxiobject.h"

namespace tamo::objects {

struct PROPLINKS {
    // Writes the 3D body and hanger records of the objects to "OXIPC.SEQ"
    // for the CAD side; the built-in writes nothing and answers false.
    std::function<bool(const std::vector<OXIOBJECTPTR>& objects)> vis3dNew;
};

PROPLINKS& propLinks();
void setPropLinks(PROPLINKS links);
void resetPropLinks();

// Hands the objects to the 3D body writer.
bool OXVIS3DNEW(const std::vector<OXIOBJECTPTR>& objects);

}  // namespace tamo::objects
