/*
 * Runs the creation and the edit dialog for tree items on a shared base window. Each constructor
 * fills its controls, derives level and base number, runs CHECKOZ and then passes the dialog to
 * the owner's mode call-back. CHECKOZ turns the entered fields into a fresh item in _XOOB, and the
 * macro buttons, the advanced button and OK build on that item, so they stop when the check fails.
 * OK asks the dialog's own checks first, then the owner's check call-back, and sets the result
 * code and ends the dialog after both agree.
 */
#include "classification/obitemdialogs.h"

#include <QDialog>

#include <any>
#include <map>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/values/usunits.h"
#include "classification/itemozcheck.h"
#include "classification/macroitem.h"
#include "classification/macros.h"
#include "classification/obdefmacro.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/error.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace {

// These two texts must equal the start of the messages the number checks return, because
// showOzMessage recognises them by prefix. Changing one side alone leaves the message without its
// split translation.
constexpr const char* kItemRangeText = "Ungültiger Wert (1-";
constexpr const char* kItemMaskText = "Ungültige Ordnungszahl für OZ-Maske";

bool itemMessageStarts(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The level value without leading zeros or blanks (03 becomes 3).
std::string obItemPlainNumber(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    std::size_t nz = t.find_first_not_of('0');
    if (t.empty()) return t;
    // Zeros alone, such as 000, give a single 0 instead of an empty text.
    if (nz == std::string::npos) return "0";
    // One character that is no digit keeps the whole trimmed text: 0A stays 0A, while 007 becomes
    // 7.
    for (char ch : t)
        if (ch < '0' || ch > '9') return t;
    return t.substr(nz);
}

// The class of a level can differ by top-level value, so the lookup passes the first part of the
// internal number: with a first level two characters wide, 010203 asks for 01. A shorter number
// asks with an empty text. The answer is 0 when the level or the mask is missing.
int obItemClassIdOfLevel(const OYOSYSTEM& sys, int level, const std::string& itemOz) {
    const OYOSYSTEMLEVEL* l = sys.GETLEVEL(level);
    if (!l || !sys._XOOZMASK) return 0;
    const int w1 = sys._XOOZMASK->levelWidth(1);
    return l->GETCLASSID(itemOz.size() >= static_cast<std::size_t>(w1) ? itemOz.substr(0, w1) : std::string());
}

}  // namespace

OBDIALOGOWNER::~OBDIALOGOWNER() = default;

std::string OBCONTROLFIELD::text() const { return c_.caption(); }
void OBCONTROLFIELD::setText(const std::string& text) { c_.setCaption(text); }
bool OBCONTROLFIELD::enabled() const { return c_.isEnabled(); }
void OBCONTROLFIELD::enable(bool on) { c_.setEnabled(on); }
void OBCONTROLFIELD::setFocus() { c_.setFocus(); }
void OBCONTROLFIELD::show(bool on) {
    if (on)
        c_.show();
    else
        c_.hide();
}

// ---- shared part ---------------------------------------------------------------------------------

OBITEMWIN::OBITEMWIN(OBDIALOGOWNER& owner, const std::string& resourceName, const std::string& className, bool newItem,
                     bool imperial)
    : _OXBASEDIALOG(owner.explorerWindow(), resourceName), owner_(owner), newItem_(newItem), imperial_(imperial) {
    setClassName(className);
    // The methods below dereference the system and its mask without asking again, so a tree
    // lacking either is refused here.
    if (!tree()._XOOSYSTEM || !tree()._XOOSYSTEM->_XOOZMASK)
        throw Error(className + ": the tree has no ordering system");
    adopt<app::OXLV>("LVINFO");
    setErrorLine(control("ERRMSG"));
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    CLEARERRMSG();
    on("PBTESTMACRO", gui::Event::Clicked, [this] { PBTESTMACRO(); });
    on("PBSTANDARDMACRO", gui::Event::Clicked, [this] { PBSTANDARDMACRO(); });
    on("PBINSERTMACRO", gui::Event::Clicked, [this] { PBINSERTMACRO(); });
    on("PBADVANCED", gui::Event::Clicked, [this] { PBADVANCED(); });
    // The whole number is replaced when the field is entered.
    on("SLEOZ", gui::Event::FocusIn, [this] { get<gui::Edit>("SLEOZ").selectAll(); });
}

OYOBS& OBITEMWIN::tree() const { return owner_.OOBS(); }

