// Schematic output of a board: page layout, the job file, the drawing-list
// entries of the pages, page insertion and the labelling dialog.
#include "boards/tests/board_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/oysetup.h"
#include "boards/schematicsetup.h"
#include "boards/uvman.h"
#include "boards/uvpagesetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/dwgman.h"
#include "drawings/dwgsetindex.h"
#include "drawings/oxdwg.h"
#include "platform/automation/bus.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/faultloop.h"
#include "testsupport/forklimit.h"

using namespace tamo;
using namespace tamo::boards;
using board_test::Circuit;
namespace stdfs = std::filesystem;

namespace {

// OZMask=1112233 gives the three levels three, two and two digits, so a board is 001, a busbar
// 00101 and a sub-busbar has seven digits. OBOZ1 pads the number to those seven places before its
// four-digit count ("001    0001"). OZ=001 is the system's own number, which the structure table
// puts in front of the board's.
const char* kSystem =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nDescr=Verteilungen\r\nLevels=3\r\nOZMask=1112233\r\n"
    "LEVEL1Descr=Verteilung\r\nLEVEL2Descr=Sammelschiene\r\nLEVEL3Descr=Untersammelschiene\r\n"
    "[UVMan]\r\nSLIDEFACTOR=1\r\n"
    "[Links]\r\nPagePrefix=Bl.\r\nDynamic=0\r\n";

// INSMINX and INSMAXX bound the row in which circuits are placed: 20 to 120, so 100 wide. The
// expected X values and page breaks in the layout tests all follow from these two numbers and the
// symbol widths. This section must stay last in the string, because tests append further [Symbols]
// keys to it.
const char* kSymbols =
    "[Symbols]\r\nSymComponents=Komponenten\r\nINSMINX=20\r\nINSMAXX=120\r\nINSY=50\r\n"
    "SymL1=\\Phase\\L1\r\nSymL2=\\Phase\\L2\r\nSymL3=\\Phase\\L3\r\n"
    "SymRahmen=\\Rahmen\\Rahmen1\r\nLayerRahmen=RAHMEN\r\nInsRahmenX=0\r\nInsRahmenY=0\r\n"
    "SymSchriftfeld=\\Rahmen\\SF1\r\nLayerSchriftfeld=SF\r\nInsSchriftfeldX=200\r\nInsSchriftfeldY=5\r\n"
    "LayerSym=SYM\r\nLayerComponent=KOMP\r\nVSymOffset=10\r\n";

// A section of its own, added on request. With it the front page takes page 1 and the circuit
// pages start at page 2.
const char* kFrontPage = "[FrontPage]\r\nSym=\\Rahmen\\Deckblatt\r\nInsX=0\r\nInsY=0\r\n";

// The window is created on first use, not in SetUp, so that a test can first write its settings,
// circuits and symbols. The helpers that change tables open them exclusively and are called before
// dlg() opens the window.
class UvGen : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        settings(false);
        using tamo::boards::OXVDATA;
        // An entry gives the symbol type, the number of phases, the attribute codes and then the
        // width. With width 40 two of these circuits fit on the 100 wide row. The frame, title
        // block and front page have no circuit type and supply only codes for labelling.
        fake.symbols["\\Abgang\\LS1"] = {OXVDATA::KSS1, 1, {1000, 1001}, 40, 5};
        fake.symbols["\\Kopplung\\K1"] = {OXVDATA::KSS1_2, 3, {1000}, 40, 0};
        fake.symbols["\\Rahmen\\Rahmen1"] = {OXVDATA::KSSNONE, 1, {1200, 1132, 1133, 1083}};
        fake.symbols["\\Rahmen\\SF1"] = {OXVDATA::KSSNONE, 1, {1200, 1201}};
        fake.symbols["\\Rahmen\\Deckblatt"] = {OXVDATA::KSSNONE, 1, {1200, 1202}};
    }
    // The window goes first, while the GUI test state and the project directory it works with
    // still exist.
    void TearDown() override {
        dlg_.reset();
        gui::test::reset();
        BoardEnv::TearDown();
    }
    // Rewrites the whole INI, so a later call replaces what SetUp wrote. It has to come before the
    // first dlg() of the test.
    void settings(bool frontPage) { writeOxvIni(std::string(kSystem) + kSymbols + (frontPage ? kFrontPage : "")); }
    UVMANDIALOG& dlg() {
        if (!dlg_) dlg_ = std::make_unique<UVMANDIALOG>(nullptr, false, "1P");
        return *dlg_;
    }
    app::OXLVHK& lv() { return dlg().get<app::OXLVHK>("LVDATA"); }
    std::string errorLine() { return dlg().errorLine()->caption(); }
    // Setting the tree item and calling the handler are two steps: the handler is what makes the
    // window follow the newly selected board.
    void showBoard(const std::string& oz) {
        dlg().get<app::OYTREEVIEW>("TVSTRUCT").selectItem(oz);
        dlg().TREEVIEWSELECTIONCHANGED();
    }
    // Writes further fields of the record at `recno`.
    void patch(std::uint32_t recno, const std::vector<std::pair<std::string, std::string>>& fields) {
        // `recno` is the physical record number, which follows the order of the rows given to
        // addCircuits, counted from 1. A failed ASSERT in here leaves only this helper; the test
        // goes on with the failure recorded.
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", dbf::Share::Exclusive));
        t.goTo(recno);
        for (const auto& [name, value] : fields) {
            // Values arrive as text and are converted by the field's own type. For a logical field
            // just "T" means true; any other text stores false.
            if (t.field(t.fieldPos(name)).type == 'M')
                EXPECT_TRUE(t.putMemo(name, value));
            else if (t.field(t.fieldPos(name)).type == 'N')
                EXPECT_TRUE(t.putNumber(name, tamo::num::leadingNumber(value)));
            else if (t.field(t.fieldPos(name)).type == 'L')
                EXPECT_TRUE(t.putLogical(name, value == "T"));
            else
                EXPECT_TRUE(t.putString(name, value));
        }
        EXPECT_TRUE(t.commit());
    }
    void boardData(const std::string& oz, const std::string& data) {
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/UVSTRUCT1P.DBF", dbf::Share::Exclusive));
        // The table holds the system number in front of the board number, so board "001" is found
        // as "001001". The data memo alternates lines of code and value: "1200\r\nNeubau\r\n"
        // gives code 1200 the value Neubau.
        for (t.goTop(); !t.eof(); t.skip(1))
            if (common::trimSpaces(t.getString("OZ")) == "001" + oz) {
                EXPECT_TRUE(t.putMemo("DATA", data));
                EXPECT_TRUE(t.commit());
            }
    }
    std::string storedBoardData(const std::string& oz) {
        dbf::Table t;
        EXPECT_TRUE(t.open(proj + "/UVSTRUCT1P.DBF", dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (common::trimSpaces(t.getString("OZ")) == "001" + oz) return t.getMemo("DATA");
        return "<none>";
    }

    std::unique_ptr<UVMANDIALOG> dlg_;
};

// ---- page layout --------------------------------------------------------------------------------

struct LayoutCase {
    // Becomes the suffix of the generated test name, so it may hold letters and digits only.
    const char* name;
    bool frontPage;
    std::vector<std::string> expected;  // OBOZ2|X|PHASE
};

class UvGenLayout : public UvGen, public ::testing::WithParamInterface<LayoutCase> {};

// The first two circuits stand at 20 and 60. The third would start at 100 and end at 140, past
// 120, so it opens the next page at 20 again. OBOZ2 is board, four-digit page and two-digit place:
// 001 0001 02 is the second circuit of page 1. The phases rotate on across the page break: L3
// opens page 2 and L1 follows.
TEST_P(UvGenLayout, FourCircuitsOfWidthFortyOnAHundredMillimetreRow) {
    settings(GetParam().frontPage);
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1", ""},
                 {"001", 2, 2, "\\Abgang\\LS1", ""},
                 {"001", 3, 3, "\\Abgang\\LS1", ""},
                 {"001", 4, 4, "\\Abgang\\LS1", ""}});
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    EXPECT_EQ(errorLine(), "Verteilung zur Ausgabe vorbereitet.");
    EXPECT_EQ(records("OBOZ2,X,PHASE"), GetParam().expected);
}

