/*
 * Keeps the layers, types, applications and tags of one symbol group as four lists of tree items,
 * and fills list boxes and list views from them. READFROMOB resolves the memo lines of the group
 * item through the four trees, and SAVE2OB turns the lists back into lines. The SET methods change
 * the lists only, so SAVE2OB must follow before the group item knows of it. GETINSLAYER picks the
 * layer for inserting and remembers the user's choice for each group.
 */
#include "symbols/oxslsymgroup.h"
#include "symbols/symutil.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/values/settingslinks.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

using common::trimSpaces;

namespace {

using util::kCharWidth;
using util::keepImageList;

// Replaces the list's content: null items are skipped, and of several items with the same key the
// first stays, in the given order. The list is cleared before items are read, so a caller must not
// pass the same vector as both.
bool appendUnique(std::vector<OYOBPTR>& list, const std::vector<OYOBPTR>& items,
                  const std::function<std::string(const OYOB&)>& key) {
    list.clear();
    for (const auto& item : items) {
        if (!item) continue;
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&](const OYOBPTR& o) { return key(*o) == key(*item); });
        if (!known) list.push_back(item);
    }
    return true;
}

std::string none() { return app::settingsLinks().translate("<ohne>"); }

}  // namespace

OXSLSYMGROUP::OXSLSYMGROUP(OYOBPTR groupItem, OYOBSPTR layerTree, OYOBSPTR typeTree, OYOBSPTR appTree, OYOBSPTR attTree)
    : _XOGROUPOB(std::move(groupItem)),
      _XOLAYERTREE(std::move(layerTree)),
      _XOTYPETREE(std::move(typeTree)),
      _XOAPPTREE(std::move(appTree)),
      _XOATTTREE(std::move(attTree)) {
    READFROMOB();
}

// The first three characters of a line choose the tree and the rest is the item number sought in
// it: "002" followed by "15" looks for layer "15". Shorter lines, other prefixes, missing trees
// and items not found are passed over without a message, so a later SAVE2OB no longer writes them.
bool OXSLSYMGROUP::READFROMOB() {
    _XALAYERS.clear();
    _XATYPES.clear();
    _XAAPPS.clear();
    _XAATTS.clear();
    if (!_XOGROUPOB || !_XOGROUPOB->_XUDATA.isText()) return true;
    for (const auto& line : common::MEMO2ARRAYCRLF(_XOGROUPOB->_XUDATA.text())) {
        if (line.size() < 3) continue;
        const std::string system = line.substr(0, 3);
        const std::string item = line.substr(3);
        auto seek = [&](const OYOBSPTR& tree) { return tree ? tree->SEEKOB(item) : nullptr; };
        if (system == "002") {
            if (auto layer = seek(_XOLAYERTREE)) {
                // GETINSLAYER takes the colour from this field, so a layer without one gets the
                // default.
                if (layer->_XCSHORTCUT.empty()) layer->_XCSHORTCUT = KLAYERDEFAULTCOLOR;
                _XALAYERS.push_back(layer);
            }
        } else if (system == "003") {
            if (auto type = seek(_XOTYPETREE)) _XATYPES.push_back(type);
        } else if (system == "004") {
            if (auto app = seek(_XOAPPTREE)) _XAAPPS.push_back(app);
        } else if (system == "005") {
            if (auto att = seek(_XOATTTREE)) _XAATTS.push_back(att);
        }
    }
    return true;
}

// Writes layers, types, applications and tags in this order, whatever order the memo had. _XCOBOZ
// has to start with the three-character prefix, or READFROMOB could not assign the line. Items are
// used without a null test, since READFROMOB and the SET methods add no nulls.
void OXSLSYMGROUP::SAVE2OB() {
    std::string memo;
    for (const auto* list : {&_XALAYERS, &_XATYPES, &_XAAPPS, &_XAATTS})
        for (const auto& item : *list) memo += item->_XCOBOZ + "\r\n";
    if (_XOGROUPOB) _XOGROUPOB->_XUDATA = Value(memo);
}

// Layers count as the same by description, the text that GETINSLAYER hands on as the layer.
bool OXSLSYMGROUP::SETLAYERS(const std::vector<OYOBPTR>& items) {
    return appendUnique(_XALAYERS, items, [](const OYOB& o) { return o._XCDESCR; });
}
// Types are told apart by short text, so two types with different numbers but the same short text
// leave only the first.
bool OXSLSYMGROUP::SETTYPES(const std::vector<OYOBPTR>& items) {
    return appendUnique(_XATYPES, items, [](const OYOB& o) { return o._XCSHORTCUT; });
}
bool OXSLSYMGROUP::SETAPPS(const std::vector<OYOBPTR>& items) {
    return appendUnique(_XAAPPS, items, [](const OYOB& o) { return o._XCOZ; });
}
bool OXSLSYMGROUP::SETATTS(const std::vector<OYOBPTR>& items) {
    return appendUnique(_XAATTS, items, [](const OYOB& o) { return o._XCOZ; });
}

void OXSLSYMGROUP::LAYERS2LB(gui::ListBox& listBox, int position) const {
    listBox.clear();
    for (std::size_t i = 0; i < _XALAYERS.size(); ++i) listBox.addItem(_XALAYERS[i]->_XCDESCR, std::to_string(i + 1));
    const int count = listBox.itemCount();
    if (count == 0) return;
    // Positions wrap round: with 3 layers, 0 selects the third, 4 selects the first and 2 stays 2.
    if (position <= 0)
        position = count;
    else if (position > count)
        position = 1;
    listBox.setCurrentItemNo(position);
}

