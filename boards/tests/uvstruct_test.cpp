// "OB1/OB3": the explorer (a fake here) edits the window's boards and
// busbars; the circuits follow on OK, and cancel reloads the structure.
#include "boards/tests/board_fixture.h"

#include "app/ui/laterdialog.h"

#include "app/ui/oytreeview.h"
#include "boards/uvman.h"
#include "cables/cmdialoglinks.h"
#include "classification/oyob.h"
#include "common/strings.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::boards;

namespace {

class StructField : public classification::OBDIALOGFIELD {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& t) override { text_ = t; }
    bool enabled() const override { return true; }
    void enable(bool) override {}
    void setFocus() override { focused = true; }
    std::string text_;
    bool focused = false;
};

class StructItemDialog : public classification::OBEDITDIALOG {
public:
    int ISTUFIG() const override { return level; }
    StructField& ODCSLEDESCR() override { return descr; }
    StructField& ODCSLESHORTCUT() override { return shortcut; }
    StructField& ODCSLEMACRO() override { return macro; }
    StructField& ODCCBTEXT() override { return cbText; }
    StructField& ODCCBSHORTCUT() override { return cbShortcut; }
    StructField& ODCCBMACRO() override { return cbMacro; }
    void ERRMSG(const std::string& text) override { error = text; }
    int level = 1;
    StructField descr, shortcut, macro, cbText, cbShortcut, cbMacro;
    std::string error;
};

class UvStruct : public board_test::BoardEnv {
protected:
    // The environment comes first, since the commands and circuits are put into what it sets up.
    // The rows give board 001 one circuit with number 1 and board 002 two circuits with numbers 4
    // and 5.
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        installWindowCommands();
        addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}, {"002", 1, 4, "\\Abgang\\LS1"}, {"002", 2, 5, "\\Abgang\\LS1"}});
    }
    // The dialog goes before the environment it works on. The fake explorer must be unregistered
    // too, as its callback holds a pointer to this fixture.
    void TearDown() override {
        dlg_.reset();
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        gui::test::reset();
        BoardEnv::TearDown();
    }
    // Built on first use, so a test can register its explorer or change data before the window
    // exists.
    UVMANDIALOG& dlg() {
        if (!dlg_) dlg_ = std::make_unique<UVMANDIALOG>(nullptr, false, "1P");
        return *dlg_;
    }
    // The explorer: runs `edit` on the client's tree and ends with `status`.
    void explorer(const std::function<void(classification::OYOBS&)>& edit, int status,
                  const std::string& current = {}) {
        // Captures `edit`, `status` and `current` by copy, because the callback runs long after
        // explorer() has returned. The arguments are kept in `args` for checks after the button
        // press.
        app::registerLaterDialog("OSYSTEMDIALOG", [=, this](app::WindowHandle, const std::vector<Value>& a) {
            args = a;
            auto client = a.at(0).objectAs<UVSTRUCTCLIENT>();
            app::DialogOutcome out;
            if (!client) return out;
            edit(*client->_XOOBS);
            // Status 0 stands for OK and saves the tree. With another status the edits stay in
            // memory, which is what the cancel test relies on.
            if (status == 0) {
                EXPECT_TRUE(client->_XOOBS->SAVE2DB());
            }
            out.status = static_cast<std::int16_t>(status);
            if (!current.empty()) out.results["_XOOB"] = Value(current);
            return out;
        });
    }
    std::vector<std::string> args_text() const {
        std::vector<std::string> out;
        // Starts at 1 because argument 0 is the client object, not a text.
        for (std::size_t i = 1; i < args.size(); ++i) out.push_back(args[i].textOr());
        return out;
    }
    std::vector<Value> args;
    std::unique_ptr<UVMANDIALOG> dlg_;
};

