#pragma once
// The customer ORX's article codes mapped to internal material codes by the
// groups of the material catalogue.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::tender::filters {

// One group, from the VON_CODE of one record of the material group table.
class ORXGTESTAMMGROUP {
public:
    explicit ORXGTESTAMMGROUP(std::string_view vonCode);
    // True when the code begins with the group's code part; an empty code
    // part takes every code.
    bool BELONGSTO(std::string_view code) const;

    std::string _XCGROUP;     // characters 1-4: the material group
    std::string _XCPREFIX;    // from character 5, trimmed
    std::string _XCCODEPART;  // the prefix from its third character
};

class ORXGTESTAMM {
public:
    // Loads the groups of "OXMATGR.DBF" in the profile folder, where the
    // material editor keeps it; _XSIRC -1 and no groups when it cannot be opened.
    ORXGTESTAMM();

    // The group and the first two characters of its prefix of the first group
    // the code belongs to; empty when none.
    std::string GETGROUPCODE(std::string_view code) const;
    // GETGROUPCODE followed by the code; empty when no group takes it.
    std::string CODEEXTERN2INTERN(std::string_view code) const;

    std::int16_t _XSIRC = 0;
    std::vector<ORXGTESTAMMGROUP> groups;
};

}  // namespace tamo::tender::filters
