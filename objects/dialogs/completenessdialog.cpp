/*
 * Runs the two dialogs around the completeness check: the manager that checks the selected
 * objects, and a property list that sets the active object beside its database record. In the
 * manager, PBCHECK fills the result rows, the row selection determines which objects are meant,
 * and PBVIS or PBOK writes those objects for the CAD side. The chosen check and the zoom switch
 * are kept in a replaceable defaults store, read at opening and saved in CLEANUP.
 */
#include "objects/dialogs/completenessdialog.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/winhelpers.h"
#include "objects/oxidocmanager.h"
#include "objects/propdescr.h"
#include "platform/gui/controls.h"

namespace tamo::objects {

namespace {

// A fixed light brush under the manager's message line.
constexpr gui::Colour kCheckManMessageBrush = 0xFFF8DC;
// Label colours of the property list: the drawing's side and the database's side.
constexpr gui::Colour kPropsDrawingColour = 0x0000A0;
constexpr gui::Colour kPropsDatabaseColour = 0x007000;
constexpr int kCheckManCloseTimer = 1;

CompletenessDefaults gBuiltInCompletenessDefaults;
// Stays non-null: setCompletenessDefaults puts the built-in store back when given null. A
// replacement store is not owned here and has to outlive its use.
CompletenessDefaults* gCompletenessDefaults = &gBuiltInCompletenessDefaults;

// Takes back the list that CHECK2LV stored in the row. The pointer form of any_cast gives null for
// another type instead of throwing, and the type must match exactly, so both places have to change
// together.
std::shared_ptr<OXIDATAIPC> completenessRowList(const gui::ListViewItem& row) {
    const std::any* v = row.columnValue("PROPS_PROP");
    if (!v) return nullptr;
    if (const auto* p = std::any_cast<std::shared_ptr<OXIDATAIPC>>(v)) return *p;
    return nullptr;
}

}  // namespace

// Without an application object or its defaults the caller's own default comes back, and saving
// reports false.
Value CompletenessDefaults::GETDEFAULT(const std::string& key, const Value& def) {
    app::OYSETUP* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return def;
    return setup->_XODEFAULTS->GETDEFAULT(key, def);
}

bool CompletenessDefaults::SETDEFAULT(const std::string& key, const Value& value) {
    app::OYSETUP* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return false;
    return setup->_XODEFAULTS->SETDEFAULT(key, value);
}

CompletenessDefaults& completenessDefaults() { return *gCompletenessDefaults; }
void setCompletenessDefaults(CompletenessDefaults* store) {
    gCompletenessDefaults = store ? store : &gBuiltInCompletenessDefaults;
}

// ---- completeness manager

CHECKMANWIN::CHECKMANWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CheckManWIN", calledByCad) {
    adopt<app::OXLV>("LVPROPS");
}

CHECKMANDIALOG::CHECKMANDIALOG(QWidget* owner, bool calledByCad) : CHECKMANWIN(owner, calledByCad) {
    setClassName("CHECKMANDIALOG");
    auto& line = get<gui::FixedText>("ERRMSG");
    ADDNOTRANSLATECONTROL(line);
    // Without a symbol library there is nothing to check against: not shown,
    // as the placement dialogs do.
    OXIDOCMANAGER* dm = docManager();
    if (!dm || !dm->GETSLOBJECT()) {
        // Returning here leaves the engine and the selection null. The methods that can still run,
        // such as CLEANUP, test for that.
        _XSIRC = -1;
        return;
    }
    selection_ = std::make_shared<OXIDATAIPC>();
    selection_->GETDATA(true);

    auto& store = completenessDefaults();
    const Value stored = store.GETDEFAULT("CHECKMAN_CHECK", Value("1"));
    // The stored value may be a number or text, so both forms are read.
    const double number = stored.isNumber() ? stored.number() : num::val(stored.textOr("1"));
    const Value zoom = store.GETDEFAULT("CHECKMAN_ZOOM", Value("1"));
    const double zoomNo = zoom.isNumber() ? zoom.number() : num::val(zoom.textOr("1"));
    get<gui::Button>("CBZOOM").setChecked(zoomNo == 1);

    engine_ = std::make_unique<OXCHECKMAN>();
    // The range is tested before the cast, as a double too large for int would make it undefined.
    // Anything outside gives 0, which CHECKS2LB turns into the first entry: "3" selects item 3,
    // "0" item 1.
    const int selectionNo = number >= 1 && number <= 1e6 ? static_cast<int>(number) : 0;
    engine_->CHECKS2LB(get<gui::ComboBox>("CBCHECKS"), selectionNo);
    line.setFont({"", 8, true});
    line.setColours(0x000000, kCheckManMessageBrush);
    setErrorLine(&line);
    auto& lv = get<app::OXLV>("LVPROPS");
    lv.setGridLines(true);
    // The list view now refers to images owned by the engine, so the engine has to stay alive
    // while the list is in use.
    engine_->SETUPLV(lv);

    on("CBCHECKS", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("LVPROPS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVPROPS"); });
    on("PBCHECK", gui::Event::Clicked, [this] { PBCHECK(); });
    on("PBVIS", gui::Event::Clicked, [this] { PBVIS(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });

    SETUPCHECK();
    SETTOOLTIPS();
}

