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

#include "app/oopendbf.h"
#include "app/oydefaults.h"
#include "app/oysetup.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/value.h"
#include "data/tablechecks.h"
#include "editions/cadvis/rvvis.h"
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
namespace navgt = tamo::gui::test;

namespace {

// One row for writePositions(). Only oz and kurztext have to be named; {"01020030",
// "Hilfsposition", "H"} sets posart1 and keeps the other defaults.
struct RvNavPos {
    std::string oz;
    std::string kurztext;
    std::string posart1 = "N";
    std::string matcode = "";
    std::string langtext = "";
    std::string pstatus = "A";
};

// One row for records(), filled by position, so the field order matters: {"01020010", "01", 0, 0,
// 9} means quantity 0, no mark, input mode 9.
struct RvNavRec {
    std::string oz;
    std::string term;  // OBOZ1
    double menge = 1;
    // Doubles as the mark: a value other than 0 shows as "X" in column 2 of the view by terms.
    double menge2 = 0;
    // 9 and 10 make the record a comment line, which the views leave out of their lists.
    int inputMode = 0;
    std::string visdata = "";
};

// Drawing data holding the one handle "1A", which the data set test expects to find again in
// _XAHANDLES.
const char* const kRvNavHandle = "[HANDLE]\r\nIN-0001\r\noxISym\r\n1A\r\n[ENDOBJECT]\r\n";

// Titles 01 and 0102 with three positions (one of kind "H"), terms 01 and 02.
class RvNavTest : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        navgt::reset();
        navgt::setActive(true);
        const std::filesystem::path prof = setup->CPROF();
        std::filesystem::create_directories(prof);
        // HowMany=1 and the section OSYSTEM1 belong to GETOSYSTEMBYINDEX(1) below. OZ=001 is the
        // prefix of the tree's keys: "00101" is term "01", the form the records keep in OBOZ1.
        testsupport::writeAll(prof / "OYOS.INI",
                              "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\n"
                              "OZMask=11\r\nDescr=Raumbuch\r\n");
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        {
            tender::KXPROJEKTANGABEN stored(in(tender::GETKXSET()));
            // Two title levels of two digits each, then four digits for the position. "01020020"
            // splits into 01, 02 and 0020, which the list shows as " 1. 2.  20".
            stored._XCOZMASKE = "1122PPPPI";
            stored._XLEPAN2 = true;
            // Becomes the caption of the second price in the details, so the details test expects
            // a row "Lohn".
            stored._XCBEZEPAN2 = "Lohn";
            ASSERT_TRUE(stored.SAVE2DB(in(tender::GETKXSET())));
        }
        // 0103 gets no positions on purpose; the test of the view by bill needs an empty title.
        titles({"01", "0102", "0103"});
        // The order fixes the record numbers 1 to 3, and tests refer to these. Append new
        // positions at the end, otherwise expectations such as positionRows() being {1, 2} shift.
        writePositions({{"01020010", "Leitung NYM", "N", "MAT-1", "Lang Leitung"},
                        {"01020020", "Dose", "N", "DOSE-7", "Unterputz"},
                        {"01020030", "Hilfsposition", "H"}});
        ASSERT_TRUE(tender::CHECKKXNACHL(in("3__KXNACHL.DBF")));
        ASSERT_TRUE(tender::CHECKKXOBS(in("3__KXOBS.DBF")));
        classification::OYOSYSTEMS systems;
        auto system = systems.GETOSYSTEMBYINDEX(1);
        ASSERT_TRUE(system);
        classification::OYOBS tree(in("3__KXOBS.DBF"), system);
        // The tree takes the key with the system's prefix; the records name the same term as "01".
        // The texts appear in column 5 of the view by bill.
        ASSERT_TRUE(tree.INSERTOB(std::make_shared<classification::OYOB>(system, "00101", "Flur"), true));
        ASSERT_TRUE(tree.INSERTOB(std::make_shared<classification::OYOB>(system, "00102", "Küche"), true));
        // The tree is local to SetUp, so the terms reach the navigator only through the saved
        // table.
        ASSERT_TRUE(tree.SAVE2DB());
    }
    void TearDown() override {
        navgt::reset();
        RevisionEnv::TearDown();
    }
    // Appends the rows through a bare table that is closed again when the function ends. A failed
    // ASSERT here leaves only this function, not its caller, but in SetUp it still keeps the test
    // body from running.
    void writePositions(const std::vector<RvNavPos>& rows) {
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const RvNavPos& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", r.pstatus));
            EXPECT_TRUE(t.putString("KURZTEXT", r.kurztext));
            EXPECT_TRUE(t.putString("DSPSTRING", r.kurztext));
            EXPECT_TRUE(t.putString("MATCODE", r.matcode));
            // A memo field, hence putMemo. The details show it as their text, and the text search
            // looks into it as well ("unterputz").
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.langtext));
            // Prices, cost group, costs and times are the same for each position. The details test
            // expects exactly these values, for example 12.5 as "12.50" and 4.25 as "4.25".
            EXPECT_TRUE(t.putNumber("EP", 12.5));
            EXPECT_TRUE(t.putNumber("EP2", 4.25));
            EXPECT_TRUE(t.putString("KG", "440"));
            EXPECT_TRUE(t.putNumber("KOSTEN", 100));
            EXPECT_TRUE(t.putNumber("MONTAGEH", 3));
            EXPECT_TRUE(t.putNumber("MONTAGEM", 30));
        }
        EXPECT_TRUE(t.commit());
    }
    // Appends to what is already there, so a second call continues the numbering: after two
    // records, the next one is record 3. No navigator may be open meanwhile, since the table is
    // opened exclusively.
    void records(const std::vector<RvNavRec>& rows) {
        // The table's first opening adds the item-OZ fields and the memo.
        if (!std::filesystem::exists(maTable())) {
            ASSERT_TRUE(tender::CHECKKXMA(maTable()));
            // Lives only in this block, so the table is released before the exclusive opening
            // below. The 3 is the revision number, as in the "3__" table names and the key
            // RVNAV_SYNCREC_3.
            tender::MASSEN first(maTable(), project.string(), 3);
            ASSERT_EQ(first._XSIRC, 0);
        }
        // The rows below are appended without the indexes, so index files from an earlier opening
        // would not know them.
        tender::MASSEN::REMOVEINDEXES(project.string(), 3);
        dbf::Table t;
        ASSERT_TRUE(t.open(maTable(), dbf::Share::Exclusive));
        for (const RvNavRec& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("OBOZ1", r.term));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("MENGE2", r.menge2));
            EXPECT_TRUE(t.putNumber("INPUTMODE", r.inputMode));
            // Records without drawing data keep an empty memo; that is the case
            // CURRENTRECHASVISDATA() has to answer with false.
            if (!r.visdata.empty()) {
                EXPECT_TRUE(t.putMemo("VISDATA", r.visdata));
            }
        }
        EXPECT_TRUE(t.commit());
    }
    // The standard records: 1, 2 under term 01 (2 marked, with drawing data),
    // 3 a comment line under 01, 4 without term, 5 under 02 of position 20,
    // 6 under 02 of a position that is not in the table.
    void standardRecords() {
        records({{"01020010", "01", 2},
                 {"01020010", "01", 3, 3, 0, kRvNavHandle},
                 {"01020010", "01", 0, 0, 9},
                 {"01020020", "0", 4},
                 {"01020020", "02", 5},
                 {"01020090", "02", 6}});
    }
    // Where DESTROY() leaves the view number and the sync record for the next opening.
    app::OYDEFAULTS& store() { return *setup->_XODEFAULTS; }
    // Texts of one list column from top to bottom, empty for an empty list. Rows count from 1, as
    // in SETSELECTED and ASELECTED. What a column holds depends on the view: 5 is the short text
    // in the view by terms, but the term's text in the view by bill.
    static std::vector<std::string> column(RVNAV& nav, int col) {
        std::vector<std::string> out;
        for (int row = 1; row <= static_cast<int>(nav.currentView()->records().size()); ++row)
            out.push_back(nav.currentView()->LVUPDATEEVENT(row, col).text);
        return out;
    }
    // Opens as the dialog does: the stored view, its list and the sync record.
    std::unique_ptr<RVNAV> open() {
        auto nav = std::make_unique<RVNAV>();
        // After a failed opening there is no view to fill, so the object goes back as it is and
        // the test checks _XSIRC.
        if (nav->_XSIRC != 0) return nav;
        // VIEWS2LB() yields the number of the stored view, 2 after closing in the view by bill.
        // The list has to be filled before SYNCVIEW can select a row in it.
        nav->INITVIEW(nav->VIEWS2LB());
        nav->UPDATEVIEW();
        nav->SYNCVIEW(true);
        return nav;
    }
    // The navigator holds the table alone: read through its handle.
    static double menge2(RVNAV& nav, std::uint32_t record) {
        app::OXDBSERVER& q = *nav.OMASSEN()->ODB();
        // Moves the navigator's own handle to the record and leaves it there. -1 stands for a
        // record that cannot be reached, to tell it from 0, which means unmarked.
        return q.goTo(record) ? q.getNumber("MENGE2") : -1;
    }
};

