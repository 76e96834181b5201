#pragma once
// The revision groups of the installation ("KXMAN.DBF" in the profile
// folder) and the group page: one tab page with the list of the revisions of
// one group type, sortable by a click on a column header.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "tender/revisions/kxmangroups.h"

class QWidget;

namespace tamo::tender::revisions {

class KXREVS;

// What a dialog hosting group pages offers them.
class KXMANPAGEOWNER {
public:
    virtual ~KXMANPAGEOWNER() = default;
    virtual KXREVS& OREVS() = 0;
    // Sets the owner's buttons for a page of that group type.
    virtual void MODECONTROLS(int groupType) = 0;
    // The list whose selection changed last.
    gui::ListView* _XOLASTCONTROL = nullptr;
};

class KXMANTABDIALOG;

class KXMANTABWIN : public app::_OXBASEDIALOG {
public:
    explicit KXMANTABWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXMANTabWIN", false) {}
};

// Also the owner of its list's key releases, which reach DISPATCHLVS as clicks do.
class KXMANTABDIALOG : public KXMANTABWIN, public app::ListKeysOwner, public KXMANSORTSOURCE {
public:
    // Reasons of REINIT.
    enum Reason { kInitial = 1, kNewRevision = 2, kDeleted = 3, kChanged = 4 };

    KXMANTABDIALOG(KXMANPAGEOWNER& owner, QWidget* ownerWindow, int groupType);

    // Sets up the columns through the owner's revision list.
    void POSTINIT();
    void REINIT(int reason);
    int SIMODE() const { return groupType_; }
    void LISTVIEWITEMCHANGED();
    void DISPATCHLVS(const std::string& listViewName) override;
    void LISTVIEWCOLUMNCLICK(int columnNo);

    KXMANLV& ODCLVGROUP() { return *list_; }
    const std::string& _XSCLICKEDSORTCOLUMN() const override { return clickedColumn_; }

private:
    KXMANPAGEOWNER& owner_;
    int groupType_;
    KXMANLV* list_ = nullptr;
    std::string clickedColumn_;
};

}  // namespace tamo::tender::revisions
