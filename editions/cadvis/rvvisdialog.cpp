/*
 * Runs the visualisation dialog on an RVVIS object it borrows by reference, and registers the two
 * entry points that open it. The chosen drawing decides which data sets are listed, and the mark
 * buttons switch the tag on the sets themselves, so marks outlive the dialog. Confirming writes
 * the marked sets first and then hands the drawing to the CAD side. After a change of list content
 * the selection must be read again before the buttons are set, since both depend on the current
 * rows.
 */
#include "editions/cadvis/rvvisdialog.h"

#include "symbols/symlinks.h"

#include <any>

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "boards/schematic/rvvislinks.h"
#include "platform/gui/controls.h"

namespace tamo::editions {

namespace {

constexpr const char* kRvVisZoomDefault = "RVVIS_ZOOM";

// Null when there is no application object or it has no defaults; callers then start with zoom on
// and skip saving.
app::OYDEFAULTS* rvVisDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// T must be constructible from nullptr, as the shared pointers used here are. A missing row, an
// empty column or a value of another type all give nullptr, so callers need one test.
template <typename T>
T rvVisRowValue(const gui::ListView& lv, int no, const char* column) {
    const auto row = lv.item(no);
    if (!row) return nullptr;
    const std::any* v = row->columnValue(column);
    const T* p = v ? std::any_cast<T>(v) : nullptr;
    return p ? *p : nullptr;
}

}  // namespace

RVVISWIN::RVVISWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "RVVISWIN", calledByCad) {
    adopt<app::OXLV>("LVDWGS");
    adopt<app::OXLV>("LVDATA");
}