using RvNavRecords = std::vector<std::uint32_t>;

}  // namespace

namespace tamo::editions {
// Readable failure output of the details rows.
void PrintTo(const RVNAVDETAIL& d, std::ostream* os) { *os << "{" << d.property << ": " << d.value << "}"; }
}  // namespace tamo::editions

TEST(RvNavComment, OnlyInputModesNineAndTenAreCommentLines) {
    // 8 and 11 are the direct neighbours of the two comment modes, so a range that is one too wide
    // fails here.
    for (double mode : {0.0, 1.0, 8.0, 11.0}) EXPECT_FALSE(KXISCOMMENT(mode)) << mode;
    EXPECT_TRUE(KXISCOMMENT(9));
    EXPECT_TRUE(KXISCOMMENT(10));
}

TEST_F(RvNavTest, APositionTableThatCannotBeOpenedCreatesNoViewsAndClosesWhatWasOpened) {
    standardRecords();
    std::filesystem::remove(posTable());
    // A directory in the table's place: the path exists but cannot be opened as a file. The
    // subfolder also keeps the directory from being empty.
    std::filesystem::create_directories(posTable() + "/blocked");
    // Queued before the constructor runs, because the tables are opened in there and a message box
    // would otherwise find no answer.
    for (int i = 0; i < 3; ++i) navgt::queueAnswer(gui::IDNO);
    RVNAV nav;
    EXPECT_EQ(nav._XSIRC, -1);
    EXPECT_EQ(nav.currentView(), nullptr);
    EXPECT_EQ(nav.OLV(), nullptr);
    EXPECT_EQ(nav.ONACHL(), nullptr);
    EXPECT_EQ(nav.OMASSEN(), nullptr);
    // The discount table is free again: nothing holds it.
    dbf::Table t;
    // An exclusive opening succeeds only if no other handle is left. nav is still alive here, so
    // the failed constructor itself must have closed the table, not the destructor.
    EXPECT_TRUE(t.open(in("3__KXNACHL.DBF"), dbf::Share::Exclusive));
}

