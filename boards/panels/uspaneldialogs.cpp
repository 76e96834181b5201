/*
 * Shows one distribution panel for editing and writes it back on OK. The window's constructor
 * reads the panel item into a USPANEL model, lays out its slots, calculates and fills the lists.
 * Selected rows are turned into slot numbers, the slot dialog returns the entered values, and the
 * model applies them before the lists are filled again. The window caches the selected row
 * numbers, so a refill must be followed by reading the selection again. The dialogs report through
 * their end code and a result member, and the caller tests the end code first.
 */
#include "boards/panels/uspaneldialogs.h"
#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/cmdialoglinks.h"
#include "classification/obdefmacro.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

namespace {

// Null when there is no application object or it holds no defaults, so callers test the result.
// The set-up object keeps ownership.
app::OYDEFAULTS* panelDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// Selects the entry with that value, else the first one.
void selectComboValue(gui::ComboBox& box, const std::string& value) {
    for (int n = 1; n <= box.itemCount(); ++n)
        if (box.itemValue(n) == value) {
            box.setCurrentItemNo(n);
            return;
        }
    // Entries count from 1, so an empty box gets 0, as it has no first entry to fall back on.
    box.setCurrentItemNo(box.itemCount() > 0 ? 1 : 0);
}

// Turns a stored default into a tick. A number is ticked unless it is 0, and text unless it trims
// to "0": " 0 " is unticked, while "1" and empty text are ticked.
bool optionTicked(const Value& v) {
    if (v.isNumber()) return v.number() != 0;
    if (v.isLogical()) return v.logicalOr(true);
    const std::string t = common::trimSpaces(v.textOr());
    return t.empty() || t != "0";
}

}  // namespace

// The slot dialog walks this one table both when it loads the ticks and when it stores them, so a
// box added here is covered in both directions. The keys name stored values; changing one loses
// the setting kept under the old key.
const std::vector<PANELSLOTOPTION>& panelSlotOptions() {
    static const std::vector<PANELSLOTOPTION> all = {{"CBBREAKERTYPE", "USPNL_OPTBKRTYPE"},
                                                     {"CBCIRCNAME", "USPNL_OPTCIRCNAME"},
                                                     {"CBCIRCLOAD", "USPNL_OPTCIRCLOAD"},
                                                     {"CBCOMMENT", "USPNL_OPTCOMMENT"},
                                                     {"CBTYPE", "USPNL_OPTTYPE"}};
    return all;
}

// ---- panel window -----------------------------------------------------------------------------

USPANELWIN::USPANELWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "USPanelWin", calledByCad) {
    // The lists are adopted as OXLV because REFRESHPANEL needs its PUSHSELECTED and POPSELECTED.
    // The base class does this so that the lists are ready when the USPANELDIALOG constructor
    // fetches them.
    for (const char* lv : {"LVCIRC1", "LVCIRC2", "LVSUM"}) adopt<app::OXLV>(lv);
}

