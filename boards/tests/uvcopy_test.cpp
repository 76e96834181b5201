// "Kopieren ...": a board from another project or from this one, as a new
// board or in place of a chosen one.
#include "boards/tests/board_fixture.h"
#include "classification/osystempick.h"

#include "app/ui/laterdialog.h"

#include "app/ui/oytreeview.h"
#include "boards/uvman.h"
#include "common/strings.h"
#include "data/projnav.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::boards;
namespace stdfs = std::filesystem;

namespace {

class UvCopy : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        installWindowCommands();
        addCircuits(
            {{"001", 1, 1, "\\Abgang\\LS1", "L1", 1, 1, "", "", false, 1, "001001"}, {"00101", 1, 2, "\\Abgang\\LS1"}});
        app::registerLaterDialog("OSYSTEMPICKDIALOG", [this](app::WindowHandle, const std::vector<Value>& a) {
            // The tree it chooses from, named by its table.
            const auto ref = a.at(0).objectAs<classification::OYOBSREF>();
            const std::string table = ref && ref->TREE() ? ref->TREE()->_XCTABLEFILE : std::string();
            // The heading is the fifth argument and is not always passed, hence the size check.
            // The source choice is noted as "table|", the target choice as the table with its
            // heading behind the bar.
            picks.push_back(table + "|" + (a.size() > 4 ? a[4].textOr() : std::string()));
            app::DialogOutcome out;
            // With no answer queued the untouched outcome goes back, which the command takes as a
            // cancelled choice.
            if (answers.empty()) return out;
            out.status = 0;
            out.results["_XCOB"] = Value(answers.front());
            answers.erase(answers.begin());
            return out;
        });
    }
    void TearDown() override {
        dlg_.reset();
        // The registered function holds a pointer to this fixture, so it must not stay registered
        // beyond it.
        app::unregisterLaterDialog("OSYSTEMPICKDIALOG");
        gui::test::reset();
        BoardEnv::TearDown();
    }
    UVMANDIALOG& dlg() {
        if (!dlg_) dlg_ = std::make_unique<UVMANDIALOG>(nullptr, false, "1P");
        return *dlg_;
    }
    // The navigator answers with this folder.
    void navigatorChooses(const std::string& folder) {
        // The folder is captured by value because the handler runs later, when the argument of
        // this call is gone.
        gui::test::onDialog("PROJECTNAVDIALOG", [folder](gui::Dialog& d) {
            auto& nav = dynamic_cast<data::PROJECTNAVDIALOG&>(d);
            nav._XCPATH = folder;
            nav.ENDDIALOG(0);
        });
    }
    // A second project with one board "001" of two items and two circuits.
    std::string secondProject() {
        // The helpers of the base class write to whatever project proj names, so it points to the
        // second one while that is filled. It has to be put back, or items() would read the wrong
        // project.
        const std::string mine = proj;
        proj = (root / "projects" / "P2").string();
        stdfs::create_directories(proj);
        makeStructure({{"001", "Fremd", "F"}, {"00101", "Fremd SS", "FS"}});
        data::CREATEDBF(proj + "/UVDATA1P.DBF", data::layouts::circuitTable());
        // The line links 5 and 6 have to vanish in a copy, while the busbar link to 00101 lies
        // inside the board and has to follow it.
        addCircuits({{"001", 1, 5, "\\Abgang\\LS1", "L2", 2, 1, "", "", false, 5, "002005"},
                     {"001", 2, 6, "\\Kopplung\\K1", "L1L2L3", 0, 1, "", "00101", false, 6, "002006"},
                     {"00101", 1, 7, "\\Abgang\\LS1"}});
        const std::string other = proj;
        proj = mine;
        return other;
    }
    // Opens the table anew on each call. Deleted records stay in a DBF file and are skipped, and
    // sorting makes the result independent of record order.
    std::vector<std::string> items() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(proj + "/UVSTRUCT1P.DBF", dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (!t.deleted()) out.push_back(t.getString("OZ", true) + "|" + t.getString("DESCR", true));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> circuitsSorted() {
        auto r = records("OBOZ1,STRKRNR,OBOZ3,STRKRNRI,OZI");
        std::sort(r.begin(), r.end());
        return r;
    }
    // Lets the tests list a board before its parts. In a plain string sort a digit comes before
    // the bar, so "00100101|SS 1" stands ahead of "001001|UV 1".
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    std::vector<std::string> answers, picks;
    std::unique_ptr<UVMANDIALOG> dlg_;
};

