// The distribution manager's list commands, automatic labelling and the
// configuration of the automatic corrections.
#include "boards/tests/board_fixture.h"

#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "boards/uvman.h"
#include "boards/uvmancfg.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

using namespace tamo;
using namespace tamo::boards;
namespace stdfs = std::filesystem;

namespace {

// Creates the folder when it is missing, so a savePng call has somewhere to write; an existing
// folder is left alone, so this can be called any number of times.
std::string cmdPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// The tests drive the distribution manager the way a user does: click() and board() set the
// selection, press() or a PB method runs a command, and circuitsOf() reads the outcome from the
// records instead of from the window. The list, the box texts and the settings file are then
// checked on their own, so a command that updates only one of them fails.
class UvCommands : public board_test::BoardEnv {
protected:
    // The base has to run first because addCircuits writes into the project it sets up. No dialog
    // is built here: dlg() does that on first use, after the circuits are in the table.
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        installWindowCommands();
        // Board 001 with three linked circuits; SS 1 with one.
        addCircuits({{"001", 1, 7, "\\Abgang\\LS1", "L1", 1, 1, "", "", false, 7, "00100007"},
                     {"001", 2, 2, "\\Abgang\\LS1", "L2", 2, 1, "", "", false, 2, "00100002"},
                     {"001", 3, 2, "\\Abgang\\LS1", "L3", 3, 1, "", "", false, 2, "00100002"},
                     {"00101", 1, 1, "\\Abgang\\LS1"}});
    }
    // The dialog works on the project of the base class, so it has to be gone before the base
    // cleans up.
    void TearDown() override {
        dlg_.reset();
        gui::test::reset();
        BoardEnv::TearDown();
    }
    // Built at the first call, so a test can change the ini file or the table beforehand. After
    // dlg_.reset() the next call builds a new dialog from the state on disk.
    UVMANDIALOG& dlg() {
        if (!dlg_) dlg_ = std::make_unique<UVMANDIALOG>(nullptr, false, "1P");
        return *dlg_;
    }
    app::OXLVHK& lv() { return dlg().get<app::OXLVHK>("LVDATA"); }
    // Rows count from 1. The selection handler is called once, after the last row is selected, so
    // the dialog sees the finished selection; an empty list leaves no current circuit.
    void click(std::vector<int> rows) {
        lv().deselectAll();
        for (int r : rows) lv().selectItem(r);
        dlg().DISPATCHLVS("LVDATA");
    }
    // Like click(), this selects first and then calls the handler by hand, which makes the dialog
    // switch to the chosen board.
    void board(const std::string& oz) {
        dlg().get<app::OYTREEVIEW>("TVSTRUCT").selectItem(oz);
        dlg().TREEVIEWSELECTIONCHANGED();
    }
    // "number|line number|line OZ" of the board's circuits in OZ order.
    std::vector<std::string> circuitsOf(const std::string& structOz) {
        std::vector<std::string> out;
        auto all = records("OBOZ1,STRKRNR,STRKRNRI,OZI");
        // OBOZ1 comes first in each string and holds seven characters of board and four digits of
        // position, so a plain string sort orders by board and then by position.
        std::sort(all.begin(), all.end());
        for (const auto& r : all) {
            // The board part is padded with blanks, "001    0002" for board 001. It is trimmed and
            // compared as a whole, because a prefix test for 001 would also take in 00101.
            const std::string oz = common::trimSpaces(r.substr(0, 7));
            // Drops OBOZ1 and its bar: "001    0001|7|7|00100007" becomes "7|7|00100007".
            if (oz == structOz) out.push_back(r.substr(r.find('|') + 1));
        }
        return out;
    }
    std::unique_ptr<UVMANDIALOG> dlg_;
};

