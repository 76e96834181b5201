/*
 * Lets the user pick a library symbol by group, symbol and type, and turns the choice into the
 * result list for the CAD side or for another dialog. The tree selection sets currentOb_,
 * DISPLAYDATA fills the two lists from it, and MODECONTROLS picks the symbol's type and enables
 * OK. PBOK stores the choice and builds the results; PBHEIGHT ends the dialog with a job instead,
 * after which the chooser is called again. A failed setup leaves _XSIRC at -1. Type edits are
 * collected under typesChanged_ and written in CLEANUP.
 */
#include "symbols/dialogs/oxslpick.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "classification/obsviews.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/oxsl.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

// The application code is appended, so each application keeps its own last symbol; an empty code
// uses the bare prefix.
constexpr const char* kChooserKeyPrefix = "OXSLPICK_";
// The CAD side calls the chooser again after the height pick.
constexpr const char* kChooserCallAgain = "CALL_AGAIN";

// The item's own level object wins; without one the level is derived from the OZ by the tree's
// mask, and without a mask it is 0. Level 3 marks the groups that hold symbols.
int chooserLevelOf(const classification::OYOBS& tree, const OYOB& item) {
    if (item._XOLEVEL) return item._XOLEVEL->_XSILEVEL;
    const auto* mask = tree._XOOSYSTEM ? tree._XOOSYSTEM->_XOOZMASK.get() : nullptr;
    return mask ? mask->THISTITELSTUFIG(common::trimSpaces(item._XCOZ)) : 0;
}

// An empty prefix matches every text.
bool chooserStartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Empty when there is no document manager; the prefix test in SETUPFILTER then lets every group
// through.
std::string chooserLibraryOz() {
    auto* dm = objects::docManager();
    return dm ? common::trimSpaces(dm->GETCURRENTSYMLIBOZ()) : std::string();
}

bool chooserHasDrawingSettings() {
    auto* dm = objects::docManager();
    return dm && dm->_XODOC && dm->_XODOC->GETSETTINGSOBJECT(false) != nullptr;
}

// The symbol lies in the row under "SYM_NR". A missing row, a missing value or a value of another
// type gives null, since the pointer form of any_cast does not throw.
OXSLSYMPTR chooserSymbolOfRow(const gui::ListView& lv, int row) {
    const gui::ListViewItem* item = lv.itemRef(row);
    const std::any* v = item ? item->columnValue("SYM_NR") : nullptr;
    if (!v) return nullptr;
    if (const auto* p = std::any_cast<OXSLSYMPTR>(v)) return *p;
    return nullptr;
}

// Unlike the symbols, a type is kept as the value of the whole row, not under a column.
OYOBPTR chooserTypeOfRow(const gui::ListView& lv, int row) {
    const gui::ListViewItem* item = lv.itemRef(row);
    if (!item || !item->value.has_value()) return nullptr;
    if (const auto* p = std::any_cast<OYOBPTR>(&item->value)) return *p;
    return nullptr;
}

}  // namespace

