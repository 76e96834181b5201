/*
 * Checks the calls that edit an OYOBS tree by running them on small trees and comparing the whole
 * outcome as lists of strings. EditTest supplies the system definition, builders for items and
 * trees, and helpers that turn the item order, the recorded view changes and the notices into such
 * lists. An edit is thus judged by its result, by the order of the items and by what it records
 * for others. TableEditTest adds a table of six records, from which trees are loaded and to which
 * SAVE2DB and UPDATEZONELEVELS write back. Most refusals are checked together with proof that the
 * tree stayed as it was.
 */
#include <algorithm>

#include "class_fixture.h"
#include "classification/oyobs.h"

namespace tamo::classification {
namespace {

using classif_test::ClassTest;
using classif_test::Rec;
using Ozs = std::vector<std::string>;

// Two-digit levels; storeys at level 2; zones 98.01 and 98.02 as fixed items.
const char* kEditDefinition =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1ClassID=30\r\nLEVEL2ClassID=31\r\nLEVEL3ClassID=33\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=98\r\n"
    "DATAOZ1=98\r\nDATADESCR1=Zonen\r\nDATAOZ2=9801\r\nDATADESCR2=Zone A\r\nDATAOZ3=9802\r\nDATADESCR3=Zone B\r\n";

class EditTest : public ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        // The mask 112233 gives two digits to each of three levels: "03" is level 1, "0301" level
        // 2 and "030101" level 3. Systems are fetched by an index that counts from 1.
        systems_ = std::make_unique<OYOSYSTEMS>(writeFile("OYOS.INI", kEditDefinition));
        system_ = systems_->GETOSYSTEMBYINDEX(1);
    }
    // A tree without a table holding these item OZs (described "D" + OZ).
    std::unique_ptr<OYOBS> tree(const Ozs& items) const {
        // Items go straight into the list and not through INSERTOB, so no view change is recorded
        // and missing parents are not added. A test can therefore start with "0101" but no "01",
        // and sees only the records of its own edits.
        auto t = std::make_unique<OYOBS>("", system_);
        for (const auto& oz : items) t->_XAOBLIST.push_back(item(oz));
        t->SORTOBS();
        return t;
    }
    OYOBPTR item(const std::string& oz, const std::string& macro = {}) const {
        // The system's OZ "001" is put in front: item("0101") has the full OZ "0010101", the
        // description "D0101" and the memo "M0101". As the texts keep the first OZ, they show
        // later which item has moved where.
        return std::make_shared<OYOB>(system_, "001" + oz, "D" + oz, "S" + oz, macro, false, Value("M" + oz));
    }
    static Ozs ozs(const OYOBS& t) {
        Ozs out;
        for (const auto& i : t._XAOBLIST) out.push_back(i->_XCOZ);
        return out;
    }
    // "-OZ" for a removal, "+OZ" for an entry to show.
    static Ozs views(const OYOBS& t) {
        Ozs out;
        // A pair without an item is a removal and carries only the OZ.
        for (const auto& [item, oz] : t._XAVIEWCHANGES) out.push_back(item ? "+" + item->_XCOZ : "-" + oz);
        return out;
    }
    static Ozs notices(const OYOBS& t) {
        Ozs out;
        // Type, old OZ, new OZ and field, parted by blanks. A deletion has no new OZ, so two
        // blanks meet: "1 02  OBOZ1".
        for (const auto& n : t.ANOTIFICATIONS())
            out.push_back(std::to_string(n->_XSITYPE) + " " + n->_XCOZOLD + " " + n->_XCOZNEW + " " + n->_XCDBFIELD);
        return out;
    }

    std::unique_ptr<OYOSYSTEMS> systems_;
    OYOSYSTEMPTR system_;
};

