// Service 781 on the program-wide fitting generator.
#include "cables/cableroutines.h"
#include "cadlink/cadroutines.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

// The drawing list and cable engine stay the program's.
class FittingGeneratorProjectData : public cables::CableProjectData {
public:
    void generateFittings() override { GETRWENGINEOBJECT().GENDATA(); }
};
FittingGeneratorProjectData gFittingGeneratorProjectData;

}  // namespace

void installFittingGenerator() { cadlink::setCadProjectData(&gFittingGeneratorProjectData); }

}  // namespace tamo::raceways