// Both cases expect the same X values and phases; the front page just moves the page number up by
// one.
INSTANTIATE_TEST_SUITE_P(
    Pages, UvGenLayout,
    ::testing::Values(
        LayoutCase{"NoFrontPage", false, {"001000101|20|L1", "001000102|60|L2", "001000201|20|L3", "001000202|60|L1"}},
        LayoutCase{"FrontPage", true, {"001000201|20|L1", "001000202|60|L2", "001000301|20|L3", "001000302|60|L1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A new level starts a new page, and an inserted drawing takes a page to itself. Busbar 00101
// therefore spreads over pages 2, 3 and 4, although its two circuits would fit on one, and 00102
// follows on page 5.
TEST_F(UvGen, APageInsertionSplitsABusbar) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"},
                 {"00101", 1, 1, "\\Abgang\\LS1"},
                 {"00101", 2, 0, "EINF_Schema", "", 0, 0, "", "", true},
                 {"00101", 3, 2, "\\Abgang\\LS1"},
                 {"00102", 1, 1, "\\Abgang\\LS1"}});
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    EXPECT_EQ(records("OBOZ1,OBOZ2"),
              (std::vector<std::string>{"001    0001|001000101", "00101  0001|001000201", "00101  0002|001000301",
                                        "00101  0003|001000401", "00102  0001|001000501"}));
    // The cross references run over the five pages.
    EXPECT_EQ(dlg().lastPage(), "5");
}

// The inserted page is the first entry of the level and takes page 1. The circuit after it must
// open page 2 and not use the free space of the page just begun.
TEST_F(UvGen, AnInsertionOpeningItsLevelKeepsTheCircuitsOffItsPage) {
    addCircuits({{"001", 1, 0, "EINF_Schema", "", 0, 0, "", "", true}, {"001", 2, 1, "\\Abgang\\LS1"}});
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    EXPECT_EQ(records("OBOZ2"), (std::vector<std::string>{"001000101", "001000201"}));
}

TEST_F(UvGen, AManualBreakAndAGapEndThePage) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}, {"001", 2, 2, "\\Abgang\\LS1"}, {"001", 3, 3, "\\Abgang\\LS1"}});
    patch(1, {{"FF", "T"}, {"GAP", "5"}});
    patch(2, {{"GAP", "60"}});
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    // FF: the next starts at 20 + 5; 25 + 40 + 60 passes 120: the third at 20 + 60.
    EXPECT_EQ(records("OBOZ2,X"), (std::vector<std::string>{"001000101|20", "001000201|25", "001000301|80"}));
}

// The circuits are laid out in order and the run stops at the first one it cannot place. List rows
// count from 1, so selected row 2 is the circuit without a symbol.
TEST_F(UvGen, ACircuitWithoutSymbolIsSelectedAndStopsThePreparation) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}, {"001", 2, 2, ""}, {"001", 3, 3, "\\Abgang\\LS1"}});
    EXPECT_FALSE(dlg().PBGEN());
    EXPECT_EQ(errorLine(), "Fehler: Kein Schaltbild.");
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{2});
    // What was laid out before the failure stays.
    EXPECT_EQ(records("OBOZ2"), (std::vector<std::string>{"001000101", "", ""}));
}

// Type KSS1_2 makes the second circuit a coupling, which needs the busbar it leads to. Its record
// names none, so the preparation ends there with that row selected.
TEST_F(UvGen, ACouplingWithoutBusbarLinkStopsThePreparation) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}, {"001", 2, 2, "\\Kopplung\\K1", "L1L2L3"}});
    EXPECT_FALSE(dlg().PBGEN());
    EXPECT_EQ(errorLine(), "Fehler: Fehlender Querverweis.");
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{2});
}

