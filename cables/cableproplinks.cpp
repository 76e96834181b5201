/*
 * Registers two callbacks in the table shared through objects::propLinks(); the data behind them
 * is opened when a callback is called, not here.
 */
#include "cables/cableproplinks.h"

#include <memory>

#include "app/values/appvalues.h"
#include "cables/oxcmlinks.h"
#include "cables/valinks.h"
#include "objects/proplinks.h"

namespace tamo::cables {

void installCablePropertyLinks() {
    auto& links = objects::propLinks();
    links.openRiserLinks = []() -> std::optional<objects::PROPTREE> {
        auto risers = std::make_shared<OXCMLINKS>();
        if (risers->_XSIRC == -1) return std::nullopt;
        return objects::PROPTREE{risers, risers->_XOOBS};
    };
    links.openInstallationMethods = []() -> objects::PROPMETHODLIST {
        VASPTR methods = valinks().openVAS(app::currentProjectDirectory(), false);
        // An empty result means there are no methods to list, so callers test it first.
        if (!methods) return {};
        return [methods](gui::ListBox& list, const std::string& code) { methods->VAS2LB(list, code); };
    };
}

}  // namespace tamo::cables
