// The operations of the position table on titles and position numbers, the
// renumbering of titles with their positions, discounts and quantities, and
// the quantity transfer that removes what is left empty.
#include <QTreeWidget>
#include <functional>

#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/resource.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvsort.h"
#include "tender/model/titelrenumber.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using namespace tamo::tender;
using tender_test::MaRow;
using tender_test::PosRow;

namespace {

using V = std::vector<std::string>;
using Sums = std::map<std::string, double>;

// Each test builds its tables in the inherited project folder and gets a real ListView on top of a
// QTreeWidget. An OZ in the rows below is nine characters wide: "01020010 " is position 0010 in
// title 0102, while "02  0010 " lies directly in title 02, whose second level is blank.
class TitleOperations : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        // The expected numbers of the paste tests depend on this step: behind position 30 the
        // first pasted position gets 30 + 10 = 40.
        pa._XSILVSTEPSIZE = 10;
        // Qt needs its application object before the first widget is constructed, so this must
        // come before the QTreeWidget below.
        gui::ensureApplication();
        res.kind = gui::Kind::ListView;
        res.name = "LVPOS";
        widget = std::make_unique<QTreeWidget>();
        list = std::make_unique<gui::ListView>(nullptr, res, widget.get());
        for (const char* c : {"LV_IMAGE", "LV_POSART", "LV_OZ", "LV_INDEX", "LV_LBUB", "LV_UPOS", "LV_KURZTEXT"})
            list->addColumn({c, c});
    }
    gui::ControlResource res;
    void TearDown() override {
        // The list was given a raw pointer to the widget, so it goes first and never outlives the
        // widget it works on.
        list.reset();
        widget.reset();
        RevisionEnv::TearDown();
    }
    std::unique_ptr<QTreeWidget> widget;
    std::unique_ptr<gui::ListView> list;
};

}  // namespace

TEST_F(TitleOperations, Queries) {
    positions({{"01020010 "}, {"02  0010 ", "000", "H"}, {"03  0010 ", "000", "V"}});
    auto lv = openLv();
    // Title 01 has no position of its own, only the one in its subtitle 0102. TITELHASPOS counts
    // positions in subtitles, TITELHASPOSEXACT does not.
    EXPECT_TRUE(lv->TITELHASPOS("01"));
    EXPECT_FALSE(lv->TITELHASPOSEXACT("01"));
    EXPECT_TRUE(lv->TITELHASPOSEXACT("0102"));
    EXPECT_FALSE(lv->TITELHASPOS("0101"));
    // The table is parked on record 2 so that the checks below show that TITELHASLPOS puts the
    // record pointer back, whether its answer is yes or no.
    lv->ODB()->goTo(2);
    EXPECT_FALSE(lv->TITELHASLPOS("02"));  // notes only
    EXPECT_EQ(lv->ODB()->recNo(), 2u);
    EXPECT_TRUE(lv->TITELHASLPOS("03"));  // a contract clause counts
    EXPECT_EQ(lv->ODB()->recNo(), 2u);
    EXPECT_EQ(lv->TITEL2ARRAY("0102").size(), 1u);
    // "NONE" stands for no restriction to a title, so all three rows come back.
    EXPECT_EQ(lv->TITEL2ARRAY("NONE").size(), 3u);
    lv->_XAFILTER = {"H"};
    EXPECT_EQ(lv->TITEL2ARRAY("NONE").size(), 2u);  // the note left out
    // The filter set above still holds, but TITEL2TAGARRAY returns the H row as well: three
    // entries against two from TITEL2ARRAY.
    EXPECT_EQ(lv->TITEL2TAGARRAY("NONE", Value(7)).size(), 3u);
    lv->_XAFILTER.clear();
    ASSERT_EQ(lv->GETTITELDATA("02").size(), 1u);
    EXPECT_EQ(data::GETARRAYFIELDVAL(lv->GETTITELDATA("02")[0], "POSART1").textOr(), "H");
}

