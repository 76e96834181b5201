/*
 * The whole object tree is tested here: loading a table in different scopes, looking items up, and
 * writing the list back. A load reads the items of one system in OZ order and adds the
 * definition's fixed items that have no record; a save replaces the records of the loaded scope
 * and leaves all others alone. TreeTest supplies the definition and the table, and TreeFaultTest
 * repeats the save with failing file calls to show that it takes effect wholly or not at all.
 * Links, region test and queued box answers are global, so they are set before the call that uses
 * them.
 */
#include "classification/oyobs.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <random>
#include <set>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "class_fixture.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "testsupport/faultloop.h"

namespace tamo::classification {
namespace {

using classif_test::ClassTest;
using classif_test::Rec;
namespace sfs = std::filesystem;
using Ozs = std::vector<std::string>;

// DATAOZ1 and DATAOZ2 define the fixed items 02 and 0209. kRecords has a record for 02 but none
// for 0209, so both cases occur in one load. The optional application data entry changes what
// GETDISPLAYSTRING returns.
std::string definition(bool printDescrOnly = false) {
    std::string text =
        "[OSYSTEMDEF]\r\nHowMany=2\r\n"
        "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n" +
        std::string(printDescrOnly ? "APPDATACOUNT=1\r\nAPPDATA1KEY=KX_PRINTOBDESCR\r\nAPPDATA1VAL=1\r\n" : "") +
        "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31,31\r\n"
        "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
        "DATAOZ1=02\r\nDATADESCR1=Zonen fix\r\nDATAOZ2=0209\r\nDATADESCR2=Zone fix\r\n"
        "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=1122\r\nDescr=Verteiler\r\n"
        "LEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\n";
    return text;
}

// Physical order differs from OZ order on purpose.
const std::vector<Rec> kRecords = {
    {"0010101", "EG", "", "", ""},       {"00201", "UV 1", "", "", ""},
    {"00101", "Haus", "H", "", ""},      {"001010101", "Raum 1", "", "", "[REGION]\r\n1\r\n[ENDREGION]"},
    {"001010102", "Raum 2", "", "", ""}, {"0010102", "OG", "", "", ""},
    {"001010201", "Raum 3", "", "", ""}, {"0010103", "DG", "", "", ""},
    {"001010301", "Raum 4", "", "", ""}, {"00102", "Zonen", "", "", ""},
    {"0010201", "Zone 1", "", "", ""},   {"001020101", "Zone 1a", "", "", ""},
    {"0010203", "Zone 3", "", "", ""},   {"001020301", "Zone 3a", "", "", ""},
    {"0020101", "Kreis 1", "", "", ""},
};

class TreeTest : public ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        useDefinition(false);
        table_ = makeTable("OXOBS.DBF", kRecords);
    }
    // Replaces both the systems and building_. A tree has to be built after this call to see the
    // new definition.
    void useDefinition(bool printDescrOnly) {
        systems_ = std::make_unique<OYOSYSTEMS>(writeFile("BUILDING.INI", definition(printDescrOnly)));
        building_ = systems_->GETOSYSTEMBYINDEX(1);
    }
    // Items that are read only get the suffix ro, so one comparison covers order, content and that
    // flag: 0209 appears as 0209ro.
    static Ozs ozs(const OYOBS& tree) {
        Ozs out;
        for (const auto& item : tree._XAOBLIST) out.push_back(item->_XCOZ + (item->_XLREADONLY ? "ro" : ""));
        return out;
    }
    // A multiset keeps equal OZs apart, so a record written twice shows up; a set would hide it.
    std::multiset<std::string> tableOzs() const {
        std::multiset<std::string> out;
        for (const auto& [oz, descr] : records(table_)) out.insert(oz);
        return out;
    }

    std::unique_ptr<OYOSYSTEMS> systems_;
    OYOSYSTEMPTR building_;
    std::string table_;
};

// One row describes a load by its constructor arguments, and loaded is the expected list in tree
// order.
struct Scope {
    const char* name;
    std::string partial;
    Ozs loadTrees;
    bool level1Only;
    std::string additional;
    Ozs loaded;
};

// Partial load 0102 brings in its ancestor 01, the item itself and what lies below it. The record
// of 02 is outside that scope, so 02 appears as a read-only fixed item although the table has a
// record for it.
const std::vector<Scope> kScopes = {
    {"whole",
     "",
     {},
     false,
     "",
     {"01", "0101", "010101", "010102", "0102", "010201", "0103", "010301", "02", "0201", "020101", "0203", "020301",
      "0209ro"}},
    {"partial", "0102", {}, false, "", {"01", "0102", "010201", "02ro", "0209ro"}},
    {"partial with zones", "0103", {}, false, "02", {"01", "0103", "010301", "02", "0203", "020301", "0209ro"}},
    {"level 1 only", "", {}, true, "", {"01", "02", "0209ro"}},
    {"load trees", "", {"02"}, false, "", {"02", "0201", "020101", "0203", "020301", "0209ro"}},
    {"two load trees", "", {"01", "02"}, true, "", {"01", "02", "0209ro"}},
};

