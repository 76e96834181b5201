// The MORVEN export over a revision: the title walk, the quantity and skip
// rules, and the refusals (no name, a file that cannot be written, a value
// too wide for its field).
#include "tender/filters/morvenexport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/morven.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::filters::EXPORTORXGTEMORVEN;
using tamo::tender::filters::MORVENIMPORT;
namespace mxgt = tamo::gui::test;

namespace {

// One position for the export tests. The defaults describe a position with status "O", no quantity
// and no long text, so a test names just the fields its rule depends on.
struct MorvenExportRow {
    std::string oz;
    std::string status = "O";
    double menge = 0;
    std::string longText = "";
    std::string lbub = "";
    double ep2 = 0;
};

// Gives each test a revision with settings, three titles and empty position and take-off tables. A
// test adds its positions with rows(), runs the export and compares the file through summary().
class MorvenExportRevision : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        // The settings are read from their table first and saved back, so the table has to exist
        // before this line.
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = "1122PPPPI";
        p._XCPROJEKTNUMMER = "4711";
        p._XCPROJEKTBEZ = "Schule";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        titles({"01", "0101", "0102"});
    }
    // Appends the positions in list order. All are main positions (UPOS "000") of the same kind
    // and unit, so differences in the exported file come from the fields of MorvenExportRow.
    void rows(const std::vector<MorvenExportRow>& list) {
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const MorvenExportRow& r : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("POSART1", "N"));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", r.status));
            EXPECT_TRUE(t.putString("EINHEIT", "St"));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("EP2", r.ep2));
            EXPECT_TRUE(t.putMemo("KURZTEXT", "Text " + r.oz));
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.longText));
        }
    }
    // Record type and OZ field of every line ("30 0101", "21 01010010 4.5").
    std::vector<std::string> summary(const std::string& file) const {
        std::vector<std::string> out;
        const auto bytes = fs::readFile(file);
        // A file that cannot be read gives an empty list, which no expected list here equals, so
        // the comparison fails and not the reading.
        if (!bytes) return out;
        for (std::size_t at = 0; at < bytes->size();) {
            const auto end = bytes->find("\r\n", at);
            const std::string line = bytes->substr(at, end - at);
            // A last line without CR LF ends the loop: find returns npos, substr takes what is
            // left, and the position moves to the end.
            at = end == std::string::npos ? bytes->size() : end + 2;
            EXPECT_EQ(line.size(), 145u);
            const MORVENIMPORT rec(line);
            const std::string type = rec._XCSATZART;
            std::string s = type;
            if (type == "30") s += " " + rec._XCTITELOZ;
            if (type == "20") s += " " + rec._XCOZ;
            // Blanks at the end are cut so that an empty long-text line shows as "25 01010010".
            if (type == "25") s += common::rtrimSpaces(" " + rec._XCOZ + " " + rec._XCLANGTEXT);
            if (type == "21") s += " " + rec._XCOZ + " " + num::shortestText(rec._XFMENGE);
            out.push_back(s);
        }
        return out;
    }
};

using MxV = std::vector<std::string>;

TEST_F(MorvenExportRevision, TitlesWalkWithOwnQuantitiesAndLongTextLines) {
    // The first position lies directly under "01", which has titles below it, and the expected
    // list does not contain it.
    rows({{"01  0005", "O", 9},
          {"01010010", "O", 2.5, "Erste Zeile\r\n\r\nDritte"},
          {"01020010", "A", 1},
          {"01020020", "O", 0}});
    quantities({{"01010010", 4}});
    const std::string file = in("OUT.DAT");
    ASSERT_EQ(EXPORTORXGTEMORVEN(0, file, false, false, true), 0);
    // With the last flag set, the quantity comes from the position itself: 2.5 is written although
    // the take-off says 4. A quantity of 0 still gets its record 21. The long text gives one
    // record 25 per line, the empty one included.
    EXPECT_EQ(summary(file), (MxV{"01", "02", "10", "30 01", "30 0101", "20 01010010", "21 01010010 2.5",
                                  "25 01010010 Erste Zeile", "25 01010010", "25 01010010 Dritte", "30 0102",
                                  "20 01020010", "21 01020010 1", "20 01020020", "21 01020020 0", "99"}));
    EXPECT_TRUE(mxgt::shownBoxes().empty());
}

