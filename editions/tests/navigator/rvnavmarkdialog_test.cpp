// The global marking dialog on the navigator's small revision: what it
// shows, how marks travel through its trees and list, the to-do lists it
// hands back and what the navigator then does with the quantity records.
#include "editions/navigator/rvnavmarkdialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/value.h"
#include "editions/navigator/rvnav.h"
#include "editions/navigator/rvnavdialog.h"
#include "editions/tests/rvnav_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "testsupport/testsupport.h"

namespace rvnavmarkdialog_test {

using namespace tamo;
using namespace tamo::editions;
namespace markgt = tamo::gui::test;

class RvNavMarkDialogTest : public rvnav_test::RvNavTest {
protected:
    // Both window names are unregistered even after tests that did not register them, so no test
    // leaves a dialog behind for the next one to open.
    void TearDown() override {
        app::unregisterLaterDialog("RVNAVDIALOG");
        app::unregisterLaterDialog("RVNAVMARKDIALOG");
        RvNavTest::TearDown();
    }
    static void choose(gui::TreeView& tree, const std::string& name) {
        ASSERT_TRUE(tree.selectItem(name)) << name;
        tree.notify(gui::Event::SelectionChanged);
    }
    // No event is sent here: the position buttons read the list's selection when they are pressed.
    // Rows count from 1, and the old selection is dropped first.
    static void pickRows(RVNAVMARKDIALOG& d, const std::vector<int>& rows) {
        auto& list = d.get<gui::ListView>("LVPOS");
        list.deselectAll();
        for (int row : rows) list.selectItem(row);
    }
    // Entry 0 of the result belongs to row 1. The image numbers are not the tree's states: in the
    // list 0 is no image, 1 unmarked and 2 marked, while in the tree 0 is unmarked, 1 marked and 2
    // partly marked.
    static std::vector<int> listStates(RVNAVMARKDIALOG& d) {
        std::vector<int> out;
        auto& list = d.get<gui::ListView>("LVPOS");
        for (int i = 1; i <= list.itemCount(); ++i) out.push_back(list.itemRef(i)->stateImage);
        return out;
    }
    static int state(RVNAVMARKDIALOG& d, const char* tree, const std::string& name) {
        return RVNAVMARKDIALOG::treeState(d.get<gui::TreeView>(tree), name);
    }
    void shot(gui::Dialog& d, const std::string& name) {
        const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
        QDir().mkpath(QString::fromStdString(dir));
        d.show();
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/" + name));
    }
};

// What the user does in the dialog before the closing button.
struct RvNavMarkSteps {
    std::vector<std::string> terms;   // marked with their subtrees
    std::vector<std::string> titles;  // marked with their subtrees and positions
    std::vector<int> rows;            // rows of title 0102 marked in the list
    // Pressed last. It need not close the dialog: the deletion cases name PBOBMARK here, which
    // marks the selected term once more and leaves the dialog open.
    const char* button;
};

// Drives the dialog in a fixed order: terms, titles, single rows, then the button. A name missing
// from a tree ends this helper early, before the last button is pressed, while the calling test
// goes on.
void rvNavMarkRun(RVNAVMARKDIALOG& d, const RvNavMarkSteps& s) {
    auto& obs = d.get<gui::TreeView>("TVOBS");
    auto& titles = d.get<gui::TreeView>("TVTITEL");
    for (const std::string& t : s.terms) {
        ASSERT_TRUE(obs.selectItem(t)) << t;
        d.press("PBOBMARK");
    }
    for (const std::string& t : s.titles) {
        ASSERT_TRUE(titles.selectItem(t)) << t;
        titles.notify(gui::Event::SelectionChanged);
        d.press("PBLVGRMARK");
    }
    if (!s.rows.empty()) {
        // The rows are counted within title 0102, so its positions have to be on show before a row
        // is picked.
        ASSERT_TRUE(titles.selectItem("0102"));
        titles.notify(gui::Event::SelectionChanged);
        auto& list = d.get<gui::ListView>("LVPOS");
        list.deselectAll();
        for (int row : s.rows) list.selectItem(row);
        d.press("PBLVPOSMARK");
    }
    d.press(s.button);
}

TEST_F(RvNavMarkDialogTest, OpensWithBothTreesAndListsTheSelectedTitlesPositions) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVMARKDIALOG d(nullptr, *nav);
    EXPECT_EQ(d.caption(), "Globales Markieren");
    auto& obs = d.get<gui::TreeView>("TVOBS");
    EXPECT_EQ(obs.text("0"), "<ohne>");
    EXPECT_TRUE(obs.hasItem("01"));
    EXPECT_TRUE(obs.hasItem("02"));
    auto& titles = d.get<gui::TreeView>("TVTITEL");
    EXPECT_TRUE(titles.hasItem("0102"));
    EXPECT_TRUE(titles.isEnabled());
    EXPECT_EQ(d.control("PBLVGRMARK")->tooltip(), "Auswählen");
    EXPECT_EQ(d.control("PBUNMARKALL")->tooltip(), "Alle Markierungen in der Massen-Datenbank entfernen");
    EXPECT_EQ(d.control("PBCANCEL")->tooltip(), "Bearbeitung abbrechen.");
    // A title without positions leaves the position buttons disabled.
    choose(titles, "0103");
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").itemCount(), 0);
    EXPECT_FALSE(d.control("PBLVPOSMARKALL")->isEnabled());
    choose(titles, "0102");
    const int count = static_cast<int>(nav->OLV()->TITEL2ARRAY("0102").size());
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").itemCount(), count);
    EXPECT_TRUE(d.control("PBLVPOSMARKALL")->isEnabled());
    // Untouched, the title's positions show no state image.
    EXPECT_EQ(listStates(d), std::vector<int>(count, 0));
    pickRows(d, {1});
    d.press("PBLVPOSMARK");
    shot(d, "rvnavmarkwin.png");
    d.press("PBCANCEL");
    EXPECT_TRUE(d.isEnded());
    // End code 2 reports a cancelled dialog; the navigator leaves the quantity records alone on
    // that status.
    EXPECT_EQ(d.endCode(), 2);
}

