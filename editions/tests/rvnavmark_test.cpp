// Applying the global marking to the quantity records, directly and through
// the navigator window's hand-off from the marking dialog.
#include "editions/navigator/rvnavmark.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/oopendbf.h"
#include "common/value.h"
#include "editions/tests/rvnav_fixture.h"
#include "platform/dbf/dbf.h"

namespace rvnavmark_test {

using namespace tamo;
using namespace tamo::editions;

using RvNavMarkTest = rvnav_test::RvNavTest;

// Holds one selection of terms and positions with the six quantities markedQuantities has to
// return after the run.
struct RvNavMarkCase {
    const char* name;
    bool mark;
    std::vector<std::string> terms;
    std::vector<RVNAVPOSKEY> positions;
    std::vector<double> expected;
};

const RVNAVPOSKEY kRvNavMarkPos10{"01020010", "", "000"};
const RVNAVPOSKEY kRvNavMarkPos20{"01020020", "", "000"};

TEST_F(RvNavMarkTest, OnlyRecordsWithBothTheirTermAndTheirPositionChosenChange) {
    // Each list is compared with the untouched state 0, 5, 0, 0, 5, 0 of the "nothing chosen"
    // case. Marking term 01 at position 01020010 turns the first three values into 2, 0 and -1.5,
    // so a 5 already there is overwritten by a quantity of 0.
    const std::vector<RvNavMarkCase> cases = {
        {"marking copies 0 and negative quantities", true, {"01"}, {kRvNavMarkPos10}, {2, 0, -1.5, 0, 5, 0}},
        {"unmarking sets 0 also where MENGE is 0", false, {"01"}, {kRvNavMarkPos10}, {0, 0, 0, 0, 5, 0}},
        {"term chosen, position not", true, {"01"}, {kRvNavMarkPos20}, {0, 5, 0, 0, 5, 0}},
        {"position chosen, term not", true, {"02"}, {kRvNavMarkPos20, {"01020090", "", "000"}}, {0, 5, 0, 0, 5, 0}},
        {"the term is compared trimmed", true, {"02"}, {kRvNavMarkPos10}, {0, 5, 0, 0, 5, 7}},
        {"\"0\" stands for the records without term", true, {"0"}, {kRvNavMarkPos20}, {0, 5, 0, 4, 5, 0}},
        {"padded keys match", false, {"02"}, {{"01020020  ", "", "000"}}, {0, 5, 0, 0, 0, 0}},
        {"nothing chosen", true, {}, {}, {0, 5, 0, 0, 5, 0}},
        {"several terms and positions", true, {"01", "0", "02"}, {kRvNavMarkPos10, kRvNavMarkPos20},
         {2, 0, -1.5, 4, 5, 7}},
    };
    for (const RvNavMarkCase& c : cases) {
        // The expected lists assume unchanged records, so the quantities written by the case
        // before must not survive into this one.
        std::filesystem::remove(maTable());
        markRecords();
        auto nav = open();
        ASSERT_EQ(nav->_XSIRC, 0) << c.name;
        app::OXDBSERVER& q = *nav->OMASSEN()->ODB();
        // Parked in the middle of the table, so that the recNo check below shows that the run
        // returns to the record it started from.
        ASSERT_TRUE(q.goTo(4));
        EXPECT_TRUE(ENUMRVNAVMARK(q, "Führe Markierung durch ...", c.terms, c.positions,
                                  c.mark ? RVNAVMARKFUNC(ENUMRVNAVMARKFUNCMARK) : ENUMRVNAVMARKFUNCUNMARK))
            << c.name;
        EXPECT_EQ(q.recNo(), 4u) << c.name;
        EXPECT_EQ(markedQuantities(*nav), c.expected) << c.name;
        // Comes before the next turn removes the table file this navigator works on.
        nav->DESTROY();
    }
}

TEST_F(RvNavMarkTest, DeletingRemovesOnlyTheChosenRecords) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    app::OXDBSERVER& q = *nav->OMASSEN()->ODB();
    ASSERT_TRUE(q.goTo(5));
    EXPECT_TRUE(ENUMRVNAVMARK(q, "Lösche Aufmaßdatensätze ...", {"01"}, {kRvNavMarkPos10},
                              ENUMRVNAVMARKFUNCDELETE));
    EXPECT_EQ(q.recNo(), 5u);
    std::vector<bool> deleted;
    // Deleted records are still reached by number, so the test compares the flag of each of the
    // six records instead of counting rows.
    for (std::uint32_t r = 1; r <= 6; ++r) {
        ASSERT_TRUE(q.goTo(r));
        deleted.push_back(q.deleted());
    }
    EXPECT_EQ(deleted, (std::vector<bool>{true, true, true, false, false, false}));
}

}  // namespace rvnavmark_test
