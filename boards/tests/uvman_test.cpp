// The distribution manager window on a "1P" project: tree, list and the
// displayed circuit, the enabling rules, the input check with its snap-back,
// page insertions, a save refused at the record lock, the symbol choice,
// the cross references and the dynamic links.
#include "boards/tests/board_fixture.h"

#include <QImage>

#include "app/ui/laterdialog.h"

#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "boards/schematicsetup.h"
#include "boards/uvman.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::boards;
using board_test::Circuit;
namespace stdfs = std::filesystem;

namespace {

// Creates the picture folder on demand; create_directories accepts one that already exists, so
// several tests can call this in one run.
std::string pngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Shared base of the window tests. List rows and table record numbers count from 1, while
// records() gives a vector counted from 0, so the coupling is row 3 in click() but
// records(...)[2].
class UvManWindow : public board_test::BoardEnv {
protected:
    // The later tests count on these positions and values: rows 1 to 3 belong to board 001 and the
    // fourth record to its busbar 00101. Adding or reordering circuits here shifts their row
    // numbers, sums and record indexes.
    void SetUp() override {
        BoardEnv::SetUp();
        // A circuit, a page insertion, a coupling to SS 1; one circuit on SS 1.
        addCircuits(
            {{"001", 1, 7, "\\Abgang\\LS1", "L2", 2, 0.5, "", "", false, 0, "", "1000\r\n7\r\n1001\r\nBüro\r\n"},
             {"001", 2, 0, "Seite12", "", 0, 0, "", "", true},
             {"001", 3, 9, "\\Kopplung\\K1", "L1L2L3", 3, 1, "", "00101"},
             {"00101", 1, 1, "\\Abgang\\LS1"}});
    }
    // The window goes first, while the environment it was built on still stands. The pick dialog
    // has to be unregistered because a test registers a lambda that captures its local variables
    // by reference, and these are gone once the test body ends.
    void TearDown() override {
        dlg_.reset();
        app::unregisterLaterDialog("OSYSTEMPICKDIALOG");
        BoardEnv::TearDown();
    }
    // The window is built on the first call, not in SetUp. A test can therefore change the ini,
    // the structure, the tables or the fake symbol data beforehand and have the constructor see
    // it; anything the opening reads must be set before the first dlg(), lv(), text() or click().
    UVMANDIALOG& dlg() {
        if (!dlg_) dlg_ = std::make_unique<UVMANDIALOG>(nullptr, false, "1P");
        return *dlg_;
    }
    app::OXLVHK& lv() { return dlg().get<app::OXLVHK>("LVDATA"); }
    std::string text(const char* name) { return dlg().get<gui::Edit>(name).text(); }
    void setText(const char* name, const std::string& t) { dlg().get<gui::Edit>(name).setText(t); }
    bool enabled(const char* name) { return dlg().control(name)->isEnabled(); }
    // The user clicks rows of the list.
    void click(const std::vector<int>& rows) {
        // Earlier rows are dropped first, so the list holds exactly the given rows, or none for an
        // empty vector. The handler is called by hand after the last row, so it runs once on the
        // complete selection and not for each row.
        lv().deselectAll();
        for (int r : rows) lv().selectItem(r);
        dlg().DISPATCHLVS("LVDATA");
    }
    std::string errorLine() { return dlg().errorLine()->caption(); }