void OXSLSYMGROUP::APPS2LB(gui::ListBox& listBox) const {
    listBox.clear();
    for (const auto& app : _XAAPPS) listBox.addItem(app->_XCDESCR, app->_XCOZ);
    if (listBox.itemCount() > 0) listBox.setCurrentItemNo(listBox.itemCount());
}

void OXSLSYMGROUP::ATTS2LB(gui::ListBox& listBox) const {
    listBox.clear();
    for (const auto& att : _XAATTS) listBox.addItem(att->_XCDESCR, att->_XCOZ);
    if (listBox.itemCount() > 0) listBox.setCurrentItemNo(listBox.itemCount());
}

// Returns the 1-based row of the type, shifted by one when the "none" row stands first. The second
// type gives 2, or 3 with that row. An unknown type gives 0, or 1 for the "none" row. If a number
// occurs twice, the last one counts.
int OXSLSYMGROUP::GETTYPEINDEX(std::string_view typeOz, bool withNone) const {
    int found = 0;
    for (std::size_t i = 0; i < _XATYPES.size(); ++i)
        if (trimSpaces(_XATYPES[i]->_XCOZ) == trimSpaces(typeOz)) found = static_cast<int>(i) + 1;
    if (found == 0) return withNone ? 1 : 0;
    return withNone ? found + 1 : found;
}

void OXSLSYMGROUP::TYPES2LB(gui::ListBox& listBox, bool withNone, std::string_view typeOz) const {
    listBox.clear();
    if (withNone) listBox.addItem("-\t" + none());
    for (const auto& type : _XATYPES) listBox.addItem(type->_XCSHORTCUT + "\t" + type->_XCDESCR, type->_XCOZ);
    const int count = listBox.itemCount();
    if (count == 0) return;
    const int index = GETTYPEINDEX(typeOz, withNone);
    // Index 0 occurs only without the "none" row; the last type is then selected.
    listBox.setCurrentItemNo(index > 0 ? index : count);
}

// Rows must stand in the order of _XATYPES with the "none" row first, because GETTYPEINDEX
// computes the row from that order. The "none" row has no value, which tells it apart from a type.
void OXSLSYMGROUP::TYPES2LV(gui::ListView& listView, bool withNone, std::string_view typeOz) const {
    listView.deleteAll();
    if (withNone) {
        gui::ListViewItem row;
        row.texts["TYPES_CAD"] = "-";
        row.texts["TYPES_DESCR"] = none();
        listView.addItem(row);
    }
    for (const auto& type : _XATYPES) {
        gui::ListViewItem row;
        row.texts["TYPES_CAD"] = type->_XCSHORTCUT;
        row.texts["TYPES_DESCR"] = type->_XCDESCR;
        row.value = type;
        listView.addItem(row);
    }
    const int count = listView.itemCount();
    if (count == 0) return;
    const int index = GETTYPEINDEX(typeOz, withNone);
    listView.setCurrentItemNo(index > 0 ? index : count);
}

// Existing columns are removed first, so calling this again does not double them. The column names
// must match the text keys that TYPES2LV fills.
void OXSLSYMGROUP::SETUPTYPESLV(gui::ListView& listView) const {
    auto& links = app::settingsLinks();
    listView.setSmallImageList(keepImageList(listView, std::make_unique<gui::ImageList>(1, 16)));
    while (listView.columnCount() > 0) listView.removeColumn(listView.column(1).name);
    listView.addColumn({"TYPES_CAD", links.translate("CAD"), 8 * kCharWidth, 0});
    listView.addColumn({"TYPES_DESCR", links.translate("Kurztext"), 25 * kCharWidth, 0});
}

// Blanks are trimmed from the stored number only; the code passed in must come without them.
bool OXSLSYMGROUP::APPDEFINED(std::string_view code) const {
    return std::any_of(_XAAPPS.begin(), _XAAPPS.end(), [&](const OYOBPTR& o) { return trimSpaces(o->_XCOZ) == code; });
}

bool OXSLSYMGROUP::ATTDEFINED(std::string_view tagNumber) const {
    return std::any_of(_XAATTS.begin(), _XAATTS.end(),
                       [&](const OYOBPTR& o) { return trimSpaces(o->_XCOZ) == tagNumber; });
}

// No layers leaves layer and colour empty and still succeeds; a single layer is taken without
// asking. Only with two or more does the dialog open, starting at the position last confirmed for
// this group, or 1.
bool OXSLSYMGROUP::GETINSLAYER(QWidget* owner, bool calledByCad) {
    if (_XALAYERS.empty()) {
        _XCINSLAYER.clear();
        _XCINSCOLOR.clear();
        return true;
    }
    if (_XALAYERS.size() == 1) {
        _XCINSLAYER = _XALAYERS.front()->_XCDESCR;
        _XCINSCOLOR = _XALAYERS.front()->_XCSHORTCUT;
        return true;
    }
    const std::string key = "OXSL_LAYER_PICK" + (_XOGROUPOB ? _XOGROUPOB->_XCOZ : std::string());
    LayerChoice choice;
    choice.group = this;
    choice.position = static_cast<int>(num::val(defaultText(key, "1")));
    const LayerChoiceResult picked = symbolDialogLinks().pickLayer(owner, calledByCad, choice);
    // On cancel the previous layer, colour and remembered position stay as they were.
    if (!picked.confirmed || !picked.layer) return false;
    symbolSettings().SETDEFAULT(key, Value(std::to_string(picked.position)));
    _XCINSLAYER = picked.layer->_XCDESCR;
    _XCINSCOLOR = picked.layer->_XCSHORTCUT;
    return true;
}

std::string OXSLSYMGROUP::CDESCR() const { return _XOGROUPOB ? _XOGROUPOB->_XCDESCR : std::string(); }

}  // namespace tamo::symbols