TEST_F(MorvenExportRevision, QuantityRecordsAndTheSkipRules) {
    rows({{"01010010", "O", 2.5}, {"01010020", "O", 7}, {"01020010", "A", 1}, {"01020020", "O", 3, "", "UB 01"}});
    quantities({{"01010010", 4}, {"01010010", 1.5}, {"01020010", 2}});
    const std::string file = in("OUT.DAT");
    ASSERT_EQ(EXPORTORXGTEMORVEN(0, file, false, true, false), 0);
    // Take-off records are summed here, 4 + 1.5 = 5.5. The second flag leaves out positions
    // without take-off, which removes 01010020.
    EXPECT_EQ(summary(file), (MxV{"01", "02", "10", "30 01", "30 0101", "20 01010010", "21 01010010 5.5", "30 0102",
                                  "20 01020010", "21 01020010 2", "99"}));
    ASSERT_EQ(EXPORTORXGTEMORVEN(0, file, true, false, false), 0);
    // The first flag leaves out status "A", so 01020010 is gone while 01010020 stays with quantity
    // 0. 01020020 has the same status and quantity but an LB_UB entry, and it is left out. Title
    // 0102 is written even with nothing below it.
    EXPECT_EQ(summary(file), (MxV{"01", "02", "10", "30 01", "30 0101", "20 01010010", "21 01010010 5.5", "20 01010020",
                                  "21 01010020 0", "30 0102", "99"}));
}

TEST_F(MorvenExportRevision, FailuresAreNeverReportedAsSuccess) {
    rows({{"01010010", "O", 2.5}});
    // An empty name is answered with -1 and no message, unlike a file that fails, which gives 1
    // and a box.
    EXPECT_EQ(EXPORTORXGTEMORVEN(0, "", false, false, true), -1);
    EXPECT_TRUE(mxgt::shownBoxes().empty());

    mxgt::queueAnswer(gui::IDOK);
    // On Linux /dev/full can be opened but refuses writes as a full disk does, so this reaches the
    // failure of a write and not that of the opening.
    EXPECT_EQ(EXPORTORXGTEMORVEN(0, "/dev/full", false, false, true), 1);
    ASSERT_EQ(mxgt::shownBoxes().size(), 1u);
    EXPECT_EQ(mxgt::shownBoxes()[0].text, "Fehler beim Anlegen der Datei:\r\n/dev/full");
    EXPECT_NE(mxgt::shownBoxes()[0].caption.find("Fehler"), std::string::npos);

    mxgt::queueAnswer(gui::IDOK);
    EXPECT_EQ(EXPORTORXGTEMORVEN(0, in("NO/SUCH/DIR/OUT.DAT"), false, false, true), 1);
    // The boxes are not reset between the two attempts, so the count covers both.
    EXPECT_EQ(mxgt::shownBoxes().size(), 2u);
}

TEST_F(MorvenExportRevision, AValueTooWideStopsTheExportNamingThePosition) {
    // 1234567.50 needs nine digits and the EP2 field has eight.
    rows({{"01010010", "O", 2.5, "", "", 1234567.5}});
    mxgt::queueAnswer(gui::IDOK);
    EXPECT_EQ(EXPORTORXGTEMORVEN(0, in("OUT.DAT"), false, false, true), 1);
    ASSERT_EQ(mxgt::shownBoxes().size(), 1u);
    EXPECT_NE(mxgt::shownBoxes()[0].text.find("EP2"), std::string::npos) << mxgt::shownBoxes()[0].text;
    // The box shows the position in its external form, so the internal OZ has to be converted
    // before the search.
    EXPECT_NE(mxgt::shownBoxes()[0].text.find(common::trimSpaces(mask.OZINTERN2EXTERN("01010010"))), std::string::npos);
    // Nothing of the stopped export is left under the name.
    EXPECT_FALSE(fs::fileExists(in("OUT.DAT")));
}

