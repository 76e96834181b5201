// The review dialog of the power-calculation answer.
#include "cables/exchange/tpiindialog.h"

#include <any>

#include "app/ui/oxlv.h"
#include "cables/exchange/tpi.h"
#include "cables/exchange/tpiin.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

// Images of the circuit rows; the small and state images of the cable rows.
constexpr int kTpiNoneMarked = 1, kTpiAllMarked = 2, kTpiSomeMarked = 3;
// The numbers count from 1 in the order of the names given in SETUPTPILV: 1 is KXNOACTION, 2 is
// KXCANCEL. Changing the order there means changing these too.
constexpr int kTpiSame = 1, kTpiDiffers = 2;
// These refer to the separate state image list, where 1 is KXEMPTY and 2 is KXDO. A row thus shows
// its mark and its comparison independently.
constexpr int kTpiUnmarked = 1, kTpiMarked = 2;

// Column widths are given in characters of the list's font.
constexpr int kTpiCharWidth = 7;

// The order of the names fixes the image numbers used by the rows.
std::shared_ptr<gui::ImageList> tpiImages(std::initializer_list<const char*> names) {
    auto images = std::make_shared<gui::ImageList>(16, 16);
    for (const char* n : names) images->addBitmap(n);
    return images;
}

void tpiColumns(gui::ListView& lv, std::initializer_list<std::pair<const char*, std::pair<int, const char*>>> cols) {
    // The program's own list class has its own way of adding columns; a plain list view takes the
    // general one. A width of 12 characters gives 12 * 7 + 8 = 92.
    auto* own = dynamic_cast<app::OXLV*>(&lv);
    for (const auto& [key, column] : cols) {
        const auto& [chars, caption] = column;
        gui::ListViewColumn c{key, caption, chars * kTpiCharWidth + 8, 0};
        if (own)
            (void)own->ADDCOLUMN(c);
        else
            lv.addColumn(c);
    }
}

// The circuit travels with the row as a typed value. The pointer form of any_cast gives null
// instead of throwing, so a missing row, a missing value or another type all end in null. The type
// stored by TPISTRKR2LV has to match this cast exactly.
TPICIRCUIT* tpiCircuitOf(const gui::ListView& lv, int row) {
    const gui::ListViewItem* item = lv.itemRef(row);
    const std::any* v = item ? item->columnValue("TPI_STRKRNR") : nullptr;
    const auto* c = v ? std::any_cast<std::shared_ptr<TPICIRCUIT>>(v) : nullptr;
    return c ? c->get() : nullptr;
}

// The row carries the project's cable, not its answer, so the answer is found by comparing cable
// pointers in the engine's pairs. Null when the row has no cable or the pair is gone.
TPICABLE* tpiAnswerOf(const OXCM& engine, const gui::ListView& lv, int row) {
    const gui::ListViewItem* item = lv.itemRef(row);
    const std::any* v = item ? item->columnValue("TPI_KNR") : nullptr;
    const auto* c = v ? std::any_cast<OXCMCABLEPTR>(v) : nullptr;
    if (!c) return nullptr;
    for (const auto& [cable, answer] : engine._XATPIDATA)
        if (cable == *c) return answer.get();
    return nullptr;
}

}  // namespace

// The list view receives a bare pointer to the images, so the caller keeps them alive through
// `images` for as long as the list is shown.
void SETUPTPISTRKRLV(gui::ListView& lv, std::shared_ptr<gui::ImageList>& images) {
    images = tpiImages({"KXEMPTY", "KXOLMARK", "KXOLPMARK"});
    lv.setSmallImageList(images.get());
    lv.setGridLines(true);
    tpiColumns(lv, {{"TPI_STATUS", {4, ""}},
                    {"TPI_STRKRNR", {8, "Stromkreis"}},
                    {"TPI_TYPETPI", {12, "Typ (tamoPower)"}},
                    {"TPI_DIMTPI", {14, "Dimension (tamoPower)"}}});
}

void SETUPTPILV(gui::ListView& lv, std::shared_ptr<gui::ImageList>& images, std::shared_ptr<gui::ImageList>& states) {
    images = tpiImages({"KXNOACTION", "KXCANCEL", "KXDO"});
    states = tpiImages({"KXEMPTY", "KXDO"});
    lv.setSmallImageList(images.get());
    lv.setStateImageList(states.get());
    lv.setGridLines(true);
    tpiColumns(lv, {{"TPI_STATUS", {4, ""}},
                    {"TPI_STRKRNR", {8, "Stromkreis"}},
                    {"TPI_KNR", {12, "Kabel-Nr."}},
                    {"TPI_TYPECAD", {12, "Typ (tamoCAD)"}},
                    {"TPI_DIMCAD", {14, "Dimension (tamoCAD)"}},
                    {"TPI_TYPETPI", {12, "Typ (tamoPower)"}},
                    {"TPI_DIMTPI", {14, "Dimension (tamoPower)"}}});
}

