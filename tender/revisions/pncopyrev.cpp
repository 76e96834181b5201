/*
 * Lets the user pick revisions of a project from two windows side by side: a project navigator and
 * a chooser with one list page per revision group. The navigator reports the selected folder
 * through NOTIFYCHILDWIN, and the chooser's REFRESH opens the revision table there and has the
 * pages reload. PBOK gathers the selected items, and CLEANUP passes them to the navigator's OK,
 * which ends it. Both windows share the CopyRevOpener, which carries the groups and the wanted OZ
 * mask in, and the mask and the remembered choice out.
 */
#include "tender/revisions/pncopyrev.h"

#include <QDialog>
#include <any>
#include <filesystem>

#include "app/ui/oxlv.h"
#include "platform/fs/fs.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::tender::revisions {

namespace pncopyrev_impl {

std::string withoutLastSeparator(std::string path) {
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

// The database folder of a project while database separation is on.
constexpr const char* kProjectDataFolder = "_mvlt";

}  // namespace pncopyrev_impl

using namespace pncopyrev_impl;

// ---------------------------------------------------------------- chooser

PNCOPYREVCHILDDIALOG::PNCOPYREVCHILDDIALOG(PNCOPYREVDIALOG& navigator, CopyRevOpener& opener,
                                           const std::string& directory)
    : PNCOPYREVCHILDWIN(navigator.window()), navigator_(navigator), opener_(opener) {
    setClassName("PNCOPYREVCHILDDIALOG");
    directory_ = withoutLastSeparator(directory);
    // A start folder that is no project brings the opener's missing-table
    // question once; the navigator then empties the pages.
    revs_ = std::make_unique<KXREVS>(window(), fs::join(directory_, "KXREVS.DBF").string(), directory_);
    on("TABGROUPS", gui::Event::SelectionChanged, [this] { TABSELECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

// Members are destroyed in reverse order of declaration, so without this line revs_ would go
// before the pages, which can reach it through OREVS().
PNCOPYREVCHILDDIALOG::~PNCOPYREVCHILDDIALOG() { pages_.clear(); }

KXMANTABDIALOG* PNCOPYREVCHILDDIALOG::page(int no) const {
    if (no < 1 || no > static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<std::size_t>(no - 1)].get();
}

int PNCOPYREVCHILDDIALOG::groupTypeOf(int no) const {
    if (no < 1 || no > static_cast<int>(opener_.ACOPYGROUPS.size())) return 0;
    return static_cast<int>(opener_.ACOPYGROUPS[static_cast<std::size_t>(no - 1)][kGroupType - 1].numberOr(0));
}

int PNCOPYREVCHILDDIALOG::groupOfToken(const std::string& token) const {
    for (std::size_t i = 0; i < opener_.ACOPYGROUPS.size(); ++i)
        if (opener_.ACOPYGROUPS[i][kGroupToken - 1].textOr() == token) return static_cast<int>(i + 1);
    return 0;
}

void PNCOPYREVCHILDDIALOG::POSTINIT() {
    auto& tabs = get<gui::TabControl>("TABGROUPS");
    // Pages are added in the order of ACOPYGROUPS, so page n belongs to group n; groupTypeOf() and
    // PBOK rely on this.
    for (std::size_t i = 0; i < opener_.ACOPYGROUPS.size(); ++i) {
        const std::vector<Value>& entry = opener_.ACOPYGROUPS[i];
        auto page = std::make_unique<KXMANTABDIALOG>(*this, window(), groupTypeOf(static_cast<int>(i + 1)));
        page->POSTINIT();
        const std::string token = entry[kGroupToken - 1].textOr();
        tabs.addPage(token, entry[kGroupDescr - 1].textOr());
        (void)page->TRANSLATE();
        tabs.attachPage(token, *page);
        page->ODCLVGROUP().setSingleSelection(opener_.LCOPYSINGLESELECTION);
        pages_.push_back(std::move(page));
    }
    int start = pages_.empty() ? 0 : 1;
    if (opener_.remembersChoice) {
        // The choice is remembered by token, so it still finds its page if the groups come in
        // another order; an unknown token leaves the first page. The item is only noted here, for
        // REFRESH to select once the list is loaded.
        if (const int remembered = groupOfToken(opener_._XSTABPAGE); remembered != 0) {
            start = remembered;
            pendingItem_ = opener_._XIITEM;
        }
    }
    current_ = start;
    if (start != 0) {
        tabs.selectPage(opener_.ACOPYGROUPS[static_cast<std::size_t>(start - 1)][kGroupToken - 1].textOr());
        tabs.syncPages();
    }
    MODECONTROLS();
}

void PNCOPYREVCHILDDIALOG::REFRESH(const std::string& directory) {
    if (directory.empty()) {
        CLEARALL();
        return;
    }
    const std::string dir = withoutLastSeparator(directory);
    // Tested before KXREVS is built, whose constructor would prompt for a missing table. CLEARALL
    // empties the lists only: revs_ and directory_ keep the previous project.
    if (!fs::fileExists(fs::join(dir, "KXREVS.DBF"))) {
        CLEARALL();
        return;
    }
    std::string mask;
    const std::string settings = fs::join(dir, GETKXSET()).string();
    if (fs::fileExists(settings)) {
        // The mask stays empty when the settings file is missing or cannot be read, so such a
        // project passes only if the opener asks for no mask.
        const KXPROJEKTANGABEN pa(settings);
        if (pa._XSIRC == 0) mask = pa._XCOZMASKE;
    }
    // A project with another OZ mask than the opener needs offers nothing.
    if (!opener_._XCMERGEOZMASKE.empty() && opener_._XCMERGEOZMASKE != mask) {
        CLEARALL();
        return;
    }
    ozMask_ = mask;
    showRevisionsOf(dir);
    // Used up by the first project that passes the checks above: a remembered item 5 in a list of
    // 3 selects nothing and is still cleared.
    if (pendingItem_ != 0) {
        if (KXMANTABDIALOG* p = page(current_); p && pendingItem_ <= p->ODCLVGROUP().itemCount())
            app::SELECTLVITEM(pendingItem_, p->ODCLVGROUP());
        pendingItem_ = 0;
    }
    MODECONTROLS();
}

// Unlike REFRESH, this compares no OZ mask, leaves ozMask_ and the pending item alone and takes
// the directory as given, without cutting a separator.
void PNCOPYREVCHILDDIALOG::REFRESHMODAL(const std::string& directory) {
    if (!fs::fileExists(fs::join(directory, "KXREVS.DBF"))) {
        CLEARALL();
        return;
    }
    showRevisionsOf(directory);
    MODECONTROLS();
}

void PNCOPYREVCHILDDIALOG::showRevisionsOf(const std::string& directory) {
    directory_ = directory;
    // Shuts the old list down first; the assignment below would destroy it only after the new one
    // had been built.
    if (revs_) revs_->DESTROY();
    revs_ = std::make_unique<KXREVS>(window(), fs::join(directory_, "KXREVS.DBF").string(), directory_);
    // Has to follow the swap, because OREVS() now returns a different object and a reference taken
    // earlier no longer holds.
    for (const auto& p : pages_) p->REINIT(-1);
}

void PNCOPYREVCHILDDIALOG::CLEARALL() {
    for (const auto& p : pages_) p->ODCLVGROUP().deleteAll();
    MODECONTROLS();
}

void PNCOPYREVCHILDDIALOG::TABSELECT() {
    current_ = groupOfToken(get<gui::TabControl>("TABGROUPS").currentPage());
    MODECONTROLS();
}

void PNCOPYREVCHILDDIALOG::MODECONTROLS() { MODECONTROLS(groupTypeOf(current_)); }

void PNCOPYREVCHILDDIALOG::MODECONTROLS(int groupType) {
    // A page that is not shown reported a change.
    if (groupType != groupTypeOf(current_)) return;
    std::size_t selected = 0;
    for (const auto& p : pages_) {
        selected += p->ODCLVGROUP().selectedItems().size();
        if (selected > 0) {
            control("PBOK")->setEnabled(true);
            if (opener_.LCOPYSINGLESELECTION) CHECKSINGLESELECTION();
            return;
        }
    }
    control("PBOK")->setEnabled(false);
}

// A list's single-selection setting covers that list alone, so the choice is kept single across
// pages by clearing each one but the current.
void PNCOPYREVCHILDDIALOG::CHECKSINGLESELECTION() {
    for (int no = 1; no <= static_cast<int>(pages_.size()); ++no)
        if (no != current_) page(no)->ODCLVGROUP().deselectAll();
}

void PNCOPYREVCHILDDIALOG::PBOK() {
    chosen_.clear();
    std::string lastToken;
    int firstPosition = 0;
    for (int no = 1; no <= static_cast<int>(pages_.size()); ++no) {
        gui::ListView& list = page(no)->ODCLVGROUP();
        for (int itemNo : list.selectedItems()) {
            std::optional<gui::ListViewItem> item = list.item(itemNo);
            if (!item) continue;
            // Only the copy of the item is changed: its KXMAN_CRBY value is replaced by the
            // project folder, so the receiver learns the source from the item itself.
            item->values["KXMAN_CRBY"] = directory_;
            chosen_.push_back(std::move(*item));
            lastToken = opener_.ACOPYGROUPS[static_cast<std::size_t>(no - 1)][kGroupToken - 1].textOr();
            if (firstPosition == 0) firstPosition = itemNo;
        }
    }
    if (chosen_.empty()) return;
    if (opener_.remembersChoice) {
        opener_._XSTABPAGE = lastToken;
        opener_._XIITEM = firstPosition;
    }
    // REFRESH compares projects with this same field, so an opener used again is bound to a mask
    // set here unless it is cleared first, as runRevisionChooser does.
    opener_._XCMERGEOZMASKE = ozMask_;
    ENDDIALOG(0);
}

void PNCOPYREVCHILDDIALOG::PBCANCEL() { ENDDIALOG(2); }

void PNCOPYREVCHILDDIALOG::CLEANUP() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    if (revs_) revs_->DESTROY();
    if (_XSIRC == 0)
        navigator_.OK(chosen_);
    else
        navigator_.CANCEL();
}

bool PNCOPYREVCHILDDIALOG::QUERYCLOSE(bool checkOnly) {
    const bool ok = PNCOPYREVCHILDWIN::QUERYCLOSE(checkOnly);
    // Closing the chooser without a confirmed choice cancels the navigator too, which refuses its
    // own close box; a mere check must not end anything.
    if (ok && !checkOnly && _XSIRC != 0) navigator_.CANCEL();
    return ok;
}

// ---------------------------------------------------------------- navigator

PNCOPYREVDIALOG::PNCOPYREVDIALOG(QWidget* owner, CopyRevOpener& opener, const std::string& root,
                                 const std::string& startDir, int mode, std::vector<std::string> mustHaveFiles)
    : PROJECTNAVDIALOG(owner, root, startDir, mode, std::move(mustHaveFiles)), opener_(opener) {
    setClassName("PNCOPYREVDIALOG");
    // The chooser decides what OK hands back; the navigator never offers to
    // set up a project database.
    _LHASDATA = true;
}

// The chooser holds a reference to this navigator and may call OK or CANCEL, so it goes while
// items_ and mayClose_, which are declared after it, still exist.
PNCOPYREVDIALOG::~PNCOPYREVDIALOG() { child_.reset(); }

// Under database separation the tables, the revision list included, lie in
// the project's database folder: the chooser reads them there and hands
// that folder back, as the navigator does.
std::string PNCOPYREVDIALOG::projectDataFolder() const {
    // An empty result means that no project is selected. With separation on, "/p/a" gives
    // "/p/a/_mvlt/"; otherwise the current path is returned unchanged.
    if (currentPath().empty()) return {};
    if (!data::databaseSeparation()) return currentPath();
    return fs::join(currentPath(), kProjectDataFolder).string() + "/";
}

void PNCOPYREVDIALOG::INITCHILDWIN() {
    control("OCCPBOK")->hide();
    control("OCCPBCANCEL")->hide();
    child_ = std::make_unique<PNCOPYREVCHILDDIALOG>(*this, opener_, projectDataFolder());
    child_->POSTINIT();
    (void)child_->TRANSLATE();
    // Right of the navigator, tops aligned.
    const gui::Rect g = geometry();
    child_->moveWindow(g.x + g.w, g.y);
    child_->show();
}

void PNCOPYREVDIALOG::NOTIFYCHILDWIN() {
    if (child_) child_->REFRESH(projectDataFolder());
}

void PNCOPYREVDIALOG::DISABLECHILDWIN() {
    if (child_) child_->REFRESH("");
}

void PNCOPYREVDIALOG::OK(std::vector<gui::ListViewItem> items) {
    if (isEnded()) return;
    // Set before the base class's PBOK runs, because QUERYCLOSE refuses to close while this is
    // false.
    mayClose_ = true;
    items_ = items;
    _XUCHILDDATA = std::move(items);
    PROJECTNAVDIALOG::PBOK();
}

void PNCOPYREVDIALOG::CANCEL() {
    if (isEnded()) return;
    mayClose_ = true;
    PROJECTNAVDIALOG::PBCANCEL();
}

// The close box alone does not close the navigator: the chooser's OK or
// Abbruch does.
bool PNCOPYREVDIALOG::QUERYCLOSE(bool checkOnly) {
    if (!mayClose_) return false;
    return PROJECTNAVDIALOG::QUERYCLOSE(checkOnly);
}

// ---------------------------------------------------------------- opener

namespace pncopyrev_impl {
// The editor's last choice: the page and the item position.
CopyRevOpener& editorChoice() {
    // One object for the whole run of the program, so the page and item written by PBOK are there
    // at the next call.
    static CopyRevOpener remembered;
    return remembered;
}
}  // namespace pncopyrev_impl

int runRevisionChooser(QWidget* owner, const std::string& root, const std::string& startDir, int mode,
                       const std::vector<std::string>& files, std::string& chosenDir,
                       std::vector<int>& chosenRevisions) {
    CopyRevOpener& opener = editorChoice();
    opener.ACOPYGROUPS.clear();
    if (!KXMANGETGROUPS(opener.ACOPYGROUPS)) return -1;
    opener.LCOPYSINGLESELECTION = true;
    opener.remembersChoice = true;
    // The editor takes any project.
    opener._XCMERGEOZMASKE.clear();
    PNCOPYREVDIALOG nav(owner, opener, root, startDir, mode, files);
    if (nav._XSIRC == -1) return -1;
    nav.SHOW();
    // The caller's chosenDir and chosenRevisions are written only after this point, so they keep
    // their values after a cancel or failure.
    if (nav._XSIRC != 0) return nav._XSIRC;
    chosenDir = nav._XCPATH;
    chosenRevisions.clear();
    // The revision number is read as an int from the KXMAN_DESCR column; an item holding another
    // type is skipped, which also keeps any_cast from throwing.
    for (const gui::ListViewItem& item : nav.chosenItems())
        if (const std::any* v = item.columnValue("KXMAN_DESCR"); v && v->type() == typeid(int))
            chosenRevisions.push_back(std::any_cast<int>(*v));
    return 0;
}

}  // namespace tamo::tender::revisions
