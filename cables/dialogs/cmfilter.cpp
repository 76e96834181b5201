/*
 * Lets the user mark the first-level terms of an ordering system that a filter lets through, and
 * keeps the filter-set choices. EDITCMFILTER is the common entrance: it binds the opener's filter
 * to a system, reads it from file and runs the filter dialog on it. OK moves the list marks into
 * that filter and writes its file, so opener and dialog work on one object. The filter-set dialog
 * lists the systems, opens the filter dialog for the chosen row and stores its switch and row as
 * defaults in CLEANUP. Both ways in are registered at start-up.
 */
#include "cables/dialogs/cmfilter.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

app::OYDEFAULTS* cmFilterDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// A stored row or switch as a whole number; 0 for anything else.
long long cmFilterNumber(const Value& v) {
    // A number loses its fraction. Text must be one to nine digits, which also keeps stoll in
    // range: "12" gives 12, while "-1" and "1.5" give 0.
    if (v.isNumber()) return static_cast<long long>(v.number());
    const std::string t = common::trimSpaces(v.textOr());
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoll(t);
}

// The path is worked out on each call, so it follows a change of the current project.
std::string cmFilterStructureTable() { return fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(); }

// Shows the wait cursor for as long as the object lives. Qt stacks override cursors, so each one
// set needs exactly one restore; that is why copying is ruled out and the destructor does the
// restoring on every way out.
class CmFilterBusy {
public:
    CmFilterBusy() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~CmFilterBusy() { QApplication::restoreOverrideCursor(); }
    CmFilterBusy(const CmFilterBusy&) = delete;
    CmFilterBusy& operator=(const CmFilterBusy&) = delete;
};

}  // namespace

// ---- filter dialog --------------------------------------------------------------------------------

CMFILTERWIN::CMFILTERWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CMFilterWIN", calledByCad) {}