// Another workstation (a process of its own) holds one circuit, and the
// user gives up waiting for it: the preparation stops there, names the
// circuit and never says the board is prepared; the next circuit does not
// take the held one's slot. A held inserted page stops it the same way.
TEST_F(UvGen, ACircuitAnotherWorkstationHoldsStopsThePreparation) {
    // The same steps run for an ordinary circuit and for an inserted page; both must stop at a
    // held record.
    for (const bool inserted : {false, true}) {
        SCOPED_TRACE(inserted ? "inserted page" : "circuit");
        // Empties the list of shown boxes, so that the count of two below covers this pass alone.
        gui::test::reset();
        dlg_.reset();
        addCircuits({{"001", 1, 1, "\\Abgang\\LS1"},
                     inserted ? Circuit{"001", 2, 0, "EINF_Schema", "", 0, 0, "", "", true}
                              : Circuit{"001", 2, 2, "\\Abgang\\LS1"},
                     {"001", 3, 3, "\\Abgang\\LS1"}});
        // The window is open before the other workstation takes the circuit.
        dlg();
        // The pipes fix the order between the two processes. Over `ready` the child reports that
        // it holds the lock, and over `go` the parent tells it to end. Without the first, the
        // preparation could run before the record is locked.
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child opens the table itself, so that the lock belongs to its own process. It
            // reports 'n' if the open or the lock fails, which ends the test instead of letting it
            // pass with no lock held.
            dbf::Table other;
            const char c = other.open(proj + "/UVDATA1P.DBF", dbf::Share::Shared) && other.rlock(2) ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            char x;
            (void)!::read(go[0], &x, 1);
            // Ends the child without running the test framework's exit handlers or this scope's
            // destructors a second time. The operating system drops the record lock with the
            // process.
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ASSERT_EQ(c, 'y');
        // Answers are taken in the order queued: the first declines to wait for the lock, the
        // second closes the box that names the record.
        gui::test::queueAnswer(gui::IDNO);  // no retry
        gui::test::queueAnswer(gui::IDOK);
        EXPECT_FALSE(dlg().PBGEN());
        (void)!::write(go[1], "x", 1);
        // The child must be gone before the second preparation below, because its exit is what
        // frees the record.
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
        EXPECT_NE(errorLine(), "Verteilung zur Ausgabe vorbereitet.");
        const auto& boxes = gui::test::shownBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(boxes[0].text.find("gesperrt"), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[1].text.find("Der Datensatz ist gesperrt:"), std::string::npos) << boxes[1].text;
        // This is the circuit's OBOZ1: board 001 padded to seven places, then number 0002.
        EXPECT_NE(boxes[1].text.find("001    0002"), std::string::npos) << boxes[1].text;
        const auto slots = records("OBOZ2");
        ASSERT_EQ(slots.size(), 3u);
        EXPECT_EQ(slots[1], "");
        EXPECT_EQ(slots[2], "") << "the next circuit took the held one's slot";
        EXPECT_EQ(lv().selectedItems(), std::vector<int>{2});
        // Released, the same preparation runs through.
        ASSERT_TRUE(dlg().PBGEN()) << errorLine();
        EXPECT_EQ(errorLine(), "Verteilung zur Ausgabe vorbereitet.");
        // The window has to close its tables before the exclusive open. The zap empties the table,
        // so that the next pass numbers its records from 1 again and rlock(2) meets its second
        // circuit.
        dlg_.reset();
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", dbf::Share::Exclusive));
        ASSERT_TRUE(t.zap());
    }
}

// Every call of the preparation's writes fails in turn, as on a full disk:
// a failed run never says the board is prepared and its box names the file
// and the reason; the run with no failure left prepares the board.
TEST_F(UvGen, EveryWriteOfThePreparationFailsInTurn) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}, {"001", 2, 2, "\\Abgang\\LS1"}, {"001", 3, 3, "\\Abgang\\LS1"}});
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    // Taken from a run without a fault; the later runs are measured against this layout.
    const auto prepared = records("OBOZ2,X,PHASE,ATTVALS");
    long failed = 0, successes = 0, withoutReason = 0, retried = 0;
    // Has no upper bound of its own. It ends at the first n larger than the number of file calls a
    // preparation makes, when no fault is injected and the run must succeed.
    for (long n = 1;; ++n) {
        // Boxes, answers and the remembered write failure are cleared for each run. Otherwise an
        // earlier run's box or reason could be taken for this one's.
        gui::test::reset();
        gui::test::queueAnswer(gui::IDOK);
        fs::clearWriteFailure();
        fs::failCalls(ENOSPC, n);
        const bool done = dlg().PBGEN();
        // Read before the fault is cleared. The clearing in turn comes before records(), so that
        // the file access of the checks cannot be hit by the fault.
        const long injected = fs::faultsInjected();
        fs::clearFault();
        if (injected == 0) {
            EXPECT_TRUE(done) << errorLine();
            EXPECT_EQ(errorLine(), "Verteilung zur Ausgabe vorbereitet.");
            EXPECT_EQ(records("OBOZ2,X,PHASE,ATTVALS"), prepared);
            break;
        }
        ++failed;
        // A write tried again another way may still end in a whole layout.
        if (done) {
            ++retried;
            // Success despite an injected fault is accepted only when the table holds the complete
            // layout; anything else counts as a falsely reported success.
            if (records("OBOZ2,X,PHASE,ATTVALS") != prepared) {
                ++successes;
                ADD_FAILURE() << "call " << n << ": prepared, not all written";
            }
            continue;
        }
        EXPECT_NE(errorLine(), "Verteilung zur Ausgabe vorbereitet.");
        const auto& boxes = gui::test::shownBoxes();
        // A failed run must show exactly one box, holding both the full-disk text and a path
        // inside the project.
        if (boxes.size() != 1 || boxes[0].text.find("Der Datenträger ist voll.") == std::string::npos ||
            boxes[0].text.find(proj) == std::string::npos) {
            ++withoutReason;
            ADD_FAILURE() << "call " << n << ": " << (boxes.empty() ? std::string("no box") : boxes[0].text) << " / "
                          << errorLine();
        }
        ASSERT_LT(n, 500);
    }
    std::printf(
        "board preparation: %ld calls failed in turn (%ld tried again and written whole), %ld successes "
        "reported falsely, %ld boxes without file or reason\n",
        failed, retried, successes, withoutReason);
}

// A window whose tables did not open prepares nothing and does not fail.
TEST_F(UvGen, AWindowWithoutItsTablesCannotPrepare) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}});
    stdfs::remove(proj + "/UVDATA1P.DBF");
    // A directory under the table's name makes the open fail even though the name exists, and no
    // table file can be created in its place.
    stdfs::create_directory(proj + "/UVDATA1P.DBF");
    // These answer the boxes that opening the window and preparing may raise. The test checks only
    // the outcome, not how many there were.
    gui::test::queueAnswer(gui::IDNO);
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(dlg().PBGEN());
    EXPECT_NE(errorLine(), "Verteilung zur Ausgabe vorbereitet.");
}

// The table does hold a circuit, but it belongs to board 001. Choosing 002 shows that the message
// depends on the selected board and not on an empty table.
TEST_F(UvGen, ABoardWithoutCircuitsSaysSo) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}});
    showBoard("002");
    EXPECT_FALSE(dlg().PBGEN());
    EXPECT_EQ(errorLine(), "Aktuelle Verteilung enthält keine Abgänge.");
}

