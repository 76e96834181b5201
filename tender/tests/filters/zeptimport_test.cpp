// The ZEPT import into the current revision: titles and ordinal numbers from
// the ZEPT structure or a typed mask, sub-positions, price blocks, the
// quantity take-over, and the stops that leave the revision as it was.
#include "tender/filters/zeptimport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "app/ui/laterdialog.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/filters/settingskill.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace gt = tamo::gui::test;
namespace zf = tamo::tender::filters;

namespace {

// One position block of a ZEPT file; the lines the reader skips hold "x".
struct ZeptImpBlock {
    // The tests fill blocks by position, so the order of these members matters: pos, kind, flag,
    // menge, kurz, costs, hours, material, wage, text. In the cases below flag "0" or "1" makes a
    // main position, "2" a sub-position and "3" a price block. A new member belongs at the end, or
    // the existing braces shift their values into the wrong fields.
    std::string pos, kind = "0", flag = "0", menge = "1", kurz = "Kurz", costs = "0", hours = "0", material = "0",
                     wage = "0", text = "Lang";
};

std::string zeptImpBlock(const ZeptImpBlock& b) {
    const std::vector<std::string> lines = {"\"" + b.pos + "\"",
                                            "\"" + b.kind + "\"",
                                            "x",
                                            "\"" + b.flag + "\"",
                                            "x",
                                            "\"" + b.menge + "\"",
                                            "\"VEP 00000000\"",
                                            "\"00\"",
                                            "\"" + b.kurz + "\"",
                                            "\"zwei\"",
                                            "x",
                                            "x",
                                            "x",
                                            "x",
                                            "x",
                                            "x",
                                            "\"" + b.costs + "\"",
                                            "\"" + b.hours + "\"",
                                            "x",
                                            "x",
                                            "x",
                                            "x",
                                            "\"" + b.material + "\"",
                                            "x",
                                            "\"" + b.wage + "\"",
                                            "\"#TEXT#\"",
                                            "\"" + b.text + "\""};
    std::string out;
    // CR LF is written out by hand, so the line ends are the same on each platform; the file
    // itself is opened in binary mode for the same reason.
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

std::string zeptImpTitle(const std::string& number, const std::string& text, const std::vector<ZeptImpBlock>& blocks,
                         const std::string& record = "") {
    std::string out = "[Titeldatei:0001K01.ANG\r\n";
    for (int i = 2; i <= 9; ++i) out += "x\r\n";
    // A given record replaces the whole title record, and number and text are then ignored; this
    // is how a record with too few values is built.
    out += (record.empty() ? "\"0001\",\"10\",\"" + number + "\",\"" + text + "\"" : record) + "\r\n";
    out += "y\r\n\"#VEPOS#\"\r\n";
    for (const auto& b : blocks) out += zeptImpBlock(b);
    return out + "[TitelEnde]\r\n";
}

// Fixture for an empty revision with its tables created, a dialog that answers itself and an
// exchange file inside the project folder. Tests write the file, queue an answer for each message
// box they expect, run the import and compare the stored records.
class ZeptImport : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        tender::KXCHECKDBS(project.string());
        ASSERT_TRUE(tender::CHECK_KXREVS(in("KXREVS.DBF")));
        {
            // The scope keeps the exclusive open of the revision list down to the one record that
            // is added.
            dbf::Table list;
            ASSERT_TRUE(list.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(list.appendBlank());
            EXPECT_TRUE(list.putNumber("REVID", 3));
            EXPECT_TRUE(list.commit());
        }
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(tender::CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(tender::CHECKKXMA(maTable()));
        // Clears the GUI test driver before the handler is registered; the other way round the
        // reset could take the handler away again.
        gt::reset();
        // The handler looks at typedMask when the dialog comes up, not when it is registered, so a
        // test may still set the mask in its body. An empty mask picks the ZEPT structure, any
        // other text is typed into the mask field.
        gt::onDialog("ZEPTIMPORTDIALOG", [this](gui::Dialog& d) {
            if (typedMask.empty()) {
                d.get<gui::Button>("RBZEPT").setChecked(true);
            } else {
                d.get<gui::Button>("RBZEPT").setChecked(false);
                d.get<gui::Button>("RBOZMASKE").setChecked(true);
                d.get<gui::Edit>("SLEOZMASKE").setText(typedMask);
            }
            d.press("PBOK");
        });
        // The file lies inside the project folder, so the kill tests get it along with their copy
        // of the folder and must name it there as dir / "offer.zep".
        file = in("offer.zep");
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before an import reads it. Binary mode keeps CR LF and NUL bytes as given.
    void zeptImpFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // Gives one "a|b|c" line for each record that is not deleted, in the order of the record
    // numbers. Appended records therefore come last, whatever their number sorts to. A table that
    // does not open gives a text no test expects, so the comparison fails with a readable reason.
    static std::vector<std::string> zeptImpRecords(const std::string& table, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(table, dbf::Share::Shared)) return {"<cannot open>"};
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            if (!t.goTo(r) || t.deleted()) continue;
            std::string line;
            for (const auto& f : fields) {
                // The separator depends on the line so far, not on the field index: an empty first
                // field leaves no bar behind. Callers put OZ first, which is filled.
                if (!line.empty()) line += "|";
                const auto& def = t.field(t.fieldPos(f));
                if (def.type == 'M') {
                    line += t.getMemo(f);
                } else if (def.type == 'N') {
                    // Two decimals for each number, so 5 reads "5.00". This does not show whether
                    // a stored number was blank; the test that needs the difference reads the raw
                    // fields.
                    line += fmt::format("{:.2f}", t.getNumber(f));
                } else {
                    line += t.getString(f, true);
                }
            }
            out.push_back(line);
        }
        return out;
    }
    // Holds the boxes since the last reset, not since the last import. Tests that run several
    // imports remember the count before each run and look only at what follows.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }

    std::string file, typedMask;
};

TEST_F(ZeptImport, ZeptStructureSubPositionsPriceBlocksAndTakeOver) {
    // The line "vorher" before the title block has to be passed over. The title number 03 and the
    // position number 10 give 030010 under the mask 11PPPP: two title digits, then the number
    // filled up to four.
    zeptImpFile("vorher\r\n" + zeptImpTitle("03", "Titel drei",
                                            {{"10", "0", "0", "5", "Kabel"},
                                             {"10", "0", "2", "2", "Unter eins"},
                                             {"10", "0", "2", "3", "Unter zwei"},
                                             {"10", "B", "3", "0", "Preis", "12.5", "2.75", "3.5", "4.25"},
                                             {"20", "M", "0", "7", "Dose", "0", "0", "0", "0", ""}}));
    ASSERT_EQ(zf::IMPORTVTZEPT(0, file, true), 0);
    // The tables start out empty, so there is nothing to overwrite and no question to answer.
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(zeptImpRecords(titleTable(), {"OZ", "TITELZ1"}), std::vector<std::string>{"03|Titel drei"});
    // The price block adds no record and its quantity 0 is not taken: it fills the main position
    // before it, which keeps 5.00. Material 3.5 and wage 4.25 give EP1 and EP2 and add up to EP
    // 7.75. The 2.75 hours are split into MONTAGEH 2 and MONTAGEM 0.75 * 60 = 45. The
    // sub-positions, though nearer to the price block, stay at 0.00.
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "UPOS", "MENGE", "EP1", "EP2", "EP", "KOSTEN", "MONTAGEH", "MONTAGEM",
                                          "KURZTEXT", "LANGTEXT"}),
              (std::vector<std::string>{"030010|000|5.00|3.50|4.25|7.75|12.50|2.00|45.00|Kabel\r\nzwei|Lang\r\n",
                                        "030010|001|2.00|0.00|0.00|0.00|0.00|0.00|0.00|Unter eins\r\nzwei|Lang\r\n",
                                        "030010|002|3.00|0.00|0.00|0.00|0.00|0.00|0.00|Unter zwei\r\nzwei|Lang\r\n",
                                        // An empty long text takes the short text.
                                        "030020|000|7.00|0.00|0.00|0.00|0.00|0.00|0.00|Dose\r\nzwei|Dose\r\nzwei"}));
    // Only the two main positions get a quantity record; the sub-positions 001 and 002 have none.
    EXPECT_EQ(zeptImpRecords(maTable(), {"OZ", "UPOS", "MENGE", "INPUTMODE"}),
              (std::vector<std::string>{"030010|000|5.00|2.00", "030020|000|7.00|2.00"}));
    // The settings are read afresh from the table, so this shows what the import stored there. No
    // test step set the mask: it comes with the ZEPT structure.
    const tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
    EXPECT_EQ(common::trimSpaces(p._XCOZMASKE), "11PPPP");
    EXPECT_EQ(p._XCBEZEPAN1, "Material");
    EXPECT_EQ(p._XCBEZEPAN2, "Lohn");
    EXPECT_EQ(p._XCCURBASE, "DEM");
}

