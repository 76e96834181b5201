/*
 * Lets the user choose which resource items are copied into a library. Each item's _XUCARGO
 * carries data both ways: on entry it is nil for a new item or holds what the library already has,
 * and DISPLAYDATA replaces it with a flag, true for copy and false for leave. MARK then changes
 * flag and row picture together. The items are held by pointer, so the flags are the result that
 * remains once the dialog is gone.
 */
#include "symbols/oxslresmerge.h"

#include <QDialog>

#include "app/text/translator.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "platform/gui/controls.h"
#include "symbols/oxslupdate.h"

namespace tamo::symbols {

namespace {

// The values are one-based positions in the image list, so they must match the order of the
// addBitmap calls in SETUPLV.
constexpr int kMergeImageLeave = 1;  // KXNOACTION
constexpr int kMergeImageCopy = 2;   // KXDO

std::string mergeDisplayText(classification::OYOB& item) {
    if (item._XCDISPLAYSTRING.empty()) item.BUILDDISPLAYSTRING();
    return item._XCDISPLAYSTRING;
}

// What the library already holds under the item's OZ, as it is listed.
std::string mergeExistingText(const Value& cargo) {
    // A cargo that is neither nil nor text gives an empty cell, yet DISPLAYDATA still treats the
    // item as already present.
    if (cargo.isText()) return cargo.text();
    return {};
}

}  // namespace

// The columns must exist before the rows are filled, and the selection must be read before the
// buttons are enabled from it.
OXSLRESMERGEDIALOG::OXSLRESMERGEDIALOG(QWidget* owner, bool calledByCad, std::vector<classification::OYOBPTR>& items)
    : OXSLRESMERGEWIN(owner, calledByCad), items_(items) {
    setClassName("OXSLRESMERGEDIALOG");
    SETUPLV();
    DISPLAYDATA();
    SETSELECTED();
    MODECONTROLS();
    struct Tip {
        const char* control;
        const char* text;
    };
    static const Tip tips[] = {
        {"PBMARK", "Resource zum Kopieren/Überschreiben markieren"},
        {"PBUNMARK", "Resource nicht Kopieren/Überschreiben"},
        {"PBMARKALL", "Alle Resourcen zum Kopieren/Überschreiben markieren"},
        {"PBUNMARKALL", "Alle Resourcen nicht Kopieren/Überschreiben"},
        {"PBCLOSE", "Dialog schliessen"},
    };
    for (const auto& t : tips) {
        // The buttons show their picture only; the tooltip names them.
        control(t.control)->setCaption("");
        common::SETTOOLTIP(*control(t.control), app::_T(t.text, "TOOLTIP"));
    }
    on("PBMARK", gui::Event::Clicked, [this] { MARK(true); });
    on("PBUNMARK", gui::Event::Clicked, [this] { MARK(false); });
    on("PBMARKALL", gui::Event::Clicked, [this] { MARK(true, true); });
    on("PBUNMARKALL", gui::Event::Clicked, [this] { MARK(false, true); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
}

// The comparison is exact, so the caller trims the number first; an unlisted number gives the
// undefined text.
std::string OXSLRESMERGEDIALOG::classText(const std::string& systemOz) {
    static const std::pair<const char*, const char*> classes[] = {
        {"002", "Layer"},    {"003", "Ausführungsart"}, {"004", "Applikation"},
        {"005", "Attribut"}, {"006", "tamoCAD-Layer"},
    };
    for (const auto& [oz, text] : classes)
        if (systemOz == oz) return app::_T(text);
    return app::_T("<UNDEFINIERT>");
}

void OXSLRESMERGEDIALOG::SETUPLV() {
    auto& lv = get<gui::ListView>("LVMERGE");
    auto images = std::make_shared<gui::ImageList>(16, 16);
    images->addBitmap("KXNOACTION");
    images->addBitmap("KXDO");
    // The list view gets a raw pointer, so the shared pointer is kept beyond this method;
    // otherwise the images would be freed on return.
    keptImageLists(lv).images = images;
    lv.setSmallImageList(images.get());
    lv.setGridLines(true);
    // Widths by characters of the list's font, wide enough for the captions.
    constexpr int kChar = 8;
    // With 8 per character this column is 2 * 8 + 12 = 28 wide and the next one 15 * 8 = 120.
    lv.addColumn({"MERGE_ACTION", "", 2 * kChar + 12, 0});
    lv.addColumn({"MERGE_CLASS", app::_T("Klasse"), 15 * kChar, 0});
    lv.addColumn({"MERGE_OZ", app::_T("Ordnungszahl"), 10 * kChar, 0});
    lv.addColumn({"MERGE_NEW", app::_T("Bezeichnung"), 25 * kChar, 0});
    lv.addColumn({"MERGE_OLD", app::_T("Vorhanden als"), 25 * kChar, 0});
}

// Run this once for a set of items: it overwrites the cargo it reads. On a second run even the new
// items would carry a flag instead of nil, be shown as present and fall back to "leave".
void OXSLRESMERGEDIALOG::DISPLAYDATA() {
    auto& lv = get<gui::ListView>("LVMERGE");
    lv.deleteAll();
    for (auto& item : items_) {
        gui::ListViewItem row;
        row.values["MERGE_CLASS"] = item;
        row.texts["MERGE_CLASS"] = classText(common::trimSpaces(item->_XCOSOZ));
        row.texts["MERGE_OZ"] = common::trimSpaces(item->_XCOZ);
        row.texts["MERGE_NEW"] = mergeDisplayText(*item);
        if (!item->_XUCARGO.isNil()) {
            row.texts["MERGE_OLD"] = mergeExistingText(item->_XUCARGO);
            row.image = kMergeImageLeave;
            // An item already present starts as "leave", so overwriting it takes a deliberate
            // mark. The old text is read above, before the flag replaces it.
            item->_XUCARGO = Value(false);
        } else {
            row.texts["MERGE_OLD"] = "-";
            row.image = kMergeImageCopy;
            item->_XUCARGO = Value(true);
        }
        lv.addItem(row);
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

void OXSLRESMERGEDIALOG::SETSELECTED() { selected_ = get<gui::ListView>("LVMERGE").selectedItems(); }

// Only the two buttons that act on selected rows depend on the selection; the two for all rows
// stay enabled.
void OXSLRESMERGEDIALOG::MODECONTROLS() {
    const bool any = !selected_.empty();
    control("PBMARK")->setEnabled(any);
    control("PBUNMARK")->setEnabled(any);
}

void OXSLRESMERGEDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

void OXSLRESMERGEDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXSLRESMERGEWIN::controlEvent(c, ev);
    // Keyboard moves arrive as selection changes.
    if (c.name() == "LVMERGE" && ev == gui::Event::SelectionChanged) DISPATCHLVS(c.name());
}

// Row numbers start at 1 and follow the order in which DISPLAYDATA added the items, so row 3
// belongs to items_[2]. Sorting the list alone would put the flags on the wrong items.
void OXSLRESMERGEDIALOG::MARK(bool mark, bool allRows) {
    auto& lv = get<gui::ListView>("LVMERGE");
    std::vector<int> rows;
    if (allRows)
        for (int i = 1; i <= lv.itemCount(); ++i) rows.push_back(i);
    else
        rows = selected_;
    for (int no : rows) {
        auto row = lv.item(no);
        // A row number without a row or an item behind it is skipped, which keeps the index below
        // within the vector.
        if (!row || no > static_cast<int>(items_.size())) continue;
        items_[static_cast<std::size_t>(no - 1)]->_XUCARGO = Value(mark);
        row->image = mark ? kMergeImageCopy : kMergeImageLeave;
        lv.setItem(no, *row);
    }
}

// The dialog lives only inside this step, so the caller reads the choice from the cargo of the
// items it passed in.
void installResourceMergeDialog() {
    setResourceMergeStep([](QWidget* owner, std::vector<classification::OYOBPTR>& items) {
        OXSLRESMERGEDIALOG dlg(owner, false, items);
        dlg.SHOW();
    });
}

}  // namespace tamo::symbols
