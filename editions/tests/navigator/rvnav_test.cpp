// The bill-of-quantities navigator's model and views on a small revision:
// opening and its failures, the record lists by ordering term and by
// position, the cells and details, marking, the sync record kept across
// openings, and the search by OZ and by text.
#include "editions/navigator/rvnav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/value.h"
#include "data/tablechecks.h"
#include "editions/cadvis/rvvis.h"
#include "editions/tests/rvnav_fixture.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::editions;

using namespace rvnav_test;

namespace {

using RvNavRecords = std::vector<std::uint32_t>;

}  // namespace

namespace tamo::editions {
// Readable failure output of the details rows.
void PrintTo(const RVNAVDETAIL& d, std::ostream* os) { *os << "{" << d.property << ": " << d.value << "}"; }
}  // namespace tamo::editions

TEST(RvNavComment, OnlyInputModesNineAndTenAreCommentLines) {
    // 8 and 11 are the direct neighbours of the two comment modes, so a range that is one too wide
    // would show here.
    for (double mode : {0.0, 1.0, 8.0, 11.0}) EXPECT_FALSE(KXISCOMMENT(mode)) << mode;
    EXPECT_TRUE(KXISCOMMENT(9));
    EXPECT_TRUE(KXISCOMMENT(10));
}

TEST_F(RvNavTest, APositionTableThatCannotBeOpenedCreatesNoViewsAndClosesWhatWasOpened) {
    standardRecords();
    std::filesystem::remove(posTable());
    // A directory that is not empty takes the name of the table: the path exists, yet it can't be
    // opened as a table.
    std::filesystem::create_directories(posTable() + "/blocked");
    // The questions come up inside the constructor of RVNAV, so the answers have to be waiting
    // before it runs.
    for (int i = 0; i < 3; ++i) navgt::queueAnswer(gui::IDNO);
    RVNAV nav;
    EXPECT_EQ(nav._XSIRC, -1);
    EXPECT_EQ(nav.currentView(), nullptr);
    EXPECT_EQ(nav.OLV(), nullptr);
    EXPECT_EQ(nav.ONACHL(), nullptr);
    EXPECT_EQ(nav.OMASSEN(), nullptr);
    // The discount table is free again: nothing holds it.
    dbf::Table t;
    // An exclusive opening succeeds only when no other handle is left on the file. As nav is still
    // alive here, the tables must have been closed by the failed opening itself and not by the
    // destructor.
    EXPECT_TRUE(t.open(in("3__KXNACHL.DBF"), dbf::Share::Exclusive));
}

