/*
 * Shows the four reference lists of the current group item and writes changes back to it.
 * DISPLAYDATA builds a record from the item and the library's four trees and fills the lists from
 * that record. The add handlers run a multiple chooser, put the result into the record and refill
 * one list; the item itself changes only in SAVEDATA. The structure handlers open the explorer on
 * a whole tree, after which the record is saved and built again. Without a record the page counts
 * as blank, and adding and saving do nothing.
 */
#include "symbols/symmantabgroup.h"

#include <QDialog>
#include <any>

#include "app/ui/laterdialog.h"

#include "app/text/translator.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "objects/dialogs/itemeditor.h"
#include "platform/gui/controls.h"
#include "symbols/oxsl.h"

namespace tamo::symbols {

namespace {

const char* const kGroupTabLists[] = {"FTLAYER", "LBLAYER", "FTTYPE", "LVTYPES", "FTAPP", "LBAPP", "FTATT", "LBATT"};
const char* const kGroupTabChoose[] = {"PBADDLAYER", "PBADDTYPE", "PBADDAPP", "PBADDATT"};
// Kept apart from the choose buttons because these open the library's trees, so ENABLECONTROLS
// leaves them enabled even when the item is protected.
const char* const kGroupTabDefine[] = {"PBSTRUCTLAYER", "PBSTRUCTTYPE"};

OYOBPTR groupTabItemOfRow(const gui::ListView& lv, int row) {
    const gui::ListViewItem* item = lv.itemRef(row);
    if (!item) return nullptr;
    // The pointer form of any_cast yields null for a row that carries another type or no value,
    // where the reference form would throw.
    if (const auto* p = std::any_cast<OYOBPTR>(&item->value)) return *p;
    return nullptr;
}

// Runs the multiple chooser; true and the marked items after OK.
bool groupTabChoose(QWidget* owner, const char* caption, OYOBS& tree, const OYOBPTR& start, int startLevel,
                    const std::vector<OYOBPTR>& marks, std::vector<OYOBPTR>& chosen) {
    // The chooser opens at the given item if there is one, otherwise at the numeric start level.
    const classification::LevelOrItem level = start ? classification::LevelOrItem(start)
                                                    : classification::LevelOrItem(startLevel);
    classification::OSYSTEMPICKMULTIPLEDIALOG pick(owner, app::_T(caption, "DIALOG_CAPTION"), tree, level, nullptr,
                                                   marks);
    pick.SHOW();
    // On cancel the caller's vector stays untouched, so callers must test the result before they
    // store it.
    if (pick._XSIRC != 0) return false;
    chosen = pick._XAOBS;
    return true;
}

}  // namespace

SYMMANTABGROUPPROPDIALOG::SYMMANTABGROUPPROPDIALOG(SYMMANOWNER& owner) : SYMMANTABGROUPPROPWIN(owner) {
    setClassName("SYMMANTABGROUPPROPDIALOG");
    on("PBADDLAYER", gui::Event::Clicked, [this] { PBADDLAYER(); });
    on("PBSTRUCTLAYER", gui::Event::Clicked, [this] { PBSTRUCTLAYER(); });
    on("PBIMPORTLAYER", gui::Event::Clicked, [this] { PBIMPORTLAYER(); });
    on("PBADDTYPE", gui::Event::Clicked, [this] { PBADDTYPE(); });
    on("PBSTRUCTTYPE", gui::Event::Clicked, [this] { PBSTRUCTTYPE(); });
    on("PBADDAPP", gui::Event::Clicked, [this] { PBADDAPP(); });
    on("PBADDATT", gui::Event::Clicked, [this] { PBADDATT(); });
}

// Builds a new record each time, so changes made in the old one are lost unless SAVEDATA ran
// first. It also sets readOnly_, which ENABLECONTROLS reads, so the controls must be enabled after
// this call to match the item shown.
void SYMMANTABGROUPPROPDIALOG::DISPLAYDATA(const std::string& typeOz) {
    SYMMANOWNER& w = OWNER();
    OXSL* sl = w.OSL();
    const OYOBPTR ob = w.OCURRENTOB();
    if (!sl || !ob) {
        BLANKDATA();
        return;
    }
    readOnly_ = w.OOBS() && w.OOBS()->CHECKPROTECTED(common::trimSpaces(ob->_XCOZ));
    group_ = std::make_shared<OXSLSYMGROUP>(ob, sl->_XOLAYERS, sl->_XOTYPES, sl->_XOAPPS, sl->_XOATTS);
    auto& types = get<gui::ListView>("LVTYPES");
    group_->SETUPTYPESLV(types);
    group_->LAYERS2LB(get<gui::ListBox>("LBLAYER"));
    group_->TYPES2LV(types, false, typeOz);
    group_->APPS2LB(get<gui::ListBox>("LBAPP"));
    group_->ATTS2LB(get<gui::ListBox>("LBATT"));
}

// Dropping the record is what makes the page inert: SAVEDATA then returns false and the add
// handlers leave at once, so the emptied lists cannot overwrite an item.
void SYMMANTABGROUPPROPDIALOG::BLANKDATA() {
    group_.reset();
    get<gui::ListBox>("LBLAYER").clear();
    get<gui::ListView>("LVTYPES").deleteAll();
    get<gui::ListBox>("LBAPP").clear();
    get<gui::ListBox>("LBATT").clear();
}

// True says that a record was written to the item, not that its content differed.
bool SYMMANTABGROUPPROPDIALOG::SAVEDATA() {
    if (!group_) return false;
    group_->SAVE2OB();
    return true;
}

void SYMMANTABGROUPPROPDIALOG::ENABLECONTROLS() {
    for (const char* name : kGroupTabLists) control(name)->setEnabled(true);
    for (const char* name : kGroupTabDefine) control(name)->setEnabled(true);
    for (const char* name : kGroupTabChoose) control(name)->setEnabled(!readOnly_);
    control("PBIMPORTLAYER")->setEnabled(true);
}

void SYMMANTABGROUPPROPDIALOG::DISABLECONTROLS() {
    // The layer import from CAD stays at hand whatever is shown.
    for (const char* name : kGroupTabLists) control(name)->setEnabled(false);
    for (const char* name : kGroupTabDefine) control(name)->setEnabled(false);
    for (const char* name : kGroupTabChoose) control(name)->setEnabled(false);
}

// Maps the current row to the record's vector, which works only while the list shows the vector in
// its own order. Rows count from 1, so row 3 gives items[2]; row 0 (none chosen) or a row past the
// end gives null.
OYOBPTR SYMMANTABGROUPPROPDIALOG::currentOfList(const char* listName, const std::vector<OYOBPTR>& items) const {
    const auto& lb = get<gui::ListBox>(listName);
    const int row = lb.currentItemNo();
    if (row < 1 || row > static_cast<int>(items.size())) return nullptr;
    return items[static_cast<std::size_t>(row - 1)];
}

OYOBPTR SYMMANTABGROUPPROPDIALOG::currentLayer() const {
    return group_ ? currentOfList("LBLAYER", group_->_XALAYERS) : nullptr;
}

// Only a single selected row counts; with none or several selected there is no one type to start
// from, and the result is null.
OYOBPTR SYMMANTABGROUPPROPDIALOG::selectedType() const {
    const auto& lv = get<gui::ListView>("LVTYPES");
    const auto rows = lv.selectedItems();
    return rows.size() == 1 ? groupTabItemOfRow(lv, rows.front()) : nullptr;
}

void SYMMANTABGROUPPROPDIALOG::PBADDLAYER() {
    OXSL* sl = OWNER().OSL();
    if (!group_ || !sl || !sl->_XOLAYERS) return;
    std::vector<OYOBPTR> chosen;
    if (!groupTabChoose(window(), "Level wählen", *sl->_XOLAYERS, currentLayer(), 2, group_->_XALAYERS, chosen)) return;
    group_->SETLAYERS(chosen);
    group_->LAYERS2LB(get<gui::ListBox>("LBLAYER"));
}

// The selected type is taken before the chooser runs, because the refill rebuilds the rows. Its
// trimmed code then chooses the current row again; an empty code leaves that choice to TYPES2LV.
void SYMMANTABGROUPPROPDIALOG::PBADDTYPE() {
    OXSL* sl = OWNER().OSL();
    if (!group_ || !sl || !sl->_XOTYPES) return;
    const OYOBPTR before = selectedType();
    std::vector<OYOBPTR> chosen;
    if (!groupTabChoose(window(), "Ausführungsarten wählen", *sl->_XOTYPES, before, 2, group_->_XATYPES, chosen))
        return;
    group_->SETTYPES(chosen);
    group_->TYPES2LV(get<gui::ListView>("LVTYPES"), false, before ? common::trimSpaces(before->_XCOZ) : std::string());
}

void SYMMANTABGROUPPROPDIALOG::PBADDAPP() {
    OXSL* sl = OWNER().OSL();
    if (!group_ || !sl || !sl->_XOAPPS) return;
    std::vector<OYOBPTR> chosen;
    if (!groupTabChoose(window(), "Applikationen wählen", *sl->_XOAPPS, currentOfList("LBAPP", group_->_XAAPPS), 1,
                        group_->_XAAPPS, chosen))
        return;
    group_->SETAPPS(chosen);
    group_->APPS2LB(get<gui::ListBox>("LBAPP"));
}

void SYMMANTABGROUPPROPDIALOG::PBADDATT() {
    OXSL* sl = OWNER().OSL();
    if (!group_ || !sl || !sl->_XOATTS) return;
    std::vector<OYOBPTR> chosen;
    if (!groupTabChoose(window(), "Tags wählen", *sl->_XOATTS, currentOfList("LBATT", group_->_XAATTS), 1,
                        group_->_XAATTS, chosen))
        return;
    group_->SETATTS(chosen);
    group_->ATTS2LB(get<gui::ListBox>("LBATT"));
}

// Needs the library's layer tree but no group record; without a record the explorer simply gets no
// start item.
void SYMMANTABGROUPPROPDIALOG::PBSTRUCTLAYER() {
    OXSL* sl = OWNER().OSL();
    if (!sl || !sl->_XOLAYERS) return;
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->owned = sl->_XOLAYERS;
    request->start = currentLayer();
    const auto client = sl->layerDialogClient();
    request->client.mode = client.mode;
    request->client.check = client.check;
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    // A dialog that gave no outcome is treated like a cancelled one, so the layers are read again
    // in both cases.
    symmanLayersDefined(OWNER(), outcome && outcome->status == 0);
}

void SYMMANTABGROUPPROPDIALOG::PBSTRUCTTYPE() {
    OXSL* sl = OWNER().OSL();
    if (!sl || !sl->_XOTYPES) return;
    const OYOBPTR start = selectedType();
    // The code is copied as text because INITTYPES may read the table again, after which the old
    // item need not belong to the tree. DISPLAYDATA finds the row by this code.
    const std::string startOz = start ? common::trimSpaces(start->_XCOZ) : std::string();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->owned = sl->_XOTYPES;
    request->start = start;
    request->prepare = [](classification::OSYSTEMDIALOG& explorer) { objects::REGISTERSUBTYPEDIALOGS(explorer); };
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    // Edits the explorer did not confirm are dropped by reading the table again.
    if (!outcome || outcome->status != 0) sl->INITTYPES();
    // Saving comes first because DISPLAYDATA reads a new record from the item; the other order
    // would lose chosen entries that are not yet saved.
    SAVEDATA();
    DISPLAYDATA(startOz);
}

// Returns false when there is no record, and in that case does not reload the layers either.
bool SYMMANTABGROUPPROPDIALOG::LAYEREDITED(bool accepted) {
    if (!group_) return false;
    if (!accepted)
        if (OXSL* sl = OWNER().OSL()) sl->INITLAYERS();
    // The record is built again so that it refers to the layers as they are now.
    SAVEDATA();
    DISPLAYDATA();
    return true;
}

void symmanLayersDefined(SYMMANOWNER& w, bool accepted) {
    // The tree is read again once; both pages then refer to the same reloaded layers.
    if (!accepted)
        if (OXSL* sl = w.OSL()) sl->INITLAYERS();
    // Both pages get true although the explorer may have been cancelled, since the reload is
    // already done; passing false on would make each page read the tree again and leave the first
    // page with the earlier layers.
    if (SYMMANTAB* group = w.OTABGROUP()) group->LAYEREDITED(true);
    if (SYMMANTAB* lib = w.OTABLIB()) lib->LAYEREDITED(true);
}

}  // namespace tamo::symbols
