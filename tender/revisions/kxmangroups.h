#pragma once
// The revision groups of the installation ("KXMAN.DBF" in the profile
// folder) and the list of a group page, sortable by the column its page
// reports clicked.
#include <string>
#include <vector>

#include "app/ui/oxlv.h"
#include "common/value.h"

namespace tamo::tender::revisions {

// Elements of a group entry (1-based): ID, description, group type, token,
// page (empty when loaded).
enum GroupElement { kGroupId = 1, kGroupDescr, kGroupType, kGroupToken, kGroupPage };

// Reads the profile folder's "KXMAN.DBF" (shared, with the retry prompt of a
// missing table) into one entry per record, sorted by ID (equal IDs in table
// order); FALSE, groups untouched, when it cannot be opened.
bool KXMANGETGROUPS(std::vector<std::vector<Value>>& groups);

// The page that owns a group list: the column last clicked for sorting.
class KXMANSORTSOURCE {
public:
    virtual const std::string& _XSCLICKEDSORTCOLUMN() const = 0;

protected:
    ~KXMANSORTSOURCE() = default;
};

// The list of a group page; sorts by the clicked column of the page that
// owns it.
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

}  // namespace tamo::tender::revisions
