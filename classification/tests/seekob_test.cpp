// Finding an item by its OZ: which item answers each key (first match, blanks,
// case, the system OZ), and that the answer follows every change of the list
// and of the items' OZs.
#include <algorithm>

#include "class_fixture.h"
#include "classification/oyobs.h"
#include "platform/dbf/dbf.h"

namespace tamo::classification {
namespace {

using classif_test::BuildingTreeTest;

struct Case {
    const char* key;
    const char* found;  // the description of the item found; nullptr for none
};

std::string describe(const OYOBPTR& item) { return item ? item->_XCDESCR : std::string("<none>"); }

class SeekTest : public BuildingTreeTest {
protected:
    // Unsorted on purpose, with OZs held twice, blanks around OZs, an empty OZ,
    // letters and an item of another system.
    std::unique_ptr<OYOBS> mixed() const {
        auto t = std::make_unique<OYOBS>("", system_);
        for (const auto& [full, descr] : std::vector<std::pair<const char*, const char*>>{
                 {"0010102", "OG"},
                 {"00101", "Haus"},
                 {"0010101", "EG"},
                 {"001 0103", "DG blank before"},
                 {"0010101", "EG twice"},
                 {"0010103", "DG"},
                 {"0010104 ", "KG blank after"},
                 {"001", "no OZ"},
                 {"00101A1", "upper"},
                 {"0020199", "other system"},
                 {"0010199", "same OZ in own system"},
             })
            t->_XAOBLIST.push_back(std::make_shared<OYOB>(system_, full, descr));
        return t;
    }
    static void expectCases(const OYOBS& t, const std::vector<Case>& cases) {
        for (const auto& c : cases)
            EXPECT_EQ(describe(t.SEEKOB(c.key)), c.found ? std::string(c.found) : std::string("<none>"))
                << "key '" << c.key << "'";
    }
};

TEST_F(SeekTest, EveryKeyFindsTheItemItFoundBefore) {
    const auto t = mixed();
    expectCases(*t, {
                        {"01", "Haus"},
                        {"0102", "OG"},
                        {"0101", "EG"},               // the first of two
                        {"  0101  ", "EG"},           // the key is trimmed
                        {"0103", "DG blank before"},  // the item OZ is trimmed too: the first one
                        {"0104", "KG blank after"},
                        {"", "no OZ"},
                        {"   ", "no OZ"},
                        {"01A1", "upper"},
                        {"01a1", nullptr},         // case counts
                        {"0199", "other system"},  // the system OZ is not compared
                        {"0010101", nullptr},      // a full OZ is no item OZ
                        {"01 01", nullptr},
                        {"0101\t", nullptr},  // only blanks are trimmed
                        {"010", nullptr},     // no prefix match
                        {"010101", nullptr},
                    });
    EXPECT_EQ(t->GETOBINDEX("0101"), 3);
    EXPECT_EQ(t->GETOBINDEX(" 0103"), 4);
    EXPECT_EQ(t->GETOBINDEX("0199"), 10);
    EXPECT_EQ(t->GETOBINDEX("0105"), 0);
    EXPECT_TRUE(t->THISOBEXISTS(""));
}

TEST_F(SeekTest, WithoutSystemTheKeyCarriesTheSystemOz) {
    OYOBS t("", nullptr);
    for (const auto& [full, descr] : std::vector<std::pair<const char*, const char*>>{
             {"0010101", "EG"}, {"001 0102", "OG blank"}, {"0020101", "UV"}, {"0010101", "EG twice"}, {"00", "short"}})
        t._XAOBLIST.push_back(std::make_shared<OYOB>(nullptr, full, descr));
    expectCases(t, {
                       {"0010101", "EG"},
                       {" 0010101 ", "EG"},
                       {"0010102", "OG blank"},
                       {"001 0102", nullptr},
                       {"0020101", "UV"},
                       {"0101", nullptr},
                       {"00", "short"},
                       {"", nullptr},
                   });
    // The index is counted by item OZ alone.
    EXPECT_EQ(t.GETOBINDEX("0101"), 1);
    EXPECT_EQ(t.GETOBINDEX("0102"), 2);
}

TEST_F(SeekTest, TheAnswerFollowsChangesOfTheList) {
    auto t = mixed();
    ASSERT_EQ(describe(t->SEEKOB("0101")), "EG");
    auto& list = t->_XAOBLIST;

    list.push_back(std::make_shared<OYOB>(system_, "0010105", "new at the end"));
    list.push_back(std::make_shared<OYOB>(system_, "0010101", "EG third"));
    expectCases(*t, {{"0105", "new at the end"}, {"0101", "EG"}});
    EXPECT_EQ(t->GETOBINDEX("0105"), 12);

    list.insert(list.begin(), std::make_shared<OYOB>(system_, "0010101", "EG in front"));
    expectCases(*t, {{"0101", "EG in front"}});
    EXPECT_EQ(t->GETOBINDEX("0105"), 13);
    list.insert(list.begin() + 1, std::make_shared<OYOB>(system_, "0010110", "new inside"));
    expectCases(*t, {{"0110", "new inside"}});
    list.erase(list.begin() + 1);

    list.erase(list.begin());
    list.erase(list.begin() + 2);  // the first EG
    expectCases(*t, {{"0101", "EG twice"}, {"0102", "OG"}});
    EXPECT_EQ(t->GETOBINDEX("0101"), 4);

    list.edit()[0] = std::make_shared<OYOB>(system_, "0010106", "replaced");
    expectCases(*t, {{"0102", nullptr}, {"0106", "replaced"}});

    t->SORTOBS();
    EXPECT_EQ(t->GETOBINDEX(""), 1);  // blanks order first: "", " 0103", "01", ...
    EXPECT_EQ(t->GETOBINDEX("01"), 3);

    const std::vector<OYOBPTR> kept = {std::make_shared<OYOB>(system_, "0010201", "kept")};
    list = kept;
    expectCases(*t, {{"0201", "kept"}, {"0101", nullptr}, {"01", nullptr}});

    // A list moved in takes the place of the list, the one moved from is empty.
    OYOBLIST moved;
    moved.push_back(std::make_shared<OYOB>(system_, "0010301", "moved in"));
    list = std::move(moved);
    expectCases(*t, {{"0301", "moved in"}, {"0201", nullptr}});
    EXPECT_EQ(t->IHOWMANY(), 1);
    EXPECT_EQ(moved.size(), 0u);  // NOLINT(bugprone-use-after-move): what a move leaves is defined here

    list.clear();
    expectCases(*t, {{"0201", nullptr}, {"", nullptr}});
}

TEST_F(SeekTest, TheAnswerFollowsRenamedItems) {
    auto t = mixed();
    const auto eg = t->SEEKOB("0101");
    ASSERT_EQ(describe(eg), "EG");

    eg->COBOZ("0010107");
    expectCases(*t, {{"0107", "EG"}, {"0101", "EG twice"}});
    eg->COZ("0101");
    expectCases(*t, {{"0107", nullptr}, {"0101", "EG"}});
    // An item taking the OZ of one found before it.
    t->SEEKOB("0104")->COZ("0102");
    t->SEEKOB("0102")->COZ("0108");  // the OG: the first with 0102
    expectCases(*t, {{"0102", "KG blank after"}, {"0108", "OG"}, {"0104", nullptr}});

    // An item shared by a copy of the tree is renamed for both.
    OYOBS copy = *t;
    copy.SEEKOB("0108")->COZ("0109");
    expectCases(*t, {{"0109", "OG"}, {"0108", nullptr}});

    // An OZ written into the field directly is still not found under the old one.
    t->SEEKOB("01A1")->_XCOZ = "01B1";
    expectCases(*t, {{"01A1", nullptr}});
    // ... and the next item holding the old one answers in its place.
    t->SEEKOB("0101")->_XCOZ = "0177";
    expectCases(*t, {{"0101", "EG twice"}});
}

TEST_F(SeekTest, TheAnswerFollowsEditsOfTheTree) {
    auto t = tree({{"01", "Haus", ""}, {"0101", "EG", ""}, {"010101", "Raum", ""}, {"0102", "OG", ""}});
    ASSERT_EQ(describe(t->SEEKOB("0102")), "OG");

    ASSERT_TRUE(t->INSERTOB(std::make_shared<OYOB>(system_, "0010103", "DG")));
    expectCases(*t, {{"0103", "DG"}, {"0102", "OG"}});
    EXPECT_EQ(t->GETOBINDEX("0103"), 5);

    ASSERT_TRUE(t->PATCHOBOZ(*t->SEEKOB("0101"), "0104", false, true));
    expectCases(*t, {{"0104", "EG"}, {"010401", "Raum"}, {"0101", nullptr}, {"010101", nullptr}});

    ASSERT_TRUE(t->CHANGEOB(*t->SEEKOB("0102"), OYOB(system_, "0010105", "OG neu")));
    expectCases(*t, {{"0105", "OG neu"}, {"0102", nullptr}});

    t->DELETEOB("0104");
    expectCases(*t, {{"0104", nullptr}, {"010401", nullptr}, {"0103", "DG"}});

    ASSERT_TRUE(t->DUPOB("0103", "0106", false));
    expectCases(*t, {{"0106", "DG"}, {"0103", "DG"}});
    EXPECT_NE(t->SEEKOB("0106"), t->SEEKOB("0103"));
}

TEST_F(SeekTest, TheAnswerFollowsAnItemReadAgainFromItsRecord) {
    auto t = tree({{"01", "Haus", ""}, {"0101", "EG", ""}});
    ASSERT_EQ(describe(t->SEEKOB("0101")), "EG");
    const std::string file = (dir_ / "REREAD.DBF").string();
    dbf::Table table;
    ASSERT_TRUE(table.create(file, {{"OZ", 'C', 20, 0}, {"DESCR", 'C', 40, 0}}, dbf::Share::Exclusive));
    ASSERT_TRUE(table.appendBlank());
    ASSERT_TRUE(table.putString("OZ", "0010102") && table.putString("DESCR", "OG") && table.commit());
    t->SEEKOB("0101")->READFROMDB(table);
    expectCases(*t, {{"0101", nullptr}, {"0102", "OG"}});
    table.close();
}

}  // namespace
}  // namespace tamo::classification
