// The CSV manager dialog.
#include "cables/exchange/cmcsvdialog.h"

#include <QDialog>

#include <any>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "cables/exchange/csvlastpath.h"
#include "common/fileutil.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

// The load and export dialogs share this filter label.
const char* const kCsvFilterName = "CSV (Comma delimited)";

// Tells the rows that stand for a circuit from the filler rows. BOARD2LV puts the record into the
// "CSV_WAY" value of a circuit's own row only; the partner row below it and the closing empty row
// have none.
bool csvRowHasRecord(const gui::ListView& lv, int row) {
    const gui::ListViewItem* item = lv.itemRef(row);
    return item && item->columnValue("CSV_WAY") != nullptr;
}

// List rows count from 1, so a list of six rows gives 1 to 6 and an empty list gives no rows.
std::vector<int> csvAllRows(const gui::ListView& lv) {
    std::vector<int> rows;
    for (int row = 1; row <= lv.itemCount(); ++row) rows.push_back(row);
    return rows;
}

}  // namespace

CMCSVWIN::CMCSVWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CMCSVWIN", calledByCad) {
    setClassName("CMCSVWIN");
    adopt<app::OXLV>("LVDATA");
}

// The list boxes choose csvBoard_ and cadBoard_, DISPLAYBOARD compares the two in the list, and
// marks on its rows decide what PBIMPORTCM takes over. The boards themselves belong to csv_, which
// is rebuilt by loading and importing, so both pointers have to be fetched again after either.
CMCSVDIALOG::CMCSVDIALOG(QWidget* owner, bool calledByCad, OXCM& engine, OXKABELSTAMM& master,
                         CMEXCHANGEDRAWINGS* drawings)
    : CMCSVWIN(owner, calledByCad), csv_(engine, master, drawings) {
    setClassName("CMCSVDIALOG");
    csvList().clear();
    csvList().addItem(app::_T("<ohne>"));
    csvList().setCurrentItemNo(1);
    (void)SETCURRENTBOARD();  // "<ohne>": no board
    // A build that stops early shows the boards read so far, as the list does.
    (void)csv_.INITCADBOARDS(window());
    csv_.CADBOARDS2LB(cadList());
    (void)SETCURRENTCADBOARD();
    // Columns and image lists have to exist before the first DISPLAYBOARD fills rows into them.
    csv_.SETUPLV(data());
    for (const char* cb : {"CBCABLETYPE", "CBCABLEDIM", "CBLENGTH1", "CBLENGTH", "CBLOAD"})
        get<gui::CheckBox>(cb).setChecked(true);
    SETSELECTED();
    MODECONTROLS();
    // Handlers are connected last, so filling the list boxes above does not run them on a
    // half-built dialog. The check boxes get none here: a changed comparison shows at the next
    // refill, for instance through PBUPDATE.
    on("LBCSV", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("LBCAD", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("LVDATA", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDATA"); });
    on("PBLOADCSV", gui::Event::Clicked, [this] { PBLOADCSV(); });
    on("PBEXPORTCSV", gui::Event::Clicked, [this] { PBEXPORTCSV(); });
    on("PBIMPORTCM", gui::Event::Clicked, [this] { PBIMPORTCM(); });
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
    on("PBMARK", gui::Event::Clicked, [this] { PBMARK(); });
    on("PBUNMARK", gui::Event::Clicked, [this] { PBUNMARK(); });
    on("PBMARKALL", gui::Event::Clicked, [this] { PBMARKALL(); });
    on("PBUNMARKALL", gui::Event::Clicked, [this] { PBUNMARKALL(); });
    on("PBEND", gui::Event::Clicked, [this] { PBEND(); });
}

CMCSVDIALOG::~CMCSVDIALOG() = default;

gui::ListBox& CMCSVDIALOG::csvList() { return get<gui::ListBox>("LBCSV"); }
gui::ListBox& CMCSVDIALOG::cadList() { return get<gui::ListBox>("LBCAD"); }
gui::ListView& CMCSVDIALOG::data() { return get<gui::ListView>("LVDATA"); }
bool CMCSVDIALOG::checked(const char* name) const { return get<gui::CheckBox>(name).isChecked(); }

// The result only says that an entry is selected; with "<ohne>" it is true while csvBoard_ is
// null. Entry 3 carries the value "2" and so leads to the second board.
bool CMCSVDIALOG::SETCURRENTBOARD() {
    const int no = csvList().currentItemNo();
    csvBoard_ = no > 0 ? csv_.csvBoardOf(csvList().itemValue(no)) : nullptr;
    return no > 0;
}

bool CMCSVDIALOG::SETCURRENTCADBOARD() {
    const int no = cadList().currentItemNo();
    cadBoard_ = no > 0 ? csv_.cadBoardOf(cadList().itemValue(no)) : nullptr;
    return no > 0;
}

// An import needs a board on both sides, an export only the project's board. Call it after each
// change of csvBoard_ or cadBoard_.
void CMCSVDIALOG::MODECONTROLS() {
    control("PBIMPORTCM")->setEnabled(csvBoard_ && cadBoard_);
    control("PBEXPORTCSV")->setEnabled(cadBoard_ != nullptr);
}

// Both boards are fetched before the display, since BOARD2LV pairs the circuits of exactly these
// two.
void CMCSVDIALOG::LISTBOXSELECT() {
    (void)SETCURRENTBOARD();
    (void)SETCURRENTCADBOARD();
    DISPLAYBOARD();
    MODECONTROLS();
}

// Refilling deletes all rows, so marks are saved first and put back by row number. That fits only
// when the same circuits return in the same layout: with two boards a circuit takes three rows and
// the second one starts at row 4, with one board it takes two and the second starts at row 3.
// Without keepMarks every circuit ends up marked.
void CMCSVDIALOG::DISPLAYBOARD(bool keepMarks) {
    auto& lv = data();
    std::vector<int> marks;
    for (int row = 1; keepMarks && row <= lv.itemCount(); ++row) marks.push_back(lv.itemRef(row)->image);
    (void)csv_.BOARD2LV(csvBoard_.get(), cadBoard_.get(), lv, checked("CBCABLETYPE"), checked("CBCABLEDIM"),
                        checked("CBLENGTH1"), checked("CBLENGTH"), checked("CBLOAD"));  // always TRUE
    if (!keepMarks) {
        PBMARKALL();
        return;
    }
    for (int row = 1; row <= lv.itemCount() && row <= static_cast<int>(marks.size()); ++row) {
        auto item = lv.item(row);
        item->image = marks[static_cast<std::size_t>(row - 1)];
        lv.setItem(row, *item);
    }
}

void CMCSVDIALOG::SETSELECTED() { selected_ = data().selectedItems(); }

void CMCSVDIALOG::DISPATCHLVS(const std::string&) { SETSELECTED(); }

// The mark is the row's image; the comparison result sits in stateImage, which has its own image
// list, so equal numbers such as kMarked and kOk do not clash. The item is changed as a whole and
// set back, which keeps its texts and record.
void CMCSVDIALOG::MARK(const std::vector<int>& rows, bool mark) {
    auto& lv = data();
    for (int row : rows) {
        if (!csvRowHasRecord(lv, row)) continue;  // the partner and closing rows carry no mark
        auto item = lv.item(row);
        item->image = mark ? CMCSV::kMarked : CMCSV::kUnmarked;
        lv.setItem(row, *item);
    }
}

void CMCSVDIALOG::PBMARK() { MARK(selected_, true); }
void CMCSVDIALOG::PBUNMARK() { MARK(selected_, false); }
void CMCSVDIALOG::PBMARKALL() { MARK(csvAllRows(data()), true); }
void CMCSVDIALOG::PBUNMARKALL() { MARK(csvAllRows(data()), false); }

// Returns the marked records in row order. They are the same objects the board holds, including
// the partner that BOARD2LV stored in _XUCARGO, which IMPORT needs to find the line to write.
std::vector<OYCSVRECPTR> CMCSVDIALOG::GETRECS() const {
    std::vector<OYCSVRECPTR> recs;
    const auto& lv = get<gui::ListView>("LVDATA");
    for (int row = 1; row <= lv.itemCount(); ++row) {
        const gui::ListViewItem* item = lv.itemRef(row);
        const std::any* value = item ? item->columnValue("CSV_WAY") : nullptr;
        const auto* rec = value ? std::any_cast<OYCSVRECPTR>(value) : nullptr;
        if (rec && *rec && item->image == CMCSV::kMarked) recs.push_back(*rec);
    }
    return recs;
}

void CMCSVDIALOG::PBLOADCSV() {
    gui::FileDialogOptions opt;
    opt.filters = {{kCsvFilterName, "*.CSV"}};
    opt.initialDir = csvLastPath();
    opt.fileMustExist = true;
    const auto chosen = gui::openFileDialog(window(), opt);
    // Cancelling leaves the boards loaded before untouched; READFILE below clears them first.
    if (chosen.empty() || chosen.front().empty()) return;
    std::string drive, dir, name, ext;
    if (common::OXSPLITPATH(chosen.front(), drive, dir, name, ext)) {
        // The folder only spares the user the way there next time; the load goes on without it.
        (void)storeCsvLastPath(drive + dir);
    }
    (void)csv_.READFILE(chosen.front());  // a file without records leaves "<ohne>" alone
    // This selects "<ohne>", so csvBoard_ becomes null and the list shows the project's board
    // alone until the user picks a loaded one.
    csv_.BOARDS2LB(csvList());
    (void)SETCURRENTBOARD();
    DISPLAYBOARD();
    SETSELECTED();
    MODECONTROLS();
}

// Writes all circuits of the project's board, whatever is marked in the list. EXPORTCSV reports
// nothing itself, so success and failure are both told here.
void CMCSVDIALOG::PBEXPORTCSV() {
    if (!cadBoard_) return;
    gui::FileDialogOptions opt;
    opt.caption = app::_T("CSV Export");
    opt.fileName = CMCSV::kExportName;
    opt.filters = {{kCsvFilterName, "*.CSV"}};
    opt.initialDir = csvLastPath();
    opt.fileMustExist = false;
    opt.createPrompt = true;
    opt.overwritePrompt = true;
    const std::string file = gui::saveFileDialog(window(), opt);
    if (file.empty()) return;
    if (csv_.EXPORTCSV(*cadBoard_, file))
        app::MBOX(app::handleOf(window()), app::_T("Export-Datei") + " " + file + " " + app::_T("erzeugt."), "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
    else
        (void)app::FILENOTCREATED(app::handleOf(window()), file, gui::MB_ICONERROR | gui::MB_TASKMODAL);
}

void CMCSVDIALOG::PBIMPORTCM() {
    recs_ = GETRECS();
    if (recs_.empty()) {
        app::MBOX(app::handleOf(window()), "Kein(e) Stromkreis(e) markiert", "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return;
    }
    // A record that could not be written was reported; the others are in.
    (void)csv_.IMPORT(csvBoard_.get(), cadBoard_.get(), recs_);
    _XLIMPORT = true;
    // Remembered before the rebuild, because refilling the list box would otherwise fall back to
    // "<ohne>".
    const int position = cadList().currentItemNo();
    (void)csv_.INITCADBOARDS(window());  // a build that stops early shows the boards read so far
    // The rebuilt boards are new objects. Until SETCURRENTCADBOARD runs, cadBoard_ still holds the
    // old one with the cable data from before the import.
    csv_.CADBOARDS2LB(cadList(), position);
    (void)SETCURRENTCADBOARD();
    // Pairs the CSV circuits with the new project records and compares again, while the user's
    // marks stay.
    DISPLAYBOARD(true);
    SETSELECTED();
    MODECONTROLS();
}

void CMCSVDIALOG::PBUPDATE() { DISPLAYBOARD(true); }

void CMCSVDIALOG::PBEND() { ENDDIALOG(0); }

}  // namespace tamo::cables
