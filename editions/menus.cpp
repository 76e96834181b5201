/*
 * Hands the owner window and a fixed name to app::MENU for each edition menu, with nothing else in
 * the constructors. MVLTMENU_US passes its name once, the other four pass the same string three
 * times.
 */
#include "editions/menus.h"

namespace tamo::editions {

MVLTMENU_US::MVLTMENU_US(gui::ShellWindow* owner) : MENU(owner, "MVLTMENU_US") {}
TAMOCADMENU_UK::TAMOCADMENU_UK(gui::ShellWindow* owner)
    : MENU(owner, "TAMOCADMENU_UK", "TAMOCADMENU_UK", "TAMOCADMENU_UK") {}
TAMOCADMENU_ZUV::TAMOCADMENU_ZUV(gui::ShellWindow* owner)
    : MENU(owner, "TAMOCADMENU_ZUV", "TAMOCADMENU_ZUV", "TAMOCADMENU_ZUV") {}
TAMOCADMENU_VELSK_ST::TAMOCADMENU_VELSK_ST(gui::ShellWindow* owner)
    : MENU(owner, "TAMOCADMENU_VELSK_ST", "TAMOCADMENU_VELSK_ST", "TAMOCADMENU_VELSK_ST") {}
TAMOCADMENU_RUDURAZ::TAMOCADMENU_RUDURAZ(gui::ShellWindow* owner)
    : MENU(owner, "TAMOCADMENU_RUDURAZ", "TAMOCADMENU_RUDURAZ", "TAMOCADMENU_RUDURAZ") {}

}  // namespace tamo::editions
