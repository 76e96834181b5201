/*
 * Works out two things from a fitting's own fields: the point where its info lines meet, by
 * counting equal start points, and its IFC type, from how the tag begins.
 */
#include "raceways/rwfitting.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tamo::raceways {

namespace {

// Only the text is converted to upper case, so the prefix must be passed in capitals: "bend_90"
// matches "BEND", while "BEN" is too short and fails.
bool beginsNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::toupper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i])) return false;
    }
    return true;
}

}  // namespace

common::OXGPOINT3D RWFITTING::GETCROSSINGPOINT() const {
    common::OXGPOINT3D point;
    if (_XAINFOLINES.empty()) {
        point.FROMSTRING(_XCSTARTPOINT);
        return point;
    }
    // Points are the same when their texts are: that is how the generator
    // writes the branch ends of one fitting.
    std::vector<std::pair<std::string, int>> tally;
    for (const auto& line : _XAINFOLINES) {
        std::string text = line._XOLINE._XOP1.ASSTRING();
        auto it = std::find_if(tally.begin(), tally.end(), [&](const auto& e) { return e.first == text; });
        if (it != tally.end())
            ++it->second;
        else
            tally.emplace_back(std::move(text), 1);
    }
    // The stable sort keeps first-seen order among equal counts: start points A, B, B, A give 2
    // each and A wins. The early return above guarantees that front() exists.
    std::stable_sort(tally.begin(), tally.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    point.FROMSTRING(tally.front().first);
    return point;
}

std::string RWFITTING::IFCFITTINGTYPE() const {
    if (beginsNoCase(_XCTAG, "BEND")) return "BEND";
    if (beginsNoCase(_XCTAG, "CROSSOVER")) return "CROSS";
    if (beginsNoCase(_XCTAG, "TEE")) return "TEE";
    if (beginsNoCase(_XCTAG, "REDUCER")) return "REDUCER";
    return "USERDEFINED";
}

}  // namespace tamo::raceways
