#include "cables/cablecataloguelinks.h"

#include <memory>

#include "cables/oxcmrouting.h"
#include "cables/oxkabelstamm.h"

namespace tamo::cables {

void installCableCatalogueLinks() {
    objects::setRoutingModelFactory([](objects::OXIDOC& db) { return std::make_unique<OXCMROUTING>(&db); });
    objects::setCableDataFactory([]() -> std::unique_ptr<objects::CableMasterData> {
        auto catalogue = std::make_unique<OXKABELSTAMM>();
        catalogue->INIT();
        return catalogue;
    });
}

}  // namespace tamo::cables