TEST_F(RvNavTest, TheViewByTermsListsATermsRecordsWithoutCommentLines) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVVIEWOB3& view = nav->viewByTerms();
    EXPECT_EQ(nav->currentView(), &view);
    // The tree begins with the entry 0, which collects the records without an ordering term.
    EXPECT_EQ(view.treeEntries().front().first, "0");
    struct Case {
        const char* term;
        RvNavRecords records;
        std::vector<std::string> marks, shortTexts;
    } cases[] = {
        {"0", {4}, {""}, {"Dose"}},
        {"01", {1, 2}, {"", "X"}, {"Leitung NYM", "Leitung NYM"}},
        {"02", {5, 6}, {"", ""}, {"Dose", "Position nicht gefunden !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        ASSERT_TRUE(view.SELECTTERM(c.term));
        // SELECTTERM only chooses the term; the record list is rebuilt by UPDATEVIEW, which also
        // selects row 1.
        nav->UPDATEVIEW();
        EXPECT_EQ(view.records(), c.records);
        EXPECT_EQ(column(*nav, 2), c.marks);
        EXPECT_EQ(column(*nav, 5), c.shortTexts);
        EXPECT_EQ(nav->ASELECTED(), std::vector<int>{1});
    }
    // The view still shows term 02 from the last case, so these are records 5 and 6. The code
    // 01020020 is displayed in its parts 1, 2 and 20, with blanks in place of leading zeros.
    EXPECT_EQ(column(*nav, 3), (std::vector<std::string>{" 1. 2.  20", " 1. 2.  90"}));
    EXPECT_EQ(column(*nav, 4).front(), "5.00");
    EXPECT_EQ(view.LVUPDATEEVENT(1, 1).image, 0);
    EXPECT_EQ(view.LVUPDATEEVENT(2, 1).image, -1);
    // The record whose position is missing has no details.
    nav->SETSELECTED({2});
    EXPECT_FALSE(view.UPDATEDETAILS());
    EXPECT_TRUE(view.details().empty());
    // An unknown term is refused and the earlier choice stays in force.
    EXPECT_FALSE(view.SELECTTERM("07"));
    EXPECT_EQ(view.selectedTerm(), "02");
}

TEST_F(RvNavTest, ATermWithCommentLinesOnlyGivesAnEmptyListAndNoSelection) {
    // The last value of each record is its input mode, here 10 and 9, so both are comment lines
    // and nothing remains to be listed.
    records({{"01020010", "02", 1, 0, 10}, {"01020010", "02", 1, 0, 9}});
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("02"));
    nav->UPDATEVIEW();
    EXPECT_TRUE(nav->currentView()->records().empty());
    // With no rows there is no row 1 to select, and the calls that work on the selected row have
    // to cope with that by returning false.
    EXPECT_TRUE(nav->ASELECTED().empty());
    EXPECT_FALSE(nav->currentView()->UPDATEDETAILS());
    EXPECT_TRUE(nav->currentView()->details().empty());
    EXPECT_FALSE(nav->CURRENTRECHASVISDATA());
}

TEST_F(RvNavTest, DetailsShowThePositionsPropertiesAndLongText) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("01"));
    nav->UPDATEVIEW();
    // No row is chosen explicitly: the details belong to row 1, which UPDATEVIEW has selected.
    ASSERT_TRUE(nav->currentView()->UPDATEDETAILS());
    const std::vector<RVNAVDETAIL> expected = {
        {"Material-Code", "MAT-1"}, {"Einheitspreis", "12.50"}, {"Lohn", "4.25"},          {"Kosten-Guppe", "440"},
        {"Kosten", "100.00"},       {"Montage [h]", "3"},       {"Montage [min]", "30.00"}};
    EXPECT_EQ(nav->currentView()->details(), expected);
    EXPECT_EQ(nav->currentView()->detailsText(), "Lang Leitung");
    // Two rows: no details.
    nav->SETSELECTED({1, 2});
    EXPECT_FALSE(nav->currentView()->UPDATEDETAILS());
    EXPECT_TRUE(nav->currentView()->details().empty());
}

TEST_F(RvNavTest, MarkingCopiesTheQuantityAndUnmarkingClearsIt) {
    // The third value is the quantity and the fourth the marked quantity, so record 2 starts out
    // marked with 3 and the others unmarked.
    records({{"01020010", "01", 2}, {"01020010", "01", 3, 3}, {"01020010", "01", 0}});
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("01"));
    nav->UPDATEVIEW();
    // SETSELECTED takes row numbers while menge2 is asked by record number. They agree here
    // because all three records belong to the term shown and stand in table order.
    nav->SETSELECTED({1, 3});
    ASSERT_TRUE(nav->MARKSELECTED(true));
    EXPECT_EQ(menge2(*nav, 1), 2);
    // A record without quantity stays unmarked.
    EXPECT_EQ(menge2(*nav, 3), 0);
    // Marking changes the table; the column shows it after the view has been refreshed. A row
    // carries an X when its marked quantity isn't 0, which is why row 2 has one without having
    // been selected.
    nav->REFRESHVIEW(true);
    EXPECT_EQ(column(*nav, 2), (std::vector<std::string>{"X", "X", ""}));
    nav->SETSELECTED({2});
    ASSERT_TRUE(nav->MARKSELECTED(false));
    EXPECT_EQ(menge2(*nav, 2), 0);
    nav->REFRESHVIEW(true);
    EXPECT_EQ(column(*nav, 2), (std::vector<std::string>{"X", "", ""}));
}

