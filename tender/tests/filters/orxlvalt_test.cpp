// The old bill-of-quantities import of the customer ORX: the mask from the
// sections and numbers, the runs of rows per position with their texts and
// prices, the project number, and the question asked before anything changes.
#include "tender/filters/orxlvalt.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/filters/settingskill.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::filters::IMPORTORXGTELVALT;
using tamo::tender::filters::ORXGTELVALTSPLITPOS;
namespace lagt = tamo::gui::test;

namespace {

TEST(OrxOldBoqPosition, ANumberSplitsIntoPositionAndFiveIndexDigits) {
    struct Case {
        double number;
        std::string position, index;
    };
    for (const Case& c : std::vector<Case>{{12, "12", "00000"}, {12.1, "12", "10000"}, {250.00003, "250", "00003"}}) {
        std::string position, index;
        EXPECT_TRUE(ORXGTELVALTSPLITPOS(c.number, position, index));
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(index, c.index);
    }
}

struct OldBoqRow {
    std::string section, position;
    double ntr = 0, aufnr = 0;
    std::string unit = "";
    double menge = 0;
    std::string text = "", kind = "";
    double price = 0;
};

class OldBoqProject : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        {
            dbf::Table revs;
            ASSERT_TRUE(revs.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(revs.appendBlank());
            EXPECT_TRUE(revs.putNumber("REVID", 3));
        }
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
    }
    std::string table(const std::vector<OldBoqRow>& rows, bool numeric = false) {
        std::string path = in("LVALT.DBF");
        dbf::Table t;
        EXPECT_TRUE(t.create(path, {{"POSITION", numeric ? 'N' : 'C', 12, numeric ? 5 : 0},
                                    {"ABSCHNITT", 'C', 10, 0},
                                    {"NTR", 'N', 3, 0},
                                    {"AUFNR", 'N', 8, 0},
                                    {"EINHEIT", 'C', 4, 0},
                                    {"MENGE", 'N', 10, 3},
                                    {"BEZEICHN", 'C', 12, 0},
                                    {"D", 'C', 2, 0},
                                    {"PREIS_EINH", 'N', 10, 2}}));
        for (const OldBoqRow& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            if (numeric)
                EXPECT_TRUE(t.putNumber("POSITION", num::val(r.position)));
            else
                EXPECT_TRUE(t.putString("POSITION", r.position));
            EXPECT_TRUE(t.putString("ABSCHNITT", r.section));
            EXPECT_TRUE(t.putNumber("NTR", r.ntr));
            EXPECT_TRUE(t.putNumber("AUFNR", r.aufnr));
            EXPECT_TRUE(t.putString("EINHEIT", r.unit));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putString("BEZEICHN", r.text));
            EXPECT_TRUE(t.putString("D", r.kind));
            EXPECT_TRUE(t.putNumber("PREIS_EINH", r.price));
        }
        return path;
    }
    std::vector<std::string> positionsNow() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(posTable(), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            if (!t.deleted())
                out.push_back(
                    t.getString("OZ", true) + " " + t.getString("PSTATUS", true) + t.getString("PSTATDESCR", true) +
                    " " + t.getString("EINHEIT", true) + " " + num::shortestText(t.getNumber("MENGE")) +
                    " ep=" + num::shortestText(t.getNumber("EP")) + "/" + num::shortestText(t.getNumber("EP1")) + "/" +
                    num::shortestText(t.getNumber("EP2")) + " [" + common::rtrimSpaces(t.getMemo("KURZTEXT")) + "]");
        return out;
    }
    std::vector<std::string> titlesNow() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(titleTable(), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            if (!t.deleted())
                out.push_back(common::rtrimSpaces(t.getString("OZ", true) + " " + t.getString("TITELZ1", true)));
        return out;
    }
};

using LaV = std::vector<std::string>;

// Padded as the table stores the text.
std::string oldBoqText(const std::string& s) { return s + std::string(12 - s.size(), ' '); }

