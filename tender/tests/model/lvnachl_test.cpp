// Discounts and surcharges: kinds, the editor's list, the checks before
// saving, title maintenance, and the values, lines and print items.
#include "tender/model/lvnachl.h"

#include <QTreeWidget>

#include <cerrno>

#include "common/error.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "tender/model/titelsumme.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

// Runs the discount table LVNACHL on real files in a project folder. A test opens the table with
// open(), adds records with ADDNACHL for the bidder set in _XIBIETER, calls INITNACHLDATA where
// values are computed, and checks results either from the model or from the raw table through
// records(). DiscountList supplies the list view for the editor test. The last tests make file
// calls fail and check that the failure is reported.
class Discounts : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        titles({"01", "0101", "02"});
        list = std::make_unique<LVTITEL>(titleTable(), mask);
        // With both currencies equal, fixed amounts need no conversion until a test changes one of
        // them.
        pa._XCCURBASE = pa._XCCURCUR = "EUR";
    }
    std::unique_ptr<LVNACHL> open() {
        auto n = std::make_unique<LVNACHL>(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, *list);
        // A failed opening is reported here but does not stop the test, and the object is still
        // returned.
        EXPECT_EQ(n->_XSIRC, 0);
        return n;
    }
    // OZ|OZBIS|bidder of every live record, in record order.
    std::vector<std::string> records(LVNACHL& n) {
        std::vector<std::string> out;
        app::OXDBSERVER& db = *n.ODB();
        // Goes by record number and not by index order, so the expected lists follow the order of
        // adding. The walk moves the table's record pointer.
        for (std::uint32_t r = 1; r <= db.lastRec(); ++r)
            if (db.goTo(r) && !db.deleted())
                out.push_back(db.getString("OZ", true) + "|" + db.getString("OZBIS", true) + "|" +
                              std::to_string(static_cast<int>(db.getNumber("BIETER"))));
        return out;
    }
    // The titles the discounts are matched against: 01, 0101 and 02 exist, 0102 does not.
    std::unique_ptr<LVTITEL> list;
};

struct DiscountList {
    DiscountList() {
        gui::ensureApplication();
        res.kind = gui::Kind::ListView;
        res.name = "LVNACHL";
        lv = std::make_unique<gui::ListView>(nullptr, res, &widget);
    }
    gui::ControlResource res;
    QTreeWidget widget;
    // Declared after widget, so it is destroyed before the widget it was built on.
    std::unique_ptr<gui::ListView> lv;
};

using V = std::vector<std::string>;
// Positions in internal form: four places for the title, four for the number, and a last place
// that is blank here. P10 is position 0010 of title 0101.
const std::string P10 = "01010010 ", P20 = "01010020 ", P30 = "01010030 ", P40 = "01010040 ";

}  // namespace