TEST_F(TreeTest, EveryLoadScope) {
    for (const auto& s : kScopes) {
        OYOBS tree(table_, building_, false, false, s.partial, nullptr, s.loadTrees, s.level1Only, s.additional);
        EXPECT_EQ(tree._XSIRC, 0) << s.name;
        EXPECT_EQ(ozs(tree), s.loaded) << s.name;
        EXPECT_EQ(tree._XLPARTIALLOAD, !s.partial.empty()) << s.name;
    }
    // Blanks around the partial OZ are dropped. With 02 as additional tree, only those of its
    // level 2 items load whose number equals that of 0103, that is 03.
    OYOBS zones(table_, building_, false, false, " 0103 ", nullptr, {}, false, "02");
    EXPECT_EQ(zones._XCPARTIALLOAD, "0103");
    EXPECT_EQ(zones._XILEVELPART1, 2);
    EXPECT_EQ(zones._XILEVELPART2, 2);
    EXPECT_EQ(zones._XCLEVELOZ1, "03");
    // 0201 is refused because its level 2 part is 01, not 03. 02 itself passes, and 0101 passes
    // because it does not lie in the additional tree.
    EXPECT_FALSE(zones.CHECKZONE("0201"));
    EXPECT_TRUE(zones.CHECKZONE("02"));
    EXPECT_TRUE(zones.CHECKZONE("0101"));
}

TEST_F(TreeTest, LoadedItemsAndFixedItems) {
    OYOBS tree(table_, building_);
    const auto house = tree.SEEKOB("01");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->_XCDESCR, "Haus");
    EXPECT_EQ(house->_XCSHORTCUT, "H");
    EXPECT_EQ(house->_XOOSYSTEM, building_);
    // A fixed item with a record keeps the record's item; one without is read-only.
    EXPECT_EQ(tree.SEEKOB("02")->_XCDESCR, "Zonen");
    EXPECT_FALSE(tree.SEEKOB("02")->_XLREADONLY);
    EXPECT_EQ(tree.SEEKOB("0209")->_XCDESCR, "Zone fix");
    EXPECT_TRUE(tree.SEEKOB("0209")->_XLREADONLY);
    EXPECT_EQ(tree.SEEKOB("0209")->_XCMACRO, "");
    EXPECT_EQ(tree._XCMEMOFILE, path("OXOBS.DBT"));
    EXPECT_EQ(tree._XCINDEXFILE, path("OXOBSIX1.NTX"));
    EXPECT_NE(tree._XODATAOBJECT, nullptr);
}

TEST_F(TreeTest, MissingIndexIsCreatedAndUsed) {
    // Without this the test could pass on an index that was there already.
    ASSERT_FALSE(sfs::exists(path("OXOBSIX1.NTX")));
    OYOBS tree(table_, building_);
    EXPECT_TRUE(sfs::exists(path("OXOBSIX1.NTX")));
    dbf::Table t;
    // The tree is still alive at this point, so a loaded tree does not keep its table closed to
    // others.
    ASSERT_TRUE(t.open(table_));
    ASSERT_TRUE(t.openIndex(path("OXOBSIX1.NTX")));
    EXPECT_EQ(t.indexExpression(1), "OZ");
    EXPECT_TRUE(t.verifyIndex(1));
}

TEST_F(TreeTest, TableThatCannotBeOpenedLeavesStatusMinusOne) {
    // The answer has to be queued before the constructor runs, because the constructor itself
    // brings up the box.
    gui::test::queueAnswer(gui::IDNO);
    OYOBS tree(path("NOSUCH.DBF"), building_);
    EXPECT_EQ(tree._XSIRC, -1);
    EXPECT_EQ(tree.IHOWMANY(), 0);  // no fixed items either
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);

    // No table name is no error, so the status is 0, but there is no file to save to and SAVE2DB
    // answers false.
    OYOBS noTable("", building_);
    EXPECT_EQ(noTable._XSIRC, 0);
    EXPECT_EQ(noTable.IHOWMANY(), 0);
    EXPECT_FALSE(noTable.SAVE2DB());
}

TEST_F(TreeTest, ZapEmptiesTheTableFirst) {
    // The third argument empties the table before loading. Without any record both fixed items
    // come out read only.
    OYOBS tree(table_, building_, true);
    EXPECT_EQ(tree._XSIRC, 0);
    EXPECT_EQ(ozs(tree), (Ozs{"02ro", "0209ro"}));
    EXPECT_TRUE(records(table_).empty());
    OYOBS again(table_, building_);
    // Still two items: fixed items are made from the definition at each load and were not written
    // to the table.
    EXPECT_EQ(again.IHOWMANY(), 2);
}