TEST_F(EditTest, InsertAddsMissingParents) {
    auto t = tree({"01", "02"});
    ASSERT_TRUE(t->INSERTOB(item("030101")));
    EXPECT_EQ(ozs(*t), (Ozs{"01", "02", "03", "0301", "030101"}));
    // The view changes keep the order of the work, first the item and then its parents from the
    // bottom up, while the list itself is sorted.
    EXPECT_EQ(views(*t), (Ozs{"+030101", "+0301", "+03"}));
    EXPECT_EQ(t->SEEKOB("0301")->_XCDESCR, "");

    // Without recording: no view change and no sort (parents stay appended).
    auto quiet = tree({"01"});
    ASSERT_TRUE(quiet->INSERTOB(item("020101"), false, false));
    EXPECT_EQ(ozs(*quiet), (Ozs{"01", "020101", "0201", "02"}));
    EXPECT_TRUE(quiet->_XAVIEWCHANGES.empty());

    auto skip = tree({"01"});
    // With the second argument set the missing parents 0201 and 02 are left out.
    ASSERT_TRUE(skip->INSERTOB(item("020101"), true));
    EXPECT_EQ(ozs(*skip), (Ozs{"01", "020101"}));
}

TEST_F(EditTest, InsertOfAPresentOzIsRefused) {
    auto t = tree({"01", "0101"});
    EXPECT_FALSE(t->INSERTOB(item("0101")));
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0101"}));
    EXPECT_TRUE(t->_XAVIEWCHANGES.empty());
    EXPECT_FALSE(t->INSERTOB(nullptr));
    // The tree holds two items, as the calls above were refused. Index 3 is the place just behind
    // the last one and still allowed; 4 is not.
    EXPECT_FALSE(t->INSERTOB(item("05"), false, true, 4));  // index beyond the end
    EXPECT_TRUE(t->INSERTOB(item("05"), false, true, 3));
}

TEST_F(EditTest, SeriesStopsAtTheRangeLimit) {
    // Three items are asked for from 0105 on. Step 5 gives 05, 10 and 15. Step 50 gives 05 and 55,
    // but 105 does not fit two digits, so the series ends there and the call still returns true.
    const struct {
        int step;
        Ozs made;
    } cases[] = {
        {5, {"01", "0105", "0110", "0115"}},
        {50, {"01", "0105", "0155"}},
    };
    for (const auto& c : cases) {
        auto t = tree({"01"});
        OYOB templ(system_, "0010105", "Raum", "R", "", false, Value("data"));
        ASSERT_TRUE(t->INSERTOBS(templ, 3, c.step));
        EXPECT_EQ(ozs(*t), c.made) << c.step;
        EXPECT_EQ(t->SEEKOB("0105")->_XCDESCR, "Raum");
        // Without the last argument the template's data stays behind.
        EXPECT_EQ(t->SEEKOB("0105")->_XUDATA.text(), "");
    }
    // Present OZs are skipped; copy-data copies the memo.
    auto t = tree({"01", "0110"});
    OYOB templ(system_, "0010105", "Raum", "R", "", false, Value("data"));
    // The held 0110 uses up one of the three places: the series ends at 0115 and does not go on to
    // 0120.
    ASSERT_TRUE(t->INSERTOBS(templ, 3, 5, true));
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0105", "0110", "0115"}));
    EXPECT_EQ(t->SEEKOB("0110")->_XCDESCR, "D0110");
    EXPECT_EQ(t->SEEKOB("0115")->_XUDATA.text(), "data");
}

TEST_F(EditTest, MergeInsertsTheOtherTreesItems) {
    auto t = tree({"01", "0101"});
    auto other = tree({"01", "0102", "0103", "02"});
    // Only the items below 01 are taken, so 02 stays out, and the 01 already present keeps its own
    // description.
    t->MERGEOBS(*other, "01");
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0101", "0102", "0103"}));
    EXPECT_EQ(t->SEEKOB("0102"), other->SEEKOB("0102"));  // the same objects
    EXPECT_EQ(t->SEEKOB("01")->_XCDESCR, "D01");

    auto renumbered = tree({});
    // The "7" replaces the first level and is padded to two digits, so 0201 becomes 0701. The
    // other tree is a temporary that is gone after this statement; what is read below must be held
    // by the target tree itself.
    renumbered->MERGEOBS(*tree({"02", "0201"}), {}, false, true, "7");
    EXPECT_EQ(ozs(*renumbered), (Ozs{"07", "0701"}));
    EXPECT_EQ(renumbered->SEEKOB("0701")->_XCOBOZ, "0010701");
}