TEST_F(UvGen, CircuitsNamingOneDetailMakeOneDetailPage) {
    // kSymbols ends inside [Symbols], so the two appended keys fall into that section. DetailOZ=99
    // places the details under 00199.
    writeOxvIni(std::string(kSystem) + kSymbols + "DetailOZ=99\r\nSymDetails=Details\r\n");
    fake.symbols["\\Abgang\\LD"] = {tamo::boards::OXVDATA::KSS1, 1, {1000, 1280}, 40, 0};
    // Code 1280 names the detail. "D1" and "D1 " differ only by a trailing blank and must give one
    // entry, so three circuits yield the two details D1 and D2.
    addCircuits({{"001", 1, 1, "\\Abgang\\LD", "", 0, 1, "", "", false, 0, "", "1000\r\n\r\n1280\r\nD1\r\n"},
                 {"001", 2, 2, "\\Abgang\\LD", "", 0, 1, "", "", false, 0, "", "1000\r\n\r\n1280\r\nD1 \r\n"},
                 {"001", 3, 3, "\\Abgang\\LD", "", 0, 1, "", "", false, 0, "", "1000\r\n\r\n1280\r\nD2\r\n"},
                 // A detail entry of an earlier run goes.
                 {"00199", 7, 0, "Details\\Alt"}});
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    const auto rows = records("OBOZ1,FNAME,OBOZ2");
    // Three circuits and two details; the old "Details\\Alt" row is gone and the new rows count
    // from 0001. The circuits fill pages 1 and 2, so the details share page 3 in places 01 and 02.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], "00199  0001|Details\\D1|001000301");
    EXPECT_EQ(rows[4], "00199  0002|Details\\D2|001000302");
    // The details structure was made below the board.
    ASSERT_TRUE(dlg().structure()->SEEKOB("00199"));
    EXPECT_EQ(dlg().structure()->SEEKOB("00199")->_XCDESCR, "Details");
    // The tree shown again follows the user's choice of board as before.
    const int circuits = lv().itemCount();
    ASSERT_GT(circuits, 0);
    showBoard("002");
    EXPECT_EQ(lv().itemCount(), 0);
    showBoard("001");
    EXPECT_EQ(lv().itemCount(), circuits);
}

// ---- the job file -------------------------------------------------------------------------------

class UvGenJob : public UvGen {
protected:
    void SetUp() override {
        UvGen::SetUp();
        settings(true);
        makeStructure({{"001", "UV 1", "UV1"}, {"00101", "SS 1", "SS1"}, {"002", "UV 2", "UV2"}});
        boardData("001", "1200\r\nNeubau\r\n1201\r\nPlaner\r\n1202\r\nDeckblatt\r\n");
        addCircuits({{"001", 1, 1, "\\Abgang\\LS1", "", 0, 1, "", "", false, 0, "", "1000\r\nF1\r\n1001\r\nKüche\r\n"},
                     {"00101", 1, 6, "\\Abgang\\LS1"},
                     {"00101", 2, 7, "\\Abgang\\LS1"},
                     {"00101", 3, 0, "EINF_Schema", "", 0, 0, "", "", true}});
        // Record 3 is the second circuit of 00101. The empty middle line in AVSYM covers a value
        // list with a gap, whose third entry must keep its place.
        patch(3, {{"SYM1", "\\Komponenten\\FI"}, {"AVSYM", "A\r\n\r\nC"}});
    }
    // Replaces the project path by a fixed mark, so that the text can be compared with a stored
    // file wherever the tests run. A missing file reads as "<missing>" and shows up as such in the
    // failed comparison.
    std::string job() {
        // The job file is in the Windows code page, the project's path in it too.
        std::string text = fs::readFile(proj + "/GENJOB.TQX").value_or("<missing>");
        // An umlaut in the path is two bytes in UTF-8 and one in CP1252, so a search for the
        // unconverted path would miss it.
        const std::string written = cp::fromUtf8(proj, cp::CodePage::CP1252);
        for (std::size_t at; (at = text.find(written)) != std::string::npos;)
            text.replace(at, written.size(), "<PROJ>");
        return text;
    }
};

TEST_F(UvGenJob, GoldenJobFileOfASmallBoard) {
    // The job file is written from the pages and places that the preparation stored, so PBGEN
    // comes before WRITEJOBFILE.
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    std::vector<std::string> pages;
    std::string base;
    ASSERT_TRUE(dlg().WRITEJOBFILE(pages, base));
    // The base name is the board's description and the drawing type "1P"; each page adds a
    // four-digit number to it.
    EXPECT_EQ(base, "UV 1_1P");
    const std::string golden =
        fs::readFile(std::string(TAMO_SOURCE_DIR) + "/boards/tests/fixtures/GENJOB_UV1.TQX").value_or("<missing>");
    EXPECT_EQ(job(), golden);
    EXPECT_EQ(pages, (std::vector<std::string>{proj + "/UV 1_1P_0001", proj + "/UV 1_1P_0002", proj + "/UV 1_1P_0003",
                                               proj + "/UV 1_1P_0004"}));
    // Each page's busbar went to the value history for 1080 and 1081.
    EXPECT_NE(std::find(fake.history->stored.begin(), fake.history->stored.end(), "1081=SS1"),
              fake.history->stored.end());
}

TEST_F(UvGenJob, WithoutFrontPageAndTitleBlockTheFirstCircuitPageIsPageOne) {
    std::string symbols = kSymbols;
    // Cuts the one line that names the title block and leaves its layer and position keys, so the
    // missing symbol alone must switch the block off.
    symbols.erase(symbols.find("SymSchriftfeld"), std::string("SymSchriftfeld=\\Rahmen\\SF1\r\n").size());
    writeOxvIni(std::string(kSystem) + symbols);
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    std::vector<std::string> pages;
    std::string base;
    ASSERT_TRUE(dlg().WRITEJOBFILE(pages, base));
    const std::string text = job();
    // rfind with position 0 can match only at the very start, so this tests how the text begins
    // without searching the rest.
    EXPECT_EQ(text.rfind("**REQUEST\r\n1P\r\n**DRAWING\r\nUV 1_1P_0001\r\n**BLOCK\r\n\\Rahmen\\Rahmen1\r\n", 0), 0u)
        << text;
    EXPECT_EQ(text.find("SF1"), std::string::npos) << text;
    EXPECT_EQ(pages.size(), 3u);
}