// The log belongs to the FakeLinks object that opens the window and must outlive it. Closing
// records the last percentage, so the log shows how far the load got.
class FakeProgress : public ProgressWindow {
public:
    explicit FakeProgress(std::vector<std::string>& log) : log_(log) {}
    void setMessage(const std::string& text) override { log_.push_back("msg " + text); }
    void setPosition(int percent) override { last = percent; }
    void close() override { log_.push_back("close " + std::to_string(last)); }
    int last = 0;
    std::vector<std::string>& log_;
};

// The translation appends the category to the text, so the log reveals both what was translated
// and under which category.
class FakeLinks : public ClassificationLinks {
public:
    std::string translate(const std::string& text, const std::string& category) override {
        return text == "<ohne>" ? "<none>" : text + "@" + category;
    }
    std::unique_ptr<ProgressWindow> openProgress(QWidget*, const std::string& caption,
                                                 const std::string& text) override {
        log.push_back("open " + caption + " " + text);
        return std::make_unique<FakeProgress>(log);
    }
    bool hasRegion(const std::string& data) override { return data.find("[REGION]") != std::string::npos; }
    std::vector<std::string> log;
};

TEST_F(TreeTest, ProgressWindowOnlyWithAnOwner) {
    FakeLinks links;
    // The links are a global pointer to a local object; it has to be reset before the object goes
    // out of scope.
    setClassificationLinks(&links);
    OYOBS quiet(table_, building_);
    EXPECT_TRUE(links.log.empty());
    // Any non-null pointer will do as owner, because openProgress above ignores it. It is no real
    // widget and must not be used as one.
    OYOBS shown(table_, building_, false, false, {}, reinterpret_cast<QWidget*>(&links));
    setClassificationLinks(nullptr);
    // The caption is the system's description and comes untranslated, the two texts come from
    // category GAUGE, and the window closes at 100 percent.
    EXPECT_EQ(links.log,
              (std::vector<std::string>{"open Gebaeude Lade ...@GAUGE", "msg Ladevorgang ...@GAUGE", "close 100"}));
}

TEST_F(TreeTest, Lookups) {
    OYOBS tree(table_, building_);
    const int count = tree.IHOWMANY();
    // Indexes count from 1; 0, negative values and values past the end give null instead of
    // reading outside the list.
    EXPECT_EQ(tree.GETOBBYINDEX(0), nullptr);
    EXPECT_EQ(tree.GETOBBYINDEX(-1), nullptr);
    EXPECT_EQ(tree.GETOBBYINDEX(count + 1), nullptr);
    EXPECT_EQ(tree.GETOBBYINDEX(1)->_XCOZ, "01");
    EXPECT_NE(tree.SEEKOB("0102"), nullptr);
    EXPECT_NE(tree.SEEKOB(" 0102 "), nullptr);
    // SEEKOB expects the OZ without the system prefix, so the full form finds nothing.
    EXPECT_EQ(tree.SEEKOB("0010102"), nullptr);
    EXPECT_EQ(tree.GETOBINDEX("0102"), 5);
    EXPECT_TRUE(tree.THISOBEXISTS("010301"));
    EXPECT_FALSE(tree.THISOBEXISTS("0104"));
    EXPECT_EQ(OYOBS::EXTRACTOZFROMOBOZ("0010102"), "0102");

    // 0 says that the OZ is already there. Otherwise the result is the position, counted from 1,
    // at which the item keeps the list sorted, up to one past the end.
    EXPECT_EQ(tree.GETINSINDEX(OYOB(building_, "0010102")), 0);
    EXPECT_EQ(tree.GETINSINDEX(OYOB(building_, "00100")), 1);
    EXPECT_EQ(tree.GETINSINDEX(OYOB(building_, "00199")), count + 1);
    EXPECT_EQ(tree.GETINSINDEX(OYOB(building_, "0010104")), 9);  // after 010301, before 02

    EXPECT_TRUE(tree.HASCHILDRENFAST("0101"));
    EXPECT_FALSE(tree.HASCHILDRENFAST("010101"));
    EXPECT_FALSE(tree.HASCHILDRENFAST("0209"));  // the last item
    Ozs children;
    // The second argument limits the result to one level. Without it all seven descendants of 01
    // come back.
    for (const auto& c : tree.GETCHILDRENFAST("01", 2)) children.push_back(c->_XCOZ);
    EXPECT_EQ(children, (Ozs{"0101", "0102", "0103"}));
    EXPECT_EQ(tree.GETCHILDRENFAST("01").size(), 7u);
    EXPECT_TRUE(tree.GETCHILDRENFAST("0209").empty());
    // Without a parent the highest level 1 item is meant, with a parent its highest direct child:
    // 0103 below 01, not 010301. An item without children gives null.
    EXPECT_EQ(tree.GETHIGHESTOB()->_XCOZ, "02");
    EXPECT_EQ(tree.GETHIGHESTOB(tree.SEEKOB("01").get())->_XCOZ, "0103");
    EXPECT_EQ(tree.GETHIGHESTOB(tree.SEEKOB("010101").get()), nullptr);

    EXPECT_TRUE(tree.CHECKACTIVE("0101"));
    EXPECT_EQ(tree.GETLEVELPART("0103"), 2);
    // The relation holds both ways: 00101 is an ancestor of 0010102 and 001010201 a descendant. A
    // sibling does not belong, and an empty tree OZ lets everything through.
    EXPECT_TRUE(tree.BELONGS2TREE("00101", "0010102"));
    EXPECT_TRUE(tree.BELONGS2TREE("001010201", "0010102"));
    EXPECT_FALSE(tree.BELONGS2TREE("0010101", "0010102"));
    EXPECT_FALSE(tree.BELONGS2TREE("00201", "001"));
    EXPECT_TRUE(tree.BELONGS2TREE("00201", ""));
}

