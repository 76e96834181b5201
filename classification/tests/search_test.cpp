/*
 * Checks how a tree finds items by description or shortcut, and how it finds or creates one below
 * a given parent. Small trees are written out as rows of OZ, description and shortcut, and the
 * answers are compared by OZ. Searches follow the list order, so the first match wins. The last
 * test sorts the list by description, which gives up the OZ order that the other tests rely on.
 */
#include <array>

#include "class_fixture.h"
#include "classification/oyobs.h"

namespace tamo::classification {
namespace {

using classif_test::BuildingTreeTest;
using Ozs = std::vector<std::string>;

class SearchTest : public BuildingTreeTest {
protected:
    // Puts OZ and description of each item into one text in list order, so a single comparison
    // covers content, count and order.
    static Ozs ozs(const OYOBS& t) {
        Ozs out;
        for (const auto& i : t._XAOBLIST) out.push_back(i->_XCOZ + "=" + i->_XCDESCR);
        return out;
    }
    std::unique_ptr<OYOSYSTEMS> systems_;
    OYOSYSTEMPTR system_;
};

TEST_F(SearchTest, SeekByDescriptionAndShortcut) {
    auto t = tree({{"01", "Haus", "H"},
                   {"0101", "Raum 1", "AB;1"},
                   {"0102", "Raumteil", "AB"},
                   {"0103", "Rau", ""},
                   {"02", "Anbau", ""},
                   {"0201", " Raum 2", ""}});
    EXPECT_EQ(t->SEEKLITERAL("Raum 1 ")->_XCOZ, "0101");
    EXPECT_EQ(t->SEEKLITERAL("raum 1"), nullptr);  // case matters
    EXPECT_EQ(t->SEEKLITERAL("Raum 1", "02"), nullptr);
    EXPECT_EQ(t->SEEKLITERAL("Raum 1", "01")->_XCOZ, "0101");
    // The second argument limits the search to that OZ and what lies below it, the item itself
    // included.
    EXPECT_EQ(t->SEEKLITERAL("Anbau", "02")->_XCOZ, "02");  // the top-level item itself
    EXPECT_EQ(t->SEEKLITERAL("Raum 2")->_XCOZ, "0201");     // trimmed on both sides

    EXPECT_EQ(t->SEEKLITERALSOFT("Rau")->_XCOZ, "0101");  // list order, not the exact match
    EXPECT_EQ(t->SEEKLITERALSOFT(" Raumt")->_XCOZ, "0102");
    EXPECT_EQ(t->SEEKLITERALSOFT("Raum 2"), nullptr);  // the description is not trimmed
    EXPECT_EQ(t->SEEKLITERALSOFT("")->_XCOZ, "01");

    // The shortcut is compared as a whole: "AB;1" at 0101 comes first in the list but does not
    // answer "AB".
    EXPECT_EQ(t->SEEKSHORTCUT("AB")->_XCOZ, "0102");
    EXPECT_EQ(t->SEEKSHORTCUT(" AB;1 ")->_XCOZ, "0101");
    EXPECT_EQ(t->SEEKSHORTCUT("X"), nullptr);
}

TEST_F(SearchTest, InsertLiteralFindsOrCreates) {
    const struct {
        const char* descr;
        bool alwaysNew;
        const char* answer;
        bool created;
    } cases[] = {
        {"Flur", false, "0101", false},  {"flur", false, "0101", false}, {" FLUR ", false, "0101", false},
        {"Keller", false, "0103", true}, {"Flur", true, "0103", true},
    };
    for (const auto& c : cases) {
        auto t = tree({{"01", "Haus", ""}, {"0101", "Flur", ""}, {"0102", "Bad", ""}, {"02", "Anbau", ""}});
        // An existing child is found regardless of case and outer blanks. A new one gets the
        // number after the highest child: 0101 and 0102 exist, so 0103, which sorts in front of 02
        // as the fourth item.
        EXPECT_EQ(t->INSERTLITERAL("01", c.descr, 2, "K", c.alwaysNew), c.answer) << c.descr;
        EXPECT_EQ(t->IHOWMANY(), c.created ? 5 : 4) << c.descr;
        if (c.created) {
            const auto item = t->SEEKOB(c.answer);
            EXPECT_EQ(item->_XCDESCR, c.descr);
            EXPECT_EQ(item->_XCSHORTCUT, "K");
            EXPECT_EQ(item->_XCOBOZ, std::string("001") + c.answer);
            EXPECT_FALSE(item->_XLREADONLY);
            EXPECT_EQ(t->GETOBBYINDEX(4), item);  // at its place by OZ
        }
    }
}

TEST_F(SearchTest, InsertLiteralFirstChildAndTopLevel) {
    auto t = tree({{"01", "Haus", ""}, {"02", "Anbau", ""}, {"0201", "Flur", ""}});
    // The "Flur" at 0201 belongs to another parent and does not count as found.
    EXPECT_EQ(t->INSERTLITERAL("01", "Flur", 2), "0101");
    EXPECT_EQ(ozs(*t), (Ozs{"01=Haus", "0101=Flur", "02=Anbau", "0201=Flur"}));

    auto empty = tree({});
    EXPECT_EQ(empty->INSERTLITERAL("", "Haus", 1), "01");
    EXPECT_EQ(empty->INSERTLITERAL("", "Anbau", 1), "02");
    EXPECT_EQ(empty->INSERTLITERAL("", "haus", 1), "01");
    // Missing parents are not made.
    EXPECT_EQ(empty->INSERTLITERAL("0301", "Raum", 3), "030101");
    EXPECT_EQ(ozs(*empty), (Ozs{"01=Haus", "02=Anbau", "030101=Raum"}));
}

TEST_F(SearchTest, InsertLiteralOnAFullLevelCreatesNothing) {
    // 99 is taken, so there is no number after the highest child, and the free ones from 01 to 97
    // are not used.
    auto t = tree({{"01", "Haus", ""}, {"0198", "A", ""}, {"0199", "B", ""}});
    EXPECT_EQ(t->INSERTLITERAL("01", "C", 2), "");
    EXPECT_EQ(t->IHOWMANY(), 3);
    EXPECT_EQ(t->INSERTLITERAL("01", "b", 2), "0199");  // finding still works
    EXPECT_EQ(t->INSERTLITERAL("01", "C", 7), "");      // no such level
}

TEST_F(SearchTest, SortLiteralOnce) {
    auto t = tree({{"01", "Zeta", ""}, {"0101", "Beta", ""}, {"0102", "Alpha", ""}});
    EXPECT_TRUE(t->SORTLITERAL());
    // The order now follows the descriptions alone, so the parent 01 comes after its children.
    EXPECT_EQ(ozs(*t), (Ozs{"0102=Alpha", "0101=Beta", "01=Zeta"}));
    EXPECT_TRUE(t->_XLLITSORTED);
    EXPECT_FALSE(t->SORTLITERAL());
}

}  // namespace
}  // namespace tamo::classification
