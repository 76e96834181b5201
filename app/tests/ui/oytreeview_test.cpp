/*
 * Checks how tree items are walked, searched, sorted, marked and remembered across a refill. Items
 * are addressed by name, their labels are separate text, and an empty name means the top level;
 * several tests build the same small tree and compare names in tree order. Marks are kept in the
 * item's state image, where the mark functions read and write them. The remembered visible items
 * live in the view itself and outlast its deleteAll.
 */
#include "app/ui/oytreeview.h"

#include "app/ui/treemarks.h"

#include "app/tests/views_testutil.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace tamo;
using tamo::app::OYTREEVIEW;
using tamo::gui::TreeViewItem;

namespace {

class TreeOwner : public gui::Dialog {
public:
    TreeOwner() : gui::Dialog(nullptr, "VIEWSTESTWIN") {}
};

TreeViewItem node(const std::string& name, const std::string& text = {}) {
    TreeViewItem it;
    it.name = name;
    it.text = text.empty() ? name : text;
    return it;
}

// R1 (A (A1), B), R2 (C)
void fillSample(OYTREEVIEW& tv) {
    tv.addItem("", node("R1"));
    tv.addItem("R1", node("A"));
    tv.addItem("A", node("A1"));
    tv.addItem("R1", node("B"));
    tv.addItem("", node("R2"));
    tv.addItem("R2", node("C"));
}

std::vector<std::string> names(const std::vector<TreeViewItem>& items) {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (auto& it : items) out.push_back(it.name);
    return out;
}

class TreeTest : public views_test::ViewsTest {};

}  // namespace

TEST_F(TreeTest, EnumTv) {
    TreeOwner dlg;
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    fillSample(tv);
    struct Case {
        std::string start;
        bool siblings;
        std::vector<std::string> expected;
    } cases[] = {
        {"A", false, {"A", "A1"}}, {"R1", true, {"R1", "A", "A1", "B", "R2", "C"}},
        {"B", false, {"B"}},       {"A", true, {"A", "A1", "B"}},  // the parent's other items never
        {"R2", true, {"R2", "C"}}, {"NOSUCH", true, {}},
    };
    for (auto& c : cases) {
        // The stale entry shows that ENUMTV empties the list first, even when the start item does
        // not exist.
        std::vector<TreeViewItem> items{node("stale")};
        // With siblings it goes on to those after the start item and their children: R2 does not
        // bring R1, and A stops at B without reaching R2.
        app::ENUMTV(tv, c.start, c.siblings, items);
        EXPECT_EQ(names(items), c.expected) << c.start << " " << c.siblings;
    }
}

TEST_F(TreeTest, SeekTv) {
    TreeOwner dlg;
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    fillSample(tv);
    // The label changes, the name stays B: the search compares labels and answers names.
    tv.setText("B", "Badlampe");
    struct Case {
        std::string start, text, expected;
    } cases[] = {
        {"A", "b", "B"},                            // case ignored
        {"A", "  lamp ", "B"},                      // blanks trimmed, contained anywhere
        {"A1", "r2", "R2"},                         // climbs: A1 -> A's sibling B -> R1's sibling R2
        {"A", "c", "C"},                            // down into R2 after climbing
        {"C", "a", ""},                             // nothing follows C
        {"A", "a", "A1"},                           // not the start item itself
        {"A1", "a1", ""},                           // start item only match
        {"R1", "zz", ""},      {"R1", "a1", "A1"},  // down two levels
        {"R1", "badl", "B"},                        // the first child's following sibling
    };
    for (auto& c : cases) EXPECT_EQ(app::SEEKTV(tv, c.start, c.text, true), c.expected) << c.start << "/" << c.text;
}

