#pragma once
// The group manager ("Grund/Wahl - Manager"): the base and alternative
// groups of the editor's revision in a tree, the positions of the selected
// group with their sum in a list. Groups are made and renumbered in the small
// edit dialog, positions come in through the editor's multi-position picker
// or by cut and paste between groups. Nothing reaches the position table
// before OK.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "platform/gui/controls.h"
#include "tender/revisions/kxavagw.h"

namespace tamo::tender {

class LVEDITOROWNER;

class KXAVAGWWIN : public app::_OXBASEDIALOG {
public:
    KXAVAGWWIN(QWidget* owner, bool calledByCad);
};

class KXAVAGWDIALOG : public KXAVAGWWIN {
public:
    // On the editor's tables; `group` is the group to select (blank: the first).
    KXAVAGWDIALOG(QWidget* owner, bool calledByCad, LVEDITOROWNER& editor, const std::string& group);
    ~KXAVAGWDIALOG() override;

    KXAVAGW& OGW() const { return *gw_; }
    const std::string& currentGroup() const { return current_; }
    const std::vector<KXAVAGWPOSPTR>& cutList() const { return cut_; }

    void SETCURRENT();
    void MODECONTROLS();
    void DISPLAYPOS(std::int32_t record = 0);
    void SETSELECTED();
    void DISPATCHLVS(const std::string& listName) override;
    void TREEVIEWSELECTIONCHANGED();
    void PBNEW();
    void PBEDIT();
    void PBDEL();
    void PBADD();
    void PBREMOVE();
    void PBCUT();
    void PBPASTE();
    void PBOK();

    // The position the picker opens on: external OZ, LB/UB code, sub-position.
    std::string _XCPRESETOZ, _XCPRESETLBUB, _XCPRESETUPOS;

private:
    LVEDITOROWNER& editor_;
    std::unique_ptr<KXAVAGW> gw_;
    std::string current_;
    std::vector<KXAVAGWPOSPTR> cut_;
    std::vector<gui::ListViewItem> selected_;
    bool filling_ = false;
};

class KXAVAGWEDITWIN : public app::_OXBASEDIALOG {
public:
    explicit KXAVAGWEDITWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "KXAVAGWEDITWIN", calledByCad) {}
};

// A new group (no name) or a new number for an existing one.
class KXAVAGWEDITDIALOG : public KXAVAGWEDITWIN {
public:
    KXAVAGWEDITDIALOG(KXAVAGWDIALOG& owner, const std::optional<std::string>& group);

    void MODECONTROLS();
    void BUTTONCLICK(const std::string& control);
    bool CHECKINPUT();
    std::string BUILDGROUPNAME() const;
    void PBOK();

    std::string _XCGROUP;

private:
    bool grundPressed() const;
    KXAVAGW& gw_;
    bool new_ = true;
    std::string old_;
};

// Start-up: the manager as the later dialog "KXAVAGWDIALOG" (arguments:
// called-by-CAD flag, the editor as LVEDITORREF, the group to select).
void installGroupManager();

}  // namespace tamo::tender
