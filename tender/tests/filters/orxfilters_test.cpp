// The import log of the ORX filters with its record checks, and the mapping
// of the customer's article codes to material codes by the catalogue groups.
#include "tender/filters/orxgtestamm.h"
#include "tender/filters/orxlog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/date.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using tamo::classification::OZMASKE;
using tamo::tender::filters::filterLogFileName;
using tamo::tender::filters::ORXGTESTAMM;
using tamo::tender::filters::ORXGTESTAMMGROUP;
using tamo::tender::filters::ORXLOGFILE;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// One input record of a bill-of-quantities table or a TUKA table.
struct OrxInputRow {
    std::string abschnitt;
    std::string position;  // POSITION (text) or POS
    // One piece with the unit St is a quantity and unit the checks accept, so a row given as
    // {"01", "1"} raises no entry against an ordinary mask.
    double menge = 1;
    std::string einheit = "St";
};

// Shared base of the log and mapping tests. The table stays open as a member between inputTable
// and the checks; tests that build several tables in a loop close it themselves at the end of each
// round.
class OrxFilterSupport : public tender_test::TenderEnv {
protected:
    // A table of the rows with ABSCHNITT, POSITION as text, POS, MENGE,
    // EINHEIT; left open on its first record.
    void inputTable(const std::vector<OrxInputRow>& rows) {
        // A failed ASSERT here returns from this helper alone; the calling test goes on with
        // whatever state the table is in.
        ASSERT_TRUE(input.create(in("INPUT.DBF"), {{"ABSCHNITT", 'C', 20, 0},
                                                   {"POSITION", 'C', 10, 0},
                                                   {"POS", 'C', 10, 0},
                                                   {"MENGE", 'N', 12, 3},
                                                   {"EINHEIT", 'C', 5, 0}}));
        for (const auto& r : rows) {
            ASSERT_TRUE(input.appendBlank());
            EXPECT_TRUE(input.putString("ABSCHNITT", r.abschnitt));
            EXPECT_TRUE(input.putString("POSITION", r.position));
            // POS gets the same text as POSITION, so one row serves a check whichever of the two
            // columns it reads.
            EXPECT_TRUE(input.putString("POS", r.position));
            EXPECT_TRUE(input.putNumber("MENGE", r.menge));
            EXPECT_TRUE(input.putString("EINHEIT", r.einheit));
        }
        // Record 1 becomes the current one again after the appends; the checks read the current
        // record, and the line number they log follows it.
        EXPECT_TRUE(input.goTop());
    }
    // The log's lines with the clock line checked and replaced by "Zeit:    <clock>".
    std::string logWithoutClock(const std::string& file) {
        std::string text = testsupport::readAll(file);
        // The line end is part of the pattern, so a clock followed by anything else on its line
        // does not match.
        const std::regex clock("Zeit:    [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\r\n");
        std::smatch m;
        // EXPECT rather than ASSERT, since the function must return a string; without a match the
        // text comes back unchanged and the caller's comparison fails as well.
        EXPECT_TRUE(std::regex_search(text, m, clock)) << text;
        return std::regex_replace(text, clock, "Zeit:    <clock>\r\n");
    }
    dbf::Table input;
};

// The name is cut after its last point and ERR is put there, so KALK.DAT.OLD gives KALK.DAT.ERR.
// The search covers the whole path: in "/p/a.b/LIST" the last point is the folder's, which gives
// "/p/a.ERR". Without a point nothing of the name remains and the result is "ERR".
TEST(OrxLogName, LastPointDecides) {
    struct Case {
        const char* file;
        const char* log;
    };
    for (const Case& c : std::vector<Case>{{"/import/DATEN.DBF", "/import/DATEN.ERR"},
                                           {"/p/a.b/LIST", "/p/a.ERR"},
                                           {"/x/KALK.DAT.OLD", "/x/KALK.DAT.ERR"},
                                           {"LISTE", "ERR"},
                                           {"", "ERR"}}) {
        EXPECT_EQ(filterLogFileName(c.file), c.log) << c.file;
    }
}