// modeOrApp has two meanings: called by the CAD side it is a mode such as "PICK" or "NOHEIGHT",
// otherwise it is the application code. When the library or the filter fails, the constructor
// returns early with _XSIRC at -1 and no button handlers connected.
OXSLPICKDIALOG::OXSLPICKDIALOG(QWidget* owner, bool calledByCad, std::optional<std::string> modeOrApp,
                               std::optional<std::string> startOz, bool noQuestion, bool unfiltered)
    : OXSLPICKWIN(owner, calledByCad) {
    setClassName("OXSLPICKDIALOG");
    lib_ = documentLibrary();
    if (!lib_ || !lib_->_XOOBS || !lib_->_XOSYMS) {
        _XSIRC = -1;
        return;
    }
    noQuestion_ = noQuestion;
    auto& units = app::usUnits();
    auto& height = get<gui::Edit>("SLEHEIGHT");
    // The height is shown in the edition's units; so is its label.
    for (const char* name : {"FTHEIGHT", "PBHEIGHT"})
        if (gui::Control* c = control(name)) c->setCaption(units.UNITCAPTION(c->caption()));
    if (calledByCad) {
        control("FTHEIGHT")->hide();
        control("PBHEIGHT")->show();
        pickMode_ = modeOrApp && *modeOrApp == "PICK";
        // The first parameter is the application code on the initial call but the picked height
        // when the chooser is called again, so the status has to be tested before it is used.
        if (receivedStatus() == app::kStatusCallInitial && !receivedParameters().empty())
            appCode_ = common::trimSpaces(receivedParameters().front());
        hasSettings_ = chooserHasDrawingSettings();
        if (!hasSettings_) control("PBLEVEL")->setEnabled(false);
        height.setCaption(units.STR2IMP(defaultText("OXSLPICK_HEIGHT", "0.0"), std::nullopt, std::nullopt, true));
        if (pickMode_) get<gui::Edit>("SLEROT").setCaption(defaultText("OXSLPICK_ROT", "0"));
        if (modeOrApp && *modeOrApp == "NOHEIGHT")
            for (const char* name : {"SLEHEIGHT", "FTHEIGHT", "PBHEIGHT", "PBLEVEL"}) control(name)->hide();
        // This comes after the stored height was shown, so that the height just picked replaces
        // it.
        if (receivedStatus() == kChooserCallAgain && !receivedParameters().empty())
            height.setCaption(units.STR2IMP(receivedParameters().front()));
    } else {
        appCode_ = modeOrApp ? common::trimSpaces(*modeOrApp) : std::string();
        control("PBHEIGHT")->hide();
        control("FTHEIGHT")->show();
        control("FTHEIGHT")->setEnabled(false);
        height.setEnabled(false);
        control("PBLEVEL")->setEnabled(false);
    }

    // A start symbol given by the caller goes before the one remembered for the application.
    const std::string start = startOz ? common::trimSpaces(*startOz) : defaultText(kChooserKeyPrefix + appCode_, "");
    const std::string groupOz = lib_->EXTRACTGROUPFROMSYMOZ(start);
    // The group of the start symbol becomes the tree's first selection; if it is not found, the
    // tree is filled with selection 0.
    OYOBPTR startItem = groupOz.empty() ? nullptr : lib_->_XOOBS->SEEKOB(groupOz);

    lib_->_XOSYMS->SETUPLV(get<gui::ListView>("LVSYMS"));
    // Room for the 40 x 40 pictures and the column's caption.
    get<gui::ListView>("LVSYMS").setColumnWidth("SYM_SLD", 48);
    auto& tv = adopt<app::OYTREEVIEW>("TVOBS");
    classification::SETUPTV(*lib_->_XOOBS, tv);
    // An unfiltered call skips this step and hands an empty filter to the tree.
    if (!unfiltered && !SETUPFILTER()) {
        _XSIRC = -1;
        return;
    }
    classification::TvFillOptions options;
    options.ozFilter = filter_;
    classification::OBS2TV(*lib_->_XOOBS, tv,
                           startItem ? classification::TvSelection(startItem) : classification::TvSelection(0),
                           options);
    if (!pickMode_)
        for (const char* name : {"GBROT", "PBROT0", "PBROT90", "PBROT180", "PBROT270", "SLEROT"}) control(name)->hide();

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBHEIGHT", gui::Event::Clicked, [this] { PBHEIGHT(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { PBLEVEL(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBROT0", gui::Event::Clicked, [this] { PBROT("0"); });
    on("PBROT90", gui::Event::Clicked, [this] { PBROT("90"); });
    on("PBROT180", gui::Event::Clicked, [this] { PBROT("180"); });
    on("PBROT270", gui::Event::Clicked, [this] { PBROT("270"); });

    // SETCURRENTOB has to run first because DISPLAYDATA works on currentOb_. The start symbol is
    // passed on so that its row can be selected in the list.
    SETCURRENTOB();
    DISPLAYDATA(start);
    MODECONTROLS();
}

void OXSLPICKDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXSLPICKWIN::controlEvent(c, ev);
    // After a failed setup lib_ may be null and the lists are not set up, so none of the handlers
    // below may run.
    if (_XSIRC == -1) return;
    const std::string& name = c.name();
    if (name == "TVOBS" && ev == gui::Event::SelectionChanged)
        TREEVIEWSELECTIONCHANGED();
    else if ((name == "LVSYMS" || name == "LVTYPES") && ev == gui::Event::DoubleClicked)
        LISTVIEWMOUSEBUTTONDOUBLECLICK();
    // Keyboard moves in the symbol list arrive as selection changes.
    else if (name == "LVSYMS" && ev == gui::Event::SelectionChanged)
        DISPATCHLVS(name);
}

