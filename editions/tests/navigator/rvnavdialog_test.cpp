// The navigator window on a small revision: what it shows on opening, the
// buttons following the selection, the tree driving the virtual list, the
// search, the report dialog it opens, the windows it cannot open without
// its tables, and its look in both views.
#include "editions/navigator/rvnavdialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "editions/tests/rvnav_fixture.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "tender/kxreports.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/reports/kxreportdialog.h"

using namespace tamo;
using namespace tamo::editions;

namespace {

class RvNavDialogTest : public rvnav_test::RvNavTest {
protected:
    void SetUp() override {
        RvNavTest::SetUp();
        windowTables();
    }
    // The handler that one test registers captures a local vector by reference, so it must be gone
    // before the next test runs. Tests that never registered it pass through here too.
    void TearDown() override {
        app::unregisterLaterDialog("KXREPORTDIALOG");
        RvNavTest::TearDown();
    }
    struct Buttons {
        bool mark, unmark, cad;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttons(RVNAVDIALOG& d) {
        return {d.control("PBMARK")->isEnabled(), d.control("PBUNMARK")->isEnabled(), d.control("PBVIS")->isEnabled()};
    }
    // Selecting an item and telling the dialog about it are two steps: notify sends the
    // SelectionChanged event its handlers react to. A missing term ends this helper, but the
    // calling test goes on.
    static void chooseTerm(RVNAVDIALOG& d, const std::string& name) {
        auto& tree = d.navTermsPage().get<gui::TreeView>("TVOBS");
        ASSERT_TRUE(tree.selectItem(name));
        tree.notify(gui::Event::SelectionChanged);
    }
    // The given rows, counted from 1, become the whole selection, since the old one is dropped
    // first. The event is sent once at the end, so the dialog judges the final set; an empty list
    // stands for no selection and is announced as well.
    static void pick(RVNAVDIALOG& d, const std::vector<int>& rows) {
        auto& list = d.get<gui::ListView>("LVRECS");
        list.deselectAll();
        for (int row : rows) list.selectItem(row);
        list.notify(gui::Event::SelectionChanged);
    }
    void shot(RVNAVDIALOG& d, const std::string& name) {
        const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
        QDir().mkpath(QString::fromStdString(dir));
        d.show();
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/" + name));
    }
};

// The marking dialog stand-in records how it is called and answers with an
// action and its lists.
class RvNavMarkHandOffTest : public RvNavDialogTest {
protected:
    void TearDown() override {
        app::unregisterLaterDialog("RVNAVMARKDIALOG");
        RvNavDialogTest::TearDown();
    }
    // Status and action are captured by value, one pair per case, while the details of the call go
    // into the fixture's members. That is why TearDown removes the handler before the fixture goes
    // away.
    void answer(std::int16_t status, int action) {
        app::registerLaterDialog("RVNAVMARKDIALOG",
                                 [this, status, action](app::WindowHandle, const std::vector<Value>& args) {
                                     ++calls;
                                     argCount = args.size();
                                     const auto ref = args.empty() ? nullptr : args[0].objectAs<RVNAVREF>();
                                     passedDialog = ref ? &ref->dialog : nullptr;
                                     app::DialogOutcome out;
                                     out.status = status;
                                     out.results["_XSIACTION"] = Value(action);
                                     // Terms are plain strings, while a position is an array of
                                     // three strings, so the position list is an array of arrays.
                                     out.results["_XAOBS"] = Value(Value::Array{Value("01")});
                                     out.results["_XAOZS"] = Value(
                                         Value::Array{Value(Value::Array{Value("01020010"), Value(""), Value("000")})});
                                     return out;
                                 });
    }
    int calls = 0;
    // Starts at a value no case expects, so a handler that never ran cannot pass for a call with
    // one argument.
    std::size_t argCount = 99;
    RVNAVDIALOG* passedDialog = nullptr;
};

TEST_F(RvNavMarkHandOffTest, TheNavigatorAppliesTheChosenActionToItsTable) {
    struct HandOff {
        std::int16_t status;
        int action;
        std::vector<double> expected;
    };
    // The six values are the marked quantities of records 1 to 6, which start as 0, 5, 0, 0, 5, 0.
    // Term 01 and position 01020010 meet in records 1 to 3: action 1 copies their MENGE, giving 2,
    // 0 and -1.5, and action 2 writes 0. In the third case the same lists come back with status 2
    // and must be ignored.
    const std::vector<HandOff> cases = {
        {0, 1, {2, 0, -1.5, 0, 5, 0}},
        {0, 2, {0, 0, 0, 0, 5, 0}},
        {2, 1, {0, 5, 0, 0, 5, 0}},  // cancelled: nothing happens
    };
    for (const HandOff& c : cases) {
        // Each case needs the starting quantities again, so the table written by the last one is
        // removed and rebuilt before the window opens it.
        std::filesystem::remove(maTable());
        markRecords();
        calls = 0;
        answer(c.status, c.action);
        RVNAVDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        d.press("PBMARKGLOBAL");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(argCount, 1u);
        EXPECT_EQ(passedDialog, &d);
        EXPECT_EQ(markedQuantities(*d.ONAV()), c.expected) << c.action << " " << c.status;
        d.CLEANUP();
    }
}

}  // namespace

TEST_F(RvNavDialogTest, OpensOnTheRecordsWithoutTermAndTheButtonsFollowTheSelection) {
    standardRecords();
    RVNAVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    auto& list = d.get<gui::ListView>("LVRECS");
    EXPECT_EQ(d.get<gui::ComboBox>("CBVIEW").currentValue(), "1");
    EXPECT_EQ(list.itemCount(), 1);
    EXPECT_EQ(list.selectedItems(), std::vector<int>{1});
    EXPECT_EQ(list.text(1, "LVM_KURZTEXT"), "Dose");
    EXPECT_EQ(buttons(d), (Buttons{true, true, false}));
    chooseTerm(d, "01");
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.text(2, "LVM_MENGE2"), "X");
    // The details page follows the selection: a position only for a single row.
    auto& shown = d.detailsPage(1).get<gui::ListView>("LVDETAILS");
    pick(d, {1, 2});
    EXPECT_EQ(shown.itemCount(), 0);
    pick(d, {1});
    ASSERT_GE(shown.itemCount(), 1);
    EXPECT_EQ(shown.text(1, "DETAILS_VAL"), "MAT-1");
    // PBVIS, the third value, needs exactly one row, and here that has to be the second: row 1
    // alone leaves it off, and so do rows 1 and 2 together. Marking and unmarking just need some
    // selection.
    struct Case {
        std::vector<int> rows;
        Buttons expected;
    } cases[] = {
        {{}, {false, false, false}},
        {{1}, {true, true, false}},
        {{2}, {true, true, true}},
        {{1, 2}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        pick(d, c.rows);
        EXPECT_EQ(buttons(d), c.expected);
    }
    // Mark on the first row shows "X" and stores the quantity.
    pick(d, {1});
    d.press("PBMARK");
    EXPECT_EQ(list.text(1, "LVM_MENGE2"), "X");
    EXPECT_EQ(list.selectedItems(), std::vector<int>{1});
    d.press("PBUNMARK");
    EXPECT_EQ(list.text(1, "LVM_MENGE2"), "");
    EXPECT_EQ(list.selectedItems(), std::vector<int>{1});  // unmarking keeps the selection too
    // The details page shows the single selected row's position, its cells
    // ruled by grid lines.
    auto& details = d.detailsPage(1).get<gui::ListView>("LVDETAILS");
    EXPECT_EQ(details.text(1, "DETAILS_VAL"), "MAT-1");
    auto* detailsView = static_cast<QTreeWidget*>(details.widget());
    detailsView->resize(400, 200);
    // RGB32 pixels are fully opaque, as qRgb values are, so the two can be compared exactly.
    const QImage cells = gui::renderWidget(detailsView->viewport()).convertToFormat(QImage::Format_RGB32);
    int ruled = 0;
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x) ruled += cells.pixel(x, y) == qRgb(0xd0, 0xd0, 0xd0) ? 1 : 0;
    // One line across a viewport nearly 400 pixels wide already passes the limit, while a few
    // stray pixels of that grey do not.
    EXPECT_GT(ruled, 100);
    d.CLEANUP();
}

