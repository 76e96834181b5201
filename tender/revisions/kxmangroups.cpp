/*
 * Loads the revision groups from their table into memory, ordered by ID, and sorts the rows of a
 * group list. A sort starts in SORTITEMS, which hands SORTREVS to the list as the comparison;
 * SORTREVS asks the owning page for the clicked column and picks text, date or number order by its
 * name. SETSORTMARKER works on the captions alone, so a new sort column needs both calls.
 */
#include "tender/revisions/kxmangroups.h"

#include <algorithm>
#include <cstdlib>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/dialog.h"

namespace tamo::tender::revisions {

namespace kxman_impl {

double numberIn(const std::string& text) { return num::leadingNumber(text); }

int compareValues(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace kxman_impl

bool KXMANGETGROUPS(std::vector<std::vector<Value>>& groups) {
    const app::OYSETUP* setup = app::appObject();
    const std::string file = fs::join(setup ? setup->CPROF() : std::string("."), "KXMAN.DBF").string();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(file, "", true, db)) return false;
    std::vector<std::vector<Value>> read;
    for (db->goTop(); !db->eof(); db->skip(1)) {
        // The order has to match GroupElement, whose numbers start at 1: kGroupId - 1 is slot 0,
        // and the empty Value at the end keeps slot 4 present for kGroupPage.
        read.push_back({Value(db->getNumber("ID")), Value(common::rtrimSpaces(db->getString("DESCR"))),
                        Value(db->getNumber("GTYPE")), Value(common::trimSpaces(db->getString("GTOKEN"))), Value()});
    }
    app::CLOSEDB(db.get());
    // Groups of equal ID keep the order of the table.
    std::stable_sort(read.begin(), read.end(), [](const std::vector<Value>& a, const std::vector<Value>& b) {
        return a[kGroupId - 1].number() < b[kGroupId - 1].number();
    });
    groups = std::move(read);
    return true;
}

// ---------------------------------------------------------------- list

int KXMANLV::SORTREVS(const gui::ListViewItem& item1, const gui::ListViewItem& item2) const {
    // An owner that is no KXMANSORTSOURCE gives an empty column name, which matches no case below,
    // so the rows compare as equal.
    const auto* page = dynamic_cast<const KXMANSORTSOURCE*>(owner());
    const std::string column = page ? page->_XSCLICKEDSORTCOLUMN() : std::string();
    const std::string a = item1.text(column), b = item2.text(column);
    if (column == "KXMAN_DESCR" || column == "KXMAN_CRBY" || column == "KXMAN_LABY" || column == "KXMAN_IND")
        return a < b ? -1 : (a > b ? 1 : 0);
    // Texts that are no date compare as the empty date.
    if (column == "KXMAN_CRDATE" || column == "KXMAN_LADATE") {
        const Date da = ctod(common::trimSpaces(a)), db = ctod(common::trimSpaces(b));
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    // By value 9 comes before 10; as text "10" would come first.
    if (column == "KXMAN_REVID" || column == "KXMAN_AUFM_NR")
        return kxman_impl::compareValues(kxman_impl::numberIn(a), kxman_impl::numberIn(b));
    return 0;
}

void KXMANLV::SETSORTMARKER(const std::string& columnName) {
    for (int no = 1; no <= columnCount(); ++no) {
        const gui::ListViewColumn& col = column(no);
        std::string caption = col.caption;
        // The old marker goes first, so that marking the same column again gives one "*" and not
        // two.
        if (!caption.empty() && caption[0] == '*') caption.erase(0, 1);
        if (col.name == columnName) caption = "*" + caption;
        if (caption != col.caption) setColumnCaption(col.name, caption);
    }
}

// Only a list set up for revisions sorts; any other keeps its order.
void KXMANLV::SORTITEMS() {
    if (!sortEnabled_) return;
    sort([this](const gui::ListViewItem& a, const gui::ListViewItem& b) { return SORTREVS(a, b); });
}

}  // namespace tamo::tender::revisions
