/*
 * Runs the explorer dialog of an ordering system: a tree view of the items, a list view with the
 * children of the selected one, buttons that change the tree, and a second dialog that asks for a
 * target OZ when pasting or importing. A tree selection refills the list, rereads the list
 * selection and then sets the buttons. Operations change the OYOBS first, then refreshTree carries
 * its pending changes into the tree view and the list is filled again. While code fills controls,
 * quiet_ mutes selection events, so the follow-up steps are called explicitly. The tree's data
 * server is set aside for the life of the dialog.
 */
#include "classification/osystemdialog.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cadlink/tamocadcom.h"
#include "classification/obstext.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/xlpeek.h"
#include "common/error.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"

namespace tamo::classification {

namespace {

// The second button, No, is the default, so pressing Enter at once does not confirm a deletion.
constexpr unsigned kAsk = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;

// Throws instead of giving null, so callers can use the reference without a test. It refers to the
// mask owned by the tree's ordering system.
const OZMASKE& explorerMask(const OYOBS& tree) {
    if (!tree._XOOSYSTEM || !tree._XOOSYSTEM->_XOOZMASK) throw Error("OSYSTEMDIALOG: the tree has no ordering system");
    return *tree._XOOSYSTEM->_XOOZMASK;
}

}  // namespace

// The tree is held by reference and must outlive the dialog. The start item is used only for the
// first selection.
OSYSTEMDIALOG::OSYSTEMDIALOG(QWidget* owner, OYOBS& tree, OYOBPTR start, OSYSTEMCLIENT client, bool exportImport,
                             bool buildingType, int pastePrefix)
    : _OXBASEDIALOG(owner, "OSystemExplorerWIN"),
      tree_(tree),
      client_(std::move(client)),
      exportImport_(exportImport),
      buildingType_(buildingType),
      pastePrefix_(pastePrefix) {
    setClassName("OSYSTEMDIALOG");
    // Called for its exception alone. It comes before PUSHDATASERVER because the destructor does
    // not run for a constructor that throws, and later code uses _XOOSYSTEM without testing it.
    explorerMask(tree_);
    auto& treeView = adopt<app::OYTREEVIEW>("TVOSYSTEM");
    auto& list = adopt<app::OXLV>("LVOBS");
    // The list operations work on several rows at a time.
    list.setSingleSelection(false);
    const auto* cad = cadlink::TAMOCADCOM::cadApp();
    if (cad && cad->INPROCESS()) control("PBXL")->hide();
    if (!exportImport_) {
        control("PBEXPORT")->hide();
        control("PBIMPORT")->hide();
    }
    // From here until POPDATASERVER the tree works without its data server.
    PUSHDATASERVER();
    setCaption(tree_._XOOSYSTEM->_XCDESCR);
    setOwnCaption(true);
    SETUPTV(tree_, treeView);
    SETUPLV(tree_, list);
    TvFillOptions options;
    // These two options must match what refreshTree passes to UPDATETV, or updated entries would
    // differ from filled ones.
    options.displayTexts = true;
    options.rootEntry = true;
    quiet_ = true;
    // A given start item is selected, otherwise the first item. An empty tree shows just the root
    // entry.
    if (start)
        OBS2TV(tree_, treeView, TvSelection(start), options);
    else if (tree_.IHOWMANY() > 0)
        OBS2TV(tree_, treeView, TvSelection(tree_.GETOBBYINDEX(1)), options);
    else
        OBS2TV(tree_, treeView, TvSelection(), options);
    quiet_ = false;
    // The three image buttons show their bitmap only.
    for (const char* name : {"PBSEEK", "PBCOPY", "PBPASTE"}) control(name)->setCaption("");
    control("PBCOPY")->setTooltip(app::_T("Kopieren in die Zwischenablage"));
    control("PBPASTE")->setTooltip(app::_T("Einfügen aus der Zwischenablage"));
    control("PBXL")->setTooltip(app::_T("Datenübernahme aus MS-Excel"));

    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    on("PBPASTE", gui::Event::Clicked, [this] { PBPASTE(); });
    on("PBOBDEL", gui::Event::Clicked, [this] { PBOBDEL(); });
    on("PBOBPLUS", gui::Event::Clicked, [this] { PBOBPLUS(); });
    on("PBOBMINUS", gui::Event::Clicked, [this] { PBOBMINUS(); });
    on("PBOBSORT", gui::Event::Clicked, [this] { PBOBSORT(); });
    on("PBMACRO", gui::Event::Clicked, [this] { PBMACRO(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBEXPORT", gui::Event::Clicked, [this] { PBEXPORT(); });
    on("PBIMPORT", gui::Event::Clicked, [this] { PBIMPORT(); });
    on("PBXL", gui::Event::Clicked, [this] { PBXL(); });
    // The fill ran with events muted, so the list, the cached selection and the buttons get their
    // first state here.
    TREEVIEWSELECTIONCHANGED();
}

// Also covers a dialog that was closed without CLEANUP; after CLEANUP the call does nothing.
OSYSTEMDIALOG::~OSYSTEMDIALOG() { POPDATASERVER(); }

ITEMEXPLORER::~ITEMEXPLORER() = default;

QWidget* OSYSTEMDIALOG::explorerWindow() const { return window(); }

app::OYTREEVIEW& OSYSTEMDIALOG::tv() const { return get<app::OYTREEVIEW>("TVOSYSTEM"); }
app::OXLV& OSYSTEMDIALOG::lv() const { return get<app::OXLV>("LVOBS"); }

// ---- clients and registrations -------------------------------------------------------------------

bool OSYSTEMDIALOG::REGISTERDIALOG(int level, const std::string& dialogClass, bool forNew) {
    registrations_.push_back({level, dialogClass, forNew, false});
    return true;
}

bool OSYSTEMDIALOG::REGISTERDIALOGBYCLASS(int classId, const std::string& dialogClass, bool forNew) {
    // The last flag tells CHECKDIALOG to compare the key with a class id instead of a level.
    registrations_.push_back({classId, dialogClass, forNew, true});
    return true;
}

// A callback the client did not set counts as agreement. The same holds for the check and extra
// callbacks.
bool OSYSTEMDIALOG::INVOKEMODEMETHOD(OBITEMDIALOG& dialog) { return client_.mode ? client_.mode(dialog) : true; }
bool OSYSTEMDIALOG::INVOKECHECKMETHOD(OBITEMDIALOG& dialog) { return client_.check ? client_.check(dialog) : true; }
bool OSYSTEMDIALOG::INVOKEEXTRAMETHOD(OBITEMDIALOG& dialog) { return client_.extra ? client_.extra(dialog) : true; }

// Picks the editor class by the level the edited or new item will have. For an item on level 2
// that is 2 when editing, 3 for a new item below it and 2 for one added beside it. An empty result
// makes the callers use the built-in windows.
std::string OSYSTEMDIALOG::CHECKDIALOG(const OYOBPTR& item, bool forNew, bool add) const {
    const auto& mask = explorerMask(tree_);
    int level = 1;
    if (!forNew) {
        level = item ? mask.THISTITELSTUFIG(common::trimSpaces(item->_XCOZ)) : 1;
    } else if (!add) {
        level = item ? mask.THISTITELSTUFIG(common::trimSpaces(item->_XCOZ)) + 1 : 1;
    } else {
        // An item that is no longer in the tree counts as level 1.
        OYOBPTR found = item ? tree_.SEEKOB(common::trimSpaces(item->_XCOZ)) : nullptr;
        level = found ? mask.THISTITELSTUFIG(common::trimSpaces(found->_XCOZ)) : 1;
    }
    int classId = 0;
    if (item) {
        const OYOSYSTEMLEVEL* l = tree_._XOOSYSTEM->GETLEVEL(level);
        // The class comes from the item's part on level 1, looked up in the definition of the
        // level found above.
        if (l) classId = l->GETCLASSID(mask.GETTITELOZPARTS(common::trimSpaces(item->_XCOZ), 1, 1));
    }
    // Registrations by level win over those by class, and within each kind the first one
    // registered wins.
    for (const auto& r : registrations_)
        if (!r.byClass && r.key == level && r.forNew == forNew) return r.dialogClass;
    for (const auto& r : registrations_)
        if (r.byClass && r.key == classId && r.forNew == forNew) return r.dialogClass;
    return {};
}

void OSYSTEMDIALOG::DISABLENEW() { control("PBNEW")->disable(); }

void OSYSTEMDIALOG::PUSHDATASERVER() {
    savedDataServer_ = tree_._XODATASERVER;
    // An empty value takes the place of the data server; the old one is kept in savedDataServer_
    // for POPDATASERVER.
    tree_._XODATASERVER = Value();
    dataServerPushed_ = true;
}

void OSYSTEMDIALOG::POPDATASERVER() {
    // The flag lets CLEANUP and the destructor both call this. A second restore would overwrite a
    // data server set in the meantime.
    if (!dataServerPushed_) return;
    tree_._XODATASERVER = savedDataServer_;
    dataServerPushed_ = false;
}

void OSYSTEMDIALOG::CLEANUP() { POPDATASERVER(); }

// ---- enabling and selection ----------------------------------------------------------------------

OYOBPTR OSYSTEMDIALOG::selectedTreeItem() const {
    const std::string key = tv().selectedItem();
    // No selection and the root entry both give no item. MODECONTROLS tells them apart by the key.
    if (key.empty() || key == kNoItemKey) return nullptr;
    return tree_.SEEKOB(key);
}

void OSYSTEMDIALOG::MODECONTROLS() {
    const std::string key = tv().selectedItem();
    const OYOBPTR item = selectedTreeItem();
    const auto& mask = explorerMask(tree_);
    const std::string system = tree_._XOOSYSTEM->_XCDESCR;
    std::string caption = system;
    auto set = [this](const char* name, bool on) { control(name)->setEnabled(on); };
    // With nothing selected there is neither an item to work on nor a place for a new one.
    if (key.empty()) {
        for (const char* n : {"PBNEW", "PBADD", "PBDEL", "PBXL", "PBEDIT", "PBCOPY", "PBEXPORT"}) set(n, false);
    } else if (!item) {
        set("PBNEW", true);
        // The root entry has no item of its own, so the one thing possible here is a new item
        // below it.
        for (const char* n : {"PBADD", "PBDEL", "PBXL", "PBEDIT", "PBCOPY", "PBEXPORT"}) set(n, false);
    } else {
        // An item on the deepest level of the mask cannot have children, so PBNEW is off there.
        const int level = mask.THISTITELSTUFIG(common::trimSpaces(item->_XCOZ));
        set("PBNEW", level < mask.STUFIG());
        // A read-only item blocks changes, but its own flags can still allow editing or copying.
        // Export follows the copy flag and is open in any case for the building type.
        const bool ro = item->_XLREADONLY;
        for (const char* n : {"PBADD", "PBDEL", "PBXL"}) set(n, !ro);
        set("PBEDIT", !ro || item->_XLREADONLYALLOWEDIT);
        set("PBCOPY", !ro || item->_XLREADONLYALLOWCOPY);
        set("PBEXPORT", !ro || item->_XLREADONLYALLOWCOPY || buildingType_);
        const OYOSYSTEMLEVEL* l = tree_._XOOSYSTEM->GETLEVEL(level);
        caption = system + " / " + (l ? l->_XCDESCR : std::string());
    }
    set("PBPASTE", !clipboard_.empty());
    setCaption(caption);
    MODECONTROLSLV();
}

void OSYSTEMDIALOG::MODECONTROLSLV() {
    // A single read-only item among the selected rows switches off the operations for the whole
    // selection.
    const bool any = !selected_.empty() && !selectionReadOnly_;
    for (const char* n : {"PBOBDEL", "PBOBPLUS", "PBOBMINUS", "PBMACRO"}) control(n)->setEnabled(any);
    // Sorting also needs an unbroken run of rows, because it hands out consecutive numbers.
    control("PBOBSORT")->setEnabled(any && selectionRun_);
}

// Reads the list selection into the fields the operations use. It has to run after each refill,
// since the muted events do not do it.
void OSYSTEMDIALOG::SETSELECTED() {
    selectedRows_ = lv().selectedItems();
    selected_.clear();
    selectionReadOnly_ = false;
    for (int no : selectedRows_) {
        const gui::ListViewItem* row = lv().itemRef(no);
        OYOBPTR item = row ? itemOfRow(*row) : nullptr;
        // A row without an item stays in selectedRows_ but is missing in selected_, so the two
        // lists need not have the same length.
        if (!item) continue;
        selected_.push_back(item);
        if (item->_XLREADONLY) selectionReadOnly_ = true;
    }
    // True for rows such as 3, 4, 5 and false for 3, 5 or a single row. The test expects the row
    // numbers in ascending order.
    selectionRun_ = selectedRows_.size() >= 2;
    for (std::size_t i = 1; i < selectedRows_.size(); ++i)
        if (selectedRows_[i] != selectedRows_[i - 1] + 1) selectionRun_ = false;
}

void OSYSTEMDIALOG::TREEVIEWSELECTIONCHANGED() {
    const std::string key = tv().selectedItem();
    if (!key.empty()) {
        // Filling the list can raise selection events of its own, which would run the list handler
        // in the middle of the fill.
        quiet_ = true;
        OBS2LV(tree_, lv(), key);
        quiet_ = false;
    }
    SETSELECTED();
    MODECONTROLS();
}

void OSYSTEMDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVOBS") return;
    SETSELECTED();
    MODECONTROLSLV();
}

void OSYSTEMDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    // The base class gets every event, including those raised while quiet_ is set; only the
    // selection handling below is muted.
    _OXBASEDIALOG::controlEvent(c, ev);
    if (quiet_ || ev != gui::Event::SelectionChanged) return;
    if (c.name() == "TVOSYSTEM")
        TREEVIEWSELECTIONCHANGED();
    else if (c.name() == "LVOBS")
        DISPATCHLVS(c.name());
}

void OSYSTEMDIALOG::refreshTree(const OYOBPTR& select, bool sortOnce, bool recordedOrder) {
    quiet_ = true;
    // The first true asks for display texts and the later one says that the root entry is shown.
    // recordedOrder makes UPDATETV walk the changes in the order they were made, otherwise the
    // latest comes first.
    UPDATETV(tree_, tv(), true, select, sortOnce, true, recordedOrder);
    quiet_ = false;
}

// A selection of row -1 fills the list without a current row, which the callers use before
// reselectRows. With no tree entry selected the list is emptied.
void OSYSTEMDIALOG::refillList(const LvSelection& rows) {
    const std::string key = tv().selectedItem();
    quiet_ = true;
    if (!key.empty())
        OBS2LV(tree_, lv(), key, rows);
    else
        lv().deleteAll();
    quiet_ = false;
}

void OSYSTEMDIALOG::reselectRows(const std::vector<int>& rows) {
    quiet_ = true;
    // Goes backwards, so the topmost row is the last one to be selected.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) lv().selectItem(*it);
    quiet_ = false;
}

std::vector<int> OSYSTEMDIALOG::selectedRowNumbers() const { return selectedRows_; }

// ---- tree operations -----------------------------------------------------------------------------

ItemEditorOutcome OSYSTEMDIALOG::showItemEditor(const std::string& dialogClass, const OYOBPTR& item, bool sameLevel) {
    const auto& show = itemObjectLinks().showItemEditor;
    ItemEditorOutcome outcome;
    if (show) outcome = show(dialogClass, *this, false, item, sameLevel);
    // An unknown class is an error and not a cancelled dialog, so a wrong registration does not
    // pass unnoticed.
    if (!outcome.known) throw Error("OSYSTEMDIALOG: dialog class " + dialogClass + " is not known");
    return outcome;
}

void OSYSTEMDIALOG::newItem(bool add) {
    OYOBPTR item = selectedTreeItem();
    // Adding beside an item needs an item, whereas a new item may also go below the root entry.
    if (add && !item) return;
    const std::string key = tv().selectedItem();
    // Opens the selected entry, so that the new child will not appear inside a closed branch.
    if (!add && !key.empty()) tv().expand(key);
    const std::string cls = CHECKDIALOG(item, true, add);
    OYOBPTR created;
    int count = 1, step = 1;
    if (!cls.empty()) {
        const ItemEditorOutcome editor = showItemEditor(cls, item, add);
        control(add ? "PBADD" : "PBNEW")->setFocus();
        // Anything but result 0 with an item counts as cancelled and leaves before this method
        // changes the tree.
        if (editor.result != 0 || !editor.item) return;
        created = editor.item;
        count = editor.count;
        step = editor.step;
    } else {
        OBNEWWIN dialog(*this, item, add, tree_._XLIMPSHORTCUT);
        dialog.SHOW();
        control(add ? "PBADD" : "PBNEW")->setFocus();
        if (dialog._XSIRC != 0 || !dialog._XOOB) return;
        created = dialog._XOOB;
        count = dialog._XSIHOWMANY;
        step = dialog._XSISTEPSIZE;
    }
    // The item may already be in the tree by now. If not, a copy goes in, so the tree does not
    // share the object with the editor.
    if (!tree_.THISOBEXISTS(common::trimSpaces(created->_XCOZ))) tree_.INSERTOB(std::make_shared<OYOB>(*created));
    // The tree's own object is needed from here on, not the one from the editor.
    OYOBPTR inserted = tree_.SEEKOB(common::trimSpaces(created->_XCOZ));
    refreshTree(inserted, true, false);
    if (count > 1) {
        // Creates the series from the first item with the count and step chosen in the dialog. The
        // first item is already shown by then, and the second refresh selects it again.
        tree_.INSERTOBS(*created, count, step, true);
        refreshTree(inserted, true, false);
    }
    TREEVIEWSELECTIONCHANGED();
    if (add) control("PBADD")->setFocus();
}

void OSYSTEMDIALOG::PBNEW() { newItem(false); }
void OSYSTEMDIALOG::PBADD() { newItem(true); }

void OSYSTEMDIALOG::PBEDIT() {
    OYOBPTR item = selectedTreeItem();
    if (!item) return;
    const std::string cls = CHECKDIALOG(item, false);
    OYOBPTR result;
    if (!cls.empty()) {
        const ItemEditorOutcome editor = showItemEditor(cls, item, false);
        control("PBEDIT")->setFocus();
        if (editor.result != 0 || !editor.item) return;
        result = editor.item;
    } else {
        OBEDITWIN dialog(*this, item, tree_._XLIMPSHORTCUT);
        dialog.SHOW();
        control("PBEDIT")->setFocus();
        if (dialog._XSIRC != 0 || !dialog._XOOB) return;
        result = dialog._XOOB;
    }
    // Writes the edited values into the tree's item, which is named by its state before the edit.
    tree_.CHANGEOB(*item, *result);
    // Looks the item up by the OZ of the result, because the edit may have changed it.
    refreshTree(tree_.SEEKOB(common::trimSpaces(result->_XCOZ)), false, true);
    TREEVIEWSELECTIONCHANGED();
    // Makes PBOK ask before saving when the tree warns about changes.
    changed_ = true;
}

void OSYSTEMDIALOG::PBDEL() {
    OYOBPTR item = selectedTreeItem();
    if (!item) return;
    if (app::MBOX(app::handleOf(window()), "Sind Sie sicher, daß Sie diesen Ordnungsbegriff löschen wollen ?",
                  "Anfrage", kAsk) != gui::IDYES)
        return;
    // The result is the item to select afterwards. When there is none, the root entry is selected
    // below.
    OYOBPTR next = tree_.DELETEOB(common::trimSpaces(item->_XCOZ));
    refreshTree(next, false, false);
    if (!next) {
        quiet_ = true;
        tv().selectItem(kNoItemKey);
        quiet_ = false;
    }
    changed_ = true;
    TREEVIEWSELECTIONCHANGED();
}

void OSYSTEMDIALOG::PBCOPY() {
    const std::string key = tv().selectedItem();
    if (key.empty() || key == kNoItemKey) return;
    // Keeps the OZ and not the item, so PBPASTE duplicates what stands under that OZ at the time
    // of pasting. This is the dialog's own store, and a filled one enables PBPASTE.
    clipboard_ = {key};
    MODECONTROLS();
}

void OSYSTEMDIALOG::PBPASTE() {
    if (clipboard_.empty()) return;
    OSYSTEMPASTEDIALOG dialog(*this, clipboard_.front(), pastePrefix_);
    dialog.SHOW();
    if (dialog._XSIRC != 0) return;
    // Remembered in the explorer, so that the next paste dialog opens with the same choice.
    _XLALL = dialog._XLALL;
    tree_.DUPOB(clipboard_.front(), dialog._XCOZ, _XLALL);
    refreshTree(tree_.SEEKOB(dialog._XCOZ), false, false);
    TREEVIEWSELECTIONCHANGED();
}

// ---- list operations -----------------------------------------------------------------------------

bool OSYSTEMDIALOG::PBOBDEL() {
    if (selected_.empty()) return false;
    if (app::MBOX(app::handleOf(window()), "Wollen Sie die ausgewählten Ordnungsbegriffe wirklich löschen ?", "Anfrage",
                  kAsk) != gui::IDYES)
        return false;
    OYOBPTR last;
    // Works on a copy, because SETSELECTED rewrites selected_ whenever the selection is read
    // again.
    const auto items = selected_;
    // Runs from the last row to the first, so last ends up with the result for the topmost deleted
    // row, which then sets the current row of the list.
    for (auto it = items.rbegin(); it != items.rend(); ++it) last = tree_.DELETEOB(common::trimSpaces((*it)->_XCOZ));
    refreshTree(selectedTreeItem(), false, false);
    refillList(last ? LvSelection(common::trimSpaces(last->_XCOZ)) : LvSelection());
    SETSELECTED();
    MODECONTROLS();
    return true;
}

bool OSYSTEMDIALOG::renumber(int direction) {
    const auto& mask = explorerMask(tree_);
    // Copies are needed because the refill changes the cached selection while the old row numbers
    // are still wanted for reselectRows.
    const auto rows = selectedRows_;
    const auto items = selected_;
    auto move = [&](const OYOBPTR& item) {
        const std::string oz = common::trimSpaces(item->_XCOZ);
        const std::string target = mask.INCREASETITEL(oz, direction);
        // An item at the end of its range stays where it is: the mask then gives no OZ or one on
        // another level.
        if (target.empty() || mask.THISTITELSTUFIG(target) != mask.THISTITELSTUFIG(oz)) return;
        tree_.PATCHOBOZ(*item, target, true, true);
    };
    // Each move must find its target free. Raising 01, 02, 03 starts with 03 to 04, then 02 to 03,
    // then 01 to 02; the other way round 01 would meet the existing 02. Lowering starts at the top
    // for the same reason.
    if (direction > 0)
        for (auto it = items.rbegin(); it != items.rend(); ++it) move(*it);
    else
        for (const auto& item : items) move(item);
    refreshTree(selectedTreeItem(), direction < 0, true);
    // The renumbered items are expected on the same rows, so the list is filled without a current
    // row and the old row numbers are selected again.
    refillList(LvSelection(-1));
    reselectRows(rows);
    SETSELECTED();
    changed_ = true;
    MODECONTROLS();
    return true;
}

bool OSYSTEMDIALOG::PBOBPLUS() { return renumber(1); }
bool OSYSTEMDIALOG::PBOBMINUS() { return renumber(-1); }

bool OSYSTEMDIALOG::PBOBSORT() {
    // The first row sets the start number, so a single row leaves nothing to number.
    if (selected_.size() < 2) return false;
    const auto& mask = explorerMask(tree_);
    const auto rows = selectedRows_;
    const auto items = selected_;
    const std::string first = common::trimSpaces(items.front()->_XCOZ);
    const int level = mask.THISTITELSTUFIG(first);
    // Takes only the part of the OZ on this level, which is the number the first row keeps.
    const long long start = std::atoll(mask.GETTITELOZPARTS(first, level, level).c_str());
    const long long max = mask.GETMAXTITELLEVELVAL(level);
    // Checked before any row moves: a number beyond the level's width would need more digits.
    const long long last = start + static_cast<long long>(items.size()) - 1;
    // With a limit of 99, three rows starting at 98 would end at 100 and are refused before
    // anything changes.
    if (last > max) {
        app::MBOX(app::handleOf(window()), app::_T("Ungültiger Wert (1-") + std::to_string(max) + ").", app::_T("Info"),
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
        return false;
    }
    // Starts at the second row. Items numbered 01, 04, 09 become 01, 02, 03.
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::string target = mask.SETTITELLEVELVAL(common::trimSpaces(items[i]->_XCOZ), level,
                                                         start + static_cast<long long>(i));
        if (!target.empty()) tree_.PATCHOBOZ(*items[i], target, true, true);
    }
    refreshTree(selectedTreeItem(), true, true);
    refillList(LvSelection(-1));
    reselectRows(rows);
    SETSELECTED();
    changed_ = true;
    MODECONTROLS();
    return true;
}

bool OSYSTEMDIALOG::OSYSTEMCALLBACKMODEMACRO(OBITEMDIALOG& dialog) {
    // The OZ field is reached through OBEDITWIN, so other item dialogs skip this step.
    if (auto* edit = dynamic_cast<OBEDITWIN*>(&dialog)) edit->ODCSLEOZ()->enable(false);
    dialog.ODCSLEDESCR().enable(false);
    dialog.ODCCBSHORTCUT().enable(false);
    dialog.ODCSLESHORTCUT().enable(false);
    return true;
}

// Gives one macro to all selected items. The ordinary edit window is opened on the first of them,
// with the other fields locked by OSYSTEMCALLBACKMODEMACRO.
void OSYSTEMDIALOG::PBMACRO() {
    if (selected_.empty()) return;
    const auto rows = selectedRows_;
    const auto items = selected_;
    OSYSTEMCLIENT kept = client_;
    // Replaces the client for this one dialog. The empty check and extra callbacks count as
    // agreement, so the real client is not asked.
    client_ = OSYSTEMCLIENT{[this](OBITEMDIALOG& d) { return OSYSTEMCALLBACKMODEMACRO(d); }, {}, {}};
    std::string macro;
    // Anything but 0 means cancelled, so the start value leaves the items untouched unless the
    // dialog reports success.
    int rc = 2;
    try {
        OBEDITWIN dialog(*this, items.front());
        dialog.SHOW();
        rc = dialog._XSIRC;
        if (rc == 0 && dialog._XOOB) macro = dialog._XOOB->_XCMACRO;
    } catch (...) {
        // Without this an exception would leave the explorer with the macro callbacks for later
        // dialogs.
        client_ = kept;
        throw;
    }
    client_ = kept;
    if (rc != 0) return;
    for (const auto& item : items) {
        item->_XCMACRO = macro;
        // The stored macro has no effect on the item until it is evaluated. The items below are
        // evaluated afterwards, so they see the parent in its new state.
        tree_.EVALUATEMACRO(*item);
        const std::string key = common::trimSpaces(item->_XCOZ);
        // Updates the entries directly instead of through refreshTree. Items without an entry in
        // the view are skipped.
        if (tv().hasItem(key)) UPDATEOBINTV(tree_, item, tv(), key, true);
        for (const auto& child : tree_.GETCHILDRENFAST(key)) {
            tree_.EVALUATEMACRO(*child);
            const std::string childKey = common::trimSpaces(child->_XCOZ);
            if (tv().hasItem(childKey)) UPDATEOBINTV(tree_, child, tv(), childKey, true);
        }
    }
    refillList(LvSelection(-1));
    reselectRows(rows);
    SETSELECTED();
    MODECONTROLS();
}

// ---- OK ------------------------------------------------------------------------------------------

bool OSYSTEMDIALOG::PBSEEK() {
    if (!SEEKINTREEDIALOG(*this, tv())) return false;
    TREEVIEWSELECTIONCHANGED();
    return true;
}

gui::FileDialogOptions OSYSTEMDIALOG::exchangeFileOptions() const {
    // Export and import share these options, so files of the building type and ordinary ones are
    // kept apart by their extension in both directions.
    const std::string ext = buildingType_ ? ".BM" : ".KEYS";
    gui::FileDialogOptions options;
    options.filters = {{"*" + ext, "*" + ext}};
    options.fileName = "EXPORT" + ext;
    const auto* setup = app::appObject();
    // Without an application object the start folder is left empty.
    options.initialDir = setup ? setup->CSOFT2() : std::string();
    return options;
}

bool OSYSTEMDIALOG::PBEXPORT() {
    const OYOBPTR item = selectedTreeItem();
    if (!item) return false;
    auto options = exchangeFileOptions();
    options.overwritePrompt = true;
    options.createPrompt = true;
    const std::string file = gui::saveFileDialog(window(), options);
    // An empty name means the user cancelled; nothing is written.
    if (file.empty()) return false;
    return EXPORTTREE(tree_, file, common::trimSpaces(item->_XCOZ));
}

bool OSYSTEMDIALOG::PBIMPORT() {
    auto options = exchangeFileOptions();
    const auto files = gui::openFileDialog(window(), options);
    if (files.empty() || files.front().empty()) return false;
    const std::string& file = files.front();
    // Must come before IMPORTTREE, which does not compare table and system itself. The result is
    // the top OZ of the file and serves as the proposed target.
    const std::string first = IMPORTTREECHECKFILE(tree_, file);
    if (first.empty()) {
        app::MBOX(app::handleOf(window()), tree_._XCERRMSG, "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
        return false;
    }
    std::string target = first;
    // The building type goes back to the OZ it came from and is imported without data. Otherwise
    // the user picks the target, and CHECKOZ keeps it on the level of the file's top item, as the
    // re-basing in IMPORTTREE needs.
    if (!buildingType_) {
        OSYSTEMPASTEDIALOG dialog(*this, first);
        dialog.SHOW();
        if (dialog._XSIRC != 0) return false;
        target = dialog._XCOZ;
    }
    // A refusal here happens before the first insertion, so the views need no refresh.
    if (!IMPORTTREE(tree_, file, target, buildingType_)) {
        app::MBOX(app::handleOf(window()), tree_._XCERRMSG, "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
        return false;
    }
    refreshTree(tree_.SEEKOB(target), false, false);
    TREEVIEWSELECTIONCHANGED();
    return true;
}

bool OSYSTEMDIALOG::PBXL() {
    const OYOBPTR item = selectedTreeItem();
    if (!item) return false;
    _XOOB = item;
    XLPEEKDIALOG dialog(*this, _XOOB);
    dialog.SHOW();
    if (dialog._XSIRC != 0 || dialog._XADATA.empty()) return false;
    std::size_t first = 0;
    // When overwriting, the first record replaces the selected item and the loop starts at the
    // second. Otherwise all records are inserted.
    if (dialog._XLOVERWRITE) {
        tree_.CHANGEOB(*_XOOB, *dialog._XADATA.front());
        first = 1;
    }
    for (std::size_t k = first; k < dialog._XADATA.size(); ++k) tree_.INSERTOB(dialog._XADATA[k], true);
    // Selects the last record taken over; the list was tested above, so it has one.
    refreshTree(tree_.SEEKOB(common::trimSpaces(dialog._XADATA.back()->_XCOZ)), true, false);
    TREEVIEWSELECTIONCHANGED();
    MODECONTROLS();
    return true;
}

bool OSYSTEMDIALOG::PBOK() {
    if (tree_._XLWARNINGONCHANGES && changed_) {
        const std::string question =
            app::_T("Die vorgenommenen Aenderungen koennen bestehende Projektdaten veraendern.") + "\r\n" +
            app::_T("Fortfahren ?");
        // Any answer but Yes keeps the dialog open with the changes still unsaved.
        if (app::MBOX(app::handleOf(window()), question, app::_T("Anfrage"), kAsk, true) != gui::IDYES) return false;
    }
    // A tree with a table whose save failed stays open: the caller must not
    // deliver notices for changes that are not stored.
    if (!tree_._XCTABLEFILE.empty() && !tree_.SAVE2DB()) return false;
    // The result is set only after the save has succeeded, so a caller that sees 0 in _XSIRC can
    // rely on it.
    _XOOB = selectedTreeItem();
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

// ---- paste dialog --------------------------------------------------------------------------------

OSYSTEMPASTEDIALOG::OSYSTEMPASTEDIALOG(OSYSTEMDIALOG& owner, const std::string& sourceOz, int fixedLength)
    : _OXBASEDIALOG(owner.explorerWindow(), "OSystemPasteWIN"),
      explorer_(owner),
      source_(common::trimSpaces(sourceOz)),
      fixed_(fixedLength) {
    setClassName("OSYSTEMPASTEDIALOG");
    const auto& mask = explorerMask(owner.OOBS());
    const std::string next = mask.INCREASETITEL(source_, 1);
    // The next number is proposed only if it stays on the level of the source, otherwise the field
    // starts empty. Whether it is free is tested by CHECKOZ.
    const bool sameLevel = !next.empty() && mask.THISTITELSTUFIG(next) == mask.THISTITELSTUFIG(source_);
    control("SLEOZ")->setCaption(sameLevel ? mask.TITELOZINTERN2EXTERN(next) : std::string());
    // Starts with the choice of the last paste, which the explorer keeps in _XLALL.
    if (auto* group = radioGroup("RBALL")) group->check(owner._XLALL ? "RBALL" : "RBSTRUCT");
    setErrorLine(control("ERRMSG"));
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Checks the typed OZ step by step and shows the first objection. _XCOZ is set only when all tests
// have passed.
bool OSYSTEMPASTEDIALOG::CHECKOZ() {
    OYOBS& tree = explorer_.OOBS();
    const auto& mask = explorerMask(tree);
    // The user types the external form, while the tree and the tests below use the internal one.
    const std::string target = mask.TITELOZEXTERN2INTERN(common::trimSpaces(control("SLEOZ")->caption()));
    // The flag marks a message that is already put together from translated parts and must not be
    // translated again.
    auto refuse = [this](const std::string& message, bool untranslated = false) {
        ERRMSG(message, untranslated);
        control("SLEOZ")->setFocus();
        return false;
    };
    // With a fixed length of 2 and source "0102", the target "0105" passes and "0203" is refused.
    // Targets on level 1 are exempt, and a fixed length of 0 switches the test off.
    if (fixed_ > 0 && !target.empty() && mask.THISTITELSTUFIG(target) > 1 &&
        target.substr(0, static_cast<std::size_t>(fixed_)) != source_.substr(0, static_cast<std::size_t>(fixed_)))
        return refuse("Diese OZ-Änderung wird z.Z. nicht unterstuetzt.");
    // An empty target means that the mask gave no internal form for the text, so the message names
    // the mask.
    if (target.empty())
        return refuse(app::_T("Ungültige Ordnungszahl für OZ-Maske") + " " + mask.COZMASKE() + ".", true);
    if (tree.CHECKPROTECTED(target)) return refuse("Diese Ordnungszahl ist schreibgeschützt.");
    if (!tree.CHECKACTIVE(target)) return refuse("Diese Ordnungszahl ist nicht im aktiven Filter.");
    if (tree.THISOBEXISTS(target)) return refuse("Dieser Ordnungsbegriff existiert bereits.");
    // A copy must stay on the level of its source.
    if (mask.THISTITELSTUFIG(target) != mask.THISTITELSTUFIG(source_))
        return refuse("Diese OZ-Änderung ist nicht möglich.");
    _XCOZ = target;
    CLEARERRMSG();
    return true;
}

bool OSYSTEMPASTEDIALOG::PBOK() {
    // A refused OZ leaves the dialog open with the message showing.
    if (!CHECKOZ()) return false;
    auto* group = radioGroup("RBALL");
    // Without the radio group the choice counts as not set.
    _XLALL = group && group->checkedName() == "RBALL";
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

}  // namespace tamo::classification