TEST_F(TreeTest, ZapEmptiesTheListInMemory) {
    OYOBS tree(table_, building_);
    ASSERT_GT(tree.IHOWMANY(), 0);
    EXPECT_TRUE(tree.ZAP());
    EXPECT_EQ(tree.IHOWMANY(), 0);
    EXPECT_EQ(tree.SEEKOB("0102"), nullptr);
}

TEST_F(TreeTest, OrderAndUniqueness) {
    OYOBS tree(table_, building_);
    const Ozs ordered = ozs(tree);
    // The fixed seed makes the shuffle repeatable.
    std::mt19937 rng(7);
    auto& items = tree._XAOBLIST.edit();
    std::shuffle(items.begin(), items.end(), rng);
    tree.SORTOBS();
    EXPECT_EQ(ozs(tree), ordered);

    // A check that succeeds has to clear a message left from earlier.
    tree._XCERRMSG = "alt";
    EXPECT_TRUE(tree.CHECKUNIQUE());
    EXPECT_EQ(tree._XCERRMSG, "");
    // Position 4 counted from 0 is just before the existing 0102, so the two equal OZs lie next to
    // each other.
    tree._XAOBLIST.insert(tree._XAOBLIST.begin() + 4, std::make_shared<OYOB>(building_, "0010102", "Doppelt"));
    EXPECT_FALSE(tree.CHECKUNIQUE());
    EXPECT_EQ(tree._XCERRMSG, "Doppelte Ordnungszahl:  1. 2");
}

// The built-in links ask the installed region test (the building's); without one no item has a region.
TEST_F(TreeTest, RegionsComeFromTheInstalledRegionTest) {
    OYOBS tree(table_, building_);
    const OYOB& room = *tree.SEEKOB("010101");
    // An empty function removes the installed test, and the tree then has to answer false.
    setRegionTest({});
    EXPECT_FALSE(tree.HASREGION(room));
    std::vector<std::string> asked;
    setRegionTest([&](const std::string& data) {
        asked.push_back(data);
        return true;
    });
    EXPECT_TRUE(tree.HASREGION(room));
    // The test holds a reference to the local list asked, so it is removed before that list goes
    // out of scope.
    setRegionTest({});
    EXPECT_EQ(asked, (std::vector<std::string>{"[REGION]\r\n1\r\n[ENDREGION]"}));
}

TEST_F(TreeTest, DisplayStrings) {
    OYOBS tree(table_, building_);
    // 0 and an empty OZ both mean no assignment; the second argument turns the placeholder into an
    // empty text. An OZ that is not in the tree is shown in its external form between angle
    // brackets.
    EXPECT_EQ(tree.GETDISPLAYSTRING("0"), "<ohne>");
    EXPECT_EQ(tree.GETDISPLAYSTRING(""), "<ohne>");
    EXPECT_EQ(tree.GETDISPLAYSTRING("0", true), "");
    EXPECT_EQ(tree.GETDISPLAYSTRING("0199"), "< 1.99>");
    EXPECT_EQ(tree.GETDISPLAYSTRING("010101", false, true), "Haus,EG,Raum 1");
    EXPECT_EQ(tree.GETDISPLAYSTRING("010101"), "Haus,EG,Raum 1");
    EXPECT_EQ(tree.GETDISPLAYSTRING("01"), "Haus");

    FakeLinks links;
    setClassificationLinks(&links);
    EXPECT_EQ(tree.GETDISPLAYSTRING("0"), "<none>");
    EXPECT_TRUE(tree.HASREGION(*tree.SEEKOB("010101")));
    EXPECT_FALSE(tree.HASREGION(*tree.SEEKOB("010102")));
    setClassificationLinks(nullptr);

    // An ancestor missing from the tree leaves no part.
    OYOBS partial(table_, building_, false, false, "010201");
    EXPECT_EQ(partial.GETDISPLAYSTRING("010201"), "Haus,OG,Raum 3");
    // The partial list starts with 01, 0102 and 010201, so position 1 removes the middle ancestor.
    partial._XAOBLIST.erase(partial._XAOBLIST.begin() + 1);
    EXPECT_EQ(partial.GETDISPLAYSTRING("010201"), "Haus,Raum 3");

    useDefinition(true);
    OYOBS descrOnly(table_, building_);
    EXPECT_EQ(descrOnly.GETDISPLAYSTRING("010101"), "Raum 1");
    // The third argument asks for the full path and overrides the setting that shows only the
    // item's own description.
    EXPECT_EQ(descrOnly.GETDISPLAYSTRING("010101", false, true), "Haus,EG,Raum 1");
}