// A page file is the base name, an underscore, exactly four digits and .DWG, in any letter case.
// Number 0007 goes although the board now has four pages. The kept names each break one part of
// that: no number, five digits, a board described as "UV 1_1P X", another extension.
TEST_F(UvGenJob, OnlyThisBoardsOldPageFilesAreDeleted) {
    const std::vector<std::string> gone = {"UV 1_1P_0001.DWG", "uv 1_1p_0007.dwg"};
    const std::vector<std::string> kept = {"UV 1_1P_Legende.DWG", "UV 1_1P_00012.DWG", "UV 1_1P X_1P_0001.DWG",
                                           "UV 1_1P_0001.BAK"};
    for (const auto& f : gone) lang_test::writeAll(stdfs::path(proj) / f, "x");
    for (const auto& f : kept) lang_test::writeAll(stdfs::path(proj) / f, "x");
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    std::vector<std::string> pages;
    std::string base;
    ASSERT_TRUE(dlg().WRITEJOBFILE(pages, base));
    for (const auto& f : gone) EXPECT_FALSE(stdfs::exists(stdfs::path(proj) / f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(stdfs::exists(stdfs::path(proj) / f)) << f;
}

// The slash, the colon and both quotation marks each become an underscore, while the blank stays.
// The double underscore before 1P is the closing quotation mark followed by the separator. With no
// description the board number is used.
TEST_F(UvGen, PageBaseNameFromDescriptionOrOz) {
    makeStructure({{"001", "UV1/1P: \"Nord\"", "UV1"}, {"002", "", "UV2"}});
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}});
    EXPECT_EQ(dlg().PAGEBASENAME(), "UV1_1P_ _Nord__1P");
    showBoard("002");
    EXPECT_EQ(dlg().PAGEBASENAME(), "002_1P");
}

// ---- drawing-list entries -----------------------------------------------------------------------

const char* kDwgmanIni =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Zeichnungsgruppen\r\n"
    "APPDATACOUNT=2\r\nAPPDATA1KEY=1P_GROUP\r\nAPPDATA1VAL=02\r\nAPPDATA2KEY=3P_GROUP\r\nAPPDATA2VAL=03\r\n";

// The INI assigns group 02 to 1P drawings. The entries of a board therefore go into a group of
// their own below it, seen in the tests as 0201.
class UvGenPlanList : public UvGen {
protected:
    void SetUp() override {
        UvGen::SetUp();
        for (const char* n : {"DWGMAN.INI", "DWGMAN.INI.R4.3"}) lang_test::writeAll(md / n, kDwgmanIni);
        ASSERT_TRUE(data::CHECK_PLAN_LIS(proj));
        data::CHECKDBFSTRUCTURE(proj + "/PLAN_LIS.DBF", data::layouts::planLisWanted());
        ASSERT_TRUE(data::CHECKKXOBS(proj + "/DWGMAN.DBF"));
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/DWGMAN.DBF", dbf::Share::Exclusive));
        // Both groups named in the INI must exist in the table. Group 03 also shows that the
        // board's new group is put under 02 and nowhere else.
        for (const char* oz : {"02", "03"}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", std::string("001") + oz));
            EXPECT_TRUE(t.putString("DESCR", std::string("Gruppe ") + oz));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // Three pages: each circuit ends its page.
        addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}, {"001", 2, 2, "\\Abgang\\LS1"}, {"001", 3, 3, "\\Abgang\\LS1"}});
        patch(1, {{"FF", "T"}});
        patch(2, {{"FF", "T"}});
    }
    void planRow(const std::string& art, int nr, const std::string& fname) {
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("ART", art));
        EXPECT_TRUE(t.putNumber("NR", nr));
        EXPECT_TRUE(t.putString("OZ", "02"));
        EXPECT_TRUE(t.putString("FNAME", fname));
        EXPECT_TRUE(t.commit());
        t.close();
        // The row was appended without the index being open, so an existing index would not
        // contain it. With the file gone it has to be built anew from the table.
        stdfs::remove(proj + "/PLAN_LIS.NTX");
    }
    // The set-index dialog closes, or takes sheet and count first.
    bool run(const std::string& sheet = {}, const std::string& of = {}) {
        // The handler is registered beforehand, because the dialog runs inside WRITEPLANLIS. It
        // copies both strings, since the driver keeps it after this function has returned.
        gui::test::onDialog("DWGXMANSETINDEXDIALOG", [sheet, of](gui::Dialog& d) {
            auto& s = dynamic_cast<drawings::DWGXMANSETINDEXDIALOG&>(d);
            if (!sheet.empty()) {
                s.basePage()->get<gui::Edit>("SLEBLATT").setText(sheet);
                s.basePage()->get<gui::Edit>("SLEVON").setText(of);
                s.basePage()->press("PBSAVE");
            }
            d.press("PBCLOSE");
        });
        if (!dlg().PBGEN()) return false;
        // Returns the result of entering the pages; a failed preparation has already returned
        // false, so no entries are attempted for a board without a layout.
        return dlg().WRITEPLANLIS(dlg().PAGEBASENAME());
    }
    // "ART-NR|FNAME|IST/VON|OZ" of every visible row.
    std::vector<std::string> plan() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(proj + "/PLAN_LIS.DBF", dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1)) {
            auto n = [&](const char* f) { return std::to_string(static_cast<int>(t.getNumber(f))); };
            out.push_back(t.getString("ART", true) + "-" + n("NR") + "|" + t.getString("FNAME", true) + "|" + n("IST") +
                          "/" + n("VON") + "|" + t.getString("OZ", true));
        }
        return out;
    }
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(proj + "/DWGMAN.DBF", dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1)) out.push_back(t.getString("OZ", true) + " " + t.getString("DESCR", true));
        return out;
    }
};

TEST_F(UvGenPlanList, AFirstRunCreatesThePagesAndASecondReusesThem) {
    planRow("1P", 1, "UV 2_1P_0001");
    ASSERT_TRUE(run()) << errorLine();
    // Another board's drawing holds number 1, so the three pages take 2 to 4. IST/VON counts
    // within the board instead: 1/3, 2/3, 3/3.
    const std::vector<std::string> first = {"1P-1|UV 2_1P_0001|0/0|02", "1P-2|UV 1_1P_0001|1/3|0201",
                                            "1P-3|UV 1_1P_0002|2/3|0201", "1P-4|UV 1_1P_0003|3/3|0201"};
    EXPECT_EQ(plan(), first);
    EXPECT_EQ(groups(), (std::vector<std::string>{"00102 Gruppe 02", "0010201 UV 1", "00103 Gruppe 03"}));
    ASSERT_TRUE(dlg().keptDrawing());
    EXPECT_EQ(dlg().keptDrawing()->_XCPHYSICALNAME, "UV 1_1P_0003");
    EXPECT_EQ(gui::test::shownDialogs(), std::vector<std::string>{"DWGXMANSETINDEXDIALOG"});
    // The title-block data of every page for the CAD side.
    const std::string zv = fs::readFile(app::appObject()->CTEMP() + "/ZV.CAD").value_or("<missing>");
    for (const char* section : {"[1P-0002]", "[1P-0003]", "[1P-0004]"})
        EXPECT_NE(zv.find(section), std::string::npos) << section << "\n" << zv;
    EXPECT_EQ(zv.find("[1P-0001]"), std::string::npos) << zv;

    // The second run finds its rows by file name: no new numbers are given and no second group
    // appears.
    ASSERT_TRUE(run()) << errorLine();
    EXPECT_EQ(plan(), first);
    EXPECT_EQ(groups().size(), 3u);
}

