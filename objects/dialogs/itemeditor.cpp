/*
 * Holds the shared behaviour of the item editors: it checks an item's number, builds the item from
 * the fields, runs its macro and edits its attribute values. Opening through openForEdit or
 * openForNew sets level and base number first and then runs CHECKOZ, which leaves the built item
 * in _XOOB for the macro buttons. In the attribute panel the list selection decides _XOSELATTRIB,
 * SETINPUTMODE shows the matching input control, and SAVEUDADATA checks and stores what was
 * entered. Editor classes are created by name from a table of factories, and the functions at the
 * end tell an explorer which dialogs to use.
 */
#include "objects/dialogs/itemeditor.h"

#include <QDialog>

#include <map>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "classification/itemozcheck.h"
#include "classification/macroitem.h"
#include "classification/macros.h"
#include "classification/obdefmacro.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/error.h"
#include "common/strings.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "objects/udaset.h"

namespace tamo::objects {

namespace {

// Fixed beginnings of the two messages that carry a variable end; showOzMessage finds them by
// exact comparison, so they must match the text of the number check.
constexpr const char* kRangeText = "Ungültiger Wert (1-";
constexpr const char* kMaskText = "Ungültige Ordnungszahl für OZ-Maske";

bool editorMessageStarts(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Empty for a null item and for data that is not text.
std::string itemDataText(const classification::OYOB* item) {
    return item && item->_XUDATA.isText() ? item->_XUDATA.text() : std::string();
}

std::map<std::string, ITEMEDITORFACTORY>& editorClasses() {
    // Created at the first call, so a registration during static initialisation works whatever the
    // order of the source files.
    static std::map<std::string, ITEMEDITORFACTORY> classes;
    return classes;
}

}  // namespace

ITEMEDITOR::ITEMEDITOR(ITEMEXPLORER& owner, const std::string& resourceName, const std::string& className,
                       bool calledByCad, bool newItem)
    : _OXBASEDIALOG(owner.explorerWindow(), resourceName, calledByCad), owner_(owner), newItem_(newItem) {
    setClassName(className);
    // These replace the plain controls with the types that the attribute panel later fetches, so
    // they come before any use of the panel.
    adopt<app::OXLV>("LVATTS").setSingleSelection(true);
    adopt<SLSLE>("SLEVALUE");
    adopt<SLLISTBOX>("LBVALUE");
    auto& prompt = *control("FTPROMPT");
    ADDNOTRANSLATECONTROL(prompt);
    prompt.setColours(0x0000FF);
    setErrorLine(control("ERRMSG"));
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    CLEARERRMSG();
    control("PBSAVE")->setTooltip(app::_T("aktuellen Attributwert speichern"));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    for (const char* button : {"PBTESTMACRO", "PBSTANDARDMACRO", "PBINSERTMACRO"}) {
        // A resource may lack macro buttons; those are skipped and get no handler.
        if (!control(button)) continue;
        const std::string name = button;
        on(name, gui::Event::Clicked, [this, name] {
            if (name == "PBTESTMACRO")
                PBTESTMACRO();
            else if (name == "PBSTANDARDMACRO")
                PBSTANDARDMACRO();
            else
                PBINSERTMACRO();
        });
    }
}

ITEMEDITOR::~ITEMEDITOR() = default;

classification::OYOBS& ITEMEDITOR::OOBS() const { return owner_.OOBS(); }

// Throws when the tree has no ordering system, so the callers can use the reference without a
// test.
const classification::OYOSYSTEM& ITEMEDITOR::system() const {
    if (!OOBS()._XOOSYSTEM) throw Error("Item editor: the tree has no ordering system");
    return *OOBS()._XOOSYSTEM;
}

gui::Edit& ITEMEDITOR::field(const char* name) const { return get<gui::Edit>(name); }

std::string ITEMEDITOR::fieldText(const char* name) const { return field(name).text(); }

// A new item has no data of its own yet, so the parent's is used; an edited item gives its own.
std::string ITEMEDITOR::openedItemData() const { return itemDataText(newItem_ ? _XOOBPARENT.get() : _XOOBEDIT.get()); }

// ---- number and designation fields -------------------------------------------------------------

void ITEMEDITOR::SETDEFAULT(bool sameLevel) {
    if (!newItem_) {
        // The number is split into the part to edit and the base in front of it. A missing item
        // counts as an empty number.
        const auto d = classification::ITEMOZEDITDEFAULT(system(), _XOOBEDIT ? _XOOBEDIT->_XCOZ : std::string());
        _XSISTUFIG = d.level;
        _XCBASEOZEXTERN = d.baseExtern;
        field("SLEOZ").setText(d.number);
        return;
    }
    const auto d = classification::ITEMOZNEWSTART(OOBS(), system(), _XOOBPARENT, sameLevel);
    // The start values may come with another parent than the one passed in, so later steps must
    // use this member.
    _XOOBPARENT = d.parent;
    _XSISTUFIG = d.level;
    _XCBASEOZEXTERN = d.baseExtern;
    field("SLEOZ").setText(d.number);
    // A suggested macro replaces the field only when the tree allows macros and the suggestion is
    // not empty.
    if (!OOBS()._XLNOMACROS && !d.macro.empty()) field("SLEMACRO").setText(d.macro);
}

// Adds the separator only behind a real base: "01.02" becomes "01.02.", while an empty base stays
// empty and the number gets no leading dot.
std::string ITEMEDITOR::CBASEOZEXTERN() const {
    return _XCBASEOZEXTERN.empty() ? std::string() : _XCBASEOZEXTERN + ".";
}

void ITEMEDITOR::showOzMessage(const std::string& message) {
    // The two composed messages translate their fixed part only.
    for (const char* fixedText : {kRangeText, kMaskText}) {
        const std::string fixed = fixedText;
        if (editorMessageStarts(message, fixed)) {
            // With the message "Ungültiger Wert (1-99)." the part up to "1-" is translated and
            // "99)." is appended as it is.
            ERRMSG(app::_T(fixed) + message.substr(fixed.size()), true);
            return;
        }
    }
    ERRMSG(message);
}

// Checks the number and, on success, puts a newly built item into _XOOB. On failure _XOOB keeps
// its former value, so callers have to look at the result first. The edited item itself is not
// changed here.
bool ITEMEDITOR::CHECKOZ() {
    const auto& sys = system();
    const classification::ITEMOZRESULT r =
        newItem_
            ? classification::CHECKITEMOZNEW(OOBS(), sys, _XSISTUFIG, CBASEOZEXTERN(), fieldText("SLEOZ"))
            : classification::CHECKITEMOZEDIT(OOBS(), sys, _XSISTUFIG, CBASEOZEXTERN(), fieldText("SLEOZ"), _XCOZORIG);
    if (!r.ok) {
        showOzMessage(r.message);
        field("SLEOZ").setFocus();
        return false;
    }
    const std::string descr = common::trimSpaces(fieldText("SLEDESCR"));
    const std::string shortcut = common::trimSpaces(fieldText("SLESHORTCUT"));
    const std::string macro = common::trimSpaces(fieldText("SLEMACRO"));
    auto systemPtr = OOBS()._XOOSYSTEM;
    // The stored number gets the system's prefix in front. An edited item also passes on its
    // read-only mark and its data, which have no field here and would otherwise be lost.
    if (newItem_)
        _XOOB = std::make_shared<classification::OYOB>(systemPtr, sys._XCOZ + r.oz, descr, shortcut, macro);
    else
        _XOOB = std::make_shared<classification::OYOB>(systemPtr, sys._XCOZ + r.oz, descr, shortcut, macro,
                                                       _XOOBEDIT->_XLREADONLY, _XOOBEDIT->_XUDATA);
    CLEARERRMSG();
    return true;
}

// The number is checked first. Count and step size are checked for new items only.
bool ITEMEDITOR::EVALOZ() {
    if (!CHECKOZ()) return false;
    return !newItem_ || CHECKINPUT();
}

bool ITEMEDITOR::CHECKINPUT() {
    // Only new items have a count and a step size to check; for an edited one the error line is
    // cleared and the input accepted.
    if (newItem_) return checkCountAndStep();
    CLEARERRMSG();
    return true;
}

// Stops at the first refused field and puts the focus there: 0 or 10000 is refused as a count,
// 1000 as a step size.
bool ITEMEDITOR::checkCountAndStep() {
    if (!app::CHECK_INTEGER_INPUT(fieldText("SLEHOWMANY"), 1, 9999, false)) {
        ERRMSG("Ungültiger Wert für Anzahl (1-9999).");
        field("SLEHOWMANY").setFocus();
        return false;
    }
    if (!app::CHECK_INTEGER_INPUT(fieldText("SLESTEPSIZE"), 1, 999, false)) {
        ERRMSG("Ungültiger Wert für Schrittweite (1-999).");
        field("SLESTEPSIZE").setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void ITEMEDITOR::PBTESTMACRO() {
    if (common::trimSpaces(fieldText("SLEMACRO")).empty()) {
        ERRMSG("Es wurde kein Makro angegeben.");
        field("SLEMACRO").setFocus();
        return;
    }
    // Needed before the evaluation, as it builds _XOOB from the present field contents.
    if (!CHECKOZ()) return;
    OOBS().EVALUATEMACRO(*_XOOB);
    // The evaluation works on _XOOB, and just the description goes back into the dialog.
    field("SLEDESCR").setText(_XOOB->_XCDESCR);
}

void ITEMEDITOR::PBSTANDARDMACRO() {
    if (!CHECKOZ()) return;
    const auto* level = system().GETLEVEL(_XSISTUFIG);
    // Stands in when the level is unknown or has no standard macros, so the chooser still gets a
    // valid, empty list. It is declared before the chooser and therefore outlives it.
    classification::OYOBDEFMACROS none;
    const auto& macros = level && level->_XODEFMACROS ? *level->_XODEFMACROS : none;
    classification::OBDEFMACRODIALOG chooser(window(), macros, *_XOOB);
    chooser.SHOW();
    if (chooser._XSIRC == 0 && chooser._XODEFMACRO) field("SLEMACRO").setText(chooser._XODEFMACRO->_XCMACRO);
}

void ITEMEDITOR::PBINSERTMACRO() {
    // Unlike the other macro buttons this one also requires a valid count and step size for a new
    // item.
    if (!EVALOZ()) return;
    // Inserted in front of the caret (1-based), nothing removed.
    const int position = field("SLEMACRO").cursorPosition() + 1;
    const auto outcome = app::showLaterDialog("OYMACRODIALOG", app::handleOf(window()),
                                              {Value(false), Value(_XOOB->_XCMACRO), Value(position),
                                               Value(std::make_shared<classification::OYMACROITEM>(&OOBS(), _XOOB))});
    if (!outcome || outcome->status != 0) return;
    // The macro dialog answers by name; without a text under this name the field keeps its macro.
    auto it = outcome->results.find("_XCMACRO");
    if (it != outcome->results.end() && it->second.isText()) field("SLEMACRO").setText(it->second.text());
}

// The order matters. The caption and fields need the item, fillFieldsFromItem keeps the original
// number for the check, and SETDEFAULT then replaces the number field and sets level and base. The
// final CHECKOZ builds _XOOB; if it fails, the editor still opens, with the message showing.
void ITEMEDITOR::openForEdit(std::shared_ptr<classification::OYOB> item, const char* className) {
    _XOOBEDIT = std::move(item);
    if (!_XOOBEDIT) throw Error(std::string(className) + ": no item to edit");
    openPanel();
    setEditCaption();
    fillFieldsFromItem();
    translateCaptions({"CBTEXT", "CBSHORTCUT", "CBMACRO"});
    SETDEFAULT();
    CHECKOZ();
}

void ITEMEDITOR::openForNew(std::shared_ptr<classification::OYOB> parent, bool sameLevel) {
    _XOOBPARENT = std::move(parent);
    openPanel();
    translateCaptions({"CBTEXT", "CBSHORTCUT", "CBMACRO"});
    // The same level can be asked for only when there is an item to take it from.
    SETDEFAULT(sameLevel && _XOOBPARENT);
    field("SLEHOWMANY").setText("1");
    field("SLESTEPSIZE").setText("1");
    // Set before CHECKOZ, which moves the focus to the number field when the number is refused.
    if (sameLevel) field("SLEDESCR").setFocus();
    CHECKOZ();
}

void ITEMEDITOR::setEditCaption() {
    // The level is worked out from the item's number because openForEdit calls this before
    // SETDEFAULT has set _XSISTUFIG.
    const int level = classification::ITEMOZLEVEL(system(), _XOOBEDIT ? _XOOBEDIT->_XCOZ : std::string());
    const auto* l = system().GETLEVEL(level);
    setCaption((l ? l->_XCDESCR : std::string()) + " " + app::_T("editieren", "OB_EDIT"));
    setOwnCaption(true);
}

void ITEMEDITOR::translateCaptions(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        gui::Control* c = control(name);
        if (!c) continue;
        c->setCaption(app::_T(c->caption()));
        // The caption is already translated here, so the control is taken out of the general
        // translation and not translated twice.
        ADDNOTRANSLATECONTROL(*c);
    }
}

void ITEMEDITOR::fillFieldsFromItem() {
    // The full number as loaded; CHECKITEMOZEDIT gets it beside the edited one.
    _XCOZORIG = _XOOBEDIT->_XCOZ;
    field("SLEOZ").setText(_XOOBEDIT->_XCOZEXTERN);
    field("SLEDESCR").setText(_XOOBEDIT->_XCDESCR);
    field("SLESHORTCUT").setText(_XOOBEDIT->_XCSHORTCUT);
    field("SLEMACRO").setText(_XOOBEDIT->_XCMACRO);
}

void ITEMEDITOR::endWithOk() {
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- attribute panel ---------------------------------------------------------------------------

bool ITEMEDITOR::DISPLAYUDAS() {
    auto& lv = get<app::OXLV>("LVATTS");
    const auto set = setToShow();
    // Without a set the panel is emptied and locked, and both attribute pointers are cleared, so
    // that SAVEUDADATA has nothing left to write to.
    if (!set) {
        lv.deleteAll();
        lv.disable();
        control("FTPROMPT")->setCaption("");
        field("SLEVALUE").setText("");
        field("SLEVALUE").disable();
        get<gui::ListBox>("LBVALUE").clear();
        control("LBVALUE")->disable();
        control("MLEVALUE")->disable();
        control("PBSAVE")->disable();
        _XOSETATTRIBS = nullptr;
        _XOSELATTRIB = nullptr;
        return false;
    }
    lv.enable();
    _XOSETATTRIBS = set->_XOUDAS;
    // Runs before the values are read, so it can still provide _XOVALUES; if that stays null, an
    // empty object takes its place.
    beforeReadingValues();
    if (!_XOVALUES) _XOVALUES = std::make_shared<OXIOBJECT>();
    _XOSETATTRIBS->READFROMOBJECT(*_XOVALUES, true);
    _XOSETATTRIBS->DATA2LV(lv, 1, false);
    // The selection must be taken over before SETINPUTMODE, which shows whatever _XOSELATTRIB
    // points to.
    SETSELECTEDATT();
    SETINPUTMODE();
    return true;
}

// Leaves the pointer null unless exactly one row is selected.
ITEMEDITOR& ITEMEDITOR::SETSELECTEDATT() {
    _XOSELATTRIB = nullptr;
    const auto& lv = get<app::OXLV>("LVATTS");
    const auto selected = lv.selectedItems();
    if (selected.size() == 1) _XOSELATTRIB = udaOfRow(lv, selected.front());
    return *this;
}

// Passes a null attribute on when no row is selected.
bool ITEMEDITOR::SETINPUTMODE() {
    return showUdaInput(_XOSELATTRIB.get(), *control("FTPROMPT"), field("SLEVALUE"), field("MLEVALUE"),
                        get<gui::ListBox>("LBVALUE"), *control("PBSAVE"));
}

bool ITEMEDITOR::SAVEUDADATA() {
    // Nothing selected (no set shown, or a double click elsewhere): nothing to store into.
    if (!_XOSELATTRIB || !_XOSETATTRIBS) return false;
    UDA& a = *_XOSELATTRIB;
    // An attribute with an input method of its own is not stored from these controls. The answer
    // is still true, so saving and moving on are not blocked.
    if (!a._XCINPUTMETHOD.empty()) return true;
    const std::string input = udaInputText(field("SLEVALUE"), field("MLEVALUE"), get<gui::ListBox>("LBVALUE"));
    if (!_XOSETATTRIBS->CHECKINPUT(input, a, *this)) return false;
    a._XCVALUE = input;
    auto& lv = get<app::OXLV>("LVATTS");
    const int row = lv.currentItemNo();
    // An empty value is shown as "-" in the list only; the attribute itself keeps the empty text.
    if (row > 0) lv.setText(row, "ATTRIB_VALUE", input.empty() ? std::string("-") : input);
    // A trigger attribute also fills the row below it, without checking that value here. With 5
    // rows, row 3 fills row 4; row 5 has no successor and is left out by the last test.
    if (fillsNextOnTrigger() && a._XLCOLLECTIONSELECTTRIGGER && row > 0 && row < lv.itemCount()) {
        if (auto next = udaOfRow(lv, row + 1)) {
            next->_XCVALUE = a.GETCOLLECTIONVAL();
            lv.setText(row + 1, "ATTRIB_VALUE", a.GETCOLLECTIONVAL("-"));
        }
    }
    return true;
}

bool ITEMEDITOR::PBSAVE() {
    // Done before the check, so the list of sets, where there is one, is locked even when the
    // value is then refused.
    if (gui::Control* sets = control("LBSETS")) sets->disable();
    if (!SAVEUDADATA()) {
        FOCUSINPUTCONTROL();
        return false;
    }
    if (!_XOSETATTRIBS) return true;
    auto& lv = get<app::OXLV>("LVATTS");
    // Checks the values of all rows, not just the selected one, and stops at the first refused
    // value with its row selected.
    for (int no = 1; no <= lv.itemCount(); ++no) {
        auto a = udaOfRow(lv, no);
        if (!a || _XOSETATTRIBS->CHECKINPUT(a->_XCVALUE, *a, *this)) continue;
        // Kept before the row changes and shown again at the end, so the message stands whatever
        // the steps between do to the error line.
        const std::string message = errorLine() ? errorLine()->caption() : std::string();
        lv.CURRENTITEMNO(no);
        SETSELECTEDATT();
        SETINPUTMODE();
        FOCUSINPUTCONTROL();
        ERRMSG(message, true);
        return false;
    }
    return true;
}

// Moves by rows and stays put at either end: from row 3 of 3 a step of 1 aims at 4 and returns
// false. The error line is cleared in that case too.
bool ITEMEDITOR::SKIP(int step, const std::string&) {
    CLEARERRMSG();
    auto& lv = get<app::OXLV>("LVATTS");
    const int target = lv.currentItemNo() + step;
    if (target < 1 || target > lv.itemCount()) return false;
    lv.CURRENTITEMNO(target);
    SETSELECTEDATT();
    SETINPUTMODE();
    return true;
}

// The list box is the fallback and is taken without asking whether it is visible.
bool ITEMEDITOR::FOCUSINPUTCONTROL() {
    if (control("SLEVALUE")->isVisible())
        control("SLEVALUE")->setFocus();
    else if (control("MLEVALUE")->isVisible())
        control("MLEVALUE")->setFocus();
    else
        control("LBVALUE")->setFocus();
    return true;
}

void ITEMEDITOR::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVATTS") return;
    SETSELECTEDATT();
    SETINPUTMODE();
}

void ITEMEDITOR::LISTBOXCLICK(gui::Control&) {
    // A double click stores the value and goes on to the next row; a refused value keeps the row.
    if (SAVEUDADATA()) SKIP(1);
}

void ITEMEDITOR::LISTBOXSELECT(gui::Control&) {}

void ITEMEDITOR::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    // A mouse press is reported before the list moves its selection; the move itself follows here.
    if (ev == gui::Event::SelectionChanged && c.name() == "LVATTS")
        DISPATCHLVS(c.name());
    else if (ev == gui::Event::DoubleClicked && c.kind() == gui::Kind::ListBox)
        LISTBOXCLICK(c);
    else if (ev == gui::Event::SelectionChanged &&
             (c.kind() == gui::Kind::ListBox || c.kind() == gui::Kind::ComboList || c.kind() == gui::Kind::ComboBox))
        LISTBOXSELECT(c);
}

// ---- classes and registrations -----------------------------------------------------------------

void registerItemEditor(const std::string& className, ITEMEDITORFACTORY factory) {
    // Registering a name again replaces its earlier factory.
    editorClasses()[className] = std::move(factory);
}

bool itemEditorRegistered(const std::string& className) { return editorClasses().count(className) != 0; }

std::unique_ptr<ITEMEDITOR> CREATEITEMEDITOR(const std::string& className, ITEMEXPLORER& owner, bool calledByCad,
                                             std::shared_ptr<classification::OYOB> item, bool sameLevel) {
    auto it = editorClasses().find(className);
    // Null for an unknown name and also for a name registered with an empty factory; the caller
    // has to test for it.
    if (it == editorClasses().end() || !it->second) return nullptr;
    return it->second(owner, calledByCad, std::move(item), sameLevel);
}

// Gives the room and area classes two dialogs each, one for editing (false) and one for new items
// (true).
void REGISTERBMUDADIALOGS(ITEMEXPLORER& explorer) {
    for (int classId : {classification::OYOSYSTEM::KCLASSIDECIROOM, classification::OYOSYSTEM::KCLASSIDECIAREA}) {
        explorer.REGISTERDIALOGBYCLASS(classId, "OXBMUDADIALOG", false);
        explorer.REGISTERDIALOGBYCLASS(classId, "OXBMNEWUDADIALOG", true);
    }
}

// The result tells whether the special dialogs were registered.
bool REGISTERSETTINGSBMUDADIALOGS(ITEMEXPLORER& explorer, bool usConventions) {
    // Elsewhere rooms and areas keep the explorer's generic item dialogs.
    if (!usConventions) return false;
    REGISTERBMUDADIALOGS(explorer);
    return true;
}

bool REGISTERSETTINGSBMUDADIALOGS(ITEMEXPLORER& explorer) {
    const app::OYSETUP* settings = app::appObject();
    // Without an application object the answer is the same as without US conventions: nothing is
    // registered.
    return REGISTERSETTINGSBMUDADIALOGS(explorer, settings && settings->_XLUS);
}

void REGISTERSUBTYPEDIALOGS(ITEMEXPLORER& explorer) {
    explorer.REGISTERDIALOG(2, "OXSUBTYPEDIALOG", false);
    explorer.REGISTERDIALOG(2, "OXSUBTYPENEWDIALOG", true);
}

}  // namespace tamo::objects