TEST_F(OldBoqProject, RunsOfRowsBecomePositionsUnderTheDerivedMask) {
    const std::string input = table({
        {"1.1", "10", 2, 4711, "St", 3, "Zeile 1", "MA", 10},
        {"1.1", "10", 2, 0, "", 0, "Zeile 2", "MO", 5},
        {"1.1", "10", 2, 0, "", 0, "Zeile 3"},
        {"1.1", "10", 2, 0, "", 0, "Zeile 4"},
        {"1.2", "10", 0, 0, "m", 2, "Andere", "**", 7},
        {"2.10", "250", 0, 0, "kg", 1, "Kabel", "**", 8},
        {"2.10", "250", 0, 0, "", 0, "", "**", 9},
    });
    ASSERT_EQ(IMPORTORXGTELVALT(0, input), 2);
    EXPECT_TRUE(lagt::shownBoxes().empty());
    EXPECT_EQ(positionsNow(), (LaV{"01010010 N002 St 3 ep=15/10/5 [Zeile 1     \r\nZeile 2]",
                                   "01020010 A m 2 ep=7/0/0 [Andere]", "02100250 A kg 1 ep=9/0/0 [Kabel       \r\n]"}));
    dbf::Table t;
    ASSERT_TRUE(t.open(posTable(), dbf::Share::Shared));
    ASSERT_TRUE(t.goTop());
    EXPECT_EQ(t.getMemo("LANGTEXT"), oldBoqText("Zeile 1") + "\r\n" + oldBoqText("Zeile 2") + "\r\n" +
                                         oldBoqText("Zeile 3") + "\r\n" + oldBoqText("Zeile 4"));
    EXPECT_FALSE(common::trimSpaces(t.getString("DSPSTRING")).empty());
    EXPECT_EQ(titlesNow(), (LaV{"01", "0101", "0102", "02", "0210", "99 Offen, noch nicht beauftragt",
                                "9999 Offen, noch nicht beauftragt"}));
    const KXPROJEKTANGABEN p(in(GETKXSET()));
    EXPECT_EQ(p._XCOZMASKE, "1122PPPPI");
    EXPECT_EQ(p._XCPROJEKTNUMMER, "4711N002");
    EXPECT_EQ(p._XCBEZEPAN1, "Material");
    EXPECT_EQ(p._XCBEZEPAN2, "Lohn");
    EXPECT_EQ(p._XCCURCUR, "DEM");
}

// A run that cannot become a position is logged and left out with every row
// of it, and named in a box; the runs around it are taken.
TEST_F(OldBoqProject, RunsThatCannotBePositionsAreLoggedAndLeftOutWhole) {
    const std::string input = table({
        {"1.1", "10", 0, 0, "St", 1, "Erste", "**", 5},
        {"1", "20", 0, 0, "St", 1, "Oben", "**", 1},
        {"1", "20", 0, 0, "", 0, "Oben 2", "**", 4},
        {"1.1", "0", 0, 0, "St", 1, "Null", "**", 2},
        {"1.1", "0", 0, 0, "", 0, "Null 2", "**", 6},
        {"1.1", "30", 0, 0, "m", 2, "Letzte", "**", 3},
    });
    lagt::queueAnswer(gui::IDOK);
    ASSERT_EQ(IMPORTORXGTELVALT(0, input), 2);
    EXPECT_EQ(positionsNow(), (LaV{"01010010 A St 1 ep=5/0/0 [Erste]", "01010030 A m 2 ep=3/0/0 [Letzte]"}));
    // The runs left out are named after the import, each at its first row.
    ASSERT_EQ(lagt::shownBoxes().size(), 1u);
    EXPECT_EQ(lagt::shownBoxes()[0].text, "Die Datei wurde eingelesen.\r\n" + input +
                                              "\r\n\r\nDiese Zeilen wurden nicht übernommen:\r\n"
                                              "Zeile 2: LV-Titel darf keine Pos enthalten.\r\nZeile 4: Pos == 0\r\n"
                                              "Protokoll: " +
                                              fs::withExtension(input, "ERR"));
    const std::string log = fs::readFile(fs::withExtension(input, "ERR")).value_or("");
    EXPECT_NE(log.find("LV-Titel darf keine Pos enthalten."), std::string::npos) << log;
    EXPECT_NE(log.find("Pos == 0"), std::string::npos) << log;
}

