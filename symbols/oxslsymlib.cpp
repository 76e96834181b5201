/*
 * Turns the text blocks in a library item's memo into links between items and writes those links
 * back as text. The constructor copies the tag definitions, READFROMOB fills them and hangs the
 * replacement layers on the system layers, and SAVE2OB builds the memo again from both. The
 * replacement lists sit in the cargo of the system layer tree that was handed in, so reading one
 * library there displaces the lists of the one read before. READFROMOB has to run before SAVE2OB,
 * or the memo is replaced by whatever the trees hold at that moment.
 */
#include "symbols/oxslsymlib.h"

#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

using common::trimSpaces;

// The pointer reaches into the object held by the cargo, so it must not be kept across a call that
// replaces or clears that cargo.
const std::vector<OYOBPTR>* replacementLayers(const OYOB& systemLayer) {
    if (auto ref = systemLayer._XUCARGO.objectAs<LayerListRef>()) return &ref->layers;
    return nullptr;
}

// An empty vector is stored as a list too; GETLAYER and SAVE2OB treat it like a missing one.
void setReplacementLayers(OYOB& systemLayer, std::vector<OYOBPTR> layers) {
    auto ref = std::make_shared<LayerListRef>();
    ref->layers = std::move(layers);
    systemLayer._XUCARGO = Value(ref);
}

OYOBPTR tagLayerOf(const OYOB& tag) {
    if (auto ref = tag._XUCARGO.objectAs<ItemRef>()) return ref->item;
    return nullptr;
}

void setTagLayer(OYOB& tag, OYOBPTR layer) {
    if (!layer) {
        tag._XUCARGO = Value();
        return;
    }
    auto ref = std::make_shared<ItemRef>();
    ref->item = std::move(layer);
    tag._XUCARGO = Value(ref);
}

OXSLSYMLIB::OXSLSYMLIB(OYOBPTR libraryItem, OYOBSPTR systemLayerTree, OYOBSPTR layerTree, const OYOBSPTR& tagTree)
    : _XOLIBOB(std::move(libraryItem)),
      _XOSYSTEMLAYERTREE(std::move(systemLayerTree)),
      _XOLAYERTREE(std::move(layerTree)) {
    // The list is emptied before the copying, so it holds nothing but copies. READFROMOB writes
    // shortcut, layer and macro into them, which leaves the tags of the tag tree unchanged.
    _XOATTDEFS = std::make_unique<OYOBS>(std::string(), tagTree ? tagTree->_XOOSYSTEM : nullptr);
    _XOATTDEFS->_XAOBLIST.clear();
    if (tagTree)
        for (const auto& tag : tagTree->_XAOBLIST) _XOATTDEFS->_XAOBLIST.push_back(std::make_shared<OYOB>(*tag));
}

bool OXSLSYMLIB::READFROMOB() {
    // The old lists go first, even when there is no memo to read; otherwise a system layer the
    // memo does not name would keep the list of the library read before.
    if (_XOSYSTEMLAYERTREE)
        for (const auto& item : _XOSYSTEMLAYERTREE->_XAOBLIST) item->_XUCARGO = Value();
    if (!_XOLIBOB || !_XOLIBOB->_XUDATA.isText()) return true;
    const auto lines = common::MEMO2ARRAYCRLF(_XOLIBOB->_XUDATA.text());
    const std::size_t n = lines.size();
    auto at = [&](std::size_t i) { return trimSpaces(lines[i]); };
    auto seek = [](const OYOBSPTR& tree, const std::string& oz) { return tree ? tree->SEEKOB(oz) : nullptr; };
    std::size_t i = 0;
    // A memo that ends inside a block ends the reading there.
    while (i < n) {
        const std::string line = at(i);
        if (line == "[LAYER]" && i + 1 < n) {
            OYOBPTR systemLayer = seek(_XOSYSTEMLAYERTREE, at(i + 1));
            if (!systemLayer) {
                // Only the header is stepped over. The name and layer lines after it match no
                // header, so the last branch skips them one at a time.
                ++i;  // the rest of the block is passed over line by line
                continue;
            }
            std::vector<OYOBPTR> layers;
            std::size_t j = i + 2;
            // Names missing from the layer tree are dropped and the rest keep their memo order.
            // The end marker itself is left to the last branch of the outer loop.
            for (; j < n && at(j) != "[ENDLAYER]"; ++j)
                if (auto layer = seek(_XOLAYERTREE, at(j))) layers.push_back(layer);
            setReplacementLayers(*systemLayer, std::move(layers));
            i = j;
        } else if (line == "[ATTDEF]" && i + 1 < n) {
            OYOBPTR tag = _XOATTDEFS->SEEKOB(at(i + 1));
            if (!tag) {
                ++i;
                continue;
            }
            // The lines after the tag number are told apart by position alone: shortcut, layer,
            // macro. A layer name that is not found leaves the tag's cargo as it was.
            i += 2;
            if (i < n) tag->_XCSHORTCUT = at(i++);
            if (i < n) {
                if (auto layer = seek(_XOLAYERTREE, at(i))) setTagLayer(*tag, layer);
                ++i;
            }
            // A block whose end marker follows the layer line directly has no macro line and gets
            // "0".
            tag->_XCMACRO = "0";
            if (i < n && at(i) != "[ENDATTDEF]") tag->_XCMACRO = at(i++);
        } else {
            ++i;
        }
    }
    return true;
}