TEST_F(RvNavTest, MarkingByPositionStatusMarksTheRecordsOfOpenPositionsOnly) {
    // The standard positions are replaced by one with status O and one with status A, so that the
    // status decides which records get marked.
    std::filesystem::remove(posTable());
    writePositions({{"01020010", "Offen", "N", "", "", "O"}, {"01020020", "Beauftragt", "N", "", "", "A"}});
    records({{"01020020", "01", 4, 1}, {"01020010", "01", 2}, {"01020010", "0", 5, 0, 9}, {"01020020", "0", 3}});
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    app::OXDBSERVER& q = *nav->OMASSEN()->ODB();
    // The table is put on record 4 beforehand to show that MARKPOS, which has to go through the
    // records, returns to where it started.
    ASSERT_TRUE(q.goTo(4));
    ASSERT_TRUE(nav->MARKPOS("O"));
    EXPECT_EQ(q.recNo(), 4u);
    // Records 2 and 3 belong to the position with status O and take over their quantities 2 and 5,
    // although record 3 is a comment line. Records 1 and 4 belong to the other position and keep 1
    // and 0.
    const std::vector<double> expected = {1, 2, 5, 0};
    for (std::uint32_t r = 1; r <= 4; ++r) EXPECT_EQ(menge2(*nav, r), expected[r - 1]) << r;
}

TEST_F(RvNavTest, ClosingStoresViewAndSyncRecordAndTheNextOpeningSelectsIt) {
    standardRecords();
    {
        auto nav = open();
        ASSERT_EQ(nav->_XSIRC, 0);
        ASSERT_TRUE(nav->viewByTerms().SELECTTERM("02"));
        nav->UPDATEVIEW();
        nav->SETSELECTED({1});
        // Row 1 of term 02 is record 5. SETSYNCREC notes it while this view is still current,
        // since INITVIEW then changes to the other view and SYNCVIEW looks the record up there.
        nav->SETSYNCREC();
        nav->INITVIEW(2);
        nav->UPDATEVIEW();
        nav->SYNCVIEW(true);
        nav->DESTROY();
    }
    // The fallback 0 differs from both expected values, so a setting that was not stored makes the
    // check fail.
    EXPECT_EQ(store().GETDEFAULT("RVNAV_VIEW", Value(0)).numberOr(0), 2);
    EXPECT_EQ(store().GETDEFAULT("RVNAV_SYNCREC_3", Value(0)).numberOr(0), 5);
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    EXPECT_EQ(nav->currentView(), &nav->viewBySpecs());
    // The stored record 5 leads the new opening to its place: position 01020020 lies in title 0102
    // and is the second row there.
    EXPECT_EQ(nav->viewBySpecs().selectedTitle(), "0102");
    EXPECT_EQ(nav->viewBySpecs().selectedPositionRow(), 2);
    ASSERT_EQ(nav->ASELECTED().size(), 1u);
    EXPECT_EQ(nav->currentView()->GETRECBYINDEX(nav->ASELECTED().front()), 5u);
    // Closing with nothing selected stores 0; the next opening selects row 1
    // of the view by terms.
    nav->INITVIEW(1);
    nav->SETSELECTED({});
    nav->DESTROY();
    // The fallback is -1 this time, which tells a stored 0 from a setting that is missing.
    EXPECT_EQ(store().GETDEFAULT("RVNAV_SYNCREC_3", Value(-1)).numberOr(-1), 0);
    nav.reset();
    auto again = open();
    ASSERT_EQ(again->_XSIRC, 0);
    EXPECT_EQ(again->ASELECTED(), std::vector<int>{1});
}

