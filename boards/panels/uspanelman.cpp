/*
 * Creates, edits, deletes and assigns the panels of a structure. The property dialog never changes
 * the tree itself: it checks the input and hands back a new item in _XOOB, which the calling
 * dialog inserts or exchanges. The panel manager works on the tree it is given and saves it on OK,
 * while the assign dialog loads the chosen system's structure from the project and saves after
 * each change. Both list dialogs cache the selected rows, so they read the selection and set the
 * buttons again after every refill.
 */
#include "boards/panels/uspanelman.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "boards/panels/uspanel.h"
#include "boards/panels/uspaneldialogs.h"
#include "cables/cmdialoglinks.h"
#include "cables/oxcm.h"
#include "classification/classlinks.h"
#include "classification/itemozcheck.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "objects/dialogs/oxproptabs.h"
#include "objects/uda.h"
#include "objects/udaset.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

namespace {

// The second button, No, is the default, so pressing Enter does not delete a panel.
constexpr unsigned kPanelAsk = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;
// CHECKOZ appends the upper limit and the closing bracket, so the text ends open here.
constexpr const char* kPanelRangeText = "Ungültiger Wert (1-";
constexpr const char* kPanelMaskText = "Ungültige Ordnungszahl für OZ-Maske";

// Data that is not text counts as empty, which leaves the panel without stored attributes.
std::string panelDataText(const classification::OYOB& item) {
    return item._XUDATA.isText() ? item._XUDATA.text() : std::string();
}

}  // namespace

// Gives the dialogs an item to start from when no panel is selected. The number 1 is brought into
// the internal form of the system's mask, or stays a plain "1" when there is no system or mask.
classification::OYOBPTR panelPlaceholder(const classification::OYOBS& tree) {
    const auto& system = tree._XOOSYSTEM;
    const std::string full = system && system->_XOOZMASK ? system->_XOOZMASK->TITELOZEXTERN2INTERN("1") : "1";
    return std::make_shared<classification::OYOB>(system, full, "", "", "");
}

// ---- panel properties -------------------------------------------------------------------------------

PANELPROPWIN::PANELPROPWIN(classification::ITEMEXPLORER& owner, bool calledByCad, bool newItem)
    : ITEMEDITOR(owner, "PanelPropWIN", "PANELPROPDIALOG", calledByCad, newItem) {}

// Fills the fields from the item and merges its stored attributes into the panel's attribute set.
// A null item is replaced by the placeholder first, since everything below dereferences it.
PANELPROPDIALOG::PANELPROPDIALOG(classification::ITEMEXPLORER& owner, bool calledByCad, classification::OYOBPTR item,
                                 bool newItem)
    : PANELPROPWIN(owner, calledByCad, newItem), item_(std::move(item)) {
    if (!item_) item_ = panelPlaceholder(OOBS());
    _XSISTUFIG = 1;
    _XCBASEOZEXTERN.clear();
    _XOOBEDIT = item_;
    // Kept so that CHECKOZ can tell an unchanged number from one that another item already uses.
    _XCOZORIG = item_->_XCOZ;
    // A new panel is offered the number after its template: from panel 4 the field shows 5, while
    // editing panel 4 shows 4. Whether the number is free is checked in CHECKOZ.
    const long long number = static_cast<long long>(num::val(common::trimSpaces(item_->_XCOZ)));
    field("SLEOZ").setText(std::to_string(newItem ? number + 1 : number));
    field("SLEDESCR").setText(item_->_XCDESCR);
    field("SLESHORTCUT").setText(item_->_XCSHORTCUT);

    // Created without an engine, as it serves here for the set name and STOREPANELID, not for
    // calculating.
    model_ = std::make_unique<USPANEL>(nullptr);
    objects::UDAS definitions("UDA");
    objects::UDASETS sets(definitions);
    set_ = sets.GETSETBYNAME(model_->_XCPANELUDASET);
    // A panel set the attribute sets do not define shows no attributes: the
    // list stays empty and "&Save" disabled; OK still keeps the internal
    // attributes read from the panel.
    _XOSETATTRIBS = set_ ? set_->_XOUDAS : std::make_shared<objects::UDAS>();
    if (set_) setName_ = set_->_XCNAME;
    _XOVALUES = std::make_shared<objects::OXIOBJECT>();
    // The stored text is parsed into an object first, and the attribute list then takes its values
    // from there.
    _XOVALUES->READFROMOBJECTDATA(panelDataText(*item_));
    _XOSETATTRIBS->READFROMOBJECT(*_XOVALUES, true);
    // STOREPANELID gets a copy, so whatever it writes to the item does not reach item_.
    classification::OYOB texts = *item_;
    model_->STOREPANELID(texts, *_XOSETATTRIBS);
    auto& lv = get<app::OXLV>("LVATTS");
    _XOSETATTRIBS->SETUPLV(lv, true);
    _XOSETATTRIBS->DATA2LV(lv, 1);
    SETSELECTEDATT();
    SETINPUTMODE();
    CLEARERRMSG();
}

