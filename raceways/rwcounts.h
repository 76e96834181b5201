#pragma once
// Counts of numbered entries in the raceway settings files.
#include <string>
#include <string_view>

#include "app/values/countedread.h"
#include "app/values/oyinifile.h"

namespace tamo::raceways {

// The count `key` of `section` as far as the file holds its entries: entry i
// is the key named by entryKey(i) in `entrySection` (a whole section when
// entryKey is null). A damaged count ends at the first missing entry with a
// message naming file and entry.
template <class EntryKey>
int racewayCount(app::OYINIFILE& ini, std::string_view section, std::string_view key, std::string entrySection,
                 EntryKey entryKey) {
    return app::COUNTEDENTRIES(ini, section, key, [&](int i) { return app::COUNTEDENTRY{entrySection, entryKey(i)}; });
}

// The same for entries that are whole sections: section(i) names entry i.
template <class SectionName>
int racewaySectionCount(app::OYINIFILE& ini, std::string_view section, std::string_view key, SectionName sectionName) {
    return app::COUNTEDENTRIES(ini, section, key, [&](int i) { return app::COUNTEDENTRY{sectionName(i), {}}; });
}

}  // namespace tamo::raceways
