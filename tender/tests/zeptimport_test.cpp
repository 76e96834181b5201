// The ZEPT import into the current revision: titles and ordinal numbers from
// the ZEPT structure or a typed mask, sub-positions, price blocks, the
// quantity take-over, and the stops that leave the revision as it was.
#include "tender/filters/zeptimport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/laterdialog.h"
#include "classification/ozmaske.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
namespace gt = tamo::gui::test;
namespace zf = tamo::tender::filters;

namespace {

// One position block of a ZEPT file; the lines the reader skips hold "x".
struct ZeptImpBlock {
    // The defaults describe a plain main position, so a test spells out just the leading members
    // it cares about: {"10"} alone is position 10 with quantity 1. Because the initialisers are
    // positional, a new member belongs at the end, or the lists in the tests shift.
    std::string pos, kind = "0", flag = "0", menge = "1", kurz = "Kurz", costs = "0", hours = "0", material = "0",
                     wage = "0", text = "Lang";
};

std::string zeptImpBlock(const ZeptImpBlock& b) {
    const std::vector<std::string> lines = {
        "\"" + b.pos + "\"", "\"" + b.kind + "\"", "x", "\"" + b.flag + "\"", "x", "\"" + b.menge + "\"",
        "\"VEP 00000000\"", "\"00\"", "\"" + b.kurz + "\"", "\"zwei\"", "x", "x", "x", "x", "x", "x",
        "\"" + b.costs + "\"", "\"" + b.hours + "\"", "x", "x", "x", "x", "\"" + b.material + "\"", "x",
        "\"" + b.wage + "\"", "\"#TEXT#\"", "\"" + b.text + "\""};
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

std::string zeptImpTitle(const std::string& number, const std::string& text, const std::vector<ZeptImpBlock>& blocks,
                         const std::string& record = "") {
    std::string out = "[Titeldatei:0001K01.ANG\r\n";
    for (int i = 2; i <= 9; ++i) out += "x\r\n";
    out += (record.empty() ? "\"0001\",\"10\",\"" + number + "\",\"" + text + "\"" : record) + "\r\n";
    out += "y\r\n\"#VEPOS#\"\r\n";
    for (const auto& b : blocks) out += zeptImpBlock(b);
    return out + "[TitelEnde]\r\n";
}

// Gives each test a revision with its tables created, the options dialog answered automatically
// and helpers to write the import file and read the tables back. A test writes the file, queues
// the answers to the message boxes it expects, runs the import and compares records.
class ZeptImport : public tender_test::RevisionEnv {
protected:
    // The base set-up comes first, as the project folder and the table paths used below come from
    // it.
    void SetUp() override {
        RevisionEnv::SetUp();
        tender::KXCHECKDBS(project.string());
        ASSERT_TRUE(tender::CHECK_KXREVS(in("KXREVS.DBF")));
        {
            dbf::Table list;
            // The table object lives in its own block, so the exclusive open ends before the later
            // steps and the import need the file.
            ASSERT_TRUE(list.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(list.appendBlank());
            EXPECT_TRUE(list.putNumber("REVID", 3));
            EXPECT_TRUE(list.commit());
        }
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(tender::CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(tender::CHECKKXMA(maTable()));
        gt::reset();
        // The handler reads typedMask when the dialog appears, not when it is registered, so a
        // test can still choose its mask after SetUp. An empty mask selects the ZEPT structure,
        // any other text is typed in as the mask.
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
        file = in("offer.zep");
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // the import can open it. Binary mode keeps the CRLF line ends exactly as built.
    void zeptImpFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // Reads the table back as one line per record, fields joined by "|", in physical record order
    // without an index. Expected lists therefore also fix the order in which records were written.
    // Deleted records are left out, which lets the re-import tests see replaced sub-positions as
    // gone.
    static std::vector<std::string> zeptImpRecords(const std::string& table, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        dbf::Table t;
        // A table that fails to open yields a marker line, so it can't pass for an empty table in
        // a comparison.
        if (!t.open(table, dbf::Share::Shared)) return {"<cannot open>"};
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            if (!t.goTo(r) || t.deleted()) continue;
            std::string line;
            for (const auto& f : fields) {
                if (!line.empty()) line += "|";
                const auto& def = t.field(t.fieldPos(f));
                if (def.type == 'M') {
                    line += t.getMemo(f);
                } else if (def.type == 'N') {
                    // Numbers are compared as text with two decimals, so 7.75 reads "7.75" and 5
                    // reads "5.00".
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%.2f", t.getNumber(f));
                    line += buf;
                } else {
                    line += t.getString(f, true);
                }
            }
            out.push_back(line);
        }
        return out;
    }
    // Texts in the order shown, so a comparison checks the number and sequence of the boxes as
    // well as their wording.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }

    std::string file, typedMask;
};

// Title 03 and position 10 become 030010 under the structure's mask 11PPPP. Blocks with flag 2 are
// numbered 001 and 002 below it. The flag 3 block adds no record: its values go to the main
// position, although two sub-positions lie between them. Material 3.5 and wage 4.25 give EP1, EP2
// and their sum 7.75, and 2.75 hours are split into 2 hours and 45 minutes. The line before the
// title header has no effect.
TEST_F(ZeptImport, ZeptStructureSubPositionsPriceBlocksAndTakeOver) {
    zeptImpFile("vorher\r\n" +
                zeptImpTitle("03", "Titel drei",
                             {{"10", "0", "0", "5", "Kabel"},
                              {"10", "0", "2", "2", "Unter eins"},
                              {"10", "0", "2", "3", "Unter zwei"},
                              {"10", "B", "3", "0", "Preis", "12.5", "2.75", "3.5", "4.25"},
                              {"20", "M", "0", "7", "Dose", "0", "0", "0", "0", ""}}));
    ASSERT_EQ(zf::IMPORTVTZEPT(0, file, true), 0);
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(zeptImpRecords(titleTable(), {"OZ", "TITELZ1"}), std::vector<std::string>{"03|Titel drei"});
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "UPOS", "MENGE", "EP1", "EP2", "EP", "KOSTEN", "MONTAGEH", "MONTAGEM",
                                          "KURZTEXT", "LANGTEXT"}),
              (std::vector<std::string>{"030010|000|5.00|3.50|4.25|7.75|12.50|2.00|45.00|Kabel\r\nzwei|Lang\r\n",
                                        "030010|001|2.00|0.00|0.00|0.00|0.00|0.00|0.00|Unter eins\r\nzwei|Lang\r\n",
                                        "030010|002|3.00|0.00|0.00|0.00|0.00|0.00|0.00|Unter zwei\r\nzwei|Lang\r\n",
                                        // An empty long text takes the short text.
                                        "030020|000|7.00|0.00|0.00|0.00|0.00|0.00|0.00|Dose\r\nzwei|Dose\r\nzwei"}));
    // Main positions alone get a quantity record; the sub-positions 001 and 002 have none.
    EXPECT_EQ(zeptImpRecords(maTable(), {"OZ", "UPOS", "MENGE", "INPUTMODE"}),
              (std::vector<std::string>{"030010|000|5.00|2.00", "030020|000|7.00|2.00"}));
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
    // The mask takes two digits for each title level and four for the position, so 01.01.0003
    // becomes 01010003.
    typedMask = "1122PPPP";
    zeptImpFile(zeptImpTitle("01", "Eins",
                             {{"01.01.0001", "0", "2", "1", "Waise"},
                              {"01.01.0003", "0", "0", "4", "Haupt"},
                              {"01.01.0002", "0", "2", "1", "U1"},
                              {"XX", "0", "0", "1", "Falsch"},
                              {"01.01.0002", "0", "2", "1", "U2"}}));
    // Two blocks are refused, the leading sub-position and XX, and each brings up a box that needs
    // an answer.
    for (int i = 0; i < 2; ++i) gt::queueAnswer(gui::IDOK);
    ASSERT_EQ(zf::IMPORTVTZEPT(0, file, false), 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Ungültige Positions-Nummer: 01.01.0001",
                                                    "Ungültige Positions-Nummer: XX"}));
    // U1 and U2 both come out as 001: after the XX block the numbering starts over, while the main
    // position stays 01010003.
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "UPOS"}),
              (std::vector<std::string>{"01010003|000", "01010003|001", "01010003|001"}));
    // The mask has two title levels, so the import also creates the upper title 01, with an empty
    // text; the text from the file lands on the lower one, 0101.
    EXPECT_EQ(zeptImpRecords(titleTable(), {"OZ", "TITELZ1"}), (std::vector<std::string>{"01|", "0101|Eins"}));
}