// With a typed mask the dotted numbers convert; one that does not is named
// and its sub-positions stay with the last valid main position. A
// sub-position before any main position is skipped the same way.
TEST_F(ZeptImport, TypedMaskInvalidNumbersAndALeadingSubPosition) {
    typedMask = "1122PPPP";
    zeptImpFile(zeptImpTitle("01", "Eins",
                             {{"01.01.0001", "0", "2", "1", "Waise"},
                              {"01.01.0003", "0", "0", "4", "Haupt"},
                              {"01.01.0002", "0", "2", "1", "U1"},
                              {"XX", "0", "0", "1", "Falsch"},
                              {"01.01.0002", "0", "2", "1", "U2"}}));
    // One OK for each box: one for the orphan at the start, one for "XX". Both positions are
    // skipped and the import still returns 0.
    for (int i = 0; i < 2; ++i) gt::queueAnswer(gui::IDOK);
    ASSERT_EQ(zf::IMPORTVTZEPT(0, file, false), 0);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Ungültige Positions-Nummer: 01.01.0001", "Ungültige Positions-Nummer: XX"}));
    // A sub-position takes the number of its main position, not its own 01.01.0002. U1 becomes 001
    // under 01010003. After "XX" the number stays 01010003 but the count starts again, so U2 is
    // 001 as well.
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "UPOS"}),
              (std::vector<std::string>{"01010003|000", "01010003|001", "01010003|001"}));
    // The mask 1122PPPP has two title levels. The upper title 01 is created without a text, and
    // the text of the file goes to the lower one, 0101.
    EXPECT_EQ(zeptImpRecords(titleTable(), {"OZ", "TITELZ1"}), (std::vector<std::string>{"01|", "0101|Eins"}));
}

