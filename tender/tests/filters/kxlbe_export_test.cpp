// The ÖNORM B 2063 export of the current revision: the take-off listing and
// the position-keyword records, what they leave out, and the refusals.
#include "tender/filters/kxlbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"

using namespace tamo;
namespace gt = tamo::gui::test;

namespace {

// One row for the position table. An empty status is written as A, and a filled lbub makes the row
// a sub-description, which the export leaves out.
struct LbeExportPos {
    std::string oz, lbub, status, shortText, unit;
    double menge = 0;
};

// One take-off record. Several records may carry the same oz; the export adds them up for that
// position.
struct LbeExportMa {
    std::string oz, lbub;
    double menge = 0;
};

// The tests fill the tables, run the export and read the written file back by columns. The members
// out, call and errors stay over several runs, so a test can export twice or change the target
// before a run.
class LbeExport : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        // The mask 1122PPI gives item numbers of seven characters, as in 0101001. A test that uses
        // a longer form has to call lbeSettings again.
        lbeSettings("1122PPI");
        titles({});
        out = in("export.txt");
    }
    // The settings are read, changed in three fields and saved back to the same table, so whatever
    // else they hold is kept.
    void lbeSettings(const std::string& maskText) {
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = maskText;
        p._XCCURBASE = "EUR";
        p._XCCURCUR = "EUR";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    void lbePositions(const std::vector<LbeExportPos>& rows) {
        // The table must exist in its proper structure before it can be opened for appending.
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        dbf::Table t;
        // The exclusive opening lasts only as long as t, which goes out of scope with the helper
        // and so before an export opens the table.
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const LbeExportPos& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("PSTATUS", r.status.empty() ? "A" : r.status));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.shortText));
            EXPECT_TRUE(t.putString("EINHEIT", r.unit));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
        }
    }
    void lbeQuantities(const std::vector<LbeExportMa>& rows) {
        ASSERT_TRUE(tender::CHECKKXMA(maTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(maTable(), dbf::Share::Exclusive));
        for (const LbeExportMa& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
        }
    }
    std::int16_t run(tender::filters::LBEEXPORTOPTIONS options = {}) {
        // The name is taken from out at each run, so a test may change or clear it up to this
        // point.
        call.file = out;
        // Messages for the error line of the dialog are collected here; they are separate from the
        // boxes that the test driver records.
        call.errorLine = [this](const std::string& text) { errors.push_back(text); };
        return tender::filters::EXPORTLBE(call, options);
    }
    std::vector<std::string> lines() const {
        const auto bytes = fs::readFile(out);
        std::vector<std::string> result;
        // An unreadable file gives no lines, so the assertion on their number reports it in the
        // test.
        if (!bytes) return result;
        std::size_t start = 0;
        // Each search starts behind the last CR LF. For ab CR LF cd CR LF the line ends are found
        // at 2 and 6 and start ends at 8, the size of the file; a last line without its end would
        // leave start short of it.
        for (std::size_t at = bytes->find("\r\n"); at != std::string::npos; at = bytes->find("\r\n", start)) {
            result.push_back(bytes->substr(start, at - start));
            start = at + 2;
        }
        EXPECT_EQ(start, bytes->size()) << "every line ends in CR LF";
        return result;
    }
    static std::string cols(const std::string& line, std::size_t from, std::size_t to) {
        // Columns count from 1 and both bounds belong to the field, as in a record description: 10
        // to 16 becomes substr(9, 7).
        return line.substr(from - 1, to - from + 1);
    }

    tender::filters::FILTERCALL call;
    std::vector<std::string> errors;
    std::string out;
};

