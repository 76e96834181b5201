// The page of open positions and supplements and the supplement picker, on
// a fixture revision with open and supplement positions.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/tables/oopendbf.h"
#include "common/tenderlink.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/kxlvtab.h"
#include "tender/editor/kxlvtabnt.h"
#include "tender/editor/lvdialog.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// create_directories succeeds when the folder is already there, so each test may call this before
// savePng without caring which one ran first.
std::string ntPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Builds the nine-character OZ that the mask 1122PPPPI describes: the title padded with blanks to
// four places, four digits and a blank index. ntPos("02", "0010") gives "02  0010 ". A title
// longer than four characters would be cut by resize.
std::string ntPos(const std::string& title, const std::string& number) {
    std::string t = title;
    t.resize(4, ' ');
    return t + number + " ";
}

// Each test first writes the tables with fixture(), then opens an LVDIALOG on them, switches to
// the supplement page with tab() and presses its button PBNT. That button opens PICKNTDIALOG,
// which the handler from pickFirst() answers.
class SupplementPage : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        gui::ensureApplication();
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        // The settings are read from the table that the line above has made sure exists, and saved
        // back with the mask that ntPos() follows.
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = "1122PPPPI";
        p._XSILVSTEPSIZE = 10;
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        installPositionTab();
    }
    void TearDown() override {
        // Undone in reverse: the links and the test driver's handlers go before the base class
        // takes down the revision they worked on.
        setEditorLinks(nullptr);
        gt::reset();
        RevisionEnv::TearDown();
    }
    // Under 0101: 10 ordered, 20 open, 30 a supplement; under 02 the given
    // number of open positions 10, 20, ...
    void fixture(int openUnder02) {
        titles({"01", "0101", "02"});
        std::vector<tender_test::PosRow> rows{
            {ntPos("0101", "0010")}, {ntPos("0101", "0020")}, {ntPos("0101", "0030")}};
        // Works for one to nine positions: i = 3 gives "0030", but i = 10 would give the five
        // characters "00100" and shift the index out of its place.
        for (int i = 1; i <= openUnder02; ++i) rows.push_back({ntPos("02", "00" + std::to_string(i) + "0")});
        positions(rows);
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        // Record numbers follow the order of rows, so record 3 is 0101/30, the supplement. The
        // loop starts at 2 because record 1 keeps the status positions() gave it.
        for (std::uint32_t r = 2; r <= t.lastRec(); ++r) {
            ASSERT_TRUE(t.goTo(r));
            EXPECT_TRUE(t.putString("PSTATUS", r == 3 ? "N" : "O"));
            EXPECT_TRUE(t.putString("PSTATDESCR", r == 3 ? "NT 1" : ""));
        }
    }
    // selectPage only chooses the page here; the test calls TABSELECT itself before it asks for
    // the page's dialog. The reference belongs to d and must not be used after it.
    static KXLVTABNTDIALOG& tab(LVDIALOG& d) {
        auto& tabs = d.get<gui::TabControl>("TABINPUT");
        tabs.selectPage("TABNT");
        d.TABSELECT();
        return *supplementTabOf(d.supplementPage());
    }
    static void selectTitle(LVDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.get<gui::TreeView>("TVTITEL").selectItem(oz));
        d.DISPLAYTITEL();
    }
    static V rows(KXLVTABNTDIALOG& t) {
        auto& list = t.get<gui::ListView>("LVPOS");
        V out;
        for (int i = 1; i <= list.itemCount(); ++i) out.push_back(list.text(i, "LV_OZ"));
        return out;
    }
    // Picks the first supplement.
    static void pickFirst() {
        // Must be registered before PBNT is pressed, since the picker opens and is answered inside
        // that call. The cast relies on the dialog name alone.
        gt::onDialog("PICKNTDIALOG", [](gui::Dialog& g) {
            auto& p = static_cast<PICKNTDIALOG&>(g);
            p.get<gui::ListView>("LVPOS").setCurrentItemNo(1);
            p.PBOK();
        });
    }
};

