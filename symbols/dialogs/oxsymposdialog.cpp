/*
 * Runs the toolbox that collects a height, an action and optionally a type for one symbol and
 * sends them back as a list of strings. The constructor reads the received parameters and
 * remembered settings, wires the buttons and sets the collapsed or detailed layout. The action
 * buttons all end in ACTION, which checks the height, appends the type's attributes and ends the
 * dialog. Library and group are fetched when details are first opened, so the type methods have to
 * cope with both being null. Changes to types are marked in typesChanged_ and written to the table
 * in CLEANUP.
 */
#include "symbols/dialogs/oxsymposdialog.h"

#include <QAbstractButton>
#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/osystemdialog.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "objects/dialogs/itemeditor.h"
#include "platform/gui/controls.h"
#include "symbols/oxheightdialog.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsymgroup.h"
#include "symbols/oxslsyms.h"
#include "symbols/placestore.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

constexpr const char* kToolboxSection = "MVLT settings";
constexpr const char* kToolboxInsertKey = "OldInsertMode";

// The symbol-dependent controls, off without a symbol number.
const char* const kToolboxSymbolControls[] = {"LVTYPES", "PBDOOR",   "PBLINE",   "PBSYMBOL",  "PB2POINT", "PBSTRUCT",
                                              "PBADD",   "GBHEIGHT", "FTHEIGHT", "SLEHEIGHT", "PBLEVEL"};
// These controls are shown and hidden with the details part; some also stand in the list above, so
// without a symbol they appear but stay disabled.
const char* const kToolboxTypeControls[] = {"LVTYPES", "GBTYPES", "PBADD", "PBSTRUCT"};

// Without an application object the settings go to the default file name, so reading and saving
// still use the same file.
std::string toolboxIniFile() {
    const app::OYSETUP* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string("MVLT.INI");
}

}  // namespace

// PBBACK has to stay the first entry, because the method of that name takes the front of this
// table. The four direction buttons share code 1 and differ just in the angle.
const std::vector<OXSYMPOSDIALOG::Action>& OXSYMPOSDIALOG::actions() {
    static const std::vector<Action> table{{"PBBACK", "0", "0"},     {"PBRIGHT", "1", "0.0"},  {"PBUP", "1", "90.0"},
                                           {"PBLEFT", "1", "180.0"}, {"PBDOWN", "1", "270.0"}, {"PBINSERT", "2", "0"},
                                           {"PBSYMBOL", "3", "0"},   {"PBLINE", "4", "0"},     {"PB2POINT", "5", "0"},
                                           {"PBDOOR", "6", "0"}};
    return table;
}

OXSYMPOSDIALOG::OXSYMPOSDIALOG(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxSymPosWIN", calledByCad) {
    setClassName("OXSYMPOSDIALOG");
    // This status stands until ACTION replaces it, so closing the toolbox any other way reports a
    // cancel.
    setStatusToSend("CANCEL");
    ADDINDIVIDUALCONTROL(*control("PBBACK"));
    ADDNOTRANSLATECONTROL(*control("PBDETAILS"));

    const auto& received = receivedParameters();
    // Parameters are counted from 1, and a missing one reads as an empty string.
    auto par = [&](std::size_t n) { return n <= received.size() ? received[n - 1] : std::string(); };
    auto& height = get<gui::Edit>("SLEHEIGHT");
    // The first parameter decides whether the second is used as height: "1", "2.50" shows 2.50,
    // while "0", "2.50" shows the remembered height, or 0.00 if there is none.
    if (num::val(par(1)) != 0)
        height.setText(par(2));
    else
        height.setText(defaultText("SYMPOS_HEIGHT", "0.00"));

    symbolOz_ = common::trimSpaces(par(3));
    if (symbolOz_.empty())
        for (const char* name : kToolboxSymbolControls) control(name)->disable();

    app::OYINIFILE ini(toolboxIniFile());
    get<gui::Button>("CBOLDINSERTMODE").setChecked(ini.GETBOOLVALUE(kToolboxSection, kToolboxInsertKey, false));

    common::SETTOOLTIP(*control("PBRIGHT"), app::_T("Symbol 0°"));
    common::SETTOOLTIP(*control("PBLEFT"), app::_T("Symbol 180°"));
    common::SETTOOLTIP(*control("PBUP"), app::_T("Symbol 90°"));
    common::SETTOOLTIP(*control("PBDOWN"), app::_T("Symbol 270°"));

    // The rotation bitmaps carry the angle themselves; their text would cover them.
    for (const char* name : {"PBUP", "PBLEFT", "PBRIGHT", "PBDOWN"})
        static_cast<QAbstractButton*>(control(name)->widget())->setText(QString());

    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();

    // The handlers keep a reference to their table entry, which stays valid because the table is
    // static and is not changed.
    for (const Action& a : actions()) on(a.button, gui::Event::Clicked, [this, &a] { ACTION(a); });
    on("PBLEVEL", gui::Event::Clicked, [this] { PBLEVEL(); });
    on("PBDETAILS", gui::Event::Clicked, [this] { PBDETAILS(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });

    // The first call sets up the collapsed layout while details_ is still false and moves no
    // buttons. If details were open last time, the second call widens the window and shifts the
    // buttons from their collapsed places.
    MODEDETAILS(true);
    details_ = placestore::number("SYMPOS_DETAILS", 0) != 0;
    if (details_) MODEDETAILS();
}

OXSYMPOSDIALOG::~OXSYMPOSDIALOG() = default;

void OXSYMPOSDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    // A double click on a type acts like the back button. The base handler runs first and may
    // already have ended the dialog, hence the isEnded check, which prevents a second answer.
    if (c.name() == "LVTYPES" && ev == gui::Event::DoubleClicked && !isEnded()) PBBACK();
}