// Wraps a control on first request and keeps the wrapper in fields_, so the reference a client
// receives stays valid as long as the dialog lives, even when further fields are added. An unknown
// name throws; its empty map slot is simply tried again on the next call.
OBCONTROLFIELD& OBITEMWIN::fieldOf(const std::string& name) {
    auto& f = fields_[name];
    if (!f) {
        gui::Control* c = control(name);
        if (!c) throw Error(className() + ": no control " + name);
        f = std::make_unique<OBCONTROLFIELD>(*c);
    }
    return *f;
}

// Unlike fieldOf, a missing control is no error here: it reads as an empty text.
std::string OBITEMWIN::textOf(const std::string& name) const {
    const gui::Control* c = control(name);
    return c ? c->caption() : std::string();
}

// Has to run before the mode call-back, since the client may set these captions itself and a later
// call would translate the client's text. PBADVANCED is only excluded from the translation pass;
// its caption is not touched here.
void OBITEMWIN::translateOnce() {
    for (const char* name : {"CBTEXT", "CBSHORTCUT", "CBMACRO"}) {
        gui::Control* c = control(name);
        c->setCaption(app::_T(c->caption()));
        ADDNOTRANSLATECONTROL(*c);
    }
    ADDNOTRANSLATECONTROL(*control("PBADVANCED"));
}

// Must run before SETDEFAULT, whose markInfo selects among these rows and may delete some. The
// list is for display, so it is disabled and the user cannot move the mark.
void OBITEMWIN::fillInfo() {
    auto& lv = get<app::OXLV>("LVINFO");
    tree()._XOOSYSTEM->LEVELINFO2LV(lv, tree()._XSIMAXEDITDEPTH);
    lv.disable();
}

// Marks the row of level_ in the info list. Reads level_, the base number and SLEOZ, so all three
// must be set before the call.
void OBITEMWIN::markInfo() {
    auto& lv = get<app::OXLV>("LVINFO");
    const OYOSYSTEM& sys = *tree()._XOOSYSTEM;
    if (!sys.HASDATAOZS()) {
        // Without such groups the row number equals the level: level 2 marks row 2. A level
        // outside the list marks nothing.
        if (level_ >= 1 && level_ <= lv.itemCount()) {
            lv.setCurrentItemNo(level_);
            lv.ensureVisible(level_);
        }
        return;
    }
    // Groups per fixed top-level item: each row carries its level and the
    // top-level value of its group; only the group of the entered value stays.
    const std::string internal = sys._XOOZMASK->TITELOZEXTERN2INTERN(CBASEOZEXTERN() +
                                                                     common::trimSpaces(textOf("SLEOZ")));
    const std::string top = internal.empty() ? std::string() : sys._XOOZMASK->GETTITELOZPARTS(internal, 1, 1);
    // Gives 0 for a missing row, a missing column or a value of another type; the pointer form of
    // any_cast answers nullptr instead of throwing.
    auto rowLevel = [&lv](int no) {
        const gui::ListViewItem* r = lv.itemRef(no);
        auto it = r ? r->values.find("LEVEL_NR") : std::map<std::string, std::any>::const_iterator();
        const int* v = r && it != r->values.end() ? std::any_cast<int>(&it->second) : nullptr;
        return v ? *v : 0;
    };
    auto rowGroup = [&lv](int no) {
        const gui::ListViewItem* r = lv.itemRef(no);
        auto it = r ? r->values.find("LEVEL_DESCR") : std::map<std::string, std::any>::const_iterator();
        const std::string* v = r && it != r->values.end() ? std::any_cast<std::string>(&it->second) : nullptr;
        return v ? *v : std::string();
    };
    // One pass finds the first row of this level in the entered group and, as a fallback, the last
    // row of this level in any group. With rows 1 and 2 in group 01, rows 3 and 4 in group 02,
    // each holding levels 1 and 2, level 2 and top value 02 give row 4.
    int inGroup = 0, last = 0;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        if (rowLevel(no) != level_) continue;
        last = no;
        if (!inGroup && !top.empty() && rowGroup(no) == top) inGroup = no;
    }
    // No row carries this level: the list stays complete and unmarked.
    if (last == 0) return;
    const int current = inGroup ? inGroup : last;
    const std::string keep = rowGroup(current);
    int marked = current;
    // Going backwards keeps the numbers of the rows still to be visited stable. Each deletion
    // above the marked row moves it up by one: if row 4 is marked and rows 2 and 1 go, it ends as
    // row 2. Rows without a level go as well.
    for (int no = lv.itemCount(); no >= 1; --no) {
        if (rowLevel(no) != 0 && rowGroup(no) == keep) continue;
        if (no < marked) --marked;
        lv.deleteItem(no);
    }
    lv.setCurrentItemNo(marked);
}