TEST_F(UvStruct, ARenumberedBoardTakesItsCircuitsAlong) {
    // The explorer also names 003 as its current item, so the window should move there from 001.
    explorer([](classification::OYOBS& t) { t.PATCHOBOZ(*t.SEEKOB("002"), "003", false, true); }, 0, "003");
    dlg().press("PBSTRUCT");
    EXPECT_EQ(args_text(), (std::vector<std::string>{"001", "OSYSTEMCALLBACKMODE", "CHECKSTRUCTDIALOG", "", ""}));
    auto rows = records("OBOZ1,STRKRNR");
    // Sorted because the check concerns which rows exist, not the order in which they are stored.
    std::sort(rows.begin(), rows.end());
    // The two circuits of 002 keep their positions 0001 and 0002 and their numbers 4 and 5; just
    // the board part changes. The row of 001 must stay untouched.
    EXPECT_EQ(rows, (std::vector<std::string>{"001    0001|1", "003    0001|4", "003    0002|5"}));
    EXPECT_EQ(dlg().currentStructOz(), "003");
    EXPECT_EQ(dlg().get<app::OXLVHK>("LVDATA").itemCount(), 2);
}

TEST_F(UvStruct, CancelReloadsTheStructure) {
    // The board is deleted in the tree but never saved, so the window must get 002 back, keep all
    // three circuits and stay on 001.
    explorer([](classification::OYOBS& t) { t.DELETEOB("002"); }, 2);
    dlg().press("PBSTRUCT");
    EXPECT_NE(dlg().structure()->SEEKOB("002"), nullptr);
    EXPECT_EQ(records().size(), 3u);
    EXPECT_EQ(dlg().currentStructOz(), "001");
}

TEST_F(UvStruct, DeletingEveryBoardEmptiesTheWindow) {
    explorer(
        [](classification::OYOBS& t) {
            t.DELETEOB("001");
            t.DELETEOB("002");
        },
        0);
    dlg().press("PBSTRUCT");
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(dlg().get<app::OXLVHK>("LVDATA").itemCount(), 0);
    // Without a board there is nothing a new circuit could belong to, so the button has to be off.
    EXPECT_FALSE(dlg().control("PBNEW")->isEnabled());
}

TEST_F(UvStruct, CableManagerExplorerGetsTheBoardTermsAtInstall) {
    cables::resetCmDialogLinks();
    StructItemDialog own;
    own.cbText.text_ = "eigen";
    // Before the install the hook accepts the dialog and leaves its caption alone; afterwards the
    // same call writes the board caption.
    EXPECT_TRUE(cables::cmDialogLinks().structureItemMode(own));
    EXPECT_EQ(own.cbText.text_, "eigen");
    installDistributionManager();
    StructItemDialog board;
    EXPECT_TRUE(cables::cmDialogLinks().structureItemMode(board));
    EXPECT_EQ(board.cbText.text_, "Kurzbezeichnung Verteiler:");
    // The links and the dialog registration outlive this test, so both are taken back for the
    // tests that follow.
    cables::resetCmDialogLinks();
    app::unregisterLaterDialog("UVMANDIALOG");
}

TEST_F(UvStruct, ItemDialogRules) {
    StructItemDialog board, busbar;
    // Level 1 is a board and level 2 a busbar; the callbacks choose captions and checks by this
    // level.
    busbar.level = 2;
    UVSTRUCTCLIENT::OSYSTEMCALLBACKMODE(board);
    UVSTRUCTCLIENT::OSYSTEMCALLBACKMODE(busbar);
    EXPECT_EQ(board.cbText.text_, "Kurzbezeichnung Verteiler:");
    EXPECT_EQ(board.cbShortcut.text_, "Stromkreis-/Linien-Nr (z.B. 0):");
    EXPECT_EQ(busbar.cbText.text_, "Stromkreis-/Linien-Nr:");
    EXPECT_EQ(busbar.cbShortcut.text_, "Zusatzbezeichnung:");
    // Blanks alone count as no name: the check fails, reports the error and puts the focus on the
    // field. A busbar passes with an empty description.
    board.descr.text_ = "  ";
    EXPECT_FALSE(UVSTRUCTCLIENT::CHECKSTRUCTDIALOG(board));
    EXPECT_EQ(board.error, "Keine UV-Bezeichnung angegeben.");
    EXPECT_TRUE(board.descr.focused);
    EXPECT_TRUE(UVSTRUCTCLIENT::CHECKSTRUCTDIALOG(busbar));
    board.descr.text_ = "UV 3";
    EXPECT_TRUE(UVSTRUCTCLIENT::CHECKSTRUCTDIALOG(board));
}

}  // namespace