    std::unique_ptr<UVMANDIALOG> dlg_;
};

TEST_F(UvManWindow, OpensOnTheFirstBoardWithItsLastCircuitShown) {
    // Taken before the window exists, to prove that opening it leaves the process's working folder
    // as it was.
    const auto folder = stdfs::current_path();
    ASSERT_EQ(dlg()._XSIRC, 0);
    EXPECT_EQ(stdfs::current_path(), folder);
    EXPECT_EQ(dlg().get<gui::FixedText>("FTSTRUCT").caption(), "Verteilungen:");
    auto& tv = dlg().get<app::OYTREEVIEW>("TVSTRUCT");
    EXPECT_EQ(tv.count(), 5);
    EXPECT_EQ(tv.selectedItem(), "001");
    EXPECT_EQ(dlg().currentStructOz(), "001");
    ASSERT_EQ(lv().itemCount(), 3);
    // The list opens on its last row, the coupling. Tests that act without a click() first
    // therefore work on row 3, that is records(...)[2].
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{3});
    // The circuit key is the board's key padded to seven characters, then a four-digit position:
    // "001", four blanks, "0003". Trimming touches only the ends, so the inner blanks stay.
    EXPECT_EQ(common::trimSpaces(dlg().currentDataOz()), "001    0003");
    EXPECT_EQ(text("SLESTRKRNR"), "9");
    EXPECT_EQ(text("SLEKW"), "3.00");
    EXPECT_EQ(text("SLEGLF"), "1.00");
    // Power times GLF: 3 x 1 for the coupling.
    EXPECT_EQ(text("SLESUMME"), "3.00");
    EXPECT_EQ(text("SLESS1SS2"), "SS 1");
    EXPECT_TRUE(enabled("PBPICKSS1SS2"));
    EXPECT_EQ(dlg().get<gui::ComboBox>("CBPHASE").currentText(), "L1,L2,L3");
    // The coupling's attribute codes; GENLINKS stores the same number of code and value pairs for
    // this symbol in FourPagesWithABusbarLink.
    EXPECT_EQ(dlg().OATTRIBS()->count(), 6);
    // The button shows the further symbol's index plus one. The window starts at index 1, hence
    // "Symbol 2" and no way down with PBVSYMMINUS.
    EXPECT_EQ(dlg().get<gui::Button>("PBPICKSYM2").caption(), "Symbol 2 ...");
    EXPECT_FALSE(enabled("PBVSYMMINUS"));
    EXPECT_TRUE(enabled("PBVSYMPLUS"));
    EXPECT_EQ(dlg().get<gui::Control>("PBNEW").tooltip(), "Neuen Abgang anlegen");

    ASSERT_TRUE(dlg().savePng(pngDir() + "/UVMANDIALOG.png"));
}

// Which controls are enabled for a selection: rows of board 001.
struct EnableCase {
    // Becomes the last part of the test's name, so it may hold letters and digits only and must
    // differ from case to case.
    const char* name;
    std::vector<int> rows;
    // Controls that must be enabled and disabled after the click. A control in neither list is not
    // checked.
    std::vector<const char*> on, off;
};

class UvManEnabling : public UvManWindow, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(UvManEnabling, FollowsTheSelection) {
    const EnableCase& c = GetParam();
    // Queued before the click because the message box opens inside it. Only the PageInsertion case
    // selects row 2 and needs the answer.
    gui::test::queueAnswer(gui::IDOK);  // a page insertion's drawing has no preview here
    // Replaces the test driver's failure handler with one that does nothing, for all four cases
    // alike.
    gui::test::setFailureHandler([](const std::string&) {});
    click(c.rows);
    for (const char* n : c.on) EXPECT_TRUE(enabled(n)) << n;
    for (const char* n : c.off) EXPECT_FALSE(enabled(n)) << n;
}

