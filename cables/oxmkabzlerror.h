#pragma once
// The incompleteness records of the cable evaluations and the lists they go
// to. The cable engine's chain ordering adds chain errors (a chain error of a
// line, a missing continuation: the cable or line number, the drawing and the
// note) to whoever collects them (the result manager, the cable manager
// window); the cable run list adds the cables without a bill-of-quantities link.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::cables {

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

class OXMKABELERROR {
public:
    std::string _XCKABELART;
    std::string _XCKABELDIM;
    std::string _XCVA;
    std::string _XCOZ;
    std::string _XCERR;
    std::int16_t _XSIRC = 0;
};

// The error sink of the chain ordering: anything that keeps a list of the
// cable run list's incompleteness records.
struct OXMKABZLERRORSINK {
    std::vector<OXMKABZLERROR> _XAKABZLERRORS;
};

// The two incompleteness lists a cable evaluation run fills (the result
// manager engine keeps them among its others).
struct OXMCABLEERRORS {
    std::vector<std::shared_ptr<OXMKABZLERROR>> _XAKABZLERRORS;
    std::vector<std::shared_ptr<OXMKABELERROR>> _XAKABELERRORS;
};

}  // namespace tamo::cables