CHECKMANDIALOG::~CHECKMANDIALOG() = default;

// Gives null both without an engine and for an entry value outside the item numbers; callers have
// to test it.
OXCHECKPTR CHECKMANDIALOG::currentCheck() const {
    return engine_ ? engine_->CHECKOFENTRY(get<gui::ComboBox>("CBCHECKS").currentValue()) : nullptr;
}

std::string CHECKMANDIALOG::zoomFlag() const { return app::OXCDLOGIC2STR(get<gui::Button>("CBZOOM").isChecked()); }

// Drops the rows together with the remembered selection, so that objects from an earlier result
// cannot be sent on, and disables both send buttons through MODECONTROLS.
void CHECKMANDIALOG::RESETRESULT() {
    ERRMSG(std::to_string(selection_ ? selection_->IHOWMANY() : 0) +
               app::_T(" gewählt, 0 geprüft, 0 Unvollständigkeiten."),
           true);
    get<app::OXLV>("LVPROPS").deleteAll();
    selectedRows_.clear();
    selectedObjects_ = 0;
    MODECONTROLS();
}

void CHECKMANDIALOG::MODECONTROLS() {
    const bool any = selectedObjects_ > 0;
    get<gui::Button>("PBVIS").setEnabled(any);
    get<gui::Button>("PBOK").setEnabled(any);
}

void CHECKMANDIALOG::PBCHECK() {
    const OXCHECKPTR item = currentCheck();
    if (!item || !selection_) return;
    // The counters appear in the message line while the check runs, because the engine calls this
    // function before each object and once at the end.
    engine_->CHECK([this](const std::string& text) { ERRMSG(text, true); }, *selection_, *item);
    engine_->CHECK2LV(get<app::OXLV>("LVPROPS"), *item);
    // Reads the selection again because CHECK2LV has replaced the rows and selected row 2; the
    // rows remembered before belong to the old result.
    SETSELECTED();
    MODECONTROLS();
}

void CHECKMANDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

// Adds up the list lengths of the selected rows, so an object lacking two properties counts twice
// if both rows are selected. That does no harm, as MODECONTROLS merely asks whether the sum is
// above 0.
void CHECKMANDIALOG::SETSELECTED() {
    selectedRows_ = get<app::OXLV>("LVPROPS").GETSELECTEDITEMS();
    selectedObjects_ = 0;
    for (const auto& row : selectedRows_)
        if (auto list = completenessRowList(row)) selectedObjects_ += list->IHOWMANY();
}

// Collects the objects of the selected rows into one list, in row order and without repeats. The
// result tells whether they were written, and both callers stop when they were not.
bool CHECKMANDIALOG::PUTDATA() {
    OXIDATAIPC out;
    for (const auto& row : selectedRows_) {
        const auto list = completenessRowList(row);
        if (!list) continue;
        // An object lacking several properties goes over once.
        for (const auto& object : list->_XAOBJECTS)
            if (object && out.SEEKOBJECT(*object) == 0) out.ADDOBJECT(object);
    }
    return putObjectsForCad(out, app::handleOf(window()));
}

void CHECKMANDIALOG::PBVIS() {
    // Without the objects written the CAD side has nothing to show.
    if (!PUTDATA()) return;
    STARTCADJOB([this] { PBVISCALLBACK(); }, "CheckMan", "VIS", {zoomFlag()});
}

void CHECKMANDIALOG::PBVISCALLBACK() {
    // Status and results are set back to cancel and empty before the answer is read, so a later
    // close without OK does not report values from an earlier step.
    setStatusToSend(app::kStatusCancel);
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() == "KILL") {
        // The dialog is not closed inside the callback but by the timer. The flag tells CLEANUP
        // that a timer is still running.
        closeTimer_ = true;
        setTimer(kCheckManCloseTimer, 1000);
    }
}

