// A revision's tables opened as one set: the order given, the stop at a
// table that cannot be opened, and letting go of them.
#include "tender/model/revisiontables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using tender::RevisionTable;
using tender::RevisionTables;

namespace {

// A revision with one title, two positions, and discount and quantity tables that have no records.
// The counts 1 and 2 are what the first test expects back.
class RevisionTableSet : public tender_test::RevisionEnv {
protected:
    std::string nachlTable() const { return in("3__KXNACHL.DBF"); }
    void fullRevision() {
        titles({"01"});
        positions({{"01  0010"}, {"01  0020"}});
        ASSERT_TRUE(tender::CHECKKXNACHL(nachlTable()));
        ASSERT_TRUE(tender::CHECKKXMA(maTable()));
    }
    // A folder where the discount table should be: it cannot be opened, and
    // the retry question is answered No.
    void blockDiscounts() {
        std::filesystem::remove(nachlTable());
        // A folder under the table's own name: the name exists but cannot be opened as a file. The
        // inner folder keeps it from being empty.
        std::filesystem::create_directories(nachlTable() + "/blocked");
        // More than one answer, so that a question asked again also meets a No.
        for (int i = 0; i < 3; ++i) gui::test::queueAnswer(gui::IDNO);
    }
};

TEST_F(RevisionTableSet, OpensEveryTableAndLetsGoOfThemWhenDestroyed) {
    fullRevision();
    // Weak pointers watch the tables without keeping them alive. Once the set is destroyed they
    // expire only if nobody else still holds a table.
    std::weak_ptr<tender::LV> positions;
    std::weak_ptr<tender::MASSEN> quantities;
    {
        RevisionTables tables(project.string(), 3, mask, pa);
        EXPECT_EQ(tables.file("KXMA.DBF"), maTable());
        // The discounts may come anywhere after the titles; the other tables do not depend on each
        // other's place here.
        ASSERT_TRUE(tables.open(
            {RevisionTable::Titles, RevisionTable::Discounts, RevisionTable::Positions, RevisionTable::Quantities}));
        ASSERT_TRUE(tables.titles() && tables.positions() && tables.discounts() && tables.quantities());
        EXPECT_EQ(tables.titles()->IHOWMANY(), 1);
        EXPECT_EQ(tables.positions()->IPOSCOUNT(), 2);
        EXPECT_NE(tables.discounts()->ODB(), nullptr);
        EXPECT_NE(tables.quantities()->ODB(), nullptr);
        positions = tables.positions();
        quantities = tables.quantities();
    }
    EXPECT_TRUE(positions.expired());
    EXPECT_TRUE(quantities.expired());
}

TEST_F(RevisionTableSet, ATableThatCannotBeOpenedStopsTheRestAndKeepsThoseBefore) {
    fullRevision();
    blockDiscounts();
    RevisionTables tables(project.string(), 3, mask, pa);
    // The discounts are third in the sequence: titles and positions are open by then and stay
    // usable, and the quantities are not tried although their table is in order.
    EXPECT_FALSE(tables.open(
        {RevisionTable::Titles, RevisionTable::Positions, RevisionTable::Discounts, RevisionTable::Quantities}));
    EXPECT_TRUE(tables.titles());
    ASSERT_TRUE(tables.positions());
    EXPECT_NE(tables.positions()->ODB(), nullptr);
    EXPECT_FALSE(tables.discounts());
    EXPECT_FALSE(tables.quantities());
}

TEST_F(RevisionTableSet, TheDiscountsNeedTheTitlesOpenedFirst) {
    fullRevision();
    RevisionTables tables(project.string(), 3, mask, pa);
    EXPECT_FALSE(tables.open({RevisionTable::Discounts}));
    EXPECT_FALSE(tables.discounts());
    // The refused opening did no lasting harm: the same set opens the discounts once the titles
    // come before them.
    ASSERT_TRUE(tables.open({RevisionTable::Titles, RevisionTable::Discounts}));
    EXPECT_TRUE(tables.discounts());
}

TEST_F(RevisionTableSet, AnOpenTableIsPassedOverWhenOpenedAgain) {
    fullRevision();
    RevisionTables tables(project.string(), 3, mask, pa);
    ASSERT_TRUE(tables.open({RevisionTable::Positions}));
    // A plain pointer for comparison only; the set stays the owner. The same address after the
    // second call means that the positions were not opened anew.
    const tender::LV* first = tables.positions().get();
    ASSERT_TRUE(tables.open({RevisionTable::Positions, RevisionTable::Quantities}));
    EXPECT_EQ(tables.positions().get(), first);
}

TEST_F(RevisionTableSet, ThePositionsOpenInTheModeAsked) {
    fullRevision();
    for (const bool outputMode : {false, true}) {
        // The mode is given when the set is made, so each pass needs a set of its own.
        RevisionTables tables(project.string(), 3, mask, pa, {.outputMode = outputMode});
        ASSERT_TRUE(tables.open({RevisionTable::Positions}));
        EXPECT_EQ(tables.positions()->outputMode(), outputMode);
    }
}

TEST_F(RevisionTableSet, ClosingLetsGoButATableSharedElsewhereStaysOpen) {
    fullRevision();
    RevisionTables tables(project.string(), 3, mask, pa);
    ASSERT_TRUE(tables.open(
        {RevisionTable::Titles, RevisionTable::Discounts, RevisionTable::Positions, RevisionTable::Quantities}));
    // A second owner of the positions. Closing the set gives up only the set's share, so this
    // table is still open at the end while the set itself no longer offers it.
    const std::shared_ptr<tender::LV> kept = tables.positions();
    // The discounts refer to the titles: they go with them.
    tables.close(RevisionTable::Titles);
    EXPECT_FALSE(tables.titles());
    EXPECT_FALSE(tables.discounts());
    EXPECT_TRUE(tables.quantities());
    // Without an argument it closes whatever is still open, here the positions and the quantities.
    tables.close();
    EXPECT_FALSE(tables.positions());
    EXPECT_FALSE(tables.quantities());
    EXPECT_NE(kept->ODB(), nullptr);
}

}  // namespace