PANELPROPDIALOG::~PANELPROPDIALOG() = default;

// Tests the number in steps that build on each other: range, mask, write protection, active
// filter, duplicate. The first failure shows its message and returns the cursor to the number
// field. On success _XOOB holds a new item with the entered texts.
bool PANELPROPDIALOG::CHECKOZ() {
    const auto& sys = system();
    // Messages put together from parts pass true, because their parts have already been through
    // _T.
    const auto refuse = [this](const std::string& message, bool untranslated) {
        ERRMSG(message, untranslated);
        field("SLEOZ").setFocus();
        return false;
    };
    // Panels are level-1 items: the number alone is the external OZ.
    const int largest = classification::ITEMOZLEVELMAX(sys, 1);
    const std::string text = fieldText("SLEOZ");
    if (!app::CHECK_INTEGER_INPUT(text, 1, largest, false))
        return refuse(app::_T(kPanelRangeText) + std::to_string(largest) + ").", true);
    // A system without a mask also ends up with an empty number, so both cases are refused by the
    // next test.
    const std::string oz = sys._XOOZMASK
                               ? sys._XOOZMASK->TITELOZEXTERN2INTERN(CBASEOZEXTERN() + common::trimSpaces(text))
                               : std::string();
    if (oz.empty())
        return refuse(app::_T(kPanelMaskText) + " " + (sys._XOOZMASK ? sys._XOOZMASK->COZMASKE() : std::string()) + ".",
                      true);
    if (OOBS().CHECKPROTECTED(oz)) return refuse("Diese Ordnungszahl ist schreibgeschützt.", false);
    if (!OOBS().CHECKACTIVE(oz)) return refuse("Diese Ordnungszahl ist nicht im aktiven Filter.", false);
    // A new panel may not use an existing number at all. An edited one may keep its own: panel 3
    // can be saved as 3, but not as 4 if 4 exists.
    if (OOBS().THISOBEXISTS(oz) && (newItem() || oz != common::trimSpaces(_XCOZORIG)))
        return refuse("Dieser Ordnungsbegriff existiert bereits.", false);
    // The system's code is put in front of the number. Write protection and attribute data come
    // from the original item; PBOK replaces the data afterwards.
    _XOOB = std::make_shared<classification::OYOB>(
        OOBS()._XOOSYSTEM, sys._XCOZ + oz, common::trimSpaces(fieldText("SLEDESCR")),
        common::trimSpaces(fieldText("SLESHORTCUT")), "", item_->_XLREADONLY, item_->_XUDATA);
    CLEARERRMSG();
    return true;
}

// Builds the finished item in _XOOB and ends the dialog only when the attributes fit. The two
// checks must come first, because the steps after them write into _XOOB.
bool PANELPROPDIALOG::PBOK() {
    if (!CHECKINPUT() || !EVALOZ()) return false;
    objects::UDAS& list = *_XOSETATTRIBS;
    // Records the name of the attribute set unless the panel already carries one; an existing
    // entry is not overwritten.
    if (!list.SEEKATT("INT_UDASET")) list.ADDATTRIB(std::make_shared<objects::UDA>("INT_UDASET", setName_), true);
    model_->STOREPANELID(*_XOOB, list);
    // The internal attributes have to join the list before it is saved, or the stored data would
    // lack them.
    list.APPENDINTATTS();
    objects::OXIOBJECT object;
    // Too many attributes keep the dialog open, so the user can still change the entries.
    if (!list.SAVE2OBJECT(object)) {
        ERRMSG(app::_T("Zu viele Attribute für den Verteiler (max. ") + std::to_string(objects::UDAS::kMaxPairs) + ").",
               true);
        return false;
    }
    // Set as the last step, so _XOOB receives the new attribute data only after it was packed
    // completely.
    _XOOB->_XUDATA = Value(object.CPROPS());
    endWithOk();
    return true;
}

// ---- panel manager ----------------------------------------------------------------------------------------

