/*
 * Number entry for tree items is tested here against a four-item tree that SetUp builds afresh for
 * each test. The definition file and the table have to exist before the tree, which is loaded from
 * both. Edits go through CHECKITEMOZEDIT, which also receives the item's present OZ; new items go
 * through CHECKITEMOZNEW, fed with literals or with the proposal of ITEMOZEDITDEFAULT. Messages
 * are compared word for word, so rewording one breaks these tests.
 */
#include "classification/itemozcheck.h"

#include <gtest/gtest.h>

#include "classification/oyobs.h"
#include "classification/tests/class_fixture.h"

namespace tamo::classification {
namespace {

class ItemOzTest : public classif_test::ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        systems_ = std::make_unique<OYOSYSTEMS>(writeFile(
            "BUILDING.INI",
            "[OSYSTEMDEF]\r\nHowMany=2\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
            "LEVEL1ClassID=30\r\nLEVEL2ClassID=31\r\nLEVEL3ClassID=33\r\n"
            "[OSYSTEM2]\r\nOZ=002\r\nLevels=3\r\nOZMask=112233\r\nDescr=Verteiler\r\n"
            "LEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\nLEVEL3ClassID=23\r\n"));
        // Table OZs carry the three-digit system prefix, while the checks and SEEKOB work without
        // it: record 0010102 is item 0102, level 2 number 2 below 01.
        table_ = makeTable("OXOBS.DBF", {{"00101", "Haus", "", "", ""},
                                         {"0010101", "EG", "", "", ""},
                                         {"0010102", "OG", "", "", ""},
                                         {"00102", "Zonen", "", "", ""}});
        tree_ = std::make_unique<OYOBS>(table_, systems_->GETOSYSTEMBYINDEX(1));
    }
    const OYOSYSTEM& system() const { return *systems_->GETOSYSTEMBYINDEX(1); }

    // Members are destroyed in reverse order, so the tree goes before the systems it was built
    // from.
    std::unique_ptr<OYOSYSTEMS> systems_;
    std::string table_;
    std::unique_ptr<OYOBS> tree_;
};

TEST_F(ItemOzTest, NumbersOutsideTheLevelRangeAreRefused) {
    // A minus sign passes the range check (its absolute value counts) but not
    // the conversion, which each editor words in its own way.
    struct Case {
        const char* text;
        const char* edit;
        const char* add;
    };
    // The upper bound follows from the two mask digits per level: 99 is the largest number that
    // fits.
    const char* range = "Ungültiger Wert (1-99).";
    for (const Case& c : {Case{"0", range, range}, Case{"1000", range, range}, Case{"1.2", range, range},
                          Case{"", range, range}, Case{"100", range, range},
                          Case{"-5", "Ungültige Ordnungszahl für OZ-Maske 112233.",
                               "Ungültige Ordnungszahl für diese Hierachie-Stufe."}}) {
        SCOPED_TRACE(c.text);
        auto r = CHECKITEMOZEDIT(*tree_, system(), 2, "1.", c.text, "0101");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.edit);
        auto n = CHECKITEMOZNEW(*tree_, system(), 2, "1.", c.text);
        EXPECT_FALSE(n.ok);
        EXPECT_EQ(n.message, c.add);
    }
}

TEST_F(ItemOzTest, EditKeepsItsOwnNumberAndRefusesAnother) {
    // Blanks around the number are dropped. 0101 is already in the tree, yet it passes because the
    // last argument names it as the item being edited.
    auto own = CHECKITEMOZEDIT(*tree_, system(), 2, "1.", " 1 ", "0101");
    EXPECT_TRUE(own.ok) << own.message;
    EXPECT_EQ(own.oz, "0101");
    // Number 2 leads to 0102, which belongs to another item, so the same call now fails.
    auto taken = CHECKITEMOZEDIT(*tree_, system(), 2, "1.", "2", "0101");
    EXPECT_EQ(taken.message, "Dieser Ordnungsbegriff existiert bereits.");
    auto moved = CHECKITEMOZEDIT(*tree_, system(), 2, "1.", "7", "0101");
    EXPECT_TRUE(moved.ok);
    EXPECT_EQ(moved.oz, "0107");
}

TEST_F(ItemOzTest, NewItemsNeedAFreeNumberOutsideProtectedParts) {
    EXPECT_EQ(CHECKITEMOZNEW(*tree_, system(), 2, "1.", "2").message, "Diese Ordnungszahl existiert bereits.");
    auto free = CHECKITEMOZNEW(*tree_, system(), 2, "1.", "95");
    EXPECT_TRUE(free.ok) << free.message;
    EXPECT_EQ(free.oz, "0195");
    // Protecting 01 also covers what lies below it. 95 was accepted just before, so the protection
    // alone explains the refusal, and even keeping the own number 1 is refused.
    tree_->ADDPROTECTED("01");
    EXPECT_EQ(CHECKITEMOZNEW(*tree_, system(), 2, "1.", "95").message, "Diese Ordnungszahl ist schreibgeschützt.");
    EXPECT_EQ(CHECKITEMOZEDIT(*tree_, system(), 2, "1.", "1", "0101").message,
              "Diese Ordnungszahl ist schreibgeschützt.");
}

