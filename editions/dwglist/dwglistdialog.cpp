/*
 * Shows the drawing register as a project tree with a drawing list beside it, finds drawings by
 * text, and loads one into the CAD. Depending on the edition, one of two register objects is
 * created, and the code reaches it through reg() or by testing zl_. A tree selection or a change
 * of the radio buttons or filter box rebuilds the list, then the remembered selection, then the
 * button states, in that order. While the code itself moves the tree selection, filling_ holds
 * back the tree's handler. Opening a drawing of another project also makes that project current.
 */
#include "editions/dwglist/dwglistdialog.h"

#include <any>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/text/datalang.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/projectsync.h"
#include "common/strings.h"
#include "data/cadpn.h"
#include "data/oxreports.h"
#include "data/oyrltcdlg.h"
#include "data/pv.h"
#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"
#include "drawings/registers/oxzl.h"
#include "drawings/registers/zl.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::editions {

namespace {

constexpr unsigned kDwgListInfo = gui::MB_ICONINFORMATION | gui::MB_TASKMODAL;

app::WindowHandle dwgListHandle(const gui::Dialog& d) { return app::handleOf(d.window()); }

}  // namespace

DWGLISTWIN::DWGLISTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "DWGLISTWIN", false) {
    // Done in the base class so that the list can be fetched as an OXLV by the time the derived
    // constructor body runs.
    adopt<app::OXLV>("LVDWG");
    setCaption("Zeichnungsverwaltung");
}