USPANELDIALOG::USPANELDIALOG(QWidget* owner, bool calledByCad, const classification::OYOBPTR& panelItem,
                             const std::shared_ptr<classification::OYOBS>& tree, std::shared_ptr<cables::OXCM> engine)
    : USPANELWIN(owner, calledByCad), tree_(tree) {
    setClassName("USPANELDIALOG");
    panel_ = std::make_unique<USPANEL>(std::move(engine));
    auto& left = get<gui::ListView>("LVCIRC1");
    auto& right = get<gui::ListView>("LVCIRC2");
    auto& sums = get<gui::ListView>("LVSUM");
    // Columns and images have to exist before the first rows are added further down.
    panel_->SETUPLV(left);
    panel_->SETUPLV(right);
    panel_->SETUPSUMLV(sums);
    _XSIRC = 0;
    // The order of the tests matters: tree_ is dereferenced in the last one and must be known to
    // be set by then.
    if (!panelItem || !tree_ || !panel_->READFROMOB(panelItem, *tree_)) {
        _XSIRC = -1;
        return;
    }
    // The slots must be laid out before CALC and SLOTS2LVS work on them.
    panel_->SETUPPANEL(true);
    // The opening calculation takes its recursion setting from the model; later ones get it from
    // the caller of REFRESHPANEL, true for PBUPDATE and false after an edit.
    if (!panel_->CALC(panel_->_XLONLINECALC)) {
        _XSIRC = -1;
        return;
    }
    panel_->SLOTS2LVS(left, right);
    panel_->SUMS2LV(sums);
    SETSELECTED();
    MODECONTROLS();
    // Handlers are connected after the last early return, so a window that failed with -1 reacts
    // to none of these events.
    on("PBEDIT1", gui::Event::Clicked, [this] { PBEDIT1(); });
    on("PBEDIT2", gui::Event::Clicked, [this] { PBEDIT2(); });
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
    on("PBSETUP", gui::Event::Clicked, [this] { PBSETUP(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("LVCIRC1", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVCIRC1"); });
    on("LVCIRC2", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVCIRC2"); });
}

// Odd slots stand on the left and even ones on the right: row 3 is slot 5 in list 1 and slot 6 in
// list 2.
int USPANELDIALOG::GETSLOTINDEXUS(int row, int list) { return list == 1 ? 2 * row - 1 : 2 * row; }

// The right list of the UK layout starts with slot 22.
int USPANELDIALOG::GETSLOTINDEXUK(int row, int list) { return list == 1 ? row : row + 21; }

// Must test the editions in the same order as SLOTS2LVS, or a row would be translated to another
// slot than the one it shows. Where this gives -1, SLOTS2LVS leaves both lists empty, so there are
// no rows to translate.
int USPANELDIALOG::GETSLOTINDEX(int row, int list) {
    if (app::isUsEdition()) return GETSLOTINDEXUS(row, list);
    if (panelLayoutUk()) return GETSLOTINDEXUK(row, list);
    return -1;
}

std::vector<int> USPANELDIALOG::GETSELECTEDSLOTS(const std::vector<int>& rows, int list) const {
    std::vector<int> numbers;
    numbers.reserve(rows.size());
    for (const int r : rows) numbers.push_back(GETSLOTINDEX(r, list));
    return numbers;
}

// Keeps row numbers, not slots. They go stale as soon as the lists are refilled.
void USPANELDIALOG::SETSELECTED() {
    selected1_ = get<gui::ListView>("LVCIRC1").selectedItems();
    selected2_ = get<gui::ListView>("LVCIRC2").selectedItems();
}

// One selected row is enough to edit, and several are allowed, because the entered values go to
// the whole selection.
void USPANELDIALOG::MODECONTROLS() {
    control("PBEDIT1")->setEnabled(!selected1_.empty());
    control("PBEDIT2")->setEnabled(!selected2_.empty());
}

// The list name is not needed, since both selections are read again whichever list changed.
void USPANELDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

// Recalculates and redraws after a change. The recursion flag reaches the first calculation only;
// the second one runs without it, just before the sums are shown.
void USPANELDIALOG::REFRESHPANEL(bool recursion) {
    auto& left = get<app::OXLV>("LVCIRC1");
    auto& right = get<app::OXLV>("LVCIRC2");
    // SLOTS2LVS deletes the rows and with them the selection, so it is pushed before the refill
    // and popped after it.
    left.PUSHSELECTED();
    right.PUSHSELECTED();
    // The circuits collected at opening are kept, so these calculations do not fail.
    (void)panel_->CALC(recursion);
    panel_->SLOTS2LVS(left, right);
    left.POPSELECTED();
    right.POPSELECTED();
    (void)panel_->CALC(false);
    panel_->SUMS2LV(get<gui::ListView>("LVSUM"));
    SETSELECTED();
    MODECONTROLS();
}

// Edits the selected rows of one list together: the first row supplies the values the dialog
// starts with, and the result is passed on for the slot numbers of the whole selection. An empty
// selection or an unknown slot ends it without a dialog.
void USPANELDIALOG::editSlots(int list) {
    // This refers to the member vector, which REFRESHPANEL overwrites, so the slot numbers are
    // worked out before that call.
    const auto& rows = list == 1 ? selected1_ : selected2_;
    if (rows.empty()) return;
    const auto slot = panel_->GETSLOTBYINDEX(GETSLOTINDEX(rows.front(), list));
    if (!slot) return;
    // The dialog copies the slot but holds the panel by reference, so the panel must outlive it.
    USPANELSLOTDIALOG dialog(window(), false, *slot, *panel_);
    dialog.SHOW();
    if (dialog.endCode() != 0 || !dialog._XOSLOT) return;
    panel_->UPDATESLOTS(GETSELECTEDSLOTS(rows, list), *dialog._XOSLOT);
    REFRESHPANEL(false);
}

// The set-up button is never shown. An entered count is kept by the set-up
// dialog only: the slots are laid out again from the panel's circuits
// attribute, reading each slot's stored data.
void USPANELDIALOG::PBSETUP() {
    USPANELSETUPDIALOG dialog(window(), false, panel_->ISLOTS());
    dialog.SHOW();
    if (dialog.endCode() != 0) return;
    panel_->SETUPPANEL(true);
    // The rows are new after this, so the cached selection and the edit buttons have to follow.
    panel_->SLOTS2LVS(get<gui::ListView>("LVCIRC1"), get<gui::ListView>("LVCIRC2"));
    SETSELECTED();
    MODECONTROLS();
}

void USPANELDIALOG::PBOK() {
    // Saving comes before ENDDIALOG so that a failure can still be shown, with the model's own
    // message, over the open window.
    if (!panel_->SAVE2OB()) {
        // The panel item stays as it was; the window stays open.
        app::MBOX(app::handleOf(window()), panel_->_XCERRMSG, app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP,
                  true);
        return;
    }
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- circuit properties ---------------------------------------------------------------------------

USPANELSLOTWIN::USPANELSLOTWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "USPanelSlotWIN", calledByCad) {}

// The choice lists are filled before the slot's values are selected in them, and the ticks are set
// before MODECONTROLS reads them. Either step done too early would find nothing to work on.
USPANELSLOTDIALOG::USPANELSLOTDIALOG(QWidget* owner, bool calledByCad, const USPANELSLOT& slot, USPANEL& panel)
    : USPANELSLOTWIN(owner, calledByCad), panel_(panel), slot_(slot) {
    setClassName("USPANELSLOTDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    auto& poles = get<gui::ComboBox>("CBBREAKERPOLES");
    auto& breakers = get<gui::ComboBox>("CBBREAKERS");
    auto& types = get<gui::ComboBox>("LBTYPE");
    panel_.BREAKERPOLES2LB(poles);
    // The kind completes a section name, here "Breaker_Panel".
    panel_.BREAKERS2LB("Panel", breakers);
    panel_.CIRCUITTYPES2LB(types);
    get<gui::Edit>("SLECIRCNAME").setText(slot_._XCCIRCNAME);
    get<gui::Edit>("SLECIRCMACRO").setText(slot_._XCCIRCMACRO);
    get<gui::Edit>("SLECIRCLOAD").setText(slot_._XCCIRCLOAD);
    get<gui::Edit>("SLECOMMENT").setText(slot_._XCCOMMENT);
    app::OYDEFAULTS* store = panelDefaults();
    // Without a defaults store the boxes start ticked.
    for (const auto& o : panelSlotOptions())
        get<gui::Button>(o.box).setChecked(store ? optionTicked(store->GETDEFAULT(o.key, Value(1.0))) : true);
    // BREAKERPOLES2LB stores its values as numbers in text form, so the slot's number is converted
    // to match. A value the box does not hold selects the first entry.
    selectComboValue(poles, std::to_string(slot_._XIBREAKERTYPE));
    selectComboValue(breakers, slot_._XCBREAKER);
    selectComboValue(types, slot_._XCCIRCUITTYPE);
    MODECONTROLS();
    on("PBTESTMACRO", gui::Event::Clicked, [this] { PBTESTMACRO(); });
    on("PBLOADMACRO", gui::Event::Clicked, [this] { PBLOADMACRO(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// An unticked box locks the fields it governs. The name box covers the macro field and both macro
// buttons too, because a tested macro writes into the name.
void USPANELSLOTDIALOG::MODECONTROLS() {
    const auto ticked = [this](const char* box) { return get<gui::Button>(box).isChecked(); };
    const bool breaker = ticked("CBBREAKERTYPE");
    control("CBBREAKERPOLES")->setEnabled(breaker);
    control("CBBREAKERS")->setEnabled(breaker);
    const bool name = ticked("CBCIRCNAME");
    for (const char* c : {"SLECIRCNAME", "SLECIRCMACRO", "PBLOADMACRO", "PBTESTMACRO"}) control(c)->setEnabled(name);
    control("SLECIRCLOAD")->setEnabled(ticked("CBCIRCLOAD"));
    control("SLECOMMENT")->setEnabled(ticked("CBCOMMENT"));
    control("LBTYPE")->setEnabled(ticked("CBTYPE"));
}

// Combo boxes such as CBBREAKERS share the "CB" prefix, but controlEvent passes on check boxes
// only.
void USPANELSLOTDIALOG::BUTTONCLICK(const std::string& name) {
    if (name.rfind("CB", 0) == 0) MODECONTROLS();
}

// Catches the clicks of the check boxes in one place, after the base class has handled the event,
// so they need no handlers of their own in the constructor.
void USPANELSLOTDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    USPANELSLOTWIN::controlEvent(c, ev);
    if (ev == gui::Event::Clicked && c.kind() == gui::Kind::CheckBox) BUTTONCLICK(c.name());
}

// Evaluates the typed macro against the slot's circuit and puts the resulting description into the
// name field, where the user can still change it.
void USPANELSLOTDIALOG::PBTESTMACRO() {
    auto& macro = get<gui::Edit>("SLECIRCMACRO");
    if (macro.text().empty()) {
        ERRMSG("Es wurde kein Makro angegeben.");
        macro.setFocus();
        return;
    }
    CLEARERRMSG();
    const auto item = panel_.GETCIRCUITBYSLOT(slot_, true, true);
    if (!item) return;
    item->_XCMACRO = macro.text();
    panel_.EVALUATEMACRO(*item);
    get<gui::Edit>("SLECIRCNAME").setText(item->_XCDESCR);
}

// Lets the user pick one of the macros defined for the circuit's level and takes over its text.
// The name field stays as it is until PBTESTMACRO is used.
void USPANELSLOTDIALOG::PBLOADMACRO() {
    const auto item = panel_.GETCIRCUITBYSLOT(slot_, true, true);
    // The system is tested here because the level falls back to it when the circuit has none of
    // its own.
    if (!item || !panel_._XOPANELOBS || !panel_._XOPANELOBS->_XOOSYSTEM) return;
    // Circuit items are the level below the panels.
    const classification::OYOSYSTEMLEVEL* level = item->_XOLEVEL ? item->_XOLEVEL.get()
                                                                 : panel_._XOPANELOBS->_XOOSYSTEM->GETLEVEL(2);
    // Stands in when the level defines no macros, so the chooser opens empty. It is declared
    // before the chooser and therefore outlives it.
    classification::OYOBDEFMACROS none;
    const auto& macros = level && level->_XODEFMACROS ? *level->_XODEFMACROS : none;
    classification::OBDEFMACRODIALOG chooser(window(), macros, *item);
    chooser.SHOW();
    if (chooser._XSIRC == 0 && chooser._XODEFMACRO)
        get<gui::Edit>("SLECIRCMACRO").setText(chooser._XODEFMACRO->_XCMACRO);
}

void USPANELSLOTDIALOG::PBOK() {
    // A new slot carries nothing but this dialog's entries. It has no slot number from the edited
    // slot, which is why editSlots passes the numbers separately.
    auto slot = std::make_shared<USPANELSLOT>();
    // std::stoi throws on empty text, so a box without a value counts as 0.
    slot->_XIBREAKERTYPE = std::stoi(get<gui::ComboBox>("CBBREAKERPOLES").currentValue().empty()
                                         ? std::string("0")
                                         : get<gui::ComboBox>("CBBREAKERPOLES").currentValue());
    slot->_XCBREAKER = get<gui::ComboBox>("CBBREAKERS").currentValue();
    slot->_XCCIRCNAME = get<gui::Edit>("SLECIRCNAME").text();
    slot->_XCCIRCMACRO = get<gui::Edit>("SLECIRCMACRO").text();
    slot->_XCCIRCLOAD = get<gui::Edit>("SLECIRCLOAD").text();
    slot->_XCCOMMENT = get<gui::Edit>("SLECOMMENT").text();
    slot->_XCCIRCUITTYPE = get<gui::ComboBox>("LBTYPE").currentValue();
    const auto ticked = [this](const char* box) { return get<gui::Button>(box).isChecked(); };
    // The values above are copied from locked fields as well; these flags record which of them the
    // user wants taken over.
    slot->_XLBREAKERTYPE = ticked("CBBREAKERTYPE");
    slot->_XLCIRCUITNAME = ticked("CBCIRCNAME");
    slot->_XLCIRCUITLOAD = ticked("CBCIRCLOAD");
    slot->_XLCOMMENT = ticked("CBCOMMENT");
    slot->_XLTYPE = ticked("CBTYPE");
    _XOSLOT = slot;
    // Ticks are remembered on OK only, as 1 or 0, which optionTicked reads back.
    if (app::OYDEFAULTS* store = panelDefaults())
        for (const auto& o : panelSlotOptions()) store->SETDEFAULT(o.key, Value(ticked(o.box) ? 1.0 : 0.0));
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- slot count -------------------------------------------------------------------------------------

USPANELSETUPWIN::USPANELSETUPWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "USPanelSetupWIN", calledByCad) {}

USPANELSETUPDIALOG::USPANELSETUPDIALOG(QWidget* owner, bool calledByCad, int slotCount)
    : USPANELSETUPWIN(owner, calledByCad) {
    setClassName("USPANELSETUPDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // A count below 2, the least CHECKINPUT accepts, is replaced by 42: 0 shows "42", 30 shows
    // "30".
    get<gui::Edit>("SLESLOTS").setText(slotCount < 2 ? "42" : std::to_string(slotCount));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Accepts whole numbers from 2 to 200, ignoring spaces around them. On refusal the message stays
// visible and the cursor returns to the field.
bool USPANELSETUPDIALOG::CHECKINPUT() {
    auto& field = get<gui::Edit>("SLESLOTS");
    if (!app::CHECK_INTEGER_INPUT(common::trimSpaces(field.text()), 2, 200, false)) {
        ERRMSG("Ungueltiger Wert.");
        field.setFocus();
        return false;
    }
    return true;
}

void USPANELSETUPDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    // Converts the same trimmed text that was checked, so std::stoi gets a number it can read and
    // that fits an int.
    _XISLOTS = std::stoi(common::trimSpaces(get<gui::Edit>("SLESLOTS").text()));
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- registration -----------------------------------------------------------------------------------

void installPanelDialogs() {
    // {CMPANELARGS with board, engine and structure}: -1 when the panel cannot be calculated.
    app::registerLaterDialog("USPANELDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // No argument, or one of another type, gives null and ends with -1 before a window is
        // built.
        std::shared_ptr<const cables::CMPANELARGS> a = args.empty() ? nullptr : args[0].objectAs<cables::CMPANELARGS>();
        if (!a) return app::DialogOutcome{-1, {}};
        // A missing board or structure is not tested here; the constructor answers both with -1.
        USPANELDIALOG d(app::ownWidgetOf(owner), false, a->board, a->structure, a->engine);
        return app::showWindowOutcome(d);
    });
}

}  // namespace tamo::boards