TEST_F(TreeTest, SeekTvWithFalseStopsAtFirstPass) {
    TreeOwner dlg;
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    fillSample(tv);
    EXPECT_EQ(app::SEEKTV(tv, "A", "a1", false), "A1");  // first child is still tested
    // B has no child, and with false the search neither moves to siblings nor climbs, so R2 is not
    // reached.
    EXPECT_EQ(app::SEEKTV(tv, "B", "r2", false), "");    // no child: ends at once
}

TEST_F(TreeTest, SeekTvEndsOnRandomTrees) {
    // The walk may visit items twice; it must end, never answer the start
    // item and answer only matching items.
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        TreeOwner dlg;
        auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
        std::vector<std::string> all;
        for (int i = 0; i < 25; ++i) {
            // The empty check stands first so that the first item becomes a root and no remainder
            // by 0 is taken; later parents come from items already added, so no cycle can arise.
            std::string parent = all.empty() || rng() % 4 == 0 ? std::string() : all[rng() % all.size()];
            std::string name = "N" + std::to_string(i);
            tv.addItem(parent, node(name, (rng() % 5 == 0) ? "hit" + name : name));
            all.push_back(name);
        }
        for (auto& start : all) {
            std::string found = app::SEEKTV(tv, start, "HIT", true);
            if (!found.empty()) {
                EXPECT_NE(found, start);
                // The name carries no "hit", just the label does. An empty answer is allowed,
                // since a start item may have no match after it.
                EXPECT_NE(tv.text(found).find("hit"), std::string::npos);
            }
        }
    }
}

TEST_F(TreeTest, HandleTableAndOzSort) {
    TreeOwner dlg;
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    EXPECT_EQ(tv.__GETHANDLEFROMSYMBOL("ROOT"), app::TVI_ROOT);
    EXPECT_EQ(tv.__GETSYMBOLFROMHANDLE(app::TVI_SORT), "SORT");
    EXPECT_EQ(tv.__GETHANDLEFROMSYMBOL("NOSUCH"), app::kNullHandle);
    EXPECT_EQ(tv.__GETSYMBOLFROMHANDLE(12345), "");

    tv.addItem("", node("01.10"));
    tv.addItem("", node("01.02"));
    tv.addItem("", node("A9"));
    tv.addItem("", node("A10"));
    auto h = tv.__GETHANDLEFROMSYMBOL("01.02");
    EXPECT_NE(h, app::kNullHandle);
    EXPECT_EQ(tv.__GETSYMBOLFROMHANDLE(h), "01.02");
    EXPECT_EQ(tv.__GETHANDLEFROMSYMBOL(*tv.item("01.02")), h);

    EXPECT_EQ(OYTREEVIEW::OZSORT(node("01.02"), node("01.10")), -1);
    // The comparison goes character by character: 1 comes before 9, so A10 stands before A9, and
    // the zero keeps 01.02 before 01.10.
    EXPECT_EQ(OYTREEVIEW::OZSORT(node("A10"), node("A9")), -1);
    EXPECT_EQ(OYTREEVIEW::OZSORT(node("A9"), node("A9")), 0);
    tv.sortChildren("", OYTREEVIEW::OZSORT);
    EXPECT_EQ(tv.children(""), (std::vector<std::string>{"01.02", "01.10", "A10", "A9"}));
}

TEST_F(TreeTest, SortChildrenLiteralOrdersByLabel) {
    TreeOwner dlg;
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    tv.addItem("", node("P"));
    tv.addItem("P", node("X1", "Zeta"));
    tv.addItem("P", node("X2", "alpha"));
    tv.addItem("X2", node("X3", "zz"));
    tv.addItem("X2", node("X4", "aa"));
    EXPECT_TRUE(tv.SORTCHILDRENLITERAL("P"));
    // Case is ignored: by plain character codes Z would come before a, and X1 would stay first.
    EXPECT_EQ(tv.children("P"), (std::vector<std::string>{"X2", "X1"}));
    EXPECT_EQ(tv.children("X2"), (std::vector<std::string>{"X3", "X4"}));  // not recursive
    EXPECT_FALSE(app::SORTCHILDRENLITERAL(tv, "NOSUCH"));
}

