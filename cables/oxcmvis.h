#pragma once
// What the CAD side highlights for cables (end symbols, raceway segments,
// route points) and the parameter list of the job that draws raceway
// segments along cable routes.
#include <cstdint>
#include <string>
#include <vector>

#include "cables/oxcm.h"

namespace tamo::cables {

class OXCMCABLE;

class OXCMVIS {
public:
    static constexpr int KADDMODEALL = 1;
    static constexpr int KADDMODETR = 2;
    static constexpr int KADDMODETRV = 3;
    static constexpr int KADDMODEAUTO = 4;
    static constexpr int KADDMODELINK = 5;

    explicit OXCMVIS(OXCMPTR engine = nullptr) : _XOCM(std::move(engine)) {}
    void REINIT();
    bool ADDCLIENT(const std::string& handle);
    void ADDCABLE(OXCMCABLE& cable, int mode = KADDMODEALL);
    std::vector<std::string> BUILDIPCDATA(bool zoom, bool withPointCount = false) const;
    std::string BUILDRVDATA(const std::string& drawing, bool zoom, const OXCMCABLE& cable, int mode) const;

    std::int16_t _XSIRC = 0;
    OXCMPTR _XOCM;
    std::vector<std::string> _XACLIENTS;
    std::vector<std::string> _XAROUTEPOINTS;
};

class OXCMTRGEN {
public:
    explicit OXCMTRGEN(OXCMPTR engine = nullptr) : _XOCM(std::move(engine)) {}
    void ADDCABLE(OXCMCABLE& cable);
    const std::vector<std::string>& APARAMETERS() const { return _XAPARAMETERS; }

    std::int16_t _XSIRC = 0;
    OXCMPTR _XOCM;
    std::vector<std::string> _XAPARAMETERS;
};

}  // namespace tamo::cables
