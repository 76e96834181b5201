// The Excel import of a bidder's offer on a small revision with one bidder
// whose columns hold 7 everywhere and title sums 50 and total 100: the
// question whether to clear the prices, positions with and without an
// LB/UB part, sub-description rows, title sums, currency conversion, warning
// rows and the import window's buttons. Tables are read back with dbfread.
#include "tender/excelimport/kxxlbieterimp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/values/oysetup.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/excelimport/excelimportdlg.h"
#include "tender/excelimport/imp.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxtables.h"
#include "tender/tests/excelimport/testenv.h"
#include "tender/tests/kxreptable_testutil.h"
#include "testsupport/faultloop.h"

using tamo::tender::IMP;
using tamo::tender::KXXLBIETERIMP;
using tamo::tender::KXXLIMP;

namespace {

namespace gt = tamo::gui::test;

// Expected values are compared as the exact text that dbfRows returns, so the number of decimals
// counts as well. The fixture writes the starting values with tamo::dbf and leaves the import
// itself to the tests.
class BieterImportTest : public excelimport_test::LvImportEnv {
protected:
    // Positions 1.1.10 (blank code), 1.1.20 (only "LB 00") and 1.1.30 (only
    // a sub-description); bidder 1 with 7 in every price, title sums 50 and
    // the total 100.
    void bieterRevision() {
        // ASSERT_* needs a void function and on failure leaves only this helper, so the calling
        // test would go on. The tables come first, then the two structure checks for bidder 1, and
        // only then the loops that write the columns ending in _1.
        revision();
        tender_test::PosRow lb{.oz = "01010020"};
        lb.lbub = "LB 00";
        tender_test::PosRow ub{.oz = "01010030"};
        ub.lbub = "UB 01";
        positions({lb, ub});
        const tamo::tender::KXBIETERFIELDS bidder(1);
        ASSERT_TRUE(bidder.CHECKLVSTRUCTURE(posTable()));
        ASSERT_TRUE(bidder.CHECKLVSTRUCTSTRUCTURE(titleTable()));
        {
            // The block ends this exclusive open and frees the name t for the title table below.
            tamo::dbf::Table t;
            ASSERT_TRUE(t.open(posTable(), tamo::dbf::Share::Exclusive));
            for (std::uint32_t rec = 1; rec <= t.lastRec(); ++rec) {
                ASSERT_TRUE(t.goTo(rec));
                for (const char* f : {"EP1_1", "EP2_1", "EP3_1", "EP4_1", "EP_1", "GB_1"})
                    EXPECT_TRUE(t.putNumber(f, 7));
            }
        }
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(titleTable(), tamo::dbf::Share::Exclusive));
        for (std::uint32_t rec = 1; rec <= t.lastRec(); ++rec) {
            ASSERT_TRUE(t.goTo(rec));
            EXPECT_TRUE(t.putNumber("GB_1", 50));
            // Only the first record, title 01, gets a total. Title 0101 keeps an empty GBT_1,
            // which the expected rows show as "-".
            if (rec == 1) {
                EXPECT_TRUE(t.putNumber("GBT_1", 100));
            }
        }
    }
    // The column order has to stay the same as the one bieterPos joins, since whole rows are
    // compared as one string.
    std::vector<std::string> bidderPositions() {
        return dbfRows(posTable(), "OZ,LB_UB,EP1_1,EP2_1,EP3_1,EP4_1,EP_1,GB_1");
    }
    std::vector<std::string> bidderTitles() { return dbfRows(titleTable(), "OZ,GB_1,GBT_1"); }
};

// A position's bidder columns as dbfread shows them.
std::string bieterPos(const char* oz, const char* lbub, const char* ep1, const char* ep, const char* gb,
                      const char* rest = nullptr) {
    // Without rest, EP2 to EP4 repeat ep1. So ("01010010", "", "0.00", "2.00", "20.00") gives
    // '01010010'|''|0.00|0.00|0.00|0.00|2.00|20.00. The case that imports EP1 alone has to pass
    // rest, because there EP1 differs from the other three.
    const std::string r = rest ? rest : ep1;
    return std::string("'") + oz + "'|'" + lbub + "'|" + ep1 + "|" + r + "|" + r + "|" + r + "|" + ep + "|" + gb;
}
// The rows stand in the order of the table. Cases reuse single elements for the positions they
// expect unchanged, so index 0 is 1.1.10, 1 is 1.1.20 and 2 is 1.1.30.
const std::vector<std::string> kBieterUntouched = {bieterPos("01010010", "", "7.00", "7.00", "7.00"),
                                                   bieterPos("01010020", "LB 00", "7.00", "7.00", "7.00"),
                                                   bieterPos("01010030", "UB 01", "7.00", "7.00", "7.00")};
