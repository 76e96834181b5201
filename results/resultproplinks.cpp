#include "results/resultproplinks.h"

#include "objects/proplinks.h"
#include "results/resultlinks.h"

namespace tamo::results {

void installResultPropertyLinks() {
    objects::propLinks().openBusProducts = []() -> std::shared_ptr<classification::OYOBS> {
        const OXEIBSPECS specs;
        return specs._XSIRC == -1 ? nullptr : specs._XOEIBOBS;
    };
}

}  // namespace tamo::results