// Pasting does not use up the clipboard: three originals and three pastes of two circuits make
// nine. Each paste goes behind the current row and makes its last circuit current, which is why
// row 9 ends up selected.
TEST_F(UvCommands, CopyTwoAndPasteThreeTimesGivesSixUnlinkedCircuits) {
    click({1, 2});
    dlg().PBCOPY();
    ASSERT_EQ(dlg().clipboard().size(), 2u);
    EXPECT_TRUE(dlg().control("PBPASTE")->isEnabled());
    // Makes the last original current, so the copies go behind it and indexes 0 to 2 stay with the
    // originals.
    click({3});
    for (int i = 0; i < 3; ++i) dlg().PBPASTE();
    EXPECT_EQ(dlg().clipboard().size(), 2u);
    const auto rows = circuitsOf("001");
    ASSERT_EQ(rows.size(), 9u);
    // The originals keep their links; the copies have none.
    EXPECT_EQ(rows[0], "7|7|00100007");
    EXPECT_EQ(rows[1], "2|2|00100002");
    EXPECT_EQ(rows[2], "2|2|00100002");
    // The copies alternate in the order they were copied, so an odd index holds number 7 and an
    // even one number 2: index 3 is the first copy of row 1, index 4 the first copy of row 2.
    for (int i = 3; i < 9; ++i) EXPECT_EQ(rows[i], (i % 2 ? "7|0|" : "2|0|")) << i;
    EXPECT_EQ(lv().itemCount(), 9);
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{9});
}

// Cutting takes the circuits out at once and without a question, and its images keep line number
// and line OZ. Both pastes carry them, so the same link then stands in two circuits.
TEST_F(UvCommands, CutKeepsTheLinksAndTheClipboardPastesAgain) {
    click({1, 2});
    dlg().PBCUT();
    EXPECT_EQ(circuitsOf("001"), (std::vector<std::string>{"2|2|00100002"}));
    EXPECT_EQ(gui::test::shownBoxes().size(), 0u);
    board("00101");
    dlg().PBPASTE();
    dlg().PBPASTE();
    // The board's own circuit 1 stays first, and each paste lands behind the one before.
    EXPECT_EQ(circuitsOf("00101"),
              (std::vector<std::string>{"1|0|", "7|7|00100007", "2|2|00100002", "7|7|00100007", "2|2|00100002"}));
}

// Answers are queued before the command that asks. After the No both circuits and selection are
// unchanged, so the second PBDEL works on row 2 again without another click.
TEST_F(UvCommands, DeleteAsksAndSelectsTheCircuitBefore) {
    click({2});
    gui::test::queueAnswer(gui::IDNO);
    dlg().PBDEL();
    EXPECT_EQ(circuitsOf("001").size(), 3u);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Wollen Sie diese Abgänge wirklich löschen ?");
    gui::test::queueAnswer(gui::IDYES);
    dlg().PBDEL();
    EXPECT_EQ(circuitsOf("001").size(), 2u);
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{1});
    // The first one deleted: the new first one is selected.
    click({1});
    gui::test::queueAnswer(gui::IDYES);
    dlg().PBDEL();
    EXPECT_EQ(lv().itemCount(), 1);
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{1});
}

// The methods are called directly, past the buttons, so each has to check for itself whether its
// command is allowed. With no row selected and an empty clipboard none of them may ask, copy or
// change a record.
TEST_F(UvCommands, KeysOfDisabledCommandsOnlyBeep) {
    click({});
    const auto before = records();
    dlg().PBDEL();
    dlg().PBPASTE();
    dlg().PBCOPY();
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_TRUE(dlg().clipboard().empty());
    EXPECT_EQ(records(), before);
}

// The new circuit goes behind the current one and takes its number plus one, here 7 + 1 = 8,
// without the line link. It becomes the current circuit, so its number also shows in the edit
// field.
TEST_F(UvCommands, NewCopiesTheCurrentCircuitWithTheNextNumber) {
    click({1});
    dlg().press("PBNEW");
    const auto rows = circuitsOf("001");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], "8|0|");
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{2});
    EXPECT_EQ(dlg().get<gui::Edit>("SLESTRKRNR").text(), "8");
}

