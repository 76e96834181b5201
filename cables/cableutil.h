// Small helpers the cable files share.
#pragma once

#include <algorithm>
#include <string>

#include "common/numtext.h"

namespace tamo::cables::util {

// A number typed or stored with the program-wide decimal separator.
inline double readNumber(std::string text) {
    const char sep = num::decimalSeparator();
    if (sep != '.') std::replace(text.begin(), text.end(), sep, '.');
    return num::val(text);
}

// A length or sum as short decimal text without blanks: no trailing zeros.
inline std::string shortDecimalText(double value) {
    std::string s = num::toText(value, 6);
    const char sep = num::decimalSeparator();
    if (s.find(sep) != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == sep) s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

}  // namespace tamo::cables::util