// The memo is built from nothing, so text outside the two kinds of block does not survive a save.
// Only the item's _XUDATA is set; no table is written here.
void OXSLSYMLIB::SAVE2OB() {
    std::string memo;
    auto put = [&memo](const std::string& line) { memo += line + "\r\n"; };
    if (_XOSYSTEMLAYERTREE)
        for (const auto& systemLayer : _XOSYSTEMLAYERTREE->_XAOBLIST) {
            const auto* layers = replacementLayers(*systemLayer);
            if (!layers || layers->empty()) continue;
            put("[LAYER]");
            put(systemLayer->_XCOZ);
            for (const auto& layer : *layers) put(layer->_XCOZ);
            put("[ENDLAYER]");
        }
    // Each tag takes six lines, with an empty one holding the place of a missing layer.
    // LibraryImport::wantedResources counts on this: it reads the layer three lines after
    // "[ATTDEF]" and jumps five lines to the end marker.
    for (const auto& tag : _XOATTDEFS->_XAOBLIST) {
        put("[ATTDEF]");
        put(tag->_XCOZ);
        put(tag->_XCSHORTCUT);
        const auto layer = tagLayerOf(*tag);
        put(layer ? layer->_XCOZ : std::string());
        put(tag->_XCMACRO.empty() ? std::string("0") : tag->_XCMACRO);
        put("[ENDATTDEF]");
    }
    if (_XOLIBOB) _XOLIBOB->_XUDATA = Value(memo);
}

std::string OXSLSYMLIB::COZ() const { return _XOLIBOB ? _XOLIBOB->_XCOBOZ : std::string(); }

// Only the stored shortcut is trimmed, so the name must come without outer blanks and in the same
// case; the first match wins.
OYOBPTR OXSLSYMLIB::SEEKSYSTEMLAYERBYNAME(std::string_view name) const {
    if (!_XOSYSTEMLAYERTREE) return nullptr;
    for (const auto& item : _XOSYSTEMLAYERTREE->_XAOBLIST)
        if (trimSpaces(item->_XCSHORTCUT) == name) return item;
    return nullptr;
}

OYOBPTR OXSLSYMLIB::SEEKATT(std::string_view tagNumber) const { return _XOATTDEFS->SEEKOB(tagNumber); }

OYOBPTR OXSLSYMLIB::SEEKATTLITERAL(std::string_view name) const {
    // This tag is made anew for each call and is not part of _XOATTDEFS, so SAVE2OB does not write
    // changes made to it. Its OZ is the system's with "0" added, "0050" when there is no system.
    if (name == "OX_3DPOS") {
        const auto& system = _XOATTDEFS->_XOOSYSTEM;
        const std::string systemOz = system ? system->_XCOZ : std::string("005");
        return std::make_shared<OYOB>(system, systemOz + "0", app::_T("3D-Position Symbol"), name, "");
    }
    const std::string wanted = trimSpaces(name);
    for (const auto& tag : _XOATTDEFS->_XAOBLIST)
        if (trimSpaces(tag->_XCSHORTCUT) == wanted) return tag;
    return nullptr;
}

