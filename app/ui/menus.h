#pragma once
// Main menus: a menu object built from its menu resource (items, toolbar and
// accelerator table of the same name), shown by its owner window, with the
// operations that disable or enable every registered item.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/shellwindow.h"

namespace tamo::app {

class MENU {
public:
    // One registered entry: item number, operation, text, status text and
    // help context.
    struct Item {
        int id = 0;
        std::string operation;
        std::string text;
        std::string statusText;
        std::string helpContext;
    };

    // Loads the menu resource `resourceName`; `toolbar` / `accelerators`
    // name the toolbar and accelerator resources it brings (empty: none).
    MENU(gui::ShellWindow* owner, const std::string& resourceName, const std::string& toolbar = {},
         const std::string& accelerators = {});
    virtual ~MENU();

    const std::string& name() const { return resource_.name; }
    gui::ShellWindow* owner() const { return owner_; }
    const gui::MenuResource& resource() const { return resource_; }
    const std::optional<gui::ToolbarResource>& toolbar() const { return toolbar_; }
    const std::optional<gui::AcceleratorResource>& accelerator() const { return accelerator_; }

    // The registered items, in menu order (popups included).
    const std::vector<Item>& _XAITEMS() const { return items_; }
    const Item* item(int id) const;
    // Sub-menu objects this menu holds (not owned).
    void addSubMenu(MENU* sub) { subMenus_.push_back(sub); }
    const std::vector<MENU*>& subMenus() const { return subMenus_; }

    bool DISABLEALLITEMS();
    bool ENABLEALLITEMS();
    bool ENABLEITEM(int id);
    bool DISABLEITEM(int id);
    // Removes an item (nothing when the menu lacks it); shown at once when
    // the menu is on its window.
    bool DELETEITEM(int id);

    // Puts menu, toolbar and accelerators on the owner window.
    void show();

protected:
    void setHelpContext(int id, const std::string& help);

private:
    void setAll(bool on);

    gui::ShellWindow* owner_;
    gui::MenuResource resource_;
    std::optional<gui::ToolbarResource> toolbar_;
    std::optional<gui::AcceleratorResource> accelerator_;
    std::vector<Item> items_;
    std::vector<MENU*> subMenus_;
    bool shown_ = false;
};

// The standard full menu with toolbar and accelerators.
class TAMOCADMENU : public MENU {
public:
    explicit TAMOCADMENU(gui::ShellWindow* owner);
};
// The compact menu.
class TAMOCADCMENU : public MENU {
public:
    explicit TAMOCADCMENU(gui::ShellWindow* owner);
};
// The network menu.
class RLTCMENU : public MENU {
public:
    explicit RLTCMENU(gui::ShellWindow* owner);
};

// Accelerator tables, loaded from the resource of the menu's name.
class ACCELERATOR {
public:
    explicit ACCELERATOR(const std::string& resourceName);
    const gui::AcceleratorResource& resource() const { return resource_; }

private:
    gui::AcceleratorResource resource_;
};
class TAMOCADMENU_ACCELERATOR : public ACCELERATOR {
public:
    TAMOCADMENU_ACCELERATOR() : ACCELERATOR("TAMOCADMENU") {}
};
class TAMOCADCMENU_ACCELERATOR : public ACCELERATOR {
public:
    TAMOCADCMENU_ACCELERATOR() : ACCELERATOR("TAMOCADCMENU") {}
};

}  // namespace tamo::app