// Row 1 is no coupling, so its busbar choice is off, while the coupling in row 3 has it on.
// Sorting needs more than one row, and the single-circuit fields need exactly one. With no row
// selected even PBNEW is off, although the board has circuits.
INSTANTIATE_TEST_SUITE_P(
    Cases, UvManEnabling,
    ::testing::Values(
        EnableCase{"One",
                   {1},
                   {"PBFRAME", "PBCADPREP", "PBCAD", "PBCM", "PBDEL", "PBCOPY", "PBCUT", "PBNEW", "PBBROWSEVSYM",
                    "PBINSDWG", "SLESTRKRNR", "CBPHASE", "SLEKW", "SLEGLF", "PBSAVE", "PBEDIT", "CBGAP"},
                   {"PBSTRKRSORT", "PBPASTE", "SLEGAP", "PBPICKSS1SS2"}},
        EnableCase{"Two",
                   {1, 3},
                   {"PBSTRKRSORT", "PBDEL", "PBCOPY", "PBNEW"},
                   {"SLESTRKRNR", "PBSAVE", "PBBROWSEVSYM", "PBINSDWG", "SLEKW"}},
        EnableCase{"PageInsertion",
                   {2},
                   {"PBBROWSEVSYM", "PBINSDWG", "PBDEL"},
                   {"SLESTRKRNR", "CBPHASE", "SLEKW", "SLEGLF", "PBSAVE", "PBEDIT", "PBPICKSYM1", "CBFF"}},
        EnableCase{"None", {}, {"PBCADPREP"}, {"PBNEW", "PBDEL", "PBBROWSEVSYM", "SLESTRKRNR"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sum weights each circuit's power with its GLF: 2 x 0.5 for row 1 plus 3 x 1 for row 3 gives
// 4.00.
TEST_F(UvManWindow, SeveralCircuitsShowTheirSumAndNoDetails) {
    click({1, 3});
    EXPECT_EQ(text("SLESUMME"), "4.00");
    EXPECT_EQ(text("SLESTRKRNR"), "");
    EXPECT_EQ(text("SLEKW"), "");
    // With several rows selected, this switch makes the first one the current key: 0001 here, not
    // 0003. SETCURRENTDATAOZ is called directly to work the key out again after the change.
    dlg().get<gui::Button>("CBINSERTBEFORE").setChecked(true);
    dlg().SETCURRENTDATAOZ();
    EXPECT_EQ(common::trimSpaces(dlg().currentDataOz()), "001    0001");
}

TEST_F(UvManWindow, AnEmptyStructureDisablesTheCircuitCommands) {
    // Must run before the first dlg(), so that the window opens on the empty structure.
    makeStructure({});
    EXPECT_EQ(dlg().get<app::OYTREEVIEW>("TVSTRUCT").count(), 0);
    EXPECT_EQ(dlg().currentStructOz(), "");
    for (const char* n : {"PBNEW", "PBCADPREP", "PBCAD", "PBCM", "PBFRAME", "PBPASTE", "SLESTRKRNR"})
        EXPECT_FALSE(enabled(n)) << n;
    EXPECT_TRUE(enabled("PBSTRUCT"));
}

TEST_F(UvManWindow, ABusbarShowsItsCircuitsAndNoPageSetup) {
    auto& tv = dlg().get<app::OYTREEVIEW>("TVSTRUCT");
    tv.selectItem("00101");
    // As with click(), selecting the item is followed by a direct call of the handler, which
    // refills the list and the enabling.
    dlg().TREEVIEWSELECTIONCHANGED();
    EXPECT_EQ(dlg().currentStructOz(), "00101");
    EXPECT_EQ(lv().itemCount(), 1);
    EXPECT_FALSE(enabled("PBFRAME"));
    EXPECT_TRUE(enabled("PBCAD"));
}

// The check runs on the circuit being left, before the new row is shown. On a refusal the
// selection returns to row 1, but the field keeps the typed "10000" so that the user can correct
// it.
TEST_F(UvManWindow, AnInvalidCircuitNumberSnapsTheSelectionBack) {
    click({1});
    setText("SLESTRKRNR", "10000");
    click({3});
    EXPECT_EQ(errorLine(), "Ungültige Stromkreis-Nr. (0-9999).");
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{1});
    EXPECT_EQ(text("SLESTRKRNR"), "10000");
    // Closing saves as well, so the same check holds the window open and the table keeps the old
    // number 7.
    dlg().PBCLOSE();
    EXPECT_FALSE(dlg().isEnded());
    EXPECT_EQ(records("STRKRNR")[0], "7");

    setText("SLESTRKRNR", "-1");
    click({3});
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{1});

    // An empty power is accepted and stored as 0, unlike an empty circuit number, which is
    // refused. With both fields valid the window closes with code 0.
    setText("SLESTRKRNR", "12");
    setText("SLEKW", "");
    dlg().PBCLOSE();
    EXPECT_TRUE(dlg().isEnded());
    EXPECT_EQ(dlg().endCode(), 0);
    EXPECT_EQ(records("STRKRNR,KW")[0], "12|0");
}

struct InputCase {
    const char* field;
    const char* value;
    const char* message;
};

class UvManInput : public UvManWindow, public ::testing::WithParamInterface<InputCase> {};

// The gap is switched on and given a valid 5 first, so the one value under test is the only reason
// for a refusal. SLEGAP is disabled until CBGAP is checked.
TEST_P(UvManInput, RefusesTheValue) {
    click({1});
    dlg().get<gui::Button>("CBGAP").setChecked(true);
    setText("SLEGAP", "5");
    setText(GetParam().field, GetParam().value);
    EXPECT_FALSE(dlg().PBSAVE());
    EXPECT_EQ(errorLine(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, UvManInput,
                         ::testing::Values(InputCase{"SLESTRKRNR", "", "Ungültige Stromkreis-Nr. (0-9999)."},
                                           InputCase{"SLEGAP", "10000", "Ungültiger Wert für Lücke (0-9999)."},
                                           InputCase{"SLEGAP", "", "Ungültiger Wert für Lücke (0-9999)."},
                                           InputCase{"SLEKW", "10000",
                                                     "Ungültiger Wert für Leistung (0.00 - 9999.99)."},
                                           InputCase{"SLEGLF", "10", "Ungültiger Wert für GLF (0.00 - 9.99)."},
                                           InputCase{"SLEGLF", "abc", "Ungültiger Wert für GLF (0.00 - 9.99)."}));

// Zero passes the check, unlike an empty gap, but means no gap: after the save the switch is off
// and the field empty.
TEST_F(UvManWindow, AGapOfZeroIsShownAsNone) {
    click({1});
    dlg().get<gui::Button>("CBGAP").setChecked(true);
    setText("SLEGAP", "0");
    ASSERT_TRUE(dlg().PBSAVE());
    EXPECT_FALSE(dlg().get<gui::Button>("CBGAP").isChecked());
    EXPECT_EQ(text("SLEGAP"), "");
}

TEST_F(UvManWindow, APageInsertionRowCanBeLeft) {
    // The preview's message box opens during the click, so its answer has to be waiting.
    gui::test::queueAnswer(gui::IDOK);
    click({2});
    EXPECT_TRUE(dlg().pageInsertion());
    EXPECT_EQ(dlg().symbolName(), "Seite12");
    EXPECT_TRUE(dlg().get<gui::BitmapControl>("DWGPREVIEW").isVisible());
    EXPECT_FALSE(dlg().get<gui::Control>("SLIDE").isVisible());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Keine Voransicht möglich. DWG-Datei ggf. wiederherstellen.");
    click({1});
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{1});
    EXPECT_EQ(errorLine(), "");
    // Leaving the row must not turn it into a circuit: the drawing's name and the page insertion
    // mark are still in the table.
    EXPECT_EQ(records("FNAME,PAGEINSERT")[1], "Seite12|T");
    EXPECT_FALSE(dlg().pageInsertion());
}

// A second handle on the table locks record 1, the circuit being edited. The refused save puts the
// selection back on row 1 and keeps the typed 5, so nothing is lost and a later attempt can
// succeed.
TEST_F(UvManWindow, ASaveRefusedAtTheLockKeepsTheEdit) {
    click({1});
    dbf::Table other;
    ASSERT_TRUE(other.open(proj + "/UVDATA1P.DBF", dbf::Share::Shared));
    ASSERT_TRUE(other.rlock(1));
    setText("SLEKW", "5");
    // Answers the box that the failed save raises, with No.
    gui::test::queueAnswer(gui::IDNO);
    click({3});
    EXPECT_EQ(errorLine(), "Abgang nicht gespeichert: Datensatz gesperrt.");
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{1});
    EXPECT_EQ(text("SLEKW"), "5");
    // Closing the table releases its lock. The same click now saves the kept value and moves on.
    other.close();
    click({3});
    EXPECT_EQ(records("KW")[0], "5");
}

// Escape skips the save that PBCLOSE makes: the window ends with code 2 and the table keeps its 2.
TEST_F(UvManWindow, EscapeDropsTheUnsavedEdit) {
    click({1});
    setText("SLEKW", "7");
    dlg().pressEscape();
    EXPECT_EQ(dlg().endCode(), 2);
    EXPECT_EQ(records("KW")[0], "2");
}

// Works on the coupling in row 3, shown at opening. The choice reaches the table without PBSAVE,
// and since the new symbol is no coupling, OBOZ3 is emptied with it; a link left there would still
// point to busbar 00101.
TEST_F(UvManWindow, AChosenSymbolIsSavedAndClearsTheBusbarLinkOfANonCoupling) {
    fake.choice = {0, "\\Abgang\\LS3"};
    EXPECT_EQ(dlg().busbarLink(), "00101");
    dlg().PBBROWSEVSYM();
    EXPECT_EQ(dlg().symbolName(), "\\Abgang\\LS3");
    EXPECT_EQ(records("FNAME,OBOZ3")[2], "\\Abgang\\LS3|");
    EXPECT_FALSE(enabled("PBPICKSS1SS2"));
}

TEST_F(UvManWindow, ASymbolChosenForAPageInsertionMakesItACircuit) {
    gui::test::queueAnswer(gui::IDOK);
    click({2});
    fake.choice = {0, "\\Abgang\\LS1"};
    dlg().PBBROWSEVSYM();
    EXPECT_EQ(errorLine(), "");
    // The record changes kind in place: the symbol replaces the drawing's name, the mark goes to F
    // and the number stays 0, which is a valid circuit number. The number field opens for input.
    EXPECT_EQ(records("FNAME,PAGEINSERT,STRKRNR")[1], "\\Abgang\\LS1|F|0");
    EXPECT_TRUE(enabled("SLESTRKRNR"));
}

TEST_F(UvManWindow, SymbolOneOutsideTheComponentsIsRefused) {
    fake.choice = {0, "\\Abgang\\LS1"};
    gui::test::queueAnswer(gui::IDOK);
    dlg().PBPICKSYM1();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Ungültige Auswahl für Symbol.");
    EXPECT_EQ(dlg().symbol1(), "");
    fake.choice = {0, "\\Komponenten\\FI"};
    dlg().PBPICKSYM1();
    EXPECT_EQ(dlg().symbol1(), "\\Komponenten\\FI");
    EXPECT_EQ(fake.starts.front(), "\\Komponenten\\");
    EXPECT_EQ(records("SYM1")[2], "\\Komponenten\\FI");
}

// Three steps from index 1 lead to 4, shown as "Symbol 5". The index belongs to the window and not
// to the circuit, so showing row 1 keeps it.
TEST_F(UvManWindow, FurtherSymbolIndexStaysWhenAnotherCircuitIsShown) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dlg().PBVSYMPLUS());
    EXPECT_EQ(dlg().get<gui::Button>("PBPICKSYM2").caption(), "Symbol 5 ...");
    click({1});
    EXPECT_EQ(dlg().furtherSymbolIndex(), 4);
    // PBVSYMPLUS returns false once the index has reached KMAXAVSYM, which ends the loop.
    while (dlg().PBVSYMPLUS()) {
    }
    EXPECT_EQ(dlg().furtherSymbolIndex(), UVMANDIALOG::KMAXAVSYM);
    EXPECT_FALSE(enabled("PBVSYMPLUS"));
}

