#pragma once
// The room book dialog: which ordering term groups the book (the room or a
// zone), which rooms or zones count (a tree with marks) and the book's mode.
// OK completes the rows of "OXRZ.DBF" that the evaluation left inactive.
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"

namespace tamo::app {
class OYTREEVIEW;
}
namespace tamo::classification {
class OYOBS;
}

namespace tamo::results {

class OXMRBWIN : public app::_OXBASEDIALOG {
public:
    OXMRBWIN(QWidget* owner, bool calledByCad);
};

class OXMRBDIALOG : public OXMRBWIN {
public:
    // Result code -1 (not to be shown) when the room book cannot be opened.
    OXMRBDIALOG(QWidget* owner, bool calledByCad = false, bool cumulatedOnly = false);
    ~OXMRBDIALOG() override;

    // Mark states of a tree item.
    enum MARK { UNMARKED = 0, MARKED = 1, PARTLY = 2 };

    void INITOBS();
    void MARKCHILDREN(gui::TreeView& tv, bool mark);
    void MODEMARKS(gui::TreeView& tv, bool flag);
    void MARKCOMPLETETV(gui::TreeView& tv, bool mark);
    bool SAVERESULT();
    void MODECONTROLS() {}
    void LISTBOXSELECT();
    void PBOK();
    void PBOBMARK();
    void PBOBUNMARK();
    void PBOBMARKALL();
    void PBOBUNMARKALL();
    void CLEANUP() override;

    static int markOf(const gui::TreeView& tv, const std::string& name);
    static void setMark(gui::TreeView& tv, const std::string& name, int state);

    // The chosen mode (report group 28, 29 or 30) after OK.
    int _XIMODE = 28;

private:
    void markSelected(bool mark);

    bool cumulatedOnly_ = false;
    app::OXDBSERVERPTR table_;
    classification::OYOBS* building_ = nullptr;
};

// Registers the dialog under its class name for the later-dialog registry.
void installRoomBookDialog();

}  // namespace tamo::results
