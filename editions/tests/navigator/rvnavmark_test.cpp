// Applying the global marking to the quantity records, directly and through
// the navigator window's hand-off from the marking dialog.
#include "editions/navigator/rvnavmark.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "common/value.h"
#include "editions/navigator/rvnavmarksel.h"
#include "editions/tests/rvnav_fixture.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "tender/model/lv.h"

namespace rvnavmark_test {

using namespace tamo;
using namespace tamo::editions;

using RvNavMarkTest = rvnav_test::RvNavTest;

// The expected list holds one marked quantity per record, in the order of records 1 to 6.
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
    // The quantities start as 0, 5, 0, 0, 5, 0. Records 1 to 3 carry term 01 and position 10, with
    // MENGE 2, 0 and -1.5; record 4 has no term and position 20, record 5 term 02 and position 20,
    // record 6 term 02 and position 10. Record 5 already holds its own MENGE, so marking it shows
    // no change; the padded-key case unmarks it instead, and the resulting 0 proves the match.
    const std::vector<RvNavMarkCase> cases = {
        {"marking copies 0 and negative quantities", true, {"01"}, {kRvNavMarkPos10}, {2, 0, -1.5, 0, 5, 0}},
        {"unmarking sets 0 also where MENGE is 0", false, {"01"}, {kRvNavMarkPos10}, {0, 0, 0, 0, 5, 0}},
        {"term chosen, position not", true, {"01"}, {kRvNavMarkPos20}, {0, 5, 0, 0, 5, 0}},
        {"position chosen, term not", true, {"02"}, {kRvNavMarkPos20, {"01020090", "", "000"}}, {0, 5, 0, 0, 5, 0}},
        {"the term is compared trimmed", true, {"02"}, {kRvNavMarkPos10}, {0, 5, 0, 0, 5, 7}},
        {"\"0\" stands for the records without term", true, {"0"}, {kRvNavMarkPos20}, {0, 5, 0, 4, 5, 0}},
        {"padded keys match", false, {"02"}, {{"01020020  ", "", "000"}}, {0, 5, 0, 0, 0, 0}},
        {"nothing chosen", true, {}, {}, {0, 5, 0, 0, 5, 0}},
        {"several terms and positions",
         true,
         {"01", "0", "02"},
         {kRvNavMarkPos10, kRvNavMarkPos20},
         {2, 0, -1.5, 4, 5, 7}},
    };
    for (const RvNavMarkCase& c : cases) {
        std::filesystem::remove(maTable());
        markRecords();
        auto nav = open();
        ASSERT_EQ(nav->_XSIRC, 0) << c.name;
        app::OXDBSERVER& q = *nav->OMASSEN()->ODB();
        // Record 4 is neither the first nor the last of the six, so finding it current afterwards
        // shows that the walk put the table back where it was.
        ASSERT_TRUE(q.goTo(4));
        EXPECT_TRUE(ENUMRVNAVMARK(q, "Führe Markierung durch ...", c.terms, c.positions,
                                  c.mark ? RVNAVMARKFUNC(ENUMRVNAVMARKFUNCMARK) : ENUMRVNAVMARKFUNCUNMARK))
            << c.name;
        EXPECT_EQ(q.recNo(), 4u) << c.name;
        EXPECT_EQ(markedQuantities(*nav), c.expected) << c.name;
        // q refers into the navigator's table, so the record number and the quantities are read
        // before this call. The next round then removes the table file.
        nav->DESTROY();
    }
}

TEST_F(RvNavMarkTest, DeletingRemovesOnlyTheChosenRecords) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    app::OXDBSERVER& q = *nav->OMASSEN()->ODB();
    ASSERT_TRUE(q.goTo(5));
    EXPECT_TRUE(ENUMRVNAVMARK(q, "Lösche Aufmaßdatensätze ...", {"01"}, {kRvNavMarkPos10}, ENUMRVNAVMARKFUNCDELETE));
    EXPECT_EQ(q.recNo(), 5u);
    std::vector<bool> deleted;
    // Deleting in a DBF table sets a flag and leaves the record in place, so all six can still be
    // visited. The loop itself moves the table, which is why the restored position is checked
    // before it.
    for (std::uint32_t r = 1; r <= 6; ++r) {
        ASSERT_TRUE(q.goTo(r));
        deleted.push_back(q.deleted());
    }
    EXPECT_EQ(deleted, (std::vector<bool>{true, true, true, false, false, false}));
}

}  // namespace rvnavmark_test