// Each level adds two digits to the key, so 0010101 is on the third. A busbar link leads one level
// down, and there is none left to offer.
TEST_F(UvManWindow, TheBusbarChoiceAtTheDeepestLevelIsRefused) {
    auto& tv = dlg().get<app::OYTREEVIEW>("TVSTRUCT");
    tv.selectItem("0010101");
    dlg().TREEVIEWSELECTIONCHANGED();
    gui::test::queueAnswer(gui::IDOK);
    dlg().PBPICKSS1SS2();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Maximale Staffelungstiefe für Sammelschienen erreicht.");
}

TEST_F(UvManWindow, TheBusbarChoiceOffersOneLevelBelow) {
    std::vector<Value> seen;
    // Stands in for the pick dialog: it records the arguments and returns 00102 as the chosen key.
    // The fourth argument carries the board whose busbars are offered.
    app::registerLaterDialog("OSYSTEMPICKDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        seen = args;
        app::DialogOutcome out;
        out.status = 0;
        out.results["_XCOB"] = Value("00102");
        return out;
    });
    dlg().PBPICKSS1SS2();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[3].textOr(), "001");
    EXPECT_EQ(dlg().busbarLink(), "00102");
    EXPECT_EQ(text("SLESS1SS2"), "SS 2");
}

TEST_F(UvManWindow, WithoutTheBoardStructureSystemTheWindowSaysSo) {
    // The constructor reads the settings and raises the box, so both the empty ini and the answer
    // must be in place before dlg().
    writeOxvIni("");
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_EQ(dlg()._XSIRC, -1);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Verteiler-Manager ist nicht konfiguriert.");
}

