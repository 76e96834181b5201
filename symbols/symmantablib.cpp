/*
 * Shows the system layers with their replacement layers, and the library's tag definitions, from a
 * record built for the current library item. The selected system layer and tag are cached and
 * steer the replacement list, the buttons and the edit handlers. Edits change the items in memory
 * and refill the lists; SAVEDATA lets the record write them to the library item. When the layer
 * tree changes, the page saves, builds the record again and refills, in that order, so that
 * pending edits survive.
 */
#include "symbols/symmantablib.h"

#include <QDialog>
#include <any>

#include "app/ui/laterdialog.h"

#include "app/text/translator.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "symbols/oxsl.h"
#include "symbols/symmanattedit.h"
#include "symbols/symmantabgroup.h"

namespace tamo::symbols {

namespace {

// With several rows selected the first one counts. An empty selection, or a row whose value is of
// another type, gives null.
OYOBPTR libTabItemOfFirstSelected(const gui::ListView& lv) {
    const auto rows = lv.selectedItems();
    const gui::ListViewItem* item = rows.empty() ? nullptr : lv.itemRef(rows.front());
    if (!item) return nullptr;
    if (const auto* p = std::any_cast<OYOBPTR>(&item->value)) return *p;
    return nullptr;
}

}  // namespace

SYMMANTABLIBPROPDIALOG::SYMMANTABLIBPROPDIALOG(SYMMANOWNER& owner) : SYMMANTABLIBPROPWIN(owner) {
    setClassName("SYMMANTABLIBPROPDIALOG");
    // The list views are set up here only, so the owner must already hold its library when the
    // page is created for this to happen.
    if (OXSL* sl = owner.OSL()) sl->SETUPLIBLVS(get<gui::ListView>("LVLAYER"), get<gui::ListView>("LVATT"));
    on("PBADDLAYER", gui::Event::Clicked, [this] { PBADDLAYER(); });
    on("PBSTRUCTLAYER", gui::Event::Clicked, [this] { PBSTRUCTLAYER(false); });
    on("PBSTRUCTLAYER2", gui::Event::Clicked, [this] { PBSTRUCTLAYER(true); });
    on("PBEDITATT", gui::Event::Clicked, [this] { PBEDITATT(); });
}

void SYMMANTABLIBPROPDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    SYMMANTABLIBPROPWIN::controlEvent(c, ev);
    // Clicks reach DISPATCHLVS through the base; keys arrive as selection changes.
    if (ev == gui::Event::SelectionChanged && (c.name() == "LVLAYER" || c.name() == "LVATT")) DISPATCHLVS(c.name());
}

// Looks up the library item by the owner's current library code and reads its data at once. If the
// library, the code or the item is missing, the record becomes null, which the other methods take
// as "no library shown".
void SYMMANTABLIBPROPDIALOG::buildRecord() {
    SYMMANOWNER& w = OWNER();
    OXSL* sl = w.OSL();
    const OYOBPTR libItem = w.OOBS() && w.CCURRENTLIB() ? w.OOBS()->SEEKOB(*w.CCURRENTLIB()) : nullptr;
    if (!sl || !libItem) {
        lib_.reset();
        return;
    }
    lib_ = std::make_shared<OXSLSYMLIB>(libItem, sl->_XOSYSTEMLAYERS, sl->_XOLAYERS, sl->_XOATTS);
    lib_->READFROMOB();
}

void SYMMANTABLIBPROPDIALOG::DISPLAYDATA() {
    SYMMANOWNER& w = OWNER();
    const OYOBPTR ob = w.OCURRENTOB();
    // Protection is checked for the owner's current item, while the record belongs to the current
    // library. Without a current item the page counts as writable.
    readOnly_ = ob && w.OOBS() && w.OOBS()->CHECKPROTECTED(common::trimSpaces(ob->_XCOZ));
    buildRecord();
    auto& layers = get<gui::ListView>("LVLAYER");
    auto& tags = get<gui::ListView>("LVATT");
    if (!lib_) {
        layers.deleteAll();
        tags.deleteAll();
        get<gui::ListBox>("LBLAYER").clear();
        // With the lists empty this sets both cached items to null, so that MODECONTROLS disables
        // the two edit buttons.
        SETCURRENTOB();
        MODECONTROLS();
        return;
    }
    lib_->SYSTEMLAYERS2LV(layers);
    // The replacement list is filled from systemLayer_, so the new selection must be read before
    // fillReplacements runs; otherwise the box would show the layers of the previous system layer.
    systemLayer_ = libTabItemOfFirstSelected(layers);
    fillReplacements();
    lib_->ATTDEFS2LV(tags);
    SETCURRENTOB();
    MODECONTROLS();
}

void SYMMANTABLIBPROPDIALOG::fillReplacements() {
    auto& lb = get<gui::ListBox>("LBLAYER");
    if (lib_)
        lib_->LAYERS2LB(lb, systemLayer_.get());
    else
        lb.clear();
}

// List rows count from 1 and the vector from 0, so row 2 gives element 1. No system layer, no
// replacements or no chosen row gives null.
OYOBPTR SYMMANTABLIBPROPDIALOG::currentReplacement() const {
    const auto* layers = systemLayer_ ? replacementLayers(*systemLayer_) : nullptr;
    const int row = get<gui::ListBox>("LBLAYER").currentItemNo();
    if (!layers || row < 1 || row > static_cast<int>(layers->size())) return nullptr;
    return (*layers)[static_cast<std::size_t>(row - 1)];
}