// The number of keys in each section of an INI text, in their order.
std::vector<int> keysPerSection(const std::string& text) {
    std::vector<int> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        // A last line without a line end still counts. `at` then moves to two past the size, which
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && line.front() == '[')
            out.push_back(0);
        else if (!out.empty() && line.find('=') != std::string::npos)
            ++out.back();
        at = end + 2;
    }
    return out;
}

// Each call of the file layer fails in turn as the pages are entered, as a
// full disk and as one I/O error: never a success without the title-block
// data of every page, never a section of it cut, and a file for the CAD side
// that cannot be written is named in a box with the reason.
TEST_F(UvGenPlanList, AFailedWriteNeverLeavesTheTitleBlocksCut) {
    const std::string zvFile = app::appObject()->CTEMP() + "/ZV.CAD";
    // Taken before the first run. Restoring it makes each attempt create the entries again, where
    // otherwise it would find and reuse those of the attempt before.
    const auto before = testsupport::faultloop_detail::snapshot(proj);
    ASSERT_TRUE(run()) << errorLine();
    const std::string whole = fs::readFile(zvFile).value_or("<missing>");
    // The three pages carry the same title block, so the first section's key count serves below as
    // the measure for any section found.
    const std::vector<int> keys = keysPerSection(whole);
    ASSERT_EQ(keys.size(), 3u) << whole;
    long namedCadFile = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 400; ++n) {
            // The window is closed before the files are put back, because it holds the tables
            // open. The old ZV.CAD goes too, or a leftover whole file could hide that this attempt
            // wrote none.
            dlg_.reset();
            testsupport::faultloop_detail::restore(proj, before);
            stdfs::remove(zvFile);
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                gui::test::onDialog("DWGXMANSETINDEXDIALOG", [](gui::Dialog& d) { d.press("PBCLOSE"); });
                if (!dlg().PBGEN()) return false;
                const std::string base = dlg().PAGEBASENAME();
                // Armed after the preparation, so that the count of calls covers the entering of
                // the pages alone. The preparation has a sweep of its own above.
                arm();
                return dlg().WRITEPLANLIS(base);
            });
            const std::string at = "at call " + std::to_string(n) + ": ";
            const auto zv = fs::readFile(zvFile);
            // Success requires the file to match the undisturbed run in full; a missing file
            // differs as well. After a failure the file may be missing or shorter, but a section
            // it does hold must have all its keys.
            if (run.ok && zv != whole) wrong += at + "entered without the whole title-block data\n";
            if (!run.ok && zv)
                for (int k : keysPerSection(*zv))
                    if (k != keys.front()) wrong += at + "title-block data cut: " + *zv + "\n";
            // No fault was met, so n has passed the last call. The break stands after the checks,
            // so the undisturbed run at the end is checked as well.
            if (!run.faulted) break;
            for (const std::string& file : {zvFile, drawings::DWGMAN::drawingNameFile()})
                if (!run.ok && run.said.find(file) != std::string::npos) {
                    ++namedCadFile;
                    if (run.said.find(app::writeFailureReason(error)) == std::string::npos)
                        wrong += at + "no reason: " + run.said + "\n";
                }
        }
    EXPECT_EQ(wrong, "");
    // Guards against an empty result: it shows that the sweep did reach at least one failure on a
    // file for the CAD side.
    EXPECT_GT(namedCadFile, 0);
}

// The first page takes the sheet entered and the others count on from it: 5, 6, 7. The total stays
// 12 as entered and is not replaced by the board's three pages.
TEST_F(UvGenPlanList, TheSheetSetForTheFirstPageCountsOn) {
    ASSERT_TRUE(run("5", "12")) << errorLine();
    EXPECT_EQ(plan(), (std::vector<std::string>{"1P-1|UV 1_1P_0001|5/12|0201", "1P-2|UV 1_1P_0002|6/12|0201",
                                                "1P-3|UV 1_1P_0003|7/12|0201"}));
}

// Numbering goes on from the highest number in use and does not fill the gaps below it. After 9998
// only 9999 is left for three pages. The check comes before any row is written and before the
// set-index dialog opens.
TEST_F(UvGenPlanList, TooFewFreeNumbersWriteNothing) {
    planRow("1P", 9998, "UV 2_1P_0001");
    EXPECT_FALSE(run());
    EXPECT_EQ(errorLine(), "Maximale Anzahl Zeichungen pro Gruppe überschritten");
    EXPECT_EQ(plan().size(), 1u);
    EXPECT_TRUE(gui::test::shownDialogs().empty());
}

// Both names begin with this board's base name "UV 1_1P", but what follows is not just an
// underscore and a page number. They keep their rows, and the new pages start at 9, after the
// highest number found.
TEST_F(UvGenPlanList, AnotherBoardsRowsBeginningAlikeAreNotReused) {
    planRow("1P", 7, "UV 1_1P_Legende");
    planRow("1P", 8, "UV 1_1P X_1P_0001");
    ASSERT_TRUE(run()) << errorLine();
    const auto rows = plan();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "1P-7|UV 1_1P_Legende|0/0|02");
    EXPECT_EQ(rows[1], "1P-8|UV 1_1P X_1P_0001|0/0|02");
    EXPECT_EQ(rows[2], "1P-9|UV 1_1P_0001|1/3|0201");
}

// PBCAD prepares the board and writes the job file before it asks. The entries in the drawing list
// come after the question, so a No leaves the table empty.
TEST_F(UvGenPlanList, DecliningTheStartKeepsTheJobFileAndWritesNoEntries) {
    gui::test::queueAnswer(gui::IDNO);
    dlg().PBCAD();
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "CAD-Generierung starten ?");
    EXPECT_TRUE(stdfs::exists(proj + "/GENJOB.TQX"));
    EXPECT_TRUE(plan().empty());
    EXPECT_EQ(errorLine(), "Übergebe Verteilerpläne an CAD ...");
}