PANELMANWIN::PANELMANWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "PanelManWIN", calledByCad) {
    adopt<app::OXLV>("LVPANELS").setSingleSelection(true);
}

// The tree must not be null, as it is used at once to set up the columns. The list opens on the
// given panel, or on its first row when there is none.
PANELMANDIALOG::PANELMANDIALOG(QWidget* owner, bool calledByCad, const classification::OYOBPTR& current,
                               std::shared_ptr<cables::OXCM> engine, std::shared_ptr<classification::OYOBS> tree)
    : PANELMANWIN(owner, calledByCad), engine_(std::move(engine)), tree_(std::move(tree)) {
    setClassName("PANELMANDIALOG");
    classification::SETUPLV(*tree_, get<gui::ListView>("LVPANELS"));
    if (current)
        DISPLAYPANELS(common::trimSpaces(current->_XCOZ));
    else
        DISPLAYPANELS(1);
    SETSELECTED();
    MODECONTROLS();
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBSETUP", gui::Event::Clicked, [this] { PBSETUP(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("LVPANELS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVPANELS"); });
}

QWidget* PANELMANDIALOG::explorerWindow() const { return window(); }

// Takes the panel's number without the system's code. The overload below selects by row instead.
void PANELMANDIALOG::DISPLAYPANELS(const std::string& oz) {
    classification::OBS2LV(*tree_, get<gui::ListView>("LVPANELS"), "0", classification::LvSelection(oz));
}

void PANELMANDIALOG::DISPLAYPANELS(int row) {
    classification::OBS2LV(*tree_, get<gui::ListView>("LVPANELS"), "0", classification::LvSelection(row));
}

// Gives null unless exactly one row is selected, so the handlers that call it need just one test.
classification::OYOBPTR PANELMANDIALOG::OCURRENTOB() const {
    if (selected_.size() != 1) return nullptr;
    const auto row = get<gui::ListView>("LVPANELS").item(selected_.front());
    return row ? classification::itemOfRow(*row) : nullptr;
}

void PANELMANDIALOG::SETSELECTED() { selected_ = get<gui::ListView>("LVPANELS").selectedItems(); }

// Editing, set-up and deleting need one definite panel. A new one can be created without a
// selection, and OK can close the window without one.
void PANELMANDIALOG::MODECONTROLS() {
    const bool one = selected_.size() == 1;
    for (const char* c : {"PBEDIT", "PBSETUP", "PBDEL"}) control(c)->setEnabled(one);
    control("PBNEW")->setEnabled(true);
    control("PBOK")->setEnabled(true);
}

void PANELMANDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

// The selected panel serves as template: its texts and attribute data are taken along and the next
// number is proposed. Without a selection the placeholder takes its place.
void PANELMANDIALOG::PBNEW() {
    auto templ = OCURRENTOB();
    if (!templ) templ = panelPlaceholder(*tree_);
    PANELPROPDIALOG dialog(*this, false, templ, true);
    dialog.SHOW();
    if (dialog.endCode() != 0 || !dialog._XOOB) return;
    const std::string oz = common::trimSpaces(dialog._XOOB->_XCOZ);
    // Inserts only when the number is still free in the tree; the refill then selects the panel
    // with that number in either case.
    if (!tree_->THISOBEXISTS(oz)) tree_->INSERTOB(dialog._XOOB);
    DISPLAYPANELS(oz);
    SETSELECTED();
    MODECONTROLS();
}

void PANELMANDIALOG::PBEDIT() {
    const auto item = OCURRENTOB();
    if (!item) return;
    PANELPROPDIALOG dialog(*this, false, item, false);
    dialog.SHOW();
    if (dialog.endCode() != 0 || !dialog._XOOB) return;
    // Gets the old item and the new one, because the number itself may have changed. The refill
    // therefore selects by the new number.
    tree_->CHANGEOB(*item, *dialog._XOOB);
    DISPLAYPANELS(common::trimSpaces(dialog._XOOB->_XCOZ));
    SETSELECTED();
    MODECONTROLS();
}

// Opens the panel window on the same tree and engine that this dialog uses.
void PANELMANDIALOG::PBSETUP() {
    const auto item = OCURRENTOB();
    if (!item) return;
    // The local name hides the member function window(), hence the explicit this.
    USPANELDIALOG window(this->window(), false, item, tree_, engine_);
    // The constructor has already tried to read and calculate the panel; -1 means there is nothing
    // to show.
    if (window._XSIRC == -1) return;
    window.SHOW();
}