// Must run after each refill or selection change, because handlers and MODECONTROLS use the cached
// items and do not ask the list views.
void SYMMANTABLIBPROPDIALOG::SETCURRENTOB() {
    systemLayer_ = libTabItemOfFirstSelected(get<gui::ListView>("LVLAYER"));
    tag_ = libTabItemOfFirstSelected(get<gui::ListView>("LVATT"));
}

void SYMMANTABLIBPROPDIALOG::DISPATCHLVS(const std::string& listViewName) {
    SETCURRENTOB();
    // A change in the tag list leaves the replacements alone, so their current row is kept.
    if (listViewName == "LVLAYER") fillReplacements();
    MODECONTROLS();
}

bool SYMMANTABLIBPROPDIALOG::SAVEDATA() {
    if (!lib_) return false;
    lib_->SAVE2OB();
    return true;
}

// Each edit button needs a selected item of its own list and a writable page. ENABLECONTROLS calls
// this last, so it does not enable them wholesale.
void SYMMANTABLIBPROPDIALOG::MODECONTROLS() {
    control("PBADDLAYER")->setEnabled(systemLayer_ && !readOnly_);
    control("PBEDITATT")->setEnabled(tag_ && !readOnly_);
}

void SYMMANTABLIBPROPDIALOG::ENABLECONTROLS() {
    for (const char* name : {"FTLAYER", "FTATT", "LVLAYER", "LVATT", "PBSTRUCTLAYER"}) control(name)->setEnabled(true);
    MODECONTROLS();
}

void SYMMANTABLIBPROPDIALOG::DISABLECONTROLS() {
    // The replacement heading, its list and the tag's "Definieren ..." stay as they are.
    for (const char* name : {"FTLAYER", "FTATT", "LVLAYER", "LVATT", "PBADDLAYER", "PBSTRUCTLAYER", "PBEDITATT"})
        control(name)->setEnabled(false);
}

void SYMMANTABLIBPROPDIALOG::PBADDLAYER() {
    OXSL* sl = OWNER().OSL();
    if (!lib_ || !systemLayer_ || !sl || !sl->_XOLAYERS) return;
    const OYOBPTR start = currentReplacement();
    const classification::LevelOrItem level = start ? classification::LevelOrItem(start)
                                                    : classification::LevelOrItem(2);
    // The present replacements are passed as marks. A system layer without any gives null, and the
    // chooser then starts with an empty set.
    const auto* marks = replacementLayers(*systemLayer_);
    classification::OSYSTEMPICKMULTIPLEDIALOG pick(window(), app::_T("Level wählen", "DIALOG_CAPTION"), *sl->_XOLAYERS,
                                                   level, nullptr, marks ? *marks : std::vector<OYOBPTR>{});
    pick.SHOW();
    if (pick._XSIRC != 0) return;
    setReplacementLayers(*systemLayer_, pick._XAOBS);
    fillReplacements();
    SETCURRENTOB();
}

void SYMMANTABLIBPROPDIALOG::PBSTRUCTLAYER(bool forTag) {
    OXSL* sl = OWNER().OSL();
    if (!sl || !sl->_XOLAYERS) return;
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->owned = sl->_XOLAYERS;
    // The same explorer serves two buttons: one starts at the selected tag's layer, the other at
    // the selected replacement. Null means no start item.
    request->start = forTag ? (tag_ ? tagLayerOf(*tag_) : nullptr) : currentReplacement();
    const auto client = sl->layerDialogClient();
    request->client.mode = client.mode;
    request->client.check = client.check;
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    symmanLayersDefined(OWNER(), outcome && outcome->status == 0);
}

void SYMMANTABLIBPROPDIALOG::PBEDITATT() {
    OXSL* sl = OWNER().OSL();
    if (!lib_ || !tag_ || !sl || !sl->_XOLAYERS) return;
    SYMMANATTEDITDIALOG dlg(window(), false, *tag_, *sl->_XOLAYERS);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    // Applied only after OK, directly to the tag item. The hidden flag is kept in _XCMACRO as "1"
    // or "0". The library item gets these values when SAVEDATA runs.
    tag_->_XCSHORTCUT = dlg._XCATTNAME;
    setTagLayer(*tag_, dlg._XOLAYER);
    tag_->_XCMACRO = dlg._XLHIDDEN ? "1" : "0";
    lib_->ATTDEFS2LV(get<gui::ListView>("LVATT"), tag_.get());
    SETCURRENTOB();
}

bool SYMMANTABLIBPROPDIALOG::LAYEREDITED(bool accepted) {
    if (!accepted)
        if (OXSL* sl = OWNER().OSL()) sl->INITLAYERS();
    // Checked after the reload, so that a call with false refreshes the library's layers even when
    // this page has no record.
    if (!lib_) return true;
    // The record is built again so that replacements and tag layers refer to
    // the layers as they are now.
    SAVEDATA();
    // If the refill below raises a selection event, SETCURRENTOB replaces tag_; this second shared
    // pointer keeps the item alive while its raw pointer is in use.
    const OYOBPTR keepTag = tag_;
    buildRecord();
    fillReplacements();
    if (lib_) lib_->ATTDEFS2LV(get<gui::ListView>("LVATT"), keepTag.get());
    SETCURRENTOB();
    MODECONTROLS();
    return true;
}

}  // namespace tamo::symbols