TEST_F(RvNavMarkDialogTest, PreselectsTheSyncRecordsTermTitleAndPosition) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    app::OXDBSERVER& q = *nav->OMASSEN()->ODB();
    // Set before the dialog is built, because the constructor does the preselecting. Moving the
    // table to record 2 first shows that looking up record 5 puts the position back.
    nav->ISYNCREC = 5;  // term 02, position 01020020
    ASSERT_TRUE(q.goTo(2));
    RVNAVMARKDIALOG d(nullptr, *nav);
    EXPECT_EQ(q.recNo(), 2u);
    EXPECT_EQ(d.get<gui::TreeView>("TVOBS").selectedItem(), "02");
    EXPECT_EQ(d.get<gui::TreeView>("TVTITEL").selectedItem(), "0102");
    auto& list = d.get<gui::ListView>("LVPOS");
    ASSERT_GT(list.currentItemNo(), 0);
    EXPECT_EQ(list.text(list.currentItemNo(), "LV_KURZTEXT"), "Dose");
    // The preselection can be repeated on an open dialog. It reports false when ISYNCREC is 0, as
    // there is no record to start from.
    EXPECT_TRUE(d.SETDEFAULT());
    nav->ISYNCREC = 0;
    EXPECT_FALSE(d.SETDEFAULT());
}

// Marking by hand, then by title, then unmarking an untouched title.
TEST_F(RvNavMarkDialogTest, TitleMarksReplaceHandMarksAndFollowUpTheTree) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVMARKDIALOG d(nullptr, *nav);
    auto& titles = d.get<gui::TreeView>("TVTITEL");
    choose(titles, "0102");
    const int count = d.get<gui::ListView>("LVPOS").itemCount();
    ASSERT_GE(count, 2);
    pickRows(d, {1});
    d.press("PBLVPOSMARK");
    // Row 1 turns to 2 at once, but the other rows keep 0, no image, until the list is filled
    // again. With one flag set and another not, the title is partly marked, and so is 01 above it.
    std::vector<int> expected(count, 0);
    expected[0] = 2;
    EXPECT_EQ(listStates(d), expected);
    EXPECT_EQ(state(d, "TVTITEL", "0102"), 2);
    EXPECT_EQ(state(d, "TVTITEL", "01"), 2);
    d.press("PBLVGRMARK");
    EXPECT_EQ(listStates(d), std::vector<int>(count, 2));
    EXPECT_EQ(d.selection().flagsOf("0102"), std::vector<bool>(count, true));
    EXPECT_EQ(state(d, "TVTITEL", "0102"), 1);
    EXPECT_EQ(state(d, "TVTITEL", "01"), 2);  // 0103 stays unmarked
    choose(titles, "0103");
    d.press("PBLVGRUNMARK");
    EXPECT_EQ(d.selection().table().size(), 1u);
    // Marking all titles reaches 0103 too, the one that had kept 01 at 2.
    d.press("PBLVGRMARKALL");
    EXPECT_EQ(state(d, "TVTITEL", "01"), 1);
    choose(titles, "0102");
    pickRows(d, {2});
    d.press("PBLVPOSUNMARK");
    EXPECT_EQ(state(d, "TVTITEL", "0102"), 2);
    // Clearing the last flag takes the title to 0, but its entry stays, so the rows show image 1
    // and not the 0 of an untouched title.
    d.press("PBLVPOSUNMARKALL");
    EXPECT_EQ(state(d, "TVTITEL", "0102"), 0);
    EXPECT_EQ(listStates(d), std::vector<int>(count, 1));
}