const std::vector<std::string> kBieterTitlesKept = {"'01'|50.00|100.00", "'0101'|50.00|-"};

// Every case runs on freshly filled tables and checks the return value, the row images, the error
// texts, the boxes shown and finally the stored rows.
TEST_F(BieterImportTest, BidderPriceImportCases) {
    const int O = KXXLIMP::KFIELDOZ, P = KXXLIMP::KFIELDEP, P1 = KXXLIMP::KFIELDEP1, G = KXXLIMP::KFIELDGB;
    // The field name is padded to 20 characters before the colon, and "<Import>" stands where a
    // cell message would name its field.
    const std::string err = "Fehler : <Import>            : ";
    // images holds one entry per sheet row, while errors holds a text only for the rows that end
    // in KIMPORTERROR. Since errors is last and has a default, cases without an error leave it
    // out.
    struct Case {
        const char* name;
        std::vector<int> fields;
        std::vector<excelimport_test::LvImpRow> rows;
        bool warnings;
        std::string currency;  // "" cancels the dialog
        int deleteAnswer;      // 0: not asked
        bool returned;
        std::vector<std::string> positions;
        std::vector<std::string> titles;
        std::vector<int> images;
        std::vector<std::string> errors = {};
    };
    // A zero counts differently by row and switch. With warnings on, a position's EP 0 is written
    // as 0.00, but a title's GB 0 leaves its 50.00. With warnings off the zero price is no row to
    // take, so the delete question does not come up. The DEM case divides by the fixed rate:
    // 1.95583 / 1.95583 = 1.00, and only EP1 changes because only P1 is read.
    const std::vector<Case> cases = {
        {"Yes leaves every other position, title and the total at 0",
         {P, G},
         {{{O, "1.1.10"}, {P, "2"}, {G, "20"}}},
         false,
         "EUR",
         tamo::gui::IDYES,
         true,
         {bieterPos("01010010", "", "0.00", "2.00", "20.00"), bieterPos("01010020", "LB 00", "0.00", "0.00", "0.00"),
          bieterPos("01010030", "UB 01", "0.00", "0.00", "0.00")},
         {"'01'|0.00|0.00", "'0101'|0.00|-"},
         {IMP::KIMPORTOK}},
        {"No keeps the earlier values; a title's GB 0 keeps its sum, its EP is ignored",
         {P, G},
         {{{O, "1"}, {P, "5"}, {G, "0"}}, {{O, "1.1"}, {G, "30"}}},
         true,
         "EUR",
         tamo::gui::IDNO,
         true,
         kBieterUntouched,
         {"'01'|50.00|100.00", "'0101'|30.00|-"},
         {IMP::KIMPORTOK, IMP::KIMPORTOK}},
        {"a position only with LB 00 gets its price, one only as sub-description is not found",
         {P},
         {{{O, "1.1.20"}, {P, "4"}}, {{O, "1.1.30"}, {P, "4"}}},
         false,
         "EUR",
         tamo::gui::IDNO,
         true,
         {kBieterUntouched[0], bieterPos("01010020", "LB 00", "7.00", "4.00", "7.00"), kBieterUntouched[2]},
         kBieterTitlesKept,
         {IMP::KIMPORTOK, IMP::KIMPORTERROR},
         {err + "Ordnungszahl  1. 1.  30 nicht gefunden."}},
        {"UB in capitals is refused even for an existing position, ub is not",
         {P},
         {{{O, "1.1.10-UB 01"}, {P, "4"}}, {{O, "1.1.10-ub 01"}, {P, "6"}}},
         false,
         "EUR",
         tamo::gui::IDNO,
         true,
         {bieterPos("01010010", "", "7.00", "6.00", "7.00"), kBieterUntouched[1], kBieterUntouched[2]},
         kBieterTitlesKept,
         {IMP::KIMPORTERROR, IMP::KIMPORTOK},
         {err + "Position ist eine Unterbeschreibung."}},
        {"DEM into base EUR: 1.95583 is stored as 1.00",
         {P1},
         {{{O, "1.1.10"}, {P1, "1.95583"}}},
         false,
         "DEM",
         tamo::gui::IDNO,
         true,
         {bieterPos("01010010", "", "1.00", "7.00", "7.00", "7.00"), kBieterUntouched[1], kBieterUntouched[2]},
         kBieterTitlesKept,
         {IMP::KIMPORTOK}},
        // With no row to take, nothing is asked or changed; a box says so.
        {"a zero price is left out without warnings",
         {P},
         {{{O, "1.1.10"}, {P, "0"}}},
         false,
         "EUR",
         0,
         true,
         kBieterUntouched,
         kBieterTitlesKept,
         {IMP::KIMPORTNONE}},
        {"a sheet of unknown positions takes nothing, also after Yes would have cleared",
         {P},
         {{{O, "1.1.40"}, {P, "4"}}},
         false,
         "EUR",
         0,
         true,
         kBieterUntouched,
         kBieterTitlesKept,
         {IMP::KIMPORTERROR},
         {err + "Ordnungszahl  1. 1.  40 nicht gefunden."}},
        {"a zero price is written with warnings",
         {P},
         {{{O, "1.1.10"}, {P, "0"}}},
         true,
         "EUR",
         tamo::gui::IDNO,
         true,
         {bieterPos("01010010", "", "7.00", "0.00", "7.00"), kBieterUntouched[1], kBieterUntouched[2]},
         kBieterTitlesKept,
         {IMP::KIMPORTOK}},
        {"a cancelled currency dialog changes nothing",
         {P},
         {{{O, "1.1.10"}, {P, "3"}}},
         false,
         "",
         0,
         false,
         kBieterUntouched,
         kBieterTitlesKept,
         {IMP::KIMPORTNONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes and answers left by the case before would spoil the counts below. The currency
        // counter belongs to the fixture and is set back separately.
        gt::reset();
        currencyAsked = 0;
        bieterRevision();
        answerCurrency(c.currency);
        // An answer is queued only where the question is expected; the pendingAnswers check at the
        // end of the loop then fails if the question never came.
        if (c.deleteAnswer) gt::queueAnswer(c.deleteAnswer);
        // No delete question but a true result means the import ran and found nothing to take,
        // which ends in one box to confirm. The cancelled currency dialog also has deleteAnswer 0
        // but returns false, so no OK is queued for it.
        const bool nothing = !c.deleteAnswer && c.returned;
        if (nothing) gt::queueAnswer(tamo::gui::IDOK);
        {
            KXXLBIETERIMP imp;
            // Number 1 has to match the _1 columns filled by bieterRevision.
            imp._XOBIETERFIELDS = std::make_shared<tamo::tender::KXBIETERFIELDS>(1);
            imp.INIT();
            ASSERT_EQ(imp._XSIRC, 0);
            excelimport_test::LvImpListOwner owner;
            auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
            read(imp, lv, c.fields, c.rows);
            EXPECT_EQ(imp.IMPORTDATA(lv, c.warnings), c.returned);
            EXPECT_EQ(images(lv), c.images);
            // The currency is asked once in every case, even when it is cancelled or no row can be
            // taken, so that question does not depend on the rows.
            EXPECT_EQ(currencyAsked, 1);
            std::vector<std::string> errors;
            // List items are counted from 1.
            for (int i = 1; i <= lv.itemCount(); ++i) {
                if (lv.itemRef(i)->image != IMP::KIMPORTERROR) continue;
                const auto messages = tamo::tender::impMessages(*lv.itemRef(i));
                ASSERT_FALSE(messages.empty());
                // A row can carry several messages; the last one is compared as the reason for its
                // error image.
                errors.push_back(messages.back().second);
            }
            EXPECT_EQ(errors, c.errors);
            // Only the first box is examined, so the delete question has to come before any other
            // box of the import.
            if (c.deleteAnswer) {
                ASSERT_FALSE(gt::shownBoxes().empty());
                EXPECT_EQ(gt::shownBoxes().front().text, "Bestehende Angebotspreise löschen ?");
                EXPECT_FALSE(gt::shownBoxes().front().flags & tamo::gui::MB_DEFBUTTON2) << "Yes is preselected";
            }
            if (nothing) {
                ASSERT_EQ(gt::shownBoxes().size(), 1u);
                // rfind with position 0 matches only at the start, so the rest of the box text is
                // left open.
                EXPECT_EQ(gt::shownBoxes().front().text.rfind("Die Datei wurde gelesen, es wurde keine Position", 0),
                          0u);
            }
            // The import lets go of its tables before they are read back from disk below.
            imp.DESTROY();
        }
        EXPECT_EQ(bidderPositions(), c.positions);
        EXPECT_EQ(bidderTitles(), c.titles);
        EXPECT_EQ(gt::pendingAnswers(), 0);
    }
}

// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error, with the bidder's prices emptied first and without: the
// bill stays wholly as it was or is wholly priced, and the box names the
// file and why.
TEST_F(BieterImportTest, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    const int O = KXXLIMP::KFIELDOZ, P = KXXLIMP::KFIELDEP, G = KXXLIMP::KFIELDGB;
    bieterRevision();
    answerCurrency("EUR");
    {
        // One import is opened and closed before the loop, so that whatever a first INIT sets up
        // is already there when the writes start to fail.
        KXXLBIETERIMP opened;
        opened._XOBIETERFIELDS = std::make_shared<tamo::tender::KXBIETERFIELDS>(1);
        opened.INIT();
        ASSERT_EQ(opened._XSIRC, 0);
        opened.DESTROY();
    }
    // The empty handler swallows the test driver's own failure reports during the fault runs.
    gt::setFailureHandler([](const std::string&) {});
    for (const int deleteFirst : {tamo::gui::IDYES, tamo::gui::IDNO}) {
        const std::string service = std::string("Excel import of bidder prices (") +
                                    (deleteFirst == tamo::gui::IDYES ? "emptied first)" : "updated)");
        // The first function gives each import its bidder, the second reads the sheet and imports
        // it.
        importFaultLoop<KXXLBIETERIMP>(
            service, deleteFirst,
            [](KXXLBIETERIMP& imp) { imp._XOBIETERFIELDS = std::make_shared<tamo::tender::KXBIETERFIELDS>(1); },
            [&](KXXLBIETERIMP& imp, tamo::gui::ListView& lv) {
                // The three rows cover a position with EP and GB, a position with EP alone and a
                // title sum, so one import changes both the position and the title table.
                read(imp, lv, {P, G},
                     {{{O, "1.1.10"}, {P, "2"}, {G, "20"}}, {{O, "1.1.20"}, {P, "4"}}, {{O, "1.1"}, {G, "30"}}});
                return imp.IMPORTDATA(lv, true);
            });
    }
}

// The bidder fields are left unset here. INIT still succeeds, and it is IMPORTDATA that refuses.
TEST_F(BieterImportTest, WithoutABidderNothingIsAskedOrChanged) {
    bieterRevision();
    KXXLBIETERIMP imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    excelimport_test::LvImpListOwner owner;
    auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
    read(imp, lv, {KXXLIMP::KFIELDEP}, {{{KXXLIMP::KFIELDOZ, "1.1.10"}, {KXXLIMP::KFIELDEP, "3"}}});
    // A valid currency is ready, so the false result cannot come from a cancelled dialog; the
    // counter below shows it was not even asked.
    answerCurrency("EUR");
    EXPECT_FALSE(imp.IMPORTDATA(lv, false));
    EXPECT_EQ(currencyAsked, 0);
    EXPECT_TRUE(gt::shownBoxes().empty());
    imp.DESTROY();
    EXPECT_EQ(bidderPositions(), kBieterUntouched);
}

TEST_F(BieterImportTest, OffersItsFieldsAndTheWindowHidesTheEditorButtons) {
    auto imp = std::make_shared<KXXLBIETERIMP>();
    imp->INIT();
    ASSERT_EQ(imp->_XSIRC, 0);
    EXPECT_EQ(imp->_XCIMPNAME, "Kalkumax Bieter Excel-Import");
    // Only one field is configured from the start, in column A. The price fields wait in the free
    // list, in the order compared below.
    ASSERT_EQ(imp->_XOIMPFIELDS.IHOWMANYFIELDS(), 1);
    EXPECT_EQ(imp->_XOIMPFIELDS._XAFIELDS.front()->_XCCOL, "A");
    std::vector<std::string> free;
    for (const auto& f : imp->_XOFREEFIELDS._XAFIELDS) free.push_back(f->_XCHEADER);
    EXPECT_EQ(free, (std::vector<std::string>{"EP1", "EP2", "EP3", "EP4", "EP", "GB"}));

    // Both tables are put in place before the import window is built.
    ASSERT_TRUE(tamo::tender::CHECK_KXREVS(in("KXREVS.DBF")));
    ASSERT_TRUE(kxrep_test::writeEmptyReportTable(setup->CPROF()));
    tamo::tender::EXCELIMPORTDIALOG d(nullptr, imp);
    EXPECT_FALSE(d.control("PBLV")->isVisible());
    EXPECT_FALSE(d.control("PBLVNEW")->isVisible());
    EXPECT_TRUE(d.control("PBIMPORT")->isVisible());
    gt::reset();
    imp->DESTROY();
}

}  // namespace