TEST_F(UvManWindow, TheThreePoleModeWorksOnItsOwnTables) {
    // The mode is part of the table names, so 3P needs a structure and a circuit table of its own.
    // The four 1P circuits must not show up in its list.
    makeStructure({{"003", "UV 3"}}, "3P");
    data::CREATEDBF(proj + "/UVDATA3P.DBF", data::layouts::circuitTable());
    UVMANDIALOG three(nullptr, false, "3P");
    ASSERT_EQ(three._XSIRC, 0);
    EXPECT_EQ(three.CLIB(), "3P");
    EXPECT_EQ(three.currentStructOz(), "003");
    EXPECT_EQ(three.get<app::OXLVHK>("LVDATA").itemCount(), 0);
    EXPECT_TRUE(three.control("PBNEW")->isEnabled());
}

TEST_F(UvManWindow, TheWindowIsNotShownWithoutSymbolData) {
    fake.symbolStatus = -1;
    EXPECT_EQ(dlg()._XSIRC, -1);
}

// ---- cross references and dynamic links

class UvManLinks : public UvManWindow {
protected:
    // Calls the grandparent on purpose: the parent would add its four circuits first and shift
    // every record index used below. The eighth value, OBOZ2, is board, four-digit page and
    // two-digit place on the page: 001000202 is board 001, page 2, second place.
    void SetUp() override {
        // Its own circuits in place of the window's.
        board_test::BoardEnv::SetUp();  // NOLINT(bugprone-parent-virtual-call)
        // Board 001 on pages 1 to 3, its busbar SS 1 from page 4; the coupling on page 2.
        addCircuits({{"001", 1, 1, "\\Abgang\\LS1", "L1", 1, 1, "001000101"},
                     {"001", 2, 2, "\\Abgang\\LS1", "L1", 1, 1, "001000201"},
                     {"001", 3, 3, "\\Kopplung\\K1", "L1L2L3", 1, 1, "001000202", "00101"},
                     {"001", 4, 4, "\\Abgang\\LS1", "L1", 1, 1, "001000301"},
                     {"00101", 1, 1, "\\Abgang\\LS1", "L1", 1, 1, "001000401"},
                     {"00101", 2, 2, "\\Abgang\\LS1", "L1", 1, 1, "001000402"},
                     {"002", 1, 1, "\\Abgang\\LS1", "L1", 1, 1, "002000101"}});
    }
};