TEST_F(RvNavTest, SwitchingViewsKeepsTheTermAndItsRecords) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("01"));
    nav->UPDATEVIEW();
    nav->SETSELECTED({2});
    nav->SETSYNCREC();
    nav->INITVIEW(2);
    nav->UPDATEVIEW();
    nav->SYNCVIEW(false);
    // Record 2 belongs to position 01020010, and the view by bill lists the records of that
    // position.
    EXPECT_EQ(nav->viewBySpecs().records(), (RvNavRecords{1, 2}));
    // The record has to be noted again before each change of view, because it is taken from the
    // selection of the view being left.
    nav->SETSYNCREC();
    nav->INITVIEW(1);
    nav->UPDATEVIEW();
    nav->SYNCVIEW(false);
    EXPECT_EQ(nav->viewByTerms().selectedTerm(), "01");
    EXPECT_EQ(nav->viewByTerms().records(), (RvNavRecords{1, 2}));
    EXPECT_EQ(nav->ASELECTED(), std::vector<int>{2});
}

TEST_F(RvNavTest, ASyncRecordWhoseTermIsNotInTheTreeChangesNothing) {
    records({{"01020010", "01", 1}, {"01020010", "09", 1}});
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("01"));
    nav->UPDATEVIEW();
    // Record 2 carries the term 09, which the tree doesn't know. SYNCVIEW still returns true and
    // keeps the term and its list, but no row stays selected.
    nav->ISYNCREC = 2;
    EXPECT_TRUE(nav->SYNCVIEW(true));
    EXPECT_EQ(nav->viewByTerms().selectedTerm(), "01");
    EXPECT_EQ(nav->viewByTerms().records(), RvNavRecords{1});
    EXPECT_TRUE(nav->ASELECTED().empty());
    // A comment line (a search hit) selects its term but no row.
    nav.reset();
    // The new record is appended to the two already there and so becomes record 3. The navigator
    // is closed before and opened again after this change.
    records({{"01020010", "02", 1, 0, 9}});
    nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    nav->ISYNCREC = 3;
    EXPECT_TRUE(nav->SYNCVIEW(true));
    EXPECT_EQ(nav->viewByTerms().selectedTerm(), "02");
    EXPECT_TRUE(nav->ASELECTED().empty());
    // A sync record past the table's end is refused.
    nav->ISYNCREC = 9;
    EXPECT_FALSE(nav->SYNCVIEW(true));
}

TEST_F(RvNavTest, TheViewByBillListsPositionsWithoutKindHAndTheTermOfEachRecord) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    nav->INITVIEW(2);
    RVNAVVIEWSPECS& view = nav->viewBySpecs();
    ASSERT_TRUE(view.SELECTTITLE("0102"));
    // The steps build on each other: SELECTTITLE chooses the title, DISPLAYTITEL lists its
    // positions, SETPOS takes over the chosen position and UPDATEVIEW lists the records that use
    // it.
    view.DISPLAYTITEL();
    // Record 3 of the table is the "H" position.
    EXPECT_EQ(view.positionRows(), (RvNavRecords{1, 2}));
    view.SETPOS();
    nav->UPDATEVIEW();
    EXPECT_EQ(view.records(), (RvNavRecords{1, 2}));
    view.SELECTPOSITIONROW(2);
    view.SETPOS();
    nav->UPDATEVIEW();
    EXPECT_EQ(view.records(), (RvNavRecords{4, 5}));
    // Both records use the same position, so the last column shows the term instead. Record 4 has
    // the term 0 and is shown as having none.
    EXPECT_EQ(column(*nav, 5), (std::vector<std::string>{"<ohne>", "Küche"}));
    EXPECT_EQ(view.LVUPDATEEVENT(1, 1).image, 0);
    // A title without positions: both lists empty.
    ASSERT_TRUE(view.SELECTTITLE("0103"));
    view.DISPLAYTITEL();
    view.SETPOS();
    nav->UPDATEVIEW();
    EXPECT_TRUE(view.positionRows().empty());
    EXPECT_TRUE(view.records().empty());
    EXPECT_FALSE(view.UPDATEDETAILS());
}

