// The take-off filters of the customer ORX over a project: the section split,
// the TUKA import into the current and new take-off revisions, and the
// clean-up of repeated quantity records.
#include "tender/filters/orxtuka.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::filters::IMPORTORXGTEFIXMASSEN;
using tamo::tender::filters::IMPORTORXGTETUKA;
using tamo::tender::filters::ORXGTELVALTSPLITABSCHNITT;
using tamo::tender::filters::orxInputIndexFile;
namespace tkgt = tamo::gui::test;

namespace {

// Exercises the section split, the TUKA import and the clean-up on tables in a temporary project
// whose current revision is 3. Input goes in through tuka() or a table built in the test; the
// outcome is read from the revision tables, the revision list, the log beside the input and the
// boxes of the test driver. The import answers 2 when it took lines and 1 when it took none. A
// line wrong in itself refuses the table before any change, while a line the bill does not accept
// is logged and left out. Kill and fault runs check that no half-imported state remains.
TEST(OrxSectionSplit, SectionsGiveTheirCleanedTextAndLevels) {
    struct Case {
        std::string section, cleaned, l1, l2, l3;
    };
    // A pair of points becomes one in a single pass, so four become two: 1....2 gives 1..2, while
    // the levels still come out as 1 and 2. A leading point is dropped, as are the letter and
    // blank before 1.2, and level 10 keeps its zero. With four levels the text is still cleaned,
    // but the three outputs stay as the caller had them.
    const std::vector<Case> cases{
        {"1..2", "1.2", "1", "2", ""},         {".1.2", "1.2", "1", "2", ""},
        {"A 1.2", "1.2", "1", "2", ""},        {" 2.10 ", "2.10", "2", "10", ""},
        {"1.2.3", "1.2.3", "1", "2", "3"},     {"1....2", "1..2", "1", "2", ""},
        {"1.2.3.4", "1.2.3.4", "x", "y", "z"}, {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // The outputs start with values of their own, so one set to empty can be told from one not
        // touched: the empty section clears all three, the four-level section leaves x, y and z.
        std::string cleaned, l1 = "x", l2 = "y", l3 = "z";
        // True for the empty and the four-level section too, so the answer alone does not say that
        // levels were filled.
        EXPECT_TRUE(ORXGTELVALTSPLITABSCHNITT(c.section, cleaned, l1, l2, l3));
        EXPECT_EQ(cleaned, c.cleaned);
        EXPECT_EQ(l1, c.l1);
        EXPECT_EQ(l2, c.l2);
        EXPECT_EQ(l3, c.l3);
    }
}

TEST(OrxSectionSplit, TheInputIndexLiesBesideTheTableUnderItsName) {
    // The extension is looked for in the file name alone: for TUKA without one, the point in the
    // folder A.B must not count. The new extension is in capitals even where the old one was not.
    EXPECT_EQ(orxInputIndexFile("/p/A.B/TUKA.DBF"), "/p/A.B/TUKA.NTX");
    EXPECT_EQ(orxInputIndexFile("/p/A.B/TUKA"), "/p/A.B/TUKA.NTX");
    EXPECT_EQ(orxInputIndexFile("/p/tuka.dbf"), "/p/tuka.NTX");
}

// One input line. The defaults stand for take-off 1 without a supplement. The quantity defaults to
// 0, which the import does not take, so a test that wants the line accepted has to set it. The
// sheet field joins number and line letter: 0001A is sheet 1, line A.
struct TukaRow {
    std::string pos, section;
    double takeOff = 1, supplement = 0;
    std::string sheetLine = "";
    double menge = 0;
    std::string remark = "", formula = "";
};

// Gives the import a project with one revision and a small bill: title 01, subtitle 0101 and three
// positions below it. The reading helpers turn tables into short texts, so that a test compares
// whole lists, their order included.
class TukaImportProject : public tender_test::RevisionEnv {
protected:
    // The base set-up comes first because in() needs its project. The settings and the revision
    // list are checked before they are opened, and the inner blocks close them again before an
    // import runs.
    void SetUp() override {
        RevisionEnv::SetUp();
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        {
            KXPROJEKTANGABEN p(in(GETKXSET()));
            // Lays out an OZ of nine characters: two digits for each of two title levels, four for
            // the position, one for the index. Section 1.1 with position 12,3 becomes 01 01 0012
            // 3; without an index the key ends after eight.
            p._XCOZMASKE = "1122PPPPI";
            // Turns up as the last figure of the entries in revisions() once an import has gone
            // through.
            p._XFUST = 19;
            ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
        }
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        {
            dbf::Table revs;
            ASSERT_TRUE(revs.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
            // The one entry reads "3 1 Basis 0 0" through revisions(); an import that goes through
            // renames it to "Aufmaß 1" and fills in the last two figures.
            ASSERT_TRUE(revs.appendBlank());
            EXPECT_TRUE(revs.putNumber("GTYPE", 1));
            EXPECT_TRUE(revs.putString("DESCR", "Basis"));
            EXPECT_TRUE(revs.putNumber("REVID", 3));
        }
        titles({"01", "0101"});
        // Position 12 is there with and without the index 3, so an index lost or added on the way
        // would land on the other one.
        positions({{"01010012"}, {"010100123"}, {"01010020"}});
        // A quantity from before the import. Its 9 is in none of the lists expected after an
        // import that went through.
        quantities({{"01010020", 9}});
        ASSERT_TRUE(CHECKKXOB1OB3(in("3__KXOB1OB3.DBF")));
    }
    // Writes an input table and returns its path. The name may contain a folder, which is created
    // first. With numericPos the position is stored as a number, so an index such as 12,3 cannot
    // be given that way.
    std::string tuka(const std::vector<TukaRow>& rows, bool numericPos = false, const std::string& name = "TUKA.DBF") {
        std::string path = in(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        dbf::Table t;
        // The field for the take-off number is six wide, more than the revision list takes, so
        // that a number like 12345 reaches the import at all.
        const dbf::Structure s{{"POS", numericPos ? 'N' : 'C', 10, 0},
                               {"ABSCHNITT", 'C', 20, 0},
                               {"AUFM", 'N', 6, 0},
                               {"NTR", 'N', 4, 0},
                               {"BLATT_Z", 'C', 6, 0},
                               {"MENGE", 'N', 10, 3},
                               {"BEMERK", 'C', 40, 0},
                               {"RECHENF", 'M', 10, 0}};
        EXPECT_TRUE(t.create(path, s));
        for (const TukaRow& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            if (numericPos)
                EXPECT_TRUE(t.putNumber("POS", num::val(r.pos)));
            else
                EXPECT_TRUE(t.putString("POS", r.pos));
            EXPECT_TRUE(t.putString("ABSCHNITT", r.section));
            EXPECT_TRUE(t.putNumber("AUFM", r.takeOff));
            EXPECT_TRUE(t.putNumber("NTR", r.supplement));
            EXPECT_TRUE(t.putString("BLATT_Z", r.sheetLine));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putString("BEMERK", r.remark));
            EXPECT_TRUE(t.putMemo("RECHENF", r.formula));
        }
        return path;
    }
    // "OZ m=MENGE i=INPUTMODE b=sheet/line/index n=supplement [formula] remark" per live record.
    std::vector<std::string> records(int revision) {
        std::vector<std::string> out;
        dbf::Table t;
        // A revision without a table gives an empty list, so an empty result alone does not prove
        // that the revision exists.
        if (!t.open(in(std::to_string(revision) + "__KXMA.DBF"), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
            if (t.deleted()) continue;
            out.push_back(t.getString("OZ", true) + "/" + t.getString("UPOS", true) +
                          " m=" + num::shortestText(t.getNumber("MENGE")) +
                          " i=" + num::shortestText(t.getNumber("INPUTMODE")) +
                          " b=" + num::shortestText(t.getNumber("AUFM_BLATT")) + t.getString("AUFM_ZEILE", true) +
                          t.getString("AUFM_INDEX", true) + " n=" + num::shortestText(t.getNumber("AUFM_NR")) + " [" +
                          t.getMemo("FMS") + "] " + t.getMemo("NOTES"));
        }
        return out;
    }
    std::vector<double> sheets(int revision) {
        std::vector<double> out;
        dbf::Table t;
        // Lists just the rows flagged as take-off sheets; other rows of the table are passed over.
        if (!t.open(in(std::to_string(revision) + "__KXOB1OB3.DBF"), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            if (!t.deleted() && t.getLogical("AUFM")) out.push_back(t.getNumber("NROB3"));
        return out;
    }
    // "REVID GTYPE DESCR AUFM_NR UST" per entry.
    std::vector<std::string> revisions() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(in("KXREVS.DBF"), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            if (!t.deleted())
                out.push_back(num::shortestText(t.getNumber("REVID")) + " " + num::shortestText(t.getNumber("GTYPE")) +
                              " " + t.getString("DESCR", true) + " " + num::shortestText(t.getNumber("AUFM_NR")) + " " +
                              num::shortestText(t.getNumber("UST")));
        return out;
    }
    std::string logOf(const std::string& table) const {
        // The log is Windows text.
        return cp::toUtf8(fs::readFile(fs::withExtension(table, "ERR")).value_or(""), cp::CodePage::CP1252);
    }
};

using TkV = std::vector<std::string>;

TEST_F(TukaImportProject, TakeOffsGoIntoTheCurrentAndNewTakeOffRevisions) {
    const std::string input = tuka({
        {"12,3", "1.1", 1, 0, "0001A", 5, "Flur", ""},
        {"20", "1.1", 2, 0, "0002D", 7, "", "3+4"},
        {"12,0", "1.1", 1, 0, "0001B", 2},
        {"12", "1.1", 1, 0, "0002A", 0},
        {"30", "1.1", 1, 0, "0002A", 1},
        {"12", "1", 1, 0, "0002B", 1},
        {"12", "1.1", 1, 0, "0002C", 4},
    });
    // Lines left out bring up a box, which needs its answer ready before the import starts.
    tkgt::queueAnswer(gui::IDOK);
    ASSERT_EQ(IMPORTORXGTETUKA(0, input), 2);
    // The lines not taken are named, each with its line and why.
    ASSERT_EQ(tkgt::shownBoxes().size(), 1u);
    EXPECT_EQ(tkgt::shownBoxes()[0].text, "Die Datei wurde eingelesen.\r\n" + input +
                                              "\r\n\r\nDiese Zeilen wurden nicht übernommen:\r\n"
                                              "Zeile 4: Menge == 0\r\nZeile 5: OZ nicht in LV vorhanden.\r\n"
                                              "Zeile 6: LV-Titel darf keine Pos enthalten.\r\nProtokoll: " +
                                              fs::withExtension(input, "ERR"));
    // Input mode 2 goes with a bare quantity and 3 with a formula, as the 3+4 in revision 4 shows.
    // The records keep the order of the input lines.
    EXPECT_EQ(records(3), (TkV{"010100123/000 m=5 i=2 b=1A n=0 [] Flur", "01010012/000 m=2 i=2 b=1B n=0 [] ",
                               "01010012/000 m=4 i=2 b=2C n=0 [] "}));
    EXPECT_EQ(sheets(3), (std::vector<double>{1, 2}));
    // Take-off 2 begins on the sheet take-off 1 ended with: no sheet record.
    EXPECT_EQ(records(4), (TkV{"01010020/000 m=7 i=3 b=2D n=0 [3+4] "}));
    EXPECT_TRUE(sheets(4).empty());
    // Take-off 1 takes over the existing revision 3 and renames it. Take-off 2 gets the next free
    // number, 4, and the other type. The 19 is the rate from the set-up.
    EXPECT_EQ(revisions(), (TkV{"3 1 Aufmaß 1 1 19", "4 2 Aufmaß 2 2 19"}));
    // The new revision is a copy of the current one.
    EXPECT_TRUE(fs::fileExists(in("4__KXLVPOS.DBF")));
    EXPECT_TRUE(fs::fileExists(in("TUKA.NTX")));
    const std::string log = logOf(input);
    // The log repeats the messages of the box, with the line number padded to a fixed width, and
    // closes with the number of faults.
    EXPECT_NE(log.find("Zeile:       4     Fehler   :  Menge == 0"), std::string::npos) << log;
    EXPECT_NE(log.find("Zeile:       5     Fehler   :  OZ nicht in LV vorhanden."), std::string::npos) << log;
    EXPECT_NE(log.find("Zeile:       6     Fehler   :  LV-Titel darf keine Pos enthalten."), std::string::npos) << log;
    EXPECT_NE(log.find("Fehler: 3"), std::string::npos) << log;
}

TEST_F(TukaImportProject, ANumericPositionIsItsValue) {
    // The same position as text 20 gives the same key, 01010020.
    ASSERT_EQ(IMPORTORXGTETUKA(0, tuka({{"20", "1.1", 1, 0, "0001A", 3}}, true)), 2);
    EXPECT_EQ(records(3), (TkV{"01010020/000 m=3 i=2 b=1A n=0 [] "}));
}

// A table none of whose lines can be taken says so with every line and
// answers a failure; the project stays as it was.
TEST_F(TukaImportProject, WithoutAnAcceptedLineNothingChangesAndItSaysSo) {
    const TkV before = records(3);
    const auto folder = testsupport::folderSnapshot(project);
    struct Case {
        const char* name;
        std::vector<TukaRow> rows;
        std::string lines;
    };
    // In the second case both lines fail for different reasons, so the box must list them in input
    // order. The letter beyond ASCII has to appear as one whole character, although it takes two
    // bytes in UTF-8.
    const std::vector<Case> cases = {
        {"a position the bill lacks", {{"99", "1.1", 1, 0, "0001A", 3}}, "Zeile 1: OZ nicht in LV vorhanden."},
        {"a section with a letter beyond ASCII",
         {{"12", "1.Ä", 1, 0, "0001A", 3}, {"20", "1.1", 1, 0, "0001B", 0}},
         "Zeile 1: Ungültiger LV-Titel, unerlaubtes Zeichen: 'Ä'\r\nZeile 2: Menge == 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tkgt::reset();
        tkgt::queueAnswer(gui::IDOK);
        const std::string input = tuka(c.rows);
        // The log of the case before is removed first, so that a log in the comparison below is
        // one this run wrote.
        std::filesystem::remove(fs::withExtension(input, "ERR"));
        // Taken after the input is written; otherwise the input itself would count as a change.
        const auto inputFolder = testsupport::folderSnapshot(project);
        ASSERT_EQ(IMPORTORXGTETUKA(0, input), 1);
        ASSERT_EQ(tkgt::shownBoxes().size(), 1u);
        EXPECT_EQ(tkgt::shownBoxes()[0].text, "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" +
                                                  input + "\r\n\r\nDiese Zeilen wurden nicht übernommen:\r\n" +
                                                  c.lines + "\r\nProtokoll: " + fs::withExtension(input, "ERR"));
        EXPECT_EQ(records(3), before);
        // The entry keeps its first name and figures: it is renamed by an import that takes
        // something, not by the attempt.
        EXPECT_EQ(revisions(), (TkV{"3 1 Basis 0 0"}));
        // The log is the one trace allowed. An index left beside the input would show here and
        // fail the test.
        EXPECT_EQ(testsupport::folderChanges(inputFolder, testsupport::folderSnapshot(project)), " +TUKA.ERR");
    }
    (void)folder;
}

// A table with letters beyond ASCII: two of its three lines taken, the
// third named with its line; a sheet's line letter beyond ASCII stays whole.
TEST_F(TukaImportProject, LettersBeyondAsciiAreTakenWholeOrNamed) {
    // 0002Öß has six characters and fills its field exactly, though it is eight bytes long in
    // UTF-8. Counting bytes would make it too long or cut a letter in two.
    const std::string input = tuka({{"12", "1.1", 1, 0, "0001Ä", 5, "Küche"},
                                    {"20", "1.Ü", 1, 0, "0001B", 7, "Bad"},
                                    {"12,3", "1.1", 1, 0, "0002Öß", 2, "Flur"}});
    tkgt::queueAnswer(gui::IDOK);
    ASSERT_EQ(IMPORTORXGTETUKA(0, input), 2);
    EXPECT_EQ(records(3), (TkV{"01010012/000 m=5 i=2 b=1Ä n=0 [] Küche", "010100123/000 m=2 i=2 b=2Öß n=0 [] Flur"}));
    ASSERT_EQ(tkgt::shownBoxes().size(), 1u);
    EXPECT_NE(tkgt::shownBoxes()[0].text.find("Diese Zeilen wurden nicht übernommen:\r\n"
                                              "Zeile 2: Ungültiger LV-Titel, unerlaubtes Zeichen: 'Ü'\r\n"),
              std::string::npos)
        << tkgt::shownBoxes()[0].text;
}

TEST_F(TukaImportProject, ATableWithoutPositionFieldIsRefused) {
    const std::string path = in("NOPOS.DBF");
    {
        // The block closes the table before the import opens it.
        dbf::Table t;
        ASSERT_TRUE(t.create(path, {{"ABSCHNITT", 'C', 20, 0}, {"MENGE", 'N', 10, 3}}));
    }
    const TkV before = records(3);
    tkgt::queueAnswer(gui::IDOK);
    EXPECT_EQ(IMPORTORXGTETUKA(0, path), 1);
    ASSERT_EQ(tkgt::shownBoxes().size(), 1u);
    EXPECT_EQ(tkgt::shownBoxes()[0].text, "Ungültiges DBF-Format, Feld 'POS' nicht enthalten.");
    EXPECT_EQ(records(3), before);
    // The fields are checked before the index is built, so a refused table gets none.
    EXPECT_FALSE(fs::fileExists(in("NOPOS.NTX")));
}

// The input's index goes beside it under its own name, never into the
// parent folder of a folder with a point in its name.
TEST_F(TukaImportProject, AnInputInADottedFolderKeepsItsIndexBesideIt) {
    // Cutting the path at the point in A.B would lead to this file. Its content shows whether the
    // index was written over it.
    testsupport::writeAll(in("A.NTX"), "kept");
    const std::string input = tuka({{"20", "1.1", 1, 0, "0001A", 3}}, false, "A.B/TUKA.DBF");
    ASSERT_EQ(IMPORTORXGTETUKA(0, input), 2);
    EXPECT_TRUE(fs::fileExists(in("A.B/TUKA.NTX")));
    EXPECT_EQ(fs::readFile(in("A.NTX")).value_or(""), "kept");
}

// A take-off number wider than the revision list takes refuses the table
// before a revision is listed or written.
TEST_F(TukaImportProject, ATakeOffNumberTheListCannotTakeRefusesTheTable) {
    const std::string input = tuka({{"20", "1.1", 1, 0, "0001A", 3}, {"12", "1.1", 12345, 0, "0001A", 4}});
    const auto before = testsupport::folderSnapshot(project);
    tkgt::queueAnswer(gui::IDOK);
    ASSERT_EQ(IMPORTORXGTETUKA(0, input), 1);
    ASSERT_EQ(tkgt::shownBoxes().size(), 1u);
    EXPECT_NE(tkgt::shownBoxes()[0].text.find("Zeile 2:\r\nZahl außerhalb des zulässigen Bereichs: AUFM: 12345"),
              std::string::npos)
        << tkgt::shownBoxes()[0].text;
    // No log is written here, unlike in the test where the lines are turned down by the bill: the
    // refusal comes before the lines are worked on.
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
}

// Three revisions, of which 4 and 5 have the type the clean-up works on and 3 does not. Tests fill
// them with the same records and compare what is left.
class TukaCleanUpProject : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        dbf::Table revs;
        ASSERT_TRUE(revs.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
        for (const auto& [id, type] : std::vector<std::pair<int, int>>{{3, 1}, {4, 2}, {5, 2}}) {
            ASSERT_TRUE(revs.appendBlank());
            EXPECT_TRUE(revs.putNumber("GTYPE", type));
            EXPECT_TRUE(revs.putNumber("REVID", id));
        }
    }
    // These four values are what the tests vary. Two records count as repeats when all four agree.
    struct Rec {
        double sheet;
        std::string line, oz;
        double menge;
    };
    void write(int revision, const std::vector<Rec>& recs) {
        const std::string table = in(std::to_string(revision) + "__KXMA.DBF");
        // Has to come before the open below, which needs the table to be there.
        ASSERT_TRUE(CHECKKXMA(table));
        dbf::Table t;
        ASSERT_TRUE(t.open(table, dbf::Share::Exclusive));
        for (const Rec& r : recs) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("AUFM_BLATT", r.sheet));
            EXPECT_TRUE(t.putString("AUFM_ZEILE", r.line));
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
        }
    }
    std::vector<std::string> left(int revision) {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(in(std::to_string(revision) + "__KXMA.DBF"), dbf::Share::Shared)) return out;
        // Packed: no record is left marked deleted.
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            out.push_back(std::string(t.deleted() ? "deleted " : "") + num::shortestText(t.getNumber("AUFM_BLATT")) +
                          t.getString("AUFM_ZEILE", true) + " " + t.getString("OZ", true) + " " +
                          num::shortestText(t.getNumber("MENGE")));
        return out;
    }
};

TEST_F(TukaCleanUpProject, RepeatedRecordsOfTakeOffRevisionsGo) {
    // Records 2, 4 and 6 are the same; the first of them stays in its place and the other two go.
    // Records 1 and 5 share sheet, line and OZ but have 6 and 5 as quantities, so both stay. Six
    // records become four.
    const std::vector<Rec> recs{{1, "B", "01010010", 6}, {1, "A", "01010010", 5}, {2, "A", "01010010", 6},
                                {1, "A", "01010010", 5}, {1, "B", "01010010", 5}, {1, "A", "01010010", 5}};
    for (int r : {3, 4, 5}) write(r, recs);
    // Packing renumbers the records, so an index from before would point at wrong ones. This one
    // must be gone afterwards.
    testsupport::writeAll(in("4__KXMAPBL.NTX"), "stale");
    // False means the clean-up ran to its end; true, as in the next test, that it was stopped.
    EXPECT_FALSE(IMPORTORXGTEFIXMASSEN(0));
    EXPECT_TRUE(tkgt::shownBoxes().empty());
    for (int r : {4, 5}) {
        SCOPED_TRACE(r);
        // Three equal records leave one; equal but for the quantity, both stay.
        EXPECT_EQ(left(r), (TkV{"1B 01010010 6", "1A 01010010 5", "2A 01010010 6", "1B 01010010 5"}));
        // None of the five indexes may remain beside a packed table, whether it was there before
        // or not.
        for (const char* index : {"KXMABL.NTX", "KXMAPBL.NTX", "KXMAOZ.NTX", "KXMAPOZ.NTX", "KXMAOB.NTX"})
            EXPECT_FALSE(fs::fileExists(in(std::to_string(r) + "__" + index))) << index;
    }
    // Not a take-off revision: untouched.
    EXPECT_EQ(left(3).size(), 6u);
}

// A write of the clean-up that fails (here its packed table cannot be made
// beside the old one) is said and stops it before the next revision: the
// filter ends early, never as done.
TEST_F(TukaCleanUpProject, AFailedWriteStopsTheCleanUp) {
    const std::vector<Rec> recs{{1, "A", "01010010", 5}, {1, "B", "01010010", 6}, {1, "A", "01010010", 5}};
    for (int r : {4, 5}) write(r, recs);
    // A folder stands where the packed copy would be written. The folder inside it keeps it from
    // being empty, so a plain remove cannot clear it out of the way.
    std::filesystem::create_directories(in("4__KXMA.DBF.pack-tmp/blocked"));
    tkgt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(IMPORTORXGTEFIXMASSEN(0)) << "stopped";
    ASSERT_EQ(tkgt::shownBoxes().size(), 1u);
    EXPECT_EQ(tkgt::shownBoxes()[0].text, "Die Massen-Datensätze konnten nicht geschrieben werden.");
    // Still three records, the repeat included, which shows that revision 5 was not worked on
    // after 4 failed.
    EXPECT_EQ(left(5).size(), 3u) << "the next revision is not reached";
    // Nothing is lost: the repeat is marked deleted, the others as they were.
    EXPECT_EQ(left(4), (TkV{"1A 01010010 5", "1B 01010010 6"}));
}

}  // namespace

namespace {

// Hostile input tables from outside the project: each refused whole (the
// project folder byte for byte as it was) or taken whole.
TEST_F(TukaImportProject, HostileTablesAreRefusedWholeOrTakenWhole) {
    // The inputs lie outside the project, so nothing written beside them can blur the comparison
    // of the project folder.
    testsupport::TempFolder outside{"tukain"};
    // Made just for its bytes, from which the cut tables are taken; the table itself is removed
    // again.
    const std::string good = tuka({{"20", "1.1", 1, 0, "0001A", 3}, {"12", "1.1", 1, 0, "0001B", 4}});
    const std::string whole = fs::readFile(good).value_or("");
    std::filesystem::remove(good);
    // A quantity wider than the quantity record's field, a take-off number
    // of 2000000000 and a negative one.
    const auto wide = [&](const std::string& name, double takeOff, double menge) {
        std::string path = (outside.path() / name).string();
        dbf::Table t;
        // Wider fields than tuka() uses: 2000000000 needs ten places and 1e12 with three decimals
        // needs 17, so both can be stored and it is the import that has to turn them down.
        EXPECT_TRUE(t.create(path, {{"POS", 'C', 10, 0},
                                    {"ABSCHNITT", 'C', 20, 0},
                                    {"AUFM", 'N', 12, 0},
                                    {"NTR", 'N', 4, 0},
                                    {"BLATT_Z", 'C', 6, 0},
                                    {"MENGE", 'N', 20, 3},
                                    {"BEMERK", 'C', 40, 0},
                                    {"RECHENF", 'M', 10, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("POS", "20"));
        EXPECT_TRUE(t.putString("ABSCHNITT", "1.1"));
        EXPECT_TRUE(t.putNumber("AUFM", takeOff));
        EXPECT_TRUE(t.putString("BLATT_Z", "0001A"));
        EXPECT_TRUE(t.putNumber("MENGE", menge));
        return path;
    };
    // The expected text is a part of the box and is looked for in the first box alone, as further
    // ones may follow.
    struct Case {
        std::string name, path;
        int result;
        std::string box;  // the first box shown holds it
    };
    const auto bytesFile = [&](const std::string& name, const std::string& bytes) {
        std::string path = (outside.path() / name).string();
        testsupport::writeAll(path, bytes);
        return path;
    };
    const std::vector<Case> cases = {
        {"empty", bytesFile("EMPTY.DBF", ""), 1, "Der Dateikopf der Tabelle ist beschädigt."},
        {"one byte", bytesFile("ONE.DBF", whole.substr(0, 1)), 1, "Der Dateikopf der Tabelle ist beschädigt."},
        {"cut at half", bytesFile("HALF.DBF", whole.substr(0, whole.size() / 2)), 1, "Der Dateikopf"},
        {"random bytes", bytesFile("RANDOM.DBF", testsupport::randomBytes(8192, true)), 1, "Der Dateikopf"},
        // Too wide for the quantity record or the revision list: refused before the unit.
        {"huge quantity", wide("HUGE.DBF", 1, 1e12), 1, "Zeile 1:\r\nZahl außerhalb des zulässigen Bereichs: MENGE"},
        {"take-off 2000000000", wide("COUNT.DBF", 2000000000, 3), 1,
         "Zeile 1:\r\nZahl außerhalb des zulässigen Bereichs: AUFM: 2000000000"},
        {"negative take-off", wide("NEG.DBF", -5, 3), 1,
         "Zeile 1:\r\nZahl außerhalb des zulässigen Bereichs: AUFM: -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tkgt::reset();
        // No answer is queued for the boxes; the empty handler keeps the driver from reporting
        // that as a failure.
        tkgt::setFailureHandler([](const std::string&) {});
        const auto before = testsupport::folderSnapshot(project);
        const int result = IMPORTORXGTETUKA(0, c.path);
        EXPECT_EQ(result, c.result);
        if (c.box.empty()) {
            EXPECT_TRUE(tkgt::shownBoxes().empty());
        } else {
            ASSERT_FALSE(tkgt::shownBoxes().empty());
            EXPECT_NE(tkgt::shownBoxes()[0].text.find(c.box), std::string::npos) << tkgt::shownBoxes()[0].text;
        }
        if (result != 2) {
            EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        }
    }
    // Puts the driver back, so the empty handler does not carry over into the next test.
    tkgt::reset();
}

}  // namespace

namespace {

// Killed at any moment, the import leaves the revisions and their list
// wholly as they were or wholly imported, a new take-off revision included.
TEST_F(TukaImportProject, KilledAtAnyMomentTheProjectIsWhollyOldOrWhollyNew) {
    (void)tuka({{"20", "1.1", 1, 0, "0001A", 3}, {"12", "1.1", 2, 0, "0001B", 4}});
    testsupport::TempFolder work;
    // The input has a line for take-off 1 and one for take-off 2, so a run changes revision 3,
    // adds revision 4 and updates the list. The runs start from a copy of the project's files, and
    // the callback at the end blanks the time stamps, which differ between two equally good
    // imports.
    const auto counts = testsupport::killLoop(
        work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [](const std::filesystem::path& dir) {
            tkgt::setFailureHandler([](const std::string&) {});
            return IMPORTORXGTETUKA(0, (dir / "TUKA.DBF").string()) == 2;
        },
        30, 223, {},
        [](std::map<std::string, std::string>& state) {
            // The list notes when each entry was made or changed.
            for (const char* f : {"CRDATE", "CRTIME", "LADATE", "LATIME"})
                testsupport::blankDbfField(state["KXREVS.DBF"], f);
        });
    // All 30 runs must fall under one of the two outcomes; a run that left a mixture would be
    // missing from the sum.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error: the revisions and their list stay wholly as they were or
// are wholly imported, and the box names the file and why.
TEST_F(TukaImportProject, EveryWriteFailsInTurnAndTheProjectIsWhollyOldOrWhollyNew) {
    (void)tuka({{"20", "1.1", 1, 0, "0001A", 3}, {"12", "1.1", 2, 0, "0001B", 4}});
    tkgt::setFailureHandler([](const std::string&) {});
    // The input lies in the project folder, so the folder watched holds the tables as well as the
    // index and log beside the input.
    const std::string dir = std::filesystem::path(in("TUKA.DBF")).parent_path().string();
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            dir, error, onwards,
            [&] {
                // The boxes pile up over the runs; this mark lets the answer carry those of its
                // own run alone.
                const std::size_t shown = tkgt::shownBoxes().size();
                testsupport::RunAnswer a;
                // Success is the answer 2 and nothing else; a refusal counts as a failed run and
                // its box is examined.
                a.ok = IMPORTORXGTETUKA(0, in("TUKA.DBF")) == 2;
                a.box = testsupport::boxesSince(shown);
                return a;
            },
            [](std::map<std::string, std::string>& state) {
                // The log beside the input is no part of the project; it is
                // there whole or not at all.
                if (const auto log = state.find("TUKA.ERR"); log != state.end()) {
                    // The closing count and the final line end are the last things in a log, so a
                    // log cut short would lack them.
                    const std::string& text = log->second;
                    EXPECT_NE(text.rfind("Fehler: "), std::string::npos) << text;
                    EXPECT_TRUE(text.size() > 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) << text;
                    // Taken out of the state, because a log may be there or not without the
                    // project being half imported.
                    state.erase(log);
                }
                // The list notes when each entry was made or changed.
                if (state.count("KXREVS.DBF"))
                    for (const char* f : {"CRDATE", "CRTIME", "LADATE", "LATIME"})
                        testsupport::blankDbfField(state["KXREVS.DBF"], f);
            });
        testsupport::printFaultLoop("tender import (TUKA)", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Makes sure that faults really struck the import; a loop in which hardly a call failed
        // would prove nothing.
        EXPECT_GT(counts.failedCalls, 5);
    }
}

}  // namespace

namespace {

// A line faulty in itself refuses the whole table before anything is
// changed, naming the line; what needs the bill (an OZ it lacks) is logged
// and the import goes on. The second line of each table is the one varied.
TEST_F(TukaImportProject, ALineFaultyInItselfRefusesTheTableWhole) {
    testsupport::TempFolder outside{"tukaline"};
    // The defaults are a sound line, so a case names just the values it changes and the refusal
    // can come from nothing else.
    struct Line {
        std::string pos = "12";
        double takeOff = 1, supplement = 0;
        std::string sheetLine = "0002A";
        double menge = 4;
        bool numericPos = false;
        // Bytes of the stored number replaced in the file ("777.000" -> this).
        std::string storedQuantity = "";
    };
    struct Case {
        std::string name;
        Line line;
        int result;
        std::string box;  // what the refusal says after the line; empty: no box
    };
    // The pairs mark the limits: a quantity of 1234567 is refused and 999999.999 taken, a
    // supplement of 9999 is taken, a take-off number of 10000 is refused. A minus sign is refused
    // in the position, take-off and supplement but allowed in the quantity, where it is a
    // deduction. 0002AB77 has eight characters where six are the most.
    const std::vector<Case> cases = {
        {"letters in the position", {.pos = "12a"}, 1, "Ungültige Zahl: POS: 12a"},
        {"a sign in the position", {.pos = "-12"}, 1, "Ungültige Zahl: POS: -12"},
        {"letters in the index", {.pos = "12,x"}, 1, "Ungültige Zahl: POS: 12,x"},
        {"a position of ten digits", {.pos = "1234567890"}, 1, "Zahl außerhalb des zulässigen Bereichs: POS"},
        {"a negative numeric position",
         {.pos = "-20", .numericPos = true},
         1,
         "Zahl außerhalb des zulässigen Bereichs: POS: -20"},
        {"letters in a stored number",
         {.menge = 777, .storedQuantity = "7x7.000"},
         1,
         "Ungültige Zahl: MENGE: 7x7.000"},
        {"an overflow mark in a stored number",
         {.menge = 777, .storedQuantity = "*******"},
         1,
         "Ungültige Zahl: MENGE: ***"},
        {"a quantity wider than its record", {.menge = 1234567}, 1, "Zahl außerhalb des zulässigen Bereichs: MENGE"},
        {"a negative take-off number", {.takeOff = -1}, 1, "Zahl außerhalb des zulässigen Bereichs: AUFM: -1"},
        {"a take-off number of five digits",
         {.takeOff = 10000},
         1,
         "Zahl außerhalb des zulässigen Bereichs: AUFM: 10000"},
        {"a negative supplement number", {.supplement = -3}, 1, "Zahl außerhalb des zulässigen Bereichs: NTR: -3"},
        {"letters in the sheet number", {.sheetLine = "00A2B"}, 1, "Ungültige Zahl: BLATT_Z: 00A2B"},
        {"a sheet and line longer than six",
         {.sheetLine = "0002AB77"},
         1,
         "Der Wert ist zu lang für das Feld: BLATT_Z: 0002AB77"},
        // Sound lines: a deduction, the largest numbers the records take.
        {"a negative quantity", {.menge = -2.5}, 2, ""},
        {"the widest numbers", {.takeOff = 1, .supplement = 9999, .menge = 999999.999}, 2, ""},
        // Needs the bill: logged, the other line taken.
        {"a position the bill lacks", {.pos = "99"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tkgt::reset();
        tkgt::setFailureHandler([](const std::string&) {});
        const std::string path = (outside.path() / "TUKA.DBF").string();
        std::filesystem::remove(path);
        {
            dbf::Table t;
            // The fields are wider than those of tuka(), so that the faulty values can be stored
            // in full. There is no formula field, and the sound cases show that the import does
            // without one.
            ASSERT_TRUE(t.create(path, {{"POS", c.line.numericPos ? 'N' : 'C', 12, 0},
                                        {"ABSCHNITT", 'C', 20, 0},
                                        {"AUFM", 'N', 12, 0},
                                        {"NTR", 'N', 8, 0},
                                        {"BLATT_Z", 'C', 12, 0},
                                        {"MENGE", 'N', 20, 3},
                                        {"BEMERK", 'C', 40, 0}}));
            // Returns nothing, as ASSERT_TRUE demands; a failed assertion leaves this function and
            // not the test.
            const auto add = [&](const std::string& pos, double takeOff, double supplement, const std::string& sheet,
                                 double menge) {
                ASSERT_TRUE(t.appendBlank());
                if (c.line.numericPos)
                    EXPECT_TRUE(t.putNumber("POS", num::val(pos)));
                else
                    EXPECT_TRUE(t.putString("POS", pos));
                EXPECT_TRUE(t.putString("ABSCHNITT", "1.1"));
                EXPECT_TRUE(t.putNumber("AUFM", takeOff));
                EXPECT_TRUE(t.putNumber("NTR", supplement));
                EXPECT_TRUE(t.putString("BLATT_Z", sheet));
                EXPECT_TRUE(t.putNumber("MENGE", menge));
            };
            add("20", 1, 0, "0001A", 3);
            add(c.line.pos, c.line.takeOff, c.line.supplement, c.line.sheetLine, c.line.menge);
        }
        if (!c.line.storedQuantity.empty()) {
            std::string bytes = fs::readFile(path).value_or("");
            // A number field holds its digits as text, so 777 with three decimals is found as
            // 777.000. The field writer takes numbers, so letters have to be put in afterwards.
            const std::size_t at = bytes.find("777.000");
            ASSERT_NE(at, std::string::npos);
            // The replacements are seven characters as well, which keeps the fields behind them in
            // their places.
            bytes.replace(at, 7, c.line.storedQuantity);
            testsupport::writeAll(path, bytes);
        }
        // Taken anew for each case, since the sound cases do change the project.
        const auto before = testsupport::folderSnapshot(project);
        const auto beforeOutside = testsupport::folderSnapshot(outside.path());
        const int result = IMPORTORXGTETUKA(0, path);
        EXPECT_EQ(result, c.result);
        if (c.box.empty()) {
            // The line the bill lacks is named after the import.
            if (c.name == "a position the bill lacks") {
                ASSERT_EQ(tkgt::shownBoxes().size(), 1u);
                EXPECT_NE(tkgt::shownBoxes()[0].text.find("\r\nZeile 2: OZ nicht in LV vorhanden."), std::string::npos)
                    << tkgt::shownBoxes()[0].text;
            } else {
                EXPECT_TRUE(tkgt::shownBoxes().empty());
            }
            // The cases share one project, yet the count stays at two after a second import and
            // falls to one when the position is lacking. An import thus replaces the records of
            // take-off 1 and does not add to them.
            EXPECT_EQ(records(3).size(), c.name == "a position the bill lacks" ? 1u : 2u);
        } else {
            ASSERT_EQ(tkgt::shownBoxes().size(), 1u);
            EXPECT_NE(tkgt::shownBoxes()[0].text.find("Zeile 2:\r\n" + c.box), std::string::npos)
                << tkgt::shownBoxes()[0].text;
            // Nothing changed, neither the project nor beside the table (no index, no log).
            EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
            // The folder of the table is compared as well, because index and log would be written
            // there and not in the project.
            EXPECT_EQ(testsupport::folderChanges(beforeOutside, testsupport::folderSnapshot(outside.path())), "");
        }
        if (c.name == "a position the bill lacks") {
            EXPECT_NE(logOf(path).find("Zeile:       2     Fehler   :  OZ nicht in LV vorhanden."), std::string::npos)
                << logOf(path);
        }
    }
    tkgt::reset();
}

}  // namespace
