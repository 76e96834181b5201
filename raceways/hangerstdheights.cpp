/*
 * Feeds the height block of the hanger dialogs from a project's height tree. INITHEIGHTS reads the
 * ordering system, opens the tree with it and copies the first-level entries into the list, where
 * the OZ is the value that selecting and reading go by. PBHEIGHTS gives the same tree object to
 * the explorer and then rebuilds the list or just reloads the tree. INITHEIGHTS has to run first,
 * since it alone sets the system that loadTree needs.
 */
#include "raceways/hangerstdheights.h"

#include <cfloat>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "classification/obitemdialog.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/tablechecks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

#include <QDialog>
#include "raceways/rwdata.h"

namespace tamo::raceways {

namespace {
constexpr const char* kStdHeightsCeilingOz = "000";
}

classification::OYOSYSTEMPTR standardHeightSystem() {
    const std::string master = racewayMasterDataFolder();
    classification::OYOSYSTEMS systems(master.empty() ? std::string() : fs::join(master, "OXHEIGHT.INI").string());
    classification::OYOSYSTEMPTR system = systems.IHOWMANY() >= 1 ? systems.GETOSYSTEMBYINDEX(1) : nullptr;
    // A system without a mask counts as none, so callers have a single null test.
    return system && system->_XOOZMASK ? system : nullptr;
}

std::shared_ptr<classification::OYOBS> openStandardHeights(const classification::OYOSYSTEMPTR& system) {
    if (!system) return nullptr;
    const std::string table = fs::join(app::currentProjectDirectory(), "OXHEIGHT.DBF").string();
    // A project without the list gets an empty one.
    data::CHECKKXOBS(table);
    auto heights = std::make_shared<classification::OYOBS>(table, system, false, true);
    heights->_XLIMPSHORTCUT = true;
    return heights;
}

// Without a system this leaves a null tree, and INITHEIGHTS then lists no stored heights.
void HangerStdHeights::loadTree() { heights_ = openStandardHeights(system_); }

void HangerStdHeights::INITHEIGHTS() {
    system_ = standardHeightSystem();
    loadTree();

    auto& list = dialog_.get<gui::ComboBox>("LBSTDHEIGHTS");
    list.clear();
    if (heights_) {
        // The tree counts from 1. Entries below the first level are passed over, so the list can
        // be shorter than the tree.
        for (int n = 1; n <= heights_->IHOWMANY(); ++n) {
            const auto item = heights_->GETOBBYINDEX(n);
            if (item && item->levelNumber() == 1) list.addItem(item->_XCDESCR, item->_XCOZ);
        }
    }
    // Asked without an owner there is no message when the drawing has no settings.
    objects::OXIDOCMANAGER* dm = objects::docManager();
    const auto settings = !dm || !dm->_XODOC ? nullptr
                          : askWithOwner_    ? dm->_XODOC->GETSETTINGSOBJECT(true, dialog_.window())
                                             : dm->_XODOC->GETSETTINGSOBJECT();
    // The ceiling entry stands for the drawing's level height; it is not stored.
    if (settings) list.addItem(app::_T("Decke"), kStdHeightsCeilingOz);
    // Entry numbers start at 1, and 0 means no selection: two heights and the ceiling make three
    // entries with the first one selected.
    list.setCurrentItemNo(list.itemCount() > 0 ? 1 : 0);
}

void HangerStdHeights::DEFAULTHEIGHT(const std::string& oz) {
    auto& list = dialog_.get<gui::ComboBox>("LBSTDHEIGHTS");
    const int at = list.findValue(oz);
    // findValue gives 0 or less for an unknown OZ; an empty list then keeps having no selection.
    if (at > 0)
        list.setCurrentItemNo(at);
    else if (list.itemCount() > 0)
        list.setCurrentItemNo(1);
}

void HangerStdHeights::selectOz(const std::string& oz) {
    auto& list = dialog_.get<gui::ComboBox>("LBSTDHEIGHTS");
    const int at = list.findValue(oz);
    if (at > 0) list.setCurrentItemNo(at);
}

std::string HangerStdHeights::selectedOz() const {
    const auto& list = dialog_.get<gui::ComboBox>("LBSTDHEIGHTS");
    return list.currentItemNo() > 0 ? list.currentValue() : std::string();
}

bool HangerStdHeights::hasSelection() const { return dialog_.get<gui::ComboBox>("LBSTDHEIGHTS").currentItemNo() > 0; }

void HangerStdHeights::PBHEIGHTS() {
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    // The explorer works on this very object, not on a copy, which is why the cancel branch has to
    // read the tree again.
    request->owned = heights_;
    request->exportImport = true;
    request->client.mode = [](classification::OBITEMDIALOG& d) { return OSYSTEMCALLBACKMODE(d); };
    request->client.check = [](classification::OBITEMDIALOG& d) { return OSYSTEMCALLBACKCHECK(d); };
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(dialog_.window()), {Value(request)});
    // A dialog that gave no outcome is treated like cancel. The list needs no rebuild here, as its
    // entries are copies.
    if (!outcome || outcome->status != 0) {
        loadTree();
        return;
    }
    // Read before INITHEIGHTS clears the list and selects entry 1. If the OZ was deleted in the
    // explorer, DEFAULTHEIGHT stays on entry 1.
    const std::string keep = selectedOz();
    INITHEIGHTS();
    DEFAULTHEIGHT(keep);
}

bool HangerStdHeights::OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog) {
    // In this tree an item's shortcut field holds the height, so its label has to say so.
    dialog.ODCCBSHORTCUT().setText(app::_T("Höhe [m]:"));
    return true;
}

bool HangerStdHeights::OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& dialog) {
    // An input of 1000 is refused: the message appears, the focus returns to the field and false
    // reports the failed check.
    if (!app::CHECK_REAL_INPUT(dialog.ODCSLESHORTCUT().text(), -999.999, 999.999, false, true)) {
        dialog.ERRMSG(app::_T("Ungültiger Wert für Höhe", "DIALOG_ERROR_PROMPT") + " (-999.999 - 999.999)");
        dialog.ODCSLESHORTCUT().setFocus();
        return false;
    }
    return true;
}

void HangerStdHeights::setStandard(bool standard) {
    dialog_.get<gui::Button>("RBSTDHEIGHT").setChecked(standard);
    dialog_.get<gui::Button>("RBFIXEDHEIGHT").setChecked(!standard);
}

bool HangerStdHeights::standard() const { return dialog_.get<gui::Button>("RBSTDHEIGHT").isChecked(); }

// setStandard does not switch these controls, so a call of it must be followed by this one.
void HangerStdHeights::MODECONTROLS() {
    const bool std = standard();
    dialog_.get<gui::ComboBox>("LBSTDHEIGHTS").setEnabled(std);
    dialog_.get<gui::FixedText>("FTHEIGHT").setEnabled(!std);
    dialog_.get<gui::Edit>("SLEHEIGHT").setEnabled(!std);
}

bool hangerHeightIsNumber(const std::string& text, bool imperial) {
    // The lower bound is -DBL_MAX because DBL_MIN is the smallest positive normal number and would
    // shut out zero and negative heights.
    return app::CHECK_REAL_INPUT(text, -DBL_MAX, DBL_MAX, false, imperial);
}

}  // namespace tamo::raceways
