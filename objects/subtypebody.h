#pragma once
// The 3D body of a sub-type as its data text carries it ("LI", "NO",
// "SY;oz", "CU;x;y;z;area;insx;insy;flag", "CY;..", "TU;.."), and which of
// the editor's body fields each type lets the user change.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The sub-type's data text: property lines "NNNN|value" CR LF, the chosen
// set's name/value pairs from 3001/3002 on, then "INT_UDASET" with the set's
// name and last "INT_VIS" with the body text.
std::string SUBTYPEDATATEXT(const std::vector<std::pair<std::string, std::string>>& attributes,
                            std::string_view setName, const SUBTYPEBODY& body);

}  // namespace tamo::objects