// Write-back: every loaded item gets a "*" in its description; the records
// of the scope are replaced, every other record stays as it was.
TEST_F(TreeTest, WriteBackReplacesExactlyTheScope) {
    for (const auto& s : kScopes) {
        // Each scope gets a new table, W0 to W5, named by the row's position in kScopes, so no
        // scope sees the records or the index of the one before.
        table_ = makeTable(std::string("W") + std::to_string(&s - kScopes.data()) + ".DBF", kRecords);
        const auto before = tableOzs();
        OYOBS tree(table_, building_, false, false, s.partial, nullptr, s.loadTrees, s.level1Only, s.additional);
        std::set<std::string> written;
        Ozs writtenInOrder;
        for (auto& item : tree._XAOBLIST) {
            item->CDESCR(item->_XCDESCR + "*");
            // Fixed items without a record are starred too but not written, so they must not be
            // expected in the table.
            if (item->_XLREADONLY) continue;
            written.insert(item->_XCOBOZ);
            writtenInOrder.push_back(item->_XCOBOZ);
        }
        ASSERT_TRUE(tree.SAVE2DB()) << s.name;
        EXPECT_EQ(tableOzs(), before) << s.name;  // nothing lost, nothing doubled
        // The records left keep their order; the list follows in its order.
        Ozs expected, got;
        for (const auto& r : kRecords)
            if (!written.count(r.oz)) expected.push_back(r.oz);
        // For partial load 0102 this means that the records 00101, 0010102 and 001010201 leave
        // their places and follow at the end in list order, behind all those not loaded.
        expected.insert(expected.end(), writtenInOrder.begin(), writtenInOrder.end());
        for (const auto& [oz, descr] : records(table_)) {
            got.push_back(oz);
            const bool starred = !descr.empty() && descr.back() == '*';
            // The star tells old from new: it has to be on each record that was written and on no
            // other.
            EXPECT_EQ(starred, written.count(oz) == 1) << s.name << " " << oz;
        }
        EXPECT_EQ(got, expected) << s.name;
    }
}

TEST_F(TreeTest, WriteBackWritesTheListInOrder) {
    OYOBS tree(table_, building_);
    // GETOBINDEX counts from 1 and the iterator from 0, hence the minus one. The removed item's
    // record has to vanish from the table.
    tree._XAOBLIST.erase(tree._XAOBLIST.begin() + tree.GETOBINDEX("010102") - 1);
    auto cellar = std::make_shared<OYOB>(building_, "0010104", "Keller", "K;1", "", false, Value("x\r\ny"));
    tree._XAOBLIST.insert(tree._XAOBLIST.begin() + tree.GETINSINDEX(*cellar) - 1, cellar);
    // This flag lets a read-only item be written all the same, so 0209 gets a record of its own.
    tree.SEEKOB("0209")->_XLREADONLYSAVE = true;
    ASSERT_TRUE(tree.SAVE2DB());
    const auto recs = records(table_);
    Ozs got;
    for (const auto& r : recs) got.push_back(r.first);
    // The two records of system 002 are not part of this tree. They come first because they stayed
    // while the tree's own records were written anew behind them.
    EXPECT_EQ(got, (Ozs{"00201", "0020101", "00101", "0010101", "001010101", "0010102", "001010201", "0010103",
                        "001010301", "0010104", "00102", "0010201", "001020101", "0010203", "001020301", "0010209"}));
    OYOBS back(table_, building_);
    EXPECT_EQ(back.SEEKOB("0104")->_XCSHORTCUT, "K;1");
    EXPECT_EQ(back.SEEKOB("0104")->_XUDATA.text(), "x\r\ny");
    EXPECT_EQ(back.SEEKOB("010101")->_XUDATA.text(), "[REGION]\r\n1\r\n[ENDREGION]");
    EXPECT_FALSE(back.SEEKOB("0209")->_XLREADONLY);  // written, so now a record
}

TEST_F(TreeTest, WriteBackAfterFailedLoadIsRefused) {
    const std::string late = path("LATE.DBF");
    gui::test::queueAnswer(gui::IDNO);
    OYOBS tree(late, building_);
    ASSERT_EQ(tree._XSIRC, -1);
    // The table appears only after the load failed. Saving the empty list now would delete all
    // records of the system, so the status -1 has to block it.
    makeTable("LATE.DBF", kRecords);
    EXPECT_FALSE(tree.SAVE2DB());
    EXPECT_EQ(records(late).size(), kRecords.size());
}

