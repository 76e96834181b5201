/*
 * Gives each edition menu its own type on app::MENU, built for an owner window, so that start-up
 * code can create one by class. Four of the menus have a partner on app::ACCELERATOR, which takes
 * no owner and is tied to its menu only by the name string.
 */
#pragma once
// The edition main menus: the database-server menu and the menus of the
// customer editions and of the English build.
#include "app/ui/menus.h"

namespace tamo::editions {

class MVLTMENU_US : public app::MENU {
public:
    explicit MVLTMENU_US(gui::ShellWindow* owner);
};
class TAMOCADMENU_UK : public app::MENU {
public:
    explicit TAMOCADMENU_UK(gui::ShellWindow* owner);
};
class TAMOCADMENU_ZUV : public app::MENU {
public:
    explicit TAMOCADMENU_ZUV(gui::ShellWindow* owner);
};
class TAMOCADMENU_VELSK_ST : public app::MENU {
public:
    explicit TAMOCADMENU_VELSK_ST(gui::ShellWindow* owner);
};
class TAMOCADMENU_RUDURAZ : public app::MENU {
public:
    explicit TAMOCADMENU_RUDURAZ(gui::ShellWindow* owner);
};

class TAMOCADMENU_UK_ACCELERATOR : public app::ACCELERATOR {
public:
    // The same string as the one TAMOCADMENU_UK passes to MENU; menu and accelerator share no
    // other link here, so a rename has to change both.
    TAMOCADMENU_UK_ACCELERATOR() : ACCELERATOR("TAMOCADMENU_UK") {}
};
class TAMOCADMENU_ZUV_ACCELERATOR : public app::ACCELERATOR {
public:
    TAMOCADMENU_ZUV_ACCELERATOR() : ACCELERATOR("TAMOCADMENU_ZUV") {}
};
class TAMOCADMENU_VELSK_ST_ACCELERATOR : public app::ACCELERATOR {
public:
    TAMOCADMENU_VELSK_ST_ACCELERATOR() : ACCELERATOR("TAMOCADMENU_VELSK_ST") {}
};
class TAMOCADMENU_RUDURAZ_ACCELERATOR : public app::ACCELERATOR {
public:
    TAMOCADMENU_RUDURAZ_ACCELERATOR() : ACCELERATOR("TAMOCADMENU_RUDURAZ") {}
};

}  // namespace tamo::editions
