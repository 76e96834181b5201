/*
 * Lets the user pick a cabling system and one or more of its panels. The constructor fills the
 * system list, then runs DISPLAYPANELS, SETSELECTED and MODECONTROLS in that order, and a change
 * of system repeats the three. Each step uses what the one before left: the tree fills the list,
 * the list gives the selected rows, and the rows decide whether OK is enabled. OK turns the rows
 * into items, and the registered function returns their OZ together with the tree.
 */
#include "boards/panels/panelselect.h"

#include <filesystem>

#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "classification/obsviews.h"
#include "classification/osystempick.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

PANELSELECTWIN::PANELSELECTWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "PanelSelectWIN", calledByCad) {
    adopt<app::OXLV>("LVPANELS");
}

PANELSELECTDIALOG::PANELSELECTDIALOG(QWidget* owner, bool calledByCad) : PANELSELECTWIN(owner, calledByCad) {
    setClassName("PANELSELECTDIALOG");
    // The project's copy of the cable manager's systems wins over the master data's.
    systems_ = std::make_unique<classification::OYOSYSTEMS>(app::masterDataFile("OXCM.INI"));
    auto& box = get<gui::ComboBox>("CBSYSTEM");
    systems_->OSYSTEMS2LB(box, 1, false, true);
    ADDBOARDSYSTEMS();
    // A tree without a table is enough to set up the list view; DISPLAYPANELS puts the tree of the
    // chosen system in its place.
    tree_ = std::make_shared<classification::OYOBS>("", nullptr);
    classification::SETUPLV(*tree_, get<gui::ListView>("LVPANELS"));
    (void)DISPLAYPANELS();
    (void)SETSELECTED();
    (void)MODECONTROLS();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("CBSYSTEM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBSYSTEM"); });
    on("LVPANELS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVPANELS"); });
}

namespace {

std::string structureTable() { return fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(); }

// Whether the project holds items of the first level (boards) in a system.
bool hasBoards(const std::shared_ptr<classification::OYOSYSTEM>& system) {
    const std::string table = structureTable();
    // The table is tested first, so a project without one answers false and no tree is opened on a
    // missing file.
    if (!system || !std::filesystem::exists(table)) return false;
    const classification::OYOBS tree(table, system);
    return !tree.GETCHILDRENFAST("", 1).empty();
}

}  // namespace

void PANELSELECTDIALOG::ADDBOARDSYSTEMS() {
    // The boards a user made in the cable manager are panels too: their
    // systems follow those with panel data, and the list starts on the first
    // system that holds any.
    auto& box = get<gui::ComboBox>("CBSYSTEM");
    // Entry numbers start at 1, so 0 means none found yet. If entries 1 to 3 exist and only entry
    // 2 holds boards, 2 is selected; if none of them does, the first system added below becomes
    // entry 4 and is selected.
    int first = 0;
    for (int n = 1; n <= box.itemCount(); ++n)
        if (hasBoards(systems_->systemOfEntryValue(box.itemValue(n)))) {
            first = n;
            break;
        }
    for (const auto& system : systems_->AOSYSTEMS()) {
        // Systems with the panel mark are left out here because the list was already filled with
        // them; adding them again would show them twice.
        if (!system || num::val(system->GETAPPDATA("USPANEL")) != 0 || !hasBoards(system)) continue;
        box.addItem(system->_XCDESCR, std::to_string(system->_XSIINDEX));
        if (first == 0) first = box.itemCount();
    }
    if (first > 0) box.setCurrentItemNo(first);
}

bool PANELSELECTDIALOG::DISPLAYPANELS() {
    auto& lv = get<gui::ListView>("LVPANELS");
    system_ = systems_->systemOfEntryValue(get<gui::ComboBox>("CBSYSTEM").currentValue());
    if (!system_) {
        lv.deleteAll();
        return false;
    }
    // A project without a structure table has no panels yet; the selection
    // does not create one.
    const std::string table = structureTable();
    tree_ = std::filesystem::exists(table) ? std::make_shared<classification::OYOBS>(table, system_)
                                           : std::make_shared<classification::OYOBS>("", system_);
    classification::OBS2LV(*tree_, lv, "0", classification::LvSelection(1));
    // Row 1 is the fallback when filling the list selected nothing, so a system with panels starts
    // with OK enabled.
    if (lv.itemCount() > 0 && lv.selectedItems().empty()) lv.selectItem(1);
    return true;
}

bool PANELSELECTDIALOG::SETSELECTED() {
    selected_ = get<gui::ListView>("LVPANELS").selectedItems();
    return true;
}

bool PANELSELECTDIALOG::MODECONTROLS() {
    control("PBOK")->setEnabled(!selected_.empty());
    return true;
}

void PANELSELECTDIALOG::LISTBOXSELECT(const std::string& name) {
    if (name != "CBSYSTEM") return;
    (void)DISPLAYPANELS();
    (void)SETSELECTED();
    (void)MODECONTROLS();
}

void PANELSELECTDIALOG::DISPATCHLVS(const std::string&) {
    (void)SETSELECTED();
    (void)MODECONTROLS();
}

void PANELSELECTDIALOG::PBOK() {
    (void)SETSELECTED();
    // The selection is read again just above, so OK does not depend on the last list event; with
    // no row selected the dialog stays open.
    if (selected_.empty()) return;
    _XAPANELS.clear();
    const auto& lv = get<gui::ListView>("LVPANELS");
    // Rows are looked up by number, and one that yields no item is left out of the result.
    for (int no : selected_)
        if (const auto row = lv.item(no))
            if (auto item = classification::itemOfRow(*row)) _XAPANELS.push_back(std::move(item));
    ENDDIALOG(0);
}

void installPanelSelection() {
    app::registerLaterDialog("PANELSELECTDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        PANELSELECTDIALOG d(app::ownWidgetOf(owner), false);
        app::DialogOutcome out = app::showWindowOutcome(d);
        if (out.status == 0) {
            Value::Array panels;
            for (const auto& p : d._XAPANELS) panels.emplace_back(p->_XCOZ);
            // The reference shares ownership of the tree, which therefore outlives the dialog
            // object destroyed at the end of this function.
            auto ref = std::make_shared<classification::OYOBSREF>();
            ref->owned = d.OOBS();
            out.results["_XAPANELS"] = Value(std::move(panels));
            out.results["OOBS"] = Value(ref);
        }
        return out;
    });
}

}  // namespace tamo::boards
