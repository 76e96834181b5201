// Service 781 on the program-wide fitting generator.
#include "cadlink/cadroutines.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

class FittingGeneratorProjectData : public cadlink::CadProjectData {
public:
    void generateFittings() override { GETRWENGINEOBJECT().GENDATA(); }
};
FittingGeneratorProjectData gFittingGeneratorProjectData;

}  // namespace

void installFittingGenerator() { cadlink::setCadProjectData(&gFittingGeneratorProjectData); }

}  // namespace tamo::raceways