// Page links sit on the first circuit of a page: page 2 comes from 1 and goes to 3. Page 3 has no
// onward link, since page 4 belongs to the busbar. The busbar's first circuit points back to page
// 2, where its coupling is, not to page 3, and the coupling gets 4 in SSLINKTO.
TEST_F(UvManLinks, FourPagesWithABusbarLink) {
    ASSERT_TRUE(dlg().GENLINKS());
    EXPECT_EQ(records("OBOZ1,PLINKFROM,PLINKTO,SSLINKTO"),
              (std::vector<std::string>{"001    0001||2|", "001    0002|1|3|", "001    0003|||4", "001    0004|2||",
                                        "00101  0001|2||", "00101  0002|||", "002    0001|||"}));
    EXPECT_EQ(dlg().lastPage(), "4");
    // Codes and values alternate line by line. The coupling receives the busbar's name under 1079
    // and its page under 1083; codes without a value keep an empty line, so the pairs stay in
    // step.
    EXPECT_EQ(records("ATTVALS")[2],
              "1000\r\n\r\n1001\r\n\r\n1079\r\nSS 1\r\n1080\r\n\r\n1082\r\n\r\n1083\r\nBlatt 4\r\n");
}

TEST_F(UvManLinks, ALinkTwoLevelsDeeperIsRefused) {
    {
        // The inner block closes the exclusive table before dlg() opens the window on it.
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", dbf::Share::Exclusive));
        t.goTo(3);
        // From 001 a link may lead to 00101, but 0010101 skips a level.
        EXPECT_TRUE(t.putString("OBOZ3", "0010101"));
        EXPECT_TRUE(t.commit());
    }
    click({1});
    EXPECT_FALSE(dlg().GENLINKS());
    EXPECT_EQ(errorLine(), "Ungültiger Querverweis SS1->SS2");
    // Row 1 was selected before; the refusal moves the selection to the circuit with the bad link.
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{3});
}

TEST_F(UvManWindow, ABoardWithoutCircuitsHasNoLinks) {
    auto& tv = dlg().get<app::OYTREEVIEW>("TVSTRUCT");
    tv.selectItem("002");
    dlg().TREEVIEWSELECTIONCHANGED();
    EXPECT_EQ(lv().itemCount(), 0);
    // On an empty board a new circuit is possible without a selection, unlike on a board whose
    // circuits are merely not selected.
    EXPECT_TRUE(enabled("PBNEW"));
    EXPECT_FALSE(enabled("PBPASTE"));
    EXPECT_FALSE(dlg().GENLINKS());
    EXPECT_EQ(errorLine(), "Aktuelle Verteilung enthält keine Abgänge.");
}

