/*
 * Lets the user choose which rooms or zones of the table "OXRZ.DBF" count, and writes that choice
 * back into its rows. The constructor opens the table, borrows the building tree from the document
 * manager and fills the combo box, whose item values are names of table fields. INITOBS reads the
 * distinct terms of the chosen field and shows them as a tree, where the button handlers set marks
 * kept only as state images. On OK, SAVERESULT turns the marks into a set of names and updates the
 * rows; only if that succeeds does PBOK keep the mode and close the dialog.
 */
#include "results/oxmrbdialog.h"

#include <QDialog>
#include <unordered_set>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "results/oxkltables.h"

namespace tamo::results {

namespace {

// Null when there is no application object, so both callers test the result and then go without
// the stored mode.
app::OYDEFAULTS* rbdDefaults() {
    app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

// The buttons that INITOBS switches off together with PBOK when the tree has no entries.
constexpr const char* kRbdMarkButtons[] = {"PBOBMARK", "PBOBUNMARK", "PBOBMARKALL", "PBOBUNMARKALL"};

}  // namespace

OXMRBWIN::OXMRBWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxMRBWin", calledByCad) {
    // Done in the base constructor, so the control is already an OYTREEVIEW when the derived
    // constructor first asks for "TVOBS" as one.
    adopt<app::OYTREEVIEW>("TVOBS");
}

OXMRBDIALOG::OXMRBDIALOG(QWidget* owner, bool calledByCad, bool cumulatedOnly)
    : OXMRBWIN(owner, calledByCad), cumulatedOnly_(cumulatedOnly) {
    setClassName("OXMRBDIALOG");
    const std::vector<app::IndexSpec> indexes = {{app::projectFile("OXRZ.IX1"), kOxrzKey1},
                                                 {app::projectFile("OXRZ.IX2"), kOxrzKey2}};
    if (!app::OPENDBSHARED(app::projectFile("OXRZ.DBF"), indexes, false, table_)) {
        // With the table gone and building_ still null, the object can be destroyed normally, but
        // no control is filled and no handler connected.
        table_.reset();
        _XSIRC = -1;
        return;
    }
    table_->setOrder(1);
    objects::OXIDOCMANAGER* dm = objects::docManager();
    // Borrowed, not owned, and possibly null; each use below tests it first.
    building_ = dm ? dm->GETESOBS(true, window()) : nullptr;
    // The document manager keeps the tree: it must not keep a window that
    // may be gone at its next use (nor use one left by an earlier caller).
    if (building_) building_->_XOPROGRESSOWNER = nullptr;
    std::vector<std::string> zones;
    if (building_ && building_->_XOOSYSTEM) zones = building_->_XOOSYSTEM->GETZONES();

    // The table has fields for five zones only.
    auto& cb = get<gui::ComboBox>("CBTYPE");
    cb.addItem(app::_T("Räume"), "OB_R");
    // The item value is the field name that INITOBS and SAVERESULT pass to getString, so the
    // second zone in the list gets "OB_Z2".
    for (std::size_t i = 0; i < zones.size() && i < 5; ++i) cb.addItem(zones[i], "OB_Z" + std::to_string(i + 1));
    // INITOBS takes the field from the current item, so one has to be selected before it runs.
    cb.setCurrentItemNo(1);

    auto& tv = get<app::OYTREEVIEW>("TVOBS");
    if (building_) classification::SETUPTV(*building_, tv);
    INITOBS();

    // A cumulated-only call starts with 29; PBOK then leaves the stored default as it is.
    int mode = 29;
    if (cumulatedOnly_) {
        control(111)->setEnabled(false);
        control(110)->setEnabled(false);
    } else {
        mode = 28;
        if (app::OYDEFAULTS* store = rbdDefaults()) {
            const Value v = store->GETDEFAULT("RB_MODE", Value(28));
            // The stored default may be a number or a text, and both are accepted.
            mode = static_cast<int>(v.isNumber() ? v.number() : num::val(v.textOr()));
        }
    }
    // A value other than 29 or 30 ends up at RB28, so a stored 31 still leaves one button pressed.
    const char* pressed = mode == 29 ? "RB29" : mode == 30 ? "RB30" : "RB28";
    get<gui::RadioButton>(pressed).setChecked(true);

    // Connected last, so the selection made above does not fill the tree a second time.
    on("CBTYPE", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBOBMARK", gui::Event::Clicked, [this] { PBOBMARK(); });
    on("PBOBUNMARK", gui::Event::Clicked, [this] { PBOBUNMARK(); });
    on("PBOBMARKALL", gui::Event::Clicked, [this] { PBOBMARKALL(); });
    on("PBOBUNMARKALL", gui::Event::Clicked, [this] { PBOBUNMARKALL(); });
}

OXMRBDIALOG::~OXMRBDIALOG() { CLEANUP(); }

// A missing item or one without a state image counts as unmarked. Image 2 gives MARKED and image 3
// gives PARTLY.
int OXMRBDIALOG::markOf(const gui::TreeView& tv, const std::string& name) {
    const auto* item = tv.itemRef(name);
    // State images 1 to 3 stand for the states 0 to 2.
    return item && item->stateImage > 1 ? item->stateImage - 1 : UNMARKED;
}

void OXMRBDIALOG::setMark(gui::TreeView& tv, const std::string& name, int state) {
    // The item is fetched, changed and written back whole, so its other values stay; an unknown
    // name is ignored.
    auto item = tv.item(name);
    if (!item) return;
    item->stateImage = state + 1;
    tv.setItem(name, *item);
}

// Rebuilds the tree for the chosen field. Marks made before are lost, because every entry starts
// unmarked again.
void OXMRBDIALOG::INITOBS() {
    if (!table_) return;
    auto& tv = get<app::OYTREEVIEW>("TVOBS");
    const std::string field = get<gui::ComboBox>("CBTYPE").currentValue();
    bool someEmpty = false;
    // The distinct terms in the order the rows bring them.
    std::vector<std::string> terms;
    std::unordered_set<std::string> seen;
    // Terms are collected in index order, so this decides the order of the filter list.
    table_->setOrder(1);
    for (table_->goTop(); !table_->eof(); table_->skip()) {
        if (table_->deleted()) continue;
        std::string v = table_->getString(field);
        if (common::isEmptyText(v))
            someEmpty = true;
        else if (seen.insert(v).second)
            terms.push_back(std::move(v));
    }
    // Without the building tree the terms cannot be shown either, even if the rows have some.
    if (terms.empty() || !building_) {
        // No term to show of the structure: only the entry for rows without one.
        tv.deleteAll();
        if (someEmpty) {
            gui::TreeViewItem none;
            none.name = classification::kNoItemKey;
            none.text = app::_T("<ohne>");
            tv.addItem("", none);
            tv.selectItem(none.name);
        }
    } else {
        classification::TvFillOptions opt;
        opt.addOhne = someEmpty;
        opt.ozFilter = terms;
        classification::OBS2TV(*building_, tv, {}, opt);
    }
    std::vector<gui::TreeViewItem> items;
    if (const std::string first = tv.firstChild(""); !first.empty()) app::ENUMTV(tv, first, true, items);
    // Gives each new entry the state image for unmarked, which setMark derives as 0 + 1.
    for (const auto& it : items) setMark(tv, it.name, UNMARKED);
    const bool any = tv.count() > 0;
    for (const char* b : kRbdMarkButtons) control(b)->setEnabled(any);
    control("PBOK")->setEnabled(any);
}

void OXMRBDIALOG::LISTBOXSELECT() { INITOBS(); }

void OXMRBDIALOG::markSelected(bool mark) {
    auto& tv = get<app::OYTREEVIEW>("TVOBS");
    const std::string selected = tv.selectedItem();
    if (selected.empty()) return;
    // The order matters: first the item, then what lies below it, and last the parents, whose
    // state is worked out from the marks just set.
    setMark(tv, selected, mark ? MARKED : UNMARKED);
    MARKCHILDREN(tv, mark);
    MODEMARKS(tv, true);
}

void OXMRBDIALOG::PBOBMARK() { markSelected(true); }
void OXMRBDIALOG::PBOBUNMARK() { markSelected(false); }
void OXMRBDIALOG::PBOBMARKALL() { MARKCOMPLETETV(get<app::OYTREEVIEW>("TVOBS"), true); }
void OXMRBDIALOG::PBOBUNMARKALL() { MARKCOMPLETETV(get<app::OYTREEVIEW>("TVOBS"), false); }

// Works from the tree's current selection, not from a passed item; markSelected has already set
// the selected item itself.
void OXMRBDIALOG::MARKCHILDREN(gui::TreeView& tv, bool mark) {
    const std::string selected = tv.selectedItem();
    if (selected.empty()) return;
    std::vector<gui::TreeViewItem> items;
    app::ENUMTV(tv, selected, false, items);
    for (const auto& it : items)
        if (it.name != selected) setMark(tv, it.name, mark ? MARKED : UNMARKED);
}

void OXMRBDIALOG::MODEMARKS(gui::TreeView& tv, bool) {
    // Climbs from the selected item's parent to the top, so each level sees the states already
    // renewed below it. The unnamed flag has no effect.
    for (std::string up = tv.parent(tv.selectedItem()); !up.empty(); up = tv.parent(up)) {
        std::vector<gui::TreeViewItem> items;
        app::ENUMTV(tv, up, false, items);
        bool all = true, any = false;
        for (const auto& it : items) {
            // The list can contain the parent itself, whose old mark must not influence its new
            // one.
            if (it.name == up) continue;
            const int m = markOf(tv, it.name);
            all = all && m == MARKED;
            any = any || m != UNMARKED;
        }
        // Marks 1, 1 and 0 below give PARTLY, three times 1 gives MARKED, and three times 0 gives
        // UNMARKED. A PARTLY entry below also makes the parent PARTLY, since it is neither MARKED
        // nor UNMARKED.
        setMark(tv, up, all && any ? MARKED : any ? PARTLY : UNMARKED);
    }
}

void OXMRBDIALOG::MARKCOMPLETETV(gui::TreeView& tv, bool mark) {
    const std::string first = tv.firstChild("");
    if (first.empty()) return;
    std::vector<gui::TreeViewItem> items;
    app::ENUMTV(tv, first, true, items);
    for (const auto& it : items) setMark(tv, it.name, mark ? MARKED : UNMARKED);
}

// Returns false when nothing is marked, a row cannot be locked or written, or the third index
// cannot be deleted; PBOK then keeps the dialog open.
bool OXMRBDIALOG::SAVERESULT() {
    auto& tv = get<app::OYTREEVIEW>("TVOBS");
    // Partly marked entries are included, so rows that carry the parent's own term count as well.
    std::unordered_set<std::string> names;
    if (const std::string first = tv.firstChild(""); !first.empty()) {
        std::vector<gui::TreeViewItem> items;
        app::ENUMTV(tv, first, true, items);
        for (const auto& it : items)
            if (markOf(tv, it.name) != UNMARKED) names.insert(it.name);
    }
    if (names.empty()) {
        app::MBOX(app::handleOf(window()), "Keine Räume / Zonen selektiert.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return false;
    }
    const std::string field = get<gui::ComboBox>("CBTYPE").currentValue();
    const std::string none = app::_T("<ohne>");
    // The row as the user knows it: its room and its record number.
    auto rowName = [&] {
        const std::string roomOz = common::trimSpaces(table_->getString("OB_R"));
        return (roomOz.empty() ? none : roomOz) + " (" + std::to_string(table_->recNo()) + ")";
    };
    // Record order: the index key changes with OBOZ.
    table_->setOrder(0);
    // Every row is locked before the first is written, so a row another
    // workstation holds (asked to retry, then refused) leaves the book as it was.
    for (table_->goTop(); !table_->eof(); table_->skip()) {
        if (table_->deleted()) continue;
        if (!table_->LOCKREC(rowName())) {
            // Gives back the locks already taken, and the order used for reading is restored
            // before leaving.
            table_->unlock();
            table_->setOrder(1);
            return false;
        }
    }
    bool ok = true;
    for (table_->goTop(); ok && !table_->eof(); table_->skip()) {
        if (table_->deleted()) continue;
        // Each row is first made inactive and becomes active again only if its term is marked, so
        // an earlier choice does not linger.
        ok = table_->putLogical("ACTIVE", false);
        std::string term = common::trimSpaces(table_->getString(field));
        // Rows without a term are looked up under "0" and also get "0" written to OBOZ.
        if (term.empty()) term = "0";
        if (ok && names.count(term)) {
            classification::OYOBPTR item = term == "0" || !building_ ? nullptr : building_->SEEKOB(term);
            const std::string roomOz = common::trimSpaces(table_->getString("OB_R"));
            classification::OYOBPTR room = roomOz == "0" || roomOz.empty() || !building_ ? nullptr
                                                                                         : building_->SEEKOB(roomOz);
            // The chain stops at the first failed write. A term "0" gets the "<ohne>" text as
            // description, while a term the building tree lacks gets an empty one.
            ok = table_->putString("OBOZ", term) && table_->putLogical("ACTIVE", true) &&
                 table_->putString("OBDESCR1", term == "0" ? none
                                               : item      ? item->_XCDESCR
                                                           : std::string()) &&
                 table_->putString("OBDESCR2", item ? item->_XCSHORTCUT : std::string()) &&
                 table_->putString("ROOMDESCR1", room ? room->_XCDESCR : none) &&
                 table_->putString("ROOMDESCR2", room ? room->_XCSHORTCUT : std::string());
        }
        // Committed row by row; the first failure is reported with that row's name and ends the
        // loop, while rows committed earlier keep their new values.
        ok = ok && table_->commit();
        if (!ok) app::NOTSAVED(app::handleOf(window()), table_->path() + "\r\n" + rowName());
    }
    table_->unlock();
    table_->setOrder(1);
    // The third index (the older reports' order) keys on OBOZ too and is not
    // open here: it goes, and the next reader that wants it builds it anew.
    const std::string third = app::projectFile("OXRZ.IX3");
    // Also reached after a failed write, because rows written before the failure may already have
    // a new OBOZ.
    if (common::FINDFILE(third) && !common::DELETE_IF_EXIST(third)) {
        (void)app::NOTSAVED(app::handleOf(window()), third);
        return false;
    }
    return ok;
}

void OXMRBDIALOG::PBOK() {
    if (!SAVERESULT()) return;
    int mode = 28;
    if (get<gui::RadioButton>("RB30").isChecked())
        mode = 30;
    else if (get<gui::RadioButton>("RB29").isChecked())
        mode = 29;
    _XIMODE = mode;
    // The mode of a cumulated-only call was not a free choice, so it does not replace the user's
    // default.
    if (!cumulatedOnly_)
        if (app::OYDEFAULTS* store = rbdDefaults()) store->SETDEFAULT("RB_MODE", Value(mode));
    ENDDIALOG(0);
}

// Can run more than once: after the reset, a later call, such as the destructor's, finds no table
// to close.
void OXMRBDIALOG::CLEANUP() {
    if (table_) app::CLOSEDB(table_.get());
    table_.reset();
}

void installRoomBookDialog() {
    // Arguments: [cumulated only]; result "_XIMODE".
    app::registerLaterDialog("OXMRBDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // A missing first argument or one that is not logical means the full dialog.
        const bool cumulated = !args.empty() && args[0].isLogical() && args[0].logical();
        OXMRBDIALOG dlg(app::ownWidgetOf(owner), false, cumulated);
        auto outcome = app::showWindowOutcome(dlg);
        // The mode is handed over only for status 0, the code PBOK ends the dialog with; otherwise
        // the result has no "_XIMODE" from here.
        if (outcome.status == 0) outcome.results["_XIMODE"] = Value(dlg._XIMODE);
        return outcome;
    });
}

}  // namespace tamo::results