// Null unless exactly one row is selected.
OXSLSYMPTR OXSLPICKDIALOG::OCURRENTSYM() const {
    const auto& lv = get<gui::ListView>("LVSYMS");
    const auto rows = lv.selectedItems();
    return rows.size() == 1 ? chooserSymbolOfRow(lv, rows.front()) : nullptr;
}

OYOBPTR OXSLPICKDIALOG::OTYPE() const {
    const auto& lv = get<gui::ListView>("LVTYPES");
    const auto rows = lv.selectedItems();
    return rows.size() == 1 ? chooserTypeOfRow(lv, rows.front()) : nullptr;
}

// "0" stands for no type, also when more than one row is selected.
std::string OXSLPICKDIALOG::CTYPEOZ() const {
    const OYOBPTR type = OTYPE();
    return type ? common::trimSpaces(type->_XCOZ) : std::string("0");
}

void OXSLPICKDIALOG::TREEVIEWSELECTIONCHANGED() {
    SETCURRENTOB();
    DISPLAYDATA();
}

// A double click can arrive while OK is disabled, which is why PBOK tests the button's state
// itself.
void OXSLPICKDIALOG::LISTVIEWMOUSEBUTTONDOUBLECLICK() { PBOK(); }

// MODECONTROLS selects the type row anew, so it runs only when another symbol was chosen. Running
// it on each event for the same symbol would undo the type the user had picked.
void OXSLPICKDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName == "LVTYPES") return;
    if (SETSELECTED()) MODECONTROLS();
}

void OXSLPICKDIALOG::SETCURRENTOB() {
    const std::string key = get<app::OYTREEVIEW>("TVOBS").selectedItem();
    currentOb_ = key.empty() ? nullptr : lib_->_XOOBS->SEEKOB(key);
}

std::string OXSLPICKDIALOG::currentGroupOz() const {
    return currentOb_ ? common::trimSpaces(currentOb_->_XCOZ) : std::string();
}

// Returns whether the symbol differs from the one noted last. "-1" stands for no single selection,
// so going from a symbol to none also counts as a change.
bool OXSLPICKDIALOG::SETSELECTED() {
    selectedRows_ = get<gui::ListView>("LVSYMS").selectedItems();
    const OXSLSYMPTR sym = OCURRENTSYM();
    const std::string oz = sym ? sym->_XCOZ : std::string("-1");
    const bool changed = oz != selectedOz_;
    selectedOz_ = oz;
    return changed;
}

void OXSLPICKDIALOG::DISPLAYDATA(const std::string& symbolOz) {
    auto& syms = get<gui::ListView>("LVSYMS");
    auto& types = get<gui::ListView>("LVTYPES");
    // Symbols belong to level 3 items. For any other item, or none, both lists are emptied and
    // group_ is dropped, so no types of the previous group stay behind.
    if (currentOb_ && chooserLevelOf(*lib_->_XOOBS, *currentOb_) == 3) {
        const std::string groupOz = currentGroupOz();
        // The pictures are the symbol table's 40 x 40 bitmaps, the placeholder
        // where a symbol has none.
        lib_->_XOSYMS->SYMS2LV(syms, groupOz, 1, symbolOz);
        const bool managed = app::CHECK_MANAGED_WORKSPACE(true);
        control("PBSTRUCT")->setEnabled(!managed);
        control("PBADD")->setEnabled(!managed);
        types.setEnabled(true);
        group_ = lib_->GETSYMGROUPFROMGROUPOZ(groupOz);
        DISPLAYTYPES();
    } else {
        syms.deleteAll();
        types.deleteAll();
        group_.reset();
        control("PBADD")->setEnabled(false);
        control("PBSTRUCT")->setEnabled(false);
    }
    // The result is not needed, as MODECONTROLS runs in any case; the call notes the symbol now
    // shown, so that the next selection event compares against it.
    SETSELECTED();
    MODECONTROLS();
}

void OXSLPICKDIALOG::DISPLAYTYPES(const std::string& typeOz) {
    auto& types = get<gui::ListView>("LVTYPES");
    if (!group_) return;
    // The columns are set up on the first call; later calls find them and just refill the rows.
    if (types.columnCount() < 2) group_->SETUPTYPESLV(types);
    group_->TYPES2LV(types, true, typeOz);
}

