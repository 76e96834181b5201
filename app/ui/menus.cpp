/*
 * A MENU holds its resources by value and keeps its entries twice: as the tree in resource_, which
 * show() hands to the window, and as the flat list items_, which lookups, help contexts and
 * enabling of all items run over. DELETEITEM therefore has to change both. Enabling and disabling
 * go straight to the owner window and leave no trace in the menu object.
 */
#include "app/ui/menus.h"

#include <functional>
#include <map>
#include <utility>

namespace tamo::app {

namespace {

using Items = std::vector<gui::MenuItemResource>;

// Flattens the tree depth first, a popup before its children: a popup File with Open, a separator
// and Exit gives File, Open, Exit. Help contexts start empty and are filled in by the constructor.
void collect(const Items& items, std::vector<MENU::Item>& out) {
    for (const auto& it : items) {
        if (it.type == gui::MenuItemResource::Separator) continue;
        out.push_back({it.id, it.operation, it.text, it.statusText, {}});
        if (it.type == gui::MenuItemResource::Popup) collect(it.children, out);
    }
}

bool erase(Items& items, int id) {
    for (auto i = items.begin(); i != items.end(); ++i) {
        if (i->type != gui::MenuItemResource::Separator && i->id == id) {
            // Erasing invalidates the iterator, so the search has to end here.
            items.erase(i);
            return true;
        }
        if (i->type == gui::MenuItemResource::Popup && erase(i->children, id)) return true;
    }
    return false;
}

// Help contexts of the entries that have one, by menu and item.
const std::map<std::pair<std::string, int>, std::string>& helpContexts() {
    // The menu name is part of the key because item numbers repeat between menus: 32001 occurs in
    // both TAMOCADMENU and TAMOCADCMENU. Names are compared exactly, upper and lower case
    // included.
    static const std::map<std::pair<std::string, int>, std::string> table = {
        {{"TAMOCADMENU", 22768}, "File"},
        {{"TAMOCADMENU", 32001}, "Projektwahl"},
        {{"TAMOCADMENU", 22771}, "Projektangaben"},
        {{"TAMOCADMENU", 22792}, "Ende"},
        {{"TAMOCADMENU", 22850}, "Über tamoCAD"},
        {{"TAMOCADCMENU", 23775}, "File"},
        {{"TAMOCADCMENU", 32001}, "Projektwahl"},
        {{"TAMOCADCMENU", 23778}, "Projektangaben"},
        {{"TAMOCADCMENU", 23780}, "Ende"},
        {{"TAMOCADCMENU", 23794}, "Über tamoCAD"},
        {{"MVLTMENU_US", 15183}, "About tamoCAD"},
        {{"TAMOCADMENU_ZUV", 1224}, "File"},
        {{"TAMOCADMENU_ZUV", 1225}, "Projektwahl"},
        {{"TAMOCADMENU_ZUV", 1227}, "Projektangaben"},
        {{"TAMOCADMENU_ZUV", 1231}, "Ende"},
        {{"TAMOCADMENU_ZUV", 1235}, "SerienPlots"},
        {{"TAMOCADMENU_ZUV", 1240}, "Über tamoCAD"},
        {{"TAMOCADMENU_VELSK_ST", 558}, "File"},
        {{"TAMOCADMENU_VELSK_ST", 32001}, "Projektwahl"},
        {{"TAMOCADMENU_VELSK_ST", 561}, "Projektangaben"},
        {{"TAMOCADMENU_VELSK_ST", 565}, "Ende"},
        {{"TAMOCADMENU_VELSK_ST", 598}, "Über tamoCAD"},
        {{"TAMOCADMENU_RUDURAZ", 16574}, "File"},
        {{"TAMOCADMENU_RUDURAZ", 32001}, "Projektwahl"},
        {{"TAMOCADMENU_RUDURAZ", 16577}, "Projektangaben"},
        {{"TAMOCADMENU_RUDURAZ", 16598}, "Ende"},
        {{"TAMOCADMENU_RUDURAZ", 16635}, "Über tamoCAD"},
        {{"TAMOCADMENU_UK", 12831}, "File"},
        {{"TAMOCADMENU_UK", 12832}, "Projektwahl"},
        {{"TAMOCADMENU_UK", 12834}, "Projektangaben"},
        {{"TAMOCADMENU_UK", 12853}, "Ende"},
        {{"TAMOCADMENU_UK", 12896}, "About tamoCAD"},
    };
    return table;
}

}  // namespace

MENU::MENU(gui::ShellWindow* owner, const std::string& resourceName, const std::string& toolbar,
           const std::string& accelerators)
    : owner_(owner), resource_(gui::menuResource(resourceName)) {
    // An empty name leaves the optional unset, and show() then makes no call for that part of the
    // window.
    if (!toolbar.empty()) toolbar_ = gui::toolbarResource(toolbar);
    if (!accelerators.empty()) accelerator_ = gui::acceleratorResource(accelerators);
    collect(resource_.items, items_);
    for (auto& it : items_) {
        auto h = helpContexts().find({resourceName, it.id});
        if (h != helpContexts().end()) it.helpContext = h->second;
    }
}

MENU::~MENU() = default;

// The pointer refers into items_, so it must not be kept across DELETEITEM, which moves or removes
// entries.
const MENU::Item* MENU::item(int id) const {
    for (const auto& it : items_)
        if (it.id == id) return &it;
    return nullptr;
}

// Replaces the context the constructor took from the table; a number the menu lacks changes
// nothing.
void MENU::setHelpContext(int id, const std::string& help) {
    for (auto& it : items_)
        if (it.id == id) it.helpContext = help;
}

void MENU::show() {
    // Without an owner shown_ stays false, so a later DELETEITEM changes only the menu's own data.
    if (!owner_) return;
    owner_->setMenu(resource_);
    if (toolbar_) owner_->setToolbar(*toolbar_);
    if (accelerator_) owner_->setAccelerators(*accelerator_);
    shown_ = true;
}

void MENU::setAll(bool on) {
    // The menu's own items, then those of the sub-menu objects it holds; the
    // sub-menus of those are left alone.
    if (owner_)
        for (const auto& it : items_) owner_->enableItem(it.id, on);
    // Sub-menu items are switched on the sub-menu's own window, which may differ from this one;
    // this also happens when this menu has no owner.
    for (MENU* sub : subMenus_)
        if (sub && sub->owner_)
            for (const auto& it : sub->items_) sub->owner_->enableItem(it.id, on);
}

bool MENU::DISABLEALLITEMS() {
    // The answer is true even without an owner window, unlike that of ENABLEITEM and DISABLEITEM.
    setAll(false);
    return true;
}

bool MENU::ENABLEALLITEMS() {
    setAll(true);
    return true;
}

// False without an owner, else the window's own answer.
bool MENU::ENABLEITEM(int id) { return owner_ && owner_->enableItem(id, true); }
bool MENU::DISABLEITEM(int id) { return owner_ && owner_->enableItem(id, false); }

bool MENU::DELETEITEM(int id) {
    // The menu tree decides: when the number is not in it, toolbar and accelerators stay untouched
    // as well.
    if (!erase(resource_.items, id)) return false;
    std::erase_if(items_, [id](const Item& it) { return it.id == id; });
    // Toolbar entries without an image stay, even if their number matches.
    if (toolbar_)
        std::erase_if(toolbar_->buttons, [id](const gui::ToolbarButtonResource& b) { return b.image && b.id == id; });
    // The second member of a key entry is the item number it triggers; a key left behind would
    // still name the deleted item.
    if (accelerator_) std::erase_if(accelerator_->keys, [id](const auto& k) { return k.second == id; });
    // The window received the resources in an earlier show(), so the shortened ones are handed
    // over again.
    if (shown_) show();
    return true;
}

TAMOCADMENU::TAMOCADMENU(gui::ShellWindow* owner) : MENU(owner, "TAMOCADMENU", "TAMOCADMENU", "TAMOCADMENU") {}
TAMOCADCMENU::TAMOCADCMENU(gui::ShellWindow* owner) : MENU(owner, "TAMOCADCMENU", "TAMOCADCMENU", "TAMOCADCMENU") {}
// Brings neither toolbar nor accelerators, and the help table has no entries under this name.
RLTCMENU::RLTCMENU(gui::ShellWindow* owner) : MENU(owner, "RLTCMenu") {}

// Loads its own copy of the table, so deleting an item from a MENU does not change it.
ACCELERATOR::ACCELERATOR(const std::string& resourceName) : resource_(gui::acceleratorResource(resourceName)) {}

}  // namespace tamo::app