TEST_F(LbeExport, ListingHeadersTitleAndPositionLines) {
    // Only title 01 exists. The second position belongs to 02 and so covers a title line without
    // text.
    titles({"01"});
    lbePositions({{"0101001", "", "", "Kabel NYM 3x1,5", "m", 5}, {"0201002", "", "", "Dose", "Stk", 2}});
    // This clears what the driver has recorded so far, so that the last check speaks of the export
    // alone.
    gt::reset();
    ASSERT_EQ(run(), 0);
    const auto got = lines();
    // The six lines are two headers, then a title line and a position line for each of the two
    // positions.
    ASSERT_EQ(got.size(), 6u);
    for (const std::string& line : got) EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(cols(got[0], 1, 18), std::string(18, ' '));
    EXPECT_EQ(cols(got[0], 19, 34), "Ostreva SOFTWARE");
    EXPECT_EQ(cols(got[1], 18, 18), "0");
    EXPECT_EQ(cols(got[1], 19, 43), "tamoCAD Masssenermittlung");
    // The title line.
    EXPECT_EQ(cols(got[2], 1, 18), std::string(9, ' ') + "01      2");
    EXPECT_EQ(cols(got[2], 19, 54), "Titel 01" + std::string(28, ' '));
    // The position line.
    EXPECT_EQ(cols(got[3], 1, 9), std::string(9, ' '));
    EXPECT_EQ(cols(got[3], 10, 16), "0101001");
    EXPECT_EQ(cols(got[3], 17, 18), " 2");
    EXPECT_EQ(cols(got[3], 19, 54), "Kabel NYM 3x1,5" + std::string(21, ' '));
    // The quantity is written without a decimal point, with two decimals implied, right-aligned in
    // eleven columns: 5 becomes 500.
    EXPECT_EQ(cols(got[3], 55, 65), std::string(8, ' ') + "500");
    // The unit is padded to four columns; the record form has only two for it.
    EXPECT_EQ(cols(got[3], 66, 69), "m   ");
    // A position without a level-1 title: its two characters and no text.
    EXPECT_EQ(cols(got[4], 1, 54), std::string(9, ' ') + "02      2" + std::string(36, ' '));
    EXPECT_EQ(cols(got[5], 10, 16), "0201002");
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(LbeExport, DeepMaskUsesSevenBlanks) {
    lbeSettings("112233PPI");
    lbePositions({{"010203001", "", "", "Kabel", "m", 1}});
    ASSERT_EQ(run(), 0);
    const auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    // The longer number takes nine columns instead of seven, so two blanks fewer stand before it.
    // It ends in column 16 in both forms, and the fields behind it do not move.
    EXPECT_EQ(cols(got[3], 1, 18), std::string(7, ' ') + "010203001 2");
}

TEST_F(LbeExport, RecordFormWritesKeywordRecords) {
    lbePositions({{"0101001", "", "O", "Kabel", "m", 12.5}, {"0101002", "", "", "Dose", "Stk", -3}});
    tender::filters::LBEEXPORTOPTIONS options;
    // The record form has no headers and no title lines, so two positions give exactly two
    // records.
    options.listing = false;
    ASSERT_EQ(run(options), 0);
    const auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size(), 88u);
    EXPECT_EQ(cols(got[0], 5, 13), "0101001 N");
    // The word comes from the status O of the first position.
    EXPECT_EQ(cols(got[0], 57, 61), "OFFEN");
    // Eleven columns of quantity are followed by two of unit: 12.5 becomes 1250 and m gets a
    // blank. In the next record -3 becomes -300, and Stk is cut to St.
    EXPECT_EQ(cols(got[0], 63, 75), "       1250m ");
    EXPECT_EQ(cols(got[1], 63, 75), "       -300St");
}

TEST_F(LbeExport, OnlyOpenAndSubDescriptionsLeftOut) {
    // The second row fails by its status. The third is open too and fails only by its LB_UB, so
    // both rules are tested apart from each other.
    lbePositions({{"0101001", "", "O", "Offen", "m", 1},
                  {"0101002", "", "A", "Auftrag", "m", 1},
                  {"0101003", "UB001", "O", "Unterbeschreibung", "m", 1}});
    tender::filters::LBEEXPORTOPTIONS options;
    options.onlyOpen = true;
    ASSERT_EQ(run(options), 0);
    const auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(cols(got[3], 10, 16), "0101001");
}

TEST_F(LbeExport, MeasuredQuantitiesAndOnlyMeasured) {
    lbePositions({{"0101001", "", "", "Gemessen", "m", 99},
                  {"0101002", "", "", "Ohne Massen", "m", 7},
                  {"0101003", "", "", "Summe null", "m", 4}});
    // The first position adds up to 3.5, the second has no record, and the third has records that
    // cancel out to 0.
    lbeQuantities({{"0101001", "", 2.5}, {"0101001", "", 1}, {"0101003", "", 3}, {"0101003", "", -3}});
    tender::filters::LBEEXPORTOPTIONS options;
    // The quantities now come from the take-off records, so the 99, 7 and 4 of the positions must
    // not appear.
    options.positionQuantities = false;
    options.onlyMeasured = true;
    ASSERT_EQ(run(options), 0);
    auto got = lines();
    // Two headers, one title and one position remain: a sum of 0 counts as not measured, just like
    // a position without records.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(cols(got[3], 10, 16), "0101001");
    EXPECT_EQ(cols(got[3], 55, 65), std::string(8, ' ') + "350");

    // The second run replaces the file. All three positions are listed now, and the one without
    // records gets 000, not the 7 from its own MENGE.
    options.onlyMeasured = false;
    ASSERT_EQ(run(options), 0);
    got = lines();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(cols(got[4], 55, 65), std::string(8, ' ') + "000");
}

