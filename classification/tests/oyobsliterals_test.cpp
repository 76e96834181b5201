// The find-or-create of children through the index answers and changes the
// tree exactly as the tree's own search does, on the same calls.
#include <array>

#include "class_fixture.h"
#include "classification/oyobs.h"
#include "classification/oyobsliterals.h"

namespace tamo::classification {
namespace {

using classif_test::BuildingTreeTest;
using Ozs = std::vector<std::string>;

struct Call {
    const char* parent;
    const char* descr;
    int level;
    // A description the caller gives the found or created item afterwards ("": none).
    const char* rename = "";
};

class LiteralIndexTest : public BuildingTreeTest {
protected:
    static Ozs state(const OYOBS& t) {
        Ozs out;
        for (const auto& i : t._XAOBLIST) out.push_back(i->_XCOZ + "=" + i->_XCDESCR);
        for (const auto& [item, oz] : t._XAVIEWCHANGES) out.push_back("view " + (item ? item->_XCOZ : "-") + oz);
        return out;
    }
    static std::string text(const OYOBPTR& item) { return item ? item->_XCOZ + "=" + item->_XCDESCR : "-"; }
    // Runs the calls on two copies of the tree, one through the index, and
    // compares every answer and both trees.
    void same(const std::vector<std::array<const char*, 2>>& items, const std::vector<Call>& calls) {
        auto plain = treeWithoutShortcuts(items), indexed = treeWithoutShortcuts(items);
        OYOBSLITERALS index(*indexed);
        for (const auto& c : calls) {
            const std::string want = plain->INSERTLITERAL(c.parent, c.descr, c.level);
            const std::string got = index.INSERTLITERAL(c.parent, c.descr, c.level);
            EXPECT_EQ(got, want) << c.parent << "/" << c.descr;
            EXPECT_EQ(text(index.SEEKOB(got)), text(plain->SEEKOB(want))) << c.descr;
            if (*c.rename) {
                if (auto p = plain->SEEKOB(want)) p->_XCDESCR = c.rename;
                if (auto i = index.SEEKOB(got)) index.SETDESCR(i, c.rename);
            }
            EXPECT_EQ(indexed->_XAVIEWCHANGES.size(), plain->_XAVIEWCHANGES.size()) << c.parent << "/" << c.descr;
        }
        // The created items join the list in one go.
        index.FLUSH();
        EXPECT_EQ(state(*indexed), state(*plain));
    }
    std::unique_ptr<OYOSYSTEMS> systems_;
    OYOSYSTEMPTR system_;
};

TEST_F(LiteralIndexTest, FindsAndCreatesAsTheTreeDoes) {
    same({{"01", "Haus"}, {"0101", "Flur"}, {"010101", "Ecke"}, {"0102", "Bad"}, {"02", "Anbau"}, {"0201", "Flur"}},
         {{"01", "flur", 2},
          {"01", " FLUR ", 2},
          {"01", "Keller", 2},  // after the last sibling, before 02
          {"02", "Keller", 2},  // a sibling of another parent does not count
          {"0103", "Raum", 3},  // the first child of a new item
          {"0103", "Raum 2", 3},
          {"", "Nebenbau", 1},  // no parent: the whole level
          {"", "haus", 1},
          {"", "Flur", 2},  // no parent on a deeper level: every item of it
          {"0101", "Ecke", 3},
          {"0301", "Raum", 3},        // under a parent that does not exist
          {"01", "Bad", 2, "Bäder"},  // renamed: found by its new name only
          {"01", "Bad", 2},
          {"01", "bäder", 2},
          {"01", "Nichts", 7}});
}

TEST_F(LiteralIndexTest, AFullLevelCreatesNothing) {
    same({{"01", "Haus"}, {"0198", "A"}, {"0199", "B"}}, {{"01", "C", 2}, {"01", "b", 2}, {"0199", "X", 3}});
}

TEST_F(LiteralIndexTest, EqualDescriptionsAnswerTheFirstByOz) {
    same({{"01", "Haus"}, {"0101", "Flur"}, {"0102", "Flur"}, {"0103", "Bad"}},
         {{"01", "Flur", 2, "Diele"}, {"01", "Flur", 2}, {"01", "Diele", 2}, {"01", "Neu", 2}});
}

// A list out of order is put in order by the first insert; until then the
// search goes by list order.
TEST_F(LiteralIndexTest, AListOutOfOrder) {
    same({{"02", "Anbau"}, {"0201", "Flur"}, {"01", "Haus"}, {"0203", "Flur"}, {"0202", "Bad"}},
         {{"02", "flur", 2}, {"02", "Keller", 2}, {"02", "Keller", 2}, {"01", "Flur", 2}, {"02", "Dach", 2}});
}

// A new item with a macro finds its ancestors in the list, among them
// items created just before it.
TEST_F(LiteralIndexTest, ItemsJoinTheListWhenTheIndexGoes) {
    auto t = treeWithoutShortcuts({{"01", "Haus"}, {"02", "Anbau"}});
    {
        OYOBSLITERALS index(*t);
        EXPECT_EQ(index.INSERTLITERAL("01", "Flur", 2), "0101");
        EXPECT_EQ(index.SEEKOB("0101")->_XCDESCR, "Flur");
        EXPECT_EQ(t->IHOWMANY(), 2);
    }
    EXPECT_EQ(state(*t), (Ozs{"01=Haus", "0101=Flur", "02=Anbau", "view 0101"}));
}

TEST_F(LiteralIndexTest, WithoutASystemNothingIsCreated) {
    OYOBS t("", nullptr);
    OYOBSLITERALS index(t);
    EXPECT_EQ(index.INSERTLITERAL("01", "Haus", 2), "");
    EXPECT_EQ(index.SEEKOB(""), nullptr);
    EXPECT_EQ(t.IHOWMANY(), 0);
}

}  // namespace
}  // namespace tamo::classification
