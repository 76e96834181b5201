/*
 * Opens and holds the four tables of one revision on demand, each in a shared pointer that is
 * empty while its table is not open. open() hands the requested tables one by one to openOne(),
 * which builds the table object from revision-prefixed file names and drops it again when it
 * reports a failure. The discounts are built on the titles object, so the titles are opened before
 * them and let go after them. The destructor goes through the same ordered close().
 */
#include "tender/model/revisiontables.h"

#include <utility>

#include "platform/fs/fs.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"

namespace tamo::tender {

RevisionTables::RevisionTables(std::string directory, int revision, classification::OZMASKE& mask, KXPROJEKTANGABEN& pa,
                               RevisionPositionsMode positions)
    : directory_(std::move(directory)), revision_(revision), mask_(mask), pa_(pa), positionsMode_(positions) {}

RevisionTables::~RevisionTables() { close(); }

std::string RevisionTables::file(const std::string& name) const {
    return fs::join(directory_, KXDBNAME(revision_, name)).string();
}

bool RevisionTables::open(std::initializer_list<RevisionTable> tables) {
    for (RevisionTable t : tables)
        if (!openOne(t)) return false;
    return true;
}

namespace {

// A table that did not open is not kept.
template <class Table>
bool keptIfOpen(std::shared_ptr<Table>& table, bool opened) {
    // With the pointer empty again, a later open() builds the table anew instead of taking the
    // failed object for an open one.
    if (!opened) table.reset();
    return opened;
}

}  // namespace

bool RevisionTables::openOne(RevisionTable table) {
    switch (table) {
    case RevisionTable::Titles:
        if (titles_) return true;
        titles_ = std::make_shared<LVTITEL>(file("KXLVTITEL.DBF"), mask_);
        return keptIfOpen(titles_, titles_->_XSIRC == 0);
    case RevisionTable::Positions:
        if (positions_) return true;
        positions_ = std::make_shared<LV>(file("KXLVPOS.DBF"), file("KXLVPOS.NTX"), mask_, pa_,
                                          positionsMode_.outputMode, positionsMode_.shared);
        return keptIfOpen(positions_, positions_->_XSIRC == 0 && positions_->ODB());
    case RevisionTable::Discounts:
        if (discounts_) return true;
        // The constructor below dereferences titles_. With nothing open yet, {Titles, Discounts}
        // works, while {Discounts, Titles} stops here and opens neither.
        if (!titles_) return false;
        discounts_ = std::make_shared<LVNACHL>(file("KXNACHL.DBF"), file("KXNACHL.NTX"), mask_, *titles_);
        return keptIfOpen(discounts_, discounts_->_XSIRC == 0);
    case RevisionTable::Quantities:
        if (quantities_) return true;
        // Gets the directory and revision besides the table's path, because MASSEN forms the names
        // of its six index files itself.
        quantities_ = std::make_shared<MASSEN>(file("KXMA.DBF"), directory_, revision_);
        return keptIfOpen(quantities_, quantities_->_XSIRC == 0);
    }
    return false;
}

void RevisionTables::close() {
    for (RevisionTable t :
         {RevisionTable::Positions, RevisionTable::Quantities, RevisionTable::Discounts, RevisionTable::Titles})
        close(t);
}

void RevisionTables::close(RevisionTable table) {
    switch (table) {
    case RevisionTable::Titles:
        // Has an effect when the titles are closed alone; in a full close() the discounts are
        // already gone by now.
        discounts_.reset();
        titles_.reset();
        break;
    case RevisionTable::Positions: positions_.reset(); break;
    case RevisionTable::Discounts: discounts_.reset(); break;
    case RevisionTable::Quantities: quantities_.reset(); break;
    }
}

}  // namespace tamo::tender