TEST_F(LbeExport, NoFileNameKeepsTheDialogOpen) {
    out.clear();
    gt::reset();
    // The refusal goes to the error line and not to a box; -1 is the result that keeps the dialog
    // open.
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(errors, std::vector<std::string>{"Es wurde keine Datei angegeben."});
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(LbeExport, UnsupportedMaskShowsTheStructureText) {
    // This mask has four places for the position instead of two, so it is neither of the two forms
    // that the export can write.
    lbeSettings("1122PPPPI");
    lbePositions({{"01010001", "", "", "Kabel", "m", 1}});
    gt::reset();
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(run(), -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Ausgeben von LBE-Dateien z.Z. nur in Struktur 1122PPI oder 112233PPI möglich.\r\nMomentane "
              "Projekteinstellung: 1122PPPPI");
    // The mask is checked before anything is written, so no file appears.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(LbeExport, FullDeviceIsReportedAsFailure) {
    lbePositions({{"0101001", "", "", "Kabel", "m", 1}});
    // On Linux this device can be opened, but writing to it fails for want of space.
    out = "/dev/full";
    gt::reset();
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Fehler beim Anlegen der Datei:\r\n/dev/full");
    // Only the end of the caption is compared; what stands before it is left open.
    EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Fehler"));
}

TEST_F(LbeExport, FolderInPlaceOfTheFileIsReportedAsFailure) {
    lbePositions({{"0101001", "", "", "Kabel", "m", 1}});
    // A folder now has the name of the target, so the file cannot be put there. The result and the
    // text are the same as for the full device.
    std::filesystem::create_directories(out);
    gt::reset();
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Fehler beim Anlegen der Datei:\r\n" + out);
}

// Each write of the export fails in turn, as a disk that fills there and as
// one I/O error, in both forms: the file before stays whole under its name,
// never cut or empty, and the box names the file and why.
TEST_F(LbeExport, EveryWriteFailsInTurnAndTheFileBeforeStays) {
    lbePositions({{"0101001", "", "", "Kabel", "m", 1}, {"0101002", "", "", "Dose", "St", 4}});
    // This content is what must still be found under the name after each failed run.
    ASSERT_TRUE(fs::writeFileAtomic(out, "the export before\r\n", false));
    gt::reset();
    gt::setFailureHandler([](const std::string&) {});
    for (const bool listing : {true, false}) {
        tender::filters::LBEEXPORTOPTIONS options;
        options.listing = listing;
        const std::string service = listing ? "LBE export (listing)" : "LBE export (records)";
        // Each mode gives the error to raise and whether it goes on from the chosen call or
        // strikes once.
        for (const auto& [error, onwards] : testsupport::kFaultModes) {
            const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
                // The boxes add up over the runs, so the number before the run marks where its own
                // ones begin.
                const std::size_t shown = gt::shownBoxes().size();
                testsupport::RunAnswer a;
                a.ok = run(options) == 0;
                a.box = testsupport::boxesSince(shown);
                return a;
            });
            testsupport::printFaultLoop(service, error, counts);
            EXPECT_EQ(counts.problems, "") << service;
            // The lower bound makes sure that failures were really raised; without any, the zero
            // counts below would prove nothing.
            EXPECT_GE(counts.failedCalls, 3) << service;
            EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0) << service;
        }
    }
}

TEST_F(LbeExport, SummedQuantityTooWideIsRefusedNotCut) {
    lbePositions({{"0101001", "", "", "Kabel", "m", 1}});
    // 1001 records of 999999.999 sum to more than the 11 columns hold.
    lbeQuantities(std::vector<LbeExportMa>(1001, LbeExportMa{"0101001", "", 999999.999}));
    gt::reset();
    gt::queueAnswer(gui::IDOK);
    tender::filters::LBEEXPORTOPTIONS options;
    options.positionQuantities = false;
    // The sum is 1000999998.999, which rounds to 100099999900 with two implied decimals. That is
    // twelve digits for eleven columns, so the export refuses and names the position; a thousand
    // records would still fit.
    EXPECT_EQ(run(options), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Menge zu groß für die Ausgabe, Position 0101001");
    // The refusal leaves no file behind, not even one with the lines before the position.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The launch goes through LAUNCHFILTER and not through EXPORTLBE, so the test shows that the
// routine is registered under 15 and passes on both the error line and the result.
TEST(LbeExportInstall, FilterFifteenTakesTheDialogFlags) {
    tender::filters::installLbeFilters();
    EXPECT_TRUE(tender::filters::filterRoutineInstalled(15));
    tender::filters::FILTERCALL call;
    call.id = 15;
    call.mode = 4;
    std::vector<std::string> errors;
    call.errorLine = [&errors](const std::string& text) { errors.push_back(text); };
    EXPECT_EQ(tender::filters::KXFILTERS::LAUNCHFILTER(call), -1);
    EXPECT_EQ(errors, std::vector<std::string>{"Es wurde keine Datei angegeben."});
    // There is no fixture here whose TearDown could do it, so the test removes the global routine
    // itself.
    tender::filters::installFilterRoutine(15, {});
}

}  // namespace
