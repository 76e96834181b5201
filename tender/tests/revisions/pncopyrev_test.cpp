// The revision chooser beside the project navigator: empty pages for folders
// that are no project or have another OZ mask, single selection across the
// pages, the items handed back, the remembered page and item, and closing.
#include "tender/revisions/pncopyrev.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <any>
#include <filesystem>

#include "app/values/appvalues.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::revisions::CopyRevOpener;
using tamo::tender::revisions::PNCOPYREVCHILDDIALOG;
using tamo::tender::revisions::PNCOPYREVDIALOG;
namespace gt = tamo::gui::test;

namespace {

// Two projects lie side by side in one folder: P1 with the mask 1122PPPPI and four revisions, one
// of type 1 and three of type 2, and P2 with the mask 112233PP and one revision. The tests set the
// opener's fields, open the chooser on P1 and read the results from both the navigator and the
// opener.
class RevChooser : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        gt::reset();
        app::setApplicationTag("MVLT");
        // TenderEnv::SetUp leaves revision 3 current, so setting it to 0 has to follow that call.
        common::setCurrentRevisionNumber(0);
        other = projects / "P2";
        std::filesystem::create_directories(other);
        // Kept without a closing slash: open() adds one, while the returned items are compared
        // with the bare path.
        project1 = project.string();
        setUpProject(project, "1122PPPPI", {{1, "Basis"}, {2, "Blatt A"}, {2, "Blatt B"}, {2, "Blatt C"}});
        setUpProject(other, "112233PP", {{1, "Fremd"}});
        // Group 1 is the page with the token AUS, group 2 the one with AUFM; list() takes the
        // number, showTab() the token.
        opener.ACOPYGROUPS = {{Value(1), Value("Ausschreibung"), Value(1), Value("AUS"), Value()},
                              {Value(2), Value("Aufmaß"), Value(2), Value("AUFM"), Value()}};
    }
    void TearDown() override {
        // The dialog goes before the environment on which it was opened is taken down.
        nav.reset();
        app::setApplicationTag("");
        TenderEnv::TearDown();
    }
    // Revisions are numbered in the order given, across the types: in P1 Basis becomes 1 and Blatt
    // A, B and C become 2, 3 and 4. A failed ASSERT leaves just this helper, not the test that is
    // being set up.
    void setUpProject(const std::filesystem::path& dir, const std::string& mask,
                      const std::vector<std::pair<int, std::string>>& revs) {
        ASSERT_TRUE(KXCHECKDBS(dir.string()));
        const std::string set = (dir / "KXSET.DBF").string();
        ASSERT_TRUE(CHECK_KXSET(set));
        KXPROJEKTANGABEN pa(set);
        pa._XCOZMASKE = mask;
        ASSERT_TRUE(pa.SAVE2DB(set));
        revisions::KXREVS list(nullptr, (dir / "KXREVS.DBF").string(), dir.string());
        for (const auto& [type, descr] : revs) ASSERT_NE(list.ADDREV(type, descr, 0, "", 19, true, ""), 0);
    }
    // The returned reference is good as long as nav keeps this dialog; a test that opens the
    // chooser a second time has to fetch it again.
    PNCOPYREVCHILDDIALOG& open() {
        nav = std::make_unique<PNCOPYREVDIALOG>(nullptr, opener, projects.string() + "/", project1 + "/", 3,
                                                std::vector<std::string>{"KXREVS.DBF"});
        nav->POSTINIT();
        EXPECT_NE(nav->child(), nullptr);
        return *nav->child();
    }
    gui::ListView& list(int page) { return nav->child()->page(page)->ODCLVGROUP(); }
    int items() { return list(1).itemCount() + list(2).itemCount(); }
    bool okEnabled() { return nav->child()->control("PBOK")->isEnabled(); }
    // Changes the page in the control and then calls TABSELECT itself, so that the dialog works
    // with the new page before the next step.
    void showTab(const char* token) {
        auto& tabs = nav->child()->get<gui::TabControl>("TABGROUPS");
        tabs.selectPage(token);
        nav->child()->TABSELECT();
    }

    // Declared before nav so that it is destroyed after the dialog that was given it.
    CopyRevOpener opener;
    std::unique_ptr<PNCOPYREVDIALOG> nav;
    std::filesystem::path other;
    std::string project1;
};

}  // namespace

TEST_F(RevChooser, AFolderWithoutRevisionListEmptiesThePages) {
    PNCOPYREVCHILDDIALOG& c = open();
    EXPECT_EQ(list(1).itemCount(), 1);
    EXPECT_EQ(list(2).itemCount(), 3);
    EXPECT_FALSE(okEnabled());
    // A selection made by the test is followed by MODECONTROLS, which brings the OK button in line
    // with it.
    list(1).selectItem(1);
    c.MODECONTROLS();
    EXPECT_TRUE(okEnabled());
    {
        // The navigator with the chooser to its right, as on screen.
        const QPixmap left = nav->window()->grab();
        const QPixmap right = c.window()->grab();
        QPixmap both(left.width() + right.width(), std::max(left.height(), right.height()));
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(left.width(), 0, right);
        painter.end();
        const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
        QDir().mkpath(dir);
        both.save(dir + "/PNCopyRevChildWIN.png");
    }
    // The parent folder holds no revision list and the empty string names no folder. Both must
    // also drop the item selected above, so OK goes off again.
    for (const std::string& dir : {projects.string() + "/", std::string()}) {
        c.REFRESH(dir);
        EXPECT_EQ(items(), 0) << dir;
        EXPECT_FALSE(okEnabled()) << dir;
    }
}