TEST_F(RvNavTest, TheViewByTermsListsATermsRecordsWithoutCommentLines) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVVIEWOB3& view = nav->viewByTerms();
    EXPECT_EQ(nav->currentView(), &view);
    EXPECT_EQ(view.treeEntries().front().first, "0");
    // Record 3 is missing under "01" because its input mode is 9. Record 6 stays in the list under
    // "02" although its position does not exist, and shows a substitute text.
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
        // Choosing a term does not replace the list; UPDATEVIEW() does, and it selects row 1
        // again.
        ASSERT_TRUE(view.SELECTTERM(c.term));
        nav->UPDATEVIEW();
        EXPECT_EQ(view.records(), c.records);
        EXPECT_EQ(column(*nav, 2), c.marks);
        EXPECT_EQ(column(*nav, 5), c.shortTexts);
        EXPECT_EQ(nav->ASELECTED(), std::vector<int>{1});
    }
    // The loop ended on "02", so the rows here are records 5 and 6.
    EXPECT_EQ(column(*nav, 3), (std::vector<std::string>{" 1. 2.  20", " 1. 2.  90"}));
    EXPECT_EQ(column(*nav, 4).front(), "5.00");
    EXPECT_EQ(view.LVUPDATEEVENT(1, 1).image, 0);
    // Row 2 is record 6, whose position is missing: -1 instead of the image 0 of a row with a
    // position.
    EXPECT_EQ(view.LVUPDATEEVENT(2, 1).image, -1);
    // The record whose position is missing has no details.
    nav->SETSELECTED({2});
    EXPECT_FALSE(view.UPDATEDETAILS());
    EXPECT_TRUE(view.details().empty());
    // An unknown term is refused and the previous choice stays.
    EXPECT_FALSE(view.SELECTTERM("07"));
    EXPECT_EQ(view.selectedTerm(), "02");
}