TEST_F(SupplementPage, AssignmentMovesTheQuantitiesAndRemovesTheOpenPosition) {
    fixture(1);
    // 1, 2 and 4 add up to 7 only if all three records move; any other sum tells which one was
    // left behind.
    quantities({{ntPos("0101", "0020"), 1}, {ntPos("0101", "0020"), 2}, {ntPos("0101", "0020"), 4}});
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    selectTitle(d, "0101");
    auto& t = tab(d);
    ASSERT_EQ(rows(t).size(), 2u);
    EXPECT_TRUE(t.control("PBNT")->isEnabled());
    t.get<gui::ListView>("LVPOS").setCurrentItemNo(1);
    EXPECT_TRUE(t.savePng(ntPngDir() + "/KXLVTABNTDIALOG.png"));
    EXPECT_TRUE(d.savePng(ntPngDir() + "/LVDIALOG_TABNT.png"));
    {
        // Looked at in a scope of its own, so this picker is closed before PBNT opens another. The
        // supplement has no quantities yet, hence "Nein"; the same column reads "Ja" after the
        // assignment.
        PICKNTDIALOG p(t);
        EXPECT_EQ(p.get<gui::ListView>("LVPOS").itemCount(), 1);
        EXPECT_EQ(p.get<gui::ListView>("LVPOS").text(1, "LV_MASSEN"), "Nein");
        EXPECT_EQ(p.get<gui::ListView>("LVPOS").text(1, "LV_NT"), "NT 1");
        EXPECT_TRUE(p.savePng(ntPngDir() + "/PICKNTDIALOG.png"));
    }
    pickFirst();
    t.PBNT();
    EXPECT_EQ(keys(d.OLV()), (V{"01010010/000", "01010030/000", "02  0010/000"}));
    EXPECT_EQ(massenSums(d.OLV()), (std::map<std::string, double>{{"01010030/000", 7}}));
    // Gone from the page (the next open one selected) and from the editor's list.
    ASSERT_EQ(rows(t).size(), 1u);
    EXPECT_EQ(t.get<gui::ListView>("LVPOS").selectedItems(), (std::vector<int>{1}));
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").itemCount(), 2);
    PICKNTDIALOG p(t);
    EXPECT_EQ(p.get<gui::ListView>("LVPOS").text(1, "LV_MASSEN"), "Ja");
}

TEST_F(SupplementPage, SelectionAfterAssignment) {
    // Five open positions: 0101/20 and 02/10, 20, 30, 40. The third leaves
    // the second selected, the first the new first.
    const struct { int row, selectedAfter; } cases[] = {{3, 2}, {1, 1}};
    // Both cases end on 02/10. Taking row 3 (02/20) selects row 2, which was before[1]; taking row
    // 1 (0101/20) moves before[1] up to row 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The tables are built anew for each case, because an assignment removes a position for
        // good. The inner scope closes the dialog before the files are deleted below.
        fixture(4);
        {
            LVDIALOG d(nullptr);
            selectTitle(d, "0101");
            auto& t = tab(d);
            auto& list = t.get<gui::ListView>("LVPOS");
            ASSERT_EQ(list.itemCount(), 5);
            const V before = rows(t);
            // The first open position lies under the shown title, the third does not.
            d.get<gui::ListView>("LVPOS").setText(1, "LV_KURZTEXT", "unchanged");
            list.setCurrentItemNo(c.row);
            pickFirst();
            t.PBNT();
            ASSERT_EQ(list.itemCount(), 4);
            EXPECT_EQ(list.selectedItems(), (std::vector<int>{c.selectedAfter}));
            EXPECT_EQ(rows(t).at(c.selectedAfter - 1), before.at(c.row == 1 ? 1 : c.row - 2));
            // Redisplayed only when the settled position was under the shown title.
            EXPECT_EQ(d.get<gui::ListView>("LVPOS").text(1, "LV_KURZTEXT") == "unchanged", c.row != 1);
        }
        std::filesystem::remove(posTable());
        std::filesystem::remove(posIndex());
        std::filesystem::remove(titleTable());
    }
}

TEST_F(SupplementPage, TheOnlyOpenPositionAndNoSupplement) {
    fixture(0);
    LVDIALOG d(nullptr);
    auto& t = tab(d);
    ASSERT_EQ(rows(t).size(), 1u);
    pickFirst();
    t.PBNT();
    EXPECT_TRUE(rows(t).empty());
    EXPECT_FALSE(t.control("PBNT")->isEnabled());
    // The supplement itself stays; without one the picker's OK stays off.
    app::OXDBSERVER& db = *d.OLV().ODB();
    // Record 3 is still the supplement after the assignment. With its status changed from "N" to
    // "A" the picker finds nothing to offer.
    ASSERT_TRUE(db.goTo(3));
    db.FIELDPUT("PSTATUS", Value("A"));
    PICKNTDIALOG p(t);
    EXPECT_EQ(p.get<gui::ListView>("LVPOS").itemCount(), 0);
    EXPECT_FALSE(p.control("PBOK")->isEnabled());
}

}  // namespace
