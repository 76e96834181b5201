/*
 * Checks the validation of an item number typed for one level of a classification tree, both for
 * an edited item and for a new one. The fixture writes a system definition and a small table, then
 * builds the tree from them, and each test passes that tree with the parent prefix "1." and level
 * 2 to the two check functions. The answers carry an ok flag, a message and the full number, so
 * the tests pin the wording as well as the verdict.
 */
#include "objects/itemozcheck.h"

#include <gtest/gtest.h>

#include "classification/oyobs.h"
#include "classification/tests/class_fixture.h"

namespace tamo::objects {
namespace {

using classification::OYOBS;
using classification::OYOSYSTEMS;

class ItemOzTest : public classif_test::ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        systems_ = std::make_unique<OYOSYSTEMS>(writeFile(
            "BUILDING.INI",
            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
            "LEVEL1ClassID=30\r\nLEVEL2ClassID=31\r\nLEVEL3ClassID=33\r\n"));
        // The keys start with the system's OZ 001, which the checks leave out: the row 0010101 is
        // the item the tests call 0101, level 1 number 01 and level 2 number 01.
        table_ = makeTable("OXOBS.DBF", {{"00101", "Haus", "", "", ""},
                                         {"0010101", "EG", "", "", ""},
                                         {"0010102", "OG", "", "", ""},
                                         {"00102", "Zonen", "", "", ""}});
        tree_ = std::make_unique<OYOBS>(table_, systems_->GETOSYSTEMBYINDEX(1));
    }
    const classification::OYOSYSTEM& system() const { return *systems_->GETOSYSTEMBYINDEX(1); }

    // Declared before tree_, which is built from a pointer obtained here, so that the tree is
    // destroyed first.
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
    auto own = CHECKITEMOZEDIT(*tree_, system(), 2, "1.", " 1 ", "0101");
    EXPECT_TRUE(own.ok) << own.message;
    EXPECT_EQ(own.oz, "0101");
    // Number 2 under "1." becomes 0102, the key of the row OG, so it is taken; 7 becomes 0107,
    // which no row has.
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
    // Protecting 01 covers what lies below it: 0195 was free just before and is now refused, and
    // so is 0101 keeping its own number.
    tree_->ADDPROTECTED("01");
    EXPECT_EQ(CHECKITEMOZNEW(*tree_, system(), 2, "1.", "95").message, "Diese Ordnungszahl ist schreibgeschützt.");
    EXPECT_EQ(CHECKITEMOZEDIT(*tree_, system(), 2, "1.", "1", "0101").message,
              "Diese Ordnungszahl ist schreibgeschützt.");
}

}  // namespace
}  // namespace tamo::objects