TEST_F(ZeptImport, ATitleRecordWithoutFourValuesStopsAndKeepsTheRevision) {
    {
        // The constructor loads the stored settings, so saving them back changes only the mask.
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    positions({{"01020010"}});
    zeptImpFile(zeptImpTitle("03", "", {{"10"}}, "\"0001\",\"10\",\"03\""));
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(zf::IMPORTVTZEPT(0, file, false), 1);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(
        boxTexts().back().find("offer.zep, Zeile 10:\r\nFehler in Import-Datei, evtl. wurde Titel nicht kalkuliert."),
        std::string::npos)
        << boxTexts().back();
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ"}), std::vector<std::string>{"01020010"});
}

// No to the overwrite question changes nothing: positions, titles and the
// project's mask stay.
TEST_F(ZeptImport, NoToTheOverwriteQuestionKeepsMaskTitlesAndPositions) {
    {
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    // The stored title and position differ from those in the file (01 against 03), so a partial
    // overwrite would show in the comparisons below.
    titles({"01"});
    positions({{"010010"}});
    zeptImpFile(zeptImpTitle("03", "Drei", {{"10"}}));
    gt::queueAnswer(gui::IDNO);
    // Declining counts as a stop: the result is 1, the same as for a file with an error.
    EXPECT_EQ(zf::IMPORTVTZEPT(0, file, false), 1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?"});
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ"}), std::vector<std::string>{"010010"});
    EXPECT_EQ(zeptImpRecords(titleTable(), {"OZ"}), std::vector<std::string>{"01"});
    EXPECT_EQ(common::trimSpaces(tender::KXPROJEKTANGABEN(in(tender::GETKXSET()))._XCOZMASKE), "11PPPP");
}

// Killed at any moment, the import leaves the revision and the settings
// wholly as they were or wholly imported.
TEST_F(ZeptImport, KilledAtAnyMomentTheRevisionIsWhollyOldOrWhollyNew) {
    {
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    // Old and new content share no title and no position number: 01 and 02 before, 03 and 04
    // after. A mixture of both can thus be told from either state.
    titles({"01", "02"});
    positions({{"010010"}, {"010020"}, {"020010"}});
    quantities({{"010010", 2}, {"020010", 4}});
    zeptImpFile(zeptImpTitle("03", "Drei", {{"10", "0", "0", "5", "Kabel"}, {"20", "0", "0", "2", "Dose"}}) +
                zeptImpTitle("04", "Vier", {{"10", "0", "0", "1", "Leuchte"}}));
    testsupport::TempFolder work;
    const auto counts = testsupport::killLoop(
        work.path(),
        [this](const std::filesystem::path& dir) {
            // Each run works in its own copy of the project, so what one killed import leaves
            // behind does not reach the next.
            std::filesystem::copy(project, dir, std::filesystem::copy_options::recursive);
        },
        [](const std::filesystem::path& dir) {
            // The revision in the copy holds records, so the overwrite question may come up and
            // needs its answer queued within the run itself.
            gt::queueAnswer(gui::IDYES);
            return zf::IMPORTVTZEPT(0, (dir / "offer.zep").string(), true) == 0;
        });
    // A run that ended in any state between the two is in neither count and would bring the sum
    // below 30.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Another workstation keeps the project settings open and writes them right
// after the import was killed: the undo keeps its write (the settings are
// journaled, not put back from a copy).
TEST_F(ZeptImport, KilledWhileAnotherWorkstationWritesTheSettingsKeepsItsWrite) {
    {
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    // Checked ahead of the loop, so that a settings table that is not current fails here with a
    // clear cause and not somewhere within the kill runs.
    ASSERT_TRUE(tender::settingsTableIsCurrent(in(tender::GETKXSET())));
    titles({"01", "02"});
    positions({{"010010"}, {"010020"}, {"020010"}});
    zeptImpFile(zeptImpTitle("03", "Drei", {{"10", "0", "0", "5", "Kabel"}, {"20", "0", "0", "2", "Dose"}}));
    const auto t = tender::testing::settingsKillTest(
        [this](const std::filesystem::path& dir) {
            std::filesystem::copy(project, dir, std::filesystem::copy_options::recursive);
        },
        [](const std::filesystem::path& dir) {
            gt::queueAnswer(gui::IDYES);
            return zf::IMPORTVTZEPT(0, (dir / "offer.zep").string(), true) == 0;
        });
    testsupport::TempFolder work;
    const auto counts = testsupport::sharedKillLoop(work.path(), t, 30);
    // All 30 runs must really have been cut short; a run in which the import got through would say
    // nothing about the undo.
    EXPECT_EQ(counts.cut, 30);
}

// A file that ends inside a block keeps what was read.
// A hostile file is refused whole with the file, the line and the reason,
// and the project folder stays byte for byte as it was.
struct ZeptHostile {
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* name;
    std::string text;
    // A part of the expected message, searched for anywhere in the box text; some cases include
    // the line number in it.
    const char* reason;
    // Switched off for three cases: the overlong title number and the two files that repeat their
    // positions.
    bool reimportRefuses = true;  // the re-import takes no title numbers
};

// A complete file of 110 lines: 2 lines at the head, 67 for title 03 with two blocks, 40 for title
// 04 with one, and the closing [INI]. The hostile cases are cut from it or repeat it, and the
// import must take it unchanged at the end.
std::string zeptImpWhole() {
    return "\"0001K01\",\"03 Drei\"\r\n\"[EOFAngebot]\"\r\n" +
           zeptImpTitle("03", "Drei", {{"10", "0", "0", "2", "Ganz"}, {"20", "0", "0", "3", "Halb"}}) +
           zeptImpTitle("04", "Vier", {{"10", "0", "0", "4", "Vier"}}) + "[INI]\r\n";
}

// The start value is fixed, so each run sees the same bytes and a failure can be repeated. Without
// NUL the zero bytes become 'x'; otherwise the NUL check would answer first and the missing title
// block would not be tested.
std::string zeptImpRandom(bool withNul) {
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 8192; ++i) {
        // Unsigned arithmetic wraps around by definition, so the overflow here is well defined and
        // gives the same sequence everywhere.
        state = state * 1103515245u + 12345u;
        const char c = static_cast<char>((state >> 16) & 0xff);
        bytes += (c == '\0' && !withNul) ? 'x' : c;
    }
    return bytes;
}

// The whole file over and over up to 4 MB.
std::string zeptImpFourMegabytes(const std::string& whole) {
    // Whole copies only, so the result may pass 4 MB by less than one copy. The argument must not
    // be empty, or the loop would not end.
    std::string out;
    while (out.size() < (4u << 20)) out += whole;
    return out;
}

TEST_F(ZeptImport, HostileFilesAreRefusedWholeAndTheProjectStaysAsItWas) {
    const std::string whole = zeptImpWhole();
    std::string withNul = whole;
    withNul.insert(withNul.find("Ganz"), 1, '\0');
    // Six characters for "Halb" with its quotes and two for CR LF: the cut falls right behind a
    // complete line, but in the middle of the second block.
    const std::string cutInsideRecord = whole.substr(0, whole.find("\"Halb\"") + 8);
    // Numbers are read as far as they are digits: huge ones are long digit runs.
    const std::string digits78 = "22" + std::string(77, '0'), digits308 = "1" + std::string(308, '0');
    const std::string huge = zeptImpTitle("03", "Drei", {{"10", "0", "0", digits308}});
    const std::vector<ZeptHostile> cases = {
        {"empty", "", "Die Datei ist leer."},
        {"one byte", "x", "keinen Titelblock"},
        {"cut at half", whole.substr(0, whole.size() / 2), "unvollständig"},
        {"cut inside a record", cutInsideRecord, "Der Positionsblock ist unvollständig"},
        {"cut after a title block", whole.substr(0, whole.find("[Titeldatei:0001K01.ANG", whole.find("[TitelEnde]"))),
         "[INI]"},
        {"random bytes", zeptImpRandom(false), "keinen Titelblock"},
        {"random bytes with NUL", zeptImpRandom(true), "NUL"},
        {"NUL bytes in a text file", withNul, "Zeile 23:\r\nDie Datei enthält NUL-Zeichen"},
        {"position number 2000000000", zeptImpTitle("03", "Drei", {{"2000000000"}}), "Zahl außerhalb"},
        {"position number 2.2e78", zeptImpTitle("03", "Drei", {{digits78}}), "Zahl außerhalb"},
        {"quantity 1e308", huge, "Zeile 18:\r\nDie Zeile ist länger als 150 Zeichen."},
        {"quantity 1e140", zeptImpTitle("03", "Drei", {{"10", "0", "0", "1" + std::string(140, '0')}}),
         "Zeile 13:\r\nZahl außerhalb"},
        {"hours 5.3e25", zeptImpTitle("03", "Drei", {{"10", "0", "0", "1", "K", "0", "53" + std::string(24, '0')}}),
         "Zahl außerhalb"},
        {"overlong title number", zeptImpTitle("0123456789012345678901", "Lang", {{"10"}}), "Wert zu groß für das Feld",
         false},
        {"no block closed", "[Titeldatei:x\r\n", "Der Titelblock ist unvollständig"},
        // Every position of a file read twice over comes twice: refused as
        // the GAEB import refuses a number given twice.
        {"the file twice", whole + whole, "Zeile 125:\r\nPositionsnummer doppelt vergeben:  3.  10", false},
        {"4 MB", zeptImpFourMegabytes(whole), "Positionsnummer doppelt vergeben:  3.  10", false},
        // The readers take 150 characters of a line: a longer one is refused, never cut.
        {"overlong line", zeptImpTitle("03", "Drei", {{"10", "0", "0", "1", std::string(5000, 'K')}}),
         "Zeile 21:\r\nDie Zeile ist länger als 150 Zeichen."},
    };
    {
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    positions({{"010010"}});
    titles({"01"});
    quantities({{"010010", 1}});
    for (const ZeptHostile& c : cases) {
        SCOPED_TRACE(c.name);
        zeptImpFile(c.text);
        // Boxes add up over all cases, so the count before the run marks where this case begins.
        const std::size_t shown = gt::shownBoxes().size();
        gt::queueAnswer(gui::IDOK);
        // Must follow the writing of the file: the file lies in the project folder and would
        // otherwise show up as a change.
        const auto before = testsupport::folderSnapshot(project);
        EXPECT_EQ(zf::IMPORTVTZEPT(0, file, true), 1);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        const std::vector<std::string> all = boxTexts();
        // Exactly one box is allowed for each refusal; a second one would also use up answers
        // meant for a later step.
        const std::vector<std::string> boxes(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end());
        ASSERT_EQ(boxes.size(), 1u);
        // rfind with position 0 tests only the start of the text, so the message has to begin with
        // the sentence and the file name.
        EXPECT_EQ(boxes[0].rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + file, 0), 0u)
            << boxes[0];
        EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
        // The re-import refuses the same file the same way.
        if (!c.reimportRefuses) continue;
        gt::queueAnswer(gui::IDOK);
        // The two calls report in opposite ways: the import returns 0 on success, the re-import
        // returns true when it stopped.
        EXPECT_TRUE(zf::REIMPORTVTZEPT(0, file, true));
        // One box from the import and one from the re-import. The snapshot from before the import
        // still serves, since neither may change anything.
        EXPECT_EQ(gt::shownBoxes().size(), shown + 2);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    }
    // The whole file is taken.
    zeptImpFile(whole);
    // The refused files left position 010010 in place, so this import has something to overwrite
    // and is answered with Yes.
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(zf::IMPORTVTZEPT(0, file, false), 0);
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "MENGE"}),
              (std::vector<std::string>{"030010|2.00", "030020|3.00", "040010|4.00"}));
}

TEST_F(ZeptImport, LauncherRunsFilter10) {
    zeptImpFile(zeptImpTitle("03", "Drei", {{"10"}}));
    // The filter has to be installed before the launcher can find it under number 10.
    zf::installZeptImportFilter();
    zf::FILTERCALL call;
    call.id = 10;
    call.mode = 1;
    call.file = file;
    EXPECT_EQ(zf::KXFILTERS::LAUNCHFILTER(call), 0);
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ"}), std::vector<std::string>{"030010"});
    // The routine is registered outside the fixture, so it is replaced by an empty one to keep it
    // from reaching other tests.
    zf::installFilterRoutine(10, {});
}

}  // namespace

namespace {

// The re-import: a main position's sub-positions are replaced by the file's,
// its prices updated; a missing main position is listed in external form
// and its sub-positions and prices are skipped.
class ZeptReimport : public ZeptImport {
protected:
    void SetUp() override {
        // The base has to run first: it creates the settings table that the mask is saved to next.
        ZeptImport::SetUp();
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
        // Collects the texts the import hands to the list of missing positions. The handler keeps
        // a pointer to this fixture, so TearDown has to unregister it before the object goes away.
        app::registerLaterDialog("GAEB84INNOGOODDIALOG", [this](app::WindowHandle, const std::vector<Value>& a) {
            for (const Value& v : a) listed.push_back(v.text());
            return app::DialogOutcome{};
        });
    }
    void TearDown() override {
        app::unregisterLaterDialog("GAEB84INNOGOODDIALOG");
        ZeptImport::TearDown();
    }
    // Starts empty for each test; an empty list at the end means that no missing position was
    // shown.
    std::vector<std::string> listed;
};

TEST_F(ZeptReimport, SubPositionsReplacedPricesUpdatedAndMissingListed) {
    titles({"01"});
    // Three sub-positions are stored and the file brings two, so an old one that was merely
    // overwritten in place would leave 003 behind.
    positions({{"010010", "000", "N", "", 4},
               {"010010", "001"},
               {"010010", "002"},
               {"010010", "003"},
               {"010020", "000", "N", "", 6}});
    zeptImpFile(zeptImpTitle("01", "Eins",
                             {{"01.0010", "B", "1", "4", "Haupt"},
                              {"01.0010", "0", "2", "1", "Neu eins"},
                              {"01.0010", "0", "2", "2", "Neu zwei"},
                              {"01.0010", "B", "3", "0", "Preis", "12.5", "2.75", "3.5", "4.25"},
                              {"01.0030", "B", "1", "1", "Fehlt"},
                              {"01.0030", "0", "2", "1", "Fehlt unter"},
                              {"01.0030", "B", "3", "0", "Preis", "99", "1", "9", "9"}}));
    ASSERT_FALSE(zf::REIMPORTVTZEPT(0, file, true));
    // The expected text comes from the mask class itself, so the test does not fix how the
    // external form is written. The number appears once, although three blocks of the file carry
    // it.
    EXPECT_EQ(listed, std::vector<std::string>{classification::OZMASKE("11PPPP").OZINTERN2EXTERN("010030")});
    // The main position gets EP 3.5 + 4.25 = 7.75 and costs 12.50, but not the short text "Haupt".
    // The old sub-positions are gone and the new ones are appended, so they follow 010020. The 99
    // and 9 of the missing 01.0030 must not turn up on the position before it.
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "UPOS", "MENGE", "EP", "KOSTEN", "KURZTEXT"}),
              (std::vector<std::string>{"010010|000|4.00|7.75|12.50|", "010020|000|6.00|0.00|0.00|",
                                        "010010|001|1.00|0.00|0.00|Neu eins\r\nzwei",
                                        "010010|002|2.00|0.00|0.00|Neu zwei\r\nzwei"}));
    // The title keeps its stored text; the "Eins" of the file is not taken over.
    EXPECT_EQ(zeptImpRecords(titleTable(), {"OZ", "TITELZ1"}), std::vector<std::string>{"01|Titel 01"});
    EXPECT_EQ(zeptImpRecords(maTable(), {"OZ", "MENGE"}), (std::vector<std::string>{"010010|4.00", "010020|6.00"}));
}