void CHECKMANDIALOG::timer(int id) {
    if (id != kCheckManCloseTimer) return;
    // Stopped before closing, so that it fires once, and the flag is cleared so that CLEANUP does
    // not stop it again.
    killTimer(kCheckManCloseTimer);
    closeTimer_ = false;
    TIMER();
}

void CHECKMANDIALOG::TIMER() { PBCANCEL(); }

void CHECKMANDIALOG::PBOK() {
    if (!PUTDATA()) return;
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend({zoomFlag()});
    ENDDIALOG(0);
}

void CHECKMANDIALOG::SETTOOLTIPS() {
    common::SETTOOLTIP(get<gui::Button>("CBZOOM"), app::_T("Zeichungsansicht bei Visualisierung dynamsich ändern"));
    common::SETTOOLTIP(get<gui::Button>("PBVIS"), app::_T("Ergebnisse visualieren"));
}

void CHECKMANDIALOG::CLEANUP() {
    CHECKMANWIN::CLEANUP();
    // A dialog that gave up in its constructor has no engine and an unfilled combo box; saving
    // from it would overwrite the remembered choice.
    if (!engine_) return;
    if (closeTimer_) {
        killTimer(kCheckManCloseTimer);
        closeTimer_ = false;
    }
    auto& store = completenessDefaults();
    // Stores the item's position, not its name. If the settings files later yield other items, the
    // same number may mean another check.
    store.SETDEFAULT("CHECKMAN_CHECK", Value(std::to_string(get<gui::ComboBox>("CBCHECKS").currentItemNo())));
    store.SETDEFAULT("CHECKMAN_ZOOM", Value(zoomFlag()));
}

// ---- property list of the active object

OXPROPSWIN::OXPROPSWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxPropsWIN", calledByCad) {
    adopt<app::OXLV>("LVPROPSDWG");
    adopt<app::OXLV>("LVPROPSDB");
}

OXPROPSDIALOG::OXPROPSDIALOG(QWidget* owner, bool calledByCad) : OXPROPSWIN(owner, calledByCad) {
    setClassName("OXPROPSDIALOG");
    get<gui::FixedText>("FTDWG").setColours(kPropsDrawingColour);
    get<gui::FixedText>("FTDB").setColours(kPropsDatabaseColour);
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });

    OXIDATAIPC objects;
    objects.GETDATA();
    auto& left = get<app::OXLV>("LVPROPSDWG");
    auto& right = get<app::OXLV>("LVPROPSDB");
    left.setGridLines(true);
    right.setGridLines(true);
    SETUPPROPSLV(left);
    fitCheckColumnCaptions(left);
    const OXIOBJECTPTR first = objects.GETOBJECTBYINDEX(1);
    // Without an active object the left list gets a single message row, and the right list stays
    // without columns.
    if (!first) {
        gui::ListViewItem row;
        row.texts["PROP_DESCR"] = app::_T("Kein aktives Objekt.");
        left.addItem(row);
        fitCheckColumnTexts(left, "PROP_DESCR");
        return;
    }
    PROPS2LV(first.get(), left);
    // No drawing database open reads as an object the database lacks.
    std::unique_ptr<OXIOBJECT> stored;
    OXIDOCMANAGER* dm = docManager();
    // The record is read after the document has found the object; the tests on the left guard the
    // calls on the right.
    if (dm && dm->_XODOC && dm->_XODOC->SEEKOBJECT(*first)) {
        stored = std::make_unique<OXIOBJECT>();
        // A failed read is treated like a missing record, so no half-filled object is displayed.
        if (!stored->READFROMDB(*dm->_XODOC)) stored.reset();
    }
    SETUPPROPSLV(right);
    fitCheckColumnCaptions(right);
    // A null pointer stands for an object without a database record.
    PROPS2LV(stored.get(), right);
    fitCheckColumnTexts(left, "PROP_DESCR");
    fitCheckColumnTexts(right, "PROP_DESCR");
}

// ---- registration

void installCompletenessDialogs() {
    // Both factories ignore the passed parameter and create their dialog without an owner window,
    // marked as called by the CAD side.
    cadlink::registerDialogClass("CHECKMANDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<CHECKMANDIALOG>(nullptr, true));
    });
    // Service 719 passes TRUE, which the list does not use.
    cadlink::registerDialogClass("OXPROPSDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXPROPSDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::objects