// Failure is reported through _XSIRC = -1. Both early returns come before any handler is connected
// or the tree is filled, so a caller has to check _XSIRC before showing the dialog.
DWGLISTDIALOG::DWGLISTDIALOG(QWidget* owner) : DWGLISTWIN(owner) {
    setClassName("DWGLISTDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    reports_ = std::make_unique<data::OXREPORTS>(data::masterReportTablePath());
    if (reports_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    // The customer edition keeps its own register and positions the
    // project register on the current project for the tree's preselection.
    if (app::zuvEditionSwitch()) {
        zl_ = std::make_unique<drawings::ZL>();
        pv_ = std::make_unique<data::PV>();
        (void)pv_->SEEKPATH(app::currentProjectDirectory());
    } else {
        oxzl_ = std::make_unique<drawings::OXZL>();
    }
    // A register whose tables cannot be opened has nothing to show.
    if ((zl_ ? zl_->_XSIRC : oxzl_->_XSIRC) == -1) {
        _XSIRC = -1;
        return;
    }
    // The seek button's caption is translated where it is set; the dialog's
    // own translation would look up the English caption again.
    ADDNOTRANSLATECONTROL(get<gui::Button>("PBSEEK"));
    MODESEEK(true);
    // PROJECTS2TV and PBSEEK change the tree themselves and refresh afterwards; without the
    // filling_ test the list could be built more than once.
    on("TVPROJECT", gui::Event::SelectionChanged, [this] {
        if (!filling_) refresh();
    });
    // Each of these controls changes which drawings qualify, so a running search is reset before
    // the list is rebuilt.
    for (const char* rb : {"RBINTERN", "RBEXTERN", "RBINDAKTUELL", "RBINDALL", "CBFILTER"})
        on(rb, gui::Event::Clicked, [this] {
            MODESEEK(true);
            refresh();
        });
    // Entering the search field counts as a new search, even when the text stays the same.
    on("SLESEEK", gui::Event::FocusIn, [this] { MODESEEK(true); });
    on("LVDWG", gui::Event::MouseDown, [this] { DISPATCHLVS("LVDWG"); });
    // A click reaches the list before its selection moves; the buttons
    // follow the selection itself, by mouse or by keyboard.
    on("LVDWG", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDWG"); });
    // A double click follows the button's state, so it does nothing while PBCAD is disabled, for
    // example with RBINDALL chosen.
    on("LVDWG", gui::Event::DoubleClicked, [this] {
        if (get<gui::Button>("PBCAD").isEnabled()) PBCAD();
    });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBZL", gui::Event::Clicked, [this] { PBZL(); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBEXCEL", gui::Event::Clicked, [this] { PBEXCEL(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    POSTINIT();
}

DWGLISTDIALOG::~DWGLISTDIALOG() = default;

// Needs one of the two registers to exist. If the report table failed to open, the constructor
// returned before creating either, and this must not be called.
drawings::ZV& DWGLISTDIALOG::reg() const {
    if (zl_) return *zl_;
    return *oxzl_;
}

void DWGLISTDIALOG::POSTINIT() {
    get<gui::RadioButton>("RBINTERN").setChecked(true);
    get<gui::RadioButton>("RBINDAKTUELL").setChecked(true);
    auto& tv = get<gui::TreeView>("TVPROJECT");
    images_ = std::make_unique<gui::ImageList>(16, 16);
    images_->add(data::dialogBitmap("FOLDER"));
    images_->add(data::dialogBitmap("OPENFOLDER"));
    // The tree gets a bare pointer; images_ owns the list and has to stay alive as long as the
    // tree uses it.
    tv.setImageList(images_.get());
    {
        // The enclosing block ends this prompt before DISPLAYDATA opens its own.
        app::PROMPTDIALOG prompt(window(), std::string());
        prompt.DISABLECANCEL();
        prompt.show();
        prompt.DISPLAY("Lese Projektstruktur ...");
        filling_ = true;
        // pv_ is null outside the customer edition, so no current project is passed for
        // preselection there.
        reg().PROJECTS2TV(tv, pv_.get());
        filling_ = false;
        prompt.hide();
    }
    DISPLAYDATA();
    SETSELECTED();
    MODECONTROLS();
}

void DWGLISTDIALOG::refresh() {
    DISPLAYDATA();
    SETSELECTED();
    MODECONTROLS();
}

// Takes the project from the tree's selected item and the other conditions from the controls at
// the moment of the call. Without a selected item it tells the user and leaves before the register
// is asked. It does not update selectedRows_ or selectedNumber_; refresh() adds that.
void DWGLISTDIALOG::DISPLAYDATA() {
    const auto& tv = get<gui::TreeView>("TVPROJECT");
    const std::string name = tv.selectedItem();
    const gui::TreeViewItem* item = name.empty() ? nullptr : tv.itemRef(name);
    if (!item) {
        app::MBOX(dwgListHandle(*this), "In der Zeichnungsdatenbank befinden sich z.Z. keine Einträge.", "Info",
                  kDwgListInfo);
        get<gui::Button>("PBEXCEL").setEnabled(false);
        return;
    }
    // The pointer form of any_cast gives null instead of throwing when the item carries something
    // else; an empty Value is then passed on.
    const auto* key = std::any_cast<Value>(&item->value);
    const Value value = key ? *key : Value();
    app::PROMPTDIALOG prompt(window(), std::string());
    prompt.DISABLECANCEL();
    prompt.show();
    prompt.DISPLAY("Erzeuge Zeichnungs-Liste ...");
    auto& lv = get<app::OXLV>("LVDWG");
    const bool internal = LINTERN();
    const bool currentOnly = get<gui::RadioButton>("RBINDAKTUELL").isChecked();
    const std::string filter = get<gui::Edit>("SLEFILTER").text();
    const bool filterOn = get<gui::CheckBox>("CBFILTER").isChecked();
    if (zl_)
        (void)zl_->ZL2LV(lv, value, internal, currentOnly, filter, filterOn);
    else
        (void)oxzl_->ZL2LV(lv, value, internal, currentOnly, filter, filterOn);
    prompt.hide();
}

// Remembers all selected rows, but a number only for a single one. One row with " A-17 " gives
// "A-17"; two rows give an empty number, which disables PBCAD. The number is cleared first so that
// no early exit keeps the previous one.
void DWGLISTDIALOG::SETSELECTED() {
    const auto& lv = get<app::OXLV>("LVDWG");
    selectedRows_ = lv.selectedItems();
    selectedNumber_.clear();
    if (selectedRows_.size() != 1) return;
    const gui::ListViewItem* item = lv.itemRef(selectedRows_.front());
    const std::any* v = item ? item->columnValue("ZL_INTERN") : nullptr;
    if (const auto* s = v ? std::any_cast<std::string>(v) : nullptr) selectedNumber_ = common::trimSpaces(*s);
}

// PBCAD needs a single row with a number, PBDEL at least one row; RBINDALL disables both.
void DWGLISTDIALOG::MODECONTROLS() {
    const bool all = get<gui::RadioButton>("RBINDALL").isChecked();
    get<gui::Button>("PBCAD").setEnabled(!all && !selectedNumber_.empty());
    get<gui::Button>("PBDEL").setEnabled(!all && !selectedRows_.empty());
}

// Flag and caption change together, so the button shows whether the next SEEK call starts anew or
// continues.
void DWGLISTDIALOG::MODESEEK(bool newSearch) {
    newSearch_ = newSearch;
    get<gui::Button>("PBSEEK").setCaption(app::_T(newSearch ? "&Suchen" : "&Weitersuchen", "PUSHBUTTON"));
}

void DWGLISTDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
    CLEARERRMSG();
}

// SEEK returns an empty text for a hit, otherwise the message to show. After a hit the register
// holds the tree item in _XSSEEKRESULT and the drawing in _XCSEEKDWG, and the next click continues
// the search. After a message the search mode and the list stay as they were.
void DWGLISTDIALOG::PBSEEK() {
    ERRMSG("Suche ...");
    if (get<gui::CheckBox>("CBFILTER").isChecked())
        app::MBOX(dwgListHandle(*this), "Filter gesetzt. Ergebnis wird ggf. nicht angezeigt.", "Info", kDwgListInfo);
    const std::string text = get<gui::Edit>("SLESEEK").text();
    const std::string message = zl_ ? zl_->SEEK(text, newSearch_, LINTERN()) : oxzl_->SEEK(text, newSearch_, LINTERN());
    if (!message.empty()) {
        app::MBOX(dwgListHandle(*this), message, "Info", kDwgListInfo, true);
    } else {
        MODESEEK(false);
        auto& tv = get<gui::TreeView>("TVPROJECT");
        // The hit's project is chosen and its list filled once.
        if (tv.selectedItem() != reg()._XSSEEKRESULT) {
            filling_ = true;
            (void)tv.selectItem(reg()._XSSEEKRESULT);
            filling_ = false;
            refresh();
        }
        (void)drawings::ZV::SELECTDWGINLV(get<app::OXLV>("LVDWG"), reg()._XCSEEKDWG);
        // Read again because the hit was selected after refresh() had taken its selection.
        SETSELECTED();
        MODECONTROLS();
    }
    // Removes the "Suche ..." text on both paths.
    CLEARERRMSG();
}

void DWGLISTDIALOG::PBZL() {
    MODESEEK(true);
    DISPLAYDATA();
}

// Finds the selected number in the register, splits its FNAME into project folder and logical
// name, and loads the drawing from that project. Each failure returns before the current project
// is changed.
void DWGLISTDIALOG::PBCAD() {
    drawings::ZV& r = reg();
    if (!r.SEEKDWGNR(selectedNumber_)) return;
    const std::string ref = r.ODB() ? r.ODB()->getString("FNAME") : std::string();
    if (common::trimSpaces(ref).empty()) {
        ERRMSG("Keine Information zur DWG-Datei gefunden.");
        return;
    }
    const auto bar = ref.find('|');
    if (bar == std::string::npos) {
        ERRMSG("Ungültige Information zur DWG-Datei.");
        return;
    }
    // With "P:\A|D1 " the bar is at 4: the folder becomes "P:\A" and the logical name "D1". Only
    // the name is trimmed; the folder is used exactly as stored, also in the comparison with the
    // current project below.
    const std::string folder = ref.substr(0, bar);
    const std::string logical = common::trimSpaces(ref.substr(bar + 1));
    // The list is read for the drawing's own folder, which need not be the current project.
    drawings::OXDWGS list(&r);
    (void)list.READFROMDB({"IN"}, false, folder);
    const drawings::OXDWGPTR dwg = list.SEEKDWGLOGICAL(logical);
    if (!dwg) {
        ERRMSG("DWG-Datei nicht in Projektdatenbank.");
        return;
    }
    if (!dwg->LOADINTOACAD()) {
        ERRMSG(app::_T("Fehler beim Laden der DWG-Datei: ", "DIALOG_ERROR_PROMPT") + dwg->_XCFULLNAMEWITHOUTEXTENSION +
                   ".DWG.",
               true);
        return;
    }
    if (folder == app::currentProjectDirectory()) return;
    // The drawing of another project makes that project the current one.
    app::setCurrentProjectDirectory(folder);
    app::OYSETUP* s = app::appObject();
    if (s && s->_XODEFAULTS) (void)s->_XODEFAULTS->LOADFROMFILE();
    (void)data::WRITE_TAMO_PATH(folder);
    (void)cadlink::cadShell().CADCHECK_DATABASES();
    cadlink::cadShell().PNSETLASTLOGIN("CAD", cadlink::cadShell().GCDOC());
    cadlink::cadShell().CHECK_IF_CP_SET();
}

void DWGLISTDIALOG::PBEXCEL() {
    // The report arguments receive this dialog itself rather than a copy of its data, so it has to
    // stay alive while they use it.
    app::showLaterDialog("OXREPORTSDIALOG", dwgListHandle(*this),
                         {Value(3.0), Value(std::make_shared<results::OXREPORTSARGS>(this))});
}

void DWGLISTDIALOG::PBCLOSE() { ENDDIALOG(0); }

// Either register may be missing, depending on the edition and on how far the constructor came,
// hence the tests.
void DWGLISTDIALOG::CLEANUP() {
    _OXBASEDIALOG::CLEANUP();
    if (zl_) zl_->DESTROY();
    if (oxzl_) oxzl_->DESTROY();
    pv_.reset();
}

QWidget* DWGLISTDIALOG::ownerWindow() const { return window(); }

const gui::ListView* DWGLISTDIALOG::OLV() const { return &get<app::OXLV>("LVDWG"); }

bool DWGLISTDIALOG::LINTERN() const { return get<gui::RadioButton>("RBINTERN").isChecked(); }

// Reads text n, counted from 0, of the array behind the selected project. No selection, a value
// that is not an array, a short array or an entry that is not text all give an empty string: for n
// = 2 an array of two entries is too short.
std::string DWGLISTDIALOG::itemValue(std::size_t n) const {
    const auto& tv = get<gui::TreeView>("TVPROJECT");
    const std::string name = tv.selectedItem();
    const gui::TreeViewItem* item = name.empty() ? nullptr : tv.itemRef(name);
    const auto* key = item ? std::any_cast<Value>(&item->value) : nullptr;
    if (!key || !key->isArray() || key->array().size() <= n) return {};
    const Value& v = key->array()[n];
    return v.isText() ? common::trimSpaces(v.text()) : std::string();
}

std::string DWGLISTDIALOG::CPN() const { return itemValue(0); }

// The German register's project items have no description and it keeps no
// header text: both stay empty there.
std::string DWGLISTDIALOG::CPB() const { return itemValue(2); }

std::string DWGLISTDIALOG::CPZL() const { return zl_ ? common::trimSpaces(zl_->_XCPZL) : std::string(); }

void installDrawingNumberListDialog() {
    app::registerLaterDialog("DWGLISTDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        // The dialog lives on the stack of this call, and the passed values are not used.
        DWGLISTDIALOG dlg(app::ownWidgetOf(owner));
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::editions
