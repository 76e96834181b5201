#include "cables/cablecataloguelinks.h"

#include <memory>

#include "cables/oxcabledrums.h"
#include "cables/oxcmrouting.h"
#include "cables/oxkabelstamm.h"
#include "objects/oxidocmanager.h"

namespace tamo::cables {

void installCableCatalogueLinks() {
    objects::setRoutingModelFactory([](objects::OXIDOC& db) { return std::make_unique<OXCMROUTING>(&db); });
    objects::setCableDataFactory([]() -> std::unique_ptr<objects::CableMasterData> {
        auto catalogue = std::make_unique<OXKABELSTAMM>();
        catalogue->INIT();
        return catalogue;
    });
    // The drums take the maximum length per drum from the same catalogue.
    setCableDrumData({[](const std::string& type, const std::string& dim) -> std::optional<double> {
        auto* doc = objects::docManager();
        auto* catalogue = doc ? dynamic_cast<OXKABELSTAMM*>(doc->OCABLEMETADATA()) : nullptr;
        if (!catalogue) return std::nullopt;
        const auto found = catalogue->SEEKKABEL(type, dim);
        if (!found) return std::nullopt;
        return found->_XFMAXDRUMSIZE;
    }});
}

}  // namespace tamo::cables