OYOBPTR OXSLSYMLIB::GETLAYER(const OYOBPTR& systemLayer, QWidget* owner, bool answerCad, bool filterMode) {
    if (!systemLayer) return nullptr;
    const auto* layers = replacementLayers(*systemLayer);
    // A list whose layers have all gone from the layer tree counts as no list.
    if (!layers || layers->size() <= 1) {
        // With no usable list the system layer stands for itself; a single replacement is taken
        // without asking.
        OYOBPTR result = layers && !layers->empty() ? layers->front() : systemLayer;
        if (answerCad) {
            bool answered = false;
            // The parameters differ by kind of layer: a system layer sends shortcut and macro, a
            // replacement sends description and shortcut. Filter mode sends a cancel status
            // without parameters, yet the layer is still returned to the caller.
            if (filterMode)
                answered = app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
            else if (result == systemLayer)
                answered = app::OXCDPUTPARAMETERS(app::kStatusTerminate, {result->_XCSHORTCUT, result->_XCMACRO});
            else
                answered = app::OXCDPUTPARAMETERS(app::kStatusTerminate, {result->_XCDESCR, result->_XCSHORTCUT});
            // The CAD side got no answer: no layer, as after a cancelled choice.
            if (!answered) {
                app::NOTSAVED(app::handleOf(owner), app::exchangeFilePath());
                return nullptr;
            }
        }
        return result;
    }
    // The position is remembered per library, not per system layer. A 4 kept from a longer list
    // can therefore meet a list of two, and the range check below turns it into 1.
    const std::string key = "OXLAYER_PICK" + (_XOLIBOB ? _XOLIBOB->_XCOZ : std::string());
    int position = static_cast<int>(num::val(defaultText(key, "1")));
    if (position < 1 || position > static_cast<int>(layers->size())) position = 1;
    LayerChoice choice;
    for (const auto& layer : *layers) choice.layers.emplace_back(layer->_XCDESCR, layer);
    choice.position = position;
    choice.filterMode = filterMode;
    // Nothing is sent to the CAD side in this branch; answerCad is handed on to the dialog.
    const LayerChoiceResult picked = symbolDialogLinks().pickLayer(owner, answerCad, choice);
    if (!picked.confirmed || !picked.layer) return nullptr;
    // Reached only after a confirmed choice, so a cancelled dialog leaves the remembered position
    // alone.
    symbolSettings().SETDEFAULT(key, Value(std::to_string(picked.position)));
    return picked.layer;
}

bool OXSLSYMLIB::LAYERS2LB(gui::ListBox& listBox, const OYOB* systemLayer) const {
    listBox.clear();
    if (!systemLayer) return false;
    const auto* layers = replacementLayers(*systemLayer);
    if (!layers) return true;
    // The value of an entry is its position in the replacement list as text, counted from 1.
    for (std::size_t i = 0; i < layers->size(); ++i) listBox.addItem((*layers)[i]->_XCDESCR, std::to_string(i + 1));
    if (listBox.itemCount() > 0) listBox.setCurrentItemNo(listBox.itemCount());
    return true;
}

void OXSLSYMLIB::SYSTEMLAYERS2LV(gui::ListView& listView) const {
    listView.deleteAll();
    if (!_XOSYSTEMLAYERTREE) return;
    for (const auto& item : _XOSYSTEMLAYERTREE->_XAOBLIST) {
        gui::ListViewItem row;
        row.value = item;
        row.texts["LAYER_DESCR"] = item->_XCDESCR;
        row.texts["LAYER_NAME"] = item->_XCSHORTCUT;
        row.texts["LAYER_COLOR"] = item->_XCMACRO;
        listView.addItem(row);
    }
    if (listView.itemCount() > 0) listView.setCurrentItemNo(1);
}

void OXSLSYMLIB::ATTDEFS2LV(gui::ListView& listView, const OYOB* select) const {
    listView.deleteAll();
    int selected = 1;
    for (const auto& tag : _XOATTDEFS->_XAOBLIST) {
        gui::ListViewItem row;
        row.value = tag;
        row.texts["ATT_DESCR"] = tag->_XCDESCR;
        row.texts["ATT_NAME"] = tag->_XCSHORTCUT;
        if (auto layer = tagLayerOf(*tag)) row.texts["ATT_LAYER"] = layer->_XCDESCR;
        const int no = listView.addItem(row);
        // Compared by OZ and not by pointer: the rows hold this record's copies, so a tag taken
        // from the tag tree still finds its row. Without a match the first row is selected.
        if (select && trimSpaces(select->_XCOZ) == trimSpaces(tag->_XCOZ)) selected = no;
    }
    if (listView.itemCount() > 0) listView.setCurrentItemNo(selected);
}

}  // namespace tamo::symbols