TEST_F(OldBoqProject, PositionAndIndexOfTextAndNumbers) {
    struct Case {
        const char* name;
        bool numeric;
        std::vector<OldBoqRow> rows;
        LaV keys;
        const char* mask;
    };
    const std::vector<Case> cases{
        {"text with index",
         false,
         {{"1.1", "12,3", 0, 1, "St", 1, "A"}, {"1.1", "12,0", 0, 1, "St", 1, "B"}},
         {"010100123", "01010012"},
         "1122PPPPI"},
        {"number", true, {{"1.1", "12", 0, 1, "St", 1, "A"}}, {"01010012"}, "1122PPPPI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lagt::reset();
        lagt::queueAnswer(gui::IDYES);
        ASSERT_EQ(IMPORTORXGTELVALT(0, table(c.rows, c.numeric)), 2);
        LaV keys;
        for (const std::string& p : positionsNow()) keys.push_back(p.substr(0, p.find(' ')));
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(KXPROJEKTANGABEN(in(GETKXSET()))._XCOZMASKE, c.mask);
    }
}

// Five decimal digits of a numeric position make five index characters,
// too wide for a standard mask: the derived mask stays.
TEST_F(OldBoqProject, ANumericIndexGivesTheMaskItsFiveIndexCharacters) {
    ASSERT_EQ(IMPORTORXGTELVALT(0, table({{"1.1", "12.1", 0, 1, "St", 1, "A"}}, true)), 2);
    EXPECT_TRUE(lagt::shownBoxes().empty());
    EXPECT_EQ(KXPROJEKTANGABEN(in(GETKXSET()))._XCOZMASKE, "12PPIIIII");
    const LaV positions = positionsNow();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].substr(0, positions[0].find(' ')), "111210000");
}

