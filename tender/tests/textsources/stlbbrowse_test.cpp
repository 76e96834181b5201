// The standard text browser's navigation on hand-built T1 blocks: showing a
// T1 and its parts, stepping with "+" and "-", repairing the chain behind a
// changed part, the part choice, the long-text list and the supplements.
#include "tender/textsources/stlbbrowse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace tamo;
using namespace tamo::tender;

namespace {

// The ordinal is the part's place in its block counted from 1, and jumps lists the ordinals that
// may follow, in the order "+" steps through them. A list left empty gets a default, so a part
// cannot be built here with no text lines.
TPART stlbBrowsePart(int ordinal, int level, const std::string& piece, std::vector<int> jumps,
                     common::StringArray lt = {}, common::StringArray keys = {}, common::StringArray kt = {}) {
    TPART p;
    p.ordinal = ordinal;
    p.level = level;
    p.piece = piece;
    p.jumps = std::move(jumps);
    // The long text is filled first because the keys and the short text take their length from it.
    // The three lists have to stay equally long.
    if (lt.empty()) lt = {"Text " + piece};
    if (keys.empty()) keys.assign(lt.size(), "   ");
    if (kt.empty()) kt.assign(lt.size(), "");
    p.lt = lt;
    p.keys = keys;
    p.kt = kt;
    return p;
}

// T1 "101" (level 6): T2 whole "10", left "2" with rights "1"/"2", whole
// "30" without follow-ups; T3 wholes "01", "02", "03".
TBLOCK stlbBrowseBlockWhole() {
    // The T3 "02" (ordinal 8) may follow three parts: it is second under "10" and under the right
    // digit "1", but first under the right digit "2". The stepping cases use this to tell a kept
    // record from its changed index.
    return {
        stlbBrowsePart(1, 6, "101", {2, 3, 6}, {"Kabel verlegen"}, {"   "}, {"Kabel"}),
        stlbBrowsePart(2, 9, "10", {7, 8}),
        stlbBrowsePart(3, 7, "2", {4, 5}),
        stlbBrowsePart(4, 8, "1", {7, 8}),
        stlbBrowsePart(5, 8, "2", {8, 9}),
        stlbBrowsePart(6, 9, "30", {}),
        stlbBrowsePart(7, 12, "01", {}),
        stlbBrowsePart(8, 12, "02", {}),
        stlbBrowsePart(9, 12, "03", {}),
    };
}

// T1 "12" (level 2) with the right digits "3" and "5", then T2 "01".
TBLOCK stlbBrowseBlockLevel2() {
    // Both right digits lead to the same T2, so changing the digit leaves the rest of the chain
    // valid.
    return {
        stlbBrowsePart(1, 2, "12", {2, 3}),
        stlbBrowsePart(2, 4, "3", {4}),
        stlbBrowsePart(3, 4, "5", {4}),
        stlbBrowsePart(4, 9, "01", {}),
    };
}

// T1 "1" (level 1) followed by "2" (level 3) + "3" (level 4) or by "45"
// (level 5).
TBLOCK stlbBrowseBlockLevel1() {
    // The two follow-ups of the T1 have different levels, 3 and 5. One needs a right digit behind
    // it and the other is complete.
    return {
        stlbBrowsePart(1, 1, "1", {2, 4}),
        stlbBrowsePart(2, 3, "2", {3}),
        stlbBrowsePart(3, 4, "3", {}),
        stlbBrowsePart(4, 5, "45", {}),
    };
}

// Stands in for the window: the overridden calls write down what they are told, and the navigation
// itself runs in the base class. Tests read and set the base's own fields directly to see the
// chain and the index path.
struct StlbBrowseFake : STLBBROWSERCORE {
    // Looked up by the exact text in the T1 list, trailing blanks included.
    std::map<std::string, TBLOCK> blocks;
    std::vector<std::pair<int, bool>> t1Shows;
    std::vector<std::pair<int, bool>> tenables;
    // Keeps only the latest state of each level, unlike the vectors, which keep every call in
    // order.
    std::map<int, std::pair<bool, bool>> plusMinus;  // level -> minus, plus
    std::vector<std::string> errors;
    STLBLTLINES ltList;
    std::vector<std::string> digits;  // pieces written, in order
    std::vector<int> cleared;

