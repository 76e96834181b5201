#pragma once
// Conversion between GAEB 2000 and GAEB 90 exchange files through the GAEB
// component, in two phases (read, then write). The component's errors and
// warnings of each phase are collected into a log; an imported bill of
// quantities is checked against what GAEB 90 can hold. The GAEB dialogs
// create one object per conversion and show the log when it was cancelled.
#include <string>

#include "platform/automation/gaeb90.h"
#include "platform/automation/objects.h"

namespace tamo::tender {

// The name the GAEB component is created by.
inline constexpr const char* kGaebComponent = automation::kGaebComponentName;

class OYGAEB {
public:
    // GAEB 2000 file into a GAEB 90 file; TRUE when neither phase found an error.
    bool CONVERT2K90TO90(const std::string& source, const std::string& target);
    // GAEB 90 file into the target; with gaeb2000 the target is written as GAEB 2000.
    bool CONVERT90TO2K90(const std::string& source, const std::string& target, bool gaeb2000);
    // Appends the section of one phase to the log and updates the counts;
    // with the structure check the ordinal number's levels are checked
    // first. Always TRUE.
    bool CHECKERRORS(automation::Dispatch& component, bool reset, const std::string& phase,
                     bool structureCheck = false);

    std::string _XCERRORS;
    bool _XLCANCELED = false;
    long _XIERRORS = 0;
    long _XIWARNINGS = 0;

private:
    bool convert(const std::string& source, const std::string& target, const std::string& phaseI,
                 const std::string& phaseII, const std::string& writeOption, bool structureCheck);
    // The log of a conversion that found no component to run.
    void noComponent(const std::string& phase);
};

}  // namespace tamo::tender