// A position the file leaves alone keeps every field as stored, byte for
// byte, but its display text: a blank number stays blank, not a 0.
TEST_F(ZeptReimport, APositionTheFileLeavesAloneKeepsItsFieldsAsStored) {
    titles({"01"});
    positions({{"010010", "000", "N", "", 4}, {"010020", "000", "N", "", 6}, {"010020", "001"}});
    // Reads the raw field contents, in which a blank and a 0 differ, for 010020 and its
    // sub-position. Each field is written with its name, so a failure shows which one changed.
    const auto rawRecords = [this] {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(posTable(), dbf::Share::Shared)) return std::vector<std::string>{"<cannot open>"};
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            if (!t.goTo(r) || t.deleted() || t.getString("OZ", true) != "010020") continue;
            std::string line;
            for (int f = 1; f <= t.fieldCount(); ++f)
                if (t.field(f).name != "DSPSTRING") line += t.field(f).name + "=[" + t.rawField(f) + "]";
            out.push_back(line);
        }
        return out;
    };
    const auto before = rawRecords();
    // Stops the test before the first element is used, should the records be missing.
    ASSERT_EQ(before.size(), 2u);
    // The test proves something only if there is a blank number to keep, so that is checked first.
    EXPECT_NE(before[0].find("EP1=[  "), std::string::npos) << before[0];  // blank as written
    zeptImpFile(zeptImpTitle("01", "Eins",
                             {{"01.0010", "B", "1", "4", "Haupt"},
                              {"01.0010", "0", "2", "1", "Neu eins"},
                              {"01.0010", "B", "3", "0", "Preis", "12.5", "2.75", "3.5", "4.25"}}));
    ASSERT_FALSE(zf::REIMPORTVTZEPT(0, file, true));
    EXPECT_EQ(rawRecords(), before);
}