// Coming back to a title shows the marks its positions were given, the first
// row's as well.
TEST_F(RvNavMarkDialogTest, ATitleChosenAgainShowsItsPositionsMarks) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVMARKDIALOG d(nullptr, *nav);
    auto& titles = d.get<gui::TreeView>("TVTITEL");
    choose(titles, "0102");
    const int count = d.get<gui::ListView>("LVPOS").itemCount();
    ASSERT_GE(count, 2);
    pickRows(d, {1});
    d.press("PBLVPOSMARK");
    // Going to 0103 empties the list, so the images seen afterwards come from the stored flags.
    // The unmarked rows now show 1 where they had 0 before, since the title has an entry by then.
    choose(titles, "0103");
    choose(titles, "0102");
    std::vector<int> expected(count, 1);
    expected[0] = 2;
    EXPECT_EQ(listStates(d), expected);
}

// The closing buttons as the user reaches them: the messages of empty
// to-do lists keep the dialog open, deleting asks twice.
TEST_F(RvNavMarkDialogTest, ClosingButtonsCheckTheirListsAndDeletingAsksTwice) {
    struct CloseCase {
        const char* name;
        RvNavMarkSteps steps;
        std::vector<int> answers;
        std::string message;  // empty: no message box
        int action;           // 0: the dialog stays open
    };
    // The first two cases each lack one of the two lists, so the dialog stays open and the action
    // stays 0. In this bill, which has title levels, PBUNMARKALL, PBMARKO and PBMARKN end the
    // dialog although nothing was marked by hand.
    const std::vector<CloseCase> cases = {
        {"no term", {{}, {"0102"}, {}, "PBMARK"}, {gui::IDOK}, "Es wurden keine Ordnungsbegriffe markiert.", 0},
        {"no position", {{"01"}, {}, {}, "PBUNMARK"}, {gui::IDOK}, "Es wurden keine LV-Positionen markiert.", 0},
        {"mark", {{"01"}, {}, {1}, "PBMARK"}, {}, "", 1},
        {"unmark all", {{}, {}, {}, "PBUNMARKALL"}, {}, "", 2},
        {"open positions", {{}, {}, {}, "PBMARKO"}, {}, "", 4},
        {"supplements", {{}, {}, {}, "PBMARKN"}, {}, "", 5},
    };
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    for (const CloseCase& c : cases) {
        markgt::reset();
        markgt::setActive(true);
        for (int a : c.answers) markgt::queueAnswer(a);
        RVNAVMARKDIALOG d(nullptr, *nav);
        rvNavMarkRun(d, c.steps);
        const auto& boxes = markgt::shownBoxes();
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.empty()) << c.name;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0].text, c.message);
        }
        EXPECT_EQ(d._XSIACTION, c.action) << c.name;
        EXPECT_EQ(d.isEnded(), c.action != 0) << c.name;
        if (c.action != 0) {
            EXPECT_EQ(d.endCode(), 0) << c.name;
        }
    }

    struct DeleteCase {
        std::vector<int> answers;
        bool deleted;
    };
    for (const DeleteCase& c : std::vector<DeleteCase>{
             {{gui::IDYES, gui::IDNO}, false}, {{gui::IDNO}, false}, {{gui::IDYES, gui::IDYES}, true}}) {
        markgt::reset();
        markgt::setActive(true);
        RVNAVMARKDIALOG d(nullptr, *nav);
        rvNavMarkRun(d, {{"01"}, {"0102"}, {}, "PBOBMARK"});
        // Queued after the marks are set, so the answers are there for PBDEL's questions. The
        // number of boxes must equal the number of answers: a No to the first question leaves one
        // box, not two.
        for (int a : c.answers) markgt::queueAnswer(a);
        d.PBDEL();
        EXPECT_EQ(markgt::shownBoxes().size(), c.answers.size());
        EXPECT_EQ(d.isEnded(), c.deleted);
        EXPECT_EQ(d._XSIACTION, c.deleted ? 3 : 0);
    }
}