// ---- the CAD host start -------------------------------------------------------------------------

TEST(UvGenStart, StartLinesAndCommandByVersion) {
    EXPECT_EQ(schematicStartLines(16, false), (std::vector<std::string>{"(load \"ox4r2k4\")", "oxMDIGen"}));
    EXPECT_EQ(schematicStartLines(15, false), (std::vector<std::string>{"(load \"ox4r2k\")", "oxMDIGen"}));
    EXPECT_EQ(schematicStartLines(16, true), std::vector<std::string>{"oxMDIGen"});
    EXPECT_EQ(vgenAcadCommand(15), "[^3^3oxMDIGen^13]");
    EXPECT_EQ(vgenAcadCommand(16), "[^3^3oxMDIGen^13]");
    EXPECT_EQ(vgenAcadCommand(14), "[^3^3oxGen^13]");
}

// Each call of the file layer fails in turn as the generation starts AutoCAD
// (a small script recording its start), as a full disk and as one I/O error:
// no CAD program starts without its exchange file or its start script, and
// the box names the file that failed and why.
class UvGenStartOnAFailedWrite : public board_test::BoardEnv {};

TEST_F(UvGenStartOnAFailedWrite, StartsNoCadAndSaysWhy) {
    const stdfs::path fakeCad = root / "fakecad.sh", started = root / "started.txt";
    // The script adds one line per start to a file beside itself, so the number of line ends is
    // the number of starts.
    std::ofstream(fakeCad) << "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n";
    stdfs::permissions(fakeCad, stdfs::perms::owner_all);
    lang_test::writeAll(ini / "MVLT.INI", "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (root / "projects").string() +
                                              "\r\n[CAD]\r\nCADEXE=" + fakeCad.string() + "\r\nVersion=16\r\n");
    // The profile cache is emptied before SETUP reads the settings, or the MVLT.INI just written
    // might not be seen.
    tamo::profile::clearCache();
    setup->SETUP();
    setup->SICADSYSTEM(tamo::app::OYSETUP::KRUNNINGONACAD);
    // Before the first start the file does not exist, which counts as 0.
    const auto starts = [&] {
        const std::string text = fs::readFile(started).value_or("");
        return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    };
    const std::vector<std::string> pages = {proj + "/UV 1_1P_0001.DWG"};
    long expected = 0, failed = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 100; ++n) {
            // A start script left by the attempt before would otherwise look like one written by
            // this attempt.
            stdfs::remove(stdfs::path(setup->CTEMP()) / "OXSTART.SCR");
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                // Armed at once, because here the whole start is under test. A run counts as good
                // only if it also showed no box.
                arm();
                return startSchematicGeneration("1P", pages, 0) && gui::test::shownBoxes().empty();
            });
            if (run.ok) ++expected;
            // The program runs as a process of its own, so its line arrives later. The first wait
            // gives an expected start up to three seconds; the second watches a further 200 ms for
            // a start that should not have happened.
            automation::processEventsUntil([&] { return starts() >= expected; }, 3000);
            automation::processEventsUntil([&] { return starts() > expected; }, 200);
            const std::string at = "at call " + std::to_string(n) + ": ";
            if (starts() != expected) wrong += at + "a CAD program started as the start failed: " + run.said + "\n";
            // Takes over the true count, so that one unwanted start is reported once and not again
            // at each later call.
            expected = starts();
            if (!run.faulted) {
                if (!run.ok) wrong += "no start without a fault: " + run.said + "\n";
                break;
            }
            if (run.ok) continue;
            ++failed;
            // The files written for the start lie in the temporary directory, so its path in the
            // text shows that a file was named.
            if (run.said.find(setup->CTEMP()) == std::string::npos ||
                run.said.find(tamo::app::writeFailureReason(error)) == std::string::npos)
                wrong += at + "the box names no file or reason: " + run.said + "\n";
        }
    EXPECT_EQ(wrong, "");
    EXPECT_GT(failed, 2);
}

// ---- labelling dialog ---------------------------------------------------------------------------

std::string genPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

class UvGenLabels : public UvGen {
protected:
    void SetUp() override {
        UvGen::SetUp();
        // The front page is switched on because its codes 1200 and 1202 belong in the list the
        // dialog shows.
        settings(true);
        addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}});
    }
    // The codes and values the dialog lists, then presses `button`.
    std::vector<std::string> shown(const std::string& button, bool picture = false) {
        std::vector<std::string> rows;
        // The rows are read before the button is pressed, since the press ends the dialog.
        // PBPAGESETUP returns only after that, with `rows` filled.
        gui::test::onDialog("UVMANPAGESETUPDIALOG", [&](gui::Dialog& d) {
            auto& page = dynamic_cast<UVMANPAGESETUPDIALOG&>(d);
            for (const auto& a : page.OATTRIBS()->list()) rows.push_back(a->_XCTAG + "=" + a->_XCVALUE);
            if (picture) {
                EXPECT_TRUE(d.savePng(genPngDir() + "/UVMANPAGESETUPDIALOG.png"));
            }
            d.press(button);
        });
        dlg().PBPAGESETUP();
        return rows;
    }
};

TEST_F(UvGenLabels, ABoardWithoutValuesShowsTheStoredDefaultsOnceEach) {
    fake.defaults = {{"1200", "Neubau"}, {"1201", "Ing.-Büro"}, {"1132", "1"}};
    // 1200 belongs to the front page, the frame and the title block: listed once.
    EXPECT_EQ(shown("PBOK", true),
              (std::vector<std::string>{"1200=Neubau", "1202=", "1132=1", "1133=", "1083=", "1201=Ing.-Büro"}));
    // An empty value is stored as an empty line. Leaving it out would shift the alternation of
    // code and value for everything after it.
    EXPECT_EQ(storedBoardData("001"),
              "1200\r\nNeubau\r\n1202\r\n\r\n1132\r\n1\r\n1133\r\n\r\n1083\r\n\r\n1201\r\nIng.-Büro\r\n");
}

TEST_F(UvGenLabels, StoredValuesAreShownAndACancelKeepsThem) {
    boardData("001", "1200\r\nAltbau\r\n1201\r\nPlaner\r\n");
    // Code 1200 has both a stored value and a default, and the stored one must win. Code 1202 has
    // a default only, which must stay out.
    fake.defaults = {{"1200", "Neubau"}, {"1202", "Deckblatt"}};
    const auto rows = shown("PBCANCEL");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "1200=Altbau");
    // With values stored no defaults are filled in.
    EXPECT_EQ(rows[1], "1202=");
    EXPECT_EQ(storedBoardData("001"), "1200\r\nAltbau\r\n1201\r\nPlaner\r\n");
}

