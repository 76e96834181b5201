// The Excel import of bill-of-quantities positions on a small revision:
// which fields reach a found or a new position, the titles it creates, the
// long-text wrapping, the currency conversion, the question whether to empty
// the bill first and the rows it leaves out. The tables are read back with a
// reader that is not ours (dbfread).
#include "tender/excelimport/kxxllvimp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/views_testutil.h"
#include "app/tests/workbook_readback.h"
#include "app/values/oysetup.h"
#include "common/tenderlink.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/excelimport/testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using excelimport_test::LvImpListOwner;
using excelimport_test::LvImpRow;
using tamo::tender::IMP;
using tamo::tender::KXXLIMP;
using tamo::tender::KXXLLVIMP;

namespace {

namespace gt = tamo::gui::test;

// Runs KXXLLVIMP on a small revision whose bill starts with one position, 01010010, and compares
// the tables on disk with literal rows. Answers to the dialogs are queued before the import
// starts; INIT opens the revision, read() fills an adopted list view from rows given in the test,
// and IMPORTDATA writes what the list holds. The outcome is checked at three places: the image of
// the list rows, the boxes shown, and the tables. The later tests disturb the import by killing
// it, failing its writes or putting a link in a table's place, and look for a revision that is
// neither half written nor written elsewhere.
class LvImportTest : public excelimport_test::LvImportEnv {};

// A position as dbfread shows it (blank-padded fields come back trimmed, so
// the blank code reads as ''); texts as Python literals, an empty memo and a
// blank number as "-".
std::string lvImpPos(const std::string& oz, const std::string& kurz, const std::string& lang, const char* menge,
                     const std::string& einheit, const char* ep, const std::string& matcode, const std::string& dsp) {
    // Only the two memo texts pass through here. Quantity and price are inserted as given and
    // without quotes, so the caller decides between "-" for a blank number and "0.00" for a stored
    // zero, and the cases below depend on that difference.
    const auto memo = [](const std::string& text) { return text.empty() ? std::string("-") : "'" + text + "'"; };
    return "'" + oz + "'|''|'000'|" + memo(kurz) + "|" + memo(lang) + "|" + menge + "|'" + einheit + "'|" + ep + "|'" +
           matcode + "'|'" + dsp + "'";
}

// The position the revision starts with. Its last field is empty here, but an import that touches
// the position fills it with the short text, even if only the price was configured: the price
// cases expect 'Alt' there.
const std::string kLvImpOld = lvImpPos("01010010", "Alt", "Alt lang", "5.00", "m", "3.00", "M1", "");

// One table of cases on a freshly built revision for each, so no case sees the records of the one
// before. The whole position and title tables are compared, which also catches a record too many.
TEST_F(LvImportTest, PositionImportCases) {
    const int K = KXXLIMP::KFIELDKURZTEXT, L = KXXLIMP::KFIELDLANGTEXT, M = KXXLIMP::KFIELDMENGE,
              E = KXXLIMP::KFIELDEINHEIT, P = KXXLIMP::KFIELDEP, O = KXXLIMP::KFIELDOZ;
    // 120 characters wrap to 55 + 55 + 10, with a line break after the last piece as well.
    const std::string x55(55, 'x');
    struct Case {
        const char* name;
        // The fields chosen in addition to the OZ. The OZ is not listed, because INIT already puts
        // it among the import fields.
        std::vector<int> fields;
        // A field that is configured but missing from a row counts as empty, while a field that is
        // not configured stays out of the import altogether. With {K, M} configured, the new
        // position 2.3.10 without a quantity gets 0.00 as quantity but a blank price.
        std::vector<LvImpRow> rows;
        // Passed to IMPORTDATA as the choice to take rows with a warning too. It does not let
        // error rows through, as the case with "1.x" shows.
        bool warnings;
        std::string currency;  // "" cancels the dialog
        int deleteAnswer;      // 0: not asked
        bool returned;
        std::vector<std::string> positions;  // the whole table, record order
        std::vector<std::string> titles;
        // Number of quantity records left. The revision has one, and it goes only when the bill is
        // emptied with Yes.
        std::size_t quantities;
        // One image per list row, in list order. KIMPORTNONE marks a row that was not tried,
        // KIMPORTERROR one that was tried and refused.
        std::vector<int> images;
        // A text here also tells the loop to expect the closing box that counts the refused rows.
        // The default lets the other cases leave it out.
        std::string refusal = "";  // the message of a refused first row
    };
    // A position needs its title and the title above it, so the starting bill has both levels.
    const std::vector<std::string> oldTitles = {"'01'|'Titel 01'|''", "'0101'|'Titel 0101'|''"};
    // The OZ of a row is padded level by level to 2, 2 and 4 digits: 1.1.10 is found as 01010010,
    // and 2.3.10 becomes 02030010 under the titles 02 and 0203. New positions follow the old one
    // in record order. A refused row must leave no trace: after the unit "Stück" fails, there is
    // no 01010020, yet the next row is still written as 01010030.
    const std::vector<Case> cases = {
        {"an existing OZ overwrites only the configured fields",
         {K, M},
         {{{O, "1.1.10"}, {K, "Neu"}, {M, "7"}}},
         false,
         "EUR",
         tamo::gui::IDNO,
         true,
         {lvImpPos("01010010", "Neu", "Alt lang", "7.00", "m", "3.00", "M1", "Neu")},
         oldTitles,
         1,
         {IMP::KIMPORTOK}},
        {"a new OZ is appended with a blank code and sub-position 000, its short text as long text",
         {K},
         {{{O, "1.1.20"}, {K, "Kabel"}}},
         false,
         "EUR",
         tamo::gui::IDNO,
         true,
         {kLvImpOld, lvImpPos("01010020", "Kabel", "Kabel", "-", "", "-", "", "Kabel")},
         oldTitles,
         1,
         {IMP::KIMPORTOK}},
        {"a missing title and its parent are created empty, a later title row fills line 1, a filled one stays",
         {K, M},
         {{{O, "2.3.10"}, {K, "P"}}, {{O, "2.3"}, {K, "Titel neu"}}, {{O, "1.1"}, {K, "anders"}, {M, "9"}}},
         true,
         "EUR",
         tamo::gui::IDNO,
         true,
         {kLvImpOld, lvImpPos("02030010", "P", "P", "0.00", "", "-", "", "P")},
         {"'01'|'Titel 01'|''", "'0101'|'Titel 0101'|''", "'02'|''|''", "'0203'|'Titel neu'|''"},
         1,
         {IMP::KIMPORTOK, IMP::KIMPORTOK, IMP::KIMPORTOK}},
        {"a row with only the OZ, imported with warnings, empties texts and zeroes numbers",
         {K, L, M, E, P},
         {{{O, "1.1.10"}}},
         true,
         "EUR",
         tamo::gui::IDNO,
         true,
         {lvImpPos("01010010", "", "", "0.00", "", "0.00", "M1", "")},
         oldTitles,
         1,
         {IMP::KIMPORTOK}},
        {"a long text without blanks is wrapped at 55",
         {L},
         {{{O, "1.1.10"}, {L, std::string(120, 'x')}}},
         false,
         "EUR",
         tamo::gui::IDNO,
         true,
         {lvImpPos("01010010", "Alt", x55 + "\\r\\n" + x55 + "\\r\\n" + std::string(10, 'x') + "\\r\\n", "5.00", "m",
                   "3.00", "M1", "Alt")},
         oldTitles,
         1,
         {IMP::KIMPORTOK}},
        {"DEM into base EUR: 19.5583 becomes 10.00",
         {P},
         {{{O, "1.1.10"}, {P, "19.5583"}}},
         false,
         "DEM",
         tamo::gui::IDNO,
         true,
         {lvImpPos("01010010", "Alt", "Alt lang", "5.00", "m", "10.00", "M1", "Alt")},
         oldTitles,
         1,
         {IMP::KIMPORTOK}},
        {"equal currencies: 12,345 is rounded to 12.35",
         {P},
         {{{O, "1.1.10"}, {P, "12,345"}}},
         false,
         "EUR",
         tamo::gui::IDNO,
         true,
         {lvImpPos("01010010", "Alt", "Alt lang", "5.00", "m", "12.35", "M1", "Alt")},
         oldTitles,
         1,
         {IMP::KIMPORTOK}},
        {"Yes empties titles, positions and quantity records, discounts stay",
         {K},
         {{{O, "3.1.10"}, {K, "X"}}},
         false,
         "EUR",
         tamo::gui::IDYES,
         true,
         {lvImpPos("03010010", "X", "X", "-", "", "-", "", "X")},
         {"'03'|''|''", "'0301'|''|''"},
         0,
         {IMP::KIMPORTOK}},
        // With no row to take, nothing is asked.
        {"a warning row is left out with the check box off",
         {K},
         {{{O, "1.1.20"}}},
         false,
         "EUR",
         0,
         true,
         {kLvImpOld},
         oldTitles,
         1,
         {IMP::KIMPORTNONE}},
        {"an error row is left out also with warnings",
         {K},
         {{{O, "1.x"}, {K, "Y"}}},
         true,
         "EUR",
         0,
         true,
         {kLvImpOld},
         oldTitles,
         1,
         {IMP::KIMPORTNONE}},
        {"a cancelled currency dialog changes nothing",
         {K},
         {{{O, "1.1.20"}, {K, "Z"}}},
         false,
         "",
         0,
         false,
         {kLvImpOld},
         oldTitles,
         1,
         {IMP::KIMPORTNONE}},
        {"a unit longer than its field is refused and the row fails, the next row is written",
         {K, E},
         {{{O, "1.1.20"}, {K, "Rohr"}, {E, "Stück"}}, {{O, "1.1.30"}, {K, "Dose"}, {E, "St"}}},
         false,
         "EUR",
         tamo::gui::IDNO,
         true,
         {kLvImpOld, lvImpPos("01010030", "Dose", "Dose", "-", "St", "-", "", "Dose")},
         oldTitles,
         1,
         {IMP::KIMPORTERROR, IMP::KIMPORTOK},
         "Fehler : Einheit             : Der Eintrag ist zu lang für das Feld."},
        {"a title line longer than the title table holds is refused, the title is not created",
         {K},
         {{{O, "5"}, {K, std::string(41, 'T')}}},
         false,
         "EUR",
         0,
         true,
         {kLvImpOld},
         oldTitles,
         1,
         {IMP::KIMPORTERROR},
         "Fehler : Kurztext            : Der Eintrag ist zu lang für das Feld."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        // The counter belongs to the fixture and would otherwise add up over the cases, while the
        // check below wants exactly one question per case.
        currencyAsked = 0;
        revision();
        answerCurrency(c.currency);
        // Queued only where the question is expected. The order of the queue is the order of the
        // boxes: the question about emptying the bill comes before the box that closes the run.
        if (c.deleteAnswer) gt::queueAnswer(c.deleteAnswer);
        const bool failing = !c.refusal.empty();
        if (failing) gt::queueAnswer(tamo::gui::IDOK);
        // A run that takes no row and refuses none says so.
        const bool nothing = c.returned && !failing &&
                             std::find(c.images.begin(), c.images.end(), IMP::KIMPORTOK) == c.images.end();
        // At most one OK is queued per case. A refused row brings the box with the count instead,
        // and a cancelled currency dialog returns false without a closing box.
        if (nothing) gt::queueAnswer(tamo::gui::IDOK);
        {
            // The block ends the life of the import and its list before the tables are read back
            // from disk.
            KXXLLVIMP imp;
            imp.INIT();
            // A return code other than 0 means the revision could not be opened, and nothing after
            // this would be meaningful.
            ASSERT_EQ(imp._XSIRC, 0);
            LvImpListOwner owner;
            auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
            read(imp, lv, c.fields, c.rows);
            EXPECT_EQ(imp.IMPORTDATA(lv, c.warnings), c.returned);
            EXPECT_EQ(images(lv), c.images);
            // Holds for the cases without a usable row as well: the currency is asked before the
            // import finds that there is nothing to take.
            EXPECT_EQ(currencyAsked, 1);
            if (failing) {
                // List items count from 1, and in the cases with a refusal it is the first row
                // that fails. The last message is the one compared, so earlier messages on the row
                // do not matter.
                const auto messages = tamo::tender::impMessages(*lv.itemRef(1));
                ASSERT_FALSE(messages.empty());
                EXPECT_EQ(messages.back().second, c.refusal);
                ASSERT_FALSE(gt::shownBoxes().empty());
                EXPECT_EQ(gt::shownBoxes().back().text, "Nicht übernommene Datensätze: 1");
            }
            if (nothing) {
                ASSERT_FALSE(gt::shownBoxes().empty());
                // rfind with position 0 tests for a prefix; the rest of the box text is left open.
                EXPECT_EQ(gt::shownBoxes().back().text.rfind("Die Datei wurde gelesen, es wurde keine Position", 0),
                          0u);
            }
            imp.DESTROY();
        }
        EXPECT_EQ(positionRows(), c.positions);
        EXPECT_EQ(titleRows(), c.titles);
        EXPECT_EQ(records(maTable()), c.quantities);
        // This table keeps its one record in every case, also when Yes empties the bill.
        EXPECT_EQ(records(in("3__KXNACHL.DBF")), 1u);
        // An answer left over means that an expected box never came up.
        EXPECT_EQ(gt::pendingAnswers(), 0);
    }
}

// The import runs with DEM in the settings, so a conversion or a base currency taken from the
// table would show in the price or in _XCCURBASE.
TEST_F(LvImportTest, TheUkEditionAsksNoCurrencyAndOnlyRounds) {
    // The UK edition keeps its settings in a table of its own.
    setup->_XLUK = true;
    // The guard takes the flag back when the test ends, also when an ASSERT returns early.
    // Otherwise the setup object would stay switched to the UK edition.
    struct LvImpUkOff {
        tamo::app::OYSETUP& s;
        ~LvImpUkOff() { s._XLUK = false; }
    } ukOff{*setup};
    // The flag has to be set before this call, because the settings table checked here is the one
    // of the UK edition.
    ASSERT_TRUE(tamo::tender::CHECK_KXSET(in(tamo::tender::GETKXSET())));
    settings("DEM");
    // An answer is prepared although none should be needed. If the dialog did come up,
    // currencyAsked would show it.
    answerCurrency("DEM");
    gt::queueAnswer(tamo::gui::IDNO);
    {
        KXXLLVIMP imp;
        imp.INIT();
        ASSERT_EQ(imp._XSIRC, 0);
        LvImpListOwner owner;
        auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
        read(imp, lv, {KXXLIMP::KFIELDEP}, {{{KXXLIMP::KFIELDOZ, "1.1.10"}, {KXXLIMP::KFIELDEP, "12.345"}}});
        EXPECT_TRUE(imp.IMPORTDATA(lv, false));
        EXPECT_EQ(imp.OPA()->_XCCURBASE, "GBP");
        imp.DESTROY();
    }
    EXPECT_EQ(currencyAsked, 0);
    // 12.345 is rounded to 12.35 and not converted, and the untouched fields keep their values.
    EXPECT_EQ(positionRows(),
              (std::vector<std::string>{lvImpPos("01010010", "Alt", "Alt lang", "5.00", "m", "12.35", "M1", "Alt")}));
    // GBP held for this import only.
    EXPECT_EQ(tamo::tender::KXPROJEKTANGABEN(in(tamo::tender::GETKXSET()))._XCCURBASE, "DEM");
}

// The same list goes through the same import object twice. The second run has to find the position
// and the titles the first one created, or the tables would grow.
TEST_F(LvImportTest, ASecondRunGivesTheSameTables) {
    answerCurrency("EUR");
    gt::queueAnswer(tamo::gui::IDNO);
    gt::queueAnswer(tamo::gui::IDNO);
    KXXLLVIMP imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    LvImpListOwner owner;
    auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
    read(imp, lv, {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDMENGE},
         {{{KXXLIMP::KFIELDOZ, "4.2.10"}, {KXXLIMP::KFIELDKURZTEXT, "Leuchte"}, {KXXLIMP::KFIELDMENGE, "3"}},
          {{KXXLIMP::KFIELDOZ, "4"}, {KXXLIMP::KFIELDKURZTEXT, "Licht"}}});
    EXPECT_TRUE(imp.IMPORTDATA(lv, false));
    const auto positions = positionRows();
    const auto titles = titleRows();
    // The old position and 04020010.
    EXPECT_EQ(positions.size(), 2u);
    // The two old titles plus 04 and 0402, which the position 4.2.10 needs.
    EXPECT_EQ(titles.size(), 4u);
    EXPECT_TRUE(imp.IMPORTDATA(lv, false));
    EXPECT_EQ(positionRows(), positions);
    EXPECT_EQ(titleRows(), titles);
    EXPECT_EQ(currencyAsked, 2);
    // Each run asks again, with No preselected.
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    for (const auto& box : gt::shownBoxes()) {
        EXPECT_EQ(box.text, "Bestehende LV-Datei löschen ?");
        EXPECT_NE(box.flags & tamo::gui::MB_DEFBUTTON2, 0u);
        EXPECT_NE(box.flags & tamo::gui::MB_ICONQUESTION, 0u);
    }
    imp.DESTROY();
}

// Pins the fields after INIT: the OZ fixed in column A as the sole import field, the others on
// offer. The headers are compared in order, so moving a field in the list fails the test too.
TEST_F(LvImportTest, FieldsOfThePositionImport) {
    KXXLLVIMP imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    EXPECT_EQ(imp._XCIMPNAME, "Kalkumax Excel-Import");
    ASSERT_EQ(imp._XOIMPFIELDS.IHOWMANYFIELDS(), 1);
    const auto oz = imp._XOIMPFIELDS.GETFIELDBYINDEX(1);
    EXPECT_EQ(oz->_XSICODE, KXXLIMP::KFIELDOZ);
    EXPECT_EQ(oz->_XCCOL, "A");
    EXPECT_TRUE(oz->_XLREADONLY);
    std::vector<std::string> free;
    for (const auto& f : imp._XOFREEFIELDS._XAFIELDS) free.push_back(f->_XCHEADER);
    EXPECT_EQ(free,
              (std::vector<std::string>{"Material-Code", "Kurztext", "Langtext", "Menge", "Einheit", "EP", "EP1", "EP2",
                                        "EP3", "EP4", "Kosten", "Montage [h]", "Montage [m]", "Kostengruppe"}));
    imp.DESTROY();
}

// Killed at any moment, an import that starts from an empty bill leaves the
// revision wholly as it was or wholly imported.
TEST_F(LvImportTest, KilledAtAnyMomentTheRevisionIsWhollyOldOrWhollyNew) {
    answerCurrency("EUR");
    // The project as the import finds it: opening it brought the tables up
    // to date.
    {
        // Done once before the loop, so that updating the tables is not part of the runs that get
        // killed. Otherwise a run could leave tables that differ from the starting state without
        // one row having been imported.
        KXXLLVIMP opened;
        opened.INIT();
        ASSERT_EQ(opened._XSIRC, 0);
        opened.DESTROY();
    }
    tamo::testsupport::TempFolder work;
    // The second argument lays a fresh copy of the project into the folder it is given, the third
    // runs one complete import and returns whether it succeeded.
    const auto counts = tamo::testsupport::killLoop(
        work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [this](const std::filesystem::path&) {
            // The Yes must be first in the queue, as it answers the question whether to empty the
            // bill. That puts the removal of the old records and the writing of the new ones under
            // the same kill.
            gt::queueAnswer(tamo::gui::IDYES);
            gt::queueAnswer(tamo::gui::IDNO);
            KXXLLVIMP imp;
            imp.INIT();
            if (imp._XSIRC != 0) return false;
            LvImpListOwner owner;
            auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
            read(imp, lv, {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDMENGE},
                 {{{KXXLIMP::KFIELDOZ, "4.2.10"}, {KXXLIMP::KFIELDKURZTEXT, "Leuchte"}, {KXXLIMP::KFIELDMENGE, "3"}},
                  {{KXXLIMP::KFIELDOZ, "4.2.20"}, {KXXLIMP::KFIELDKURZTEXT, "Dose"}, {KXXLIMP::KFIELDMENGE, "5"}},
                  {{KXXLIMP::KFIELDOZ, "4"}, {KXXLIMP::KFIELDKURZTEXT, "Licht"}}});
            return imp.IMPORTDATA(lv, false);
        });
    // How the runs divide between old and new depends on when the kill lands, so just the sum is
    // fixed.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error, with the bill emptied first and without: the revision stays
// wholly as it was or is wholly imported, and the box names the file and why.
TEST_F(LvImportTest, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    answerCurrency("EUR");
    {
        // As in the kill test, the tables are brought up to date first, so that "as it was"
        // describes a state the import itself does not alter on opening.
        KXXLLVIMP opened;
        opened.INIT();
        ASSERT_EQ(opened._XSIRC, 0);
        opened.DESTROY();
    }
    gt::setFailureHandler([](const std::string&) {});
    for (const int emptyFirst : {tamo::gui::IDYES, tamo::gui::IDNO}) {
        const std::string service = std::string("Excel import of the bill (") +
                                    (emptyFirst == tamo::gui::IDYES ? "emptied first)" : "update)");
        // The callback fills the list anew and returns the result of IMPORTDATA, so a run does not
        // depend on images or messages left by the one before.
        importFaultLoop<KXXLLVIMP>(service, emptyFirst, {}, [&](KXXLLVIMP& imp, tamo::gui::ListView& lv) {
            // The rows make one run write in several ways: 1.1.10 is overwritten, 4.2.10 is
            // appended together with its missing titles, and "4" is a title row. With the bill
            // emptied first, 1.1.10 is no longer found and is created anew.
            read(imp, lv, {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDMENGE},
                 {{{KXXLIMP::KFIELDOZ, "1.1.10"}, {KXXLIMP::KFIELDKURZTEXT, "Neu"}},
                  {{KXXLIMP::KFIELDOZ, "4.2.10"}, {KXXLIMP::KFIELDKURZTEXT, "Leuchte"}, {KXXLIMP::KFIELDMENGE, "3"}},
                  {{KXXLIMP::KFIELDOZ, "4"}, {KXXLIMP::KFIELDKURZTEXT, "Licht"}}});
            return imp.IMPORTDATA(lv, false);
        });
    }
}

}  // namespace

// The revision's position or title table replaced by a symbolic link to a
// file outside the project: the import writes nothing through it and says
// which table it cannot open.
TEST_F(LvImportTest, ARevisionTableLinkedToAFileOutsideIsNotWrittenThrough) {
    for (const std::string& table : {posTable(), titleTable()}) {
        SCOPED_TRACE(table);
        // Builds the revision again for the second table, so that both rounds start from the same
        // state.
        revision();
        tamo::testsupport::TempFolder outside("lvout");
        const std::filesystem::path real = outside.path() / "REAL.DBF";
        std::filesystem::copy_file(table, real);
        // The table is set aside, not deleted, to be put back at the end of the round. The link
        // then takes over its exact path.
        std::filesystem::rename(table, table + ".keep");
        std::filesystem::create_symlink(real, table);
        // The bytes are compared later, so even a changed header in the outside file would be
        // noticed.
        const std::string before = tamo::testsupport::readAll(real);
        gt::reset();
        answerCurrency("EUR");
        gt::queueAnswer(tamo::gui::IDNO);  // no retry
        KXXLLVIMP imp;
        imp.INIT();
        // The refusal may come while opening or while importing. Both are accepted, as long as the
        // one box and the untouched file below hold.
        if (imp._XSIRC == 0) {
            LvImpListOwner owner;
            auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
            read(imp, lv, {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDMENGE},
                 {{{KXXLIMP::KFIELDOZ, "4.2.10"}, {KXXLIMP::KFIELDKURZTEXT, "Leuchte"}, {KXXLIMP::KFIELDMENGE, "3"}}});
            EXPECT_FALSE(imp.IMPORTDATA(lv, false));
        }
        imp.DESTROY();
        EXPECT_EQ(tamo::testsupport::readAll(real), before);
        // A new table moved over the path would leave the outside file alone but replace the link.
        // This check rules that out as well.
        EXPECT_TRUE(std::filesystem::is_symlink(table));
        // Exactly one box: the refusal is reported once and not followed by a second message.
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_NE(gt::shownBoxes()[0].text.find("Kann Datenbank " + table), std::string::npos);
        EXPECT_NE(gt::shownBoxes()[0].text.find("Verknüpfung"), std::string::npos);
        // remove() takes away the link itself and not the file it points to, which makes room for
        // the table that was set aside.
        std::filesystem::remove(table);
        std::filesystem::rename(table + ".keep", table);
    }
}