// The dialog opened through the navigator: what it hands back is applied
// to the quantity records (term and position both chosen).
TEST_F(RvNavMarkDialogTest, TheNavigatorAppliesWhatTheDialogChose) {
    windowTables();
    installRvNavDialog();
    // Term 02 and position 10 meet in record 6 alone, which gets its MENGE 7; <ohne> with title
    // 0102 finds record 4 and gives 4; term 01 with that title turns records 1 to 3 into 2, 0 and
    // -1.5. PBUNMARKALL needs no marks and clears records 2 and 5 as well. After PBCANCEL the
    // marks made before it have no effect.
    struct ApplyCase {
        const char* name;
        RvNavMarkSteps steps;
        std::vector<double> expected;
    };
    // Before: {0, 5, 0, 0, 5, 0}; see markRecords.
    const std::vector<ApplyCase> cases = {
        {"term 02 with position 10 leaves term 02's position 20 and term 01's position 10",
         {{"02"}, {}, {1}, "PBMARK"},
         {0, 5, 0, 0, 5, 7}},
        {"<ohne> acts on the records without term", {{"0"}, {"0102"}, {}, "PBMARK"}, {0, 5, 0, 4, 5, 0}},
        {"marking copies 0 and negative quantities", {{"01"}, {"0102"}, {}, "PBMARK"}, {2, 0, -1.5, 0, 5, 0}},
        {"unmarking all sets 0 also where MENGE is 0", {{}, {}, {}, "PBUNMARKALL"}, {0, 0, 0, 0, 0, 0}},
        {"cancel", {{"01"}, {"0102"}, {}, "PBCANCEL"}, {0, 5, 0, 0, 5, 0}},
    };
    for (const ApplyCase& c : cases) {
        std::filesystem::remove(maTable());
        markRecords();
        markgt::reset();
        markgt::setActive(true);
        std::vector<std::string> seen;
        // The script runs while the press of PBMARKGLOBAL is being handled, so it can use the
        // loop's variables by reference. The cast throws if a dialog of another type opens under
        // that name.
        markgt::onDialog("RVNAVMARKDIALOG", [&](gui::Dialog& g) {
            auto& d = dynamic_cast<RVNAVMARKDIALOG&>(g);
            seen.push_back(d.get<gui::TreeView>("TVOBS").selectedItem());
            rvNavMarkRun(d, c.steps);
        });
        RVNAVDIALOG nd(nullptr);
        ASSERT_NE(nd._XSIRC, -1);
        nd.press("PBMARKGLOBAL");
        EXPECT_EQ(markgt::shownDialogs(), std::vector<std::string>{"RVNAVMARKDIALOG"}) << c.name;
        EXPECT_EQ(markedQuantities(*nd.ONAV()), c.expected) << c.name;
        nd.CLEANUP();
    }
}