// Tables still to be brought up to date that cannot be, on a full disk or
// at an I/O error: the export stops, the box names the file and why, and the
// file before stays.
TEST_F(MorvenExportRevision, TablesThatCannotBeBroughtUpToDateStopTheExportWithTheFileAndWhy) {
    // No export has run on these tables yet, so the next one still has to bring them up to date.
    // That is the step the faults have to hit.
    rows({{"01010010", "O", 2.5}});
    const std::string file = in("OUT.DAT");
    ASSERT_TRUE(fs::writeFileAtomic(file, "the export before\r\n", false));
    const std::string positionsBefore = testsupport::readAll(posTable());
    mxgt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::size_t shown = mxgt::shownBoxes().size();
        // The fault starts with the first call and lasts either for all later ones (-1) or for
        // that single call.
        fs::failCalls(error, 1, onwards ? -1 : 1);
        EXPECT_EQ(EXPORTORXGTEMORVEN(0, file, false, false, true), 1);
        // The fault is lifted before the checks, so that they do not run under it.
        fs::clearFault();
        const std::string box = testsupport::boxesSince(shown);
        // The table or the copy it is rebuilt in.
        EXPECT_NE(box.find(posTable().substr(0, posTable().size() - 4)), std::string::npos) << box;
        EXPECT_NE(box.find(app::writeFailureReason(error)), std::string::npos) << box;
        EXPECT_EQ(testsupport::readAll(file), "the export before\r\n");
        // The position table must be unchanged to the byte as well, not just the exported file.
        EXPECT_EQ(testsupport::readAll(posTable()), positionsBefore);
    }
}

// Each write of the export fails in turn, as a disk that fills there and as
// one I/O error: the file before stays whole under its name, never cut or
// empty, and the box names the file and why.
TEST_F(MorvenExportRevision, EveryWriteFailsInTurnAndTheFileBeforeStays) {
    rows({{"01010010", "O", 2.5, "Erste Zeile\r\nZweite"}, {"01020010", "A", 1}});
    quantities({{"01010010", 4}});
    const std::string file = in("OUT.DAT");
    // The tables as an opening leaves them (brought up to date, indexed).
    ASSERT_EQ(EXPORTORXGTEMORVEN(0, file, false, false, true), 0);
    // After the first run has prepared the tables, a known text takes the place of its result, so
    // an old file that was cut or emptied can be told from one that stayed.
    ASSERT_TRUE(fs::writeFileAtomic(file, "the export before\r\n", false));
    mxgt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        // The last function blanks columns 14 to 27 of the head record, 8 characters of date and 6
        // of time, before states are compared. Without it two good exports made at different
        // seconds would count as different.
        const auto counts = testsupport::faultLoop(
            project.string(), error, onwards,
            [&] {
                // Boxes pile up over the runs, so each run notes the count first and reports just
                // its own messages.
                const std::size_t shown = mxgt::shownBoxes().size();
                testsupport::RunAnswer a;
                a.ok = EXPORTORXGTEMORVEN(0, file, false, false, true) == 0;
                a.box = testsupport::boxesSince(shown);
                return a;
            },
            [](std::map<std::string, std::string>& state) {
                // The head record names the day and time of the export.
                if (auto out = state.find("OUT.DAT");
                    out != state.end() && out->second.rfind("$01", 0) == 0 && out->second.size() > 28)
                    out->second.replace(13, 14, std::string(14, ' '));
            });
        testsupport::printFaultLoop("MORVEN export", error, counts);
        EXPECT_EQ(counts.problems, "");
        // A minimum of failed calls keeps the test from passing when the faults no longer reach
        // the export.
        EXPECT_GE(counts.failedCalls, 3);
        // The four counts are added because each of them has to be zero.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

}  // namespace