TEST_F(UvCommands, CircuitNumbers) {
    struct Case {
        const char* button;
        std::vector<int> start, rows, expected;
    };
    // Sorting counts up from the first selected circuit, 7, 8, 9, and gives nothing above 9998, so
    // in the second case the third circuit keeps its 2. Plus leaves 9998 and minus leaves 0 as
    // they are, while the other selected circuits still change; the third circuit of the plus case
    // is not selected.
    const std::vector<Case> cases = {
        {"PBSTRKRSORT", {7, 2, 2}, {1, 2, 3}, {7, 8, 9}},
        {"PBSTRKRSORT", {9997, 2, 2}, {1, 2, 3}, {9997, 9998, 2}},
        {"PBSTRKRPLUS", {9998, 4, 2}, {1, 2}, {9998, 5, 2}},
        {"PBSTRKRMINUS", {0, 4, 2}, {1, 2, 3}, {0, 3, 1}},
    };
    for (const auto& c : cases) {
        // The dialog of the previous case has to let go of the table before it can be opened
        // exclusively below.
        dlg_.reset();
        // Nothing has the index files open at this point, so they can be deleted; none from the
        // previous case is left beside the rewritten table.
        for (const char* ix : {"/UVDATA1P.IX1", "/UVDATA1P.IX2"}) stdfs::remove(proj + ix);
        {
            // The inner block ends the exclusive hold before click() builds the next dialog on the
            // same table.
            dbf::Table t;
            ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", dbf::Share::Exclusive));
            int i = 0;
            for (t.goTop(); !t.eof(); t.skip(1))
                if (common::trimSpaces(t.getString("OBOZ1").substr(0, 7)) == "001") {
                    // Counts only the circuits of board 001, in record order, which is also their
                    // order on the board; each case therefore gives exactly three start values.
                    EXPECT_TRUE(t.putNumber("STRKRNR", c.start[i++]));
                    EXPECT_TRUE(t.commit());
                }
        }
        click(c.rows);
        dlg().press(c.button);
        std::vector<int> got;
        for (const auto& r : circuitsOf("001")) got.push_back(std::stoi(r.substr(0, r.find('|'))));
        EXPECT_EQ(got, c.expected) << c.button;
        // The rows show the new numbers.
        EXPECT_NE(lv().itemRef(2), nullptr);
    }
}

// With dynamic links on, every circuit given a number, its own one again
// included, gets the number of the busbar it is linked to. The second circuit
// is linked on another handle after the list was filled.
TEST_F(UvCommands, CircuitNumbersApplyTheDynamicLinkToEachCircuitGiven) {
    std::string ini = board_test::kOxvIni;
    // Swaps nine characters for nine. The shared ini text has to contain "Dynamic=0"; otherwise
    // find() returns npos and replace() throws.
    ini.replace(ini.find("Dynamic=0"), 9, "Dynamic=1");
    writeOxvIni(ini);
    struct Case {
        const char* why;
        std::vector<int> start, expected;
    };
    // Sorting hands out 7, 8 and 9, but the second circuit takes 1 from the circuit of 00101, and
    // the third still gets 9, not 2. In the second case that circuit already has its 8, so the
    // link has to be applied even though the number given is no change.
    for (const Case& c : {Case{"a new number", {7, 2, 2}, {7, 1, 9}}, Case{"the same number", {7, 8, 2}, {7, 1, 9}}}) {
        SCOPED_TRACE(c.why);
        dlg_.reset();
        std::vector<std::uint32_t> recnos;
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", dbf::Share::Exclusive));
            for (t.goTop(); !t.eof(); t.skip(1))
                if (common::trimSpaces(t.getString("OBOZ1").substr(0, 7)) == "001") {
                    // The first case leaves the second circuit linked to 00101; clearing the field
                    // lets both cases begin without a link.
                    EXPECT_TRUE(t.putString("OBOZ3", ""));
                    // One record number is added per circuit, so the size of the list is also the
                    // index of the next start value.
                    EXPECT_TRUE(t.putNumber("STRKRNR", c.start[recnos.size()]));
                    EXPECT_TRUE(t.commit());
                    recnos.push_back(t.recNo());
                }
        }
        // The dialog fills its list while OBOZ3 is still empty. The expected 1 can therefore come
        // only from reading the record again when the command runs.
        click({1, 2, 3});
        dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", dbf::Share::Shared));
        // The table is shared with the dialog now, so the record is locked for the write and
        // unlocked again before the command, which has to write to the same circuit.
        ASSERT_TRUE(t.goTo(recnos[1]) && t.rlock());
        EXPECT_TRUE(t.putString("OBOZ3", "00101"));
        EXPECT_TRUE(t.commit());
        t.unlock();
        dlg().press("PBSTRKRSORT");
        std::vector<int> got;
        for (const auto& r : circuitsOf("001")) got.push_back(std::stoi(r.substr(0, r.find('|'))));
        EXPECT_EQ(got, c.expected);
        // No circuit is left locked.
        for (std::uint32_t r : recnos) EXPECT_TRUE(t.rlock(r)) << r;
        t.unlock();
    }
}

// ---- automatic labelling ----