TEST_F(TreeTest, WriteBackNeverLeavesTwoRecordsWithOneOz) {
    const auto before = records(table_);
    // The record 0010101 lies outside the scope 0102 and would survive the save. Writing the added
    // item would therefore give two records with one OZ, although the list itself has no
    // duplicate.
    OYOBS partial(table_, building_, false, false, "0102");
    // An item outside the loaded scope whose record stays in the table.
    partial._XAOBLIST.push_back(std::make_shared<OYOB>(building_, "0010101", "Zweites EG"));
    EXPECT_FALSE(partial.SAVE2DB());
    EXPECT_EQ(partial._XCERRMSG, "Doppelte Ordnungszahl:  1. 1");
    EXPECT_EQ(records(table_), before);

    // The second case is a duplicate inside the list. Both are refused before the table changes.
    OYOBS whole(table_, building_);
    whole._XAOBLIST.push_back(std::make_shared<OYOB>(building_, "0010102", "Zweites OG"));
    EXPECT_FALSE(whole.SAVE2DB());
    EXPECT_EQ(records(table_), before);
}

TEST_F(TreeTest, WriteBackRefusesOzsThatCollideInTheField) {
    OYOSYSTEMS wide(writeFile("WIDE.INI",
                              "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=003\r\nLevels=9\r\n"
                              "OZMask=112233445566778899\r\n"));
    OYOBS tree(table_, wide.GETOSYSTEMBYINDEX(1));
    ASSERT_EQ(tree._XSIRC, 0);
    // Nine levels and the prefix make 21 characters, but the OZ field holds 20. The two OZs differ
    // only in the last character, so they are distinct in memory and equal once cut to the field.
    tree._XAOBLIST.push_back(std::make_shared<OYOB>(tree._XOOSYSTEM, "003010101010101010101", "A"));
    tree._XAOBLIST.push_back(std::make_shared<OYOB>(tree._XOOSYSTEM, "003010101010101010102", "B"));
    const auto before = records(table_);
    EXPECT_FALSE(tree.SAVE2DB());
    EXPECT_EQ(records(table_), before);
}

TEST_F(TreeTest, WriteBackThatFailsPartWayKeepsTheOldScope) {
    OYOBS tree(table_, building_);
    const auto before = records(table_);
    // Fifty new items with long texts: the disk fills up while they are written.
    for (int i = 10; i < 60; ++i)
        tree._XAOBLIST.push_back(std::make_shared<OYOB>(building_, "00103" + std::to_string(i), "Neu", "", "", false,
                                                        Value(std::string(1500, 'x'))));
    // The limit applies to each file separately. Setting it 8192 bytes above the largest one lets
    // the save begin, but the fifty texts of 1500 bytes, about 75000 in all, cannot fit.
    std::uintmax_t largest = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        if (e.is_regular_file()) largest = std::max(largest, e.file_size());
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Crossing the limit raises SIGXFSZ, which would end the process by default. When it is
    // ignored, the write fails with an error that the save can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    full.rlim_cur = static_cast<rlim_t>(largest + 8192);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    const bool saved = tree.SAVE2DB();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are put back before the first expectation, because reading the records and
    // the second save need normal file access.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(records(table_), before);
    // With room again the same list is written whole.
    EXPECT_TRUE(tree.SAVE2DB());
    EXPECT_EQ(records(table_).size(), before.size() + 50);
}

// A save that meets a full disk or an I/O error at any call of the file
// layer leaves table, memo and index wholly old, says so with the file and
// the reason, and the same tree saves whole once there is room again.
class TreeFaultTest : public TreeTest {
protected:
    // Every description starred, one item gone, one new with a long text.
    void edit(OYOBS& tree) const {
        for (auto& item : tree._XAOBLIST) item->CDESCR(item->_XCDESCR + "*");
        // GETOBINDEX gives 0 when the item is absent, so nothing is erased then. One item goes and
        // one comes, so the number of records stays the same after a save.
        if (const int at = tree.GETOBINDEX("010301")) tree._XAOBLIST.erase(tree._XAOBLIST.begin() + at - 1);
        tree._XAOBLIST.push_back(
            std::make_shared<OYOB>(building_, "0010104", "Keller", "", "", false, Value(std::string(900, 'k'))));
    }
    // The expected box text goes along only with a failed save; a successful one returns an empty
    // text.
    testsupport::RunAnswer save(OYOBS& tree) const {
        const bool ok = tree.SAVE2DB();
        return {ok, ok ? std::string() : testsupport::notSavedBox(tree._XCTABLEFILE)};
    }
};