TEST_F(RevChooser, ARequiredMaskHidesProjectsOfAnotherMask) {
    // Set before the chooser is first filled: P1 has this mask and shows 1 + 3 = 4 items, P2 has
    // another and shows none.
    opener._XCMERGEOZMASKE = "1122PPPPI";
    PNCOPYREVCHILDDIALOG& c = open();
    EXPECT_EQ(items(), 4);
    c.REFRESH(other.string() + "/");
    EXPECT_EQ(items(), 0);
    EXPECT_FALSE(okEnabled());
}

TEST_F(RevChooser, AnyProjectWithoutMaskAndOkTakesItsMask) {
    PNCOPYREVCHILDDIALOG& c = open();
    c.REFRESH(other.string() + "/");
    ASSERT_EQ(list(1).itemCount(), 1);
    list(1).selectItem(1);
    c.MODECONTROLS();
    c.PBOK();
    EXPECT_EQ(opener._XCMERGEOZMASKE, "112233PP");
    ASSERT_TRUE(nav->isEnded());
    EXPECT_EQ(nav->_XSIRC, 0);
    EXPECT_EQ(nav->_XCPATH, project1);  // the navigator's own selection
    ASSERT_EQ(nav->chosenItems().size(), 1u);
    const gui::ListViewItem& item = nav->chosenItems()[0];
    // KXMAN_CRBY carries the project folder without the closing slash passed to REFRESH, and
    // KXMAN_DESCR the revision's number, so an item can name a project other than _XCPATH.
    EXPECT_EQ(std::any_cast<std::string>(*item.columnValue("KXMAN_CRBY")), other.string());
    EXPECT_EQ(std::any_cast<int>(*item.columnValue("KXMAN_DESCR")), 1);
}

TEST_F(RevChooser, SingleSelectionKeepsOnlyTheShownPagesChoice) {
    opener.remembersChoice = true;
    PNCOPYREVCHILDDIALOG& c = open();
    list(1).selectItem(1);
    c.MODECONTROLS();
    showTab("AUFM");
    list(2).selectItem(3);
    // With page 2 given, its selection counts and page 1 loses its own.
    c.MODECONTROLS(2);
    EXPECT_TRUE(list(1).selectedItems().empty());
    c.PBOK();
    ASSERT_EQ(nav->chosenItems().size(), 1u);
    const gui::ListViewItem& item = nav->chosenItems()[0];
    // The third item of page 2 is Blatt C, the fourth revision added, hence number 4; _XIITEM
    // below keeps the position 3 instead.
    EXPECT_EQ(std::any_cast<int>(*item.columnValue("KXMAN_DESCR")), 4);
    EXPECT_EQ(std::any_cast<std::string>(*item.columnValue("KXMAN_CRBY")), project1);
    EXPECT_EQ(opener._XSTABPAGE, "AUFM");
    EXPECT_EQ(opener._XIITEM, 3);

    // Reopened: the remembered page with its item current.
    nav.reset();
    open();
    EXPECT_EQ(nav->child()->currentGroup(), 2);
    EXPECT_EQ(list(2).currentItemNo(), 3);
    EXPECT_EQ(nav->child()->get<gui::TabControl>("TABGROUPS").currentPage(), "AUFM");
}

TEST_F(RevChooser, MultipleSelectionReturnsPageByPage) {
    opener.LCOPYSINGLESELECTION = false;
    PNCOPYREVCHILDDIALOG& c = open();
    list(2).selectItem(2);
    // Selected after page 2 to show that the result follows the pages: Basis is number 1, and
    // Blatt B, second on page 2, is number 3.
    list(1).selectItem(1);
    showTab("AUFM");
    c.PBOK();
    std::vector<int> numbers;
    for (const auto& item : nav->chosenItems()) numbers.push_back(std::any_cast<int>(*item.columnValue("KXMAN_DESCR")));
    EXPECT_EQ(numbers, (std::vector<int>{1, 3}));
}

TEST_F(RevChooser, TheCloseBoxAloneKeepsItOpenAbbruchClosesBoth) {
    PNCOPYREVCHILDDIALOG& c = open();
    // A close request to the navigator leaves it open; PBCANCEL of the chooser ends both dialogs
    // and sets the navigator's code to 2.
    nav->cancelRequested();
    EXPECT_FALSE(nav->isEnded());
    c.PBCANCEL();
    EXPECT_TRUE(c.isEnded());
    EXPECT_TRUE(nav->isEnded());
    EXPECT_EQ(nav->_XSIRC, 2);
}