TEST_F(Discounts, KindsAndTitleAndWholeBillValues) {
    auto n = open();
    // The arguments after the list view are start, end, whether the amount is fixed, the amount,
    // and the percentage. A lone title number makes a title entry, "0" an entry for the whole
    // bill, and two positions a range.
    n->ADDNACHL(nullptr, "0101", "", false, 0, -3);
    n->ADDNACHL(nullptr, "0", "", false, 0, -10);
    n->ADDNACHL(nullptr, "0", "", false, 0, 5);
    n->ADDNACHL(nullptr, "02", "", true, -50, 0);
    n->ADDNACHL(nullptr, P10, P30, false, 0, -10);
    // The kind follows from the record's numbers: 2 for a title, 3 for the whole bill, 1 for a
    // range of positions.
    EXPECT_EQ(n->NACHLTYPE(1), 2);
    EXPECT_EQ(n->NACHLTYPE(2), 3);
    EXPECT_EQ(n->NACHLTYPE(5), 1);
    // Sorts the five records into the three lists checked next; the value methods below are called
    // only after this.
    n->INITNACHLDATA();
    EXPECT_EQ(n->titleEntries().size(), 2u);
    EXPECT_EQ(n->totalEntries().size(), 2u);
    EXPECT_EQ(n->rangeEntries().size(), 1u);

    // -3 % on a title sum of 1000.00.
    EXPECT_DOUBLE_EQ(n->GETTITELNACHLVAL("0101", true, pa), 0.97);
    // The second argument picks what is asked for: true gives the percentage as a factor, 1 -
    // 3/100 = 0.97, and false gives the fixed amount, which is 0 for this purely percentual entry.
    EXPECT_DOUBLE_EQ(n->GETTITELNACHLVAL("0101", false, pa), 0);
    // Without an entry of its own a title gets the neutral factor 1; the discount of its sub-title
    // 0101 does not reach up to it.
    EXPECT_DOUBLE_EQ(n->GETTITELNACHLVAL("01", true, pa), 1);
    TITELSUMME sum("0101", "");
    sum._XFGP = 1000;
    auto item = n->GETTITELNACHLPRINT(sum, pa);
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(item->_XFVALUE, -30);
    EXPECT_EQ(item->_XCPROMPT, "Titel-Nachlaß 3.00% auf 1000.00 EUR");
    EXPECT_EQ(item->_XCOZ, mask.TITELOZINTERN2EXTERN("0101"));
    EXPECT_DOUBLE_EQ(sum._XFGP, 1000);  // printing changes no sum
    ASSERT_TRUE(n->GETTITELNACHLDATA(sum, pa));
    // Unlike the print call, this one changes the sum passed in: 1000 * 0.97 = 970.
    EXPECT_NEAR(sum._XFGP, 970, 1e-9);

    // Whole bill: -10 then +5 on 100.
    TITELSUMME total("", "Gesamtsumme");
    total._XFGP = 100;
    ASSERT_TRUE(n->GETGESAMTNACHLDATA(total));
    // The entries apply one after the other: 100 * 0.9 = 90, then 90 * 1.05 = 94.5. Adding up the
    // percentages would give 95.
    EXPECT_NEAR(total._XFGP, 94.5, 1e-9);
    TITELSUMME withLines("", "");
    withLines._XFGP = 100;
    const auto lines = n->GETGESAMTNACHL(withLines);
    // Two lines for each entry, the discount and then the sum it leaves: 90 after the first, 94.5
    // after the second.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].first, "Nachlaß 10.00%");
    EXPECT_NEAR(lines[1].second, 90, 1e-9);
    EXPECT_EQ(lines[2].first, "Zuschlag 5.00%");
    EXPECT_NEAR(lines[3].second, 94.5, 1e-9);
    auto whole = n->GETGESAMTNACHLPRINT(200, pa);
    ASSERT_TRUE(whole);
    // The print item speaks of the first whole-bill entry, 10 % of 200, and leaves the surcharge
    // out.
    EXPECT_EQ(whole->_XCPROMPT, "Gesamt-Nachlaß 10.00%");
    EXPECT_DOUBLE_EQ(whole->_XFVALUE, -20);

    // A fixed amount in DEM billed in EUR; the filter leaves it out.
    pa._XCCURBASE = "DEM";
    // Converted at the fixed rate of 1.95583 DEM to the euro and rounded to cents: -50 / 1.95583 =
    // -25.56.
    EXPECT_DOUBLE_EQ(n->GETTITELNACHLVAL("02", false, pa), -25.56);
    // 4 is the record number of the entry for title 02, the fourth one added.
    n->_XAFILTER = {4};
    EXPECT_DOUBLE_EQ(n->GETTITELNACHLVAL("02", false, pa), 0);
    // P20 lies inside the range P10 to P30 and gets 1 - 10/100; P40 lies behind it and stays at 1.
    EXPECT_DOUBLE_EQ(n->GETPOSNACHLFAKTOR(P20), 0.9);
    EXPECT_DOUBLE_EQ(n->GETPOSNACHLFAKTOR(P40), 1);
}

