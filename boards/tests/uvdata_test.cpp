// The circuit table: inserting with renumbering, record images for copy and
// cut, deleting, the structure notices, a refused lock while renumbering,
// the circuit list and the tables a new project gets.
#include "boards/tests/board_fixture.h"

#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::boards;
using board_test::Circuit;
namespace stdfs = std::filesystem;

namespace {

// Tests the table object on its own, without the distribution manager's window. uv() opens the
// table on first use, so circuits can be added before it exists; after a call the tests compare
// the records, and the boxes shown, with what they expect. Where a lock has to be refused, a
// second handle on the same table holds it.
class CircuitTable : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        system_ = boardSystem();
        // uv() takes the mask out of this system without a check, so a missing one has to end the
        // set-up here, which also keeps the test body from running.
        ASSERT_TRUE(system_);
        symbols_ = fake.makeSymbolData("1P");
    }
    // Closes the circuit table before the base class cleans up the project it lies in.
    void TearDown() override {
        uv_.reset();
        BoardEnv::TearDown();
    }
    UVDATA& uv() {
        // The last argument goes in front of a symbol name when its data is looked up, "/lib1p"
        // and "\Abgang\LS1" giving "/lib1p\Abgang\LS1".
        if (!uv_) uv_ = std::make_unique<UVDATA>(system_->_XOOZMASK.get(), symbols_.get(), "1P", "/lib1p");
        return *uv_;
    }
    // The board 001 with three circuits and one circuit of UV 2.
    void threeCircuits() {
        // These become records 1 to 4 in this order, and the tests that lock or index a record
        // rely on it. Only circuit 2 has a line link, 5 and 0101, to show whether a copy drops it;
        // the circuit of 002 shows that work on 001 leaves other boards alone.
        addCircuits({{"001", 1, 7, "\\Abgang\\LS1", "L1", 1, 1, "001000101"},
                     {"001", 2, 8, "", "L2", 2, 1, "001000102", "", false, 5, "0101"},
                     {"001", 3, 9, "", "L3", 3, 1, "001000103"},
                     {"002", 1, 1, "", "L1", 1, 1, "002000101"}});
    }

    // uv_ holds plain pointers into the two members declared before it. Members are destroyed in
    // reverse order, so it goes first in any case; keep it last.
    classification::OYOSYSTEMPTR system_;
    std::shared_ptr<OXVDATA> symbols_;
    std::unique_ptr<UVDATA> uv_;
};

// A circuit's OZ is the board padded to seven characters and the position in four digits. The page
// sits in the middle of a page OZ, before its last two digits, and loses its leading zeros:
// 001001203 gives 12.
TEST_F(CircuitTable, OzForms) {
    EXPECT_EQ(uv().FORMATSTRUCTOZ("001"), "001    ");
    EXPECT_EQ(uv().BUILDOZ("00101", 12), "00101  0012");
    EXPECT_EQ(uv().EXTRACTSTRUCTFROMOZ("00101  0012"), "00101");
    EXPECT_EQ(UVDATA::EXTRACTPAGEFROMOBOZ3("001001203"), "12");
    EXPECT_EQ(UVDATA::EXTRACTPAGEFROMOBOZ3(""), "");
}