// No to the overwrite question: settings, titles and positions as they were.
TEST_F(OldBoqProject, NoToTheQuestionChangesNothing) {
    {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = "1122PPPPI";
        p._XCPROJEKTNUMMER = "1";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    titles({"05"});
    positions({{"05  0010"}});
    const LaV before = positionsNow();
    lagt::queueAnswer(gui::IDNO);
    EXPECT_EQ(IMPORTORXGTELVALT(0, table({{"1.1", "10", 2, 4711, "St", 3, "Zeile 1"}})), 1);
    ASSERT_EQ(lagt::shownBoxes().size(), 1u);
    EXPECT_EQ(lagt::shownBoxes()[0].text, "Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?");
    EXPECT_EQ(positionsNow(), before);
    EXPECT_EQ(titlesNow(), (LaV{"05 Titel 05"}));
    const KXPROJEKTANGABEN p(in(GETKXSET()));
    EXPECT_EQ(p._XCPROJEKTNUMMER, "1");
    EXPECT_EQ(p._XCOZMASKE, "1122PPPPI");
}

// Each refusal leaves the project folder byte for byte as it was, the
// project settings included.
TEST_F(OldBoqProject, ARefusalLeavesTheProjectFolderUnchanged) {
    {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = "1122PPPPI";
        p._XCPROJEKTNUMMER = "1";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    titles({"05"});
    positions({{"05  0010"}});
    const std::string noPosition = in("NOPOS.DBF");
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(noPosition, {{"ABSCHNITT", 'C', 10, 0}}));
    }
    struct Case {
        const char* name;
        std::string file;  // empty: the old table of `rows`
        std::vector<OldBoqRow> rows;
        std::vector<int> answers;
        const char* box;
    };
    // Bytes that are no table: empty, one byte, cut at half, random.
    const std::string whole = fs::readFile(table({{"1.1", "10", 2, 4711, "St", 3, "Zeile 1"}})).value_or("");
    const auto bytesFile = [&](const std::string& name, const std::string& bytes) {
        testsupport::writeAll(in(name), bytes);
        return in(name);
    };
    const std::string empty = bytesFile("EMPTY.DBF", ""), one = bytesFile("ONE.DBF", whole.substr(0, 1)),
                      half = bytesFile("HALF.DBF", whole.substr(0, whole.size() / 2)),
                      random = bytesFile("RANDOM.DBF", testsupport::randomBytes(8192, true));
    const Case cases[] = {
        {"empty", empty, {}, {gui::IDNO, gui::IDOK}, "Kann Austauschdatei "},
        {"one byte", one, {}, {gui::IDNO, gui::IDOK}, "Kann Austauschdatei "},
        {"cut at half", half, {}, {gui::IDNO, gui::IDOK}, "Kann Austauschdatei "},
        {"random bytes", random, {}, {gui::IDNO, gui::IDOK}, "Kann Austauschdatei "},
        {"missing file", in("NONE.DBF"), {}, {gui::IDNO, gui::IDOK}, "Kann Austauschdatei "},
        {"no POSITION field", noPosition, {}, {gui::IDOK}, "Ungültiges DBF-Format"},
        // Nine position digits make a mask the program does not define.
        {"undefined mask",
         "",
         {{"123456789.1", "10", 2, 4711, "St", 3, "Zeile 1"}},
         {gui::IDOK},
         "Ungültige OZ-Maske: "},
        {"no to the question",
         "",
         {{"1.1", "10", 2, 4711, "St", 3, "Zeile 1"}},
         {gui::IDNO},
         "Vorhandene LV-Datenbank"},
        // The project's titles fix its mask; one title level asks for another.
        {"fixed mask differs",
         "",
         {{"1", "10", 2, 4711, "St", 3, "Zeile 1"}},
         {gui::IDOK},
         "Ungültige OZ-Maske: 11PPPPI,\r\ndefinierte OZ-Maske für dieses Projekt: 1122PPPPI."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.file.empty() ? table(c.rows) : c.file;
        const auto before = testsupport::folderSnapshot(project);
        lagt::reset();
        for (int a : c.answers) lagt::queueAnswer(a);
        EXPECT_EQ(IMPORTORXGTELVALT(0, file), 1);
        ASSERT_FALSE(lagt::shownBoxes().empty());
        EXPECT_EQ(lagt::shownBoxes().back().text.rfind(c.box, 0), 0u) << lagt::shownBoxes().back().text;
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    }
}

}  // namespace