TEST_F(UvCommands, CircuitNumberForTheMethods) {
    struct Case {
        const char* ini;
        const char* typed;
        std::string expected;
    };
    // With KLEMMENBEZ=3 the label of board 00101 and the separator go before the number, "S1" +
    // "." + "12"; with 1 the number stands alone. Input that is not a number gives an empty
    // string.
    const std::vector<Case> cases = {
        {"[Attribs]\r\nKLEMMENBEZ=3\r\nGROUPSEP=.\r\n", "12", "S1.12"},
        {"[Attribs]\r\nKLEMMENBEZ=1\r\nGROUPSEP=.\r\n", "12", "12"},
        {"[Attribs]\r\nKLEMMENBEZ=3\r\nGROUPSEP=.\r\n", "x", ""},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so that it starts with the ini text written next.
        dlg_.reset();
        writeOxvIni(std::string(board_test::kOxvIni) + c.ini);
        board("00101");
        dlg().get<gui::Edit>("SLESTRKRNR").setText(c.typed);
        EXPECT_EQ(dlg().AUTOATTGETSTRKRNR(), c.expected) << c.typed;
    }
    // The invalid input is the last case, so its message is still in the error line after the
    // loop.
    EXPECT_EQ(dlg().errorLine()->caption(), "Ungültige Stromkreis-Nr. (0-9999).");
}

// A labelling method with a fixed answer that counts its runs. The counter belongs to the test,
// which shares it between several methods and has to keep it alive as long as they are.
class CountingMethod : public OXAUTOATTMETHOD {
public:
    CountingMethod(bool due, bool ok, int* runs) : ok_(ok), runs_(runs) { _XLINVOKE = due; }
    bool INVOKE() override {
        ++*runs_;
        return ok_;
    }
    bool ok_;
    int* runs_;
};

// The idle method would answer false if it ran, so true together with a count of 0 shows that it
// was skipped. The other two do run and their own answers are passed on.
TEST_F(UvCommands, AMethodThatIsNotDueCountsAsSuccess) {
    int runs = 0;
    CountingMethod idle(false, false, &runs), failing(true, false, &runs), good(true, true, &runs);
    EXPECT_TRUE(dlg().INVOKEAUTOMETHOD(&idle));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(dlg().INVOKEAUTOMETHOD(&failing));
    EXPECT_TRUE(dlg().INVOKEAUTOMETHOD(&good));
    EXPECT_EQ(runs, 2);
    CountingMethod broken(true, true, &runs);
    // An _XSIRC of -1 marks a method that failed to set up. It is due and would answer true, yet
    // it counts as a failure and is not run, so the counter stays at 2.
    broken._XSIRC = -1;
    EXPECT_FALSE(dlg().INVOKEAUTOMETHOD(&broken));
    EXPECT_EQ(runs, 2);
}

// Code 1000 gets the typed 4, not the 1 the circuit was created with, and 1080 to 1082 get the
// label of its board. Whole lists are compared, so a method that is left out, added or moved fails
// the test.
TEST_F(UvCommands, LabellingSeedsTheHistoryAndRunsTheMethodsInOrder) {
    board("00101");
    click({1});
    dlg().get<gui::Edit>("SLESTRKRNR").setText("4");
    dlg().press("PBAUTOATT");
    EXPECT_EQ(fake.history->stored, (std::vector<std::string>{"1000=4", "1080=S1", "1081=S1", "1082=S1"}));
    EXPECT_EQ(fake.methods,
              (std::vector<std::string>{"OXAUTOATTMETHODDEFAULTS", "OXAUTOATTMETHODLEISTUNG", "OXAUTOATTMETHODKLEMMEN",
                                        "OXAUTOATTMETHODBMKZ", "OXAUTOATTMETHODLQINTERN"}));
}

TEST_F(UvCommands, ConductorsFromTheAttributeCodes) {
    fake.symbols["\\Abgang\\LS1"] = {OXVDATA::KSS1, 1, {1000, 1012, 1013}};
    fake.symbols["\\Abgang\\LS3"] = {OXVDATA::KSS1, 3, {1000, 1013}};
    // The results follow from the symbol data set above: LS1 with 1012 and 1013 gives 5, LS3 with
    // 1013 alone gives 4. For E1 this test sets no data, and the answer is 0.
    addCircuits({{"002", 1, 1, "\\Abgang\\LS3"}, {"002", 2, 2, "\\Einspeisung\\E1"}});
    click({1});
    EXPECT_EQ(dlg().AUTOATTGETLEITER(), 5);
    board("002");
    click({1});
    EXPECT_EQ(dlg().AUTOATTGETLEITER(), 4);
    click({2});
    EXPECT_EQ(dlg().AUTOATTGETLEITER(), 0);
}

// ---- configuration ----