TEST_F(RvNavTest, ATermWithCommentLinesOnlyGivesAnEmptyListAndNoSelection) {
    // Both comment modes, each with quantity 1, so the list can be empty only because of the input
    // mode.
    records({{"01020010", "02", 1, 0, 10}, {"01020010", "02", 1, 0, 9}});
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("02"));
    nav->UPDATEVIEW();
    EXPECT_TRUE(nav->currentView()->records().empty());
    // With no rows, not even row 1 may be selected; the calls below then have to manage without a
    // record.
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
    // Works on row 1, which UPDATEVIEW() has selected: record 1 of position 01020010.
    ASSERT_TRUE(nav->currentView()->UPDATEDETAILS());
    const std::vector<RVNAVDETAIL> expected = {
        {"Material-Code", "MAT-1"}, {"Einheitspreis", "12.50"}, {"Lohn", "4.25"},    {"Kosten-Guppe", "440"},
        {"Kosten", "100.00"},       {"Montage [h]", "3"},    {"Montage [min]", "30.00"}};
    EXPECT_EQ(nav->currentView()->details(), expected);
    EXPECT_EQ(nav->currentView()->detailsText(), "Lang Leitung");
    // Two rows: no details.
    nav->SETSELECTED({1, 2});
    EXPECT_FALSE(nav->currentView()->UPDATEDETAILS());
    EXPECT_TRUE(nav->currentView()->details().empty());
}

TEST_F(RvNavTest, MarkingCopiesTheQuantityAndUnmarkingClearsIt) {
    // One record of each kind: unmarked with a quantity, already marked, and without a quantity.
    // None is a comment line, so row and record numbers agree.
    records({{"01020010", "01", 2}, {"01020010", "01", 3, 3}, {"01020010", "01", 0}});
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("01"));
    nav->UPDATEVIEW();
    nav->SETSELECTED({1, 3});
    ASSERT_TRUE(nav->MARKSELECTED(true));
    // The mark is the quantity itself: MENGE 2 is copied to MENGE2.
    EXPECT_EQ(menge2(*nav, 1), 2);
    // A record without quantity stays unmarked.
    EXPECT_EQ(menge2(*nav, 3), 0);
    nav->REFRESHVIEW(true);
    // Row 2 was not selected and keeps its old mark.
    EXPECT_EQ(column(*nav, 2), (std::vector<std::string>{"X", "X", ""}));
    nav->SETSELECTED({2});
    ASSERT_TRUE(nav->MARKSELECTED(false));
    EXPECT_EQ(menge2(*nav, 2), 0);
    nav->REFRESHVIEW(true);
    EXPECT_EQ(column(*nav, 2), (std::vector<std::string>{"X", "", ""}));
}

TEST_F(RvNavTest, ClosingStoresViewAndSyncRecordAndTheNextOpeningSelectsIt) {
    standardRecords();
    {
        // The inner block destroys this navigator before the next one opens, since a navigator
        // holds the quantity table alone.
        auto nav = open();
        ASSERT_EQ(nav->_XSIRC, 0);
        ASSERT_TRUE(nav->viewByTerms().SELECTTERM("02"));
        nav->UPDATEVIEW();
        nav->SETSELECTED({1});
        // Has to come before INITVIEW(2): row 1 means record 5 only in the list of term "02".
        nav->SETSYNCREC();
        nav->INITVIEW(2);
        nav->UPDATEVIEW();
        nav->SYNCVIEW(true);
        nav->DESTROY();
    }
    EXPECT_EQ(store().GETDEFAULT("RVNAV_VIEW", Value(0)).numberOr(0), 2);
    EXPECT_EQ(store().GETDEFAULT("RVNAV_SYNCREC_3", Value(0)).numberOr(0), 5);
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    EXPECT_EQ(nav->currentView(), &nav->viewBySpecs());
    EXPECT_EQ(nav->viewBySpecs().selectedTitle(), "0102");
    // Record 5 belongs to 01020020, the second position listed under title 0102.
    EXPECT_EQ(nav->viewBySpecs().selectedPositionRow(), 2);
    ASSERT_EQ(nav->ASELECTED().size(), 1u);
    // The position's list is {4, 5}, so the row number differs from the record number and has to
    // be translated.
    EXPECT_EQ(nav->currentView()->GETRECBYINDEX(nav->ASELECTED().front()), 5u);
    // Closing with nothing selected stores 0; the next opening selects row 1
    // of the view by terms.
    nav->INITVIEW(1);
    nav->SETSELECTED({});
    nav->DESTROY();
    // The default -1 tells a stored 0 from a key that was never written.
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
    // Record 2 belongs to position 01020010, whose list comes up; its comment line, record 3, is
    // left out here too.
    EXPECT_EQ(nav->viewBySpecs().records(), (RvNavRecords{1, 2}));
    nav->SETSYNCREC();
    nav->INITVIEW(1);
    nav->UPDATEVIEW();
    nav->SYNCVIEW(false);
    EXPECT_EQ(nav->viewByTerms().selectedTerm(), "01");
    EXPECT_EQ(nav->viewByTerms().records(), (RvNavRecords{1, 2}));
    // Row 2 is record 2 again, so the selection has survived both changes of view.
    EXPECT_EQ(nav->ASELECTED(), std::vector<int>{2});
}