TEST_F(TreeFaultTest, SaveOnAFailingDiskIsOneUnit) {
    ASSERT_EQ(OYOBS(table_, building_)._XSIRC, 0);  // its index made, as in a project
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        // The tree is loaded and edited anew in each run, so no run starts from a list that an
        // earlier failure has touched.
        const auto counts = testsupport::faultLoop(dir_.string(), error, onwards, [&] {
            OYOBS tree(table_, building_);
            edit(tree);
            return save(tree);
        });
        testsupport::printFaultLoop("object tree save", error, counts);
        EXPECT_EQ(counts.problems, "");
        // The lower bound guards against a loop that passes because hardly any call was made to
        // fail.
        EXPECT_GE(counts.failedCalls, 5);
        // One sum is enough for all four counts, since none of them can be negative.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

TEST_F(TreeFaultTest, TheSameSaveSucceedsWithRoomAfterAFailedOne) {
    const auto old = testsupport::faultloop_detail::snapshot(dir_.string());
    const auto before = records(table_);
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        long failed = 0;
        // n picks the call that fails. The loop has no upper bound of its own: it ends when n is
        // past the last file call and the run meets no failure.
        for (long n = 1;; ++n) {
            testsupport::faultloop_detail::restore(dir_.string(), old);
            OYOBS tree(table_, building_);
            edit(tree);
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                // Counting starts here, after loading and editing, so only the calls of the save
                // itself are made to fail.
                arm();
                return tree.SAVE2DB();
            });
            if (!run.faulted) break;
            if (run.ok) continue;  // a failed call done without
            ++failed;
            ASSERT_EQ(records(table_), before) << "call " << n;
            // The same tree object is saved again, so the failed attempt must not have spoiled its
            // list or its status.
            ASSERT_TRUE(tree.SAVE2DB()) << "call " << n << ": " << tree._XCERRMSG;
            ASSERT_EQ(records(table_).size(), kRecords.size()) << "call " << n;
            OYOBS back(table_, building_);
            EXPECT_EQ(back.SEEKOB("0104")->_XUDATA.text(), std::string(900, 'k')) << "call " << n;
            EXPECT_EQ(back.SEEKOB("0102")->_XCDESCR, "OG*") << "call " << n;
            EXPECT_FALSE(back.SEEKOB("010301")) << "call " << n;
        }
        EXPECT_GE(failed, 5) << error;
    }
}

// Inside a unit the caller runs in the folder the save joins it: the
// caller's put-back takes the tree's records back too.
TEST_F(TreeFaultTest, SaveInsideTheCallersUnitGoesBackWithIt) {
    const auto before = records(table_);
    const std::string other = writeFile("OTHER.TXT", "alt");
    {
        app::TableSetChange unit;
        // Only OTHER.TXT is named here; the table files are not. The save inside has to bring them
        // into the caller's unit itself, or the rollback would leave the new records in place.
        ASSERT_TRUE(unit.begin(dir_.string(), {"OTHER.TXT"}));
        writeFile("OTHER.TXT", "neu");
        OYOBS tree(table_, building_);
        edit(tree);
        ASSERT_TRUE(tree.SAVE2DB());
        unit.rollback();
    }
    EXPECT_EQ(records(table_), before);
    EXPECT_EQ(testsupport::readAll(other), "alt");

    // The second unit takes the other way out: after the commit the tree's records stay.
    app::TableSetChange unit;
    ASSERT_TRUE(unit.begin(dir_.string(), {"OTHER.TXT"}));
    OYOBS tree(table_, building_);
    edit(tree);
    ASSERT_TRUE(tree.SAVE2DB());
    ASSERT_TRUE(unit.commit());
    EXPECT_EQ(records(table_).size(), kRecords.size());
    EXPECT_EQ(OYOBS(table_, building_).SEEKOB("0102")->_XCDESCR, "OG*");
}

TEST_F(TreeTest, WriteBackWhileTheTableIsOpenElsewhere) {
    OYOBS tree(table_, building_);
    const auto before = records(table_);
    dbf::Table other;
    // A shared handle elsewhere keeps the save from getting the table exclusively. The queued No
    // answers the one box this brings up, and the save gives up with the table unchanged.
    ASSERT_TRUE(other.open(table_, dbf::Share::Shared));
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(tree.SAVE2DB());
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
    other.close();
    EXPECT_EQ(records(table_), before);

    // A caller's table must be open exclusively.
    app::OXDBSERVER shared;
    ASSERT_TRUE(shared.open(table_, dbf::Share::Shared));
    EXPECT_FALSE(tree.SAVE2DB(table_, &shared));
}

TEST_F(TreeTest, WriteOneItem) {
    OYOBS tree(table_, building_);
    auto og = tree.SEEKOB("0102");
    og->CDESCR("Obergeschoss");
    ASSERT_TRUE(tree.SAVEOB2DB(*og));
    // The item need not come from the tree; its OZ alone selects the record to overwrite.
    ASSERT_TRUE(tree.SAVEOB2DB(OYOB(building_, "00101", "Haus neu")));
    // There is no record 00103 yet, so this call appends one. That accounts for the single extra
    // record below.
    ASSERT_TRUE(tree.SAVEOB2DB(OYOB(building_, "00103", "Neu")));
    const auto recs = records(table_);
    EXPECT_EQ(recs.size(), kRecords.size() + 1);
    // The map keeps one entry per OZ and would hide a doubled record, so the count is checked on
    // the plain list first.
    std::map<std::string, std::string> byOz(recs.begin(), recs.end());
    EXPECT_EQ(byOz["0010102"], "Obergeschoss");
    EXPECT_EQ(byOz["00101"], "Haus neu");
    EXPECT_EQ(byOz["00103"], "Neu");
    EXPECT_EQ(byOz["0010101"], "EG");
}