// The filter is held by reference and must outlive the dialog. The terms are loaded first, then
// listed, and only then does OZS2LB get the list, since it can work only on rows that are there.
CMFILTERDIALOG::CMFILTERDIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<classification::OYOSYSTEM> system,
                               OBFILTER& filter, const std::string& structureTable)
    : CMFILTERWIN(owner, calledByCad), _XOOSYSTEM(std::move(system)), _XOFILTER(filter) {
    setClassName("CMFILTERDIALOG");
    // First-level terms only.
    oobs_ = std::make_unique<classification::OYOBS>(structureTable, _XOOSYSTEM, false, false, std::string_view{},
                                                    nullptr, std::vector<std::string>{}, true);
    fillList();
    setCaption(app::_T("Filter") + " " + (_XOOSYSTEM ? _XOOSYSTEM->_XCDESCR : std::string()));
    setOwnCaption(true);
    _XOFILTER.OZS2LB(get<gui::ListBox>("LBOBS"));
    // PBNEW needs an existing term as its model, so an empty list leaves nothing to do but cancel.
    if (get<gui::ListBox>("LBOBS").itemCount() == 0) {
        control("PBNEW")->disable();
        control("PBOK")->disable();
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
}

CMFILTERDIALOG::~CMFILTERDIALOG() = default;

QWidget* CMFILTERDIALOG::explorerWindow() const { return window(); }

void CMFILTERDIALOG::fillList() {
    auto& lb = get<gui::ListBox>("LBOBS");
    lb.clear();
    // The row shows the external number and the description; the trimmed _XCOZ behind it is the
    // key PBNEW hands to SEEKOB.
    for (const auto& item : oobs_->_XAOBLIST) {
        if (item->levelNumber() != 1) continue;
        lb.addItem(item->_XCOZEXTERN + "\t" + item->_XCDESCR, common::trimSpaces(item->_XCOZ));
    }
}

// Until this runs, marks live only in the list box. End code 0 is what EDITCMFILTER takes for OK.
void CMFILTERDIALOG::PBOK() {
    _XOFILTER.LB2OZS(get<gui::ListBox>("LBOBS"));
    _XOFILTER.SAVE2FILE();
    ENDDIALOG(0);
}

// The model is the last marked row, or the last row of the list when none is marked: marks on 2
// and 5 give 5, no marks in 7 rows give 7. Row numbers start at 1.
void CMFILTERDIALOG::PBNEW() {
    auto& lb = get<gui::ListBox>("LBOBS");
    if (lb.itemCount() == 0) return;
    const std::vector<int> marked = lb.selectedItems();
    const int modelNo = marked.empty() ? lb.itemCount() : marked.back();
    classification::OYOBPTR model = oobs_->SEEKOB(lb.itemValue(modelNo));
    if (!model) return;
    // Proposes the number after the model term on its level.
    classification::OBNEWWIN creator(*this, model, true, oobs_->_XLIMPSHORTCUT);
    creator.SHOW();
    if (creator._XSIRC != 0 || !creator._XOOB) return;
    CmFilterBusy busy;
    oobs_->INSERTOBS(*creator._XOOB, creator._XSIHOWMANY, creator._XSISTEPSIZE);
    // Refilling clears the list and its marks, so the marks are set again below from the row
    // numbers taken before the insertion.
    fillList();
    // Without a table file the new terms stay in memory. A failed save is reported but the terms
    // remain in the list.
    if (!oobs_->_XCTABLEFILE.empty() && !oobs_->SAVE2DB())
        app::NOTSAVED(app::handleOf(window()),
                      oobs_->_XCERRMSG.empty() ? oobs_->_XCTABLEFILE : oobs_->_XCTABLEFILE + "\r\n" + oobs_->_XCERRMSG);
    for (int no : marked)
        if (no <= lb.itemCount()) lb.selectItem(no, true);
    if (!marked.empty() && marked.back() <= lb.itemCount()) lb.setCaret(marked.back());
}

// Level 0 stands for whatever can't be judged: another kind of dialog, no term built yet, or a
// system without a mask. It is refused like levels 2 and deeper.
bool CMFILTERDIALOG::INVOKECHECKMETHOD(classification::OBITEMDIALOG& dialog) {
    auto* itemWindow = dynamic_cast<classification::OBITEMWIN*>(&dialog);
    const classification::OYOBPTR built = itemWindow ? itemWindow->_XOOB : nullptr;
    const int level = built && _XOOSYSTEM && _XOOSYSTEM->_XOOZMASK
                          ? _XOOSYSTEM->_XOOZMASK->THISTITELSTUFIG(common::trimSpaces(built->_XCOZ))
                          : 0;
    if (level == 1) return true;
    dialog.ERRMSG("Nur Ordnungszahlen der Stufe 1 zulässig.");
    return false;
}

// Binding comes before reading. The filter is read again on each opening, so marks are not carried
// over from a dialog that was cancelled. Without a system the filter is left untouched.
bool EDITCMFILTER(QWidget* owner, const std::shared_ptr<classification::OYOSYSTEM>& system, OBFILTER& filter,
                  const std::string& structureTable) {
    if (!system) return false;
    filter.SETOSYSTEM(system);
    filter.READFROMFILE();
    CMFILTERDIALOG dialog(owner, false, system, filter, structureTable);
    dialog.SHOW();
    return dialog.endCode() == 0 && dialog._XSIRC == 0;
}

// ---- filter-set dialog ----------------------------------------------------------------------------

CMFILTERSETWIN::CMFILTERSETWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "CMFilterSetWIN", calledByCad) {}

