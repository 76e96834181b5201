// List boxes and list views that show ordering systems and their levels.
#include <map>
#include <memory>

#include "classification/classlinks.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace {

// Column widths are given in characters of the dialog font.
constexpr int kListCharWidth = 6;

// The image lists stay alive as long as the list view may show them.
gui::ImageList* freshImageList(const gui::ListView& view, const std::vector<std::string>& names) {
    // Static and keyed by the view's address, so a list outlives the call that built it. A second
    // call for the same view destroys its earlier list at the assignment below, so the caller must
    // hand the returned pointer to the view again.
    static std::map<const gui::ListView*, std::unique_ptr<gui::ImageList>> lists;
    auto list = std::make_unique<gui::ImageList>(16, 16);
    // The order of the names fixes the image numbers the rows use, counted from 1. Inserting a
    // name in the middle shifts all numbers behind it.
    for (const auto& name : names) list->addBitmap(name);
    auto& slot = lists[&view];
    slot = std::move(list);
    return slot.get();
}

// Removes the named columns before adding them, so setting up the same view twice gives no
// duplicates. A width of 6 characters becomes 6 * 6 = 36.
void setColumns(gui::ListView& view, const std::vector<std::pair<std::string, std::pair<std::string, int>>>& cols) {
    auto& links = classificationLinks();
    for (const auto& [name, column] : cols) view.removeColumn(name);
    for (const auto& [name, column] : cols)
        view.addColumn({name, links.translate(column.first, "LISTVIEW_COLUMN"), column.second * kListCharWidth, 0});
}

// The results are places in the name list of LEVELINFO2LV: class 20 gives 4, ICONUV, and class 22
// gives 11, BMPLINE. Class 0 and classes without a case, such as 25 and 36, fall back to 1, NAV1.
// Change both places together.
int imageOfClass(int classId) {
    switch (classId) {
    case 20: return 4;
    case 21: return 5;
    case 22: return 11;
    case 23: return 12;
    case 24: return 15;
    case 30: return 6;
    case 31: return 7;
    case 32: return 8;
    case 33: return 9;
    case 34: return 13;
    case 35: return 14;
    default: return 1;
    }
}

}  // namespace

namespace {

// List boxes and drop-down lists take the systems alike.
template <class Box>
bool systemsIntoBox(const std::vector<OYOSYSTEMPTR>& systems, Box& box, int selection, bool withNone, bool onlyPanels) {
    box.clear();
    // This entry comes first and moves the systems down by one, so the caller's selection has to
    // count it.
    if (withNone) box.addItem(classificationLinks().translate("<ohne>"), "");
    for (const auto& system : systems) {
        if (onlyPanels && num::val(system->GETAPPDATA("USPANEL")) == 0) continue;
        // The section number is stored because onlyPanels can skip systems, after which a place in
        // the box no longer matches a place in the vector.
        box.addItem(system->_XCDESCR, std::to_string(system->_XSIINDEX));
    }
    box.setCurrentItemNo(selection);
    return true;
}

}  // namespace

bool OYOSYSTEMS::OSYSTEMS2LB(gui::ListBox& listBox, int selection, bool withNone, bool onlyPanels) {
    return systemsIntoBox(_AOSYSTEMS, listBox, selection, withNone, onlyPanels);
}

bool OYOSYSTEMS::OSYSTEMS2LB(gui::ComboBox& box, int selection, bool withNone, bool onlyPanels) {
    return systemsIntoBox(_AOSYSTEMS, box, selection, withNone, onlyPanels);
}

// Run this before OSYSTEMS2LV, which fills rows but sets up neither columns nor images. The two
// names become image 1 (no marks) and image 2 (marks present).
bool OYOSYSTEMS::SETUPFILTERLV(gui::ListView& listView) {
    listView.setSmallImageList(freshImageList(listView, {"KXEMPTY", "KXDO"}));
    setColumns(listView, {{"OBFILTER_SYM", {"Filter", 6}}, {"OBFILTER_OSYSTEM", {"System", 30}}});
    return true;
}

bool OYOSYSTEMS::OSYSTEMS2LV(gui::ListView& listView, int selection) {
    auto& links = classificationLinks();
    const std::string station = links.workstationName();
    listView.deleteAll();
    for (const auto& system : _AOSYSTEMS) {
        gui::ListViewItem row;
        row.texts["OBFILTER_OSYSTEM"] = system->_XCDESCR;
        row.values["OBFILTER_OSYSTEM"] = system;
        // The count is kept per workstation and system; without a stored count the default 0 leads
        // to image 1.
        const double marks = links.getDefault(filterMarkKey(station, *system), Value(0)).numberOr(0);
        row.image = marks > 0 ? 2 : 1;
        listView.addItem(row);
    }
    listView.setCurrentItemNo(selection);
    return true;
}