// The record is passed in whole with three values instead of four. The first answer confirms the
// overwrite question, the second closes the error box. The old position must survive even though
// overwriting was agreed to, so nothing may be removed before the file has been read successfully.
TEST_F(ZeptImport, ATitleRecordWithoutFourValuesStopsAndKeepsTheRevision) {
    {
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    positions({{"01020010"}});
    zeptImpFile(zeptImpTitle("03", "", {{"10"}}, "\"0001\",\"10\",\"03\""));
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(zf::IMPORTVTZEPT(0, file, false), 1);
    EXPECT_EQ(boxTexts().back(), "Fehler in Import-Datei, evtl. wurde Titel nicht kalkuliert.");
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
    titles({"01"});
    positions({{"010010"}});
    zeptImpFile(zeptImpTitle("03", "Drei", {{"10"}}));
    // Declining returns 1, the same result as a failed import, and the single expected box shows
    // that no error message follows.
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(zf::IMPORTVTZEPT(0, file, false), 1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?"});
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ"}), std::vector<std::string>{"010010"});
    EXPECT_EQ(zeptImpRecords(titleTable(), {"OZ"}), std::vector<std::string>{"01"});
    // The project data is loaded afresh from the table, so this checks what is stored and not an
    // object left in memory.
    EXPECT_EQ(common::trimSpaces(tender::KXPROJEKTANGABEN(in(tender::GETKXSET()))._XCOZMASKE), "11PPPP");
}

// A file that ends inside a block keeps what was read.
TEST_F(ZeptImport, AFileEndingInsideABlockKeepsWhatWasRead) {
    // The quoted "Halb" has 6 characters and its CRLF 2 more, so adding 8 cuts the file right
    // after the short text line of the second block. Position number and quantity come earlier in
    // the block, which is why 030020 is still expected with 3.00. The long text and the title's
    // end mark are gone, yet the import reports success.
    std::string text = zeptImpTitle("03", "Drei", {{"10", "0", "0", "2", "Ganz"}, {"20", "0", "0", "3", "Halb"}});
    text = text.substr(0, text.find("\"Halb\"") + 8);
    zeptImpFile(text);
    ASSERT_EQ(zf::IMPORTVTZEPT(0, file, false), 0);
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "MENGE"}),
              (std::vector<std::string>{"030010|2.00", "030020|3.00"}));
}