// The first window lives in its own block and is gone before the second is built, so the view and
// the record have to be remembered outside the window.
TEST_F(RvNavDialogTest, SwitchingTheViewKeepsTheRecordAndTheNextOpeningShowsThatView) {
    standardRecords();
    {
        RVNAVDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        chooseTerm(d, "02");
        pick(d, {1});
        ASSERT_TRUE(d.get<gui::ComboBox>("CBVIEW").selectValue("2"));
        d.get<gui::ComboBox>("CBVIEW").notify(gui::Event::SelectionChanged);
        auto& list = d.get<gui::ListView>("LVRECS");
        ASSERT_EQ(d.ONAV()->currentView(), &d.ONAV()->viewBySpecs());
        // The title tree shows its titles' pictures.
        const auto& titleImages = gui::keptImageLists(d.navSpecsPage().get<gui::TreeView>("TVTITEL")).images;
        ASSERT_TRUE(titleImages);
        EXPECT_EQ(titleImages->count(), 2);
        EXPECT_EQ(d.navSpecsPage().get<gui::ListView>("LVPOS").currentItemNo(), 2);
        ASSERT_EQ(list.selectedItems().size(), 1u);
        // A record may sit in different rows in the two views, so the row is turned into its
        // record number first.
        EXPECT_EQ(d.ONAV()->currentView()->GETRECBYINDEX(list.selectedItems().front()), 5u);
        EXPECT_EQ(list.text(list.selectedItems().front(), "LVM_KURZTEXT"), "Küche");
        shot(d, "RVNAVWIN_LV.png");
        d.CLEANUP();
    }
    RVNAVDIALOG again(nullptr);
    ASSERT_NE(again._XSIRC, -1);
    EXPECT_EQ(again.get<gui::ComboBox>("CBVIEW").currentValue(), "2");
    auto& list = again.get<gui::ListView>("LVRECS");
    ASSERT_EQ(list.selectedItems().size(), 1u);
    EXPECT_EQ(again.ONAV()->currentView()->GETRECBYINDEX(list.selectedItems().front()), 5u);
    again.CLEANUP();
}

