#pragma once
// One incompleteness record of the cable run list (a chain error of a line,
// a missing continuation): the cable or line number, the drawing and the
// note. The cable engine's chain ordering adds them to whoever collects them
// (the result manager, the cable manager window).
#include <cstdint>
#include <string>

namespace tamo::results {

class OXMKABZLERROR {
public:
    OXMKABZLERROR() = default;
    OXMKABZLERROR(std::string number, std::string drawing, std::string note)
        : _XCKNR(std::move(number)), _XCDWG(std::move(drawing)), _XCERR(std::move(note)) {}
    std::string _XCKNR;
    std::string _XCDWG;
    std::string _XCERR;
    std::int16_t _XSIRC = 0;
    bool operator==(const OXMKABZLERROR&) const = default;
};

}  // namespace tamo::results