// Runs the import through the filter launcher, which finds it by the number 10 once it has been
// installed.
TEST_F(ZeptImport, LauncherRunsFilter10) {
    zeptImpFile(zeptImpTitle("03", "Drei", {{"10"}}));
    zf::installZeptImportFilter();
    zf::FILTERCALL call;
    call.id = 10;
    call.mode = 1;
    call.file = file;
    EXPECT_EQ(zf::KXFILTERS::LAUNCHFILTER(call), 0);
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ"}), std::vector<std::string>{"030010"});
    // Registrations outlive the call, so an empty routine is put back under 10 to keep this test
    // from affecting others.
    zf::installFilterRoutine(10, {});
}

}  // namespace

namespace {

// The re-import: a main position's sub-positions are replaced by the file's,
// its prices updated; a missing main position is listed in external form
// and its sub-positions and prices are skipped.
class ZeptReimport : public ZeptImport {
protected:
    // The mask is stored after the base class has created the project table. With 11PPPP the
    // file's 01.0010 matches the stored 010010.
    void SetUp() override {
        ZeptImport::SetUp();
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
        // Stands in for the dialog that lists missing positions: it collects the text of every
        // argument in `listed` and returns a default outcome, so no window waits for input.
        app::registerLaterDialog("GAEB84INNOGOODDIALOG", [this](app::WindowHandle, const std::vector<Value>& a) {
            for (const Value& v : a) listed.push_back(v.text());
            return app::DialogOutcome{};
        });
    }
    // The handler captures this fixture, so it has to be removed before the object goes away.
    void TearDown() override {
        app::unregisterLaterDialog("GAEB84INNOGOODDIALOG");
        ZeptImport::TearDown();
    }
    std::vector<std::string> listed;
};

// Three old sub-positions of 010010 give way to the file's two. The new ones are appended, so they
// follow 010020 in record order. The main position takes the prices, 3.5 + 4.25 = 7.75, but its
// short text stays empty although the file says "Haupt". Nothing is stored for the missing 010030,
// and the title keeps its own text.
TEST_F(ZeptReimport, SubPositionsReplacedPricesUpdatedAndMissingListed) {
    titles({"01"});
    positions({{"010010", "000", "N", "", 4}, {"010010", "001"}, {"010010", "002"}, {"010010", "003"},
               {"010020", "000", "N", "", 6}});
    zeptImpFile(zeptImpTitle("01", "Eins",
                             {{"01.0010", "B", "1", "4", "Haupt"},
                              {"01.0010", "0", "2", "1", "Neu eins"},
                              {"01.0010", "0", "2", "2", "Neu zwei"},
                              {"01.0010", "B", "3", "0", "Preis", "12.5", "2.75", "3.5", "4.25"},
                              {"01.0030", "B", "1", "1", "Fehlt"},
                              {"01.0030", "0", "2", "1", "Fehlt unter"},
                              {"01.0030", "B", "3", "0", "Preis", "99", "1", "9", "9"}}));
    // A false result means the re-import went through; true means it stopped.
    ASSERT_FALSE(zf::REIMPORTVTZEPT(0, file, true));
    EXPECT_EQ(listed, std::vector<std::string>{tender::OZMASKE("11PPPP").OZINTERN2EXTERN("010030")});
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "UPOS", "MENGE", "EP", "KOSTEN", "KURZTEXT"}),
              (std::vector<std::string>{"010010|000|4.00|7.75|12.50|", "010020|000|6.00|0.00|0.00|",
                                        "010010|001|1.00|0.00|0.00|Neu eins\r\nzwei",
                                        "010010|002|2.00|0.00|0.00|Neu zwei\r\nzwei"}));
    EXPECT_EQ(zeptImpRecords(titleTable(), {"OZ", "TITELZ1"}), std::vector<std::string>{"01|Titel 01"});
    // The quantity records cover 010020 too, which the file does not mention.
    EXPECT_EQ(zeptImpRecords(maTable(), {"OZ", "MENGE"}), (std::vector<std::string>{"010010|4.00", "010020|6.00"}));
}

// The sub-position must still be there afterwards, so the old ones may not be deleted until the
// file has been opened. The one expected box also shows that no question comes before the error.
TEST_F(ZeptReimport, AFileThatCannotBeReadStopsAndKeepsTheRevision) {
    positions({{"010010"}, {"010010", "001"}});
    gt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(zf::REIMPORTVTZEPT(0, in("missing.zep"), false));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Kann Austauschdatei " + in("missing.zep") + " nicht öffnen."});
    EXPECT_EQ(zeptImpRecords(posTable(), {"OZ", "UPOS"}), (std::vector<std::string>{"010010|000", "010010|001"}));
}

}  // namespace
