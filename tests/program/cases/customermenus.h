#pragma once
// The main-window commands that only the German customer editions' menus
// hold (VELSK-ST, RUDURAZ): no service of the CAD side and no dialog opens
// what they open, so their German user chooses the menu's item.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/shellwindow.h"
#include "tests/program/harness.h"

namespace tamo::harness {

// The item that holds `command` in the main menu of `edition` (VELSK-ST,
// RUDURAZ), as the menu's resource in the source tree has it; 0 where that
// menu holds none.
inline int customerMenuItem(const std::string& edition, const std::string& command) {
    const char* menu = edition == "VELSK-ST"  ? "TAMOCADMENU_VELSK_ST"
                       : edition == "RUDURAZ" ? "TAMOCADMENU_RUDURAZ"
                                              : nullptr;
    if (!menu) return 0;
    const std::string file =
        (std::filesystem::path(sourceDialogFolder()).parent_path() / "menus" / (std::string(menu) + ".menu")).string();
    const gui::MenuFile parsed = gui::parseMenuResource(readBytes(file), file);
    const auto find = [&](const auto& self, const std::vector<gui::MenuItemResource>& items) -> int {
        for (const auto& i : items) {
            if (i.type == gui::MenuItemResource::Item && i.operation == command) return i.id;
            if (const int in = self(self, i.children)) return in;
        }
        return 0;
    };
    for (const auto& m : parsed.menus)
        if (m.name == menu) return find(find, m.items);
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
