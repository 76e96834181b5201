/*
 * Reads and writes of raceway choices go through one replaceable store. The built-in one forwards
 * to the application's defaults; while those are absent, reading gives the caller's fallback and
 * writing gives false.
 */
#include "raceways/racewaydefaults.h"

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"

namespace tamo::raceways {

namespace {

RacewayDefaults gBuiltInRacewayDefaults;
RacewayDefaults* gRacewayDefaults = &gBuiltInRacewayDefaults;

}  // namespace

Value RacewayDefaults::GETDEFAULT(const std::string& key, const Value& def) {
    app::OYSETUP* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return def;
    return setup->_XODEFAULTS->GETDEFAULT(key, def);
}

bool RacewayDefaults::SETDEFAULT(const std::string& key, const Value& value) {
    app::OYSETUP* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return false;
    return setup->_XODEFAULTS->SETDEFAULT(key, value);
}

RacewayDefaults& racewayDefaults() { return *gRacewayDefaults; }
// Only the pointer is kept, so a store must be replaced here before it is destroyed.
void setRacewayDefaults(RacewayDefaults* store) { gRacewayDefaults = store ? store : &gBuiltInRacewayDefaults; }

}  // namespace tamo::raceways
