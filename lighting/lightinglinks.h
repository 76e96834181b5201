#pragma once
// The print of the LiTG calculation belongs to the office output, which plugs
// in here at start-up; until then the built-in answers "not available".
#include <functional>
#include <string>
#include <vector>

namespace tamo::lighting {

struct LEUPRINTARGS {
    int kind = 1;  // 1 actual, 2 target
    std::string room, length, width, height, roomIndex, suspension, reflectance, colour, luminaireType;
    std::string count, equipment, actual;   // actual print
    std::string target;                      // target print
    std::vector<std::string> proposals;      // target print
};

using LeuPrint = std::function<bool(const LEUPRINTARGS&)>;
// Installs the print; an empty function restores the built-in.
void setLeuPrint(LeuPrint print);
// Built-in: the not-yet-available notice and FALSE.
bool LEUPRINT(const LEUPRINTARGS& args);

}  // namespace tamo::lighting