// A bill without titles lists every position but the "H" ones.
TEST_F(RvNavTest, TheViewByBillWithoutTitlesListsEveryPosition) {
    {
        // The exclusive handle lives in this block only, so it is gone when the navigator opens
        // the table.
        dbf::Table t;
        ASSERT_TRUE(t.open(titleTable(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.zap());
    }
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    nav->INITVIEW(2);
    // INITVIEW fills the list by itself here; without titles there is nothing to choose first.
    EXPECT_EQ(nav->viewBySpecs().positionRows(), (RvNavRecords{1, 2}));
}

TEST_F(RvNavTest, ASyncRecordWhosePositionWasDeletedSelectsItsTitleOnly) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    nav->INITVIEW(2);
    // Another title is chosen first, so that the change to 0102 can be seen to come from SYNC.
    ASSERT_TRUE(nav->viewBySpecs().SELECTTITLE("0103"));
    nav->ISYNCREC = 6;
    // Record 6 refers to a position that isn't in the table. Its title can still be selected, but
    // the result is false because the position row can't be found.
    EXPECT_FALSE(nav->viewBySpecs().SYNC(true));
    EXPECT_EQ(nav->viewBySpecs().selectedTitle(), "0102");
}

TEST_F(RvNavTest, TheDrawingDataOfTheSelectedRowsGoesIntoDataSets) {
    standardRecords();
    ASSERT_TRUE(data::CHECK_PLAN_LIS(project.string()));
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("01"));
    nav->UPDATEVIEW();
    nav->SETSELECTED({1});
    EXPECT_FALSE(nav->CURRENTRECHASVISDATA());
    nav->SETSELECTED({2});
    EXPECT_TRUE(nav->CURRENTRECHASVISDATA());
    nav->SETSELECTED({1, 2});
    RVVIS& data = nav->VISDATA();
    // Two rows are selected but only record 2 has drawing data, so there is one data set and not
    // an empty second one.
    ASSERT_EQ(data.IDATASETS(), 1);
    EXPECT_EQ(data.dataSets().front()->_XAHANDLES, std::vector<std::string>{"1A"});
}

TEST_F(RvNavTest, SearchByOzByTextAndContinued) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVSEEK seek(*nav->OMASSEN()->ODB(), nullptr, nullptr, *nav->OLV());
    struct Case {
        const char* text;
        bool byOz;
        std::vector<std::uint32_t> hits;
    } cases[] = {
        {"1.2.20", true, {4, 5}},     {"1.2", true, {1, 2, 3, 4, 5, 6}}, {"dose-7", false, {4, 5}},
        {"unterputz", false, {4, 5}}, {"leitung", false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The form of the text decides the mode: 1.2.20 switches to the search by OZ, dose-7 to
        // the search in the texts.
        seek.SETSEEKMODE(*nav->OOZMASKE(), c.text);
        EXPECT_EQ(seek._XLOZ, c.byOz);
        seek._XCSEEKTEXT = c.text;
        // Clearing the last text makes SEEK treat each case as a new search and not as the
        // continuation of the previous one.
        seek.setLastText({});
        std::vector<std::uint32_t> hits;
        nav->OMASSEN()->ODB()->goTop();
        // The loop ends with the message that the end of the range is reached, so its answer has
        // to be queued before the loop starts.
        navgt::queueAnswer(gui::IDOK);
        while (seek.SEEK()) {
            hits.push_back(seek._XIREC);
            // SEEK goes on from the current record of the table. Moving to the hit is what lets
            // the next call find the one after it.
            nav->OMASSEN()->ODB()->goTo(seek._XIREC);
        }
        // The hits are sorted because the case states which records are found, not in which order.
        std::sort(hits.begin(), hits.end());
        EXPECT_EQ(hits, c.hits);
        ASSERT_FALSE(navgt::shownBoxes().empty());
        EXPECT_NE(navgt::shownBoxes().back().text.find("Ende des Suchbereiches."), std::string::npos);
        // The next search starts at the top again.
        EXPECT_TRUE(seek.SEEK());
    }
    seek._XCSEEKTEXT = "";
    // An empty search text is refused with a message of its own, which again needs an answer.
    navgt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(seek.SEEK());
    EXPECT_NE(navgt::shownBoxes().back().text.find("Es wurde kein Suchtext angegeben."), std::string::npos);
}