// Splits a message such as "Ungültiger Wert (1-99)" after the fixed text, so the variable tail
// "99)" is appended as it is. Other messages are passed on whole.
void OBITEMWIN::showOzMessage(const std::string& message) {
    // The two composed messages translate their fixed part only.
    for (const char* fixedText : {kItemRangeText, kItemMaskText}) {
        const std::string fixed = fixedText;
        if (itemMessageStarts(message, fixed)) {
            _OXBASEDIALOG::ERRMSG(app::_T(fixed) + message.substr(fixed.size()), true);
            return;
        }
    }
    _OXBASEDIALOG::ERRMSG(message);
}

// Checks the entered number and, on success, builds a new item from all fields. On failure the
// message is shown, the focus goes to SLEOZ and _XOOB keeps its former value, so callers must look
// at the result before using it.
bool OBITEMWIN::CHECKOZ() {
    const OYOSYSTEM& sys = *tree()._XOOSYSTEM;
    const ITEMOZRESULT r = newItem_ ? CHECKITEMOZNEW(tree(), sys, level_, CBASEOZEXTERN(), textOf("SLEOZ"))
                                    : CHECKITEMOZEDIT(tree(), sys, level_, CBASEOZEXTERN(), textOf("SLEOZ"),
                                                      edited_ ? edited_->_XCOZ : std::string());
    if (!r.ok) {
        showOzMessage(r.message);
        control("SLEOZ")->setFocus();
        return false;
    }
    std::string shortcut = common::trimSpaces(textOf("SLESHORTCUT"));
    // The reverse of the edit constructor, which shows the stored shortcut in imperial form: the
    // item holds the decimal text again.
    if (imperial_) shortcut = app::usUnits().STR2DEC(textOf("SLESHORTCUT"));
    // A separate object, so edited_ keeps its old values while the dialog is open. The read-only
    // flag and _XUDATA come from the edited item; a new item starts with false and an empty text.
    auto item = std::make_shared<OYOB>(tree()._XOOSYSTEM, sys._XCOZ + r.oz, common::trimSpaces(textOf("SLEDESCR")),
                                       shortcut, common::trimSpaces(textOf("SLEMACRO")),
                                       edited_ ? edited_->_XLREADONLY : false, edited_ ? edited_->_XUDATA : Value(""));
    item->_XUCARGO = Value(level_);
    _XOOB = item;
    CLEARERRMSG();
    return true;
}

// Evaluates the macro on the item CHECKOZ has just built from the current fields, then shows that
// item's description in SLEDESCR. An empty macro is refused before the number is checked.
void OBITEMWIN::PBTESTMACRO() {
    if (common::trimSpaces(textOf("SLEMACRO")).empty()) {
        _OXBASEDIALOG::ERRMSG("Es wurde kein Makro angegeben.");
        control("SLEMACRO")->setFocus();
        return;
    }
    if (!CHECKOZ()) return;
    tree().EVALUATEMACRO(*_XOOB);
    control("SLEDESCR")->setCaption(_XOOB->_XCDESCR);
}

void OBITEMWIN::PBSTANDARDMACRO() {
    if (!CHECKOZ()) return;
    const OYOSYSTEMLEVEL* level = tree()._XOOSYSTEM->GETLEVEL(level_);
    // Stands in when the level has no default macros. It is a named local so that the reference
    // below stays valid while the chooser is open.
    OYOBDEFMACROS none;
    const OYOBDEFMACROS& macros = level && level->_XODEFMACROS ? *level->_XODEFMACROS : none;
    OBDEFMACRODIALOG chooser(window(), macros, *_XOOB);
    chooser.SHOW();
    // Any other end of the chooser leaves the macro field as it was.
    if (chooser._XSIRC == 0 && chooser._XODEFMACRO) control("SLEMACRO")->setCaption(chooser._XODEFMACRO->_XCMACRO);
}