TEST_F(ZeptReimport, AFileThatCannotBeReadStopsAndKeepsTheRevision) {
    positions({{"010010"}, {"010010", "001"}});
    gt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(zf::REIMPORTVTZEPT(0, in("missing.zep"), false));
    // The box names the full path, and it is the only one: nothing is asked once the file cannot
    // be opened.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Kann Austauschdatei " + in("missing.zep") + " nicht öffnen."});
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "UPOS"}), (std::vector<std::string>{"010010|000", "010010|001"}));
}

}  // namespace

// The revision's position or title table replaced by a symbolic link to a
// file outside the project: the import refuses with a message and the
// outside file stays as it was.
TEST_F(ZeptImport, ARevisionTableLinkedToAFileOutsideIsNotWrittenThrough) {
    zeptImpFile(zeptImpTitle("03", "Titel drei", {{"10", "0", "0", "5", "Kabel"}}));
    for (const std::string& table : {posTable(), titleTable()}) {
        SCOPED_TRACE(table);
        // A separate folder for each table, outside the project, holds the link's target.
        testsupport::TempFolder outside("zeptout");
        const std::filesystem::path real = outside.path() / "REAL.DBF";
        std::filesystem::copy_file(table, real);
        // The real table is moved aside, not deleted, so it can be put back after the check and
        // the second pass meets an intact position table.
        std::filesystem::rename(table, table + ".keep");
        std::filesystem::create_symlink(real, table);
        const std::string before = testsupport::readAll(real);
        const std::size_t shown = gt::shownBoxes().size();
        gt::queueAnswer(gui::IDNO);  // no retry
        gt::queueAnswer(gui::IDOK);
        EXPECT_NE(zf::IMPORTVTZEPT(0, file, true), 0);
        EXPECT_EQ(testsupport::readAll(real), before);
        // The link has to remain a link: replacing it by a new table would leave the outside file
        // alone too, but would still change the project.
        EXPECT_TRUE(std::filesystem::is_symlink(table));
        ASSERT_GT(gt::shownBoxes().size(), shown);
        // Only the first box of this run is checked for the table and the reason.
        EXPECT_NE(gt::shownBoxes()[shown].text.find("Kann Datenbank " + table), std::string::npos);
        EXPECT_NE(gt::shownBoxes()[shown].text.find("Verknüpfung"), std::string::npos);
        // Both queued answers must be used up; one left over would answer a box of the next pass.
        EXPECT_EQ(gt::pendingAnswers(), 0);
        std::filesystem::remove(table);
        std::filesystem::rename(table + ".keep", table);
    }
}

