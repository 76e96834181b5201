#pragma once
// The program's top-level window with menu, toolbar and status bar, built from
// menu resources resources/menus/<NAME>.menu:
//
//   MENU <NAME>
//   POPUP <id> "&Datei" ["status text"]
//     ITEM <id> "&Öffnen...\tSTRG+O" ["status text"] [OPERATION] [GRAYED] [CHECKED]
//     SEPARATOR
//     POPUP <id> "Untermenü" ... END
//   END
//   END                       (closes MENU)
//   TOOLBAR <NAME>
//     BUTTON <image> <item id> "tooltip"   image: 1-based in the standard
//     SEPARATOR                            toolbar bitmap (resource "TOOLBAR")
//   END
//   ACCELERATORS <NAME>
//     "Ctrl+O" <id>
//   END
//
// One file may hold several blocks; each block is found by its name.
#include "platform/gui/resource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMainWindow;
class QWidget;

namespace tamo::gui {

struct MenuItemResource {
    enum Type { Item, Separator, Popup } type = Item;
    int id = 0;
    std::string text;
    std::string statusText;
    std::string operation;  // name of the window operation the item runs
    bool grayed = false, checked = false;
    std::vector<MenuItemResource> children;
};
struct MenuResource {
    std::string name;
    std::vector<MenuItemResource> items;
};
struct ToolbarButtonResource {
    int image = 0;  // 0 = separator
    int id = 0;     // menu item it runs
    std::string tooltip;
};
struct ToolbarResource {
    std::string name;
    std::vector<ToolbarButtonResource> buttons;
};
struct AcceleratorResource {
    std::string name;
    std::vector<std::pair<std::string, int>> keys;  // key sequence, command id
};
struct MenuFile {
    std::vector<MenuResource> menus;
    std::vector<ToolbarResource> toolbars;
    std::vector<AcceleratorResource> accelerators;
};
// Errors name file and line (ResourceError).
MenuFile parseMenuResource(const std::string& text, const std::string& fileName);
// Looks the named block up in the compiled-in files under ":/menus/".
MenuResource menuResource(const std::string& name);
ToolbarResource toolbarResource(const std::string& name);
AcceleratorResource acceleratorResource(const std::string& name);

class ShellWindow {
public:
    ShellWindow(const std::string& title, const std::string& className = "ShellWindow");
    virtual ~ShellWindow();
    QMainWindow* window() const { return window_; }
    const std::string& className() const { return className_; }
    void setTitle(const std::string& title);
    std::string title() const;

    void setMenu(const MenuResource& menu);
    void setMenu(const std::string& name) { setMenu(menuResource(name)); }
    void setToolbar(const ToolbarResource& tb);
    void setAccelerators(const AcceleratorResource& acc);

    bool enableItem(int id, bool on = true);  // menu items and toolbar buttons with that id
    bool disableItem(int id) { return enableItem(id, false); }
    bool checkItem(int id, bool on = true);
    bool isItemEnabled(int id) const;
    bool isItemChecked(int id) const;
    bool hasItem(int id) const;

    // Every menu, toolbar and accelerator command arrives here with the
    // item's operation name (empty when it has none). Default: the handler
    // given to on() for the id, else the one for the operation name.
    virtual void command(int id, const std::string& operation);
    void on(int id, std::function<void()> handler);
    void on(const std::string& operation, std::function<void()> handler);
    std::vector<int> itemIds() const;  // every menu item, popups included, in menu order
    // Whether a menu item of the window runs the operation (the toolbar and
    // the keys run menu items): what a user can reach on the window.
    bool offersItemFor(const std::string& operation) const;
    std::string itemText(int id) const;
    void trigger(int id);  // as if chosen (tests)
    // The accelerator key `sequence` ("F1", "Ctrl+P", "STRG+P") pressed on
    // the window: runs its item when that is enabled; false when no key of
    // the window's table matches.
    bool pressKey(const std::string& sequence);
    // The toolbar as shown: per entry the item it runs (0 for a separator),
    // whether it is usable and its tooltip.
    struct ToolbarButtonState {
        int id = 0;
        bool enabled = false;
        std::string tooltip;
    };
    std::vector<ToolbarButtonState> toolbarState() const;

    void setStatusText(const std::string& text, int part = 0);
    std::string statusText(int part = 0) const;
    void showClock(bool on);  // a clock in the right part of the status bar
    std::string clockText() const;

    void show();
    void hide();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QMainWindow* window_ = nullptr;
    std::string className_;
};

}  // namespace tamo::gui