TEST_F(CircuitTable, InsertIntoAnEmptyBoardTakesPositionOne) {
    std::string s = "00102";
    EXPECT_EQ(uv().INSREC(s, "", false), circuitOz("00102", 1));
    // The board is passed by reference and comes back padded to seven characters.
    EXPECT_EQ(s, "00102  ");
    EXPECT_EQ(records("OBOZ1,STRKRNR,GLF"), (std::vector<std::string>{"00102  0001|1|1"}));
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores only. The position in newOz is text and is converted in the test.
struct InsertCase {
    const char* name;
    int current;  // position of the current circuit, 0 none
    bool before;
    const char* newOz;  // position of the new circuit
    std::vector<std::string> after;
};

class CircuitInsert : public CircuitTable, public ::testing::WithParamInterface<InsertCase> {};

// The circuits behind the new one move up by one position. AfterTheSecond puts a copy of number 8
// at position 3 as number 9, and the old third circuit goes to 4 but keeps its number 9, so
// numbers may repeat. The page OZs of the old circuits of 001 are emptied, while the new record
// keeps the one it was copied from.
TEST_P(CircuitInsert, RenumbersTheBoardOnly) {
    const InsertCase& c = GetParam();
    threeCircuits();
    std::string s = "001";
    // An empty OZ means there is no current circuit; the new one then goes behind the last, with
    // number 1 and nothing copied.
    const std::string current = c.current ? circuitOz("001", c.current) : std::string();
    EXPECT_EQ(uv().INSREC(s, current, c.before), circuitOz("001", std::atoi(c.newOz)));
    EXPECT_EQ(records(), c.after);
}

// Rows: OBOZ1|STRKRNR|OBOZ2 in record order; the new record last.
INSTANTIATE_TEST_SUITE_P(Cases, CircuitInsert,
                         ::testing::Values(InsertCase{"AfterTheLast",
                                                      3,
                                                      false,
                                                      "4",
                                                      {"001    0001|7|", "001    0002|8|", "001    0003|9|",
                                                       "002    0001|1|002000101", "001    0004|10|001000103"}},
                                           InsertCase{"BeforeTheFirst",
                                                      1,
                                                      true,
                                                      "1",
                                                      {"001    0002|7|", "001    0003|8|", "001    0004|9|",
                                                       "002    0001|1|002000101", "001    0001|8|001000101"}},
                                           InsertCase{"AfterTheSecond",
                                                      2,
                                                      false,
                                                      "3",
                                                      {"001    0001|7|", "001    0002|8|", "001    0004|9|",
                                                       "002    0001|1|002000101", "001    0003|9|001000102"}},
                                           InsertCase{"WithNoneBehindTheLast",
                                                      0,
                                                      false,
                                                      "4",
                                                      {"001    0001|7|", "001    0002|8|", "001    0003|9|",
                                                       "002    0001|1|002000101", "001    0004|1|"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The position has four digits, so 9999 is the most a board can take. One more is refused with a
// box and an empty list; exactly 9999 passes without a box, which is why only one is counted.
TEST_F(CircuitTable, MoreThan9999CircuitsAreRefused) {
    std::string s = "00102";
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_TRUE(uv().INSERTRECORDS("", s, 10000, false).empty());
    EXPECT_EQ(uv().INSERTRECORDS("", s, 9999, false).size(), 9999u);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("9999"), std::string::npos);
}

TEST_F(CircuitTable, InsertedCopyIsNotLinkedToALine) {
    threeCircuits();
    std::string s = "001";
    const std::string oz = uv().INSREC(s, circuitOz("001", 2), false);
    EXPECT_EQ(oz, circuitOz("001", 3));
    // The new record is the last in the table. Number 8 became 9 and phase L2 was copied, but line
    // number 5 and line OZ 0101 were not.
    EXPECT_EQ(records("OBOZ1,STRKRNR,STRKRNRI,OZI,PHASE").back(), "001    0003|9|0||L2");
}

TEST_F(CircuitTable, ARefusedLockWhileRenumberingChangesNothing) {
    threeCircuits();
    // The object has to be built before the other handle takes its lock, so that the refusal meets
    // the renumbering and not the opening.
    uv();
    dbf::Table other;
    ASSERT_TRUE(other.open(proj + "/UVDATA1P.DBF", dbf::Share::Shared));
    // Record 3 is the last circuit of 001. Inserting before the first has to move all three, so
    // this one lock stands in the way of both calls.
    ASSERT_TRUE(other.rlock(3));
    gui::test::queueAnswer(gui::IDNO);  // no retry, twice
    gui::test::queueAnswer(gui::IDNO);
    std::string s = "001";
    EXPECT_TRUE(uv().INSERTRECORDS(circuitOz("001", 1), s, 2, true).empty());
    EXPECT_EQ(uv().INSREC(s, circuitOz("001", 1), true), "");
    other.close();
    // Even the circuits that were free to lock keep their position and their page OZ, so a refused
    // insert leaves no half-renumbered board.
    EXPECT_EQ(records(), (std::vector<std::string>{"001    0001|7|001000101", "001    0002|8|001000102",
                                                   "001    0003|9|001000103", "002    0001|1|002000101"}));
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("gesperrt"), std::string::npos);
}

TEST_F(CircuitTable, PasteAsCopyOrCutKeepsOrDropsTheLineLink) {
    threeCircuits();
    // An OZ that is not found is passed over, so two OZs give one image. The last argument makes
    // the difference between cut and copy: false keeps the line link in the image, true empties
    // it.
    const auto cut = uv().GETCLIPBOARDDATA({circuitOz("001", 2), "missing"}, false);
    const auto copy = uv().GETCLIPBOARDDATA({circuitOz("001", 2)}, true);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(common::trimSpaces(data::GETARRAYFIELDVAL(cut[0], "OZI").textOr()), "0101");
    EXPECT_EQ(data::GETARRAYFIELDVAL(copy[0], "STRKRNRI").numberOr(-1), 0);

    std::string s = "002";
    // INSERTRECORDS answers the OZs the pasted circuits will have and moves the present one back
    // by two, from position 1 to 3. PASTERECORDS then puts the images at these OZs in the same
    // order, so both lists need the same length.
    const auto ozs = uv().INSERTRECORDS(circuitOz("002", 1), s, 2, true);
    EXPECT_EQ(ozs, (std::vector<std::string>{circuitOz("002", 1), circuitOz("002", 2)}));
    ASSERT_TRUE(uv().PASTERECORDS(ozs, {cut[0], copy[0]}));
    // Pasting keeps number 8 in both circuits, unlike INSREC, which counts up from the circuit it
    // copies.
    const auto rows = records("OBOZ1,STRKRNR,STRKRNRI,OZI,OBOZ2");
    EXPECT_EQ(rows[3], "002    0003|1|0||");  // moved behind the pasted ones
    EXPECT_EQ(rows[4], "002    0001|8|5|0101|001000102");
    EXPECT_EQ(rows[5], "002    0002|8|0||001000102");
}

// A disk that refuses the new record: the paste says so, answers failure
// and the board keeps its circuits.
TEST_F(CircuitTable, PasteOnAFullDiskAnswersFailure) {
    threeCircuits();
    // The image is read while the disk still works, so only the writing can fail.
    const auto images = uv().GETCLIPBOARDDATA({circuitOz("001", 2)}, true);
    ASSERT_EQ(images.size(), 1u);
    const auto before = records();
    gui::test::queueAnswer(gui::IDOK);
    // The fault is lifted right after the one call under test and before the first check, because
    // the checks read files themselves.
    fs::failCalls(ENOSPC, 1, -1);
    const bool pasted = uv().PASTERECORDS({circuitOz("002", 2)}, images);
    fs::clearFault();
    EXPECT_FALSE(pasted);
    // The box names the table, the circuit and the full disk.
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    const std::string box = gui::test::shownBoxes()[0].text;
    EXPECT_NE(box.find("UVDATA1P.DBF: " + common::trimSpaces(circuitOz("002", 2))), std::string::npos) << box;
    EXPECT_NE(box.find(app::writeFailureReason(ENOSPC)), std::string::npos) << box;
    // Dropping the object closes its table first, so the comparison shows what really remained in
    // the file.
    uv_.reset();
    EXPECT_EQ(records(), before);
}

// The list is worked through in order and nothing is undone: position 2 is deleted, 9 is not
// found, and 3 is never reached. An answer of false can therefore come with circuits already gone.
// The circuit left over keeps position 3; deleting does not close the gap.
TEST_F(CircuitTable, DeleteStopsAtAnOzNotFound) {
    threeCircuits();
    EXPECT_TRUE(uv().DELETERECORDS({circuitOz("001", 1)}));
    EXPECT_FALSE(uv().DELETERECORDS({circuitOz("001", 2), circuitOz("001", 9), circuitOz("001", 3)}));
    EXPECT_EQ(records("OBOZ1"), (std::vector<std::string>{"001    0003", "002    0001"}));
}

// The first further symbol goes to SYM2 and the rest to AVSYM, each followed by a line break. The
// line number 5 and the page OZ are not part of the edit and have to survive it. For an OZ that is
// not in the table the answer is false.
TEST_F(CircuitTable, SaveWritesTheEditedFieldsOnly) {
    threeCircuits();
    CircuitValues v;
    v.number = 12;
    v.symbol = "\\Abgang\\LS3";
    v.phase = "L1L2L3";
    v.power = 2.5;
    v.factor = 0.8;
    v.gap = 4;
    v.furtherSymbols = {"\\K\\A", "\\K\\B", "\\K\\C"};
    v.busbarLink = "00101";
    ASSERT_TRUE(uv().SAVEREC(circuitOz("001", 2), v));
    EXPECT_EQ(records("OBOZ1,STRKRNR,FNAME,PHASE,GAP,SYM2,AVSYM,OBOZ3,STRKRNRI,OBOZ2")[1],
              "001    0002|12|\\Abgang\\LS3|L1L2L3|4|\\K\\A|\\K\\B\r\n\\K\\C\r\n|00101|5|001000102");
    EXPECT_FALSE(uv().SAVEREC(circuitOz("001", 9), v));
}

// ---- notices

struct NoticeCase {
    const char* name;
    // The cases use 1 for a deleted structure, 2 for a changed OZ, 3 for a duplicated structure
    // and 4 for duplicated data.
    std::int16_t type;
    const char* oldOz;
    const char* newOz;
    std::vector<std::string> after;  // OBOZ1|OBOZ3|OBOZ2
};

class CircuitNotice : public CircuitTable, public ::testing::WithParamInterface<NoticeCase> {};

// The four circuits cover what a notice about 00101 can touch: a link to it from another board, a
// circuit directly in it, one in its part 0010101, and one in 002 that has to stay as it is.
TEST_P(CircuitNotice, FollowsTheStructure) {
    const NoticeCase& c = GetParam();
    addCircuits({{"001", 1, 1, "", "L1", 1, 1, "001000101", "00101"},
                 {"00101", 1, 2, "", "L1", 1, 1, "001000201"},
                 {"0010101", 1, 3},
                 {"002", 1, 4}});
    using classification::OYOBNOTIFICATION;
    uv().PROCESSOBNOTIFICATIONS({std::make_shared<OYOBNOTIFICATION>(c.type, c.oldOz, c.newOz, "OBOZ1")}, Value());
    EXPECT_EQ(records("OBOZ1,OBOZ3,OBOZ2"), c.after);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// Deleting takes the circuits of 00101 and its part away and empties the link to it. A changed OZ
// is replaced at the front, so 0010101 becomes 0010301, and the link follows. Duplicating appends
// copies for the whole branch, while the link stays with the original. The last case adds no
// circuit. The page OZs end up empty in each case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircuitNotice,
    ::testing::Values(NoticeCase{"Deleted", 1, "00101", "", {"001    0001||", "002    0001||"}},
                      NoticeCase{"OzChanged",
                                 2,
                                 "00101",
                                 "00103",
                                 {"001    0001|00103|", "00103  0001||", "00103010001||", "002    0001||"}},
                      NoticeCase{"Duplicated",
                                 3,
                                 "00101",
                                 "00109",
                                 {"001    0001|00101|", "00101  0001||", "00101010001||", "002    0001||",
                                  "00109  0001||", "00109010001||"}},
                      NoticeCase{"DataDuplicatedOnlyExact",
                                 4,
                                 "002",
                                 "003",
                                 {"001    0001|00101|", "00101  0001||", "00101010001||", "002    0001||"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Emptying the page OZs does not hang on a notice: the call itself does it, on every board.
TEST_F(CircuitTable, AnEmptyNoticeListStillEmptiesThePageOzs) {
    threeCircuits();
    uv().PROCESSOBNOTIFICATIONS({}, Value());
    for (const auto& r : records("OBOZ2")) EXPECT_EQ(r, "");
}

// Moving circuits to a new OZ is not all or nothing, unlike an insert. The first one moves, the
// locked second one stays on 00101, and both unchangedCircuits() and the second box name it. No
// declines another try at the lock, and OK closes the report.
TEST_F(CircuitTable, ACircuitLeftOnItsOldOzIsReported) {
    addCircuits({{"00101", 1, 1}, {"00101", 2, 2}});
    uv();
    dbf::Table other;
    ASSERT_TRUE(other.open(proj + "/UVDATA1P.DBF", dbf::Share::Shared));
    ASSERT_TRUE(other.rlock(2));
    gui::test::queueAnswer(gui::IDNO);
    gui::test::queueAnswer(gui::IDOK);
    using classification::OYOBNOTIFICATION;
    uv().PROCESSOBNOTIFICATIONS(
        {std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KOZCHANGED, "00101", "00103", "OBOZ1")}, Value());
    other.close();
    EXPECT_EQ(records("OBOZ1"), (std::vector<std::string>{"00103  0001", "00101  0002"}));
    EXPECT_EQ(uv().unchangedCircuits(), (std::vector<std::string>{"00101  0002"}));
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(gui::test::shownBoxes()[1].text.find("00101  0002"), std::string::npos);
}

// ---- page of a structure

TEST_F(CircuitTable, SeekBlattNotesThePageOnTheFirstCircuit) {
    threeCircuits();
    std::string s = "001";
    // The first circuit has the page OZ 001000101, which gives page 1. The second argument is
    // written to PLINKFROM of that same record.
    EXPECT_EQ(uv().SEEKBLATT(s, "7"), "1");
    EXPECT_EQ(records("PLINKFROM")[0], "7");
    s = "00102";
    // A board without circuits has no page, and the answer is empty.
    EXPECT_EQ(uv().SEEKBLATT(s), "");
}

// ---- the circuit list

class ListDialog : public gui::Dialog {
public:
    // A small window with a real list control. adopt puts an OXLV in place of LVATTRIBS, so that
    // get() can hand it out as that type.
    ListDialog() : Dialog(nullptr, "ATTLISTPAGEWIN") { adopt<app::OXLV>("LVATTRIBS"); }
    app::OXLV& lv() { return get<app::OXLV>("LVATTRIBS"); }
};

TEST_F(CircuitTable, ListRowsAndSelection) {
    addCircuits({{"001", 1, 7, "\\Abgang\\LS1", "L1", 2, 0.5},
                 {"001", 2, 8, "", "L1L2L3", 1, 1},
                 {"001", 3, 9, "\\Einspeisung\\E1", "L2"},
                 {"001", 4, 0, "Seite12", "", 0, 0, "", "", true},
                 {"001", 5, 3, "\\Kopplung\\K1"},
                 {"001", 6, 3, "\\Abgang\\Unbekannt"}});
    ListDialog d;
    ASSERT_TRUE(uv().SETUPLV(d.lv()));
    std::string s = "001";
    ASSERT_TRUE(uv().DATA2LV(s, d.lv()));
    ASSERT_EQ(d.lv().itemCount(), 6);
    // Without a wish for a selection the last row is selected.
    EXPECT_EQ(d.lv().selectedItems(), std::vector<int>{6});
    const auto row = [&](int no) {
        const auto* it = d.lv().itemRef(no);
        return std::to_string(it->image) + "|" + it->text("UVDATA_STRKRNR") + "|" + it->text("UVDATA_PHASE") + "|" +
               it->text("UVDATA_SYMBOL") + "|" + it->text("UVDATA_LEISTUNGINST");
    };
    // The installed power is power times factor, here 2 x 0.5 = 1.00.
    EXPECT_EQ(row(1), "2|7|L1|LS1|1.00");
    // A circuit without a symbol shows a placeholder and the same image 4 as row 6, whose symbol
    // is at least named.
    EXPECT_EQ(row(2), "4|8|L1,L2,L3|<undefiniert>|1.00");
    EXPECT_EQ(row(3), "1|9|L2|E1|0.00");
    EXPECT_EQ(row(4), "5|||Seite12|0");
    EXPECT_EQ(row(5), "3|3|L1|K1|0.00");
    EXPECT_EQ(row(6), "4|3|L1|Unbekannt|0.00");
    EXPECT_EQ(dynamic_cast<board_test::FakeSymbolData&>(*symbols_).asked.front(), "/lib1p\\Abgang\\LS1");

    std::vector<gui::ListViewItem> items = {*d.lv().item(1), *d.lv().item(2)};
    // Adds the installed power of the two rows, 1.00 + 1.00.
    EXPECT_DOUBLE_EQ(uv().BUILDLEISTUNGSUMMEFROMLVITEMS(items), 2.0);
    EXPECT_EQ(uv().GETOZSFROMLVITEMS(items), (std::vector<std::string>{circuitOz("001", 1), circuitOz("001", 2)}));

    // An OZ selects its own row and one that is not in the list selects nothing, while a row
    // number below 1 ends up at row 1.
    uv().DATA2LV(s, d.lv(), CircuitSelection(circuitOz("001", 3)));
    EXPECT_EQ(d.lv().selectedItems(), std::vector<int>{3});
    uv().DATA2LV(s, d.lv(), CircuitSelection(std::string("001    0042")));
    EXPECT_TRUE(d.lv().selectedItems().empty());
    uv().DATA2LV(s, d.lv(), CircuitSelection(-3));
    EXPECT_EQ(d.lv().selectedItems(), std::vector<int>{1});
    s = "00102";
    // A board without circuits answers false but still clears the list, so no rows of the board
    // shown before remain.
    EXPECT_FALSE(uv().DATA2LV(s, d.lv()));
    EXPECT_EQ(d.lv().itemCount(), 0);
}

// ---- the project check

TEST_F(CircuitTable, ANewProjectGetsCircuitTablesAndBoardStructures) {
    const std::string fresh = (root / "projects" / "P2").string();
    stdfs::create_directories(fresh);
    data::TableCheckDirs dirs;
    dirs.master = md.string();
    // The check runs on a folder of its own that is still empty, so every table found there
    // afterwards was made by it.
    dirs.project = fresh;
    dirs.cable = dirs.eib = md.string();
    data::CREATEDBF((md / "CABLE.DBF").string(), data::layouts::cableStartup());
    ASSERT_TRUE(data::CADCHECK_DATABASES(dirs));
    for (const char* f :
         {"UVDATA1P.DBF", "UVDATA1P.DBT", "UVDATA3P.DBF", "UVDATA3P.DBT", "UVSTRUCT1P.DBF", "UVSTRUCT3P.DBF"})
        EXPECT_TRUE(stdfs::exists(fresh + "/" + f)) << f;
    // The folder is given explicitly; without it the object would open the tables of the fixture's
    // own project.
    UVDATA opened(system_->_XOOZMASK.get(), symbols_.get(), "3P", "", fresh);
    EXPECT_EQ(opened._XSIRC, 0);
    // A field position above 0 means that the new table has the field.
    EXPECT_EQ(opened._XODB()->fieldPos("ATTVALS") > 0, true);
}

// The fixture's project has no table for 3P. The constructor cannot return an error, so the
// failure is left in _XSIRC, and callers have to look at it before using the object.
TEST_F(CircuitTable, AMissingTableFailsTheObject) {
    gui::test::queueAnswer(gui::IDCANCEL);
    gui::test::queueAnswer(gui::IDNO);
    // Takes the reported failure and does nothing with it, so the test can go on to look at
    // _XSIRC.
    gui::test::setFailureHandler([](const std::string&) {});
    UVDATA missing(system_->_XOOZMASK.get(), symbols_.get(), "3P", "");
    EXPECT_EQ(missing._XSIRC, -1);
}

}  // namespace
