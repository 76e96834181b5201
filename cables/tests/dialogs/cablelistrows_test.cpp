// The rows of the cable page's cable list: the row a cable stands in while
// the list is refilled, grows, shrinks, is sorted and has rows rewritten,
// and the line check over the list on the growth benchmark's inputs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cables/dialogs/cablelistrows.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "testsupport/growthinputs.h"

namespace {

namespace growth = tamo::testsupport::growth;
using namespace tamo;
using tamo::cables::CableListRows;
using tamo::cables::OXCMCABLEPTR;

// The row of a cable as a walk over the list finds it: the first row that
// carries it, 0 when none does.
int walkedRow(const gui::ListView& lv, const cables::OXCMCABLE* cable) {
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (CableListRows::cableOf(*lv.itemRef(no)).get() == cable) return no;
    return 0;
}

// A list of six cables; cables 6 and 7 exist but are not in it.
struct SmallList {
    growth::CableListInputs in = growth::cableListInputs(8);
    CableListRows rows;
    SmallList() {
        for (int no : {8, 7}) EXPECT_TRUE(in.list->deleteItem(no));
    }
    OXCMCABLEPTR cable(int i) const { return in.cables[static_cast<std::size_t>(i)]; }
    void expectAllFound(const std::string& step) {
        for (const auto& c : in.cables)
            EXPECT_EQ(rows.rowOf(*in.list, c.get()), walkedRow(*in.list, c.get())) << step << " cable " << c->_XCKNR;
    }
};

TEST(CableListRows, RowOfFollowsEveryChangeOfTheList) {
    const struct {
        const char* step;
        std::function<void(SmallList&)> change;
    } steps[] = {
        {"as filled", [](SmallList&) {}},
        {"row inserted at the top",
         [](SmallList& s) { s.in.list->insertItem(s.cable(6)->BUILDLVITEM(s.cable(6)), 1); }},
        {"row appended", [](SmallList& s) { s.in.list->addItem(s.cable(7)->BUILDLVITEM(s.cable(7))); }},
        {"row deleted in the middle", [](SmallList& s) { EXPECT_TRUE(s.in.list->deleteItem(3)); }},
        {"rows reversed",
         [](SmallList& s) {
             s.in.list->sort([](const gui::ListViewItem& a, const gui::ListViewItem& b) {
                 return std::stoi(CableListRows::cableOf(b)->_XCKNR) - std::stoi(CableListRows::cableOf(a)->_XCKNR);
             });
         }},
        {"row given another cable",
         [](SmallList& s) { EXPECT_TRUE(s.in.list->setItem(2, s.cable(0)->BUILDLVITEM(s.cable(0)))); }},
        {"list emptied", [](SmallList& s) { s.in.list->deleteAll(); }},
        {"list refilled",
         [](SmallList& s) {
             for (int i = 5; i >= 0; --i) s.in.list->addItem(s.cable(i)->BUILDLVITEM(s.cable(i)));
         }},
    };
    SmallList s;
    for (const auto& step : steps) {
        step.change(s);
        s.expectAllFound(step.step);
    }
    EXPECT_EQ(s.rows.rowOf(*s.in.list, nullptr), 0);
}

TEST(CableListRows, RowOfAnswersForTheListAskedAbout) {
    SmallList a, b;
    // b shows its cables the other way round.
    b.in.list->sort([](const gui::ListViewItem& x, const gui::ListViewItem& y) {
        return std::stoi(CableListRows::cableOf(y)->_XCKNR) - std::stoi(CableListRows::cableOf(x)->_XCKNR);
    });
    CableListRows rows;
    EXPECT_EQ(rows.rowOf(*a.in.list, a.cable(0).get()), 1);
    EXPECT_EQ(rows.rowOf(*b.in.list, b.cable(0).get()), 6);
    EXPECT_EQ(rows.rowOf(*a.in.list, b.cable(0).get()), 0);
    EXPECT_EQ(rows.rowOf(*a.in.list, a.cable(0).get()), 1);
}

TEST(CableListRows, RefreshRewritesTheRowAndKeepsEveryRowFound) {
    SmallList s;
    s.expectAllFound("before");
    // The row shows the cable's new name and stays selected.
    ASSERT_TRUE(s.in.list->selectItem(2));
    s.cable(1)->_XCKNAME = "WV-B";
    s.rows.refresh(*s.in.list, 2, s.cable(1));
    EXPECT_EQ(s.in.list->text(2, "KABEL_KNR").substr(0, 1), ">");
    EXPECT_TRUE(s.in.list->isSelected(2));
    EXPECT_EQ(s.in.list->focusedItem(), 2);
    s.expectAllFound("own row rewritten");
    // Row 3 rebuilt from another cable: that cable is found there, its own cable no more.
    s.rows.refresh(*s.in.list, 3, s.cable(6));
    EXPECT_EQ(s.rows.rowOf(*s.in.list, s.cable(6).get()), 3);
    EXPECT_EQ(s.rows.rowOf(*s.in.list, s.cable(2).get()), 0);
    s.expectAllFound("row rebuilt from another cable");
    // Rows out of the list change nothing.
    s.rows.refresh(*s.in.list, 0, s.cable(0));
    s.rows.refresh(*s.in.list, 9, s.cable(0));
    s.rows.refresh(*s.in.list, 1, nullptr);
    EXPECT_EQ(s.in.list->itemCount(), 6);
    s.expectAllFound("rows out of the list");
}

TEST(CableListRows, CheckRewritesOnlyTheRowsOfCablesNotConnected) {
    SmallList s;
    // The check is given rows 1, 2, 3 and a row of a cable no longer in the list.
    std::vector<gui::ListViewItem> given;
    for (int no : {1, 2, 3}) given.push_back(*s.in.list->item(no));
    given.push_back(s.cable(7)->BUILDLVITEM(s.cable(7)));
    EXPECT_EQ(s.in.list->itemRef(2)->image, 1);
    std::vector<int> heard;
    const int n = s.rows.refreshUnconnected(*s.in.list, given, [&](int count) { heard.push_back(count); });
    // Cable 1 (row 1) was connected already; cables 2, 3 and 8 were not.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
    for (int i : {1, 2, 7}) EXPECT_EQ(s.cable(i)->_XSICONNECT, 1) << i;
    EXPECT_EQ(s.cable(4)->_XSICONNECT, 0);
    // The rewritten rows show the ends that were not found.
    EXPECT_EQ(s.in.list->itemRef(2)->image, 2);
    EXPECT_EQ(s.in.list->itemCount(), 6);
    // A second check finds them all connected.
    EXPECT_EQ(s.rows.refreshUnconnected(*s.in.list, given), 0);
}

TEST(CableListRows, CheckWritesOnlyTheRowsThatShowSomethingElse) {
    const struct {
        const char* what;
        int row;
        std::function<void(SmallList&)> before;
        bool written;
    } cases[] = {
        // Cable 5's start is open: connected, its row shows what it showed.
        {"row of a cable with an open end", 5, [](SmallList&) {}, false},
        // Cable 2's ends are not found: its image changes.
        {"row whose image changes", 3, [](SmallList&) {}, true},
        {"row showing a stale text", 5, [](SmallList& s) { ASSERT_TRUE(s.in.list->setText(5, "KABEL_ART", "alt")); },
         true},
        {"row showing a text of another column", 5,
         [](SmallList& s) {
             auto row = *s.in.list->item(5);
             row.texts["KABEL_LP"] = "X";
             ASSERT_TRUE(s.in.list->setItem(5, row));
         },
         true},
    };
    for (const auto& c : cases) {
        SmallList s;
        c.before(s);
        const std::vector<gui::ListViewItem> given{*s.in.list->item(c.row)};
        const std::uint64_t revision = s.in.list->revision();
        EXPECT_EQ(s.rows.refreshUnconnected(*s.in.list, given), 1) << c.what;
        EXPECT_EQ(s.in.list->revision() != revision, c.written) << c.what;
        const auto& cable = s.cable(c.row - 1);
        EXPECT_EQ(cable->_XSICONNECT, 1) << c.what;
        EXPECT_EQ(s.in.list->text(c.row, "KABEL_ART"), cable->_XCKABELART) << c.what;
        EXPECT_EQ(s.in.list->itemRef(c.row)->image, 2) << c.what;
        EXPECT_EQ(s.in.list->itemRef(c.row)->text("KABEL_LP"), "") << c.what;
        s.expectAllFound(c.what);
    }
}

TEST(CableListRows, CheckKeepsTheSelectionAndTheFocusOfTheRowsItRewrites) {
    const struct {
        const char* what;
        std::vector<int> selected;
        int focused;
    } cases[] = {
        {"nothing selected", {}, 0},
        {"a rewritten row selected and focused", {2}, 2},
        {"rewritten rows selected, another focused", {2, 3}, 1},
        {"a kept row selected, a rewritten one focused", {1}, 3},
    };
    for (const auto& c : cases) {
        SmallList s;
        for (int no : c.selected) ASSERT_TRUE(s.in.list->selectItem(no));
        ASSERT_TRUE(s.in.list->setFocusedItem(c.focused));
        std::vector<gui::ListViewItem> given;
        for (int no = 1; no <= s.in.list->itemCount(); ++no) given.push_back(*s.in.list->item(no));
        // Rows 2, 3, 5 and 6 carry cables not connected yet.
        EXPECT_EQ(s.rows.refreshUnconnected(*s.in.list, given), 4) << c.what;
        EXPECT_EQ(s.in.list->selectedItems(), c.selected) << c.what;
        EXPECT_EQ(s.in.list->focusedItem(), c.focused) << c.what;
        EXPECT_EQ(s.in.list->itemRef(3)->image, 2) << c.what;
    }
}

TEST(CableListRows, RewrittenRowsKeepNoCableAlive) {
    SmallList s;
    std::weak_ptr<cables::OXCMCABLE> gone = s.cable(1);
    {
        const std::vector<gui::ListViewItem> given{*s.in.list->item(2)};
        EXPECT_EQ(s.rows.refreshUnconnected(*s.in.list, given), 1);
    }
    s.rows.refresh(*s.in.list, 2, s.cable(1));
    // The row and the last share of its cable go: the cable with them.
    ASSERT_TRUE(s.in.list->deleteItem(2));
    s.in.rows.clear();
    s.in.cables[1].reset();
    EXPECT_TRUE(gone.expired());
}

// The list after the line check on the growth benchmark's inputs stays what it was.
TEST(CableListRows, LineCheckKeepsItsRowsOnTheGrowthInputs) {
    const struct {
        int n;
        std::uint64_t digest;
    } cases[] = {{1024, 0xeab7a5a80ec93560ull}, {4096, 0x118c1c5c7377bb9cull}};
    for (const auto& c : cases) {
        auto in = growth::cableListInputs(c.n);
        CableListRows rows;
        const int rewritten = rows.refreshUnconnected(*in.list, in.rows);
        EXPECT_EQ(rewritten, c.n - (c.n + 2) / 3);
        EXPECT_EQ(growth::cableListDigest(in, rewritten), c.digest)
            << c.n << std::hex << " " << growth::cableListDigest(in, rewritten);
    }
}

}  // namespace