TEST_F(RvNavDialogTest, FindenSelectsTheHitsTermAndRow) {
    standardRecords();
    RVNAVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    d.get<gui::ComboBox>("CBSEEK").setCaption("küche");
    // The fruitless search shows a message box, and the queued answer closes it.
    rvnav_test::navgt::queueAnswer(gui::IDOK);
    d.press("PBSEEK");
    // No position text holds it: nothing changes.
    EXPECT_EQ(d.ONAV()->viewByTerms().selectedTerm(), "0");
    d.get<gui::ComboBox>("CBSEEK").setCaption("1.2.20");
    d.press("PBSEEK");
    EXPECT_EQ(d.navTermsPage().get<gui::TreeView>("TVOBS").selectedItem(), "0");
    // Pressing again with the same text goes on from the last hit: the first press ends at term 0,
    // the second moves on to term 02.
    d.press("PBSEEK");
    EXPECT_EQ(d.navTermsPage().get<gui::TreeView>("TVOBS").selectedItem(), "02");
    auto& list = d.get<gui::ListView>("LVRECS");
    ASSERT_EQ(list.selectedItems().size(), 1u);
    EXPECT_EQ(d.ONAV()->currentView()->GETRECBYINDEX(list.selectedItems().front()), 5u);
    EXPECT_FALSE(d.control("SEEKMSG")->isVisible());
    shot(d, "RVNAVWIN.png");
    d.CLEANUP();
}

TEST_F(RvNavDialogTest, DruckausgabeOpensTheReportDialogOfGroupOneWithTheNavigatorsTables) {
    standardRecords();
    // The handler copies its arguments here, so they can be examined after it has returned.
    std::vector<std::vector<Value>> calls;
    app::registerLaterDialog("KXREPORTDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        calls.push_back(args);
        return app::DialogOutcome{};
    });
    // Starting from 2 shows that the 1 read after the button was set on the way and was not there
    // before.
    common::setCurrentRevisionGroupType(2);
    RVNAVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    d.press("PBPRINT");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 2u);
    EXPECT_EQ(calls[0][1].numberOr(0), 1);
    EXPECT_EQ(common::currentRevisionGroupType(), 1);
    auto owner = calls[0][0].objectAs<tender::reports::KXREPORTOWNER>();
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->OREPORTS(), d.OREPORTS());
    EXPECT_EQ(owner->OREVS(), d.OREVS());
    EXPECT_EQ(owner->OLV(), d.ONAV()->OLV());
    EXPECT_EQ(owner->OMASSEN(), d.ONAV()->OMASSEN());
    EXPECT_EQ(owner->OOBS(), d.ONAV()->OOBS());
    d.CLEANUP();
}

TEST_F(RvNavDialogTest, WithoutItsReportListOrPositionTableTheWindowIsNotShown) {
    standardRecords();
    {
        // The report list is hidden by renaming it and put back at the end of the block, so the
        // second half fails because of the position table alone. The three answers cover message
        // boxes of a failed opening; how many appear is not checked.
        std::filesystem::rename(master / "RVREPS.DBF", master / "RVREPS.OLD");
        for (int i = 0; i < 3; ++i) rvnav_test::navgt::queueAnswer(gui::IDNO);
        RVNAVDIALOG d(nullptr);
        EXPECT_EQ(d._XSIRC, -1);
        EXPECT_EQ(d.ONAV(), nullptr);
        std::filesystem::rename(master / "RVREPS.OLD", master / "RVREPS.DBF");
    }
    // A directory with content takes the place of the table file, so the path exists but can be
    // neither opened as a table nor simply overwritten by a new file.
    std::filesystem::remove(posTable());
    std::filesystem::create_directories(posTable() + "/blocked");
    for (int i = 0; i < 3; ++i) rvnav_test::navgt::queueAnswer(gui::IDNO);
    RVNAVDIALOG d(nullptr);
    EXPECT_EQ(d._XSIRC, -1);
}
