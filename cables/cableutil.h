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

}  // namespace tamo::cables::util
