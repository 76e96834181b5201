#include "cables/cablecataloguelinks.h"

#include <memory>

#include "app/values/usunits.h"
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
        // The catalogue gives a drum's length in metres; the run list's
        // lengths are in feet in the imperial US edition.
        if (app::USUNITS::mode() == app::USUNITS::Mode::Imperial)
            return app::usUnits().METERS2FEET(found->_XFMAXDRUMSIZE);
        return found->_XFMAXDRUMSIZE;
    }});
}

}  // namespace tamo::cables