TEST_F(EditTest, ChangeMovesTheSubTree) {
    auto t = tree({"01", "0101", "010101", "02"});
    OYOB moved(system_, "00105", "Neu", "N");
    ASSERT_TRUE(t->CHANGEOB(*t->SEEKOB("01"), moved));
    // One notice stands for the whole move; the children get none of their own.
    EXPECT_EQ(notices(*t), (Ozs{"2 01 05 OBOZ1"}));
    EXPECT_EQ(ozs(*t), (Ozs{"02", "05", "0501", "050101"}));
    // The order counts here. Each child is first removed and shown under its new OZ, then the new
    // top item follows, and after it both children are shown once more.
    EXPECT_EQ(views(*t), (Ozs{"-01", "-0101", "+0501", "-010101", "+050101", "+05", "+0501", "+050101"}));
    EXPECT_EQ(t->SEEKOB("05")->_XCDESCR, "Neu");
    EXPECT_EQ(t->SEEKOB("0501")->_XCDESCR, "D0101");
    EXPECT_EQ(t->SEEKOB("0501")->_XCOBOZ, "0010501");
}

TEST_F(EditTest, ChangeOfTheDescriptionOnly) {
    auto t = tree({"01", "0101", "0102"});
    t->SEEKOB("0101")->_XCMACRO = "($L) ($N)";
    // "00101" is the OZ the item already has, so nothing moves and only the other fields are taken
    // over.
    OYOB edited(system_, "00101", "Haus", "H", "", true, Value("x"));
    ASSERT_TRUE(t->CHANGEOB(*t->SEEKOB("01"), edited));
    EXPECT_TRUE(t->ANOTIFICATIONS().empty());
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0101", "0102"}));
    EXPECT_EQ(t->SEEKOB("01")->_XCDESCR, "Haus");
    EXPECT_TRUE(t->SEEKOB("01")->_XLREADONLY);
    EXPECT_EQ(t->SEEKOB("01")->_XUDATA.text(), "x");
    EXPECT_EQ(t->SEEKOB("0101")->_XCDESCR, "Haus 1");  // evaluated again below the new parent
}

TEST_F(EditTest, ChangeIsRefusedWithoutAnyChange) {
    // In the third case 06 itself is free, but the child 0101 would have to become 0601, which is
    // held. So the whole sub-tree has to be checked before the first item moves. In the fourth
    // case the target lies below the item that is to move.
    const struct {
        const char* name;
        Ozs items;
        const char* from;
        const char* to;
    } cases[] = {
        {"target held", {"01", "0101", "02"}, "01", "02"},
        {"target held first", {"01", "02", "0201"}, "02", "01"},
        {"sub-tree target held", {"01", "0101", "0601"}, "01", "06"},
        {"into its own sub-tree", {"01", "0102", "010201"}, "0102", "010203"},
        {"not in the tree", {"01"}, "03", "04"},
        {"empty target", {"01"}, "01", ""},
    };
    for (const auto& c : cases) {
        auto t = tree(c.items);
        const Ozs before = ozs(*t);
        // For the case whose item is not in the tree, SEEKOB finds nothing, and a loose item takes
        // its place so that there is something to pass.
        const auto oldItem = t->SEEKOB(c.from) ? t->SEEKOB(c.from) : item(c.from);
        EXPECT_FALSE(t->CHANGEOB(*oldItem, *item(c.to))) << c.name;
        EXPECT_EQ(ozs(*t), before) << c.name;
        EXPECT_TRUE(t->ANOTIFICATIONS().empty()) << c.name;
        EXPECT_TRUE(t->_XAVIEWCHANGES.empty()) << c.name;
    }
}