// No to overwriting means a new board: the highest is 002, so the copy becomes 003 and its part
// 00101 becomes 00301. The busbar link changes along with it, while line number and line OZ are
// emptied.
TEST_F(UvCopy, ABoardOfAnotherProjectComesAfterTheHighestWithoutLinks) {
    const std::string other = secondProject();
    navigatorChooses(other);
    answers = {"001"};
    gui::test::queueAnswer(gui::IDNO);
    dlg().press("PBCOPYPROJECT");
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Bestehende Verteilung überschreiben ?");
    EXPECT_EQ(picks, std::vector<std::string>{other + "/UVSTRUCT1P.DBF|"});
    EXPECT_EQ(items(), sorted({"001001|UV 1", "00100101|SS 1", "0010010101|SS 1.1", "00100102|SS 2", "001002|UV 2",
                               "001003|Fremd", "00100301|Fremd SS"}));
    EXPECT_EQ(circuitsSorted(),
              (std::vector<std::string>{"001    0001|1||1|001001", "00101  0001|2||0|", "003    0001|5||0|",
                                        "003    0002|6|00301|0|", "00301  0001|7||0|"}));
    // The window shows the new board.
    EXPECT_EQ(dlg().currentStructOz(), "003");
    // The folder is offered again next time.
    EXPECT_EQ(app::appObject()->_XODEFAULTS->GETDEFAULT("UVMANCOPY_1P", Value()).textOr(), other);
}

// Source and target are both board 001 of the same project. The refusal comes only after the
// target is chosen, and neither structure nor circuits may have changed by then.
TEST_F(UvCopy, OverwritingTheSourceBoardOfThisProjectIsRefused) {
    navigatorChooses(proj);
    answers = {"001", "001"};
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDOK);
    const auto before = items();
    const auto circuits = circuitsSorted();
    dlg().press("PBCOPYPROJECT");
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(gui::test::shownBoxes()[1].text, "Quelle und Ziel sind identisch !");
    EXPECT_EQ(picks.back(), proj + "/UVSTRUCT1P.DBF|Zu überschreibende Verteilung wählen");
    EXPECT_EQ(items(), before);
    EXPECT_EQ(circuitsSorted(), circuits);
}

// The target keeps its place 002 but takes over the names, parts and circuits of 001. Its own
// circuit with number 9 is gone, and the copied circuit has lost its line link.
TEST_F(UvCopy, OverwritingAnotherBoardOfThisProjectReplacesItsCircuits) {
    addCircuits({{"002", 1, 9, "\\Abgang\\LS1"}});
    navigatorChooses(proj);
    answers = {"001", "002"};
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDYES);
    dlg().press("PBCOPYPROJECT");
    EXPECT_EQ(items(), sorted({"001001|UV 1", "00100101|SS 1", "0010010101|SS 1.1", "00100102|SS 2", "001002|UV 1",
                               "00100201|SS 1", "0010020101|SS 1.1", "00100202|SS 2"}));
    EXPECT_EQ(circuitsSorted(), (std::vector<std::string>{"001    0001|1||1|001001", "00101  0001|2||0|",
                                                          "002    0001|1||0|", "00201  0001|2||0|"}));
}

TEST_F(UvCopy, NoFreeBoardNumberIsRefusedBeforeAnyChange) {
    // A new board goes behind the highest one and its number has three digits, so 999 leaves no
    // room. The gaps below it are not filled.
    makeStructure({{"001", "UV 1", "UV1"}, {"00101", "SS 1", "S1"}, {"999", "UV 999", "UV9"}});
    navigatorChooses(proj);
    answers = {"001"};
    gui::test::queueAnswer(gui::IDNO);
    gui::test::queueAnswer(gui::IDOK);
    const auto before = items();
    const auto circuits = circuitsSorted();
    dlg().press("PBCOPYPROJECT");
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(gui::test::shownBoxes()[1].text, "Keine freie Verteilungs-Nummer vorhanden.");
    EXPECT_EQ(items(), before);
    EXPECT_EQ(circuitsSorted(), circuits);
}

// The first run ends in the navigator and never reaches the board chooser, so picks stays empty.
// In the second a folder is chosen but no board is queued: the chooser is called once, and the
// command stops before its overwrite question.
TEST_F(UvCopy, CancellingTheNavigatorOrTheChooserChangesNothing) {
    gui::test::onDialog("PROJECTNAVDIALOG",
                        [](gui::Dialog& d) { dynamic_cast<data::PROJECTNAVDIALOG&>(d).ENDDIALOG(2); });
    const auto before = items();
    dlg().press("PBCOPYPROJECT");
    EXPECT_TRUE(picks.empty());
    navigatorChooses(proj);
    dlg().press("PBCOPYPROJECT");
    EXPECT_EQ(picks.size(), 1u);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_EQ(items(), before);
}

}  // namespace
