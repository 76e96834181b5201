/*
 * Runs OYOBSDB against small DBF tables built afresh for each test, covering lookup, insert,
 * delete, move, duplicate, merge, the edit session, macros and the write into a reference table.
 * The fixture supplies one table shared by two systems and opens the lists on system 001. Tests
 * change data through a list, then check it either through that list or by rereading the table
 * after the list is closed or destroyed. Table keys carry the system prefix, while lookups such as
 * SEEKOB take the key without it.
 */
#include "classification/oyobsdb.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "class_fixture.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "views_fixture.h"

namespace tamo::classification {
namespace {

using classif_test::Rec;
namespace sfs = std::filesystem;

// Mask 112233 gives system 001 three levels of two digits, so 010102 lies below 0101, which lies
// below 01. Item 09 "Fix" is defined here and is absent from kDbRecords, which lets the tests see
// the list add it.
const char* kDbDefinition =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Ordnungsbegriffe\r\n"
    "LEVEL1ClassID=30\r\nLEVEL2ClassID=31\r\nLEVEL3ClassID=33\r\n"
    "DATAOZ1=09\r\nDATADESCR1=Fix\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=1122\r\nDescr=Andere\r\n";

// Seven records belong to system 001 and one to 002. The stored key is prefix plus item key:
// "0010102" is item 0102 of system 001. Several tests depend on these counts, so a new record
// changes their expected numbers.
const std::vector<Rec> kDbRecords = {
    {"00101", "A", "", "", ""},   {"0010101", "B", "", "", ""},   {"001010101", "C", "", "", "d"},
    {"0010102", "D", "", "", ""}, {"001010201", "E", "", "", ""}, {"001010202", "F", "", "", ""},
    {"00102", "G", "", "", ""},   {"00201", "Fremd", "", "", ""},
};

class DbListTest : public classif_test::ClassTest {
protected:
    // The old TEMP value is copied into a string before setenv, because the pointer from getenv
    // may not survive the change. hadTemp_ separates an unset variable from an empty one, so
    // TearDown can restore either state. Redirecting TEMP puts the KXOBEDIT working files below
    // the test's own directory.
    void SetUp() override {
        ClassTest::SetUp();
        const char* old = std::getenv("TEMP");
        oldTemp_ = old ? old : "";
        hadTemp_ = old != nullptr;
        sfs::create_directories(dir_ / "temp");
        setenv("TEMP", (dir_ / "temp").c_str(), 1);
        systems_ = std::make_unique<OYOSYSTEMS>(writeFile("OYOS.INI", kDbDefinition));
        system_ = systems_->GETOSYSTEMBYINDEX(1);
        table_ = makeTable("KXOBS.DBF", kDbRecords);
    }
    void TearDown() override {
        if (hadTemp_)
            setenv("TEMP", oldTemp_.c_str(), 1);
        else
            unsetenv("TEMP");
        ClassTest::TearDown();
    }
    // A multiset keeps duplicate keys, so comparing two snapshots also reveals a record that was
    // written twice. Descriptions are dropped; tests that need them compare records() directly.
    std::multiset<std::string> ozs(const std::string& file) const {
        std::multiset<std::string> out;
        for (const auto& [oz, descr] : records(file)) out.insert(oz);
        return out;
    }
    std::string temp(const std::string& name) const { return (dir_ / "temp" / name).string(); }