void OBITEMWIN::PBINSERTMACRO() {
    // EVALOZ rather than CHECKOZ: in the creation dialog count and step must be valid too before
    // the macro dialog opens.
    if (!EVALOZ()) return;
    auto& field = get<gui::Edit>("SLEMACRO");
    // The macro expression goes in front of the caret (1-based).
    const int position = field.cursorPosition() + 1;
    const auto outcome = app::showLaterDialog(
        "OYMACRODIALOG", app::handleOf(window()),
        {Value(false), Value(_XOOB->_XCMACRO), Value(position), Value(std::make_shared<OYMACROITEM>(&tree(), _XOOB))});
    // No outcome or a status other than 0 leaves the field unchanged, and so does a result that is
    // no text.
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCMACRO");
    if (it != outcome->results.end() && it->second.isText()) field.setText(it->second.text());
}

void OBITEMWIN::PBADVANCED() {
    if (!CHECKOZ()) return;
    owner_.INVOKEEXTRAMETHOD(itemDialog());
}

// ---- creation dialog -----------------------------------------------------------------------------

OBNEWWIN::OBNEWWIN(OBDIALOGOWNER& owner, OYOBPTR item, bool add, bool imperial)
    : OBITEMWIN(owner, "OBNewWIN", "OBNEWDIALOG", true, imperial), given_(std::move(item)) {
    if (add && !given_) throw Error("OBNEWDIALOG: add mode needs an item");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    translateOnce();
    fillInfo();
    SETDEFAULT(add);
    control("SLEHOWMANY")->setCaption("1");
    control("SLESTEPSIZE")->setCaption("1");
    if (tree()._XLNOMACROS)
        for (const char* name : {"CBMACRO", "SLEMACRO", "PBSTANDARDMACRO", "PBTESTMACRO"}) control(name)->disable();
    if (add) control("SLEDESCR")->setFocus();
    // Gives the client a built item before its mode rule runs. A start number that fails shows its
    // message at once and moves the focus to SLEOZ, even after the add mode has put it on the
    // description.
    CHECKOZ();
    owner_.INVOKEMODEMETHOD(*this);
}

// Takes the first free suggestion for parent, level and number from ITEMOZNEWSTART. markInfo comes
// last because it reads the level, base and number set here.
void OBNEWWIN::SETDEFAULT(bool add) {
    const OYOSYSTEM& sys = *tree()._XOOSYSTEM;
    const auto d = ITEMOZNEWSTART(tree(), sys, given_, add);
    parent_ = d.parent;
    level_ = d.level;
    baseExtern_ = d.baseExtern;
    control("SLEOZ")->setCaption(obItemPlainNumber(d.number));
    if (!d.macro.empty()) control("SLEMACRO")->setCaption(d.macro);
    markInfo();
}

bool OBNEWWIN::CHECKINPUT() {
    // Count and step are positive whole numbers; a sign is refused.
    const std::string count = common::trimSpaces(textOf("SLEHOWMANY"));
    if (!app::CHECK_INTEGER_INPUT(count, 1, 9999, false) || count.find('-') != std::string::npos) {
        _OXBASEDIALOG::ERRMSG("Ungültiger Wert für Anzahl (1-9999).");
        control("SLEHOWMANY")->setFocus();
        return false;
    }
    const std::string step = common::trimSpaces(textOf("SLESTEPSIZE"));
    if (!app::CHECK_INTEGER_INPUT(step, 1, 999, false) || step.find('-') != std::string::npos) {
        _OXBASEDIALOG::ERRMSG("Ungültiger Wert für Schrittweite (1-999).");
        control("SLESTEPSIZE")->setFocus();
        return false;
    }
    return true;
}

// The number comes first; when it fails, count and step are not looked at, so its message is not
// overwritten.
bool OBNEWWIN::EVALOZ() { return CHECKOZ() && CHECKINPUT(); }

