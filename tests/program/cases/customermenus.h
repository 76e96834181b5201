#pragma once
// The main-window commands that only the German customer editions' menus
// hold (VELSK-ST, RUDURAZ): no service of the CAD side and no dialog opens
// what they open, so their German user chooses the menu's item.
#include <string>

#include "tests/program/harness.h"

namespace tamo::harness {

// The item that holds `command` in the main menu of `edition`; 0 where that
// menu holds none.
inline int customerMenuItem(const std::string& edition, const std::string& command) {
    struct Item {
        const char* edition;
        const char* command;
        int item;
    };
    static constexpr Item kItems[] = {
        {"VELSK-ST", "TOOLSEVENT", 563},     {"VELSK-ST", "LVIMPORTEVENT", 581},    {"VELSK-ST", "OXLVEVENT", 586},
        {"VELSK-ST", "LVEXPORTEVENT", 588},  {"VELSK-ST", "RLTCLANMANEVENT", 595},  {"RUDURAZ", "OYLANGEVENT", 16579},
        {"RUDURAZ", "CFGMANEVENT", 16581},   {"RUDURAZ", "RLTCLANMANEVENT", 16586}, {"RUDURAZ", "IMPORTEVENT", 16594},
        {"RUDURAZ", "EXPORTEVENT", 16596},   {"RUDURAZ", "LVIMPORTEVENT", 16616},   {"RUDURAZ", "OXLVEVENT", 16621},
        {"RUDURAZ", "LVEXPORTEVENT", 16623},
    };
    for (const Item& i : kItems)
        if (edition == i.edition && command == i.command) return i.item;
    return 0;
}

// `command` as the run's user gives it: the menu's item where the edition's
// menu holds it, else by name (an English run keeping its screens checked).
inline bool menuCommand(Program& p, const std::string& command) {
    const int item = customerMenuItem(p.edition(), command);
    return item != 0 ? p.cad().choose(item) : p.cad().command(command);
}

// An edition key as a test's parameter name ("VELSK-ST" as "VELSKST").
inline std::string editionParamName(std::string edition) {
    std::erase(edition, '-');
    return edition;
}

}  // namespace tamo::harness
