#pragma once
// The 3D body of a sub-type as its data text carries it ("LI", "NO",
// "SY;oz", "CU;x;y;z;area;insx;insy;flag", "CY;..", "TU;.."), and which of
// the editor's body fields each type lets the user change.
#include <string>
#include <string_view>

namespace tamo::objects {

struct SUBTYPEBODY {
    std::string type = "LI";
    double x = 0, y = 0, z = 0;
    int area = 0;
    double insX = 0, insY = 0;
    bool fromSymbol = false;
    std::string symbolOz;
};

// present false: the data text has no body pair at all (read as "LI"); an
// empty value is read as "NO".
SUBTYPEBODY READBODYTEXT(std::string_view value, bool present);
// Sizes with three decimals and a "." whatever the locale.
std::string BODYTEXT(const SUBTYPEBODY& body);

struct BODYENABLING {
    // Untranslated captions of the three size labels.
    std::string caption[3];
    bool size[3] = {false, false, false};
    bool insMode = false;
    bool boundingBox = false;
    bool symbolButton = false;
};
BODYENABLING BODYENABLINGFOR(std::string_view type, bool fromSymbol);

}  // namespace tamo::objects
