#pragma once
// The library record: for one symbol library (a level-1 item of the library
// tree) the CAD layers that replace each system layer, and its own
// definition of every tag. Both live as text blocks in the library item's
// data memo.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/value.h"

class QWidget;

namespace tamo::gui {
class ListBox;
class ListView;
}  // namespace tamo::gui

namespace tamo::symbols {

using classification::OYOB;
using classification::OYOBPTR;
using classification::OYOBS;
using OYOBSPTR = std::shared_ptr<OYOBS>;

// The replacement layers a system-layer item carries in its cargo.
struct LayerListRef : tamo::Object {
    std::vector<OYOBPTR> layers;
    std::string className() const override { return "LAYERLIST"; }
};
// The tag layer a tag definition carries in its cargo.
struct ItemRef : tamo::Object {
    OYOBPTR item;
    std::string className() const override { return "ITEMREF"; }
};

// The replacement list of a system layer; nullptr when it has none.
const std::vector<OYOBPTR>* replacementLayers(const OYOB& systemLayer);
void setReplacementLayers(OYOB& systemLayer, std::vector<OYOBPTR> layers);
// The tag layer of a tag definition; nullptr for none (the symbol's own layer).
OYOBPTR tagLayerOf(const OYOB& tag);
void setTagLayer(OYOB& tag, OYOBPTR layer);

class OXSLSYMLIB {
public:
    // Copies every tag of the tag tree into the record's own definitions;
    // the data memo is not read.
    OXSLSYMLIB(OYOBPTR libraryItem, OYOBSPTR systemLayerTree, OYOBSPTR layerTree, const OYOBSPTR& tagTree);

    bool READFROMOB();
    void SAVE2OB();
    std::string COZ() const;
    OYOBPTR SEEKSYSTEMLAYERBYNAME(std::string_view name) const;
    OYOBPTR SEEKATT(std::string_view tagNumber) const;
    OYOBPTR SEEKATTLITERAL(std::string_view name) const;
    // The layer to use for the system layer; nullptr only when the user cancels.
    OYOBPTR GETLAYER(const OYOBPTR& systemLayer, QWidget* owner = nullptr, bool answerCad = true,
                     bool filterMode = false);
    bool LAYERS2LB(gui::ListBox& listBox, const OYOB* systemLayer) const;
    void SYSTEMLAYERS2LV(gui::ListView& listView) const;
    void ATTDEFS2LV(gui::ListView& listView, const OYOB* select = nullptr) const;

    std::int16_t _XSIRC = 0;
    OYOBPTR _XOLIBOB;
    OYOBSPTR _XOSYSTEMLAYERTREE;
    OYOBSPTR _XOLAYERTREE;
    std::unique_ptr<OYOBS> _XOATTDEFS;
};
using OXSLSYMLIBPTR = std::shared_ptr<OXSLSYMLIB>;

}  // namespace tamo::symbols
