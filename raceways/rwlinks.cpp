#include "raceways/rwlinks.h"

#include "raceways/rwprompt.h"

namespace tamo::raceways {

void installRacewayLinks() {
    // Read when the cable engine asks, so the master-data folder of that moment counts.
    common::setRwPromptMaker([] { return std::make_unique<RWPROMPT>(); });
}

}  // namespace tamo::raceways