TEST_F(Discounts, RangeLinesAndPrintItems) {
    auto n = open();
    n->ADDNACHL(nullptr, P10, P30, false, 0, -10);
    n->ADDNACHL(nullptr, P40, P40, true, -5, 0);
    n->INITNACHLDATA();
    // The caller keeps both sums between calls: range collects the positions of the current range,
    // enclosing is the surrounding sum that the discount is taken from at the end of the range.
    // Positions must therefore be passed in bill order.
    TITELSUMME range, enclosing;
    enclosing._XFGP = 1000;
    EXPECT_TRUE(n->GETPOSNACHL(P10, 100, range, enclosing).empty());
    EXPECT_DOUBLE_EQ(range._XFGP, 100);
    EXPECT_TRUE(n->GETPOSNACHL(P20, 200, range, enclosing).empty());
    EXPECT_DOUBLE_EQ(range._XFGP, 300);
    auto lines = n->GETPOSNACHL(P30, 300, range, enclosing);
    const std::string caption = "Zwischensumme Pos. " + common::trimSpaces(mask.OZINTERN2EXTERN(P10)) + "-" +
                                common::trimSpaces(mask.OZINTERN2EXTERN(P30));
    // The last position closes the range: 100 + 200 + 300 = 600, the discount of 60, and the 540
    // left. The same 60 comes off enclosing, 1000 - 60 = 940.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (NACHLLINE{caption, 600}));
    EXPECT_EQ(lines[1], (NACHLLINE{"Nachlaß 10.00%", -60}));
    EXPECT_EQ(lines[2], (NACHLLINE{caption, 540}));
    EXPECT_DOUBLE_EQ(enclosing._XFGP, 940);
    // A range of one position gives its lines at once.
    lines = n->GETPOSNACHL(P40, 80, range, enclosing);
    ASSERT_EQ(lines.size(), 3u);
    // Just 80, so the 600 of the range before has not been carried over.
    EXPECT_DOUBLE_EQ(lines[0].second, 80);
    EXPECT_EQ(lines[1], (NACHLLINE{"Nachlaß ", -5}));
    EXPECT_DOUBLE_EQ(lines[2].second, 75);
    EXPECT_DOUBLE_EQ(enclosing._XFGP, 935);
    // A position outside the ranges gives no lines, whatever the sums hold.
    EXPECT_TRUE(n->GETPOSNACHL("01020010 ", 50, range, enclosing).empty());

    // The print item stands for one position and does not wait for the end of the range: P20 lies
    // in the middle, and 10 % of its own 200 is -20.
    auto item = n->GETPOSNACHLPRINT(P20, 200, pa);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->_XCPROMPT, "Positions-Nachlaß 10.00% auf 200.00 EUR");
    EXPECT_DOUBLE_EQ(item->_XFVALUE, -20);
    EXPECT_FALSE(n->GETPOSNACHLPRINT("02  0010 ", 10, pa));
}

TEST_F(Discounts, ChecksBeforeSaving) {
    auto n = open();
    n->ADDNACHL(nullptr, P20, P30, false, 0, -10);   // record 1
    n->ADDNACHL(nullptr, "0101", "", false, 0, -3);  // record 2
    n->_XIBIETER = 7;
    n->ADDNACHL(nullptr, P10, P40, false, 0, -1);  // another bidder's range: record 3
    n->ADDNACHL(nullptr, "02", "", false, 0, -1);
    n->_XIBIETER = 0;
    // A refusal returns the range in the way, in external form, and not just a yes or no.
    const std::string conflict = mask.OZINTERN2EXTERN(P20) + "-" + mask.OZINTERN2EXTERN(P30);
    struct Case {
        std::string from, to;
        // Record number of the entry being edited, which must not collide with itself; 0 stands
        // for a new entry.
        std::uint32_t edited;
        bool refused;
    } cases[] = {
        {P10, P20, 0, true},   // end inside
        {P30, P40, 0, true},   // start inside
        {P10, P40, 0, true},   // encloses the range
        {P20, P20, 0, true},   // one position inside
        {P10, P10, 0, false},  // before it
        {P40, P40, 0, false},  // after it
        {P10, P40, 1, false},  // editing that range itself
    };
    // Bidder 7's range P10 to P40 overlaps all of these cases, so the accepted ones also show that
    // another bidder's ranges do not count.
    for (const Case& c : cases)
        EXPECT_EQ(n->CHECKNACHLPOS(c.edited, c.from, c.to), c.refused ? conflict : "") << c.from << c.to << c.edited;
    EXPECT_EQ(n->CHECKNACHL(0, "0101"), "Dieser Nachlass existiert bereits.");
    // Record 2 is the entry for 0101 itself, so saving it again is no duplicate.
    EXPECT_EQ(n->CHECKNACHL(2, "0101"), "");
    EXPECT_EQ(n->CHECKNACHL(0, "02"), "");  // only another bidder's
    EXPECT_EQ(n->CHECKNACHL(0, "0"), "");
    EXPECT_TRUE(LVNACHL::OZBETWEEN(P20, P10, P30));
    EXPECT_FALSE(LVNACHL::OZBETWEEN(P40, P10, P30));
}

