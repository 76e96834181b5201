/*
 * Lets the user mark terms in one tree and titles or positions in a second tree and a list, then
 * turns the marks into an action number and two to-do lists. Term marks live only in the tree's
 * state images; position marks live in sel_, and the list merely displays them. Marking a selected
 * tree item goes down through its subtree first and then up to its ancestors. Closing builds the
 * to-do lists and refuses when one is empty, except for actions 4 and 5, which need no choice.
 * rvNavMarkResults packs the outcome for the navigator.
 */
#include "editions/navigator/rvnavmarkdialog.h"

#include <QDialog>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "classification/obimages.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "editions/navigator/rvnav.h"
#include "editions/navigator/rvnavlists.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"

namespace tamo::editions {

namespace {

// The state images of the title tree and the position list: KXEMPTY,
// KXOLMARK, KXOLPMARK. A list item's state is its image number (1 not
// marked, 2 marked); a tree item's state n shows image n + 1.
constexpr const char* const kRvNavMarkTooltips[][2] = {
    {"PBOBMARK", "Auswählen"},
    {"PBOBUNMARK", "Auswahl entfernen"},
    {"PBOBMARKALL", "Alles auswählen"},
    {"PBOBUNMARKALL", "Gesamte Auswahl entfernen"},
    {"PBLVGRMARK", "Auswählen"},
    {"PBLVGRUNMARK", "Auswahl entfernen"},
    {"PBLVGRMARKALL", "Alles auswählen"},
    {"PBLVGRUNMARKALL", "Gesamte Auswahl entfernen"},
    {"PBLVPOSMARK", "Auswählen"},
    {"PBLVPOSUNMARK", "Auswahl entfernen"},
    {"PBLVPOSMARKALL", "Alles auswählen"},
    {"PBLVPOSUNMARKALL", "Gesamte Auswahl entfernen"},
    {"PBMARK", "Markierung in der Massen-Datenbank gemäß Auswahl setzen"},
    {"PBUNMARK", "Markierung in der Massen-Datenbank gemäß Auswahl entfernen"},
    {"PBUNMARKALL", "Alle Markierungen in der Massen-Datenbank entfernen"},
    {"PBCANCEL", "Bearbeitung abbrechen."},
};

constexpr const char* const kRvNavMarkPosButtons[] = {"PBLVPOSMARK", "PBLVPOSUNMARK", "PBLVPOSMARKALL",
                                                      "PBLVPOSUNMARKALL"};
constexpr const char* const kRvNavMarkTitleControls[] = {"TVTITEL", "PBLVGRMARK", "PBLVGRUNMARK", "PBLVGRMARKALL",
                                                         "PBLVGRUNMARKALL"};

// The tree's items from the start item down, depth first; with the start
// item's following siblings and their subtrees when asked.
std::vector<std::string> rvNavMarkWalk(const gui::TreeView& tree, const std::string& start, bool siblings) {
    // The start item comes first in the result, and MODEMARKS and MARKCHILDREN rely on that when
    // they treat index 0 apart. An empty start gives an empty list.
    std::vector<gui::TreeViewItem> items;
    if (!start.empty()) app::ENUMTV(tree, start, siblings, items);
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const gui::TreeViewItem& i : items) names.push_back(i.name);
    return names;
}

}  // namespace

// The controls are adopted in the base class so that the derived constructor can already fetch
// them by name.
RVNAVMARKWIN::RVNAVMARKWIN(QWidget* owner) : _OXBASEDIALOG(owner, "RVNAVMARKWIN") {
    setClassName("rvNavMarkWin");
    adopt<app::OYTREEVIEW>("TVOBS");
    adopt<app::OYTREEVIEW>("TVTITEL");
    adopt<app::OXLV>("LVPOS");
}

