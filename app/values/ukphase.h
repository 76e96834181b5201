#pragma once
// Phase and way number at the end of a circuit line name, for the
// three-phase conventions of the English editions (R/Y/B and L1/L2/L3).
#include <string>

namespace tamo::app {

class UKPHASE {
public:
    UKPHASE() = default;  // INIT: no field set

    void INITDATA(const std::string& lineName);
    bool IS1P() const;

    static const char* KR() { return "R"; }
    static const char* KY() { return "Y"; }
    static const char* KB() { return "B"; }
    static const char* K3() { return "3"; }
    static const char* KNONE() { return "None"; }

    std::string _XCLINE;
    std::string _XCPHASE;
    std::string _XCPHASELITERAL;
    std::string _XCWAY;
    bool _XLEN = false;
};

}  // namespace tamo::app