// A refusal by either check returns false and leaves the dialog open. Count and step are stored
// before ENDDIALOG so that the owner finds them ready.
bool OBNEWWIN::PBOK() {
    if (!EVALOZ()) return false;
    if (!owner_.INVOKECHECKMETHOD(*this)) return false;
    // CHECKINPUT has limited the count to 9999 and the step to 999, so neither cast to 16 bits
    // loses anything.
    _XSIHOWMANY = static_cast<std::int16_t>(std::atoi(common::trimSpaces(textOf("SLEHOWMANY")).c_str()));
    _XSISTEPSIZE = static_cast<std::int16_t>(std::atoi(common::trimSpaces(textOf("SLESTEPSIZE")).c_str()));
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

// ---- edit dialog ---------------------------------------------------------------------------------

OBEDITWIN::OBEDITWIN(OBDIALOGOWNER& owner, OYOBPTR item, bool imperial)
    : OBITEMWIN(owner, "OBEditWIN", "OBEDITDIALOG", false, imperial) {
    if (!item) throw Error("OBEDITDIALOG: no item to edit");
    edited_ = std::move(item);
    const OYOSYSTEM& sys = *tree()._XOOSYSTEM;
    level_ = ITEMOZLEVEL(sys, edited_->_XCOZ);
    control("CBLINETYPE")->hide();
    const int classId = obItemClassIdOfLevel(sys, level_, edited_->_XCOZ);
    boardLine_ = classId == OYOSYSTEM::KCLASSIDUVLINE;
    auto& busbar = get<gui::CheckBox>("CBUV");
    if (!boardLine_) {
        busbar.hide();
    } else {
        // A busbar line opens checked, so an OK that changed only texts keeps its flag.
        busbar.setChecked(edited_->_XUDATA.isText() && edited_->_XUDATA.text() == "1");
        auto server = tree()._XODATASERVER.objectAs<OYOBDATASERVER>();
        // A line that project data refer to keeps its flag: the box shows it but cannot be
        // changed.
        if (server && server->GETOBDATASTATUS(*edited_) != 0) busbar.disable();
    }
    const OYOSYSTEMLEVEL* l = sys.GETLEVEL(level_);
    setCaption((l ? l->_XCDESCR : std::string()) + " " + app::_T("editieren", "OB_EDIT"));
    setOwnCaption(true);
    control("SLEOZ")->setCaption(edited_->_XCOZEXTERN);
    control("SLEDESCR")->setCaption(edited_->_XCDESCR);
    control("SLESHORTCUT")
        ->setCaption(imperial_ ? app::usUnits().STR2IMP(edited_->_XCSHORTCUT, std::nullopt, std::nullopt, true)
                               : edited_->_XCSHORTCUT);
    control("SLEMACRO")->setCaption(edited_->_XCMACRO);
    control("PBADVANCED")->setEnabled(classId != 1);
    const bool hasDefaults = l && l->_XODEFMACROS && l->_XODEFMACROS->IHOWMANY() != 0;
    control("PBSTANDARDMACRO")->setEnabled(hasDefaults);
    // Comes after the enabling above so that a tree without macros wins over existing default
    // macros. Where macros serve as data, the text field alone is opened again and the buttons
    // stay disabled.
    if (tree()._XLNOMACROS) {
        for (const char* name : {"CBMACRO", "SLEMACRO", "PBSTANDARDMACRO", "PBTESTMACRO", "PBINSERTMACRO"})
            control(name)->disable();
        if (tree()._XLMACROASDATA) control("SLEMACRO")->enable();
    }
    translateOnce();
    fillInfo();
    SETDEFAULT();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    for (const char* name : {"PBTESTMACRO", "PBSTANDARDMACRO", "PBINSERTMACRO", "PBADVANCED", "CBUV"})
        on(name, gui::Event::Clicked, [this, n = std::string(name)] {
            switch (n[2]) {
            case 'T': PBTESTMACRO(); break;
            case 'S': PBSTANDARDMACRO(); break;
            case 'I': PBINSERTMACRO(); break;
            case 'A': PBADVANCED(); break;
            default: break;
            }
            BUTTONCLICK();
        });
    CHECKOZ();
    owner_.INVOKEMODEMETHOD(*this);
}

// Puts only the item's own part into SLEOZ, since markInfo and CHECKOZ add the base: base 1.2 and
// field 3 stand for 1.2.3.
void OBEDITWIN::SETDEFAULT() {
    const auto d = ITEMOZEDITDEFAULT(*tree()._XOOSYSTEM, edited_->_XCOZ);
    level_ = d.level;
    baseExtern_ = d.baseExtern;
    control("SLEOZ")->setCaption(obItemPlainNumber(d.number));
    markInfo();
}

void OBEDITWIN::BUTTONCLICK() {
    // The button's action may already have ended the dialog; then neither the check nor the mode
    // call-back runs again.
    if (isEnded()) return;
    CHECKOZ();
    owner_.INVOKEMODEMETHOD(*this);
}

bool OBEDITWIN::PBOK() {
    if (!EVALOZ()) return false;
    if (!owner_.INVOKECHECKMETHOD(*this)) return false;
    // Must follow EVALOZ, which replaces _XOOB by a new item carrying the old _XUDATA. The
    // argument is inverted: a checked box passes false.
    if (boardLine_) _XOOB->SETLINETAG(!get<gui::CheckBox>("CBUV").isChecked());
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

}  // namespace tamo::classification