TEST_F(Discounts, NextRangeStart) {
    positions({{P10}, {P20}, {P20, "001"}, {P30}});
    auto lv = openLv();
    auto n = open();
    // Starts on a sub-position in the middle of the table, so that the last check can show that
    // the search puts the record pointer back.
    lv->SEEKPOS(P20, "", "001");
    const std::uint32_t rec = lv->ODB()->recNo();
    EXPECT_EQ(n->NEXTPOSNACHLOZ(*lv->ODB()), mask.OZINTERN2EXTERN(P10));
    n->_XIBIETER = 2;
    n->ADDNACHL(nullptr, P10, P20, false, 0, -1);
    // The first position not covered by a range of the current bidder: P10 to P20 is taken, and
    // the sub-position of P20 is not offered either.
    EXPECT_EQ(n->NEXTPOSNACHLOZ(*lv->ODB()), mask.OZINTERN2EXTERN(P30));
    n->ADDNACHL(nullptr, P30, P30, false, 0, -1);
    // With all positions covered there is no start to propose, and the result is empty.
    EXPECT_EQ(n->NEXTPOSNACHLOZ(*lv->ODB()), "");
    EXPECT_EQ(lv->ODB()->recNo(), rec);
}

TEST_F(Discounts, ListFillAddAndDelete) {
    auto n = open();
    n->ADDNACHL(nullptr, "02", "", false, 0, -2);
    n->ADDNACHL(nullptr, "0", "", true, -40, 0);
    n->ADDNACHL(nullptr, "0102", "", false, 0, -1);  // its title is not in the table
    n->ADDNACHL(nullptr, P10, P20, false, 0, -5);
    // One entry of another bidder, which must stay in the table and out of the list.
    n->_XIBIETER = 4;
    n->ADDNACHL(nullptr, "01", "", false, 0, -9);
    n->_XIBIETER = 0;
    DiscountList d;
    gui::ListView& lv = *d.lv;
    n->SETUPLV(lv, pa);
    EXPECT_EQ(lv.columnCount(), 4);
    EXPECT_EQ(lv.column(4).caption, "Wert [EUR]");
    n->NACHL2LV(lv);
    // The orphan went and the table was packed.
    EXPECT_EQ(records(*n), (V{"02||0", "0||0", "01010010|01010020|0", "01||4"}));
    // Three of the five records: the orphan is gone and bidder 4's entry is not listed. The rows
    // follow the numbers and not the order of adding: the whole bill, the range in 0101, then
    // title 02.
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.text(1, "NACHL_OZ"), " ");
    EXPECT_EQ(lv.text(1, "NACHL_TITEL"), "Gesamtsumme");
    EXPECT_EQ(lv.text(1, "NACHL_FIX"), "-40.00");
    EXPECT_EQ(lv.text(2, "NACHL_TITEL"), "Positionen");
    EXPECT_EQ(lv.text(3, "NACHL_TITEL"), "Titel 02");
    EXPECT_EQ(lv.text(3, "NACHL_PROZENT"), "-2.00");
    EXPECT_EQ(lv.currentItemNo(), 3);

    // Given a list view, ADDNACHL also inserts the row at its sorted place, before the range in
    // the same title, and selects it.
    n->ADDNACHL(&lv, "0101", "", false, 0, -3);
    ASSERT_EQ(lv.itemCount(), 4);
    EXPECT_EQ(lv.text(2, "NACHL_TITEL"), "Titel 0101");
    EXPECT_EQ(lv.currentItemNo(), 2);

    // Two selected: only the first goes, the one before it is selected.
    lv.setCurrentItemNo(2);
    lv.selectItem(4);
    ASSERT_TRUE(n->DELETENACHLBYLVITEM(lv));
    EXPECT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{1}));
    // Row and record went together: the table is back to its state before 0101 was added.
    EXPECT_EQ(records(*n), (V{"02||0", "0||0", "01010010|01010020|0", "01||4"}));
    lv.deselectAll();
    // Without a selection nothing is deleted and the call says so.
    EXPECT_FALSE(n->DELETENACHLBYLVITEM(lv));

    DiscountList f;
    n->SETUPLV(*f.lv, pa, true);
    EXPECT_EQ(f.lv->columnCount(), 3);
    // Takes only the fixed amounts, here the -40 on the whole bill, into a list set up without the
    // fourth column.
    n->FIXNACHL2LV(*f.lv);
    EXPECT_EQ(f.lv->itemCount(), 1);
}