namespace {

// A table none of whose rows makes a position (its numbers all -1, or no
// row at all) is refused with that said: the bill, its titles and the
// settings stay as they were.
TEST_F(OldBoqProject, ATableThatGivesNoPositionIsRefused) {
    {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = "1122PPPPI";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    positions({{"05  0010"}});
    const testsupport::TempFolder elsewhere("oldboq");
    const std::string nothing = "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" +
                                (elsewhere.path() / "LVALT.DBF").string() +
                                ":\r\nKeine Zeile der Tabelle ergibt eine Position; das Protokoll nennt die Gründe.";
    const struct {
        const char* name;
        std::vector<OldBoqRow> rows;
        std::string box;
        bool asked = false;  // the overwrite question comes before the refusal
    } cases[] = {
        {"numbers all -1",
         {{"-1.-1", "-1", -1, -1, "St", -1, "Zeile 1", "**", -1}, {"-1.-1", "-1", -1, -1, "St", -1, "Zeile 2"}},
         "Ungültige OZ-Maske: 12."},
        {"sections all -1", {{"-1.-1", "10", -1, -1, "St", -1, "Zeile 1", "**", -1}}, nothing, true},
        {"no rows", {}, "Ungültige OZ-Maske: ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (elsewhere.path() / "LVALT.DBF").string();
        std::filesystem::rename(table(c.rows), file);
        const auto before = testsupport::folderSnapshot(project);
        lagt::reset();
        if (c.asked) lagt::queueAnswer(gui::IDYES);
        lagt::queueAnswer(gui::IDOK);
        EXPECT_EQ(IMPORTORXGTELVALT(0, file), 1);
        ASSERT_FALSE(lagt::shownBoxes().empty());
        EXPECT_EQ(lagt::shownBoxes().back().text, c.box);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        EXPECT_EQ(positionsNow().size(), 1u);
    }
}

// A table read twice over holds every position twice: refused as the GAEB
// import refuses a number given twice, the project folder as it was.
TEST_F(OldBoqProject, ATableTwiceOverIsRefused) {
    const std::string inProject = table({{"1.1", "10", 0, 4711, "St", 3, "Zeile 1"},
                                         {"1.1", "20", 0, 4711, "m", 5, "Zeile 2"},
                                         {"1.1", "10", 0, 4711, "St", 3, "Zeile 1"}});
    testsupport::TempFolder outside{"lvaltin"};
    const std::string file = (outside.path() / "LVALT.DBF").string();
    std::filesystem::rename(inProject, file);
    const auto before = testsupport::folderSnapshot(project);
    lagt::queueAnswer(gui::IDOK);
    EXPECT_EQ(IMPORTORXGTELVALT(0, file), 1);
    ASSERT_EQ(lagt::shownBoxes().size(), 1u);
    EXPECT_EQ(lagt::shownBoxes()[0].text, "Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + file +
                                              ":\r\nPositionsnummer doppelt vergeben:  1. 1.  10");
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
}

// Another workstation keeps the project settings open and writes them right
// after the import was killed: the undo keeps its write. The settings hold
// their record at the current structure, as a project in use has them, so
// they are journaled rather than put back from a copy.
TEST_F(OldBoqProject, KilledWhileAnotherWorkstationWritesTheSettingsKeepsItsWrite) {
    (void)table({{"1.1", "10", 0, 4711, "St", 3, "Zeile 1"}, {"1.1", "20", 0, 4711, "m", 5, "Zeile 2"}});
    {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    ASSERT_TRUE(settingsTableIsCurrent(in(GETKXSET())));
    const auto t = tender::testing::settingsKillTest(
        [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [](const std::filesystem::path& dir) {
            lagt::setFailureHandler([](const std::string&) {});
            lagt::queueAnswer(gui::IDYES);
            return IMPORTORXGTELVALT(0, (dir / "LVALT.DBF").string()) == 2;
        });
    testsupport::TempFolder work;
    const auto counts = testsupport::sharedKillLoop(work.path(), t, 30);
    EXPECT_EQ(counts.cut, 30);
}

// Killed at any moment, the import leaves settings, titles and positions
// wholly as they were or wholly imported.
TEST_F(OldBoqProject, KilledAtAnyMomentTheProjectIsWhollyOldOrWhollyNew) {
    (void)table({{"1.1", "10", 0, 4711, "St", 3, "Zeile 1"}, {"1.1", "20", 0, 4711, "m", 5, "Zeile 2"}});
    testsupport::TempFolder work;
    const auto counts = testsupport::killLoop(
        work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [](const std::filesystem::path& dir) {
            lagt::setFailureHandler([](const std::string&) {});
            lagt::queueAnswer(gui::IDYES);
            return IMPORTORXGTELVALT(0, (dir / "LVALT.DBF").string()) == 2;
        });
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// The project number the import takes from the table goes into the
// project's MVLT.INI with the bill: a kill never leaves the new number over
// the old bill or the old number over the new one.
TEST_F(OldBoqProject, KilledAtAnyMomentTheProjectNumberGoesWithTheBill) {
    (void)table({{"1.1", "10", 2, 4711, "St", 3, "Zeile 1"}, {"1.1", "20", 2, 4711, "m", 5, "Zeile 2"}});
    testsupport::writeAll(std::filesystem::path(in("MVLT.INI")), "[PROJECT]\r\nPROJECTNO=0815\r\n");
    testsupport::TempFolder work;
    const auto counts = testsupport::killLoop(
        work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [](const std::filesystem::path& dir) {
            lagt::setFailureHandler([](const std::string&) {});
            lagt::queueAnswer(gui::IDYES);
            return IMPORTORXGTELVALT(0, (dir / "LVALT.DBF").string()) == 2;
        },
        60, 223, {}, {}, {}, {"MVLT.INI"});
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 60);
}

}  // namespace