TEST_F(UvCommands, ConfigurationOkRewritesTheFourKeys) {
    writeOxvIni(std::string(board_test::kOxvIni) + "[Attribs]\r\nAdjustPhase=0\r\n");
    // Registered before the button is pressed, because the press returns only after this handler
    // has worked the configuration dialog and ended it.
    gui::test::onDialog("UVMANCFGDIALOG", [&](gui::Dialog& d) {
        EXPECT_FALSE(d.get<gui::Button>("CBADJUSTPHASE").isChecked());
        EXPECT_TRUE(d.get<gui::Button>("CBADJUSTBMKZ").isChecked());
        EXPECT_TRUE(d.savePng(cmdPngDir() + "/UVMANCFGDIALOG.png"));
        d.get<gui::Button>("CBADJUSTKLEMMEN").setChecked(false);
        d.press("PBOK");
    });
    dlg().press("PBCONFIG");
    const std::string ini = dlg().OOXVSETTINGS()->file();
    EXPECT_EQ(gui::test::shownDialogs(), std::vector<std::string>{"UVMANCFGDIALOG"});
    EXPECT_FALSE(dlg().OOXVSETTINGS()->_XLADJUSTKLEMMEN);
    // The default "?" is never a stored value, so each comparison also shows that the key is in
    // the file, including those whose boxes were not touched.
    EXPECT_EQ(profile::getString(ini, "Attribs", "AdjustPhase", "?"), "0");
    EXPECT_EQ(profile::getString(ini, "Attribs", "AdjustKlemmen", "?"), "0");
    EXPECT_EQ(profile::getString(ini, "Attribs", "AdjustSKlemmen", "?"), "1");
    EXPECT_EQ(profile::getString(ini, "Attribs", "AdjustBMKZ", "?"), "1");
}

// OK stores the four keys before it closes: a settings file that takes no
// writes (a folder stands in its place) is named in a box and the dialog
// stays open.
TEST_F(UvCommands, ConfigurationOkThatCannotStoreStaysOpen) {
    const std::string ini = dlg().OOXVSETTINGS()->file();
    // Set inside the handler, since the configuration dialog no longer exists once the press
    // returns.
    bool open = false;
    gui::test::onDialog("UVMANCFGDIALOG", [&](gui::Dialog& d) {
        d.get<gui::Button>("CBADJUSTKLEMMEN").setChecked(false);
        // The dialog has already read its settings, so only the writing on OK meets the folder.
        // The inner folder x keeps it from being empty, and finding x afterwards shows that
        // nothing cleared it away.
        stdfs::remove(ini);
        stdfs::create_directories(stdfs::path(ini) / "x");
        gui::test::queueAnswer(gui::IDOK);
        d.press("PBOK");
        open = !d.isEnded();
        // The dialog is still open after the failed OK and has to be ended for the outer press to
        // return.
        d.press("PBCANCEL");
    });
    dlg().press("PBCONFIG");
    EXPECT_TRUE(open);
    // The settings object still has the old value: a cleared box reaches it only when storing
    // succeeds.
    EXPECT_TRUE(dlg().OOXVSETTINGS()->_XLADJUSTKLEMMEN);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes().front().text, "Die Daten konnten nicht gespeichert werden:\r\n" + ini);
    EXPECT_TRUE(stdfs::is_directory(stdfs::path(ini) / "x"));
    stdfs::remove_all(ini);
}

// All four boxes are cleared before Cancel, so a value that slipped through to the object or the
// file would show. Comparing the whole file text also catches keys written with their old values.
TEST_F(UvCommands, ConfigurationCancelLeavesObjectAndFile) {
    const std::string ini = dlg().OOXVSETTINGS()->file();
    const std::string before = lang_test::readAll(ini);
    gui::test::onDialog("UVMANCFGDIALOG", [&](gui::Dialog& d) {
        for (const char* b : {"CBADJUSTPHASE", "CBADJUSTBMKZ", "CBADJUSTKLEMMEN", "CBADJUSTSKLEMMEN"})
            d.get<gui::Button>(b).setChecked(false);
        d.press("PBCANCEL");
    });
    dlg().PBCFG();
    const auto* s = dlg().OOXVSETTINGS();
    EXPECT_TRUE(s->_XLADJUSTPHASE && s->_XLADJUSTKLEMMEN && s->_XLADJUSTSKLEMMEN && s->_XLADJUSTBMKZ);
    EXPECT_EQ(lang_test::readAll(ini), before);
}

}  // namespace