OYOSYSTEM& OYOSYSTEM::LEVELS2LB(gui::ListBox& listBox) {
    listBox.clear();
    for (const auto& level : _ALEVELS) listBox.addItem(level->_XCDESCR, std::to_string(level->_XSILEVEL));
    return *this;
}

// Rebuilds the view in one of two shapes: one row per level, or, with fixed data items, one block
// of rows per first-level item. levelLimit acts on the first shape alone. _XOOZMASK must be set
// beforehand.
bool OYOSYSTEM::LEVELINFO2LV(gui::ListView& listView, int levelLimit) {
    auto* images = freshImageList(listView,
                                  {"NAV1", "NAV2", "KXOLMARK", "ICONUV", "ICONSS", "BMPBUILDING", "BMPBUILDINGLEVEL",
                                   "BMPBUILDINGAREA", "BMPBUILDINGROOM", "BMPBUILDINGROOMDEFINED", "BMPLINE",
                                   "BMPCLIENT", "BMPSCHACHT", "BMPTRASSE", "BMPCLIENTGROUP", "KXEMPTY"});
    listView.deleteAll();
    listView.setSmallImageList(images);
    setColumns(listView,
               {{"LEVEL_SYMBOL", {"Symbol", 7}}, {"LEVEL_DESCR", {"Bezeichnung", 25}}, {"LEVEL_NR", {"Stufe", 6}}});
    const auto& mask = *_XOOZMASK;
    const int levels = static_cast<int>(_ALEVELS.size());

    auto levelRow = [&](int k, const std::string& text, const std::string& firstPart, int classId) {
        gui::ListViewItem row;
        row.texts["LEVEL_NR"] = common::LEAD0(k, 2);
        row.values["LEVEL_NR"] = k;
        row.texts["LEVEL_DESCR"] = text;
        row.values["LEVEL_DESCR"] = firstPart;
        row.image = imageOfClass(classId);
        listView.addItem(row);
    };

    if (!HASDATAOZS()) {
        // With five levels a limit of 3 shows three rows, while 0 or 9 shows all five.
        const int last = (levelLimit <= 0 || levelLimit > levels) ? levels : levelLimit;
        std::string sample = "1";
        // The sample grows from "1" to "1.1" to "1.1.1", one part per level. With a first level
        // two digits wide, firstPart is "01" each time, and GETCLASSID picks the class by it.
        for (int k = 1; k <= last; ++k, sample += ".1") {
            const auto& level = *_ALEVELS[static_cast<std::size_t>(k - 1)];
            const std::string firstPart = mask.GETTITELOZPARTS(mask.TITELOZEXTERN2INTERN(sample), 1, 1);
            levelRow(k, level._XCDESCR, firstPart, level.GETCLASSID(firstPart));
        }
        return true;
    }

    std::vector<const OYOBDATA*> tops;
    for (const auto& data : _ADATA)
        if (mask.THISTITELSTUFIG(data._XCOZ) == 1) tops.push_back(&data);
    for (std::size_t t = 0; t < tops.size(); ++t) {
        const auto& data = *tops[t];
        gui::ListViewItem head;
        head.texts["LEVEL_NR"] = "00";
        // The value is the true level 1, although the text shows "00".
        head.values["LEVEL_NR"] = 1;
        head.texts["LEVEL_DESCR"] = data._XCDESCR;
        head.values["LEVEL_DESCR"] = data._XCOZ;
        head.image = 0;
        listView.addItem(head);
        // The sample OZ of a deeper level lies under this data item, so its first part is the item's.
        for (int k = 2; k <= levels; ++k) {
            const auto& level = *_ALEVELS[static_cast<std::size_t>(k - 1)];
            const std::string firstPart = mask.GETTITELOZPARTS(data._XCOZ, 1, 1);
            const int classId = level.GETCLASSID(firstPart);
            // Application data can rename a level by class: class 33 looks for IDSTRING_33, and
            // the level's own description serves when that is empty.
            std::string text = GETAPPDATA("IDSTRING_" + std::to_string(classId));
            if (text.empty()) text = level._XCDESCR;
            levelRow(k, text, firstPart, classId);
        }
        // A blank row separates two blocks and none follows the last. It carries no level values,
        // so code reading a row must expect them to be absent.
        if (t + 1 < tops.size()) {
            gui::ListViewItem gap;
            gap.image = 16;
            listView.addItem(gap);
        }
    }
    return true;
}

}  // namespace tamo::classification
