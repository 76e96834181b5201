// The lists of a panel schedule: the two slot lists, the sum list and the
// breaker, breaker-type and circuit-type choices.
#include <memory>

#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "boards/oxvgtypes.h"
#include "boards/panels/uspanel.h"
#include "common/numtext.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

namespace {

// Column widths are given in characters of the dialog font.
constexpr int kCharWidth = 6;

// Converts characters to pixels: 4 characters give 24, 14 give 84.
void addColumn(gui::ListView& lv, const std::string& name, int chars, const std::string& caption, int align) {
    app::addListColumn(lv, {name, caption, chars * kCharWidth, align});
}

// Works for list boxes and combo boxes alike and leaves other controls untouched. Clearing first
// keeps a second call from doubling the entries.
void fillBox(gui::Control& box, const std::vector<std::pair<std::string, std::string>>& entries) {
    if (auto* lb = dynamic_cast<gui::ListBox*>(&box)) {
        lb->clear();
        for (const auto& [text, value] : entries) lb->addItem(text, value);
    } else if (auto* cb = dynamic_cast<gui::ComboBox*>(&box)) {
        cb->clear();
        for (const auto& [text, value] : entries) cb->addItem(text, value);
    }
}

// Text and value are the same, so the string stored in a slot is the one shown, and it can be
// found again by value.
std::vector<std::pair<std::string, std::string>> collectionEntries(app::OYINIFILE& ini, const std::string& section) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& v : ini.GETCOLLECTION(section, false, true)) entries.emplace_back(v.textOr(), v.textOr());
    return entries;
}

}  // namespace

// The keys must equal the column names given in SETUPLV. PANEL_SYM has no text here because
// BUILDLVITEM supplies its pictures.
std::map<std::string, std::string> USPANELSLOT::lvTexts(bool us) const {
    std::map<std::string, std::string> t;
    t["PANEL_SLOT"] = std::to_string(us ? _XISLOT : _XIWAY);
    t["PANEL_BREAKER"] = _XIBREAKERPOLES > 0 ? _XCBREAKER : "-";
    const char* names[] = {"PANEL_A", "PANEL_B", "PANEL_C"};
    const double loads[] = {_XFA, _XFB, _XFC};
    // The load appears under the slot's own phase and the others get a dash: phase 2 gives "-",
    // the B load, "-". A phase outside 1 to 3 gives three dashes.
    for (int p = 1; p <= 3; ++p) t[names[p - 1]] = p == _XIPHASE ? USPANELFORMATLOAD(loads[p - 1]) : "-";
    t["PANEL_CIRC"] = _XCCIRCNAME;
    t["PANEL_LOAD"] = _XCCIRCLOAD;
    return t;
}

void USPANEL::SETUPLV(gui::ListView& list) const {
    // Numbered as the position codes name them: 1 empty, 2 a circuit, 3 to 5
    // the slots of a breaker, 6 a single pole; 7 and 8 are kept in the list.
    auto images = std::make_shared<gui::ImageList>(16, 16);
    // The order fixes the image numbers, so inserting or moving a name would give slots the wrong
    // picture.
    for (const char* name :
         {"KXEMPTY", "PNL_CIRC1", "PNL_CIRC31", "PNL_CIRC32", "PNL_CIRC33", "PNL_CIRC11", "PNL_CIRC21", "PNL_CIRC22"})
        images->addBitmap(name);
    // The list receives plain pointers. The keeper's shared pointers hold the images after this
    // function returns.
    auto& keeper = gui::keptImageLists(list);
    keeper.images = images;
    keeper.states = images;
    list.setSmallImageList(images.get());
    list.setStateImageList(images.get());
    addColumn(list, "PANEL_SYM", 4, "", 0);
    addColumn(list, "PANEL_SLOT", 4, "Slot", 2);
    addColumn(list, "PANEL_BREAKER", 4, "Brkr", 2);
    addColumn(list, "PANEL_A", 6, "A", 2);
    addColumn(list, "PANEL_B", 6, "B", 2);
    addColumn(list, "PANEL_C", 6, "C", 2);
    addColumn(list, "PANEL_CIRC", 10, "Circuit Name", 0);
    addColumn(list, "PANEL_LOAD", 14, "Load", 0);
}