TEST_F(EditTest, OzsOfTheMovedSubTreeCountAsFree) {
    // 0101 with its child, but no 01: moving 0101 to 01 takes the OZ 0101 the item itself frees.
    auto t = tree({"0101", "010101"});
    ASSERT_TRUE(t->CHANGEOB(*t->SEEKOB("0101"), *item("01")));
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0101"}));
    // The description shows that this is the former child 010101, now one level higher, and not
    // the old 0101 left in place.
    EXPECT_EQ(t->SEEKOB("0101")->_XCDESCR, "D010101");
}

TEST_F(EditTest, PatchOnlyOntoAFreeOz) {
    auto t = tree({"01", "0101", "02"});
    // Forced onto an occupied OZ: nothing moves, nothing is lost, no notice.
    EXPECT_TRUE(t->PATCHOBOZ(*t->SEEKOB("01"), "02", false, false, true));
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0101", "02"}));
    EXPECT_TRUE(t->ANOTIFICATIONS().empty());
    EXPECT_TRUE(t->PATCHOBOZ(*t->SEEKOB("01"), "02"));
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0101", "02"}));

    // With the fourth argument set the child moves along, 0101 to 0301, and one notice covers
    // both.
    EXPECT_TRUE(t->PATCHOBOZ(*t->SEEKOB("01"), "03", false, true));
    EXPECT_EQ(ozs(*t), (Ozs{"02", "03", "0301"}));
    EXPECT_EQ(notices(*t), (Ozs{"2 01 03 OBOZ1"}));
    EXPECT_EQ(t->SEEKOB("03")->_XCDESCR, "D01");
}