// The edge cases of the title operations: positions before, the operation,
// keys afterwards ("OZ/UPOS"); quantity records move with their positions.
TEST_F(TitleOperations, EdgeCases) {
    // One row of the table-driven test. The operation also receives the list because some
    // operations address positions by their row there; the renames ignore it.
    struct Case {
        const char* name;
        std::vector<PosRow> rows;
        std::function<void(LV&, gui::ListView&)> op;
        // Compared as an ordered sequence, so a position in the wrong place fails just like a
        // wrong key.
        V keys;
        Sums quantities = {};  // empty: not checked
    };
    // In the first case only 01  0010 moves, since the exact rename leaves subtitle 0101 alone;
    // the substring rename takes it along. In the done-list case the position moved from 01 to 02
    // must not be caught by the chained rename from 02 to 03, otherwise both positions would end
    // up in 03.
    const std::vector<Case> cases = {
        {"rename exactly 01 to 02",
         {{"01  0010 "}, {"01010010 "}},
         [](LV& lv, gui::ListView&) { lv.RENAMETITELEXACT("01", "02"); },
         {"01010010/000", "02  0010/000"}},
        {"rename by substring 01 to 05",
         {{"01  0010 "}, {"01010010 "}},
         [](LV& lv, gui::ListView&) { lv.RENAMETITELSUBSTR("01", "05"); },
         {"05  0010/000", "05010010/000"}},
        {"done-list across 01 to 02 to 03",
         {{"01  0010 "}, {"02  0020 "}},
         [](LV& lv, gui::ListView&) { lv.RENAMETITELEXACT("01", "02").RENAMETITELEXACT("02", "03"); },
         {"02  0010/000", "03  0020/000"}},
        {"renumber 10/10 with note and sub-lines",
         {{"01  0001 ", "000", "H"}, {"01  0003 "}, {"01  0003 ", "001"}, {"01  0003 ", "500", "H"}, {"01  0007 "}},
         [](LV& lv, gui::ListView&) {
             LVSORT s(lv.OOZMASKE());
             s._XSILEVEL5START = s._XSILEVEL5STEP = 10;
             EXPECT_TRUE(lv.REORDERTITEL("01", s, false));
         },
         {"01  0000/000", "01  0010/000", "01  0010/001", "01  0010/500", "01  0020/000"}},
        {"shift selected 20 and 30 by -10",
         {{"01  0020 "}, {"01  0020 ", "001"}, {"01  0030 "}},
         [](LV& lv, gui::ListView& list) {
             // A failed ASSERT inside a lambda leaves only the lambda. The key comparison after
             // the operation still runs and may report a second failure.
             ASSERT_TRUE(lv.TITEL2LV("01", list));
             ASSERT_TRUE(lv.OZSINCREASABLE(list, {1, 3}, -10));
             lv.INCREASEPOSDATA(list, {1, 3}, -10);
             EXPECT_EQ(list.selectedItems(), (std::vector<int>{1, 3}));
         },
         {"01  0010/000", "01  0020/000", "01  0020/001"},
         {{"01  0010/000", 1}, {"01  0020/000", 3}, {"01  0020/001", 2}}},
        {"following positions behind 40 and 41 pasted after 30",
         {{"01  0030 "}, {"01  0040 "}, {"01  0060 "}},
         [](LV& lv, gui::ListView& list) {
             ASSERT_TRUE(lv.TITEL2LV("01", list));
             // Row 2 is position 40, the first one to make room. It gets the last pasted number
             // plus the step, 41 + 10 = 51, and the later rows shift by the same 11, so 60 becomes
             // 71.
             lv.INCREASEPOSINDBANDARRAY(2, {"01  0041 ", "", "000"}, list);
         },
         {"01  0030/000", "01  0051/000", "01  0071/000"},
         {{"01  0030/000", 1}, {"01  0051/000", 2}, {"01  0071/000", 3}}},
        {"note lines after a moved position stay with it, numbered from 500",
         {{"01  0030 "}, {"01  0040 "}, {"01  0040 ", "700", "H"}, {"01  0040 ", "701", "V"}, {"01  0060 "}},
         [](LV& lv, gui::ListView& list) {
             ASSERT_TRUE(lv.TITEL2LV("01", list));
             // The notes 700 and 701 follow their position from 40 to 51, but their sub-numbers
             // are assigned afresh as 500 and 501.
             lv.INCREASEPOSINDBANDARRAY(2, {"01  0041 ", "", "000"}, list);
             V shown;
             // The list is checked as well as the table, because the operation has to update the
             // displayed rows too. Rows start at 1, hence the inclusive bound.
             for (int i = 1; i <= list.itemCount(); ++i)
                 shown.push_back(common::trimSpaces(list.itemRef(i)->text("LV_OZ")) + "/" +
                                 common::trimSpaces(list.itemRef(i)->text("LV_UPOS")));
             // Main positions show no sub-number.
             EXPECT_EQ(shown, (V{"30/", "51/", "51/500", "51/501", "71/"}));
         },
         {"01  0030/000", "01  0051/000", "01  0051/500", "01  0051/501", "01  0071/000"},
         {{"01  0030/000", 1}, {"01  0051/000", 2}, {"01  0051/500", 3}, {"01  0051/501", 4}, {"01  0071/000", 5}}},
        // The re-keyings where a new key is another position's old one.
        {"OZ plus 10 on the selected 10 and 20",
         {{"01  0010 "}, {"01  0020 "}, {"01  0040 "}},
         [](LV& lv, gui::ListView& list) {
             ASSERT_TRUE(lv.TITEL2LV("01", list));
             // Position 10 may move to 20 because the old 20 is itself selected and moves on to
             // 30. Re-keying one after the other without care would merge the two, and the
             // quantities 1 and 2 would add up under one key.
             ASSERT_TRUE(lv.OZSINCREASABLE(list, {1, 2}, 10));
             lv.INCREASEPOSDATA(list, {1, 2}, 10);
         },
         {"01  0020/000", "01  0030/000", "01  0040/000"},
         {{"01  0020/000", 1}, {"01  0030/000", 2}, {"01  0040/000", 3}}},
        {"positions 40 and 50 moved up behind a pasted 40",
         {{"01  0030 "}, {"01  0040 "}, {"01  0050 "}},
         [](LV& lv, gui::ListView& list) {
             ASSERT_TRUE(lv.TITEL2LV("01", list));
             // The shift is 40 + 10 - 40 = 10, so the old 40 lands on the key that 50 still holds.
             lv.INCREASEPOSINDBANDARRAY(2, {"01  0040 ", "", "000"}, list);
         },
         {"01  0030/000", "01  0050/000", "01  0060/000"},
         {{"01  0030/000", 1}, {"01  0050/000", 2}, {"01  0060/000", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture and one project folder, so every case starts by deleting the
        // files of the one before. Removing a file that does not exist is no error, which covers
        // the first case.
        for (const char* f : {"3__KXLVPOS.DBF", "3__KXLVPOS.NTX", "3__KXMA.DBF"}) std::filesystem::remove(in(f));
        // Any index still lying there would describe tables that have just been deleted.
        for (const auto& e : std::filesystem::directory_iterator(project))
            if (e.path().extension() == ".NTX") std::filesystem::remove(e.path());
        positions(c.rows);
        std::vector<MaRow> q;
        // The quantity is the row number, so each sum afterwards tells which original row arrived
        // under a key: 3 under 01  0020/000 means the third row moved there.
        for (std::size_t i = 0; i < c.rows.size(); ++i) q.push_back({c.rows[i].oz, double(i + 1), c.rows[i].upos});
        quantities(q);
        auto lv = openLv();
        ASSERT_EQ(lv->_XSIRC, 0);
        c.op(*lv, *list);
        EXPECT_EQ(keys(*lv), c.keys);
        if (!c.quantities.empty()) {
            EXPECT_EQ(massenSums(*lv), c.quantities);
        }
    }
}

TEST_F(TitleOperations, LimitsAndShiftChecks) {
    positions({{"01  0010 "}, {"01  0020 "}, {"01  0030 "}, {"01  0040 "}, {"01  9990 "}});
    auto lv = openLv();
    ASSERT_TRUE(lv->TITEL2LV("01", *list));
    EXPECT_FALSE(lv->OZSINCREASABLE(*list, {1, 2, 3}, 10));  // 30 + 10 reaches 40
    // 20 and 30 become 25 and 35, which stay below the unselected 40.
    EXPECT_TRUE(lv->OZSINCREASABLE(*list, {2, 3}, 5));
    EXPECT_FALSE(lv->OZSINCREASABLE(*list, {5}, 10));  // beyond 9999
    // 10 - 10 gives 0, which is refused by default; the optional last argument of the next call
    // lowers the limit to 0.
    EXPECT_FALSE(lv->OZSINCREASABLE(*list, {1}, -10));
    EXPECT_TRUE(lv->OZSINCREASABLE(*list, {1}, -10, 0));
    EXPECT_FALSE(lv->OZSINCREASABLE(*list, {2, 3}, -10));  // 20 - 10 reaches 10
    // 20 - 5 = 15 stays above the unselected 10.
    EXPECT_TRUE(lv->OZSINCREASABLE(*list, {2, 3}, -5));

    // Pasting behind 30: 5 and 6 become 40 and 41; a leading note attaches to 30.
    const std::vector<POSKEY> pasted = {{"01  0005 ", "", "000"}, {"01  0006 ", "", "000"}};
    auto rec = [](const char* kind) { return POSRECORD{{Value(std::string(kind)), "POSART1"}}; };
    // Writes a key as "OZ/UPOS" without the trailing blank of the OZ; the middle part of the key
    // is left out.
    auto keysOf = [](const std::vector<POSKEY>& k) {
        V out;
        for (const auto& x : k) out.push_back(common::rtrimSpaces(x[0]) + "/" + x[2]);
        return out;
    };
    const POSKEY target = {"02  0030 ", "", "000"};
    EXPECT_EQ(keysOf(lv->REARRANGEPOS(target, pasted, "02", {rec("N"), rec("N")})),
              (V{"02  0040/000", "02  0041/000"}));
    // The leading H line takes sub-number 500 under position 30. The position after it keeps its
    // distance of 1 to the line before, 6 - 5, and so becomes 31 instead of 40.
    EXPECT_EQ(keysOf(lv->REARRANGEPOS(target, pasted, "02", {rec("H"), rec("N")})),
              (V{"02  0030/500", "02  0031/000"}));
    // With an empty target, numbering starts from zero: 0 + 10 = 10, then 11.
    EXPECT_EQ(keysOf(lv->REARRANGEPOS({"", "", ""}, pasted, "02", {rec("N"), rec("N")})),
              (V{"02  0010/000", "02  0011/000"}));
    // A number beyond four digits: no keys and the message.
    EXPECT_TRUE(lv->REARRANGEPOS({"02  9995 ", "", "000"}, pasted, "02", {rec("N"), rec("N")}).empty());
    EXPECT_EQ(lv->CERRMSG(), "Maximale Positions-Nr. überschritten.");

    // Following positions that would pass 9999: nothing written.
    const V before = keys(*lv);
    // Row 4 is position 40 and would become 9995 + 10 = 10005.
    lv->INCREASEPOSINDBANDARRAY(4, {"01  9995 ", "", "000"}, *list);
    EXPECT_EQ(keys(*lv), before);
    // One past the largest number is past it too: 9990 after a paste at 9990 would be 10000.
    lv->INCREASEPOSINDBANDARRAY(5, {"01  9990 ", "", "000"}, *list);
    EXPECT_EQ(keys(*lv), before);
    EXPECT_EQ(lv->CERRMSG(), "Maximale Positions-Nr. überschritten.");

    // Renumbering a 2-digit position part from 90 by 5 fails on the third position.
    classification::OZMASKE small{std::string_view("1122PP")};
    LVSORT s(small);
    // The numbers would be 90, 95 and 100, and 100 does not fit into two digits.
    s._XSILEVEL5START = 90;
    s._XSILEVEL5STEP = 5;
    // The table has to be closed before its files are deleted and created again with the shorter
    // keys.
    lv.reset();
    std::filesystem::remove(posTable());
    std::filesystem::remove(posIndex());
    positions({{"01  01"}, {"01  02"}, {"01  03"}});
    LV two(posTable(), posIndex(), small, pa, false);
    EXPECT_FALSE(two.REORDERTITEL("01", s, true));
    EXPECT_EQ(s._XCERRMSG, "Maximale Positions-Nr. überschritten, Titel " + small.TITELOZINTERN2EXTERN("01"));
    EXPECT_FALSE(two.REORDERTITEL("01", s, false));
    // The first two numbers would have fitted, yet no position is changed: the renumbering is all
    // or nothing.
    EXPECT_EQ(keys(two), (V{"01  01/000", "01  02/000", "01  03/000"}));
}

TEST_F(TitleOperations, TitleRenumberingMovesPositionsDiscountsAndQuantities) {
    titles({"01", "0101", "02"});
    positions({{"01  0010 "}, {"01010010 "}, {"02  0010 "}});
    // With 1, 2 and 4 no sum of two equals the third, so quantities merged under one key would
    // show up at once.
    quantities({{"01  0010 ", 1}, {"01010010 ", 2}, {"02  0010 ", 4}});
    ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
    auto lv = openLv();
    LVTITEL t(titleTable(), mask);
    LVNACHL n(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, t);
    n.ADDNACHL(nullptr, "01", "", false, 0, -1);
    n.ADDNACHL(nullptr, "02", "", false, 0, -2);

    // Titles 01 and 02 become 02 and 03: each keeps its own.
    LVSORT s(mask);
    s._XLLEVEL1 = true;
    s._XSILEVEL1START = 2;
    s._XSILEVEL1STEP = 1;
    // Level 2 gets start and step but no flag, so it is not renumbered. 0101 becomes 0201 only
    // because its parent changes.
    s._XSILEVEL2START = s._XSILEVEL2STEP = 1;
    // Asked before the renumbering on purpose: an answer remembered from here would be wrong
    // afterwards.
    ASSERT_TRUE(t.THISTITELEXISTS("01"));
    // 02 is both the new number of 01 and the old number of 02. If the renames ran into each
    // other, the contents of both titles would end up in 03.
    ASSERT_TRUE(t.REORDER(s, lv.get(), &n));
    // The questions answer for the new numbers.
    EXPECT_FALSE(t.THISTITELEXISTS("01"));
    EXPECT_TRUE(t.THISTITELEXISTS("03"));
    // The new 02 has the subtitle 0201, which the old 02 did not have.
    EXPECT_FALSE(t.TITELCANHAVEPOS("02"));
    V ozs;
    for (const TITEL& x : t.ATITEL()) ozs.push_back(x.OZ);
    EXPECT_EQ(ozs, (V{"02", "0201", "03"}));
    EXPECT_EQ(keys(*lv), (V{"02  0010/000", "02010010/000", "03  0010/000"}));
    EXPECT_EQ(massenSums(*lv), (Sums{{"02  0010/000", 1}, {"02010010/000", 2}, {"03  0010/000", 4}}));
    n.INITNACHLDATA();
    ASSERT_EQ(n.titleEntries().size(), 2u);
    EXPECT_EQ(common::trimSpaces(n.titleEntries()[0].OZ), "02");
    EXPECT_DOUBLE_EQ(n.titleEntries()[0].PROZENT, -1);
    EXPECT_DOUBLE_EQ(n.titleEntries()[1].PROZENT, -2);
    // A second object reads the table again, which proves that the new numbers were written and
    // not just held in t.
    LVTITEL saved(titleTable(), mask);
    EXPECT_EQ(saved.ATITEL(), t.ATITEL());

    // Level 1 from 1 by 1 on 03, 0301, 07 gives 01, 0101, 02.
    LVTITEL t2(titleTable(), mask, true);
    // Inserting 0301 also creates its parent 03. The titles stored in the table do not appear in
    // the result, as t2 was opened with true as its last argument.
    t2.INSERTTITEL("0301", "", "").INSERTTITEL("07", "", "");
    // The assignment resets s and passes it on in one step. Without a flagged level the call
    // succeeds, even with no position table.
    ASSERT_TRUE(t2.REORDER(s = LVSORT(mask), nullptr));  // nothing flagged
    s._XLLEVEL1 = true;
    s._XSILEVEL1START = s._XSILEVEL1STEP = 1;
    ASSERT_TRUE(t2.REORDER(s, lv.get(), &n));
    ozs.clear();
    for (const TITEL& x : t2.ATITEL()) ozs.push_back(x.OZ);
    EXPECT_EQ(ozs, (V{"01", "0101", "02"}));

    // Only level 2: it starts again under each level-1 title.
    LVTITEL t3(titleTable(), mask, true);
    t3.INSERTTITEL("0105", "", "").INSERTTITEL("0109", "", "").INSERTTITEL("0707", "", "");
    LVSORT s3(mask);
    s3._XLLEVEL2 = true;
    // Start and step of level 1 have no effect without its flag: 07 stays 07 and does not become
    // 02.
    s3._XSILEVEL1START = s3._XSILEVEL1STEP = 1;
    s3._XSILEVEL2START = 10;
    s3._XSILEVEL2STEP = 5;
    ASSERT_TRUE(t3.REORDER(s3, lv.get(), &n));
    ozs.clear();
    for (const TITEL& x : t3.ATITEL()) ozs.push_back(x.OZ);
    EXPECT_EQ(ozs, (V{"01", "0110", "0115", "07", "0710"}));
}

namespace {
// A discount table whose renames are not written.
struct RefusingDiscounts : TITELRENUMBERTARGET {
    std::vector<std::pair<std::string, std::string>> renames;
    void beginTitleRenumbering() override {}
    // Records the attempt and reports failure, so the test can see how far the renumbering got.
    bool RENAMETITELEXACT(const std::string& oldOz, const std::string& newOz) override {
        renames.emplace_back(oldOz, newOz);
        return false;
    }
};
}  // namespace

TEST_F(TitleOperations, TitleRenumberingStopsWhenADiscountRenameIsNotWritten) {
    titles({"01", "02"});
    positions({{"01  0010 "}, {"02  0010 "}});
    auto lv = openLv();
    LVTITEL t(titleTable(), mask);
    RefusingDiscounts n;
    LVSORT s(mask);
    s._XLLEVEL1 = true;
    s._XSILEVEL1START = 2;
    s._XSILEVEL1STEP = 1;
    EXPECT_FALSE(t.REORDER(s, lv.get(), &n));
    // Exactly one entry: after the refusal of 01 to 02, the rename of 02 to 03 is not even tried.
    EXPECT_EQ(n.renames, (std::vector<std::pair<std::string, std::string>>{{"01", "02"}}));
    EXPECT_EQ(s._XCERRMSG, "Die Titel konnten nicht gespeichert werden.");
    // The title table keeps its numbers: nothing was saved.
    LVTITEL saved(titleTable(), mask);
    V ozs;
    for (const TITEL& x : saved.ATITEL()) ozs.push_back(x.OZ);
    EXPECT_EQ(ozs, (V{"01", "02"}));
}

TEST_F(TitleOperations, PurgeAndQuantityTransferWithReset) {
    titles({"01", "0101", "0102"});
    positions({{"01020010 "}});
    {
        auto lv = openLv();
        LVTITEL t(titleTable(), mask);
        // 0101 goes because it has no position. 01 has none of its own either but stays, since
        // 0102 below it holds one.
        EXPECT_TRUE(lv->PURGETITEL(t));
        V ozs;
        for (const TITEL& x : t.ATITEL()) ozs.push_back(x.OZ);
        EXPECT_EQ(ozs, (V{"01", "0102"}));
        LVTITEL none(titleTable(), mask);
        EXPECT_EQ(none.IHOWMANY(), 2);  // saved
    }
    // The block above has ended, so the table objects are closed before their files are removed.
    std::filesystem::remove(posTable());
    std::filesystem::remove(posIndex());
    positions({});
    {
        auto lv = openLv();
        LVTITEL t(titleTable(), mask);
        EXPECT_TRUE(lv->PURGETITEL(t));
        EXPECT_EQ(t.IHOWMANY(), 0);
    }

    // The transfer with reset: positions without quantity go, then the
    // titles left without positions.
    std::filesystem::remove(posTable());
    std::filesystem::remove(posIndex());
    std::filesystem::remove(titleTable());
    titles({"01", "0101", "0102", "02"});
    positions({{"01010010 ", "000", "N", "", 9}, {"01020010 ", "000", "N", "", 9}, {"02  0010 ", "000", "N", "", 9}});
    // Two records for the same position must add up, and the one for 09  0010 matches no position.
    // 0102 and 02 get no record at all.
    quantities({{"01010010 ", 2}, {"01010010 ", 3}, {"09  0010 ", 1}});
    auto lv = openLv();
    LVTITEL t(titleTable(), mask);
    // The quantities lie in 0101; the parent title 01 counts them as its own.
    EXPECT_TRUE(t.TITELHASMASSEN("01", *lv->OMASSEN()));
    EXPECT_TRUE(t.TITELHASMASSEN("0101", *lv->OMASSEN()));
    EXPECT_FALSE(t.TITELHASMASSEN("0102", *lv->OMASSEN()));
    ASSERT_TRUE(lv->MASSEN2LV(*lv->OMASSEN(), t, true));
    // The stored 9 does not save the positions in 0102 and 02: only the quantity records decide.
    // Nor does the record for 09  0010 create a position.
    EXPECT_EQ(keys(*lv), (V{"01010010/000"}));
    ASSERT_TRUE(lv->SEEKPOS("01010010", "", "000"));
    // The sum 2 + 3 replaces the stored 9 and is not added to it.
    EXPECT_DOUBLE_EQ(lv->ODB()->getNumber("MENGE"), 5);
    V ozs;
    const LVTITEL reread(titleTable(), mask);
    for (const TITEL& x : reread.ATITEL()) ozs.push_back(x.OZ);
    EXPECT_EQ(ozs, (V{"01", "0101"}));
}