    bool READT1BLOCK(const std::string& t1, TBLOCK& block) override {
        const auto it = blocks.find(t1);
        // A T1 in the list without a block here plays the part of one that cannot be read.
        if (it == blocks.end()) return false;
        block = it->second;
        return true;
    }
    void TUPDATE(const TPART& r) override { digits.push_back(r.piece); }
    void T1SHOWCONTROLS(int level, bool hide) override { t1Shows.emplace_back(level, hide); }
    void TENABLE(int w, bool on) override { tenables.emplace_back(w, on); }
    void CLEARDIGITS(int level) override { cleared.push_back(level); }
    void SETPLUSMINUS(int level, bool m, bool p) override { plusMinus[level] = {m, p}; }
    void ERRMSG(const std::string& t) override { errors.push_back(t); }
    void FILLLANGTEXT(const STLBLTLINES& l) override { ltList = l; }

    // Reduces the shown chain to its ordinals, which is enough to compare it.
    std::vector<int> ordinals() const {
        std::vector<int> o;
        for (const TPART& r : _XASHOWN) o.push_back(r.ordinal);
        return o;
    }
};

// Builds a browser whose T1 list has one entry, so TAKET1(1) is the one valid choice. Nothing is
// shown until the test takes the T1.
StlbBrowseFake stlbBrowseOn(const TBLOCK& block, const std::string& t1) {
    StlbBrowseFake f;
    f.bookNumber = "021";
    f.blocks[t1] = block;
    f._XAT1 = {t1};
    return f;
}

}  // namespace

TEST(StlbBrowseTest, NewPosTakesTheFirstFollowUpAtEveryPart) {
    StlbBrowseFake f = stlbBrowseOn(stlbBrowseBlockWhole(), "101");
    ASSERT_TRUE(f.TAKET1(1));
    EXPECT_EQ(f.ordinals(), (std::vector<int>{1, 2, 7}));
    // The first index is the place in the T1 list, and the others are places among the follow-ups
    // of the part before.
    EXPECT_EQ(f._XATINDEX, (std::vector<int>{1, 1, 1}));
    // The code is the book followed by the pieces of the chain: 021, 101, 10 and 01.
    EXPECT_EQ(f.GETSTLBCODE(), "0211011001");
    EXPECT_EQ(f._XSIT1MODE, 6);
    // T4 and T5 have nothing to follow: emptied and hidden.
    EXPECT_EQ(f.tenables, (std::vector<std::pair<int, bool>>{{9, true}, {12, true}, {15, false}, {18, false}}));
    EXPECT_EQ(f.t1Shows, (std::vector<std::pair<int, bool>>{{6, true}}));
    // The pair is minus, then plus. "10" is the first of three follow-ups, so there is only a way
    // forward.
    EXPECT_EQ(f.plusMinus[9], std::make_pair(false, true));
    EXPECT_EQ(f.plusMinus[12], std::make_pair(false, true));
}