TEST_F(TreeTest, AssignSelectedItemToRecords) {
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG CLASSIFTVWIN 0 0 200 100 \"Baum\"\nFONT \"MS Sans Serif\" 8\n"
                                 "100 TREEVIEW TVOBS \"\" 2 2 150 80\n",
                                 "CLASSIFTVWIN.dlg"));
    gui::Dialog dlg(nullptr, "CLASSIFTVWIN");
    auto& tv = *static_cast<gui::TreeView*>(dlg.control("TVOBS"));
    gui::TreeViewItem og;
    // The entry's name carries the item OZ, which is what gets stored in the records; the text is
    // only for display.
    og.name = "0102";
    og.text = "OG";
    tv.addItem("", og);
    gui::TreeViewItem fixed;
    fixed.name = "0209";
    fixed.text = "Zone fix";
    tv.addItem("", fixed);

    const std::string file = path("SYM.DBF");
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(file, {{"NAME", 'C', 10, 0}, {"OBOZ1", 'C', 20, 0}}));
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("NAME", "S" + std::to_string(i + 1)));
            EXPECT_TRUE(t.commit());
        }
    }
    app::OXDBSERVER table;
    ASSERT_TRUE(table.open(file, dbf::Share::Exclusive));
    // Record 2 is deliberately not in the list passed below. The call has to visit the other three
    // and then return to this position.
    table.goTo(2);
    OYOBS tree(table_, building_);

    // 0209 is a read-only fixed item and cannot be assigned, so the first call is refused.
    tv.selectItem("0209");
    EXPECT_FALSE(tree.TV2DB(tv, table, {1, 3, 4}));
    tv.selectItem("0102");
    ASSERT_TRUE(tree.TV2DB(tv, table, {1, 3, 4}));
    EXPECT_EQ(table.recNo(), 2u);
    Ozs stored;
    for (std::uint32_t r = 1; r <= 4; ++r) {
        table.goTo(r);
        stored.push_back(table.getString("OBOZ1", true));
    }
    EXPECT_EQ(stored, (Ozs{"0102", "", "0102", "0102"}));
}

class RecordingClient : public OYOBNOTIFICATIONCLIENT {
public:
    RecordingClient(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void PROCESSOBNOTIFICATIONS(const std::vector<OYOBNOTIFICATIONPTR>& notices, const Value& arg) override {
        // The address is kept to show that clients get the tree's own list and not a copy. It is
        // compared only while the tree exists.
        lists.push_back(&notices);
        std::string line = name_ + ":" + arg.textOr("-");
        for (const auto& n : notices)
            line += " " + std::to_string(n->_XSITYPE) + "/" + n->_XCOZOLD + ">" + n->_XCOZNEW + "@" + n->_XCDBFIELD;
        log_.push_back(line);
    }
    std::vector<const std::vector<OYOBNOTIFICATIONPTR>*> lists;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST_F(TreeTest, NoticesReachTheirClientsInOrder) {
    OYOBS tree(table_, building_);
    std::vector<std::string> log;
    auto first = std::make_shared<RecordingClient>("A", log);
    auto second = std::make_shared<RecordingClient>("B", log);
    tree.ADDNOTIFICATIONCLIENT(first).ADDNOTIFICATIONCLIENT(second);
    const std::string field = building_->_XCDBFIELD;
    // Type 2 is added before type 1 and has to arrive first, so notices keep the order of adding
    // and are not sorted.
    EXPECT_TRUE(tree.ADDNOTIFICATION(std::make_shared<OYOBNOTIFICATION>(2, "0102", "0104", field)));
    EXPECT_TRUE(tree.ADDNOTIFICATION(std::make_shared<OYOBNOTIFICATION>(1, "0101", "", field)));
    tree.PROCESSNOTIFICATIONS(Value("arg"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:arg 2/0102>0104@OBOZ1 1/0101>@OBOZ1",
                                             "B:arg 2/0102>0104@OBOZ1 1/0101>@OBOZ1"}));
    EXPECT_EQ(first->lists[0], &tree.ANOTIFICATIONS());
    EXPECT_EQ(second->lists[0], &tree.ANOTIFICATIONS());
    EXPECT_EQ(tree.ANOTIFICATIONS().size(), 2u);  // not emptied

    log.clear();
    tree.ADDNOTIFICATIONCLIENT(first);  // twice registered, twice called
    tree.CLEARNOTIFICATIONS().PROCESSNOTIFICATIONS();
    // Clearing removes the notices but not the clients. They are called even with an empty list,
    // and the dash stands for the missing argument.
    EXPECT_EQ(log, (std::vector<std::string>{"A:-", "B:-", "A:-"}));
    EXPECT_TRUE(tree.ANOTIFICATIONS().empty());
}

}  // namespace
}  // namespace tamo::classification