void OXSLPICKDIALOG::MODECONTROLS() {
    const OXSLSYMPTR sym = OCURRENTSYM();
    if (!sym) {
        control("PBOK")->setEnabled(false);
        return;
    }
    auto& types = get<gui::ListView>("LVTYPES");
    types.setEnabled(true);
    // A subtype named by the library replaces the symbol's own type. It locks the type list only
    // when _XLFORCESUBTYPE is set; otherwise it is a proposal the user can change.
    const std::string forced = lib_->GETSUBTYPE(sym->_XCOZ);
    if (forced.empty()) {
        // The return value is not used; the row selection below reads _XCTYPEOZ.
        sym->GETTYPEOZ();
    } else {
        sym->_XCTYPEOZ = forced;
        types.setEnabled(!lib_->_XLFORCESUBTYPE);
    }
    if (group_ && types.itemCount() > 0) types.setCurrentItemNo(group_->GETTYPEINDEX(sym->_XCTYPEOZ, true));
    control("PBOK")->setEnabled(true);
}

// Fills filter_ with the OZs the tree may show. Returns false, after telling the user, when no
// group is set up for the application; the constructor then gives up.
bool OXSLPICKDIALOG::SETUPFILTER() {
    const std::string libOz = chooserLibraryOz();
    filter_.clear();
    // When the chooser is called again the parameter is a height and no application code, so the
    // whole library is shown as if none had been passed.
    const bool wholeLibrary = LCALLEDBYCAD() ? receivedParameters().empty() || receivedStatus() == kChooserCallAgain
                                             : appCode_.empty();
    if (wholeLibrary) {
        filter_.push_back(libOz);
        return true;
    }
    for (const auto& item : lib_->_XOOBS->_XAOBLIST) {
        if (!item || chooserLevelOf(*lib_->_XOOBS, *item) != 3) continue;
        const std::string oz = common::trimSpaces(item->_XCOZ);
        if (!chooserStartsWith(oz, libOz)) continue;
        // A temporary group is read from the item just to ask whether the application is defined
        // for it; it is not kept.
        OXSLSYMGROUP group(item, lib_->_XOLAYERS, lib_->_XOTYPES, lib_->_XOAPPS, lib_->_XOATTS);
        group.READFROMOB();
        if (group.APPDEFINED(appCode_)) filter_.push_back(oz);
    }
    if (filter_.empty()) {
        app::MBOX(app::handleOf(window()), "Keine Symbole für diese Applikation konfiguriert.", "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return false;
    }
    return true;
}

std::string OXSLPICKDIALOG::rotationResult() const {
    const std::string text = common::trimSpaces(get<gui::Edit>("SLEROT").text());
    // Text that is no number turns the symbol by nothing.
    const double degrees = app::IS_THIS_STRING_A_REAL(text) ? app::usUnits().VAL(text) : 0.0;
    return sizeText(degrees);
}

// The height and the layer question come before anything is stored, so a refusal there leaves
// settings and results untouched and the dialog open.
void OXSLPICKDIALOG::PBOK() {
    if (!control("PBOK")->isEnabled() || !currentOb_) return;
    // A height that is no number is refused as in the other placement dialogs;
    // the chooser has no error line, so a box says it.
    auto& height = get<gui::Edit>("SLEHEIGHT");
    // In the "NOHEIGHT" mode the field is hidden, and its text must not stop the user.
    if (height.isVisible() && !app::CHECK_REAL_INPUT(height.text(), -999.999, 999.999, true, true)) {
        app::MBOX(app::handleOf(window()),
                  app::_T("Ungültiger Wert für Höhe", "DIALOG_ERROR_PROMPT") + " (-999.999 - 999.999).",
                  app::_T("Fehler", "MBOX"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        height.setFocus();
        return;
    }
    OXSLSYMGROUP group(currentOb_, lib_->_XOLAYERS, lib_->_XOTYPES, lib_->_XOAPPS, lib_->_XOATTS);
    group.READFROMOB();
    // Without questions this step is left out, and the layer and colour are used as READFROMOB
    // left them.
    if (!noQuestion_ && !group.GETINSLAYER(window())) return;  // layer choice cancelled: stay open

    _XOSYM = OCURRENTSYM();
    if (!_XOSYM) return;
    // The selected row decides here, replacing the type that MODECONTROLS had set on the symbol.
    _XOSYM->_XCTYPEOZ = CTYPEOZ();
    _XOSYM->SETTYPEATTTRIBS(lib_, OTYPE());

    auto& settings = symbolSettings();
    auto& units = app::usUnits();
    const std::string oz = common::trimSpaces(_XOSYM->_XCOZ);
    const std::string heightText = get<gui::Edit>("SLEHEIGHT").text();
    // Stored before SAVE2RESULTS runs, so these defaults stay even if the size dialog is then
    // cancelled.
    settings.SETDEFAULT("SYMPOS_SUBTYPE_" + oz, Value(_XOSYM->_XCTYPEOZ));
    settings.SETDEFAULT(kChooserKeyPrefix + appCode_, Value(oz));
    // In a call from another dialog the height field is locked, so its text is no choice worth
    // remembering.
    if (LCALLEDBYCAD()) settings.SETDEFAULT("OXSLPICK_HEIGHT", Value(units.STR2DEC(heightText)));
    if (pickMode_) settings.SETDEFAULT("OXSLPICK_ROT", Value(get<gui::Edit>("SLEROT").text()));

    std::vector<std::string> results = _XOSYM->SAVE2RESULTS(window(), group._XCINSLAYER, group._XCINSCOLOR, nullptr,
                                                            units.VAL(heightText), noQuestion_, false, 1, 1, lib_);
    layer_ = group._XCINSLAYER;
    colour_ = group._XCINSCOLOR;
    if (results.empty()) {
        // The size dialog was cancelled: the user may choose again.
        setStatusToSend(app::kStatusCancel);
        setResultsToSend({});
        return;
    }
    // Replaces a cancel status left by an earlier attempt in which the size dialog was cancelled.
    if (LCALLEDBYCAD()) setStatusToSend(app::kStatusTerminate);
    // The order of these calls fixes the order of the list: symbol data, visibility, the rotation
    // in pick mode, then the user data. Pick mode thus moves the user data back by one place.
    _XOSYM->SAVEVIS2RESULTS(results, std::nullopt, lib_);
    if (pickMode_) results.push_back(rotationResult());
    _XOSYM->SAVEUDAS2RESULTS(results, {}, lib_);
    setResultsToSend(std::move(results));
    ENDDIALOG(0);
}

// Stores symbol, type, height and rotation, then ends the dialog with the job PICK_HEIGHT. The
// settings are what carries the choice over to the next call, since this dialog is gone by then; a
// symbol is not required.
void OXSLPICKDIALOG::PBHEIGHT() {
    auto& settings = symbolSettings();
    if (const OXSLSYMPTR sym = OCURRENTSYM()) {
        // The type as MODECONTROLS set it, not the row now selected.
        settings.SETDEFAULT("SYMPOS_SUBTYPE_" + common::trimSpaces(sym->_XCOZ), Value(sym->_XCTYPEOZ));
        settings.SETDEFAULT(kChooserKeyPrefix + appCode_, Value(common::trimSpaces(sym->_XCOZ)));
    }
    settings.SETDEFAULT("OXSLPICK_HEIGHT", Value(app::usUnits().STR2DEC(get<gui::Edit>("SLEHEIGHT").text())));
    if (pickMode_) settings.SETDEFAULT("OXSLPICK_ROT", Value(get<gui::Edit>("SLEROT").text()));
    setStatusToSend(app::kStatusJob);
    setResultsToSend({"PICK_HEIGHT"});
    ENDDIALOG(0);
}

void OXSLPICKDIALOG::PBLEVEL() {
    auto& height = get<gui::Edit>("SLEHEIGHT");
    const auto outcome = app::showLaterDialog("OXHEIGHTDIALOG", app::handleOf(window()), {Value(height.text())});
    // On cancel, or when the height dialog is not available, the height stays as it was.
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCHEIGHT");
    if (it != outcome->results.end()) height.setCaption(it->second.textOr());
}

void OXSLPICKDIALOG::PBROT(const std::string& degrees) { get<gui::Edit>("SLEROT").setCaption(degrees); }

void OXSLPICKDIALOG::PBSTRUCT() {
    if (!lib_->_XOTYPES) return;
    const OYOBPTR selected = OTYPE();
    // The type is remembered by its OZ, because its row is built again after the edit and has to
    // be found by text.
    const std::string selectedOz = selected ? common::trimSpaces(selected->_XCOZ) : std::string();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->owned = lib_->_XOTYPES;
    request->start = selected;
    request->prepare = [](classification::OSYSTEMDIALOG& explorer) { objects::REGISTERSUBTYPEDIALOGS(explorer); };
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    // Edits the explorer did not confirm are dropped by reading the table again.
    if (!outcome || outcome->status != 0) lib_->INITTYPES();
    // The group is fetched again after the types may have been reloaded, so that the list below
    // shows the current ones.
    group_ = lib_->GETSYMGROUPFROMGROUPOZ(currentGroupOz(), true);
    DISPLAYTYPES(selectedOz);
    typesChanged_ = true;
    MODECONTROLS();
}

void OXSLPICKDIALOG::PBADD() {
    if (!group_ || !lib_->_XOTYPES) return;
    const OYOBPTR start = OTYPE();
    const std::string startOz = start ? common::trimSpaces(start->_XCOZ) : std::string();
    // The pick starts at the selected type, or at level 2 when there is none.
    const classification::LevelOrItem level = start ? classification::LevelOrItem(start)
                                                    : classification::LevelOrItem(2);
    classification::OSYSTEMPICKMULTIPLEDIALOG pick(window(), app::_T("Ausführungsarten wählen", "DIALOG_CAPTION"),
                                                   *lib_->_XOTYPES, level, nullptr, group_->_XATYPES);
    pick.SHOW();
    if (pick._XSIRC != 0) return;
    group_->SETTYPES(pick._XAOBS);
    // The new types go from the group into its item here; the table itself is written later, in
    // CLEANUP.
    group_->SAVE2OB();
    DISPLAYTYPES(startOz);
    typesChanged_ = true;
    MODECONTROLS();
}

void OXSLPICKDIALOG::CLEANUP() {
    // Type edits are kept whether the chooser ends by OK or by Cancel.
    if (typesChanged_ && lib_ && lib_->_XOOBS && !lib_->_XOOBS->SAVE2DB())
        app::NOTSAVED(app::handleOf(window()), lib_->_XOOBS->_XCTABLEFILE);
    // Cleared even after a failed save, so that a second call neither saves nor reports again.
    typesChanged_ = false;
}

// Registers the chooser twice under one name: for calls by the CAD side, where a text argument
// gives the mode, and for other dialogs, which get the choice back as named results.
void installSymbolChooser() {
    cadlink::registerDialogClass("OXSLPICKDIALOG", [](const std::optional<Value>& arg) {
        std::optional<std::string> mode;
        if (arg && arg->isText()) mode = arg->text();
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXSLPICKDIALOG>(nullptr, true, mode));
    });
    // Other dialogs' symbol buttons: {called-by-CAD flag, application code,
    // start symbol OZ, no-question flag, unfiltered flag}.
    app::registerLaterDialog("OXSLPICKDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // An argument that is missing or of another type counts as not given, so callers may pass
        // a shorter list.
        const auto text = [&](std::size_t i) -> std::optional<std::string> {
            if (i < args.size() && args[i].isText()) return args[i].text();
            return std::nullopt;
        };
        const auto flag = [&](std::size_t i) { return i < args.size() && args[i].isLogical() && args[i].logical(); };
        OXSLPICKDIALOG dlg(app::ownWidgetOf(owner), flag(0), text(1), text(2), flag(3), flag(4));
        app::DialogOutcome out = app::showWindowOutcome(dlg);
        // The choice is handed over only after OK; on any other end the caller gets the status
        // without these entries.
        if (out.status == 0 && dlg._XOSYM) {
            out.results["_XOSYM"] = Value(dlg._XOSYM);
            out.results["_XCOZ"] = Value(common::trimSpaces(dlg._XOSYM->_XCOZ));
            out.results["_XCTYPEOZ"] = Value(dlg._XOSYM->_XCTYPEOZ);
            out.results["CLAYER"] = Value(dlg.CLAYER());
            out.results["CLAYERCOLOR"] = Value(dlg.CLAYERCOLOR());
        }
        return out;
    });
}

}  // namespace tamo::symbols