TEST_F(TreeTest, VisibleItemsSurviveRefill) {
    TreeOwner dlg;
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    fillSample(tv);
    tv.expand("R1");
    tv.expand("A");
    tv.PUSHVISIBLE();
    // C is missing because R2 is collapsed. POPVISIBLE later opens the parents of the remembered
    // items, R1 and A, and leaves R2 closed for the same reason.
    EXPECT_EQ(tv.rememberedVisible(), (std::vector<std::string>{"R1", "A", "A1", "B", "R2"}));
    tv.deleteAll();
    fillSample(tv);
    EXPECT_FALSE(tv.isExpanded("A"));
    tv.POPVISIBLE();
    EXPECT_TRUE(tv.isExpanded("R1"));
    EXPECT_TRUE(tv.isExpanded("A"));
    EXPECT_FALSE(tv.isExpanded("R2"));
}

TEST_F(TreeTest, VisibleItemsStartAtTopOfWindow) {
    TreeOwner dlg;
    dlg.show();
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    for (int i = 0; i < 60; ++i) tv.addItem("", node("N" + std::to_string(100 + i)));
    tv.addItem("N159", node("CHILD"));
    // Layout and scrolling take effect with the events, so they are processed before the view is
    // asked which item is at its top.
    gui::processEvents();
    tv.PUSHVISIBLE();
    ASSERT_FALSE(tv.rememberedVisible().empty());
    EXPECT_EQ(tv.rememberedVisible().front(), "N100");
    tv.ensureVisible("CHILD");  // scrolls down and expands N159
    gui::processEvents();
    tv.PUSHVISIBLE();
    ASSERT_FALSE(tv.rememberedVisible().empty());
    EXPECT_NE(tv.rememberedVisible().front(), "N100");  // items above the window are not taken
    EXPECT_EQ(tv.rememberedVisible().back(), "CHILD");
}

TEST_F(TreeTest, MarksGoIntoTheStateImageFromAnyMarkBefore) {
    TreeOwner dlg;
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    fillSample(tv);
    // State image 0 is an item never marked; 1 to 3 the marks 0 to 2.
    for (int before = 0; before <= 3; ++before)
        for (int mark : {app::TVUNMARKED, app::TVMARKED, app::TVPARTLY}) {
            auto it = *tv.item("B");
            it.stateImage = before;
            tv.setItem("B", it);
            app::setTreeMark(tv, "B", mark);
            // The old state must not mix with the new mark: from state 3, mark 0 has to give 1,
            // not a combination of both.
            EXPECT_EQ(tv.item("B")->stateImage, mark + 1) << before << " " << mark;
            EXPECT_EQ(app::treeMark(tv, "B"), mark) << before << " " << mark;
        }
}

TEST_F(TreeTest, AncestorsOfAMarkedItemShowPartlyThenWhollyMarked) {
    TreeOwner dlg;
    auto& tv = dlg.adopt<OYTREEVIEW>("TVITEMS");
    fillSample(tv);
    app::markWholeTree(tv, false);
    // updateAncestorMarks gets no item, so it starts from the selected one; selecting and marking
    // A1 must come before it.
    tv.selectItem("A1");
    app::setTreeMark(tv, "A1", app::TVMARKED);
    app::updateAncestorMarks(tv);
    // A1 is the one child of A, so A is wholly marked; R1 also has the unmarked B and is partly
    // marked.
    EXPECT_EQ(app::treeMark(tv, "A"), app::TVMARKED);
    EXPECT_EQ(app::treeMark(tv, "R1"), app::TVPARTLY);
    // Partly marked items are listed too, in tree order; R2 and C stay out.
    EXPECT_EQ(app::markedTreeItems(tv), (std::vector<std::string>{"R1", "A", "A1"}));
}