TEST(StlbBrowseTest, LevelTwoT1ShowsItsRightDigitAndMatchesADefault) {
    StlbBrowseFake f = stlbBrowseOn(stlbBrowseBlockLevel2(), "12");
    // DEFAULTPOS gets the T1 by name, so its place in the list has to be set beforehand.
    f._XATINDEX = {1};
    // "12501" is the T1 "12" with the right digit "5", then the T2 "01". "5" is the second
    // follow-up, which gives the 2 in the index path.
    f.DEFAULTPOS("12", "12501");
    EXPECT_EQ(f.ordinals(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(f._XATINDEX, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(f.t1Shows, (std::vector<std::pair<int, bool>>{{2, true}, {4, false}}));
    // The mode stays: the T1 buttons are not rearranged again.
    f.t1Shows.clear();
    ASSERT_TRUE(f.TAKET1(1));
    EXPECT_TRUE(f.t1Shows.empty());
    EXPECT_EQ(f.ordinals(), (std::vector<int>{1, 2, 4}));
}

// A T1 number outside the list takes nothing: the position stays as it was.
TEST(StlbBrowseTest, NumbersOutsideTheT1ListAreRefused) {
    StlbBrowseFake f = stlbBrowseOn(stlbBrowseBlockWhole(), "101");
    ASSERT_TRUE(f.TAKET1(1));
    const std::vector<int> chain = f.ordinals();
    const std::vector<int> path = f._XATINDEX;
    // The list has one entry and counts from 1, so 0 and 2 lie just outside it on either side.
    for (std::size_t n : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(f.TAKET1(n));
        EXPECT_FALSE(f.TAKEDEFAULT(n, "1011001"));
        EXPECT_EQ(f.ordinals(), chain);
        EXPECT_EQ(f._XATINDEX, path);
    }
    // A number outside the list is refused without a message. The message is for a T1 that is in
    // the list but cannot be read.
    EXPECT_TRUE(f.errors.empty());
}

TEST(StlbBrowseTest, UnreadableT1KeepsThePreviousPosition) {
    StlbBrowseFake f = stlbBrowseOn(stlbBrowseBlockWhole(), "101");
    f._XAT1 = {"101", "123"};
    ASSERT_TRUE(f.TAKET1(1));
    // Steps away from the first choice, so that a fall back to the start of 101 would show up in
    // the chain.
    f.INCREASETLEVEL(9);
    const std::vector<int> chain = f.ordinals();
    const std::vector<int> path = f._XATINDEX;
    f.T1PLUS();
    ASSERT_EQ(f.errors, (std::vector<std::string>{"Kann Position 123 nicht finden oder anzeigen."}));
    EXPECT_EQ(f.ordinals(), chain);
    EXPECT_EQ(f._XATINDEX, path);
    EXPECT_EQ(f._XSIT1MODE, 6);
    // The same T1 taken with a text code to show.
    f.errors.clear();
    // Taking a T1 together with a text code has to fail in the same way and leave the same
    // position.
    EXPECT_FALSE(f.TAKEDEFAULT(2, "1231001"));
    EXPECT_EQ(f.errors, (std::vector<std::string>{"Kann Position 123 nicht finden oder anzeigen."}));
    EXPECT_EQ(f.ordinals(), chain);
    EXPECT_EQ(f._XATINDEX, path);
    EXPECT_EQ(f._XSIT1MODE, 6);
}

// Stepping T2 and T3 from a given chain: the chain and index path after.
struct StlbBrowseStepCase {
    // Shown when a case fails, to tell which of them it was.
    const char* name;
    std::vector<std::pair<int, bool>> before;  // steps to reach the start (level, forward)
    int level;
    bool forward;
    // Ordinals of the parts shown afterwards. The index path has one entry for each of them.
    std::vector<int> chain;
    std::vector<int> path;
};

TEST(StlbBrowseTest, SteppingRepairsTheChain) {
    // In the last case but two, the steps lead to the parts 1, 3, 5 and 9. Going back to the right
    // digit "1" allows only 7 and 8, so 9 is replaced, and as the step goes backwards the last one
    // is taken: 8, with index 2. In the second case T3 was emptied at "30", and stepping back does
    // not fill it again.
    const std::vector<StlbBrowseStepCase> cases = {
        {"whole to left inserts first right", {}, 9, true, {1, 3, 4, 7}, {1, 2, 1, 1}},
        {"whole to left backwards inserts last right", {{9, true}, {9, true}}, 9, false, {1, 3, 5}, {1, 2, 2}},
        {"left back to whole removes the right", {{9, true}}, 9, false, {1, 2, 7}, {1, 1, 1}},
        {"no follow-ups empties T3", {{9, true}}, 9, true, {1, 6}, {1, 3}},
        {"T3 no longer a follow-up is replaced", {{9, true}}, 8, true, {1, 3, 5, 8}, {1, 2, 2, 1}},
        // Still a follow-up: the record stays, its index is its place in
        // the new follow-ups (2 under the old right digit, 1 under the new).
        {"T3 still a follow-up stays", {{9, true}, {12, true}}, 8, true, {1, 3, 5, 8}, {1, 2, 2, 1}},
        {"T3 backwards takes the last", {{9, true}, {8, true}, {12, true}}, 8, false, {1, 3, 4, 8}, {1, 2, 1, 2}},
        {"plus on the last follow-up does nothing", {{9, true}, {9, true}}, 9, true, {1, 6}, {1, 3}},
        {"minus on the first does nothing", {}, 9, false, {1, 2, 7}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StlbBrowseFake f = stlbBrowseOn(stlbBrowseBlockWhole(), "101");
        ASSERT_TRUE(f.TAKET1(1));
        // Brings the browser to the starting point with real steps, so a case also depends on the
        // steps before it working.
        for (const auto& [level, fwd] : c.before) fwd ? f.INCREASETLEVEL(level) : f.DECREASETLEVEL(level);
        c.forward ? f.INCREASETLEVEL(c.level) : f.DECREASETLEVEL(c.level);
        EXPECT_EQ(f.ordinals(), c.chain);
        EXPECT_EQ(f._XATINDEX, c.path);
    }
}

TEST(StlbBrowseTest, EmptiedPartsAreHiddenAndButtonsFollowTheEnds) {
    StlbBrowseFake f = stlbBrowseOn(stlbBrowseBlockWhole(), "101");
    ASSERT_TRUE(f.TAKET1(1));
    // Drops the calls made while the T1 was taken, so the first entry comes from the two steps.
    f.tenables.clear();
    f.INCREASETLEVEL(9);
    f.INCREASETLEVEL(9);
    EXPECT_EQ(f.ordinals(), (std::vector<int>{1, 6}));
    // "30" has no follow-ups, so T3 is emptied and hidden, and the code ends after the T2.
    EXPECT_EQ(f.tenables.front(), std::make_pair(12, false));
    EXPECT_EQ(f.plusMinus[9], std::make_pair(true, false));
    EXPECT_EQ(f.GETSTLBCODE(), "02110130");
}

TEST(StlbBrowseTest, T1ListSteppingAndThreeCharacterEntries) {
    StlbBrowseFake f;
    f.bookNumber = "021";
    // Two of the four entries have three characters filled. "12 " is three wide but ends in a
    // blank and does not count as one of them.
    f._XAT1 = {"101", "1", "12 ", "123"};
    for (const std::string& t : f._XAT1) f.blocks[t] = {stlbBrowsePart(1, 6, common::trimSpaces(t), {})};
    ASSERT_TRUE(f.TAKET1(1));
    // Steps over "1" and "12 " from place 1 to place 4. T1PLUS further down goes to the very next
    // entry, place 2.
    f.T1L2PLUS();
    EXPECT_EQ(f._XATINDEX.front(), 4);
    f.T1L2MINUS();
    EXPECT_EQ(f._XATINDEX.front(), 1);
    f.T1L2MINUS();  // none before: nothing happens
    EXPECT_EQ(f._XATINDEX.front(), 1);
    EXPECT_EQ(f.plusMinus[6], std::make_pair(false, true));
    f.T1PLUS();
    EXPECT_EQ(f._XATINDEX.front(), 2);
}

TEST(StlbBrowseTest, LevelThreeAndFiveSwitchUnderALevelOneT1) {
    StlbBrowseFake f = stlbBrowseOn(stlbBrowseBlockLevel1(), "1");
    ASSERT_TRUE(f.TAKET1(1));
    EXPECT_EQ(f.ordinals(), (std::vector<int>{1, 2, 3}));
    // The second follow-up of the T1 is the part "45" of level 5. It takes the place of both "2"
    // and "3", because it covers the middle and the right character.
    f.APPLYTWAHL(3, 2);
    EXPECT_EQ(f.ordinals(), (std::vector<int>{1, 4}));
    EXPECT_EQ(f.GETSTLBCODE(), "021145");
    // The way back needs two parts again: "2" is chosen and its first right digit "3" is put in
    // behind it.
    f.APPLYTWAHL(5, 1);
    EXPECT_EQ(f.ordinals(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f._XATINDEX, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(f.GETSTLBCODE(), "021123");
}

TEST(StlbBrowseTest, LeftRecordWithoutRightFollowUpEndsTheChain) {
    TBLOCK b = stlbBrowseBlockWhole();
    // Index 2 is the part with ordinal 3, the left piece "2", which now has no right digit to go
    // with it.
    b[2].jumps.clear();
    StlbBrowseFake f = stlbBrowseOn(b, "101");
    ASSERT_TRUE(f.TAKET1(1));
    f.INCREASETLEVEL(9);
    // The T3 shown before goes as well, since nothing can follow an unfinished T2. The field of
    // the right digit is emptied.
    EXPECT_EQ(f.ordinals(), (std::vector<int>{1, 3}));
    EXPECT_EQ(f.cleared, (std::vector<int>{8}));
}

TEST(StlbBrowseTest, LongTextListAndShortText) {
    TBLOCK b = stlbBrowseBlockWhole();
    // Three lines, each for one rule: a plain line, a blank one and a gap with the key 001.
    b[1] = stlbBrowsePart(2, 9, "10", {7, 8}, {"Querschnitt", "  ", "&$&"}, {"   ", "   ", "001"}, {"Kurz", " ", ""});
    StlbBrowseFake f = stlbBrowseOn(b, "101");
    ASSERT_TRUE(f.TAKET1(1));
    // The blank line is left out. A line without key begins with five blanks, the width of
    // "(001)", so the texts line up behind the tab. The number is the level of the part the line
    // comes from.
    EXPECT_EQ(f.ltList,
              (STLBLTLINES{
                  {"     \tKabel verlegen", 6}, {"     \tQuerschnitt", 9}, {"(001)\t&$&", 9}, {"     \tText 01", 12}}));
    // Lines without text are left out, and each line kept ends with a line break, the last one
    // too.
    EXPECT_EQ(f.GETKURZTEXT(), "Kabel\r\nKurz\r\n");
    ASSERT_EQ(f._XATE.size(), 1u);
    EXPECT_EQ(f._XATE[0].key, "001");
    // Stepping to a T2 without the gap drops the supplement.
    f.INCREASETLEVEL(9);
    EXPECT_TRUE(f._XATE.empty());
}

// A chain asking for a supplement in its long text (key 001) and one in its
// short text (key 003): the short-text one is listed first.
TEST(StlbBrowseTest, ShortTextSupplementsComeBeforeLongTextOnes) {
    TBLOCK b = stlbBrowseBlockWhole();
    // Each line has a gap in one of its texts only: 001 in the long text, 003 in the short text.
    // The line order would put 001 first, so the result shows that the kind decides.
    b[1] = stlbBrowsePart(2, 9, "10", {7, 8}, {"Farbe &$&", "Fabrikat"}, {"001", "003"}, {"Kurz", "Typ &..."});
    StlbBrowseFake f = stlbBrowseOn(b, "101");
    ASSERT_TRUE(f.TAKET1(1));
    // The message looks at the list before reading its first entry, as the list may be empty when
    // the check fails.
    ASSERT_EQ(f._XATE.size(), 2u) << (f._XATE.empty() ? "" : f._XATE[0].display);
    EXPECT_EQ(f._XATE[0].kind, "KT");
    EXPECT_EQ(f._XATE[0].key, "003");
    EXPECT_EQ(f._XATE[0].prefix, "Typ");
    EXPECT_EQ(f._XATE[1].kind, "LT");
    EXPECT_EQ(f._XATE[1].key, "001");
    EXPECT_EQ(f._XATE[1].prefix, "Farbe");
}

TEST(StlbBrowseTest, SupplementWrittenIntoTheChainGrowsAndShrinks) {
    TBLOCK chain = {stlbBrowsePart(1, 6, "101", {}, {"Fabrikat:", "&$&", "Ende"}, {"   ", "001", "   "})};
    TBLOCK three = TE2POS(chain, "LT", "001", "", {"a", "b", "c  "});
    // The gap line becomes three lines with the same key, and the quotes open on the first and
    // close on the last. The blanks at the end of "c  " are dropped.
    EXPECT_EQ(three[0].lt, (common::StringArray{"Fabrikat:", "'a", "b", "c'", "Ende"}));
    EXPECT_EQ(three[0].keys, (common::StringArray{"   ", "001", "001", "001", "   "}));
    TBLOCK one = TE2POS(three, "LT", "001", "", {"x"});
    // Going from three lines to one leaves the other two in place as blank lines. The text stays
    // five lines long, and the list for display then leaves the blanks out.
    EXPECT_EQ(one[0].lt, (common::StringArray{"Fabrikat:", "'x'", "", "", "Ende"}));
    EXPECT_EQ(STLBLANGTEXTLIST(one).size(), 3u);
    // With a prefix the line holding it is the gap.
    TBLOCK pre = {stlbBrowsePart(1, 6, "101", {}, {"Farbe &$&"}, {"002"})};
    EXPECT_EQ(TE2POS(pre, "LT", "002", "Farbe", {"rot"})[0].lt.front(), "Farbe 'rot'");
    // Not found: unchanged.
    EXPECT_EQ(TE2POS(pre, "LT", "009", "", {"rot"})[0].lt, pre[0].lt);
}

TEST(StlbBrowseTest, CompleteSetsAndPredecessors) {
    EXPECT_EQ(GETTCOMPLETE(9), (std::vector<int>{9}));
    // A right level needs its left level as well, while a whole level such as 9 is complete alone.
    EXPECT_EQ(GETTCOMPLETE(8), (std::vector<int>{7, 8}));
    EXPECT_EQ(GETTCOMPLETE(16), (std::vector<int>{16, 17}));
    EXPECT_TRUE(GETTCOMPLETE(3).empty());
    const TBLOCK chain = {stlbBrowsePart(1, 2, "12", {}), stlbBrowsePart(2, 4, "3", {})};
    // Gives the place in the chain, counted from 1, of the part that comes before the level. For
    // level 9 that is the right digit "3" at place 2. Level 12 would need a T2, which this chain
    // lacks, so the answer is 0.
    EXPECT_EQ(GETPREVT(chain, 9), 2u);
    EXPECT_EQ(GETPREVT(chain, 12), 0u);
}
