#pragma once
// The revision groups of the installation ("KXMAN.DBF" in the profile
// folder) and the group page: one tab page with the list of the revisions of
// one group type, sortable by a click on a column header.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "common/value.h"

class QWidget;

namespace tamo::tender::revisions {

class KXREVS;

// Elements of a group entry (1-based): ID, description, group type, token,
// page (empty when loaded).
enum GroupElement { kGroupId = 1, kGroupDescr, kGroupType, kGroupToken, kGroupPage };

// Reads the profile folder's "KXMAN.DBF" (shared, with the retry prompt of a
// missing table) into one entry per record, sorted by ID (equal IDs in table
// order); FALSE, groups untouched, when it cannot be opened.
bool KXMANGETGROUPS(std::vector<std::vector<Value>>& groups);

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

// The list of a group page; sorts by the page's clicked column.
class KXMANLV : public app::OXLV {
public:
    using app::OXLV::OXLV;
    // -1 when item 1 comes first, 1 when item 2 does, 0 when equal.
    int SORTREVS(const gui::ListViewItem& item1, const gui::ListViewItem& item2) const;
    // Puts "*" before the caption of the named column and takes it from every other.
    void SETSORTMARKER(const std::string& columnName);
    void SORTITEMS();
    void ENABLESORT() { sortEnabled_ = true; }
    bool sortEnabled() const { return sortEnabled_; }

private:
    bool sortEnabled_ = false;
};

class KXMANTABWIN : public app::_OXBASEDIALOG {
public:
    explicit KXMANTABWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXMANTabWIN", false) {}
};

// Also the owner of its list's key releases, which reach DISPATCHLVS as clicks do.
class KXMANTABDIALOG : public KXMANTABWIN, public app::ListKeysOwner {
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
    const std::string& _XSCLICKEDSORTCOLUMN() const { return clickedColumn_; }

private:
    KXMANPAGEOWNER& owner_;
    int groupType_;
    KXMANLV* list_ = nullptr;
    std::string clickedColumn_;
};

}  // namespace tamo::tender::revisions