RVVISDIALOG::RVVISDIALOG(QWidget* owner, bool calledByCad, RVVIS& data) : RVVISWIN(owner, calledByCad), data_(data) {
    setClassName("RVVISDIALOG");
    auto& dwgs = get<app::OXLV>("LVDWGS");
    auto& rows = get<app::OXLV>("LVDATA");
    data_.SETUPDWGLV(dwgs);
    data_.SETUPDATALV(rows);
    app::OYDEFAULTS* defaults = rvVisDefaults();
    const double zoom = defaults ? defaults->GETDEFAULT(kRvVisZoomDefault, Value(1.0)).numberOr(1) : 1;
    // Any non-zero default ticks the box; CLEANUP stores 1.0 or 0.0 to match.
    get<gui::Button>("CBZOOM").setChecked(zoom != 0);
    on("LVDWGS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDWGS"); });
    on("LVDATA", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDATA"); });
    on("PBMARK", gui::Event::Clicked, [this] { MARK(dataRows_, true); });
    on("PBUNMARK", gui::Event::Clicked, [this] { MARK(dataRows_, false); });
    on("PBMARKALL", gui::Event::Clicked, [this] { MARKALL(true); });
    on("PBUNMARKALL", gui::Event::Clicked, [this] { MARKALL(false); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { _OXBASEDIALOG::PBCANCEL(); });
    data_.DWGS2LV(dwgs);
    SETSELECTED();
    data_.DATA2LV(rows, drawing_);
    SETSELECTEDDATA();
    MODECONTROLS();
}

// Unless exactly one drawing is selected, drawing_ is null, and PBOK then does nothing.
void RVVISDIALOG::SETSELECTED() {
    const auto& lv = get<app::OXLV>("LVDWGS");
    const auto selected = lv.selectedItems();
    drawing_ = selected.size() == 1 ? rvVisRowValue<drawings::OXDWGPTR>(lv, selected.front(), "DWG_LOGICAL") : nullptr;
}

void RVVISDIALOG::SETSELECTEDDATA() { dataRows_ = get<app::OXLV>("LVDATA").selectedItems(); }

void RVVISDIALOG::MODECONTROLS() {
    const bool rows = get<app::OXLV>("LVDATA").itemCount() > 0;
    control("PBMARK")->setEnabled(!dataRows_.empty());
    control("PBUNMARK")->setEnabled(!dataRows_.empty());
    control("PBMARKALL")->setEnabled(rows);
    control("PBUNMARKALL")->setEnabled(rows);
    control("PBOK")->setEnabled(data_._XLANYTAGGED);
}

void RVVISDIALOG::DISPATCHLVS(const std::string& listName) {
    if (listName == "LVDWGS") {
        SETSELECTED();
        // The refill makes the old row numbers meaningless, so the selected data rows are read
        // only after it.
        data_.DATA2LV(get<app::OXLV>("LVDATA"), drawing_);
    }
    SETSELECTEDDATA();
    MODECONTROLS();
}

// The rows hold shared pointers, so the tag changes in the data set itself. PBMARK and PBUNMARK
// pass dataRows_ by reference, and SETSELECTEDDATA replaces that vector; rows must not be read
// after the refill.
void RVVISDIALOG::MARK(const std::vector<int>& rows, bool marked) {
    auto& lv = get<app::OXLV>("LVDATA");
    for (int no : rows)
        if (auto set = rvVisRowValue<RVVISDATASETPTR>(lv, no, "VIS_DESCR")) set->_XLTAGGED = marked;
    data_.DATA2LV(lv, drawing_, true);
    SETSELECTEDDATA();
    MODECONTROLS();
}

void RVVISDIALOG::MARKALL(bool marked) {
    std::vector<int> rows;
    // Row numbers start at 1: three rows give 1, 2, 3.
    for (int no = 1; no <= get<app::OXLV>("LVDATA").itemCount(); ++no) rows.push_back(no);
    MARK(rows, marked);
}

void RVVISDIALOG::PBOK() {
    if (!drawing_) return;
    _XCDWG = drawing_->_XCLOGICALNAME;
    // The marked sets must be on disk before the drawing is handed over, so a failed write ends
    // here.
    if (!data_.WRITEIPCDATA(_XCDWG, window(), get<gui::Button>("CBZOOM").isChecked())) return;
    (void)rvVisHandOver(*drawing_, app::handleOf(window()));
}

void RVVISDIALOG::CLEANUP() {
    if (app::OYDEFAULTS* defaults = rvVisDefaults())
        defaults->SETDEFAULT(kRvVisZoomDefault, Value(get<gui::Button>("CBZOOM").isChecked() ? 1.0 : 0.0));
    _OXBASEDIALOG::CLEANUP();
}

namespace {

// The clash list's go-to data: a visualisation data object, shown by its dialog.
class RvVisClashData : public symbols::SymbolVisData {
public:
    bool REINIT() override { return data_.REINIT(); }
    bool ADDVISDATA(const std::string& text) override { return data_.ADDVISDATA(text); }
    bool SORT() override { return data_.SORT(); }
    void SHOW(QWidget* owner, bool calledByCad, const std::string& caption) override {
        // The dialog keeps a reference to data_, which lives in this object and so outlasts it.
        RVVISDIALOG dlg(owner, calledByCad, data_);
        if (!caption.empty()) dlg.CAPTION(caption);
        dlg.SHOW();
    }

private:
    RVVIS data_;
};

}  // namespace

void installRvVis() {
    symbols::setSymbolVisFactory([] { return std::make_shared<RvVisClashData>(); });
    boards::schematic::setRvVisLinks(
        {nullptr,
         [](QWidget* owner, bool calledByCad, boards::schematic::VisualisationList& list, const std::string& caption) {
             // Declared before the dialog that refers to it, and filled and sorted before the
             // dialog's constructor lists it.
             RVVIS data;
             for (const std::string& block : list.blocks()) data.ADDVISDATA(block);
             data.SORT();
             RVVISDIALOG dlg(owner, calledByCad, data);
             if (!caption.empty()) dlg.CAPTION(caption);
             dlg.SHOW();
         }});
}

}  // namespace tamo::editions