// Fills both trees and the position list, preselects from the navigator's sync record and connects
// the events last. The navigator is held by reference and must outlive the dialog.
RVNAVMARKDIALOG::RVNAVMARKDIALOG(QWidget* owner, RVNAV& nav)
    : RVNAVMARKWIN(owner), nav_(nav), sel_(*nav.OLV(), *nav.OTITEL()) {
    setClassName("RVNAVMARKDIALOG");
    auto& titleTree = get<app::OYTREEVIEW>("TVTITEL");
    auto& obsTree = get<app::OYTREEVIEW>("TVOBS");
    auto& list = get<gui::ListView>("LVPOS");
    // filling_ is a counter and not a flag because fills nest: SETDEFAULT and
    // TREEVIEWSELECTIONCHANGED raise it again on their own. While it is above zero, a selection
    // changed by code does not refill the list through the event.
    ++filling_;
    nav_.OTITEL()->SETUPMARKTV(titleTree);
    gui::keptImageLists(titleTree).states = classification::buildStateImageList();
    titleTree.setStateImageList(gui::keptImageLists(titleTree).states.get());
    nav_.OTITEL()->TITEL2TV(titleTree, 1);
    if (classification::OYOBS* tree = nav_.OOBS()) {
        classification::SETUPTV(*tree, obsTree);
        classification::TvFillOptions options;
        options.addOhne = true;
        classification::OBS2TV(*tree, obsTree, 1, options);
    }
    // The list is handed bare pointers, so these two members keep the images alive.
    posImages_ = rvNavPositionImages(true);
    posStates_ = classification::buildStateImageList();
    list.setSmallImageList(posImages_.get());
    list.setStateImageList(posStates_.get());
    list.setGridLines(true);
    rvNavPositionColumns(list, 4);
    list.deleteAll();
    // Without title levels there is no title to choose: the list is filled once under the empty
    // title and the title controls are switched off. Otherwise it follows whatever title is
    // selected after the tree has been filled.
    if (noTitleLevels()) {
        nav_.OLV()->TITEL2LV("", list);
        for (const char* c : kRvNavMarkTitleControls) control(c)->disable();
    } else if (!titleTree.selectedItem().empty()) {
        TREEVIEWSELECTIONCHANGED();
    }
    --filling_;
    SETDEFAULT();
    TOOLTIPINIT();
    MODECONTROLS();

    on("TVTITEL", gui::Event::SelectionChanged, [this] {
        if (!filling_) TREEVIEWSELECTIONCHANGED();
    });
    // The handler is copied into each lambda, because the list it comes from is a temporary that
    // is gone after the loop.
    for (const auto& [name, handler] : std::initializer_list<std::pair<const char*, void (RVNAVMARKDIALOG::*)()>>{
             {"PBOBMARK", &RVNAVMARKDIALOG::PBOBMARK},
             {"PBOBUNMARK", &RVNAVMARKDIALOG::PBOBUNMARK},
             {"PBOBMARKALL", &RVNAVMARKDIALOG::PBOBMARKALL},
             {"PBOBUNMARKALL", &RVNAVMARKDIALOG::PBOBUNMARKALL},
             {"PBLVGRMARK", &RVNAVMARKDIALOG::PBLVGRMARK},
             {"PBLVGRUNMARK", &RVNAVMARKDIALOG::PBLVGRUNMARK},
             {"PBLVGRMARKALL", &RVNAVMARKDIALOG::PBLVGRMARKALL},
             {"PBLVGRUNMARKALL", &RVNAVMARKDIALOG::PBLVGRUNMARKALL},
             {"PBLVPOSMARK", &RVNAVMARKDIALOG::PBLVPOSMARK},
             {"PBLVPOSUNMARK", &RVNAVMARKDIALOG::PBLVPOSUNMARK},
             {"PBLVPOSMARKALL", &RVNAVMARKDIALOG::PBLVPOSMARKALL},
             {"PBLVPOSUNMARKALL", &RVNAVMARKDIALOG::PBLVPOSUNMARKALL},
             {"PBMARK", &RVNAVMARKDIALOG::PBMARK},
             {"PBUNMARK", &RVNAVMARKDIALOG::PBUNMARK},
             {"PBMARKO", &RVNAVMARKDIALOG::PBMARKO},
             {"PBMARKN", &RVNAVMARKDIALOG::PBMARKN},
             {"PBUNMARKALL", &RVNAVMARKDIALOG::PBUNMARKALL}})
        on(name, gui::Event::Clicked, [this, h = handler] { (this->*h)(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
}

RVNAVMARKDIALOG::~RVNAVMARKDIALOG() = default;

gui::TreeView& RVNAVMARKDIALOG::obs() { return get<gui::TreeView>("TVOBS"); }
gui::TreeView& RVNAVMARKDIALOG::titles() { return get<gui::TreeView>("TVTITEL"); }

bool RVNAVMARKDIALOG::noTitleLevels() const { return nav_.OOZMASKE()->STUFIG() == 0; }

// State images count from 1, so images 1, 2 and 3 read as states 0, 1 and 2. An unknown item, or
// one that has no state image yet, also reads as 0.
int RVNAVMARKDIALOG::treeState(const gui::TreeView& tree, const std::string& name) {
    const gui::TreeViewItem* item = tree.itemRef(name);
    return item && item->stateImage > 1 ? item->stateImage - 1 : 0;
}

void RVNAVMARKDIALOG::setTreeState(gui::TreeView& tree, const std::string& name, int state) {
    std::optional<gui::TreeViewItem> item = tree.item(name);
    if (!item) return;
    item->stateImage = state + 1;
    (void)tree.setItem(name, *item);
}

// The steps depend on each other: the title has to be selected and its positions listed before the
// position can be found as a row. With ISYNCREC at 0 nothing is touched.
bool RVNAVMARKDIALOG::SETDEFAULT() {
    if (nav_.ISYNCREC == 0) return false;
    app::OXDBSERVER& q = *nav_.OMASSEN()->ODB();
    const std::uint32_t before = q.recNo();
    bool found = false;
    if (q.goTo(nav_.ISYNCREC)) {
        const std::string oz = q.getString("OZ");
        const std::string code = q.getString("LB_UB");
        const std::string upos = q.getString("UPOS");
        ++filling_;
        (void)obs().selectItem(common::trimSpaces(q.getString("OBOZ1")));
        --filling_;
        const std::string title = nav_.OOZMASKE()->EXTRACTTITELFROMOZ(oz);
        if (!noTitleLevels() && titles().hasItem(title)) {
            // The event is held back by filling_, so the direct call below does the refill,
            // exactly once and whether or not the event is connected yet.
            ++filling_;
            (void)titles().selectItem(title);
            --filling_;
            TREEVIEWSELECTIONCHANGED();
        }
        tender::LV& lv = *nav_.OLV();
        if (lv.SEEKPOS(oz, code, upos)) {
            auto& list = get<gui::ListView>("LVPOS");
            // This lookup gets no key, so it depends on the SEEKPOS just before it. Rows count
            // from 1; anything lower means the position is not in the list.
            const int row = lv.SEEKPOSINLVBYREC(list);
            if (row > 0) {
                list.setCurrentItemNo(row);
                (void)list.ensureVisible(row);
                found = true;
            }
        }
    }
    (void)q.goTo(before);
    return found;
}

void RVNAVMARKDIALOG::TOOLTIPINIT() {
    for (const auto& [name, text] : kRvNavMarkTooltips) common::SETTOOLTIP(*control(name), app::_T(text, "TOOLTIP"));
}

void RVNAVMARKDIALOG::MODECONTROLS() {
    const bool any = get<gui::ListView>("LVPOS").itemCount() > 0;
    for (const char* c : kRvNavMarkPosButtons) control(c)->setEnabled(any);
}

// Climbs from the nearest parent to the root, because each state is computed from everything
// below, including parents already updated. When the last open item of a branch is marked, its
// parent first goes from 2 to 1, and only then can the grandparent become 1 as well.
void RVNAVMARKDIALOG::MODEMARKS(gui::TreeView& tree) {
    for (std::string up = tree.parent(tree.selectedItem()); !up.empty(); up = tree.parent(up)) {
        std::vector<std::string> below = rvNavMarkWalk(tree, up, false);
        std::vector<int> states;
        states.reserve(below.size());
        // Index 0 is the ancestor itself. Counting its old state would hold a branch at 2 even
        // after everything below it is marked.
        for (std::size_t i = 1; i < below.size(); ++i) states.push_back(treeState(tree, below[i]));
        setTreeState(tree, up, RVNAVSUBTREESTATE(states, treeState(tree, up)));
    }
}

// In the title tree the position flags change together with the state images, so that both tell
// the same story. The selected item's own image is left to markSelected, which sets it beforehand.
void RVNAVMARKDIALOG::MARKCHILDREN(gui::TreeView& tree, bool mark) {
    const std::string selected = tree.selectedItem();
    const bool titleTree = &tree == &titles();
    if (titleTree) UPDATEOZS(mark, selected);
    const std::vector<std::string> items = rvNavMarkWalk(tree, selected, false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (titleTree) UPDATEOZS(mark, items[i]);
        if (i > 0) setTreeState(tree, items[i], mark ? 1 : 0);
    }
}

// MODEMARKS is not needed here: every item gets the same state, so no ancestor can end up partly
// marked.
void RVNAVMARKDIALOG::MARKCOMPLETETV(gui::TreeView& tree, bool mark) {
    const bool titleTree = &tree == &titles();
    for (const std::string& name : rvNavMarkWalk(tree, tree.firstChild(""), true)) {
        setTreeState(tree, name, mark ? 1 : 0);
        if (titleTree) UPDATEOZS(mark, name);
    }
}

// The ancestors come after the item and its subtree because their states are computed from what
// those two steps wrote. Without a selection nothing happens.
void RVNAVMARKDIALOG::markSelected(gui::TreeView& tree, bool mark) {
    const std::string selected = tree.selectedItem();
    if (selected.empty()) return;
    setTreeState(tree, selected, mark ? 1 : 0);
    MARKCHILDREN(tree, mark);
    MODEMARKS(tree);
    if (&tree == &titles()) MARKOZS(selected);
}

// The list shows the selected title only, so changes to other titles go into sel_ alone and become
// visible when TREEVIEWSELECTIONCHANGED lists them.
void RVNAVMARKDIALOG::UPDATEOZS(bool mark, const std::string& titleItem) {
    sel_.UPDATEOZS(mark, titleItem);
    if (!titleItem.empty() && titleItem == titles().selectedItem()) MARKOZS(titleItem);
}

// Positions of a title the user has not touched show no state image.
void RVNAVMARKDIALOG::MARKOZS(const std::string& title) {
    const std::optional<std::vector<bool>> flags = sel_.flagsOf(title);
    if (!flags) return;
    auto& list = get<gui::ListView>("LVPOS");
    // Flag i belongs to row i + 1: flags {true, false} give row 1 image 2 and row 2 image 1. This
    // requires the list to show the positions in the order in which sel_ counts them.
    for (std::size_t i = 0; i < flags->size() && static_cast<int>(i) < list.itemCount(); ++i) {
        std::optional<gui::ListViewItem> item = list.item(static_cast<int>(i) + 1);
        item->stateImage = (*flags)[i] ? 2 : 1;
        (void)list.setItem(static_cast<int>(i) + 1, *item);
    }
}

void RVNAVMARKDIALOG::MARKLVPOS(bool all, bool mark) {
    // Without title levels no tree item can name the entry, so its flags are filed under
    // kRvNavNoTitle.
    const std::string title = noTitleLevels() ? std::string(kRvNavNoTitle) : titles().selectedItem();
    if (title.empty()) return;
    auto& list = get<gui::ListView>("LVPOS");
    std::vector<int> rows;
    if (all) {
        for (int i = 1; i <= list.itemCount(); ++i) rows.push_back(i);
    } else {
        rows = list.selectedItems();
    }
    (void)sel_.MARKLVPOS(title, rows, mark);
    // Only the rows acted on are redrawn. Marking row 3 of 5 in an untouched title creates all
    // five flags, but the other four rows show their unmarked image only when MARKOZS next runs.
    for (int row : rows) {
        std::optional<gui::ListViewItem> item = list.item(row);
        if (!item) continue;
        item->stateImage = mark ? 2 : 1;
        (void)list.setItem(row, *item);
    }
    if (!noTitleLevels()) {
        // The title's own state has to be set first, because MODEMARKS reads it for the titles
        // above: flags {true, false} make the title 2, and with it each of its ancestors.
        MODELVTITEL(title);
        MODEMARKS(titles());
    }
}

void RVNAVMARKDIALOG::MODELVTITEL(const std::string& title) {
    const std::optional<std::vector<bool>> flags = sel_.flagsOf(title);
    if (flags) setTreeState(titles(), title, RVNAVFLAGSTATE(*flags, treeState(titles(), title)));
}

void RVNAVMARKDIALOG::CREATETODO() {
    std::vector<std::string> terms;
    // Only state 1 counts. A partly marked term is left out, while the marked terms below it are
    // listed under their own names.
    for (const std::string& name : rvNavMarkWalk(obs(), obs().firstChild(""), true))
        if (treeState(obs(), name) == 1) terms.push_back(name);
    sel_.CREATETODO(std::move(terms));
}

bool RVNAVMARKDIALOG::CHECKDATA() { return sel_.CHECKDATA(app::handleOf(window())); }

// The rows must be there before MARKOZS can give them images, and MODECONTROLS comes last because
// it looks at the new item count. With no title selected the list stays empty.
void RVNAVMARKDIALOG::TREEVIEWSELECTIONCHANGED() {
    const std::string title = titles().selectedItem();
    auto& list = get<gui::ListView>("LVPOS");
    ++filling_;
    list.deleteAll();
    if (!title.empty()) nav_.OLV()->TITEL2LV(title, list);
    MARKOZS(title);
    --filling_;
    MODECONTROLS();
}

// CHECKDATA looks at the lists CREATETODO has just built. If one is empty, the user gets a message
// and the dialog stays open with _XSIACTION unchanged.
void RVNAVMARKDIALOG::closeWith(int action) {
    CREATETODO();
    if (!CHECKDATA()) return;
    _XSIACTION = static_cast<std::int16_t>(action);
    ENDDIALOG(0);
}

// Takes the normal unmark path after marking both whole trees, which replaces the user's own
// choice in them.
void RVNAVMARKDIALOG::PBUNMARKALL() {
    PBOBMARKALL();
    PBLVGRMARKALL();
    PBUNMARK();
}

// Actions 4 and 5 do not depend on chosen terms or positions, so the to-do lists are neither built
// nor checked.
void RVNAVMARKDIALOG::PBMARKO() {
    _XSIACTION = 4;
    ENDDIALOG(0);
}

void RVNAVMARKDIALOG::PBMARKN() {
    _XSIACTION = 5;
    ENDDIALOG(0);
}

void RVNAVMARKDIALOG::PBDEL() {
    CREATETODO();
    if (!CHECKDATA() || !RVNAVMARKSEL::CONFIRMDELETE(app::handleOf(window()))) return;
    _XSIACTION = 3;
    ENDDIALOG(0);
}

// Each position becomes an inner array of three texts in the order OZ, LB_UB, UPOS, which the
// reader has to unpack by index. After PBCANCEL the action is still 0.
std::map<std::string, Value> rvNavMarkResults(const RVNAVMARKDIALOG& dialog) {
    Value::Array terms, keys;
    for (const std::string& t : dialog._XAOBS()) terms.emplace_back(t);
    for (const RVNAVPOSKEY& k : dialog._XAOZS()) keys.emplace_back(Value::Array{Value(k[0]), Value(k[1]), Value(k[2])});
    return {{"_XSIACTION", Value(static_cast<int>(dialog._XSIACTION))},
            {"_XAOBS", Value(std::move(terms))},
            {"_XAOZS", Value(std::move(keys))}};
}

}  // namespace tamo::editions