TEST_F(ItemOzTest, EditDefaultShowsOnlyTheOwnLevel) {
    // Only the system's mask is needed, not the tree: 010205 splits into 01, 02 and 05, giving
    // level 3, the blank-padded parent " 1. 2" and the bare number 5.
    auto d = ITEMOZEDITDEFAULT(system(), "010205");
    EXPECT_EQ(d.level, 3);
    EXPECT_EQ(d.baseExtern, " 1. 2");
    EXPECT_EQ(d.number, "5");
    // The padded parent part goes back through the check unchanged.
    auto back = CHECKITEMOZNEW(*tree_, system(), 3, d.baseExtern + ".", d.number);
    EXPECT_TRUE(back.ok) << back.message;
    EXPECT_EQ(back.oz, "010205");
    auto top = ITEMOZEDITDEFAULT(system(), "01");
    EXPECT_EQ(top.level, 1);
    EXPECT_EQ(top.baseExtern, "");
    EXPECT_EQ(top.number, "1");
}

TEST_F(ItemOzTest, ItemsBelowACircuitLineAreRefused) {
    const std::string lines = makeTable("LINES.DBF", {{"00201", "UV", "", "", ""}, {"0020101", "Kabel", "", "", ""}});
    // The fixture's tree belongs to system 001, so the circuit case needs its own tree for system
    // 002.
    OYOBS tree(lines, systems_->GETOSYSTEMBYINDEX(2));
    const auto& sys = *systems_->GETOSYSTEMBYINDEX(2);
    // 0101 is a level 2 item of this system and counts as a line, so nothing may go below it. A
    // sibling 0102 below 01 is still accepted.
    EXPECT_EQ(CHECKITEMOZNEW(tree, sys, 3, "1.1.", "1").message, "Übergeordneter Ordnungsbegriff ist ein Kabel.");
    EXPECT_TRUE(CHECKITEMOZNEW(tree, sys, 2, "1.", "2").ok);
}

TEST_F(ItemOzTest, RangeFromNinetyFiveStepTwoStopsAtTheLevelMaximum) {
    auto first = CHECKITEMOZNEW(*tree_, system(), 2, "1.", "95");
    ASSERT_TRUE(first.ok);
    // The check returns the OZ without the system prefix, but an item is constructed with it: 001
    // plus 0195.
    OYOB templ(systems_->GETOSYSTEMBYINDEX(1), "001" + first.oz, "Raum", "R");
    // Four items in steps of two would be 95, 97, 99 and 101. The last does not fit the level and
    // is left out, yet the call still succeeds: 4 loaded plus 3 new makes 7.
    ASSERT_TRUE(tree_->INSERTOBS(templ, 4, 2));
    EXPECT_TRUE(tree_->THISOBEXISTS("0195"));
    EXPECT_TRUE(tree_->THISOBEXISTS("0197"));
    EXPECT_TRUE(tree_->THISOBEXISTS("0199"));
    EXPECT_EQ(tree_->IHOWMANY(), 7);
}

TEST_F(ItemOzTest, NewItemsStartAfterTheHighestNumber) {
    auto below = ITEMOZNEWSTART(*tree_, system(), tree_->SEEKOB("01"), false);
    EXPECT_EQ(below.level, 2);
    EXPECT_EQ(below.baseExtern, " 1");
    EXPECT_EQ(below.number, "3");
    // A proposal need not be free: 2 is already taken by 0102, so it still has to pass
    // CHECKITEMOZNEW.
    auto beside = ITEMOZNEWSTART(*tree_, system(), tree_->SEEKOB("0101"), true);
    ASSERT_TRUE(beside.parent);
    EXPECT_EQ(beside.level, 2);
    EXPECT_EQ(beside.number, "2");
    // Without a reference item the proposal is for level 1, where 02 is the highest, hence 3.
    auto root = ITEMOZNEWSTART(*tree_, system(), nullptr, false);
    EXPECT_FALSE(root.parent);
    EXPECT_EQ(root.level, 1);
    EXPECT_EQ(root.number, "3");
    // 0101 has no children, so numbering on level 3 starts at 1.
    auto empty = ITEMOZNEWSTART(*tree_, system(), tree_->SEEKOB("0101"), false);
    EXPECT_EQ(empty.level, 3);
    EXPECT_EQ(empty.number, "1");
    // At the level maximum the proposal stays on the highest number.
    tree_->INSERTOB(std::make_shared<OYOB>(systems_->GETOSYSTEMBYINDEX(1), "0010199"));
    EXPECT_EQ(ITEMOZNEWSTART(*tree_, system(), tree_->SEEKOB("01"), false).number, "99");
}

}  // namespace
}  // namespace tamo::classification
