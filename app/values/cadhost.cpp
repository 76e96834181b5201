/*
 * Finds the CAD side of the application object by a run-time cast.
 */
#include "app/values/cadhost.h"

#include "app/values/appvalues.h"

namespace tamo::app {

CadHost::~CadHost() = default;

// A null application object casts to null, so it needs no test.
CadHost* CadHost::current() { return dynamic_cast<CadHost*>(appObject()); }

}  // namespace tamo::app