// The patched item goes right after the item that holds its new OZ, or to
// the place its new OZ sorts to, not to the end.
TEST_F(EditTest, RawPatchPlacesTheItemByItsNewOz) {
    struct Case {
        const char* from;
        const char* to;
        Ozs expected;
        // Place of the patched item, counted from 1.
        int at;
    };
    const Case cases[] = {
        {"0104", "0101", {"01", "0101", "0101", "0102", "0103"}, 3},
        {"0104", "0100", {"01", "0100", "0101", "0102", "0103"}, 2},
        {"0101", "0105", {"01", "0102", "0103", "0104", "0105"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        auto t = tree({"01", "0101", "0102", "0103", "0104"});
        ASSERT_TRUE(t->PATCHOBOZRAW(*t->SEEKOB(c.from), c.to));
        EXPECT_EQ(ozs(*t), c.expected);
        // Two items can now share one OZ, so the list of OZs cannot tell them apart. The
        // description still names the OZ the item started with.
        EXPECT_EQ(t->GETOBBYINDEX(c.at)->_XCDESCR, std::string("D") + c.from);
    }
}

TEST_F(EditTest, RawPatchLeavesTwoItemsOnOneOz) {
    auto t = tree({"01", "0101", "0102", "0103"});
    ASSERT_TRUE(t->PATCHOBOZRAW(*t->SEEKOB("0103"), "0102"));
    ASSERT_EQ(ozs(*t), (Ozs{"01", "0101", "0102", "0102"}));
    EXPECT_EQ(t->GETOBBYINDEX(4)->_XCDESCR, "D0103");
    EXPECT_EQ(notices(*t), (Ozs{"2 0103 0102 OBOZ1"}));
    // Unlike CHANGEOB, the raw patch sends a notice but records no view change, and it may leave
    // an OZ held twice, which CHECKUNIQUE then reports.
    EXPECT_TRUE(t->_XAVIEWCHANGES.empty());
    EXPECT_FALSE(t->CHECKUNIQUE());
    EXPECT_FALSE(t->PATCHOBOZRAW(*item("07"), "08"));
    // Place 3 is the first holder of 0102, so the patched item stays. Three items are left, which
    // makes 4 and 0 the first places outside the range.
    EXPECT_TRUE(t->DELETEOBPATCH(3));
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0101", "0102"}));
    EXPECT_FALSE(t->DELETEOBBYINDEX(4));
    EXPECT_FALSE(t->DELETEOBBYINDEX(0));
}

TEST_F(EditTest, DeleteRemovesTheSubTree) {
    auto t = tree({"01", "02", "0201", "0202", "03"});
    // The answer is the item to select next, here the one before the deleted item. Three items go,
    // but only the top one gets a notice and a view change.
    const auto next = t->DELETEOB("02");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->_XCOZ, "01");
    EXPECT_EQ(ozs(*t), (Ozs{"01", "03"}));
    EXPECT_EQ(notices(*t), (Ozs{"1 02  OBOZ1"}));
    EXPECT_EQ(views(*t), (Ozs{"-02"}));

    // The first item with children: the item now first is selected, not a removed child.
    auto first = tree({"01", "0101", "02"});
    EXPECT_EQ(first->DELETEOB("01")->_XCOZ, "02");
    // Deleting the last item also returns nullptr, the same answer as a refusal; only the count of
    // 0 shows that it worked.
    EXPECT_EQ(first->DELETEOB("02"), nullptr);
    EXPECT_EQ(first->IHOWMANY(), 0);
}

TEST_F(EditTest, DeleteOfAnEmptyOrUnknownOzIsRefused) {
    // An empty OZ is the beginning of every other OZ, and "0" is the beginning of both items here.
    // Matching by the beginning alone would clear the whole tree.
    for (const char* oz : {"", "  ", "05", "0"}) {
        auto t = tree({"01", "0101"});
        EXPECT_EQ(t->DELETEOB(oz), nullptr) << oz;
        EXPECT_EQ(ozs(*t), (Ozs{"01", "0101"})) << oz;
        EXPECT_TRUE(t->ANOTIFICATIONS().empty()) << oz;
        EXPECT_TRUE(t->_XAVIEWCHANGES.empty()) << oz;
    }
}

TEST_F(EditTest, DuplicateCopiesTheSubTree) {
    auto t = tree({"01", "0101", "02"});
    // The flag is set on the source only to show below that the copy does not take it over.
    t->SEEKOB("01")->_XLREADONLY = true;
    ASSERT_TRUE(t->DUPOB("01", "07", true));
    EXPECT_EQ(notices(*t), (Ozs{"3 01 07 OBOZ1"}));
    EXPECT_EQ(ozs(*t), (Ozs{"01", "0101", "02", "07", "0701"}));
    // The children are recorded before the copied top item, the reverse of the list's order.
    EXPECT_EQ(views(*t), (Ozs{"+0701", "+07"}));
    EXPECT_EQ(t->SEEKOB("0701")->_XCDESCR, "D0101");
    EXPECT_EQ(t->SEEKOB("0701")->_XUDATA.text(), "M0101");
    EXPECT_FALSE(t->SEEKOB("07")->_XLREADONLY);

    auto noData = tree({"01"});
    // This flag of the tree keeps the memo out of the copy, and the last argument false keeps the
    // notice out.
    noData->_XLDONOTCOPYDATA = true;
    ASSERT_TRUE(noData->DUPOB("01", "02", false));
    EXPECT_TRUE(noData->ANOTIFICATIONS().empty());
    EXPECT_EQ(noData->SEEKOB("02")->_XUDATA.text(), "");

    // Onto a held OZ: only the free ones join, only they get a view entry.
    auto held = tree({"01", "0101", "0102", "03", "0301"});
    ASSERT_TRUE(held->DUPOB("01", "03", false));
    EXPECT_EQ(ozs(*held), (Ozs{"01", "0101", "0102", "03", "0301", "0302"}));
    EXPECT_EQ(views(*held), (Ozs{"+0302"}));
    EXPECT_EQ(held->SEEKOB("0301")->_XCDESCR, "D0301");

    EXPECT_FALSE(held->DUPOB("", "05", true));
    EXPECT_TRUE(held->ANOTIFICATIONS().empty());
}

TEST_F(EditTest, ReadOnlyAndProtected) {
    auto t = tree({"01", "0101", "02"});
    // The whole sub-tree of 01 is marked. The second argument sets the permission to copy, the
    // third the one to save.
    t->SETOBSREADONLY("01", true, false);
    EXPECT_TRUE(t->SEEKOB("0101")->_XLREADONLY);
    EXPECT_TRUE(t->SEEKOB("0101")->_XLREADONLYALLOWCOPY);
    EXPECT_FALSE(t->SEEKOB("0101")->_XLREADONLYSAVE);
    EXPECT_FALSE(t->SEEKOB("02")->_XLREADONLY);

    EXPECT_FALSE(t->CHECKPROTECTED("0101"));
    t->ADDPROTECTED("01");
    EXPECT_TRUE(t->CHECKPROTECTED("0101"));
    EXPECT_TRUE(t->CHECKPROTECTED("01"));
    EXPECT_FALSE(t->CHECKPROTECTED("02"));
    // An empty OZ protects the whole tree, so 02, free a moment ago, is now covered too.
    t->ADDPROTECTED("");
    EXPECT_TRUE(t->CHECKPROTECTED("02"));
}

class TableEditTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // The records hold full OZs with the system's "001" in front: three storeys below 01, one
        // room below the second storey, and a second top item.
        table_ = makeTable("OXOBS.DBF", {{"00101", "Haus", "", "", ""},
                                         {"0010101", "EG", "", "", ""},
                                         {"0010102", "OG", "", "", ""},
                                         {"001010201", "Raum", "", "", ""},
                                         {"0010103", "DG", "", "", ""},
                                         {"00102", "Anbau", "", "", ""}});
    }
    Ozs tableOzs() const {
        Ozs out;
        for (const auto& [oz, descr] : records(table_)) out.push_back(oz);
        // Sorted, so that the order in which the records were written does not matter.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string table_;
};