CMFILTERSETDIALOG::CMFILTERSETDIALOG(QWidget* owner, bool calledByCad) : CMFILTERSETWIN(owner, calledByCad) {
    setClassName("CMFILTERSETDIALOG");
    app::OYDEFAULTS* store = cmFilterDefaults();
    long long row = cmFilterNumber(store ? store->GETDEFAULT("OXCM_FILTER_SET", Value(1.0)) : Value(1.0));
    _XOOSYSTEMS = std::make_unique<classification::OYOSYSTEMS>(objects::docManLinks().masterDataDirectory() +
                                                               "/OXCM.INI");
    // A stored row can be older than the present list: 7 with 4 systems becomes 1, and an
    // unreadable entry, read as 0, is raised to 1.
    if (row > _XOOSYSTEMS->IHOWMANY()) row = 1;
    row = std::max(row, 1LL);
    auto& lv = get<gui::ListView>("LVOSYSTEMS");
    classification::OYOSYSTEMS::SETUPFILTERLV(lv);
    _XOOSYSTEMS->OSYSTEMS2LV(lv, static_cast<int>(row));
    get<gui::Button>("CBFILTER")
        .setChecked(cmFilterNumber(store ? store->GETDEFAULT("OXCM_FILTER", Value(0.0)) : Value(0.0)) != 0);
    on("PBFILTER", gui::Event::Clicked, [this] { PBFILTER(); });
    on("LVOSYSTEMS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVOSYSTEMS"); });
    SETSELECTED();
    MODECONTROLS();
}

CMFILTERSETDIALOG::~CMFILTERSETDIALOG() = default;

// Keeps a copy of the selection; it must be taken again after each refill and before MODECONTROLS,
// which looks only at the copy.
void CMFILTERSETDIALOG::SETSELECTED() { _XASELSYSTEMS = get<gui::ListView>("LVOSYSTEMS").selectedItems(); }

void CMFILTERSETDIALOG::MODECONTROLS() { control("PBFILTER")->setEnabled(!_XASELSYSTEMS.empty()); }

void CMFILTERSETDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

void CMFILTERSETDIALOG::PBFILTER() {
    SETSELECTED();
    if (_XASELSYSTEMS.empty()) return;
    auto& lv = get<gui::ListView>("LVOSYSTEMS");
    const int row = _XASELSYSTEMS.front();
    const gui::ListViewItem* item = lv.itemRef(row);
    const std::any* value = item ? item->columnValue("OBFILTER_OSYSTEM") : nullptr;
    // The pointer form of any_cast answers null for another type instead of throwing.
    const auto* system = value ? std::any_cast<classification::OYOSYSTEMPTR>(value) : nullptr;
    if (!system || !*system) return;
    // One _XOFILTER serves all rows; EDITCMFILTER binds it to the chosen system each time.
    if (!EDITCMFILTER(window(), *system, _XOFILTER, cmFilterStructureTable())) return;
    // Listing again shows the changed filter, with the same row handed over as the current one.
    _XOOSYSTEMS->OSYSTEMS2LV(lv, row);
    SETSELECTED();
    MODECONTROLS();
}

// Stores switch and row without looking at the end code. Both are written as numbers, the form the
// constructor gives its own defaults.
void CMFILTERSETDIALOG::CLEANUP() {
    app::OYDEFAULTS* store = cmFilterDefaults();
    if (!store) return;
    store->SETDEFAULT("OXCM_FILTER", Value(get<gui::Button>("CBFILTER").isChecked() ? 1.0 : 0.0));
    store->SETDEFAULT("OXCM_FILTER_SET", Value(static_cast<double>(get<gui::ListView>("LVOSYSTEMS").currentItemNo())));
}

// ---- start-up -------------------------------------------------------------------------------------

void installCableFilterDialogs() {
    cadlink::registerDialogClass("CMFILTERSETDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<CMFILTERSETDIALOG>(nullptr, true));
    });
    OXCMDIALOG::setCommand("PBFILTER", [](OXCMDIALOG& window) {
        if (!window._XOOSYSTEM || !window._XOFILTER) return;
        if (!EDITCMFILTER(window.window(), window._XOOSYSTEM, *window._XOFILTER, cmFilterStructureTable())) return;
        // With the switch off the new filter is saved but the window keeps its present terms.
        if (window.get<gui::Button>("CBFILTER").isChecked()) window.SETUPOSYSTEM();
    });
}

}  // namespace tamo::cables