// Each write of the import and of the re-import fails in turn, as a disk that
// fills there and as one I/O error: the revision and the settings stay wholly
// as they were or are wholly imported, and the box names the file and why.
TEST_F(ZeptImport, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    // Saves the mask together with the name of the first price share, so the caller decides
    // whether the import finds a name it has to change.
    const auto useShare = [this](const char* name) {
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        p._XCBEZEPAN1 = name;
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    };
    titles({"01"});
    positions({{"010010"}, {"010010", "001"}, {"010020"}});
    quantities({{"010010", 2}});
    // One file serves both loops: title 01 matches stored positions for the re-import, while title
    // 03 brings positions the revision does not have.
    zeptImpFile(zeptImpTitle("01", "Eins",
                             {{"01.0010", "B", "1", "4", "Haupt"},
                              {"01.0010", "0", "2", "1", "Neu eins"},
                              {"01.0010", "B", "3", "0", "Preis", "12.5", "2.75", "3.5", "4.25"}}) +
                zeptImpTitle("03", "Drei", {{"10", "0", "0", "5", "Kabel"}, {"20", "0", "0", "2", "Dose"}}));
    const std::string dir = project.string();
    // Runs one service through each fault mode. The callable returns true on success, so callers
    // turn the differing results of import and re-import into the same form.
    const auto loop = [&](const char* service, const std::function<bool()>& import) {
        for (const auto& [error, onwards] : testsupport::kFaultModes) {
            const auto counts = testsupport::faultLoop(dir, error, onwards, [&] {
                // Taken before the call, so the answer holds only the boxes of this run.
                const std::size_t shown = gt::shownBoxes().size();
                gt::setFailureHandler([](const std::string&) {});
                // The question to overwrite comes only where no write failed before it.
                if (gt::pendingAnswers() == 0) gt::queueAnswer(gui::IDYES);
                testsupport::RunAnswer a;
                a.ok = import();
                a.box = testsupport::boxesSince(shown);
                return a;
            });
            testsupport::printFaultLoop(service, error, counts);
            EXPECT_EQ(counts.problems, "") << service;
            // Guards against a loop that hardly made any write fail and would pass without having
            // tested anything.
            EXPECT_GT(counts.failedCalls, 5) << service;
            EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0) << service;
        }
    };
    // The import names the price shares: the settings change too.
    useShare("Anteil alt");
    loop("ZEPT import", [&] { return zf::IMPORTVTZEPT(0, file, true) == 0; });
    useShare("Material");
    // The positions under title 03 are not in the revision, so the list of missing positions may
    // come up; here it is answered without keeping its texts.
    app::registerLaterDialog("GAEB84INNOGOODDIALOG",
                             [](app::WindowHandle, const std::vector<Value>&) { return app::DialogOutcome{}; });
    loop("ZEPT re-import", [&] { return !zf::REIMPORTVTZEPT(0, file, true); });
    app::unregisterLaterDialog("GAEB84INNOGOODDIALOG");
}
