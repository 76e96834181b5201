/*
 * Runs a two-window choice in which the drawing list gives the answer and the navigator supplies
 * the project path. The navigator creates the list window in INITCHILDWIN and calls REFRESH on it
 * through NOTIFYCHILDWIN or DISABLECHILDWIN. The list window's buttons only end it with a status;
 * its CLEANUP then turns that status into OK with the chosen row, or CANCEL, on the navigator.
 * Both of these set mayClose_, the flag QUERYCLOSE answers with, before they end the navigator.
 */
#include "drawings/customer/pncopydwg.h"

#include <QDialog>
#include <any>
#include <string>
#include <utility>

#include "platform/gui/controls.h"

namespace tamo::drawings {

// ---------------------------------------------------------------- drawing list

PNCOPYDWGCHILDDIALOG::PNCOPYDWGCHILDDIALOG(PNCOPYDWGDIALOG& navigator, const std::string& tableDir,
                                           const std::string& drawingDir, int group)
    : PNCOPYDWGCHILDWIN(navigator.window()), navigator_(navigator), group_(group) {
    setClassName("PNCOPYDWGCHILDDIALOG");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    REFRESH(tableDir, drawingDir);
}

void PNCOPYDWGCHILDDIALOG::REFRESH(const std::string& tableDir, const std::string& drawingDir) {
    auto& list = get<gui::ListBox>("LBDWG");
    // List and rows are emptied before any early return, so a failed or empty refresh leaves no
    // row of the previous project to be chosen.
    list.clear();
    rows_.clear();
    const auto disable = [&] {
        list.disable();
        control("PBOK")->disable();
    };
    if (tableDir.empty()) return disable();
    // The list of another project is only read: browsing changes no project.
    DrawingGroups groups;
    if (!READFOREIGNDWGS(tableDir, drawingDir, groups)) return disable();
    if (group_ < 1 || group_ > 4) return disable();
    // Group numbers start at 1 and the array at 0: group 3 reads groups[2].
    rows_ = groups[static_cast<std::size_t>(group_ - 1)];
    if (rows_.empty()) return disable();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        (void)list.addItem(rows_[i][0].textOr() + "\t" + rows_[i][2].textOr(), std::to_string(i));
    // Item numbers start at 1 while the stored value is the index into rows_: item 1 carries "0".
    list.setCurrentItemNo(1);
    list.enable();
    control("PBOK")->enable();
}

void PNCOPYDWGCHILDDIALOG::PBOK() { ENDDIALOG(0); }

void PNCOPYDWGCHILDDIALOG::PBCANCEL() { ENDDIALOG(2); }

void PNCOPYDWGCHILDDIALOG::CLEANUP() {
    if (cleanedUp_) return;
    // Set before the navigator is told, so that a second call reports nothing.
    cleanedUp_ = true;
    auto& list = get<gui::ListBox>("LBDWG");
    const int no = list.currentItemNo();
    if (_XSIRC == 0 && no > 0) {
        const std::size_t i = std::stoul(list.itemValue(no));
        if (i < rows_.size()) {
            navigator_.OK(rows_[i]);
            return;
        }
    }
    navigator_.CANCEL();
}

// ---------------------------------------------------------------- navigator

PNCOPYDWGDIALOG::PNCOPYDWGDIALOG(QWidget* owner, const std::string& root, const std::string& startDir, int group)
    : PROJECTNAVDIALOG(owner, root, startDir, 3, {"PLAN_LIS.DBF"}), group_(group) {
    setClassName("PNCOPYDWGDIALOG");
}

// The list window refers back to this object, so it goes first, while row_ and mayClose_ still
// exist.
PNCOPYDWGDIALOG::~PNCOPYDWGDIALOG() { child_.reset(); }

void PNCOPYDWGDIALOG::INITCHILDWIN() {
    control("OCCPBOK")->hide();
    control("OCCPBCANCEL")->hide();
    child_ = std::make_unique<PNCOPYDWGCHILDDIALOG>(*this, currentPath(), currentPath(), group_);
    (void)child_->TRANSLATE();
    // Right of the navigator, tops aligned.
    const gui::Rect g = geometry();
    child_->moveWindow(g.x + g.w, g.y);
    child_->show();
}

void PNCOPYDWGDIALOG::NOTIFYCHILDWIN() {
    if (child_) child_->REFRESH(currentPath(), currentPath());
}

void PNCOPYDWGDIALOG::DISABLECHILDWIN() {
    if (child_) child_->REFRESH({}, {});
}

void PNCOPYDWGDIALOG::OK(DrawingEntry row) {
    if (isEnded()) return;
    mayClose_ = true;
    // Copied before the move below, which would otherwise leave row_ without its content.
    row_ = row;
    _XUCHILDDATA = std::move(row);
    PROJECTNAVDIALOG::PBOK();
}

void PNCOPYDWGDIALOG::CANCEL() {
    if (isEnded()) return;
    mayClose_ = true;
    PROJECTNAVDIALOG::PBCANCEL();
}

// The close box alone does not close the navigator: the drawing list's OK
// or Abbruch does.
bool PNCOPYDWGDIALOG::QUERYCLOSE(bool checkOnly) {
    const bool navigatorOk = PROJECTNAVDIALOG::QUERYCLOSE(checkOnly);
    (void)navigatorOk;
    return mayClose_;
}

}  // namespace tamo::drawings
