/*
 * Reads one id and its member ids from numbered [GROUPS] keys and answers whether an id is among
 * the members.
 */
#include "raceways/oxhangergroup.h"

#include <algorithm>
#include <string>

#include "app/values/oyinifile.h"
#include "raceways/rwcounts.h"

namespace tamo::raceways {

bool OXHANGERGROUP::READFROMINIFILE(app::OYINIFILE& ini, int k) {
    const std::string g = "G" + std::to_string(k);
    _XIID = ini.GETINTVALUE("GROUPS", g + "_ID");
    // Cleared so that a second read replaces the members.
    _XACOMPATIBLE.clear();
    const int n = racewayCount(ini, "GROUPS", g + "_HowMany", "GROUPS",
                               [&g](int m) { return g + "_G" + std::to_string(m); });
    for (int m = 1; m <= n; ++m) _XACOMPATIBLE.push_back(ini.GETINTVALUE("GROUPS", g + "_G" + std::to_string(m)));
    return true;
}

// The group's own _XIID does not count unless it is listed too.
bool OXHANGERGROUP::ISCOMPATIBLE(int id) const {
    return std::find(_XACOMPATIBLE.begin(), _XACOMPATIBLE.end(), id) != _XACOMPATIBLE.end();
}

}  // namespace tamo::raceways