TEST_F(UvManLinks, DynamicLinksGiveTheNumberAndTheTarget) {
    std::string ini = board_test::kOxvIni;
    // Both strings are nine characters long, so only the digit changes. The ini must be written
    // before the window is built.
    ini.replace(ini.find("Dynamic=0"), 9, "Dynamic=1");
    writeOxvIni(ini);
    // Listing the board gives the coupling the number of the busbar it feeds.
    ASSERT_EQ(dlg()._XSIRC, 0);
    // Opening alone writes to the table: the coupling's stored 3 becomes 1, for busbar SS 1.
    EXPECT_EQ(records("STRKRNR")[2], "1");
    click({3});
    EXPECT_EQ(text("SLESTRKRNR"), "1");
    EXPECT_EQ(dlg().OATTRIBS()->GETATTRIB(1001)->_XCVALUE, "S1");
    // An empty key yields no link, even with dynamic links on.
    EXPECT_EQ(dlg().DYNAMICLINK(std::string()), "");
}

TEST_F(UvManLinks, WithoutDynamicLinksTheNumberStays) {
    click({3});
    EXPECT_EQ(dlg().DYNAMICLINK(), "");
    EXPECT_EQ(records("STRKRNR")[2], "3");
}

// The program's own schematic data behind the door: definitions from
// OXATTS.DBF, the fixture's symbols in OXVDATA.DBF.
class UvManProgramData : public UvManWindow {
protected:
    // Builds the parent's circuits first, then writes both tables and installs the program's data
    // in place of the fake. The window does not exist yet, so a test can still rewrite the symbol
    // table before its first dlg().
    void SetUp() override {
        UvManWindow::SetUp();
        app::appObject()->_XODEFAULTS->TPXSET(proj);
        board_test::writeAttDefs({{1001, "Ziel"}, {1000, "  Stromkreis"}});
        board_test::writeSymbolData("1P", fake.symbols);
        installSchematicData();
    }
};

TEST_F(UvManProgramData, TheAttributePageShowsTheCircuitsStoredAttributes) {
    ASSERT_EQ(dlg()._XSIRC, 0);
    click({1});
    ASSERT_NE(dlg().attributePage(), nullptr);
    auto& attLv = dlg().attributePage()->page().get<app::OXLV>("LVATTS");
    std::vector<std::string> rows;
    for (int i = 1; i <= attLv.itemCount(); ++i)
        rows.push_back(attLv.text(i, "ATTDESCR") + " = " + attLv.text(i, "ATTVAL"));
    // Code 1000 comes first although its definition was written second, and the leading blanks of
    // its description are gone.
    EXPECT_EQ(rows, (std::vector<std::string>{"Stromkreis = 7", "Ziel = Büro"}));
    EXPECT_EQ(dlg().OATTRIBS()->definitions()->IHOWMANY(), 2);
    // "Edit" opens the value input on the selected attribute of the page.
    std::string prompt;
    // Registered before PBEDIT, which opens the dialog and runs this function inside the call. The
    // value taken with PBOK must survive the PBCANCEL that follows.
    gui::test::onDialog("OXVATTEDITINPUTDIALOG", [&](gui::Dialog& d) {
        prompt = d.control("FTPROMPT")->caption();
        d.get<gui::Edit>("SLEVAL").setText("8");
        d.press("PBOK");
        d.press("PBCANCEL");
    });
    dlg().PBEDIT();
    EXPECT_EQ(prompt, "Stromkreis");
    EXPECT_EQ(attLv.text(1, "ATTVAL"), "8");
    EXPECT_TRUE(dlg().savePng(pngDir() + "/UVMANDIALOG-attributes.png"));
}

TEST_F(UvManProgramData, TheSymbolsMasterDataDecideTheCircuitsAttributes) {
    // Three attribute codes and one pole for the first symbol, in the table only.
    board_test::writeSymbolData("1P", {{"\\Abgang\\LS1", {OXVDATA::KSS1, 1, {1001, 1000, 1013}, 40, 5}}});
    ASSERT_EQ(dlg()._XSIRC, 0);
    click({1});
    std::vector<std::string> codes;
    for (const auto& a : dlg().OATTRIBS()->list()) codes.push_back(a->_XCTAG);
    // The codes keep the order of the symbol table, 1001 before 1000, and are not sorted. The
    // circuit's stored text holds only 1000 and 1001, so 1013 can only come from the symbol.
    EXPECT_EQ(codes, (std::vector<std::string>{"1001", "1000", "1013"}));
    EXPECT_EQ(dlg().AUTOATTGETLEITER(), 4);
}

}  // namespace