TEST_F(OrxFilterSupport, LogMatchesTheGoldenLogByteForByte) {
    const std::string file = in("DATEN.DBF");
    {
        ORXLOGFILE log(file);
        EXPECT_EQ(log._XSIRC, 0);
        EXPECT_EQ(log.fileName(), in("DATEN.ERR"));
        // The line number set here applies to the entries that follow until it is set again, so
        // 1234567 stands in front of both the warning and the Info entry.
        log.ILINE(12);
        log.LOGERROR("Pos == 0");
        log.ILINE(1234567);
        log.LOGWARNING("Einheit fehlt");
        // LOG takes a free label and touches neither counter: the golden log ends with one warning
        // and one error although it has three entries.
        log.LOG("Info", "Größe");
        EXPECT_TRUE(log.DESTROY());
    }
    // Numbers are right-aligned in eight columns and labels padded to twelve, so "Info", which
    // gets no colon, still lets its text start below the others. The literal is split after \xDF
    // because the following "e" is a hex digit and would be read as part of the escape.
    const std::string golden =
        "Kalkumax\r\n"
        "ORX/GTE-Import\r\n"
        "File:    " +
        cp::fromUtf8(file, cp::CodePage::CP1252) +  // the log is in the Windows code page
        "\r\n"
        "Datum:   " +
        dtoc(Date::today()) +
        "\r\n"
        "Zeit:    <clock>\r\n"
        "\r\n"
        "\r\n"
        "Zeile:      12     Fehler   :  Pos == 0\r\n"
        "Zeile: 1234567     Warnung  :  Einheit fehlt\r\n"
        "Zeile: 1234567     Info        Gr\xF6\xDF"
        "e\r\n"
        "\r\n"
        "\r\n"
        "Warnungen: 1\r\n"
        "Fehler: 1\r\n";
    EXPECT_EQ(logWithoutClock(in("DATEN.ERR")), golden);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(OrxFilterSupport, AnExistingLogIsReplaced) {
    // The old content is far longer than the new log, so overwriting without truncating would
    // leave a tail of it to be found.
    testsupport::writeAll(in("DATEN.ERR"), std::string(5000, 'q'));
    {
        ORXLOGFILE log(in("DATEN.DBF"));
        EXPECT_TRUE(log.DESTROY());
    }
    const std::string text = testsupport::readAll(in("DATEN.ERR"));
    // A run of the old content, not one 'q': the log names its file, and the
    // temporary folder's name may hold a 'q'.
    EXPECT_EQ(text.find(std::string(16, 'q')), std::string::npos);
    EXPECT_NE(text.find("Warnungen: 0\r\nFehler: 0\r\n"), std::string::npos);
}

TEST_F(OrxFilterSupport, ChecklineAsTable) {
    struct Case {
        OrxInputRow row;
        const char* mask;
        bool positionIsText;
        bool ok;
        std::vector<std::string> entries;  // the entry lines after "Zeile: " and the number
    };
    // Blanks around or inside the title are accepted, while "-" and "Ä" are named in the message
    // as whole characters. An empty title is an error only if the mask has title levels, which
    // "PPPPI" has not. A position of "abc" counts as 0 just like "0". A missing unit gives a
    // warning and leaves the result true. The last row shows that a check does not stop at its
    // first finding: it logs title, position and unit in that order.
    const std::vector<Case> cases{
        {{" 01.02 ", "10", 1, "St"}, "11.22.PPPP", true, true, {}},
        {{"01-02", "10", 1, "St"},
         "11.22.PPPP",
         true,
         false,
         {"Fehler   :  Ungültiger LV-Titel (unerlaubtes Zeichen '-')."}},
        {{"0 1. 02", "10", 1, "St"}, "11.22.PPPP", true, true, {}},
        {{"01.Ä2", "10", 1, "St"},
         "11.22.PPPP",
         true,
         false,
         {"Fehler   :  Ungültiger LV-Titel (unerlaubtes Zeichen 'Ä')."}},
        {{"", "10", 1, "St"}, "PPPPI", true, true, {}},
        {{"", "10", 1, "St"}, "11.PPPP", true, false, {"Fehler   :  Ungültiger LV-Titel (leer)."}},
        {{"01", "0", 1, "St"}, "11.PPPP", true, false, {"Fehler   :  Pos == 0"}},
        {{"01", "abc", 1, "St"}, "11.PPPP", true, false, {"Fehler   :  Pos == 0"}},
        {{"01", "7", 1, ""}, "11.PPPP", true, true, {"Warnung  :  Einheit fehlt"}},
        {{"", "0", 1, ""},
         "11.PPPP",
         true,
         false,
         {"Fehler   :  Ungültiger LV-Titel (leer).", "Fehler   :  Pos == 0", "Warnung  :  Einheit fehlt"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The row under test is the second record, behind a valid one, so the expected line number
        // 2 can't come from a counter that merely starts at 1.
        inputTable({{"01", "1"}, c.row});
        ASSERT_TRUE(input.goTo(2));
        // A mask without title levels is one the import refuses; the title check asks only STUFIG.
        classification::OZMASKE mask{std::string_view(c.mask)};
        {
            ORXLOGFILE log(in("DATEN.DBF"));
            EXPECT_EQ(log.CHECKLINE(input, mask, c.positionIsText), c.ok);
            // The test never sets a line number; CHECKLINE takes it from the table's current
            // record.
            EXPECT_EQ(log.ILINE(), 2);
            EXPECT_TRUE(log.DESTROY());
        }
        input.close();
        std::string expected;
        for (const auto& e : c.entries) expected += "Zeile:       2     " + e + "\r\n";
        // The log is in the Windows code page and the expected texts are UTF-8, so it is converted
        // before comparing.
        const std::string text = cp::toUtf8(testsupport::readAll(in("DATEN.ERR")), cp::CodePage::CP1252);
        // The first run of three line ends is the end of the clock line plus two blank lines; the
        // entries start right after these six characters.
        const auto from = text.find("\r\n\r\n\r\n") + 6;
        // This finds the two blank lines before the counts, so the last entry keeps its own line
        // end. With no entries it equals the start, and the compared part is empty.
        const auto to = text.find("\r\n\r\nWarnungen:");
        EXPECT_EQ(text.substr(from, to - from), expected);
    }
}

TEST_F(OrxFilterSupport, ChecklineReadsANumericPositionWhenItIsNoText) {
    ASSERT_TRUE(
        input.create(in("NUM.DBF"), {{"ABSCHNITT", 'C', 20, 0}, {"POSITION", 'N', 6, 0}, {"EINHEIT", 'C', 5, 0}}));
    ASSERT_TRUE(input.appendBlank());
    EXPECT_TRUE(input.putString("ABSCHNITT", "01"));
    EXPECT_TRUE(input.putString("EINHEIT", "m"));
    classification::OZMASKE mask{std::string_view("11.PPPP")};
    ORXLOGFILE log(in("NUM.DBF"));
    // POSITION has not been filled yet and counts as 0, which is the one error expected below; the
    // second call, with position 3, must add none.
    EXPECT_FALSE(log.CHECKLINE(input, mask, false));
    EXPECT_TRUE(input.putNumber("POSITION", 3));
    EXPECT_TRUE(log.CHECKLINE(input, mask, false));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.DESTROY());
}

TEST_F(OrxFilterSupport, ChecktukalineChecksQuantityAndPositionButNotTheUnit) {
    struct Case {
        OrxInputRow row;
        bool ok;
        int errors;
    };
    // Each finding adds one error. The last row has three: the "/" in the title, position 0 and
    // quantity 0. The first row has no unit and still passes, with no warning counted.
    for (const Case& c : std::vector<Case>{{{"01.02", "5", 2, ""}, true, 0},
                                           {{"01.02", "5", 0, "St"}, false, 1},
                                           {{"01.02", "0", 2, "St"}, false, 1},
                                           {{"01/02", "0", 0, "St"}, false, 3}}) {
        SCOPED_TRACE(c.row.abschnitt + " " + c.row.position);
        inputTable({c.row});
        classification::OZMASKE mask{std::string_view("11.22.PPPP")};
        ORXLOGFILE log(in("TUKA.DBF"));
        EXPECT_EQ(log.CHECKTUKALINE(input, mask), c.ok);
        EXPECT_EQ(log.errorCount(), c.errors);
        EXPECT_EQ(log.warningCount(), 0);
        EXPECT_EQ(log.ILINE(), 1);
        EXPECT_TRUE(log.DESTROY());
        input.close();
    }
}

TEST_F(OrxFilterSupport, ALogThatCannotBeCreatedIsSaidAndTheChecksRunOn) {
    // A folder standing where the log goes.
    stdfs::create_directories(in("DATEN.ERR"));
    inputTable({{"01-02", "0", 1, ""}});
    classification::OZMASKE mask{std::string_view("11.PPPP")};
    // The answer is queued before the log exists because the constructor itself shows the box.
    gt::queueAnswer(gui::IDOK);
    ORXLOGFILE log(in("DATEN.DBF"));
    EXPECT_EQ(log._XSIRC, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Fehler beim Anlegen der Datei:\r\n" + in("DATEN.ERR"));
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    EXPECT_NE(gt::shownBoxes()[0].flags & gui::MB_ICONERROR, 0u);
    EXPECT_FALSE(log.CHECKLINE(input, mask, true));
    // The character "-" and position 0 are the two errors; the missing unit counts as a warning.
    // The counters go on although no file can be written.
    EXPECT_EQ(log.errorCount(), 2);
    // Closing reports the failure through its result alone; the box count below stays at the one
    // from the constructor.
    EXPECT_FALSE(log.DESTROY());
    EXPECT_EQ(log._XSIRC, -1);
    EXPECT_TRUE(stdfs::is_directory(in("DATEN.ERR")));
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

// A log that cannot be written when it closes (a full disk, an I/O error)
// leaves the log of the run before as it was and says which file and why.
TEST_F(OrxFilterSupport, ALogThatCannotBeWrittenLeavesTheOldOneWhole) {
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        ASSERT_TRUE(tamo::fs::writeFileAtomic(in("DATEN.ERR"), "the log before\r\n", false));
        // Boxes of the previous round are cleared, otherwise the check for exactly one box would
        // not hold for the second error code.
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDOK);
        ORXLOGFILE log(in("DATEN.DBF"));
        ASSERT_EQ(log._XSIRC, 0);
        log.LOGERROR("Ungültiger LV-Titel (leer).");
        // The failure is switched on after the log was opened successfully, so it hits the writing
        // in DESTROY and not the constructor.
        tamo::fs::failCalls(error, 1, -1);
        // The result is kept and judged after clearFault, so the file reads below run normally and
        // an ASSERT that leaves the test can't leave the failure switched on.
        const bool closed = log.DESTROY();
        tamo::fs::clearFault();
        EXPECT_FALSE(closed);
        EXPECT_EQ(tamo::fs::readFile(in("DATEN.ERR")).value_or(""), "the log before\r\n");
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_NE(gt::shownBoxes()[0].text.find(in("DATEN.ERR")), std::string::npos) << gt::shownBoxes()[0].text;
        EXPECT_NE(gt::shownBoxes()[0].text.find(tamo::app::writeFailureReason(error)), std::string::npos)
            << gt::shownBoxes()[0].text;
        // No temporary file of the failed write may remain in the project folder.
        for (const auto& e : stdfs::directory_iterator(project))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    // With room the log is there whole, its counts at the end.
    {
        ORXLOGFILE log(in("DATEN.DBF"));
        log.LOGWARNING("eine Warnung");
        ASSERT_TRUE(log.DESTROY());
    }
    const std::string text = tamo::fs::readFile(in("DATEN.ERR")).value_or("");
    EXPECT_NE(text.find("eine Warnung"), std::string::npos) << text;
    const std::string counts = "Warnungen: 1\r\nFehler: 0\r\n";
    // The size is compared first because the subtraction is unsigned: for a text shorter than the
    // counts it would wrap round and compare would throw.
    EXPECT_TRUE(text.size() > counts.size() && text.compare(text.size() - counts.size(), counts.size(), counts) == 0)
        << text;
}

TEST(OrxStammGroup, FieldsAndMembership) {
    // The first four characters are the group, the rest without trailing blanks is the prefix, and
    // what follows the sixth character is the code part. A code belongs to the group if it starts
    // with that part: "12345" starts with "12", while "1" is too short. An empty part, as in
    // "4712CD", takes any code, even an empty one.
    const ORXGTESTAMMGROUP g("4711AB12  ");
    EXPECT_EQ(g._XCGROUP, "4711");
    EXPECT_EQ(g._XCPREFIX, "AB12");
    EXPECT_EQ(g._XCCODEPART, "12");
    EXPECT_TRUE(g.BELONGSTO("12345"));
    EXPECT_FALSE(g.BELONGSTO("9999"));
    EXPECT_FALSE(g.BELONGSTO("1"));
    const ORXGTESTAMMGROUP six("4712CD");
    EXPECT_EQ(six._XCPREFIX, "CD");
    EXPECT_EQ(six._XCCODEPART, "");
    EXPECT_TRUE(six.BELONGSTO("9999"));
    EXPECT_TRUE(six.BELONGSTO(""));
}

TEST_F(OrxFilterSupport, StammMapsCodesByTheFirstGroupInRecordOrder) {
    const std::string dir = app::appObject()->CPROF();
    stdfs::create_directories(dir);
    {
        dbf::Table t;
        ASSERT_TRUE(t.create((stdfs::path(dir) / "OXMATGR.DBF").string(), {{"VON_CODE", 'C', 20, 0}}));
        // The blank record is skipped on loading, so four records give three groups.
        for (const char* code : {"4711AB12", "", "4712CD", "4713EF99"}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("VON_CODE", code));
        }
        EXPECT_TRUE(t.commit());
    }
    const ORXGTESTAMM stamm;
    EXPECT_EQ(stamm._XSIRC, 0);
    ASSERT_EQ(stamm.groups.size(), 3u);
    // The result is the first six characters of the group followed by the full customer code. The
    // group's "12" serves to choose the group and is not inserted a second time.
    EXPECT_EQ(stamm.CODEEXTERN2INTERN("12345"), "4711AB12345");
    EXPECT_EQ(stamm.GETGROUPCODE("12345"), "4711AB");
    // The six-character group catches what the first did not, before the later one.
    EXPECT_EQ(stamm.CODEEXTERN2INTERN("9999"), "4712CD9999");
    // "99123" would also fit "4713EF99", but "4712CD" comes earlier in the table and accepts
    // everything; a more specific code part does not win over record order.
    EXPECT_EQ(stamm.CODEEXTERN2INTERN("99123"), "4712CD99123");
}

TEST_F(OrxFilterSupport, StammWithoutAGroupTableMapsNothing) {
    // The missing table raises one box, which is answered with No here; the object then stays
    // usable, with no groups and empty results.
    gt::queueAnswer(gui::IDNO);
    const ORXGTESTAMM stamm;
    EXPECT_EQ(stamm._XSIRC, -1);
    EXPECT_TRUE(stamm.groups.empty());
    EXPECT_EQ(stamm.CODEEXTERN2INTERN("12345"), "");
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("OXMATGR.DBF"), std::string::npos);
}

TEST_F(OrxFilterSupport, StammWithoutAMatchingGroupGivesNothing) {
    const std::string dir = app::appObject()->CPROF();
    stdfs::create_directories(dir);
    {
        dbf::Table t;
        ASSERT_TRUE(t.create((stdfs::path(dir) / "OXMATGR.DBF").string(), {{"VON_CODE", 'C', 20, 0}}));
        ASSERT_TRUE(t.appendBlank());
        // The single group has the code part "12", and there is no six-character group to catch
        // the rest, so "9999" yields an empty string rather than the unmapped code.
        EXPECT_TRUE(t.putString("VON_CODE", "4711AB12"));
        EXPECT_TRUE(t.commit());
    }
    const ORXGTESTAMM stamm;
    EXPECT_EQ(stamm.GETGROUPCODE("9999"), "");
    EXPECT_EQ(stamm.CODEEXTERN2INTERN("9999"), "");
}

}  // namespace
