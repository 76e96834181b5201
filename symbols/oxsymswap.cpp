/*
 * Keeps swap rules in memory and finds the one for an object by comparing its symbol and type
 * texts with each rule's key. Storing replaces an entry whose key is equal, so a lookup can stop
 * at the first match.
 */
#include "symbols/oxsymswap.h"

#include "objects/oxiobject.h"

namespace tamo::symbols {

OXSYMSWAP& OXSYMSWAP::INIT() {
    *this = OXSYMSWAP();
    return *this;
}

// Unlike INIT, which leaves the scale at 0, this sets the neutral factor 1.
OXSYMSWAP& OXSYMSWAP::CLEAR() {
    _XCSYMFROM.clear();
    _XCSUBTYPEFROM.clear();
    _XOSYMTO = nullptr;
    _XFSCALE = 1.0;
    _XFROTATION = 0.0;
    _XCLAYER.clear();
    _XCLAYERCOLOR.clear();
    return *this;
}

std::string OXSYMSWAP::GETSYMTOOZ() const { return _XOSYMTO ? _XOSYMTO->_XCOZ : std::string(); }

void OXSYMSWAPMAN::INIT() {
    rules_.clear();
    APARAMETERS.clear();
}

bool OXSYMSWAPMAN::HASSYMBOLSWAP() const {
    for (const auto& r : rules_)
        if (r && r->_XOSYMTO) return true;
    return false;
}

// Returns null without a match. A rule found here may still lack a replacement symbol;
// HASSYMBOLSWAP ignores such rules.
OXSYMSWAPPTR OXSYMSWAPMAN::GETSYMBOLSWAP(const objects::OXIOBJECT& object) const {
    const std::string sym = object.GETPROPVALUE(objects::OXI::KPROPSYMOZ);
    const std::string type = object.GETPROPVALUE(objects::OXI::KPROPTYPE);
    for (const auto& r : rules_)
        if (r && r->_XCSYMFROM == sym && r->_XCSUBTYPEFROM == type) return r;
    return nullptr;
}

bool OXSYMSWAPMAN::SAVESYBOLSWAP(OXSYMSWAPPTR rule) {
    if (!rule) return false;
    for (auto& r : rules_) {
        if (r && r->_XCSYMFROM == rule->_XCSYMFROM && r->_XCSUBTYPEFROM == rule->_XCSUBTYPEFROM) {
            r = std::move(rule);
            return true;
        }
    }
    rules_.push_back(std::move(rule));
    return true;
}

}  // namespace tamo::symbols
