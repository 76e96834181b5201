#pragma once
// One error of the cable run list (a chain error of a line, a missing
// continuation): the cable or line it names, the drawing and the message.
// Whoever collects them (the result manager, the cable manager window)
// hands its list to the engine's ordering.
#include <string>
#include <vector>

namespace tamo::cables {

struct OXMKABZLERROR {
    OXMKABZLERROR(std::string name = {}, std::string drawing = {}, std::string message = {})
        : _XCNAME(std::move(name)), _XCDWG(std::move(drawing)), _XCERR(std::move(message)) {}
    std::string _XCNAME;
    std::string _XCDWG;
    std::string _XCERR;
    bool operator==(const OXMKABZLERROR&) const = default;
};

// An error sink: anything that keeps a list of these.
struct OXMKABZLERRORSINK {
    std::vector<OXMKABZLERROR> _XAKABZLERRORS;
};

}  // namespace tamo::cables