    std::unique_ptr<OYOSYSTEMS> systems_;
    OYOSYSTEMPTR system_;
    std::string table_, oldTemp_;
    bool hadTemp_ = false;
};

// Prepends the system prefix, so callers pass the short key: "0310" becomes "0010310".
OYOB item(const OYOSYSTEMPTR& s, const std::string& oz, const std::string& descr = {}) {
    return OYOB(s, s->_XCOZ + oz, descr);
}

// Opening the list adds 09 to the eight stored records, giving 9. The second list opens the same
// table and must find the item already there, so the count stays 9.
TEST_F(DbListTest, FixedItemAppendedOnceAndReadOnly) {
    {
        OYOBSDB list(table_, system_);
        ASSERT_EQ(list._XSIRC, 0);
        const auto fixed = list.SEEKOB("09");
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->_XCDESCR, "Fix");
        EXPECT_TRUE(fixed->_XLREADONLY);
        EXPECT_FALSE(list.SEEKOB("01")->_XLREADONLY);
        EXPECT_EQ(list.IHOWMANY(), 9);
    }
    {
        OYOBSDB again(table_, system_);
        EXPECT_EQ(again.IHOWMANY(), 9);
    }
    EXPECT_EQ(ozs(table_).count("00109"), 1u);
}

TEST_F(DbListTest, LookupIterationAndDisplay) {
    OYOBSDB list(table_, system_);
    // Only direct children are returned, without the system prefix but padded with trailing
    // blanks, so a comparison with a bare "0101" would fail.
    EXPECT_EQ(list.GETCHILDRENOZS("01"), (std::vector<std::string>{"0101                ", "0102                "}));
    EXPECT_TRUE(list.GETCHILDRENOZS("05").empty());
    std::vector<std::string> seen;
    // Iteration yields full keys and stops at the system boundary: seven records plus 09 make 8,
    // whereas IHOWMANY also counts the record of system 002.
    for (list.GOTOP(); !list.ISEOF(); list.SKIP()) seen.push_back(list.GETOBOZ());
    EXPECT_EQ(seen.back(), "00109");  // the other system's record ends the list
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(list.GETDISPLAYSTRING("0"), "<ohne>");
    EXPECT_EQ(list.GETDISPLAYSTRING("", true), "");
    // Descriptions of the levels 01, 0101 and 010101 are joined from the top down. An unknown key
    // is shown instead in its external notation within angle brackets.
    EXPECT_EQ(list.GETDISPLAYSTRING("010101"), "A,B,C");
    EXPECT_EQ(list.GETDISPLAYSTRING("0307"), "<" + system_->_XOOZMASK->TITELOZINTERN2EXTERN("0307") + ">");
    // Indexes start at 1, and one beyond the end gives null.
    EXPECT_EQ(list.GETOBBYINDEX(1)->_XCOZ, "01");
    EXPECT_EQ(list.GETOBBYINDEX(50), nullptr);
}

TEST_F(DbListTest, InsertObsAddsParentAndCopies) {
    OYOBSDB list(table_, system_);
    OYOB parentless = item(system_, "0310", "Neu");
    // Three items at a step of 10 produce 0310, 0320 and 0330. Parent 03 did not exist and is
    // created with an empty description.
    ASSERT_TRUE(list.INSERTOBS(parentless, 3, 10));
    EXPECT_EQ(list.SEEKOB("03")->_XCDESCR, "");
    for (const char* oz : {"0310", "0320", "0330"}) EXPECT_EQ(list.SEEKOB(oz)->_XCDESCR, "Neu") << oz;
    EXPECT_FALSE(list.INSERTOBS(parentless));
    // 0320 is taken, so the whole request is refused and 0321 is not created either.
    EXPECT_FALSE(list.INSERTOBS(item(system_, "0320", "Y"), 2, 1));
    EXPECT_FALSE(list.THISOBEXISTS("0321"));
    ASSERT_TRUE(list.INSERTOBS(item(system_, "0305", "X"), 3, 5, true));  // 0310 exists among the copies: skipped
    EXPECT_EQ(list.SEEKOB("0310")->_XCDESCR, "Neu");
    EXPECT_EQ(list.SEEKOB("0315")->_XCDESCR, "X");
}

TEST_F(DbListTest, DeleteObRemovesSubTree) {
    OYOBSDB list(table_, system_);
    // With these flags only 0101 itself goes and its child 010101 stays behind. The default call
    // below takes the whole sub-tree, including that orphan.
    ASSERT_TRUE(list.DELETEOB({"0101"}, false, true));
    EXPECT_FALSE(list.THISOBEXISTS("0101"));
    EXPECT_TRUE(list.THISOBEXISTS("010101"));
    // The unknown key 77 neither fails the call nor adds a notification. Two are expected in
    // total, one for 0101 and one for 01, however many descendants went with it.
    ASSERT_TRUE(list.DELETEOB({"01", "77"}));
    for (const char* oz : {"01", "010101", "0102", "010202"}) EXPECT_FALSE(list.THISOBEXISTS(oz)) << oz;
    EXPECT_TRUE(list.THISOBEXISTS("02"));
    ASSERT_EQ(list.ANOTIFICATIONS().size(), 2u);
    EXPECT_EQ(list.ANOTIFICATIONS()[1]->_XSITYPE, OYOBNOTIFICATION::KDELETED);
    EXPECT_EQ(list.ANOTIFICATIONS()[1]->_XCDBFIELD, "OBOZ1");
}

TEST_F(DbListTest, ChangeObMovesChildren) {
    OYOBSDB list(table_, system_);
    // Children keep their last level under the new parent: 010201 becomes 010501 and 010202
    // becomes 010502. The whole move reports a single notification, for the top item.
    ASSERT_TRUE(list.CHANGEOB(*list.SEEKOB("0102"), item(system_, "0105", "D neu")));
    EXPECT_FALSE(list.THISOBEXISTS("0102"));
    EXPECT_EQ(list.SEEKOB("0105")->_XCDESCR, "D neu");
    EXPECT_EQ(list.SEEKOB("010501")->_XCDESCR, "E");
    EXPECT_EQ(list.SEEKOB("010502")->_XCDESCR, "F");
    EXPECT_FALSE(list.THISOBEXISTS("010201"));
    ASSERT_EQ(list.ANOTIFICATIONS().size(), 1u);
    EXPECT_EQ(list.ANOTIFICATIONS()[0]->_XSITYPE, OYOBNOTIFICATION::KOZCHANGED);
    EXPECT_EQ(list.ANOTIFICATIONS()[0]->_XCOZOLD, "0102");
    EXPECT_EQ(list.ANOTIFICATIONS()[0]->_XCOZNEW, "0105");
}

TEST_F(DbListTest, ChangeObRefusesUsedOrInnerOz) {
    std::multiset<std::string> before;
    {
        OYOBSDB list(table_, system_);
        // The snapshot is taken after the list has opened once, so it already contains the added
        // 09. Taken earlier, it would differ from the final state even if all changes were
        // refused. INITRUNTIME reopens the list after CLOSE.
        list.CLOSE();
        before = ozs(table_);
        ASSERT_TRUE(list.INITRUNTIME());
        const auto old = list.SEEKOB("0102");
        EXPECT_FALSE(list.CHANGEOB(*old, item(system_, "0101")));    // in use
        EXPECT_FALSE(list.CHANGEOB(*old, item(system_, "010203")));  // inside its own sub-tree
        EXPECT_FALSE(list.CHANGEOB(item(system_, "0177"), item(system_, "0178")));
        EXPECT_TRUE(list.ANOTIFICATIONS().empty());
        EXPECT_EQ(list.SEEKOB("0101")->_XCDESCR, "B");
    }
    EXPECT_EQ(ozs(table_), before);
}

TEST_F(DbListTest, DupObCopiesAndRefusesOwnSubTree) {
    OYOBSDB list(table_, system_);
    // The target 0103 lies inside the source 01, so nothing may be copied.
    EXPECT_FALSE(list.DUPOB("01", "0103", true));
    EXPECT_TRUE(list.ANOTIFICATIONS().empty());
    EXPECT_FALSE(list.THISOBEXISTS("0103"));
    // Suppresses only the data field in the copies: 030101 keeps description "C" but has no data,
    // while the source 010101 retains "d".
    list._XLDONOTCOPYDATA = true;
    ASSERT_TRUE(list.DUPOB("01", "03", true));
    for (const char* oz : {"03", "0301", "030101", "0302", "030201", "030202", "01", "010101"})
        EXPECT_TRUE(list.THISOBEXISTS(oz)) << oz;
    EXPECT_EQ(list.SEEKOB("030101")->_XCDESCR, "C");
    EXPECT_EQ(list.SEEKOB("030101")->_XUDATA.textOr(), "");
    EXPECT_EQ(list.SEEKOB("010101")->_XUDATA.textOr(), "d");
    ASSERT_EQ(list.ANOTIFICATIONS().size(), 1u);
    EXPECT_EQ(list.ANOTIFICATIONS()[0]->_XSITYPE, OYOBNOTIFICATION::KDUPLICATED);
}

TEST_F(DbListTest, DupObOntoAnOzInUseIsRefused) {
    std::multiset<std::string> before;
    {
        OYOBSDB list(table_, system_);
        list.CLOSE();
        before = ozs(table_);
        ASSERT_TRUE(list.INITRUNTIME());
        // 02 exists: its copy would be a second "00102".
        EXPECT_FALSE(list.DUPOB("01", "02", true));
        EXPECT_TRUE(list.ANOTIFICATIONS().empty());
    }
    EXPECT_EQ(ozs(table_), before);
    {
        // 03 does not, but 0301 does: a copy of 0101 would double it.
        OYOBSDB list(table_, system_);
        // A plain insert would also create parent 03, and the refusal below could then come from
        // 03 itself instead of from 0301.
        ASSERT_TRUE(list.INSERTOBS(item(system_, "0301"), 1, 1, true, true));
        list.CLOSE();
        before = ozs(table_);
        ASSERT_TRUE(list.INITRUNTIME());
        EXPECT_FALSE(list.DUPOB("01", "03", true));
    }
    EXPECT_EQ(ozs(table_), before);
}

TEST_F(DbListTest, MergeKeepsExistingAndSkipsOtherSystems) {
    sfs::create_directories(dir_ / "rev");
    const std::string other = makeTable(
        "rev/KXOBS.DBF",
        {{"00101", "A anders", "", "", ""}, {"00104", "Neu", "S", "", "x"}, {"00205", "Fremd neu", "", "", ""}});
    OYOBSDB target(table_, system_);
    OYOBSDB source(other, system_);
    ASSERT_TRUE(target.MERGEOBS(source, true, true));
    // Merging a second time must add nothing: 04 is present by then, and the count of "00104" at
    // the end has to remain 1.
    ASSERT_TRUE(target.MERGEOBS(source, true, true));
    EXPECT_EQ(target.SEEKOB("01")->_XCDESCR, "A");
    EXPECT_EQ(target.SEEKOB("04")->_XCSHORTCUT, "S");
    EXPECT_EQ(target.SEEKOB("04")->_XUDATA.textOr(), "x");
    target.CLOSE();
    EXPECT_EQ(ozs(table_).count("00205"), 0u);
    EXPECT_EQ(ozs(table_).count("00104"), 1u);
}

TEST_F(DbListTest, TerminateEditWithoutSaveRestoresNothingChanged) {
    std::vector<std::pair<std::string, std::string>> before;
    {
        OYOBSDB list(table_, system_);
        list.CLOSE();
        before = records(table_);
        ASSERT_TRUE(list.INITRUNTIME());
        // The edit session runs in the order PREPAREEDIT, INITEDIT, TERMINATEEDIT. The first
        // leaves no open database, the second opens working copies in TEMP, and the last closes
        // and removes them. Until then the changes touch only the copies, so ending with false
        // leaves the original records as they were.
        ASSERT_TRUE(list.PREPAREEDIT());
        EXPECT_EQ(list.ODB(), nullptr);
        ASSERT_TRUE(list.INITEDIT());
        EXPECT_TRUE(sfs::exists(temp("KXOBEDIT.DBF")));
        EXPECT_TRUE(sfs::exists(temp("KXOBEDIT.NTX")));
        list.DELETEOB({"01"});
        list.INSERTOBS(item(system_, "05", "Neu"));
        EXPECT_FALSE(list.THISOBEXISTS("01"));
        ASSERT_TRUE(list.TERMINATEEDIT(false));
        EXPECT_EQ(list.ODB(), nullptr);
    }
    EXPECT_EQ(records(table_), before);
    for (const char* f : {"KXOBEDIT.DBF", "KXOBEDIT.DBT", "KXOBEDIT.NTX"}) EXPECT_FALSE(sfs::exists(temp(f))) << f;
}

TEST_F(DbListTest, TerminateEditWithSaveCopiesBack) {
    {
        OYOBSDB list(table_, system_);
        ASSERT_TRUE(list.PREPAREEDIT());
        ASSERT_TRUE(list.INITEDIT());
        list.DELETEOB({"02"});
        ASSERT_TRUE(list.TERMINATEEDIT(true));
    }
    const auto after = ozs(table_);
    EXPECT_EQ(after.count("00102"), 0u);
    EXPECT_EQ(after.count("00201"), 1u);  // other systems untouched
    EXPECT_EQ(after.size(), 8u);          // 7 + fixed item + other system - 1
    EXPECT_FALSE(sfs::exists(temp("KXOBEDIT.DBF")));
}

TEST_F(DbListTest, MacrosWithTheListsKinds) {
    OYOBSDB list(table_, system_);
    OYOB target = item(system_, "010201", "alt");
    // Ten placeholders joined by nine dashes. The last four expand to nothing, which accounts for
    // the four dashes ending the expected text. ($D) yields the stored "E", not the "alt" passed
    // in.
    target._XCMACRO = "($D1)-($D2)-($D)-($N3)-($3)-($H1)-($L)-($U0)-($+1)-($S0)";
    list.GOTOP();
    // Moves off the first record so that a cursor displaced by the macro's own lookups would show
    // up in the comparison below.
    list.SKIP(2);
    const std::string at = list.GETOBOZ();
    ASSERT_TRUE(list.EVALUATEMACRO(target));
    EXPECT_EQ(target._XCDESCR, "A-D-E-001-1-1----");  // D takes the stored item; U, +, L are not known here
    EXPECT_EQ(list.GETOBOZ(), at);
    list._XLNOMACROS = true;
    OYOB untouched = item(system_, "0101", "bleibt");
    untouched._XCMACRO = "($N)";
    list.EVALUATEMACRO(untouched);
    EXPECT_EQ(untouched._XCDESCR, "bleibt");
}

TEST_F(DbListTest, Tv2DbRefusesReadOnlyItem) {
    writeFile("REFS.DBF", "");
    sfs::remove(path("REFS.DBF"));
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(path("REFS.DBF"), {{"OBOZ1", 'C', 20, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.commit());
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.commit());
    }
    app::OXDBSERVERPTR refs;
    ASSERT_TRUE(app::OOPEN_DBF(path("REFS.DBF"), "", false, refs, true));
    OYOBSDB list(table_, system_);
    views_fixture::ItemViews dlg;
    auto& lb = dlg.adopt<gui::ListBox>("LBITEMS");
    lb.addItem("Fix", "09");
    lb.addItem("B", "0101");
    // List box positions count from 1, so this selects the read-only item 09. The call is refused
    // and the field stays blank; selecting 0101 afterwards succeeds and stores the key without the
    // prefix 001.
    lb.setCurrentItemNo(1);
    EXPECT_FALSE(list.TV2DB(lb, *refs, {1, 2}));
    refs->goTo(1);
    EXPECT_EQ(refs->getString("OBOZ1", true), "");
    lb.setCurrentItemNo(2);
    EXPECT_TRUE(list.TV2DB(lb, *refs, {1, 2}));
    refs->goTo(2);
    EXPECT_EQ(refs->getString("OBOZ1", true), "0101");
}

}  // namespace
}  // namespace tamo::classification