// A bill whose OZ mask has no title levels: the title tree is off, the list
// shows every position from the start and only it fills the position list.
TEST_F(RvNavMarkDialogTest, WithoutTitleLevelsOnlyTheListChoosesPositions) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    // The navigator opens no revision whose mask it cannot read: the mask
    // loses its title levels once the tables are open.
    *nav->OOZMASKE() = classification::OZMASKE(std::string_view("PPPPI"));
    ASSERT_EQ(nav->OOZMASKE()->STUFIG(), 0);
    // Built after the mask was changed, because the dialog settles at construction which of its
    // controls are enabled.
    RVNAVMARKDIALOG d(nullptr, *nav);
    EXPECT_FALSE(d.control("TVTITEL")->isEnabled());
    for (const char* b : {"PBLVGRMARK", "PBLVGRUNMARK", "PBLVGRMARKALL", "PBLVGRUNMARKALL"})
        EXPECT_FALSE(d.control(b)->isEnabled()) << b;
    auto& list = d.get<gui::ListView>("LVPOS");
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_TRUE(d.control("PBLVPOSMARK")->isEnabled());
    markgt::queueAnswer(gui::IDOK);
    // Here the list alone supplies positions, so even the button that unmarks everything is
    // refused until a row has been marked.
    d.press("PBUNMARKALL");
    ASSERT_EQ(markgt::shownBoxes().size(), 1u);
    EXPECT_EQ(markgt::shownBoxes()[0].text, "Es wurden keine LV-Positionen markiert.");
    EXPECT_FALSE(d.isEnded());
    pickRows(d, {2});
    d.press("PBLVPOSMARK");
    EXPECT_EQ(listStates(d), (std::vector<int>{0, 2}));
    d.press("PBUNMARKALL");
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIACTION, 2);
    // All terms are taken, with 0 for the records without one, but the positions stay limited to
    // the marked row: row 2 is entry 1 of the bill's list.
    EXPECT_EQ(d._XAOBS(), (std::vector<std::string>{"0", "01", "02"}));
    ASSERT_EQ(d._XAOZS().size(), 1u);
    EXPECT_EQ(d._XAOZS()[0][0], nav->OLV()->TITEL2ARRAY(kRvNavNoTitle)[1][0]);
}

// Ordering terms on three levels: 01 holds 0101, which holds 010101 and
// 010102.
class RvNavMarkDialogLevelsTest : public RvNavMarkDialogTest {
protected:
    // The base set-up comes first because its setup object gives the folder to write to. The
    // definition has to be on disk before OYOSYSTEMS is built, and the terms have to be saved
    // before a test opens the navigator.
    void SetUp() override {
        RvNavMarkDialogTest::SetUp();
        const std::filesystem::path prof = setup->CPROF();
        testsupport::writeAll(prof / "OYOS.INI",
                              "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\n"
                              "OZMask=112233\r\nDescr=Raumbuch\r\n");
        classification::OYOSYSTEMS systems;
        auto system = systems.GETOSYSTEMBYINDEX(1);
        ASSERT_TRUE(system);
        // The stored keys begin with the system's 001, which the dialog's tree leaves out:
        // 001010101 becomes item 010101. The parent goes in before its two leaves.
        classification::OYOBS tree(in("3__KXOBS.DBF"), system);
        for (const char* oz : {"0010101", "001010101", "001010102"})
            ASSERT_TRUE(tree.INSERTOB(std::make_shared<classification::OYOB>(system, oz, oz), true));
        ASSERT_TRUE(tree.SAVE2DB());
    }
};

TEST_F(RvNavMarkDialogLevelsTest, PartlyMarkedParentsStayOutOfTheTermList) {
    markRecords();
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    RVNAVMARKDIALOG d(nullptr, *nav);
    auto& obs = d.get<gui::TreeView>("TVOBS");
    ASSERT_TRUE(obs.hasItem("010101"));
    struct LevelStep {
        const char* item;
        const char* button;
        int middle, top;  // states of 0101 and 01 afterwards
        std::vector<std::string> terms;
    };
    // The steps work on one dialog and add up. The first leaf leaves 0101 with 1 and 0 below it,
    // hence 2; the second leaf makes both ancestors 1, and they join the list. Unmarking 0101 in
    // the last step takes the remaining leaf with it, which leaves no term.
    const std::vector<LevelStep> steps = {
        {"010101", "PBOBMARK", 2, 2, {"010101"}},
        {"010102", "PBOBMARK", 1, 1, {"01", "0101", "010101", "010102"}},
        {"010101", "PBOBUNMARK", 2, 2, {"010102"}},
        {"0101", "PBOBUNMARK", 0, 0, {}},
    };
    for (const LevelStep& s : steps) {
        ASSERT_TRUE(obs.selectItem(s.item));
        d.press(s.button);
        EXPECT_EQ(state(d, "TVOBS", "0101"), s.middle) << s.item << " " << s.button;
        EXPECT_EQ(state(d, "TVOBS", "01"), s.top) << s.item << " " << s.button;
        // Called directly to see the list without closing the dialog. It has to build the list
        // anew on each call, or terms of earlier steps would still be in it.
        d.CREATETODO();
        EXPECT_EQ(d._XAOBS(), s.terms) << s.item << " " << s.button;
    }
    d.press("PBOBMARKALL");
    d.CREATETODO();
    EXPECT_EQ(d._XAOBS().size(), 6u);  // "<ohne>", 01 with its three, 02
}

}  // namespace rvnavmarkdialog_test