// Asks first, then deletes by number and moves the selection to the item before the deleted one.
void PANELMANDIALOG::PBDEL() {
    const auto item = OCURRENTOB();
    if (!item) return;
    if (app::MBOX(app::handleOf(window()), "Sind Sie sicher, daß Sie diesen Ordnungsbegriff löschen wollen ?",
                  "Anfrage", kPanelAsk) != gui::IDYES)
        return;
    const auto before = tree_->DELETEOB(common::trimSpaces(item->_XCOZ));
    // The item before the panel is a panel row only when that panel has no circuits.
    if (before)
        DISPLAYPANELS(common::trimSpaces(before->_XCOZ));
    else
        DISPLAYPANELS(1);
    SETSELECTED();
    MODECONTROLS();
}

// Writes the structure before closing. A tree without a table file is not saved and simply closes,
// and a failed save keeps the window open with its message.
void PANELMANDIALOG::PBOK() {
    if (!tree_->_XCTABLEFILE.empty() && !tree_->SAVE2DB()) {
        app::NOTSAVED(app::handleOf(window()),
                      tree_->_XCERRMSG.empty() ? tree_->_XCTABLEFILE : tree_->_XCTABLEFILE + "\r\n" + tree_->_XCERRMSG);
        return;
    }
    // Null when no single panel is selected; the registered call then returns an empty number.
    _XOOB = OCURRENTOB();
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- assign panel -----------------------------------------------------------------------------------------

PANELLINKWIN::PANELLINKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "PanelLinkWIN", calledByCad) {
    adopt<app::OXLV>("LVPANELS");
}

// Splits the current panel's full number into three characters for the system and the rest for the
// panel: "A0112" means system "A01" and panel "12". Text shorter than three characters selects no
// system.
PANELLINKDIALOG::PANELLINKDIALOG(QWidget* owner, bool calledByCad, const std::string& currentPanel,
                                 objects::OXIOBJECTPTR boardObject)
    : PANELLINKWIN(owner, calledByCad), boardObject_(std::move(boardObject)) {
    setClassName("PANELLINKDIALOG");
    // This dialog creates its own engine and gives it up again in CLEANUP.
    engine_ = cables::OXCM::INIT();
    systems_ = std::make_unique<classification::OYOSYSTEMS>(app::masterDataFile("OXCM.INI"));
    const std::string current = common::trimSpaces(currentPanel);
    const auto currentSystem = current.size() >= 3 ? systems_->GETOSYSTEMBYOZ(current.substr(0, 3)) : nullptr;
    // "<ohne>" and the systems with panels, as the system list of the structure dialogs shows them.
    auto& box = get<gui::ComboBox>("CBSYSTEM");
    box.clear();
    box.addItem(classification::classificationLinks().translate("<ohne>"), "");
    int preselect = 1;
    for (int n = 1; auto system = systems_->GETOSYSTEMBYINDEX(n); ++n) {
        // Systems not marked for panels are left out, so entry numbers differ from system indexes
        // and shown_ has to record which system stands where.
        if (num::val(system->GETAPPDATA("USPANEL")) == 0) continue;
        shown_.push_back(system);
        box.addItem(system->_XCDESCR, std::to_string(system->_XSIINDEX));
        // The entry was just appended, so the item count is its number.
        if (currentSystem && system == currentSystem) preselect = box.itemCount();
    }
    box.setCurrentItemNo(preselect);
    // A tree without a table is enough to set up the columns; DISPLAYPANELS replaces it once a
    // system is chosen.
    tree_ = std::make_shared<classification::OYOBS>("", nullptr);
    classification::SETUPLV(*tree_, get<gui::ListView>("LVPANELS"));
    // Reads the system from the combo box, so the preselection above must be made first. Cutting
    // off three characters is possible because a system was found only for text at least that
    // long.
    DISPLAYPANELS(currentSystem ? current.substr(3) : std::string());
    SETSELECTED();
    MODECONTROLS();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("CBSYSTEM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBSYSTEM"); });
    on("LVPANELS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVPANELS"); });
}

PANELLINKDIALOG::~PANELLINKDIALOG() { CLEANUP(); }

QWidget* PANELLINKDIALOG::explorerWindow() const { return window(); }

// Dropping the pointer after DESTROY makes a second call do nothing, which matters because the
// destructor calls this too.
void PANELLINKDIALOG::CLEANUP() {
    if (engine_) engine_->DESTROY();
    engine_.reset();
}

