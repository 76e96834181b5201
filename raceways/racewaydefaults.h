#pragma once
// The project's raceway defaults: where the raceway dialogs and the routing
// preferences keep their choices.
#include <string>

#include "common/value.h"

namespace tamo::raceways {

// The per-project defaults store the installation-line dialog keeps its
// choices in; the built-in one is the application's.
class RacewayDefaults {
public:
    virtual ~RacewayDefaults() = default;
    virtual Value GETDEFAULT(const std::string& key, const Value& def);
    virtual bool SETDEFAULT(const std::string& key, const Value& value);
};
RacewayDefaults& racewayDefaults();
void setRacewayDefaults(RacewayDefaults* store);  // nullptr: the built-in one

}  // namespace tamo::raceways