void OXSYMPOSDIALOG::PBBACK() { ACTION(actions().front()); }

// With an invalid height nothing is sent and the toolbox stays open. Otherwise the answer has four
// values here plus three attributes: PBUP with height 2.50 and no type sends "1", "2.50", "90.0",
// "0" and three empty strings.
void OXSYMPOSDIALOG::ACTION(const Action& action) {
    if (!CHECKINPUT()) return;
    std::vector<std::string> list{action.code, common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text()), action.angle,
                                  CTYPEOZ()};
    ADDTYPEATTS2RESULT(list);
    setResultsToSend(std::move(list));
    setStatusToSend("JOB");
    ENDDIALOG(0);
}

// Puts the focus back into the height field on failure, so the user can correct it at once; a
// height of 1000 is refused.
bool OXSYMPOSDIALOG::CHECKINPUT() {
    auto& height = get<gui::Edit>("SLEHEIGHT");
    if (!app::CHECK_REAL_INPUT(height.text(), -999.999, 999.999, false, false)) {
        ERRMSG(app::_T("Ungültiger Wert für Höhe", "DIALOG_ERROR_PROMPT") + " (-999.999 - 999.999).", true);
        height.setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void OXSYMPOSDIALOG::PBLEVEL() {
    auto& height = get<gui::Edit>("SLEHEIGHT");
    OXHEIGHTDIALOG heights(window(), false, height.text());
    // An end code of -1 right after construction means the height dialog is not to be shown.
    if (heights._XSIRC == -1) return;
    heights.SHOW();
    if (heights.endCode() == 0) height.setText(heights._XCHEIGHT);
}

void OXSYMPOSDIALOG::PBDETAILS() {
    details_ = !details_;
    MODEDETAILS();
}

void OXSYMPOSDIALOG::MOVECONTROL(gui::Control& c, int dx, int dy) {
    gui::Rect r = c.geometry();
    r.x += dx;
    r.y += dy;
    c.setGeometry(r);
}

// Applies the current value of details_ to the window. The button shift is relative, so apart from
// the init call this may run just once per change of details_; a repeated call would move the
// buttons another 296 pixels.
void OXSYMPOSDIALOG::MODEDETAILS(bool init) {
    window()->setFixedSize(details_ ? KWIDTHDETAILS : KWIDTHCOLLAPSED, window()->height());
    for (const char* name : kToolboxTypeControls) details_ ? control(name)->show() : control(name)->hide();
    if (!init)
        for (const char* name : {"PBBACK", "PBCANCEL"})
            MOVECONTROL(*control(name), details_ ? KBUTTONSHIFT : -KBUTTONSHIFT, 0);
    control("PBDETAILS")->setCaption(app::_T(details_ ? "<<< Details" : ">>> Details"));
    if (details_) INITTYPES();
    REFRESHACADINDIRECT();
}

// Returns false just when there is no symbol. A group already found is kept, so closing and
// reopening the details leaves the list and its selection alone; a failed lookup is tried again at
// the next opening.
bool OXSYMPOSDIALOG::INITTYPES() {
    if (symbolOz_.empty()) return false;
    if (group_) return true;
    library_ = documentLibrary();
    auto& types = get<gui::ListView>("LVTYPES");
    // Without the library or the symbol's group the list keeps only its none row.
    group_ = library_ ? library_->GETSYMGROUPFROMSYMOZ(symbolOz_) : nullptr;
    if (!group_) {
        const OXSLSYMGROUP empty(nullptr, nullptr, nullptr, nullptr, nullptr);
        empty.SETUPTYPESLV(types);
        empty.TYPES2LV(types, true);
        return true;
    }
    group_->SETUPTYPESLV(types);
    // The type last used with this symbol is remembered under a key ending in the symbol's number,
    // for example SYMPOS_SUBTYPE_17 for symbol 17, and is preselected here.
    DISPLAYTYPES(defaultText("SYMPOS_SUBTYPE_" + symbolOz_, "0"));
    return true;
}

void OXSYMPOSDIALOG::DISPLAYTYPES(const std::string& typeOz) {
    if (group_) group_->TYPES2LV(get<gui::ListView>("LVTYPES"), true, typeOz);
}

// Sets single to tell the two null results apart: false means no row or several rows are selected,
// true means the one row carries no type.
std::shared_ptr<classification::OYOB> OXSYMPOSDIALOG::selectedType(bool& single) const {
    const auto& lv = get<gui::ListView>("LVTYPES");
    const auto rows = lv.selectedItems();
    single = rows.size() == 1;
    if (!single) return nullptr;
    const gui::ListViewItem* item = lv.itemRef(rows.front());
    if (!item || !item->value.has_value()) return nullptr;
    // The pointer form of any_cast gives null for a value of another type instead of throwing.
    if (const auto* p = std::any_cast<std::shared_ptr<classification::OYOB>>(&item->value)) return *p;
    return nullptr;
}

std::string OXSYMPOSDIALOG::CTYPEOZ() const {
    // While the details are hidden the type counts as none, even if a row is still selected in the
    // hidden list.
    if (!details_) return "0";
    bool single = false;
    const auto type = selectedType(single);
    return type ? common::trimSpaces(type->_XCOZ) : std::string("0");
}

// Appends three values on every path, empty ones if no type applies, so the receiver can rely on
// the length of the answer. The return value tells whether a type's attributes were used.
bool OXSYMPOSDIALOG::ADDTYPEATTS2RESULT(std::vector<std::string>& list) {
    auto empty = [&] {
        list.insert(list.end(), 3, std::string());
        return false;
    };
    if (!group_ || !library_ || !library_->_XOSYMS) return empty();
    const auto sym = library_->_XOSYMS->GETSYM(symbolOz_);
    if (!sym) return empty();
    // The type number has to be set on the symbol before SETTYPEATTTRIBS runs, and the three
    // attributes are read after that. This changes the library's own symbol object, not a local
    // copy.
    sym->_XCTYPEOZ = CTYPEOZ();
    if (num::val(sym->_XCTYPEOZ) == 0) return empty();
    sym->SETTYPEATTTRIBS(library_);
    list.push_back(sym->_XC5001);
    list.push_back(sym->_XC5002);
    list.push_back(sym->_XC5003);
    return true;
}

void OXSYMPOSDIALOG::PBSTRUCT() {
    if (!library_ || !library_->_XOTYPES) return;
    bool single = false;
    const auto start = selectedType(single);
    // The number is noted as text before the explorer opens, so the selection can be restored by
    // number after the group has been fetched again.
    const std::string startOz = start ? common::trimSpaces(start->_XCOZ) : std::string();
    const auto client = library_->typeDialogClient();
    classification::OSYSTEMDIALOG explorer(window(), *library_->_XOTYPES, start,
                                           classification::OSYSTEMCLIENT{client.mode, client.check, {}});
    objects::REGISTERSUBTYPEDIALOGS(explorer);
    explorer.SHOW();
    // Edits the explorer did not confirm are dropped by reading the table again.
    if (explorer._XSIRC != 0) library_->INITTYPES();
    // The group is fetched again because the types may have been edited or read anew; the list is
    // then filled from the new group.
    group_ = library_->GETSYMGROUPFROMSYMOZ(symbolOz_, true);
    DISPLAYTYPES(startOz);
    typesChanged_ = true;
}

void OXSYMPOSDIALOG::PBADD() {
    if (!group_ || !library_ || !library_->_XOTYPES) return;
    bool single = false;
    const auto start = selectedType(single);
    const std::string startOz = start ? common::trimSpaces(start->_XCOZ) : std::string();
    // The selected type is the starting point of the choice; without a single selected type the
    // number 2 is passed as level instead.
    const classification::LevelOrItem level = start ? classification::LevelOrItem(start)
                                                    : classification::LevelOrItem(2);
    classification::OSYSTEMPICKMULTIPLEDIALOG pick(window(), app::_T("Ausführungsarten wählen", "DIALOG_CAPTION"),
                                                   *library_->_XOTYPES, level, nullptr, group_->_XATYPES);
    pick.SHOW();
    if (pick._XSIRC != 0) return;
    // The chosen types go into the group first and from there into its object; the table itself is
    // written in CLEANUP, which typesChanged_ triggers.
    group_->SETTYPES(pick._XAOBS);
    group_->SAVE2OB();
    DISPLAYTYPES(startOz);
    typesChanged_ = true;
}

// Remembers height, details state and type for the next opening, whether the toolbox was confirmed
// or cancelled, since no end code is checked here.
void OXSYMPOSDIALOG::CLEANUP() {
    auto& store = symbolSettings();
    store.SETDEFAULT("SYMPOS_HEIGHT", Value(common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text())));
    store.SETDEFAULT("SYMPOS_DETAILS", Value(details_ ? 1 : 0));
    store.SETDEFAULT("SYMPOS_SUBTYPE_" + symbolOz_, Value(CTYPEOZ()));
    app::OYINIFILE ini(toolboxIniFile());
    if (!ini.SETBOOLVALUE(kToolboxSection, kToolboxInsertKey, get<gui::Button>("CBOLDINSERTMODE").isChecked()))
        app::NOTSAVED(app::handleOf(window()), toolboxIniFile());
    // The table is saved just when types were changed, and a failed save is reported to the user
    // with the table's file name.
    if (typesChanged_ && library_ && library_->_XOOBS && !library_->_XOOBS->SAVE2DB())
        app::NOTSAVED(app::handleOf(window()), library_->_XOOBS->_XCTABLEFILE);
}

}  // namespace tamo::symbols