classification::OYOBPTR PANELLINKDIALOG::OCURRENTOB() const {
    if (selected_.size() != 1) return nullptr;
    const auto row = get<gui::ListView>("LVPANELS").item(selected_.front());
    return row ? classification::itemOfRow(*row) : nullptr;
}

// Loads the chosen system's structure anew from the project table and fills the list. It replaces
// tree_, so changes not yet saved would be lost; the handlers save before they call it. False
// means the list is empty because no system is chosen or the table failed its check.
bool PANELLINKDIALOG::DISPLAYPANELS(const std::string& oz) {
    auto& lv = get<gui::ListView>("LVPANELS");
    const int no = get<gui::ComboBox>("CBSYSTEM").currentItemNo();
    // Entry 1 is "<ohne>", so the systems start at entry 2: entry 3 is shown_[1]. Entry 1 or no
    // entry gives null.
    system_ = no >= 2 && no - 2 < static_cast<int>(shown_.size()) ? shown_[no - 2] : nullptr;
    if (!system_) {
        lv.deleteAll();
        return false;
    }
    const std::string table = fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string();
    if (!data::CHECKKXOBS(table)) {
        lv.deleteAll();
        return false;
    }
    tree_ = std::make_shared<classification::OYOBS>(table, system_);
    // Each newly loaded tree must be connected to the engine again; a connection to the previous
    // tree does not carry over.
    if (engine_) {
        tree_->ADDNOTIFICATIONCLIENT(engine_);
        engine_->_XOOBS(tree_);
    }
    classification::OBS2LV(*tree_, lv, "0",
                           oz.empty() ? classification::LvSelection(1) : classification::LvSelection(oz));
    // When the wanted number is not in the list, nothing is selected, so the first row is taken.
    if (lv.itemCount() > 0 && lv.selectedItems().empty()) lv.selectItem(1);
    return true;
}

void PANELLINKDIALOG::SETSELECTED() { selected_ = get<gui::ListView>("LVPANELS").selectedItems(); }

// Without a system OK stays available, since assigning no panel is a valid answer. With a system
// it needs one selected panel.
void PANELLINKDIALOG::MODECONTROLS() {
    const bool one = selected_.size() == 1;
    if (!system_) {
        control("PBOK")->setEnabled(true);
        for (const char* c : {"PBNEW", "PBEDIT", "PBDEL"}) control(c)->setEnabled(false);
        return;
    }
    control("PBNEW")->setEnabled(true);
    for (const char* c : {"PBOK", "PBEDIT", "PBDEL"}) control(c)->setEnabled(one);
}

void PANELLINKDIALOG::LISTBOXSELECT(const std::string& name) {
    if (name != "CBSYSTEM") return;
    DISPLAYPANELS();
    SETSELECTED();
    MODECONTROLS();
}

void PANELLINKDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

// A null _XOOB stands for "<ohne>" and still ends with 0, so it counts as a choice and not as a
// cancel.
void PANELLINKDIALOG::PBOK() {
    _XOOB = system_ ? OCURRENTOB() : nullptr;
    _XSIRC = 0;
    ENDDIALOG(0);
}

// On false the handlers return before DISPLAYPANELS, which would otherwise reload the table and
// discard the change still held in memory.
bool PANELLINKDIALOG::saveStructure() {
    if (tree_->SAVE2DB()) return true;
    app::NOTSAVED(app::handleOf(window()),
                  tree_->_XCERRMSG.empty() ? tree_->_XCTABLEFILE : tree_->_XCTABLEFILE + "\r\n" + tree_->_XCERRMSG);
    return false;
}

void PANELLINKDIALOG::PBNEW() {
    if (!system_) return;
    const auto selected = OCURRENTOB();
    classification::OYOBPTR item;
    // The selected panel lends its number only; texts and attributes come from the board symbol,
    // unlike in the panel manager.
    if (selected)
        item = std::make_shared<classification::OYOB>(system_, system_->_XCOZ + common::trimSpaces(selected->_XCOZ));
    else
        item = panelPlaceholder(*tree_);
    // A new panel starts with the board symbol's attribute values, its description and short name.
    objects::UDAS values;
    if (boardObject_) values.READFROMOBJECT(*boardObject_, true);
    values.APPENDINTATTS();
    USPANEL model(nullptr);
    model.STOREPANELID(*item, values, true);
    objects::OXIOBJECT data;
    // If the values do not fit, the item stays without attribute data and the dialog opens all the
    // same.
    if (values.SAVE2OBJECT(data)) item->_XUDATA = Value(data.CPROPS());
    PANELPROPDIALOG dialog(*this, false, item, true);
    dialog.SHOW();
    if (dialog.endCode() != 0 || !dialog._XOOB) return;
    const std::string oz = common::trimSpaces(dialog._XOOB->_XCOZ);
    if (!tree_->THISOBEXISTS(oz)) tree_->INSERTOB(dialog._XOOB);
    // The new panel must be in the table before the list is loaded from there again.
    if (!saveStructure()) return;
    DISPLAYPANELS(oz);
    SETSELECTED();
    MODECONTROLS();
}