namespace rvnavmark_test {

TEST(RvNavMarkStates, AnItemFollowsEverythingBelowIt) {
    struct StateCase {
        std::vector<int> below;
        int own, expected;
    };
    // States are 0 for unmarked, 1 for marked and 2 for partly marked. What lies below decides:
    // all 1 gives 1, all 0 gives 0, a mixture or a single 2 gives 2, whatever the item's own state
    // was. With nothing below, the own state stays, as the 2 does in the last case.
    const std::vector<StateCase> cases = {
        {{1, 1, 1}, 0, 1}, {{1, 0, 0}, 1, 2}, {{0, 2, 0}, 1, 2}, {{0, 0}, 1, 0}, {{}, 2, 2},
    };
    for (const StateCase& c : cases) EXPECT_EQ(RVNAVSUBTREESTATE(c.below, c.own), c.expected);
    EXPECT_EQ(RVNAVFLAGSTATE({true, true}, 0), 1);
    EXPECT_EQ(RVNAVFLAGSTATE({false, true}, 0), 2);
    EXPECT_EQ(RVNAVFLAGSTATE({false}, 1), 0);
    EXPECT_EQ(RVNAVFLAGSTATE({}, 1), 1);
}

// Over a three-level tree (term 01 with 0101 holding 010101 and 010102):
// marking one leaf makes both ancestors partly marked, the second leaf
// makes them marked.
TEST(RvNavMarkStates, ThreeLevelsFollowFromTheLeavesUp) {
    std::vector<int> leaves = {1, 0};
    int middle = RVNAVSUBTREESTATE(leaves, 0);
    EXPECT_EQ(middle, 2);
    // The top item is given its whole subtree, not just its direct child: 2, 1, 0 gives 2, and
    // once the second leaf is marked 1, 1, 1 gives 1.
    EXPECT_EQ(RVNAVSUBTREESTATE({middle, leaves[0], leaves[1]}, 0), 2);
    leaves[1] = 1;
    middle = RVNAVSUBTREESTATE(leaves, 0);
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(RVNAVSUBTREESTATE({middle, leaves[0], leaves[1]}, 0), 1);
}

TEST_F(RvNavMarkTest, TitleMarksReplaceHandMarksAndUntouchedTitlesStayOut) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVMARKSEL sel(*nav->OLV(), *nav->OTITEL());
    // One flag per listed position: the supplementary one stays out.
    const std::size_t count = nav->OLV()->TITEL2ARRAY("0102").size();
    ASSERT_EQ(count, 2u);
    // Rows count from 1 and flags from 0, so row 1 sets flag 0. The title mark that follows has to
    // overwrite the mixed flags true, false with true, true.
    EXPECT_EQ(sel.MARKLVPOS("0102", {1}, true)[0], true);
    sel.UPDATEOZS(true, "0102");
    EXPECT_EQ(sel.flagsOf("0102"), std::vector<bool>(count, true));
    // Unmarking a title never touched, or one that holds no positions, adds nothing.
    sel.UPDATEOZS(false, "0103");
    sel.UPDATEOZS(true, "01");
    EXPECT_EQ(sel.table().size(), 1u);
    // A title that was touched keeps its entry when it is unmarked, with its flags all false. That
    // differs from 0103, which has no flags at all.
    sel.UPDATEOZS(false, "0102");
    EXPECT_EQ(sel.flagsOf("0102"), std::vector<bool>(count, false));
    EXPECT_FALSE(sel.flagsOf("0103"));
}

