// The list views and list boxes of the cable master data.
#include <memory>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cables/cmtable.h"
#include "cables/oxkabelstamm.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

// Widths are given in characters and multiplied by this: 25 characters make a column of 150.
constexpr int kStammCharWidth = 6;

// One column of a catalogue list view. The name is the key under which BUILDLVITEM files its
// texts, so a renamed column stays empty until both sides agree.
struct StammColumn {
    const char* name;
    const char* caption;
    int chars;
    bool right = false;
};

void stammAddColumn(gui::ListView& lv, const StammColumn& c) {
    app::addListColumn(lv, {c.name, c.caption, c.chars * kStammCharWidth, c.right ? 1 : 0});
}

// Without a setup object the answer is false, so the match code and fill factor stay out of
// columns and rows alike.
bool stammUkEdition() {
    const app::OYSETUP* s = app::appObject();
    return s && s->_XLUK;
}

std::string stammNumberText(double v, int width, int decimals) {
    return common::trimSpaces(num::toText(v, width, decimals));
}

// Fills only the columns the list view has.
void stammKeepColumns(const gui::ListView& lv, gui::ListViewItem& item) {
    // Only the texts are pruned. The values map stays whole, so the row keeps its object even if
    // the key column is absent. erase yields the next iterator, which is why the loop header does
    // not advance.
    for (auto it = item.texts.begin(); it != item.texts.end();)
        it = lv.columnNo(it->first) == 0 ? item.texts.erase(it) : std::next(it);
}

}  // namespace

void OXKABELSTAMM::SETUPARTLV(gui::ListView& lv) {
    gui::setIconRowHeight(lv);
    stammAddColumn(lv, {"KABEL_NR", "Code", 6});
    if (stammUkEdition()) stammAddColumn(lv, {"KABEL_MATCHCODE", "Match", 7});
    stammAddColumn(lv, {"KABEL_ART", "Kabel-Art", 25});
}

// The fill factor column needs both a non-US edition and the UK flag. Names and number of columns
// may vary here because the fill routines drop texts without a column.
void OXKABELSTAMM::SETUPDIMLV(gui::ListView& lv) {
    const bool us = app::isUsEdition();
    gui::setIconRowHeight(lv);
    stammAddColumn(lv, {"KABEL_DIM", "Dimensionierung", us ? 20 : 12});
    stammAddColumn(lv, {"MM", us ? "Diameter [inch]" : "Durchmesser [mm]", 12, true});
    stammAddColumn(lv, {"KG", us ? "Weight [lbs/Mft]" : "Gewicht [kg/km]", 12, true});
    if (!us) {
        stammAddColumn(lv, {"KWHJEM", "Brandlast [kWh/m]", 12, true});
        if (stammUkEdition()) stammAddColumn(lv, {"FILLFACT", "Füllfaktor", 12, true});
    }
}

gui::ListViewItem OXKABELART::BUILDLVITEM(const std::shared_ptr<OXKABELART>& self) const {
    gui::ListViewItem item;
    item.texts["KABEL_NR"] = common::LEAD0(_XIKABEL_NR, 3);
    // The row shares the catalogue's object only if self really is this object. Otherwise it
    // carries a copy, and changes made through the row do not reach the catalogue.
    item.values["KABEL_NR"] = self && self.get() == this ? self : std::make_shared<OXKABELART>(*this);
    item.texts["KABEL_ART"] = common::trimSpaces(_XCKABEL_ART);
    if (stammUkEdition()) item.texts["KABEL_MATCHCODE"] = _XCMATCHCODE;
    return item;
}

gui::ListViewItem OXKABELDIM::BUILDLVITEM(const std::shared_ptr<OXKABELDIM>& self) const {
    const bool us = app::isUsEdition();
    gui::ListViewItem item;
    item.texts["KABEL_DIM"] = common::trimSpaces(_XCKABEL_DIM);
    item.values["KABEL_DIM"] = self && self.get() == this ? self : std::make_shared<OXKABELDIM>(*this);
    // US diameters are in inches and need three decimals; millimetres get one. The value itself is
    // not converted here.
    item.texts["MM"] = us ? stammNumberText(_XFMM, 6, 3) : stammNumberText(_XFMM, 5, 1);
    item.texts["KG"] = stammNumberText(_XFKG, 5, 0);
    item.texts["KWHJEM"] = stammNumberText(_XFKWHJEM, 5, 2);
    if (stammUkEdition()) item.texts["FILLFACT"] = stammNumberText(_XFFILLFACT, 10, 2);
    return item;
}

void OXKABELSTAMM::KABELART2LV(gui::ListView& lv, std::int32_t select) const {
    lv.deleteAll();
    int chosen = 0;
    for (const auto& t : _XAKABELARTEN) {
        gui::ListViewItem item = t->BUILDLVITEM(t);
        stammKeepColumns(lv, item);
        const int no = lv.addItem(item);
        if (t->_XIKABEL_NR == select) chosen = no;
    }
    // With no match the last row becomes current: of three types and a select of 0 that no type
    // carries, row 3 is chosen. If several types share the number, the last of them wins.
    if (lv.itemCount() > 0) lv.setCurrentItemNo(chosen > 0 ? chosen : lv.itemCount());
}

void OXKABELART::KABELDIM2LV(gui::ListView& lv, const std::string& select) const {
    lv.deleteAll();
    const std::string wanted = common::trimSpaces(select);
    int chosen = 0;
    for (const auto& d : _XAKABELDIMS) {
        gui::ListViewItem item = d->BUILDLVITEM(d);
        stammKeepColumns(lv, item);
        const int no = lv.addItem(item);
        // An empty select is compared too, so it finds a dimension whose text is blank; otherwise
        // the last row is taken.
        if (common::trimSpaces(d->_XCKABEL_DIM) == wanted) chosen = no;
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(chosen > 0 ? chosen : lv.itemCount());
}

void OXKABELSTAMM::KABELART2LB(gui::ListBox& lb, const std::string& select) const {
    lb.clear();
    const std::string wanted = common::trimSpaces(select);
    int chosen = 0;
    for (std::size_t i = 0; i < _XAKABELARTEN.size(); ++i) {
        // The stored value is the position at the time of filling. Sorting, adding or deleting
        // types afterwards makes the values point at other entries, so the box must be filled
        // again.
        const int no = lb.addItem(_XAKABELARTEN[i]->_XCKABEL_ART, std::to_string(i + 1));
        if (!wanted.empty() && common::trimSpaces(_XAKABELARTEN[i]->_XCKABEL_ART) == wanted) chosen = no;
    }
    // Unlike the list views, a list box falls back to its first entry. An empty select goes there
    // too, since it is not compared with the entries.
    if (lb.itemCount() > 0) lb.setCurrentItemNo(chosen > 0 ? chosen : 1);
}

void OXKABELART::KABELDIM2LB(gui::ListBox& lb, const std::string& select) const {
    lb.clear();
    const std::string wanted = common::trimSpaces(select);
    int chosen = 0;
    for (std::size_t i = 0; i < _XAKABELDIMS.size(); ++i) {
        // Same position scheme as in KABELART2LB, counted within this one type's dimensions.
        const int no = lb.addItem(_XAKABELDIMS[i]->_XCKABEL_DIM, std::to_string(i + 1));
        if (!wanted.empty() && common::trimSpaces(_XAKABELDIMS[i]->_XCKABEL_DIM) == wanted) chosen = no;
    }
    if (lb.itemCount() > 0) lb.setCurrentItemNo(chosen > 0 ? chosen : 1);
}

}  // namespace tamo::cables