void PANELLINKDIALOG::PBEDIT() {
    const auto item = OCURRENTOB();
    if (!item) return;
    PANELPROPDIALOG dialog(*this, false, item, false);
    dialog.SHOW();
    if (dialog.endCode() != 0 || !dialog._XOOB) return;
    tree_->CHANGEOB(*item, *dialog._XOOB);
    if (!saveStructure()) return;
    // Clients are told after the save has succeeded and before DISPLAYPANELS replaces the tree
    // they are registered with.
    tree_->PROCESSNOTIFICATIONS(Value(system_->_XCOZ));
    DISPLAYPANELS(common::trimSpaces(dialog._XOOB->_XCOZ));
    SETSELECTED();
    MODECONTROLS();
}

void PANELLINKDIALOG::PBDEL() {
    const auto item = OCURRENTOB();
    if (!item) return;
    if (app::MBOX(app::handleOf(window()), "Sind Sie sicher, daß Sie diesen Ordnungsbegriff löschen wollen ?",
                  "Anfrage", kPanelAsk) != gui::IDYES)
        return;
    // Returns the item before the deleted one, or null if there is none, in which case the empty
    // number selects the first row.
    const auto before = tree_->DELETEOB(common::trimSpaces(item->_XCOZ));
    if (!saveStructure()) return;
    tree_->PROCESSNOTIFICATIONS(Value(system_->_XCOZ));
    DISPLAYPANELS(before ? common::trimSpaces(before->_XCOZ) : std::string());
    SETSELECTED();
    MODECONTROLS();
}

void installPanelManager() {
    // {CMPANELARGS with the panel to preselect or none}: "_XOOB", the OZ of the panel it ended on.
    app::registerLaterDialog("PANELMANDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        std::shared_ptr<const cables::CMPANELARGS> a = args.empty() ? nullptr : args[0].objectAs<cables::CMPANELARGS>();
        // The structure is required because the dialog dereferences it at once; board and engine
        // are passed on as they are.
        if (!a || !a->structure) return app::DialogOutcome{-1, {}};
        PANELMANDIALOG d(app::ownWidgetOf(owner), false, a->board, a->engine, a->structure);
        app::DialogOutcome out = app::showWindowOutcome(d);
        // The number is returned without the system's code, and only when the dialog ended with 0.
        if (out.status == 0) out.results["_XOOB"] = Value(d._XOOB ? common::trimSpaces(d._XOOB->_XCOZ) : std::string());
        return out;
    });
    // {called-by-CAD flag, the panel's full OZ or "", PANELLINKOBJECT}: "_XOOB", the chosen panel's full OZ.
    app::registerLaterDialog("PANELLINKDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // Missing arguments have defaults: not called by CAD, no current panel, no board object.
        const bool calledByCad = !args.empty() && args[0].logicalOr(false);
        const std::string current = args.size() > 1 ? args[1].textOr() : std::string();
        std::shared_ptr<const objects::PANELLINKOBJECT> o = args.size() > 2
                                                                ? args[2].objectAs<objects::PANELLINKOBJECT>()
                                                                : nullptr;
        PANELLINKDIALOG d(app::ownWidgetOf(owner), calledByCad, current, o ? o->object : nullptr);
        app::DialogOutcome out = app::showWindowOutcome(d);
        if (out.status == 0) {
            // The panel's own number lacks the system's code, so it is put in front here. The
            // result has the form the dialog takes as its current panel, and it is empty for
            // "<ohne>".
            const std::string full = d._XOOB && d.chosenSystem()
                                         ? d.chosenSystem()->_XCOZ + common::trimSpaces(d._XOOB->_XCOZ)
                                         : std::string();
            out.results["_XOOB"] = Value(full);
        }
        return out;
    });
}

}  // namespace tamo::boards