TEST_F(RvNavMarkTest, ToDoListsTakeTheFlaggedPositionsAndCheckingNamesWhatIsMissing) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVMARKSEL sel(*nav->OLV(), *nav->OTITEL());
    const std::vector<tender::POSKEY> keys = nav->OLV()->TITEL2ARRAY("0102");
    ASSERT_GE(keys.size(), 2u);
    struct CheckCase {
        std::vector<std::string> terms;
        std::vector<int> rows;
        bool ok;
        std::string message;
    };
    const std::vector<CheckCase> cases = {
        {{}, {2}, false, "Es wurden keine Ordnungsbegriffe markiert."},
        {{"0"}, {}, false, "Es wurden keine LV-Positionen markiert."},
        {{"0", "01"}, {2}, true, ""},
    };
    for (const CheckCase& c : cases) {
        rvnav_test::navgt::reset();
        rvnav_test::navgt::setActive(true);
        RVNAVMARKSEL fresh(*nav->OLV(), *nav->OTITEL());
        if (!c.rows.empty()) (void)fresh.MARKLVPOS("0102", c.rows, true);
        // CHECKDATA judges the lists that CREATETODO has built, so the order of the two calls
        // matters. Row 2 ends up as keys[1], compared in its three parts.
        fresh.CREATETODO(c.terms);
        if (c.ok)
            rvnav_test::navgt::queueAnswer(0);
        else
            rvnav_test::navgt::queueAnswer(gui::IDOK);
        EXPECT_EQ(fresh.CHECKDATA(0), c.ok) << c.message;
        const auto& boxes = rvnav_test::navgt::shownBoxes();
        if (c.ok) {
            EXPECT_TRUE(boxes.empty());
            ASSERT_EQ(fresh._XAOZS.size(), 1u);
            EXPECT_EQ(fresh._XAOZS[0], (RVNAVPOSKEY{keys[1][0], keys[1][1], keys[1][2]}));
            EXPECT_EQ(fresh._XAOBS, c.terms);
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.message;
            EXPECT_EQ(boxes[0].text, c.message);
        }
    }
    // The whole bill when the mask has no title levels.
    (void)sel.MARKLVPOS(kRvNavNoTitle, {1}, true);
    // This selection had no marks before, so its one position must come from the list of the whole
    // bill, where row 1 is entry 0.
    sel.CREATETODO({"01"});
    ASSERT_EQ(sel._XAOZS.size(), 1u);
    EXPECT_EQ(sel._XAOZS[0][0], nav->OLV()->TITEL2ARRAY(kRvNavNoTitle)[0][0]);
}

}  // namespace rvnavmark_test

namespace rvnavmark_test {

TEST(RvNavMarkDelete, DeletingNeedsTwoYes) {
    struct DeleteCase {
        std::vector<int> answers;
        bool confirmed;
        std::size_t asked;
    };
    // The second question depends on the first: a No there ends the matter after one box, which is
    // why the last case queues a single answer.
    const std::vector<DeleteCase> cases = {
        {{gui::IDYES, gui::IDYES}, true, 2},
        {{gui::IDYES, gui::IDNO}, false, 2},
        {{gui::IDNO}, false, 1},
    };
    for (const DeleteCase& c : cases) {
        rvnav_test::navgt::reset();
        rvnav_test::navgt::setActive(true);
        for (int a : c.answers) rvnav_test::navgt::queueAnswer(a);
        EXPECT_EQ(RVNAVMARKSEL::CONFIRMDELETE(0), c.confirmed);
        const auto& boxes = rvnav_test::navgt::shownBoxes();
        ASSERT_EQ(boxes.size(), c.asked);
        EXPECT_EQ(boxes[0].text, "Wollen Sie die markierten Datensätze wirklich löschen ?");
        // With the second button as the default, pressing Enter without reading answers No.
        EXPECT_NE(boxes[0].flags & gui::MB_DEFBUTTON2, 0u);
        if (c.asked == 2) {
            EXPECT_EQ(boxes[1].text, "Sind Sie sicher ?");
        }
    }
    // This test has no fixture to tidy up after it, so it clears the queued answers and recorded
    // boxes itself before the next test.
    rvnav_test::navgt::reset();
}

}  // namespace rvnavmark_test