TEST_F(TableEditTest, ReadOnlyItemsAreWrittenOnlyWithTheSaveFlag) {
    OYOBS t(table_, system_);
    // The mark covers 0102 and its child 010201. After the save their records are missing from the
    // table, while 0103, marked with the save flag, is kept.
    t.SETOBSREADONLY("0102", false, false);
    t.SETOBSREADONLY("0103", false, true);
    ASSERT_TRUE(t.SAVE2DB());
    EXPECT_EQ(tableOzs(), (Ozs{"00101", "0010101", "0010103", "00102"}));
}

TEST_F(TableEditTest, ZoneLevelsBelowAStorey) {
    OYOBS t(table_, system_);
    // The storey's own two digits are put behind each zone: 9801 and 03 give 980103, 9802 and 03
    // give 980203. Both take the storey's description.
    ASSERT_TRUE(t.UPDATEZONELEVELS("0103"));
    EXPECT_EQ(t.SEEKOB("980103")->_XCDESCR, "DG");
    EXPECT_EQ(t.SEEKOB("980203")->_XCDESCR, "DG");
    EXPECT_EQ(views(t), (Ozs{"+980103", "+980203"}));
    // Written back once: the table has them.
    const Ozs written = tableOzs();
    EXPECT_EQ(std::count(written.begin(), written.end(), "001980103"), 1);
    EXPECT_EQ(std::count(written.begin(), written.end(), "001980203"), 1);

    // A second call adds nothing and does not write (the unsaved item stays out).
    ASSERT_TRUE(t.INSERTOB(item("04")));
    ASSERT_TRUE(t.UPDATEZONELEVELS("0103"));
    EXPECT_EQ(tableOzs(), written);

    EXPECT_FALSE(t.UPDATEZONELEVELS("01"));  // not a storey
    EXPECT_FALSE(t.UPDATEZONELEVELS("010201"));
    EXPECT_FALSE(t.UPDATEZONELEVELS("0199"));  // not in the tree
}

