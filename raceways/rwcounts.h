#pragma once
// Counts of numbered entries in the raceway settings files.
#include <string_view>

#include "app/oyinifile.h"

namespace tamo::raceways {

// A damaged count must not make the reader build millions of empty entries:
// the same ceiling as the settings file's own item lists.
inline constexpr int kMaxRacewayEntries = 65535;

inline int racewayCount(app::OYINIFILE& ini, std::string_view section, std::string_view key) {
    const int n = ini.GETINTVALUE(section, key);
    return n < 0 ? 0 : (n > kMaxRacewayEntries ? kMaxRacewayEntries : n);
}

}  // namespace tamo::raceways