// Picture and state picture both derive from the slot's position code; the edition flag affects
// the texts only.
void USPANEL::BUILDLVITEM(const USPANELSLOT& slot, gui::ListView& list, bool us) {
    gui::ListViewItem item;
    item.texts = slot.lvTexts(us);
    item.image = positionImage(slot._XICIRCUIT);
    item.stateImage = positionStateImage(slot._XICIRCUIT);
    list.addItem(item);
}

// The split must mirror USPANELDIALOG::GETSLOTINDEX, which computes a slot number from the row
// alone. That holds while _XASLOTS is in ascending order without gaps: slots 1, 3, 5 become rows
// 1, 2, 3 of the first list.
void USPANEL::SLOTS2LVS(gui::ListView& first, gui::ListView& second) const {
    first.deleteAll();
    second.deleteAll();
    if (app::isUsEdition()) {
        for (const auto& s : _XASLOTS) BUILDLVITEM(*s, s->_XISLOT % 2 == 1 ? first : second, true);
    } else if (panelLayoutUk()) {
        // The slot number decides the list even though the row shows _XIWAY. Slot 22 becomes row 1
        // of the second list, matching row + 21.
        for (const auto& s : _XASLOTS) BUILDLVITEM(*s, s->_XISLOT <= 21 ? first : second, false);
    }
}

// The type number travels as text; the slot dialog turns it back into a number on OK.
void USPANEL::BREAKERPOLES2LB(gui::Control& box) const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& t : breakerTypes()) entries.emplace_back(t.text, std::to_string(t.value));
    fillBox(box, entries);
}

// Needs _XOPANELINI to be set, as does CIRCUITTYPES2LB.
void USPANEL::BREAKERS2LB(const std::string& kind, gui::Control& box) const {
    fillBox(box, collectionEntries(*_XOPANELINI, "Breaker_" + kind));
}

void USPANEL::CIRCUITTYPES2LB(gui::Control& box) const {
    fillBox(box, collectionEntries(*_XOPANELINI, "Circuit_Types"));
}

// Builds one column per load type between the phase and the fixed columns. A type with id 3 gets
// the column SUM_3, and the rows from sumRows are matched to columns by such names.
void USPANEL::SETUPSUMLV(gui::ListView& list) const {
    auto& keeper = gui::keptImageLists(list);
    // No pictures are added; the keeper still has to hold the list because the control gets a
    // plain pointer to it.
    keeper.images = std::make_shared<gui::ImageList>(16, 16);
    list.setSmallImageList(keeper.images.get());
    addColumn(list, "SUM_PHASE", 6, "Phase", 2);
    const OXVGTYPES classes;
    for (const auto& id : _XALOADTYPES) {
        const int n = static_cast<int>(num::val(id));
        // A class the consumer classes do not know gets no column.
        if (const auto type = classes.GETTYPEBYID(n))
            addColumn(list, "SUM_" + std::to_string(n), 12, type->_XCDESCR, 2);
    }
    // The fixed columns come after the load types, which keeps the totals at the right however
    // many types there are.
    addColumn(list, "SUM_0", 12, "Other", 2);
    addColumn(list, "SUM_ADDITIONAL", 12, "Additional", 2);
    addColumn(list, "SUM_SPACE1", 6, "", 2);
    addColumn(list, "SUM_TOTAL", 12, "Total", 2);
    addColumn(list, "SUM_TOTAL_DEMAND", 12, "Demand", 2);
}

// The rows are computed before the list is cleared, then replace the old ones completely.
// SETUPSUMLV must have created the columns.
void USPANEL::fillSumList(gui::ListView& list, bool thresholdAware) {
    const auto rows = sumRows(thresholdAware);
    list.deleteAll();
    for (const auto& row : rows) {
        gui::ListViewItem item;
        item.texts = row;
        list.addItem(item);
    }
}

// This and SUMS2LVNEW differ only in the flag handed to sumRows.
void USPANEL::SUMS2LV(gui::ListView& list) { fillSumList(list, false); }
void USPANEL::SUMS2LVNEW(gui::ListView& list) { fillSumList(list, true); }

}  // namespace tamo::boards