TEST_F(RvNavTest, ASyncRecordWhoseTermIsNotInTheTreeChangesNothing) {
    records({{"01020010", "01", 1}, {"01020010", "09", 1}});
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    ASSERT_TRUE(nav->viewByTerms().SELECTTERM("01"));
    nav->UPDATEVIEW();
    // Set directly instead of through SETSYNCREC(), as no list row leads to this record: the tree
    // knows only 01 and 02, not "09".
    nav->ISYNCREC = 2;
    EXPECT_TRUE(nav->SYNCVIEW(true));
    EXPECT_EQ(nav->viewByTerms().selectedTerm(), "01");
    EXPECT_EQ(nav->viewByTerms().records(), RvNavRecords{1});
    // Term and list stay, but the selection of row 1 made by UPDATEVIEW() is gone, although
    // SYNCVIEW reported success.
    EXPECT_TRUE(nav->ASELECTED().empty());
    // A comment line (a search hit) selects its term but no row.
    nav.reset();
    // Becomes record 3, as the table already holds two. The navigator was released first because
    // records() needs the table exclusively.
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
    // The steps build on each other: DISPLAYTITEL() lists the title's positions, SETPOS() takes
    // over the chosen one, and UPDATEVIEW() fetches its records.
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
    // Record 4 has term "0", shown as "<ohne>"; record 5 has "02", which SetUp named "Küche".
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

TEST_F(RvNavTest, ASyncRecordWhosePositionWasDeletedSelectsItsTitleOnly) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    nav->INITVIEW(2);
    // Starts on another title, so that the change to 0102 can be seen.
    ASSERT_TRUE(nav->viewBySpecs().SELECTTITLE("0103"));
    nav->ISYNCREC = 6;
    // Record 6 names 01020090, which is not in the position table. Its title 0102 still gets
    // selected, but the result is false.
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
    // Two rows are selected, but only record 2 carries drawing data, hence one data set.
    ASSERT_EQ(data.IDATASETS(), 1);
    EXPECT_EQ(data.dataSets().front()->_XAHANDLES, std::vector<std::string>{"1A"});
}

TEST_F(RvNavTest, SearchByOzByTextAndContinued) {
    standardRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    // Searches on the navigator's own table handle, so moving that handle moves the point from
    // which SEEK() goes on.
    RVNAVSEEK seek(*nav->OMASSEN()->ODB(), nullptr, nullptr, *nav->OLV());
    struct Case {
        const char* text;
        bool byOz;
        std::vector<std::uint32_t> hits;
    } cases[] = {
        {"1.2.20", true, {4, 5}},
        {"1.2", true, {1, 2, 3, 4, 5, 6}},
        {"dose-7", false, {4, 5}},
        {"unterputz", false, {4, 5}},
        {"leitung", false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        seek.SETSEEKMODE(*nav->OOZMASKE(), c.text);
        // The mode follows from the text and the mask: "1.2" reads as an OZ, "dose-7" does not,
        // despite its digit.
        EXPECT_EQ(seek._XLOZ, c.byOz);
        seek._XCSEEKTEXT = c.text;
        // Forgets the text of the previous round, so that this search counts as a new one.
        seek.setLastText({});
        std::vector<std::uint32_t> hits;
        nav->OMASSEN()->ODB()->goTop();
        // For the box at the end of the range, which ends the loop below; one answer per round is
        // enough.
        navgt::queueAnswer(gui::IDOK);
        while (seek.SEEK()) {
            hits.push_back(seek._XIREC);
            // Puts the handle on the hit, from where the next SEEK() continues.
            nav->OMASSEN()->ODB()->goTo(seek._XIREC);
        }
        // The order in which hits arrive is not part of this check, only which records are found.
        std::sort(hits.begin(), hits.end());
        EXPECT_EQ(hits, c.hits);
        ASSERT_FALSE(navgt::shownBoxes().empty());
        EXPECT_NE(navgt::shownBoxes().back().text.find("Ende des Suchbereiches."), std::string::npos);
        // The next search starts at the top again.
        EXPECT_TRUE(seek.SEEK());
    }
    seek._XCSEEKTEXT = "";
    // Without a search text SEEK() shows a box and returns false, so the answer has to be waiting
    // before the call.
    navgt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(seek.SEEK());
    EXPECT_NE(navgt::shownBoxes().back().text.find("Es wurde kein Suchtext angegeben."), std::string::npos);
}