TEST_F(Discounts, TitleMaintenanceCopyAndBidderReset) {
    auto n = open();
    n->ADDNACHL(nullptr, "01", "", false, 0, -1);
    n->ADDNACHL(nullptr, "0101", "", false, 0, -1);
    n->ADDNACHL(nullptr, P10, P20, false, 0, -1);
    n->ADDNACHL(nullptr, "02", "", false, 0, -1);
    n->_XIBIETER = 5;
    n->ADDNACHL(nullptr, "02", "", false, 0, -2);
    n->_XIBIETER = 0;

    // A run of exact renamings moves each record once.
    EXPECT_TRUE(n->RENAMETITELEXACT("02", "03"));
    // Without the memory in _XARECSDONE the records just moved to 03 would move on to 04. The
    // entries of both bidders are renamed.
    EXPECT_TRUE(n->RENAMETITELEXACT("03", "04"));
    EXPECT_EQ(records(*n), (V{"01||0", "0101||0", "01010010|01010020|0", "03||0", "03||5"}));
    // Ends the run: cleared, the list no longer holds back records that were already moved.
    n->_XARECSDONE.clear();
    // In contrast to the exact form this also renames what lies below the title, here both ends of
    // the range in 0101.
    n->RENAMETITEL("0101", "0102");
    EXPECT_EQ(records(*n), (V{"01||0", "0102||0", "01020010|01020020|0", "03||0", "03||5"}));
    // Takes the title's entry with its sub-titles and ranges, so everything under 01 goes.
    n->DELETETITEL("01");
    EXPECT_EQ(records(*n), (V{"03||0", "03||5"}));

    // Copy of the planner's entries for a bidder.
    n->COPYDATA(*n->ODB(), 9);
    EXPECT_EQ(records(*n), (V{"03||0", "03||5", "03||9"}));

    // Emptying for an import touches only the current bidder.
    n->_XIBIETER = 5;
    n->INITNACHLDATA(true);
    EXPECT_TRUE(n->titleEntries().empty());
    EXPECT_EQ(records(*n), (V{"03||0", "03||9"}));
    n->_XIBIETER = 0;
    // The second flag closes the table after loading: the entries stay usable while ODB() is null.
    n->INITNACHLDATA(false, true);
    EXPECT_EQ(n->titleEntries().size(), 1u);
    EXPECT_EQ(n->ODB(), nullptr);
}

