/*
 * Lets the user choose from a classification tree, a level list or a list of ordering systems in
 * small dialogs, and hands the choice back in public result fields. A picker's constructor fills
 * its view and connects the buttons; the tree dialogs also run MODECONTROLS for the first
 * selection, and later selection changes reach it through controlEvent. PBOK copies the choice
 * into the result fields, sets _XSIRC to 0 and ends the dialog. The later-dialog functions turn a
 * loose argument list into a picker and its fields into named results, once
 * installClassificationPickers has registered them.
 */
#include "classification/osystempick.h"

#include <QDialog>
#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "classification/obimages.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::classification {

namespace {

// Takes the level already resolved on the item and asks the system's mask about the trimmed OZ
// when there is none. Without a system or mask the result is 0, so callers need no null check.
int pickLevelOf(const OYOBS& tree, const OYOB& item) {
    if (item._XOLEVEL) return item._XOLEVEL->_XSILEVEL;
    const auto* mask = tree._XOOSYSTEM ? tree._XOOSYSTEM->_XOOZMASK.get() : nullptr;
    return mask ? mask->THISTITELSTUFIG(common::trimSpaces(item._XCOZ)) : 0;
}

// The length test comes first, so an OZ shorter than the prefix fails: "12" starts with "12", "1"
// does not. An empty prefix matches every OZ, which is why pickable tests for empty before
// calling.
bool pickStartsWith(const std::string& oz, const std::string& prefix) {
    return oz.size() >= prefix.size() && oz.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// A missing field, a blank search text or a tree without a selected entry returns false before the
// field is touched, and no message appears.
bool SEEKINTREEDIALOG(app::_OXBASEDIALOG& dialog, gui::TreeView& tv, const std::string& fieldName) {
    gui::Control* field = dialog.control(fieldName);
    const std::string start = tv.selectedItem();
    if (!field) return false;
    const std::string text = common::trimSpaces(field->caption());
    if (text.empty() || start.empty()) return false;
    // The search text is already saved in a local, so the field can serve as a progress display.
    // The repaint shows the notice before the search starts, and the text is put back before the
    // message box opens.
    field->setCaption(app::_T("Suche ..."));
    dialog.window()->repaint();
    const std::string hit = app::SEEKTV(tv, start, text, true);
    field->setCaption(text);
    if (hit.empty()) {
        app::MBOX(app::handleOf(dialog.window()), "Ende des Suchbereichs.", "Info",
                  gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL);
        return false;
    }
    tv.ensureVisible(hit);
    tv.selectItem(hit);
    return true;
}

// ---- single picker ------------------------------------------------------------------------------

OSYSTEMPICKDIALOG::OSYSTEMPICKDIALOG(QWidget* owner, OYOBS& tree, OYOBPTR start, std::vector<int> levels,
                                     const std::string& prefix, std::vector<std::string> skip, bool displayTexts,
                                     const std::string& excludedPrefix)
    : _OXBASEDIALOG(owner, "OSystemPickWIN"),
      tree_(tree),
      levels_(std::move(levels)),
      prefix_(common::trimSpaces(prefix)),
      excluded_(excludedPrefix) {
    setClassName("OSYSTEMPICKDIALOG");
    // tv() asks for the same name and type later, so the tree view has to be adopted before
    // MODECONTROLS or any handler runs.
    auto& treeView = adopt<app::OYTREEVIEW>("TVOSYSTEM");
    if (tree_._XOOSYSTEM) setCaption(tree_._XOOSYSTEM->_XCDESCR);
    setOwnCaption(true);
    SETUPTV(tree_, treeView);
    TvFillOptions options;
    options.displayTexts = displayTexts;
    options.hiddenDescriptions = std::move(skip);
    // A null start, for instance from an OZ that was not found, falls back to selection 1 instead
    // of a particular item.
    if (start)
        OBS2TV(tree_, treeView, TvSelection(start), options);
    else
        OBS2TV(tree_, treeView, TvSelection(1), options);
    control("PBSEEK")->setCaption("");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    // Sets PBOK for the entry selected by the fill, without waiting for a selection event.
    MODECONTROLS();
}

app::OYTREEVIEW& OSYSTEMPICKDIALOG::tv() const { return get<app::OYTREEVIEW>("TVOSYSTEM"); }

// An item must pass the level list, the required prefix and the excluded prefix. With levels 2 and
// 3, prefix "A" and excluded "AB", an "A1" on level 2 passes, while "AB1", "B1" and an "A1" on
// level 4 fail. An empty level list lets nothing through; an empty prefix switches its test off.
bool OSYSTEMPICKDIALOG::pickable() const {
    const std::string key = tv().selectedItem();
    if (key.empty()) return false;
    const OYOBPTR item = tree_.SEEKOB(key);
    if (!item) return false;
    const std::string oz = common::trimSpaces(item->_XCOZ);
    if (std::find(levels_.begin(), levels_.end(), pickLevelOf(tree_, *item)) == levels_.end()) return false;
    if (!prefix_.empty() && !pickStartsWith(oz, prefix_)) return false;
    if (!excluded_.empty() && pickStartsWith(oz, excluded_)) return false;
    return true;
}

void OSYSTEMPICKDIALOG::MODECONTROLS() { control("PBOK")->setEnabled(pickable()); }

bool OSYSTEMPICKDIALOG::PBOK() {
    // A double click calls PBOK directly, whatever the state of the button, so the rule is tested
    // again here. A refused entry leaves the dialog open and the result fields as they were.
    if (!pickable()) return false;
    _XCOB = tv().selectedItem();
    _XOOB = tree_.SEEKOB(_XCOB);
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

bool OSYSTEMPICKDIALOG::PBSEEK() {
    const bool found = SEEKINTREEDIALOG(*this, tv());
    // A hit moves the selection, so PBOK has to be set again for the new entry.
    MODECONTROLS();
    return found;
}

void OSYSTEMPICKDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    // The base class sees each event first; after that, only events of the tree view are handled
    // here.
    _OXBASEDIALOG::controlEvent(c, ev);
    if (c.name() != "TVOSYSTEM") return;
    if (ev == gui::Event::SelectionChanged)
        TREEVIEWSELECTIONCHANGED();
    else if (ev == gui::Event::DoubleClicked)
        TREEVIEWMOUSEBUTTONDOUBLECLICK();
}

// ---- multiple picker ----------------------------------------------------------------------------

OSYSTEMPICKMULTIPLEDIALOG::OSYSTEMPICKMULTIPLEDIALOG(QWidget* owner, const std::string& caption, OYOBS& tree,
                                                     const LevelOrItem& level, OYOBPTR select,
                                                     const std::vector<OYOBPTR>& marks, bool displayTexts,
                                                     std::vector<std::string> branches)
    : _OXBASEDIALOG(owner, "OSystemPickMultipleWIN"), tree_(tree) {
    setClassName("OSYSTEMPICKMULTIPLEDIALOG");
    auto& treeView = adopt<app::OYTREEVIEW>("TVOSYSTEM");
    SETUPTV(tree_, treeView);
    TvFillOptions options;
    options.displayTexts = displayTexts;
    options.ozFilter = std::move(branches);
    std::string shownCaption = caption;
    // A non-null item supplies the markable level, the source OZ, the caption suffix and the first
    // selection, and the select argument is then not used. A null item takes the other branch and
    // leaves level_ at 0.
    if (const auto* item = std::get_if<OYOBPTR>(&level); item && *item) {
        const OYOB& ob = **item;
        level_ = pickLevelOf(tree_, ob);
        source_ = common::trimSpaces(ob._XCOZ);
        // The level may have no definition, in which case the caption shows an empty level name
        // before the colon.
        const auto* levelDef = tree_._XOOSYSTEM ? tree_._XOOSYSTEM->GETLEVEL(level_) : nullptr;
        shownCaption += " <" + (levelDef ? levelDef->_XCDESCR : std::string()) + ": " + ob._XCDESCR + ">";
        OBS2TV(tree_, treeView, TvSelection(*item), options);
    } else {
        if (const int* n = std::get_if<int>(&level)) level_ = *n;
        if (select)
            OBS2TV(tree_, treeView, TvSelection(select), options);
        else
            OBS2TV(tree_, treeView, TvSelection(1), options);
    }
    // The image buttons show their bitmap only.
    for (const char* name : {"PBSEEK", "PBMARK", "PBUNMARK"}) control(name)->setCaption("");
    control("PBMARK")->setTooltip(app::_T("Markierung setzen"));
    control("PBUNMARK")->setTooltip(app::_T("Markierung entfernen"));
    // The tree must be filled by now, since marks are set on existing entries found by their
    // trimmed OZ. Null marks and items that the fill left out are skipped. Each marked entry is
    // made visible so that the user sees what is already chosen.
    for (const auto& mark : marks) {
        if (!mark) continue;
        const std::string key = common::trimSpaces(mark->_XCOZ);
        auto entry = treeView.item(key);
        if (!entry) continue;
        entry->image = entry->selectedImage = itemimage::KXOLMARK;
        treeView.setItem(key, *entry);
        treeView.ensureVisible(key);
    }
    setCaption(shownCaption);
    setOwnCaption(true);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBMARK", gui::Event::Clicked, [this] { PBMARK(); });
    on("PBUNMARK", gui::Event::Clicked, [this] { PBUNMARK(); });
    MODECONTROLS();
}

app::OYTREEVIEW& OSYSTEMPICKMULTIPLEDIALOG::tv() const { return get<app::OYTREEVIEW>("TVOSYSTEM"); }

// PBOK needs just a selected entry, not a mark, so the dialog can end with an empty _XAOBS.
// Marking and unmarking need an item on level_.
void OSYSTEMPICKMULTIPLEDIALOG::MODECONTROLS() {
    const std::string key = tv().selectedItem();
    const OYOBPTR item = key.empty() ? nullptr : tree_.SEEKOB(key);
    const bool markable = item && pickLevelOf(tree_, *item) == level_;
    control("PBOK")->setEnabled(!key.empty());
    control("PBMARK")->setEnabled(markable);
    control("PBUNMARK")->setEnabled(markable);
}

// The entry's image is the only record of a mark; there is no separate list. Code that changes the
// images of entries therefore changes the result too.
bool OSYSTEMPICKMULTIPLEDIALOG::ISMARKED(const std::string& entry) const {
    const auto* ref = tv().itemRef(entry);
    return ref && ref->image == itemimage::KXOLMARK;
}

bool OSYSTEMPICKMULTIPLEDIALOG::PBMARK() {
    // TOGGLEMARK comes here from a double click as well, so the button's state stands in for the
    // level test made by MODECONTROLS.
    if (!control("PBMARK")->isEnabled()) return false;
    const std::string key = tv().selectedItem();
    auto entry = tv().item(key);
    // CHECKMARKOK is the hook by which a derived dialog can refuse a mark; it is asked before the
    // image changes, so a refusal leaves the entry untouched.
    if (!entry || !CHECKMARKOK(key)) return false;
    entry->image = entry->selectedImage = itemimage::KXOLMARK;
    return tv().setItem(key, *entry);
}

bool OSYSTEMPICKMULTIPLEDIALOG::PBUNMARK() {
    if (!control("PBUNMARK")->isEnabled()) return false;
    const std::string key = tv().selectedItem();
    auto entry = tv().item(key);
    if (!entry) return false;
    // Both images go back to the navigation pair. Leaving selectedImage alone would keep the mark
    // visible while the entry is selected.
    entry->image = itemimage::NAV1;
    entry->selectedImage = itemimage::NAV2;
    return tv().setItem(key, *entry);
}

bool OSYSTEMPICKMULTIPLEDIALOG::TOGGLEMARK() { return ISMARKED(tv().selectedItem()) ? PBUNMARK() : PBMARK(); }

bool OSYSTEMPICKMULTIPLEDIALOG::PROCESSRESULT(const std::vector<std::string>& entries) {
    // Emptied first so that a repeated call does not add the items twice. The result follows the
    // order of entries, and keys without an item in the tree are dropped.
    _XAOBS.clear();
    for (const auto& key : entries)
        if (ISMARKED(key))
            if (auto item = tree_.SEEKOB(key)) _XAOBS.push_back(item);
    return true;
}

bool OSYSTEMPICKMULTIPLEDIALOG::PBOK() {
    std::vector<std::string> entries;
    // Enumeration starts at the first root. An empty tree gives an empty list, and PROCESSRESULT
    // still runs with it.
    const auto roots = tv().children("");
    if (!roots.empty()) {
        std::vector<gui::TreeViewItem> items;
        app::ENUMTV(tv(), roots.front(), true, items);
        for (const auto& it : items) entries.push_back(it.name);
    }
    // A false result keeps the dialog open, so an override can veto the end. _XOOB is set
    // afterwards from the selection and need not be a marked item.
    if (!PROCESSRESULT(entries)) return false;
    const std::string key = tv().selectedItem();
    _XOOB = key.empty() ? nullptr : tree_.SEEKOB(key);
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

bool OSYSTEMPICKMULTIPLEDIALOG::PBSEEK() {
    const bool found = SEEKINTREEDIALOG(*this, tv());
    MODECONTROLS();
    return found;
}

void OSYSTEMPICKMULTIPLEDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    if (c.name() != "TVOSYSTEM") return;
    if (ev == gui::Event::SelectionChanged)
        TREEVIEWSELECTIONCHANGED();
    else if (ev == gui::Event::DoubleClicked)
        TREEVIEWMOUSEBUTTONDOUBLECLICK();
}

// Only the source entry itself raises the question, with No as the default button. Any answer but
// Yes makes PBMARK leave the entry unmarked.
bool OSYSTEMDUPDATADIALOG::CHECKMARKOK(const std::string& entry) {
    if (entry != source_) return true;
    return app::MBOX(app::handleOf(window()),
                     app::_T("Dies ist der zu kopierende Ordnungsbegriff.") + "\n" +
                         app::_T("Markierung trotzdem vornehmen ?"),
                     app::_T("Anfrage"), gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL,
                     true) == gui::IDYES;
}

// The queued notices are delivered by whoever owns the tree.
bool OSYSTEMDUPDATADIALOG::PROCESSRESULT(const std::vector<std::string>& entries) {
    // Queues one notice per marked entry and leaves _XAOBS alone: with source "100" and marks on
    // "200" and "300", two notices go out, 100 to 200 and 100 to 300. Without a system the field
    // name is empty.
    const std::string field = tree_._XOOSYSTEM ? tree_._XOOSYSTEM->_XCDBFIELD : std::string();
    for (const auto& key : entries)
        if (ISMARKED(key))
            tree_.ADDNOTIFICATION(
                std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KDATADUPLICATED, source_, key, field));
    return true;
}

// ---- level picker and level info ---------------------------------------------------------------

OSYSTEMPICKLEVELDIALOG::OSYSTEMPICKLEVELDIALOG(QWidget* owner, bool calledByCad, OYOBS& tree, const LevelOrItem& level,
                                               bool withOz, bool withNone)
    : _OXBASEDIALOG(owner, "OSystemPickLevelWIN", calledByCad), tree_(tree) {
    setClassName("OSYSTEMPICKLEVELDIALOG");
    LEVEL2LB(tree_, get<gui::ListBox>("LBOBS"), level, withOz, withNone);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool OSYSTEMPICKLEVELDIALOG::PBOK() {
    const auto& lb = get<gui::ListBox>("LBOBS");
    const int no = lb.currentItemNo();
    // List positions count from 1, so a smaller number means that nothing is current. The dialog
    // then still ends with _XSIRC 0, and callers must expect a null _XOOB.
    _XOOB = no >= 1 ? itemOfListBoxEntry(tree_, lb, no) : nullptr;
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

void OSYSTEMPICKLEVELDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    if (c.name() == "LBOBS" && ev == gui::Event::DoubleClicked) LISTBOXCLICK();
}

OSYSTEMINFODIALOG::OSYSTEMINFODIALOG(QWidget* owner, bool calledByCad, OYOSYSTEM& system)
    : _OXBASEDIALOG(owner, "OSystemInfoWIN", calledByCad) {
    setClassName("OSYSTEMINFODIALOG");
    system.LEVELINFO2LV(get<gui::ListView>("LVINFO"));
}

// ---- system picker ------------------------------------------------------------------------------

OSYSTEMPICKSYSTEMDIALOG::OSYSTEMPICKSYSTEMDIALOG(QWidget* owner, bool calledByCad, OYOSYSTEMS& systems, int position)
    : _OXBASEDIALOG(owner, "OSystemPickSystemWIN", calledByCad), systems_(systems) {
    setClassName("OSYSTEMPICKSYSTEMDIALOG");
    systems_.OSYSTEMS2LB(get<gui::ListBox>("LBOSYSTEMS"), position);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Keeps index and system in step: with three entries, position 2 gives 2 and its system, while
// position 5 gives 0 and null. A null from the lookup also resets the index, so a positive
// _XSIOSYSTEM comes with a system.
bool OSYSTEMPICKSYSTEMDIALOG::PBOK() {
    const auto& lb = get<gui::ListBox>("LBOSYSTEMS");
    const int no = lb.currentItemNo();
    // A stored position beyond the list leaves no entry current: no system.
    _XSIOSYSTEM = no >= 1 && no <= lb.itemCount() ? no : 0;
    _XOOSYSTEM = _XSIOSYSTEM > 0 ? systems_.GETOSYSTEMBYINDEX(_XSIOSYSTEM) : nullptr;
    if (!_XOOSYSTEM) _XSIOSYSTEM = 0;
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

// ---- registry ------------------------------------------------------------------------------------

app::DialogOutcome OSYSTEMPICKLATERDIALOG(app::WindowHandle owner, const std::vector<Value>& args) {
    app::DialogOutcome outcome;
    // Stays at -1 when the arguments name no tree or no ordering system, so the caller can tell
    // that no dialog was shown.
    outcome.status = -1;
    auto ref = args.empty() ? nullptr : args[0].objectAs<OYOBSREF>();
    OYOBS* tree = ref ? ref->TREE() : nullptr;
    if (!tree || !tree->_XOOSYSTEM) return outcome;
    // Optional arguments may be left off the end of the list; a missing one reads as empty text.
    auto text = [&](std::size_t i) { return i < args.size() ? args[i].textOr() : std::string(); };
    std::vector<int> levels;
    // Accepts an array of levels or a single number. If the argument is missing, levels stays
    // empty and pickable refuses every item.
    if (args.size() > 2 && args[2].isArray())
        for (const auto& v : args[2].array()) levels.push_back(static_cast<int>(v.numberOr(0)));
    else if (args.size() > 2)
        levels.push_back(static_cast<int>(args[2].numberOr(1)));
    std::vector<std::string> skip;
    if (args.size() > 5 && args[5].isArray())
        for (const auto& v : args[5].array()) skip.push_back(v.textOr());
    const OYOBPTR start = text(1).empty() ? nullptr : tree->SEEKOB(common::trimSpaces(text(1)));
    const bool displayTexts = args.size() > 6 && args[6].isLogical() && args[6].logical();
    OSYSTEMPICKDIALOG picker(app::ownWidgetOf(owner), *tree, start, levels, text(3), skip, displayTexts, text(7));
    // Has to follow the constructor, which sets the system's description as caption and would
    // overwrite this one.
    if (!text(4).empty()) picker.setCaption(text(4));
    picker.SHOW();
    outcome.status = picker._XSIRC;
    // _XCOB is handed out only after a confirmed pick; otherwise the caller gets the status alone.
    if (picker._XSIRC == 0) outcome.results["_XCOB"] = Value(picker._XCOB);
    return outcome;
}

app::DialogOutcome OSYSTEMPICKSYSTEMLATERDIALOG(app::WindowHandle owner, const std::vector<Value>& args) {
    app::DialogOutcome outcome;
    outcome.status = -1;
    auto ref = args.empty() ? nullptr : args[0].objectAs<OYOSYSTEMSREF>();
    if (!ref || !ref->systems) return outcome;
    // Positions start at 1, which is also the default for a missing argument.
    const int position = args.size() > 1 ? static_cast<int>(args[1].numberOr(1)) : 1;
    OSYSTEMPICKSYSTEMDIALOG picker(app::ownWidgetOf(owner), false, *ref->systems, position);
    if (args.size() > 2 && !args[2].textOr().empty()) picker.setCaption(args[2].textOr());
    picker.SHOW();
    outcome.status = picker._XSIRC;
    if (picker._XSIRC == 0) {
        outcome.results["_XSIOSYSTEM"] = Value(picker._XSIOSYSTEM);
        // Confirming without a current entry still counts as success, so the results can be index
        // 0 with an empty description.
        outcome.results["_XCDESCR"] = Value(picker._XOOSYSTEM ? picker._XOOSYSTEM->_XCDESCR : std::string());
    }
    return outcome;
}

void installClassificationPickers() {
    // These names are the keys for the registry and must match what callers ask for.
    app::registerLaterDialog("OSYSTEMPICKDIALOG", OSYSTEMPICKLATERDIALOG);
    app::registerLaterDialog("OSYSTEMPICKSYSTEMDIALOG", OSYSTEMPICKSYSTEMLATERDIALOG);
}

}  // namespace tamo::classification
