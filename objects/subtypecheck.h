#pragma once
// The input check of the sub-type editors: shortcut, connected load (edit
// form) or count and step (new-item form), the chosen symbol and the sizes.
#include <string>

namespace tamo::objects {

struct SUBTYPEINPUT {
    bool newItem = false;
    std::string shortcut;
    std::string load;
    std::string howMany;
    std::string stepSize;
    // The 3D body type; "SY" needs a chosen symbol.
    std::string type;
    std::string symbolOz;
    // Sizes; a disabled field is not checked.
    std::string size[3];
    bool sizeEnabled[3] = {false, false, false};
};

enum class SUBTYPEFIELD { NONE, SHORTCUT, LOAD, HOWMANY, STEPSIZE, X, Y, Z };

struct SUBTYPECHECK {
    bool ok = true;
    std::string message;
    // True when message is already translated and is shown as it is.
    bool asIs = false;
    // Where the focus goes; NONE leaves it.
    SUBTYPEFIELD focus = SUBTYPEFIELD::NONE;
};

SUBTYPECHECK CHECKSUBTYPEINPUT(const SUBTYPEINPUT& input);

}  // namespace tamo::objects
