#include "platform/codepage/asciicase.h"

namespace tamo::cp {

std::string upperAscii(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

}  // namespace tamo::cp
