#pragma once
// Doors of the lighting exchange to later subsystems: each has a built-in
// until its subsystem plugs in at start-up.
#include <functional>
#include <string>
#include <vector>

namespace tamo::lighting {

// A new GUID in registry form with braces, "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}",
// from the translation library oxuc (langdlg/oxuc.h); empty when no random
// source can be had.
std::string oxGetGUID();

// The print of the LiTG calculation belongs to the office output; until it
// plugs in, the built-in answers "not available".
struct LEUPRINTARGS {
    int kind = 1;  // 1 actual, 2 target
    std::string room, length, width, height, roomIndex, suspension, reflectance, colour, luminaireType;
    std::string count, equipment, actual;  // actual print
    std::string target;                    // target print
    std::vector<std::string> proposals;    // target print
};

using LeuPrint = std::function<bool(const LEUPRINTARGS&)>;
// Installs the print; an empty function restores the built-in.
void setLeuPrint(LeuPrint print);
// Built-in: the not-yet-available notice and FALSE.
bool LEUPRINT(const LEUPRINTARGS& args);

}  // namespace tamo::lighting