void TPISTRKR2LV(const OXCM& engine, gui::ListView& lv) {
    lv.deleteAll();
    for (const auto& c : engine._XATPISTRKR) {
        gui::ListViewItem item;
        item.texts["TPI_STRKRNR"] = c->_XCDESCR;
        item.texts["TPI_TYPETPI"] = c->_XCTYPE;
        item.texts["TPI_DIMTPI"] = c->GETDIMENSION();
        // Read back by tpiCircuitOf; without it the row could not be marked or made current.
        item.values["TPI_STRKRNR"] = c;
        lv.addItem(item);
    }
    // Rows count from 1. Making the first one current gives the dialog a circuit to show cables
    // for at the start.
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

void TPIDATA2LV(const OXCM& engine, gui::ListView& lv, const std::string& description) {
    lv.deleteAll();
    std::string previous;
    bool first = true;
    for (const auto& [cable, answer] : engine._XATPIDATA) {
        // Compared by description, not by circuit, so the cables of all circuits sharing one
        // appear together. TPIREADANSWER lists such circuits in a single row.
        if (!answer->_XOCIRCUIT || answer->_XOCIRCUIT->_XCDESCR != description) continue;
        gui::ListViewItem item;
        const std::string& circuit = answer->_XOCIRCUIT->_XCDESCR;
        // The circuit is named on its first row only.
        if (first || circuit != previous) item.texts["TPI_STRKRNR"] = circuit;
        first = false;
        previous = circuit;
        item.texts["TPI_KNR"] = answer->_XCDESCR;
        // The cable's values without the padding of their table fields.
        item.texts["TPI_TYPECAD"] = common::rtrimSpaces(cable->_XCKABELART);
        item.texts["TPI_DIMCAD"] = common::rtrimSpaces(cable->GETDIMENSION());
        item.texts["TPI_TYPETPI"] = answer->_XCTYPE;
        item.texts["TPI_DIMTPI"] = answer->GETDIMENSION();
        // The key by which tpiAnswerOf gets from the row back to the answer.
        item.values["TPI_KNR"] = cable;
        item.stateImage = answer->_XUCARGO ? kTpiMarked : kTpiUnmarked;
        // Blanks around the values do not count as a difference, but the answer's parallel count
        // does: two parallel "3x10" are compared as "2x3x10".
        const bool same = common::trimSpaces(answer->_XCTYPE) + common::trimSpaces(answer->GETDIMENSION()) ==
                          common::trimSpaces(cable->_XCKABELART) + common::trimSpaces(cable->GETDIMENSION());
        item.image = same ? kTpiSame : kTpiDiffers;
        lv.addItem(item);
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

TPIINWIN::TPIINWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TPIInWIN", calledByCad) {
    setClassName("TPIInWIN");
    adopt<app::OXLV>("LVTPI");
    adopt<app::OXLV>("LVTPIKABEL");
}

TPIINDIALOG::TPIINDIALOG(QWidget* owner, bool calledByCad, OXCM& engine)
    : TPIINWIN(owner, calledByCad), engine_(engine) {
    setClassName("TPIINDIALOG");
    // The order matters: the circuit list has to be filled, with its first row current, before
    // SETCURRENT can read the selection, and the cable columns have to exist before DISPLAYDATA
    // adds rows.
    SETUPTPISTRKRLV(circuits(), circuitImages_);
    TPISTRKR2LV(engine_, circuits());
    SETUPTPILV(cables(), cableImages_, cableStates_);
    SETCURRENT();
    DISPLAYDATA();
    // Connected after the first filling, so the set-up above does not run DISPATCHLVS.
    on("LVTPI", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVTPI"); });
    on("LVTPIKABEL", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVTPIKABEL"); });
    on("PBMARK", gui::Event::Clicked, [this] { PBMARK(); });
    on("PBUNMARK", gui::Event::Clicked, [this] { PBUNMARK(); });
    on("PBMARKC", gui::Event::Clicked, [this] { PBMARKC(); });
    on("PBUNMARKC", gui::Event::Clicked, [this] { PBUNMARKC(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // Leaves without SAVETPIDATA, so the marks set so far change neither the cables nor the table.
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
}

TPIINDIALOG::~TPIINDIALOG() = default;

gui::ListView& TPIINDIALOG::circuits() { return get<gui::ListView>("LVTPI"); }
gui::ListView& TPIINDIALOG::cables() { return get<gui::ListView>("LVTPIKABEL"); }

// A current circuit exists only with exactly one selected row. With none or several, current_
// stays empty, and the cable list then shows just cables whose circuit has an empty description.
void TPIINDIALOG::SETCURRENT() {
    const auto selected = circuits().selectedItems();
    current_.clear();
    if (selected.size() == 1)
        if (const TPICIRCUIT* c = tpiCircuitOf(circuits(), selected.front())) current_ = c->_XCDESCR;
}

void TPIINDIALOG::DISPLAYDATA() { TPIDATA2LV(engine_, cables(), current_); }

// A new circuit selection rebuilds the cable list, while a selection among the cables leaves it
// alone. The buttons come last because the rebuild can change which cable rows are selected.
void TPIINDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName == "LVTPI") {
        SETCURRENT();
        DISPLAYDATA();
    }
    MODECONTROLS();
}

void TPIINDIALOG::MODECONTROLS() {
    const bool circuitRows = !circuits().selectedItems().empty();
    const bool cableRows = !cables().selectedItems().empty();
    control("PBMARK")->setEnabled(circuitRows);
    control("PBUNMARK")->setEnabled(circuitRows);
    control("PBMARKC")->setEnabled(cableRows);
    control("PBUNMARKC")->setEnabled(cableRows);
}

// The image is set first because UPDATEMARKS reads it back from the rows to decide between marking
// and unmarking.
void TPIINDIALOG::markCircuits(int image) {
    auto& lv = circuits();
    for (int row : lv.selectedItems()) {
        auto item = lv.item(row);
        if (!item) continue;
        item->image = image;
        lv.setItem(row, *item);
    }
    UPDATEMARKS();
}

void TPIINDIALOG::PBMARK() { markCircuits(kTpiAllMarked); }
void TPIINDIALOG::PBUNMARK() { markCircuits(kTpiNoneMarked); }

void TPIINDIALOG::UPDATEMARKS() {
    auto& lv = circuits();
    const auto selected = lv.selectedItems();
    for (int row : selected) {
        const TPICIRCUIT* c = tpiCircuitOf(lv, row);
        const auto item = lv.item(row);
        // The mark goes to the answers by the circuit's OZ, so it also reaches cables that are not
        // displayed, as when several circuits are selected. Any image other than kTpiAllMarked
        // unmarks.
        if (c && item) TPIMARKITEMS(engine_, c->_XCOZ, item->image == kTpiAllMarked);
    }
    // The circuit list keeps its current row and selection.
    DISPLAYDATA();
}

void TPIINDIALOG::PBMARKC() { MARKC(true); }
void TPIINDIALOG::PBUNMARKC() { MARKC(false); }

// Sets the mark in the answer, which SAVETPIDATA reads, and in the row, which the user sees. The
// rows are changed in place instead of being refilled, so the list is not rebuilt under the user's
// selection.
void TPIINDIALOG::MARKC(bool mark) {
    auto& lv = cables();
    for (int row : lv.selectedItems()) {
        TPICABLE* answer = tpiAnswerOf(engine_, lv, row);
        if (answer) answer->_XUCARGO = mark;
        auto item = lv.item(row);
        if (!item) continue;
        item->stateImage = mark ? kTpiMarked : kTpiUnmarked;
        lv.setItem(row, *item);
    }
    int marked = 0;
    // Counts over the whole cable list, not just the rows changed above, since the circuit's image
    // sums up all its displayed cables.
    for (int row = 1; row <= lv.itemCount(); ++row)
        if (const auto* item = lv.itemRef(row); item && item->stateImage == kTpiMarked) ++marked;
    const auto selected = circuits().selectedItems();
    if (selected.empty()) return;
    auto item = circuits().item(selected.front());
    if (!item) return;
    // With five rows, no mark gives the empty image, five marks the full one and two the partial
    // one. Zero is tested first, so an empty list counts as unmarked, not as fully marked.
    item->image = marked == 0 ? kTpiNoneMarked : marked == lv.itemCount() ? kTpiAllMarked : kTpiSomeMarked;
    circuits().setItem(selected.front(), *item);
}

void TPIINDIALOG::PBOK() {
    (void)SAVETPIDATA(engine_);  // a record that could not be written was reported
    // Ends with 0 even when a record was not written, so the caller sees the dialog as confirmed.
    ENDDIALOG(0);
}

// True only after PBOK, which ends with 0; cancelling ends with 2 and gives false, as does an
// answer without circuits, for which no dialog opens.
CmAnswer TPILINEIN(QWidget* owner, OXCM& engine) {
    if (!TPIREADANSWER(owner, engine)) return false;
    TPIINDIALOG dialog(owner, false, engine);
    dialog.SHOW();
    return dialog._XSIRC == 0;
}

}  // namespace tamo::cables