// ---- page insertion -----------------------------------------------------------------------------

class UvGenInsert : public UvGen {
protected:
    void SetUp() override {
        UvGen::SetUp();
        addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}, {"001", 2, 2, "\\Abgang\\LS1"}});
        // The three drawings differ in what is checked on insertion: no EINF_ prefix, a prefix but
        // in a subfolder, and a prefix in small letters.
        lang_test::writeAll(stdfs::path(proj) / "Plan1.DWG", "plan");
        stdfs::create_directories(stdfs::path(proj) / "Sub");
        lang_test::writeAll(stdfs::path(proj) / "Sub" / "EINF_Tief.DWG", "x");
        lang_test::writeAll(stdfs::path(proj) / "einf_klein.DWG", "x");
    }
    void choose(const std::string& file) {
        // The window has to exist before a row can be selected. DISPATCHLVS then tells it of the
        // selection, and the file answer is queued before PBPAGEINSERT asks for it.
        dlg();
        lv().deselectAll();
        lv().selectItem(2);
        dlg().DISPATCHLVS("LVDATA");
        gui::test::queueFileAnswer({file});
        // The preview of a page drawing the test cannot render.
        gui::test::setFailureHandler([](const std::string&) {});
        dlg().PBPAGEINSERT();
    }
};

TEST_F(UvGenInsert, ADrawingWithoutPrefixIsCopiedAfterYes) {
    gui::test::queueAnswer(gui::IDYES);
    choose(proj + "/Plan1.DWG");
    EXPECT_TRUE(stdfs::exists(stdfs::path(proj) / "EINF_Plan1.DWG"));
    // Index 1 is the second row, the one choose() selected. The name is stored without its
    // extension, and PAGEINSERT marks the row as an inserted page.
    EXPECT_EQ(records("FNAME,PAGEINSERT")[1], "EINF_Plan1|T");
    ASSERT_FALSE(gui::test::fileRequests().empty());
    EXPECT_EQ(gui::test::fileRequests().back().caption, "Einzufügende Zeichnungsdatei wählen");
}

// The prefix is compared without regard to case, so no copy is offered and the name keeps its
// spelling.
TEST_F(UvGenInsert, ALowerCasePrefixIsTakenUnchanged) {
    choose(proj + "/einf_klein.DWG");
    EXPECT_EQ(records("FNAME,PAGEINSERT")[1], "einf_klein|T");
    for (const auto& b : gui::test::shownBoxes()) EXPECT_EQ(b.caption.find("Anfrage"), std::string::npos) << b.text;
}

// The prefix is right, but a row stores just a file name without a folder. The drawing must lie in
// the project directory itself, and a refusal leaves the row as it was.
TEST_F(UvGenInsert, ASubfolderDrawingIsRefused) {
    choose(proj + "/Sub/EINF_Tief.DWG");
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_NE(gui::test::shownBoxes().front().text.find("Projektverzeichnis"), std::string::npos);
    EXPECT_EQ(records("FNAME,PAGEINSERT")[1], "\\Abgang\\LS1|F");
}

TEST_F(UvGenInsert, AnExistingCopyIsKeptWhenOverwritingIsDeclined) {
    lang_test::writeAll(stdfs::path(proj) / "EINF_Plan1.DWG", "old");
    // The first answer agrees to the copy under the new name, the second declines to overwrite the
    // file already there. The row must then stay unchanged too.
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDNO);
    choose(proj + "/Plan1.DWG");
    EXPECT_EQ(fs::readFile(proj + "/EINF_Plan1.DWG").value_or(""), "old");
    EXPECT_EQ(records("FNAME,PAGEINSERT")[1], "\\Abgang\\LS1|F");
}

// ---- the program's own schematic data ----

class UvGenProgramData : public UvGen {
protected:
    // Here the attribute values come from the program's own schematic data. The definitions and
    // the symbol table are written from the fixture's map, so the map must be complete before
    // writeSymbolData, and the data is installed last.
    void SetUp() override {
        UvGen::SetUp();
        app::appObject()->_XODEFAULTS->TPXSET(proj);
        writeOxvIni(std::string(kSystem) + kSymbols + "[Attribs]\r\nKLEMMENBEZ=1\r\n");
        board_test::writeAttDefs({{1000, "Stromkreis"},
                                  {1008, "Klemme"},
                                  {1012, "N"},
                                  {1013, "PE"},
                                  {1070, "BMK F"},
                                  {1071, "BMK K"},
                                  {1001, "Ziel", true, false}});
        fake.symbols["\\Abgang\\LS1"] = {
            tamo::boards::OXVDATA::KSS1, 1, {1000, 1008, 1012, 1013, 1070, 1071, 1001}, 40, 5};
        fake.symbols["\\Abgang\\LS3"] = {tamo::boards::OXVDATA::KSS1, 3, {1000, 1008, 1013, 1070}, 40, 0};
        board_test::writeSymbolData("1P", fake.symbols);
        installSchematicData();
    }
};

TEST_F(UvGenProgramData, TheGenerationNamesTerminalsAndEquipment) {
    addCircuits({{"001", 1, 4, "\\Abgang\\LS1", "", 0, 1, "", "", false, 0, "", "1001\r\nBüro\r\n1008\r\nalt\r\n"},
                 {"001", 2, 5, "\\Abgang\\LS3", ""}});
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    // Names start with the circuit number: circuit 4 on L1 gets terminal 4L1, then 4N, 4PE, 4F1
    // and 4K1. The stored terminal "alt" is overwritten, while the destination Büro is kept. The
    // three-phase symbol takes all phases, 5L1L2L3; it has no code 1012 for N, and its 1013 reads
    // 5PEN instead of 5PE. Codes a symbol lacks get no entry.
    EXPECT_EQ(records("PHASE,ATTVALS"),
              (std::vector<std::string>{
                  "L1|1000\r\n4\r\n1008\r\n4L1\r\n1012\r\n4N\r\n1013\r\n4PE\r\n1070\r\n4F1\r\n1071\r\n4K1\r\n"
                  "1001\r\nBüro\r\n",
                  "L1L2L3|1000\r\n5\r\n1008\r\n5L1L2L3\r\n1013\r\n5PEN\r\n1070\r\n5F1\r\n"}));
}

}  // namespace
