// Small text helpers shared by the data files.
#pragma once

#include <string>
#include <string_view>

namespace tamo::data {

// Stands for "no entry" when a settings key is read.
inline constexpr const char* kNil = "TAMO_NIL";

// Blanks and tabs cut from both ends.
inline std::string trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace tamo::data