namespace {

// Emptying for an import on a disk that fails at a write: the emptying
// ends as failed instead of walking on the record it could not write.
TEST_F(Discounts, EmptyingThatCannotWriteEndsAsFailed) {
    auto n = open();
    n->ADDNACHL(nullptr, "01", "", false, 0, -1);
    n->ADDNACHL(nullptr, "02", "", false, 0, -2);
    for (const int error : {ENOSPC, EIO}) {
        // Fails from the first counted call on and does not recover.
        tamo::fs::failCalls(error, 1, -1);
        const bool ok = n->INITNACHLDATA(true);
        // Cleared before the check, so that the next round and the closing of the table work on a
        // healthy disk again.
        tamo::fs::clearFault();
        EXPECT_FALSE(ok) << error;
    }
}

// The discounts' index built on a disk that fills from each call on: the
// table opens with it, or a box names the index and the reason.
TEST_F(Discounts, AnIndexThatCannotBeBuiltIsSaid) {
    {
        auto n = open();
        n->ADDNACHL(nullptr, "01", "", false, 0, -1);
    }
    tamo::gui::test::setFailureHandler([](const std::string&) {});
    long failed = 0, indexBoxes = 0;
    // Moves the first failing call one further each round, until an opening gets by without
    // reaching it; 500 only bounds the loop.
    for (long n = 1; n < 500; ++n) {
        // Without the file the opening has to build the index again, which is what the faults are
        // meant to hit.
        std::filesystem::remove(in("3__KXNACHL.NTX"));
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::gui::test::setFailureHandler([](const std::string&) {});
        tamo::fs::clearWriteFailure();
        tamo::fs::failCalls(ENOSPC, n, -1);
        std::unique_ptr<LVNACHL> opened;
        try {
            opened = std::make_unique<LVNACHL>(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, *list);
        } catch (const tamo::Error&) {
        }
        // Read before clearFault(), while the count still belongs to this opening.
        const long injected = tamo::fs::faultsInjected();
        tamo::fs::clearFault();
        if (injected == 0) {
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->_XSIRC, 0);
            break;
        }
        ++failed;
        // Not each failed call spoils the opening; if the table came up with its index there is
        // nothing to report.
        if (opened && opened->_XSIRC == 0) continue;
        const auto& boxes = tamo::gui::test::shownBoxes();
        ASSERT_FALSE(boxes.empty()) << "call " << n << " failed without a word";
        EXPECT_NE(boxes[0].text.find(in("3__KXNACHL.NTX")), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("Der Datenträger ist voll."), std::string::npos) << boxes[0].text;
        ++indexBoxes;
    }
    // Guards against a loop that passes because no fault was hit or no box was ever checked.
    EXPECT_GT(failed, 0);
    EXPECT_GT(indexBoxes, 0);
}

// The discounts' index found stale on opening (a record it misses) is built
// anew; on a disk that fills up, and with one I/O error, at each call in
// turn: the table opens with it, or the opening fails with a box that names
// the index and the reason.
TEST_F(Discounts, AStaleIndexThatCannotBeRebuiltIsSaid) {
    {
        auto n = open();
        // This record goes in through LVNACHL and so into the index.
        n->ADDNACHL(nullptr, "02", "", false, 0, -1);
    }
    {
        // The bare table knows nothing of the index, so record 2 is missing there. The block above
        // has closed its table first, as this opening is exclusive.
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXNACHL.DBF"), dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank() && t.putString("OZ", "01") && t.commit());
    }
    namespace fl = testsupport::faultloop_detail;
    const fl::Files kept = fl::snapshot(project.string());
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0;
        for (long n = 1; n < 500; ++n) {
            // Each round starts from the same stale index; a round that succeeded has already
            // repaired it.
            fl::restore(project.string(), kept);
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                arm();
                LVNACHL opened(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, *list);
                if (opened._XSIRC != 0 || opened.ODB()->indexCount() != 1) return false;
                opened.ODB()->goTop();
                // "01" is the second record and the first key, so it comes up at the top only if
                // the rebuilt index contains it.
                return opened.ODB()->getString("OZ", true) == "01";
            });
            // The call number lies past the last call of the opening, so this run was undisturbed
            // and has to succeed.
            if (!run.faulted) {
                EXPECT_TRUE(run.ok) << run.said;
                break;
            }
            if (run.ok) continue;
            ++failed;
            EXPECT_NE(run.said.find(in("3__KXNACHL.NTX")), std::string::npos) << "call " << n << ": " << run.said;
            EXPECT_NE(run.said.find(reason), std::string::npos) << "call " << n << ": " << run.said;
        }
        EXPECT_GT(failed, 0);
    }
}

}  // namespace