// A zone on the deepest level has no room for a storey below it: it gets
// none, and no item without an OZ takes its place.
TEST_F(TableEditTest, ZoneOnTheDeepestLevelGetsNoStoreyLevel) {
    OYOSYSTEMS systems(
        writeFile("OYOSDEEP.INI", std::string(kEditDefinition) + "DATAOZ4=980101\r\nDATADESCR4=Zone A1\r\n"));
    OYOBS t(table_, systems.GETOSYSTEMBYINDEX(1));
    // Makes sure the third zone was read at all; otherwise the two entries below would prove
    // nothing about it.
    ASSERT_EQ(t._XOOSYSTEM->GETZONEOZS().size(), 3u);
    ASSERT_TRUE(t.UPDATEZONELEVELS("0103"));
    EXPECT_EQ(views(t), (Ozs{"+980103", "+980203"}));
    EXPECT_EQ(tableOzs(),
              (Ozs{"00101", "0010101", "0010102", "001010201", "0010103", "00102", "001980103", "001980203"}));
}

// A tree loaded from 01.02 down: inserts outside that scope are refused, as a
// write-back would keep the old record beside the new one.
TEST_F(TableEditTest, PartialTreeRefusesOzsOutsideItsScope) {
    // The tree holds 0102 with its child, the parent 01 and the fixed zone items. The records of
    // 0101, 0103 and 02 stay in the table without being loaded.
    OYOBS t(table_, system_, false, false, "0102");
    ASSERT_EQ(ozs(t), (Ozs{"01", "0102", "010201", "98", "9801", "9802"}));  // fixed items stay
    EXPECT_TRUE(t.SEEKOB("9801")->_XLREADONLY);

    EXPECT_FALSE(t.INSERTOB(item("0101")));
    EXPECT_FALSE(t.INSERTOB(item("02")));
    OYOB templ(system_, "0010103");
    // The call returns true although 0103 and 0104 both lie outside the scope and neither is made;
    // the list further down shows it.
    EXPECT_TRUE(t.INSERTOBS(templ, 2, 1));
    OYOBS other("", system_);
    // One item outside the scope and one inside: the merge takes 010205 and leaves 0101 out.
    other._XAOBLIST = {item("0101"), item("010205")};
    t.MERGEOBS(other);
    EXPECT_FALSE(t.CHANGEOB(*t.SEEKOB("010201"), *item("010101")));
    EXPECT_FALSE(t.DUPOB("010201", "0104", true));
    // An empty answer means that no item could be made. The next call makes none either, but finds
    // the "OG" that is there and returns its OZ.
    EXPECT_EQ(t.INSERTLITERAL("01", "Neu", 2), "");
    EXPECT_EQ(t.INSERTLITERAL("01", "OG", 2), "0102");  // finding still works
    EXPECT_TRUE(t.ANOTIFICATIONS().empty());
    EXPECT_EQ(ozs(t), (Ozs{"01", "0102", "010201", "010205", "98", "9801", "9802"}));

    // Inside the scope all of them work.
    EXPECT_TRUE(t.CHANGEOB(*t.SEEKOB("010205"), *item("010207")));
    EXPECT_TRUE(t.DUPOB("010201", "010209", true));
    // The new number is one above the highest in use, 010209, and does not fill the gap at 010202.
    EXPECT_EQ(t.INSERTLITERAL("0102", "Bad", 3), "010210");

    // The save replaces only the records within the scope: 0010101, 0010103 and 00102 were never
    // loaded and are still there.
    ASSERT_TRUE(t.SAVE2DB());
    EXPECT_EQ(tableOzs(), (Ozs{"00101", "0010101", "0010102", "001010201", "001010207", "001010209", "001010210",
                               "0010103", "00102"}));
}

TEST_F(TableEditTest, LevelOneTreeRefusesDeeperItems) {
    // The last argument limits the tree to level 1, so the deeper 0104 is refused although its
    // parent 01 is there.
    OYOBS t(table_, system_, false, false, {}, nullptr, {}, true);
    EXPECT_FALSE(t.INSERTOB(item("0104")));
    EXPECT_TRUE(t.INSERTOB(item("03")));
    // Here the tree is limited to the listed top items: 0104 lies below 01 and is taken, 0301 does
    // not.
    OYOBS trees(table_, system_, false, false, {}, nullptr, {"01"});
    EXPECT_FALSE(trees.INSERTOB(item("0301")));
    EXPECT_TRUE(trees.INSERTOB(item("0104")));
}

}  // namespace
}  // namespace tamo::classification
