// The text print: the LiTG records of "PRINT.TMP", the page layout of
// "PRINT.TXT" (margins, headers, page numbers, blocks kept together) and
// the hand-over to the configured program.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "common/date.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "results/output/leuprint.h"
#include "results/tests/textsys_fixture.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"

namespace textsys_test {
namespace {

using namespace tamo;
using namespace tamo::results;
namespace gt = tamo::gui::test;

using Records = std::vector<std::pair<int, std::string>>;

// Runs the text print end to end and checks what comes out, from the records to the laid-out pages
// and the program they are handed to. The fixture sets up a project with a name and client address
// and configures a program that records its arguments. A test then either fills LEUPRINTVALUES and
// calls LEUPRINT, or writes the record table itself and calls OXLT_OUT, or calls the position and
// header steps directly. The finished print is read back, split into pages of lines and compared
// by line index. Failure tests block a file or leave it absent, then check the message box and
// that nothing was handed over.
class TextPrintTest : public TextSysEnv {
protected:
    // The base set-up must run first because proj and root are used right after it. A failed
    // ASSERT here makes gtest skip the test body, so no test runs against a half-made project.
    void SetUp() override {
        TextSysEnv::SetUp();
        const std::string settings = (proj / "KXSET.DBF").string();
        ASSERT_TRUE(tender::CHECK_KXSET(settings));
        tender::KXPROJEKTANGABEN pa(settings);
        pa._XCPROJEKTBEZ = "Bürohaus Nord";
        // The address has leading blanks and a second line on purpose: header2() expects just
        // "Stadtwerke Beispiel", so the print must trim the text and stop at the line break.
        pa._XCADRESSEAUFTRAGGEBER = "  Stadtwerke Beispiel\r\nHauptstraße 1";
        ASSERT_TRUE(pa.SAVE2DB(settings));
        // The text system: a program that records what it was handed.
        record_ = (root / "args.txt").string();
        setIni("Textsystem", "EXEC", recordingProgram("viewer", record_));
    }
    // A regular PRINT.TXT is taken as the sign that a program was started. Where a test puts a
    // folder in its place or no print came about, there is no record to wait for and the wait is
    // skipped.
    void TearDown() override {
        // The handed-over program runs on its own: let it finish before its folder goes.
        if (stdfs::is_regular_file(proj / "PRINT.TXT")) (void)recorded(record_);
        TextSysEnv::TearDown();
    }

    // Builds the table OXLT_OUT reads, so layout tests can choose the records freely. SATZART 1
    // starts a block, 0 continues it and 2 forces a new page. The ASSERTs leave only this helper
    // when they fail; the calling test carries on.
    void writePrintTable(const Records& records) {
        dbf::Table t;
        ASSERT_TRUE(t.create((proj / "PRINT.TMP").string(), {{"SATZART", 'N', 2, 0}, {"ZEILE", 'C', 80, 0}}));
        for (const auto& [kind, text] : records) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putNumber("SATZART", kind));
            ASSERT_TRUE(t.putString("ZEILE", text));
            ASSERT_TRUE(t.commit());
        }
        // The table is closed before the code under test opens the same path.
        t.close();
    }
    // One block of `n` lines "L1" ... "Ln".
    static Records block(int n, const std::string& prefix = "L") {
        Records r;
        // Only the first record gets SATZART 1. Appending a second block therefore also marks
        // where the first one ends.
        for (int i = 1; i <= n; ++i) r.push_back({i == 1 ? 1 : 0, prefix + std::to_string(i)});
        return r;
    }
    static void append(Records& to, const Records& more) { to.insert(to.end(), more.begin(), more.end()); }

    // The print is CP1252 while the expected strings are UTF-8, so it is converted before
    // comparing. Umlauts then take two bytes, which matters wherever a test cuts by byte position.
    std::string printText() const {
        return cp::toUtf8(projects_test::readAll(proj / "PRINT.TXT"), cp::CodePage::CP1252);
    }
    // The pages of the print, each as its lines.
    std::vector<Lines> pages() const {
        // Form feeds separate pages and CRLF ends lines. A page ending in CRLF gives no extra
        // empty line, because the loop stops once a reaches the page size; an empty string in the
        // result thus stands for a real blank line. Text without a form feed is one page.
        std::vector<Lines> out;
        const std::string text = printText();
        std::size_t start = 0;
        for (;;) {
            const std::size_t ff = text.find('\f', start);
            const std::string page = text.substr(start, ff == std::string::npos ? std::string::npos : ff - start);
            Lines lines;
            for (std::size_t a = 0; a < page.size();) {
                const std::size_t e = page.find("\r\n", a);
                // Without a closing CRLF, e is npos and the oversized count makes substr take the
                // rest of the page, after which the loop ends.
                lines.push_back(page.substr(a, e - a));
                if (e == std::string::npos) break;
                a = e + 2;
            }
            out.push_back(lines);
            if (ff == std::string::npos) break;
            start = ff + 1;
        }
        return out;
    }

    // Takes the page number already padded to four characters. The widths add up to 13 + 39 + 9 +
    // 7 + 4 = 72 characters, the same as the rule below the header.
    static std::string header1(const std::string& page) {
        return "Bürohaus Nord" + std::string(39, ' ') + "  Seite :" + std::string(7, ' ') + page;
    }
    static std::string header2() {
        // Uses today's date, so a run that passes midnight between printing and comparing would
        // see two different dates.
        return "Stadtwerke Beispiel" + std::string(35, ' ') + "Datum :   " + dtoc(Date::today());
    }

    // Where the recording program writes its arguments. Tests also use its absence as proof that
    // nothing was handed over.
    std::string record_;
};

TEST_F(TextPrintTest, ActualCalculationFitsOnOnePage) {
    LEUPRINTVALUES v;
    v.kind = 1;
    v.room = "Büro 1", v.width = "10", v.depth = "5", v.height = "3.0", v.roomIndex = "1.55", v.suspension = "0.0";
    v.reflectances = "Decke: 0.8  Wand: 0.8  Boden: 0.3", v.colour = "21 Lumilux weiß";
    v.luminaireType = "Anbauleuchte freistrahlend";
    // The blanks around 8 must be gone in the print. The target value and proposals on the next
    // line are filled although kind is 1, to show that the actual calculation leaves them out.
    v.count = " 8 ", v.equipment = "2 x  58 W", v.actual = "512";
    v.target = "999", v.proposals = {"not printed"};
    ASSERT_TRUE(LEUPRINT(v));
    const std::string rule(72, '-');
    const Lines expected = {header1("   1"),
                            header2(),
                            "Ist-Beleuchtungsberechnung LiTG",
                            rule,
                            "Raum:",
                            "Büro 1",
                            rule,
                            "",
                            "",
                            "Raumdaten:",
                            "----------",
                            "Breite           : 10    m",
                            "Tiefe            : 5     m",
                            "Höhe             : 3.0   m",
                            "",
                            "Raumindex k      : 1.55",
                            "",
                            "",
                            "",
                            "Beleuchtungsdaten:",
                            "------------------",
                            "Leuchtenabhängung: 0.0   m",
                            "Reflexionsgrade  : Decke: 0.8  Wand: 0.8  Boden: 0.3",
                            "Lichtfarbe       : 21 Lumilux weiß",
                            "Leuchtenart      : Anbauleuchte freistrahlend",
                            "",
                            "",
                            "",
                            "Ist-Berechnung:",
                            "---------------",
                            "Anzahl Leuchten  : 8",
                            "Bestückung       : 2 x  58 W",
                            "",
                            "Ist-Wert:",
                            "---------",
                            "512   lx",
                            "========",
                            ""};  // the margin-only line that ends the block
    // Comparing the whole page list also proves there is no second page and no stray line. The
    // single recorded argument is the full path of the print.
    EXPECT_EQ(pages(), std::vector<Lines>{expected});
    EXPECT_EQ(recorded(record_), (Lines{(proj / "PRINT.TXT").string()}));
}

// Values are padded to five characters before the unit, as in "12.5  m". Longer ones such as
// "1234.56" must push the unit to the right rather than be cut.
TEST_F(TextPrintTest, AValueLongerThanItsColumnIsPrintedWhole) {
    LEUPRINTVALUES v;
    v.kind = 1;
    v.room = "Halle", v.width = "1234.56", v.depth = "12.5", v.height = "10.25", v.suspension = "0.125";
    v.actual = "123456";
    ASSERT_TRUE(LEUPRINT(v));
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    for (const char* line : {"Breite           : 1234.56 m", "Tiefe            : 12.5  m", "Höhe             : 10.25 m",
                             "Leuchtenabhängung: 0.125 m", "123456 lx"})
        EXPECT_NE(std::find(p[0].begin(), p[0].end(), line), p[0].end()) << line;
}

TEST_F(TextPrintTest, TargetCalculationListsEveryProposalBetweenTheRules) {
    LEUPRINTVALUES v;
    v.kind = 2;
    v.room = "Büro 1", v.target = "300";
    v.proposals = {"2 x  58 W;5200;0.56;0.75;8.6", "1 x  58 W;5200;0.56;0.75;17.2", "2 x  36 W;3350;0.56;0.75;13.4"};
    ASSERT_TRUE(LEUPRINT(v));
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const Lines& l = p[0];
    EXPECT_EQ(l[2], "Soll-Beleuchtungsberechnung LiTG");
    const auto at = std::find(l.begin(), l.end(), "Sollwert         : 300   lx");
    // Ends the test if the line is absent, since the tail is built from this position up to the
    // page end.
    ASSERT_NE(at, l.end());
    const Lines tail(at, l.end());
    const std::string rule(65, '-');
    // The proposals come out exactly as passed in, semicolons included, between two rules of 65
    // characters, not the 72 of the header.
    EXPECT_EQ(tail, (Lines{"Sollwert         : 300   lx", "", "Bestückungsvorschlag:", rule,
                           "Bestückung [W] Lichtstrom [lm]  eta-R    eta-LB    Soll-Anzahl je", v.proposals[0],
                           v.proposals[1], v.proposals[2], rule, ""}));
    EXPECT_EQ(std::count(l.begin(), l.end(), "Ist-Berechnung:"), 0);
}

// Reads the table with an independent Python reader, so an error shared by the project's own
// writer and reader would still show. The umlauts prove that the text matches the code page the
// table declares.
TEST_F(TextPrintTest, PrintTableIsAnOemTableOtherReadersRead) {
    LEUPRINTVALUES v;
    v.kind = 1;
    v.room = "Küche", v.height = "2.5";
    ASSERT_TRUE(LEUPRINT(v));
    const Lines out = readback::pythonLines(
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1])\n"
        "print(t.encoding)\n"
        "print(' '.join(f.name + f.type + str(f.length) for f in t.fields))\n"
        "for r in t:\n"
        "  print(str(int(r['SATZART'])) + '|' + r['ZEILE'].rstrip())\n",
        {(proj / "PRINT.TMP").string()});
    // Guards the fixed indices below: two lines describe the table, and the tenth record, the
    // height, is at index 11. The page header is not among the records; it is added during layout.
    ASSERT_GE(out.size(), 12u);
    EXPECT_EQ(out[0], "cp850");
    EXPECT_EQ(out[1], "SATZARTN2 ZEILEC80");
    EXPECT_EQ(out[2], "1|Raum:");
    EXPECT_EQ(out[3], "0|Küche");
    EXPECT_EQ(out[11], "0|Höhe             : 2.5   m");
    EXPECT_EQ(out.back(), "0|========");
}

// Checks how many lines of a block go before the page break, given the lines already used. The
// overflow is line + length - page: 40 + 40 - 63 = 17, and 17 lines still fit in the 23 left, so
// 17 go first. With 62 + 4 the overflow is 3 but only one line is left, so the block moves whole
// and the result is 0. A block that fits reports its full length.
TEST_F(TextPrintTest, BlockPositionAgainstThePageEnd) {
    struct Case {
        int line, length, page;
        int firstPart;
    } cases[] = {
        {4, 59, 63, 59},                   // fits exactly
        {4, 60, 63, 0},                    // one line over: moves whole
        {4, 61, 63, 2},                    // the overflowing lines go before the break
        {4, 70, 63, 11},  {62, 4, 63, 0},  // the lines before the break would not fit either
        {61, 3, 63, 0},                    // one line before the break
        {40, 40, 63, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + "+" + std::to_string(c.length));
        Records r = block(c.length);
        // A second block follows so that the counted length must stop at the next SATZART 1 record
        // and not at the end of the table.
        append(r, block(3, "N"));
        writePrintTable(r);
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(app::OOPEN_DBF((proj / "PRINT.TMP").string(), "", true, t));
        t->goTop();
        // Starts at -1 because 0 is a valid result; a value that was never set would otherwise
        // pass for "moves whole".
        int length = 0, firstPart = -1;
        EXPECT_TRUE(OXLTPR_CHECKPOS(*t, length, firstPart, c.line, c.page, 2, 2));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(firstPart, c.firstPart);
        EXPECT_EQ(t->recNo(), 1u) << "stays on the block's first record";
        // Closed in each round, because the next one creates the same file again.
        app::CLOSEDB(t.get());
    }
}

TEST_F(TextPrintTest, LongBlockSplitsAfterItsOverflowingLines) {
    writePrintTable(block(70));
    ASSERT_TRUE(OXLT_OUT(kPrintLitgActual, nullptr));
    const auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    // The four header lines plus 70 lines overrun 63 by 11, so L1 to L11 stay on the first page.
    ASSERT_EQ(p[0].size(), 4u + 11u);
    EXPECT_EQ(p[0][4], "L1");
    EXPECT_EQ(p[0][14], "L11");
    // The new page begins right after the form feed with its header.
    EXPECT_EQ(p[1][0], header1("   2"));
    EXPECT_EQ(p[1][3], std::string(72, '-'));
    EXPECT_EQ(p[1][4], "L12");
    EXPECT_EQ(p[1][62], "L70");
    // Header, the remaining 59 lines L12 to L70, and the line that ends the block. The first page
    // has no such line, since the block goes on.
    EXPECT_EQ(p[1].size(), 4u + 59u + 1u);
}

// 4 + 60 is one more than 63. A single line is not split off, so the first page keeps only its
// header and the second carries L1 to L60 at indices 4 to 63.
TEST_F(TextPrintTest, BlockOverflowingByOneLineMovesWhole) {
    writePrintTable(block(60));
    ASSERT_TRUE(OXLT_OUT(kPrintLitgTarget, nullptr));
    const auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].size(), 4u) << "header alone";
    EXPECT_EQ(p[1][4], "L1");
    EXPECT_EQ(p[1][63], "L60");
}

TEST_F(TextPrintTest, LeftAndTopMarginOnEveryLineButTheEmptyLineAfterTheHeader) {
    setIni("Textsystem", "LEFTMARGIN", "5");
    setIni("Textsystem", "TOPMARGIN", "2");
    Records r = block(3);
    // The SATZART 2 record forces the second page although the first is nearly empty, so the
    // margins can be checked on a following page too.
    r.push_back({2, ""});
    append(r, block(2, "M"));
    writePrintTable(r);
    ASSERT_TRUE(OXLT_OUT(1, nullptr));
    const auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    for (const auto& page : p) {
        ASSERT_GT(page.size(), 12u);
        EXPECT_EQ(page[0], "     ");
        EXPECT_EQ(page[1], "     ");
        // Cuts by bytes: the "ü" makes the text before the page number 69 bytes long, so 68 bytes
        // end just short of the number and the same check serves both pages.
        EXPECT_EQ(page[2].substr(0, 5 + 68), "     " + header1("").substr(0, 68));
        EXPECT_EQ(page[4], "     S t ü c k l i s t e");
        EXPECT_EQ(page[5], "     nach Verteiler, Stromkreis, Raum");
        EXPECT_EQ(page[7], "     Verteiler     Strom       Menge Material-Code");
        EXPECT_EQ(page[9], "     " + std::string(72, '-'));
        EXPECT_EQ(page[10], "") << "the empty line after the header has no margin";
    }
    EXPECT_EQ(p[0][11], "     L1");
    EXPECT_EQ(p[0][14], "     ") << "the line that ends the block";
    EXPECT_EQ(p[1][11], "     M1");
    EXPECT_EQ(p[1][13], "     ");
}

TEST_F(TextPrintTest, PageNumberInColumns69To72) {
    Records r = block(2);
    // Each of the 11 records opens a page even with nothing between them, giving 12 pages and a
    // two-digit number.
    for (int i = 0; i < 11; ++i) r.push_back({2, ""});
    writePrintTable(r);
    ASSERT_TRUE(OXLT_OUT(kPrintLitgActual, nullptr));
    const auto p = pages();
    ASSERT_EQ(p.size(), 12u);
    const std::string first = p[11][0];
    // Counted in characters, not bytes, because of the umlaut in the project name. The last four
    // can be cut by bytes since they are plain ASCII.
    EXPECT_EQ(cp::utf8Length(first), 72u);
    EXPECT_EQ(first.substr(first.size() - 4), "  12");
    EXPECT_EQ(first, header1("  12"));
}

// Calls the header step alone, without margins or page numbers. The types differ in title,
// subtitle and column headings, and so in line count; type 0 has no title and shows just two
// rules.
TEST_F(TextPrintTest, HeadersOfEveryPrintType) {
    struct Case {
        int type;
        Lines lines;  // after the two project lines
    } cases[] = {
        {3,
         {"S t ü c k l i s t e", "Summe je Verteilerbereich", std::string(72, '-'),
          "Verteiler                 Menge Material-Code", std::string(32, ' ') + "Leistungsposition",
          std::string(72, '-')}},
        {5,
         {"S t ü c k l i s t e", "Summe gesamt", std::string(72, '-'), std::string(26, ' ') + "Menge Material-Code",
          std::string(32, ' ') + "Leistungsposition", std::string(72, '-')}},
        {7,
         {"R a u m b u c h", "Summe je Raum", std::string(72, '-'), "Raum                      Menge Material-Code",
          std::string(32, ' ') + "Leistungsposition", std::string(72, '-')}},
        {10,
         {"M a t e r i a l l i s t e   r a u m w e i s e", "nach Material-Code, Verteiler, Stromkreis, Raum",
          std::string(72, '-'), "Verteiler     Strom       Menge Material-Code",
          "Raum          kreis             Leistungsposition", std::string(72, '-')}},
        {9, {"Soll-Beleuchtungsberechnung LiTG", std::string(72, '-')}},
        {0, {std::string(72, '-'), std::string(72, '-')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Lines lines;
        EXPECT_TRUE(OXLTPR_HEADER(lines, c.type));
        ASSERT_EQ(lines.size(), c.lines.size() + 2);
        EXPECT_EQ(lines[1], header2());
        EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), c.lines);
    }
}

TEST_F(TextPrintTest, ProjectWithoutSettingsTablePrintsBlankProjectLines) {
    // SetUp has already made the table, so it is removed here. The header must still succeed, keep
    // its columns by filling the name and address with blanks, and show no message.
    stdfs::remove(proj / "KXSET.DBF");
    Lines lines;
    EXPECT_TRUE(OXLTPR_HEADER(lines, kPrintLitgActual));
    ASSERT_EQ(lines.size(), 4u);
    // The 11 blanks are the 7 before the page number plus its 4 columns, which the header step
    // leaves empty.
    EXPECT_EQ(lines[0], std::string(52, ' ') + "  Seite :" + std::string(11, ' '));
    EXPECT_EQ(lines[1], std::string(54, ' ') + "Datum :   " + dtoc(Date::today()));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(TextPrintTest, PrintTableThatCannotBeMadeEndsTheLightingPrint) {
    // A folder with a file in it stands where the table goes.
    projects_test::writeAll(proj / "PRINT.TMP" / "keep", "x");
    // Just one answer is queued and one box expected, so declining the retry must end the print at
    // once. PRINT.TXT must not appear, and the file in the folder must survive the attempt to make
    // the table.
    gt::queueAnswer(gui::IDNO);  // no retry
    LEUPRINTVALUES v;
    EXPECT_FALSE(LEUPRINT(v));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("PRINT.TMP"), std::string::npos) << gt::shownBoxes()[0].text;
    EXPECT_FALSE(stdfs::exists(proj / "PRINT.TXT"));
    EXPECT_TRUE(stdfs::exists(proj / "PRINT.TMP" / "keep"));
}

// Here OXLT_OUT is called with no table written beforehand. It must fail before it creates
// PRINT.TXT or starts the program.
TEST_F(TextPrintTest, MissingPrintTableEndsWithoutHandOver) {
    gt::queueAnswer(gui::IDNO);  // no retry
    EXPECT_FALSE(OXLT_OUT(kPrintLitgActual, nullptr));
    EXPECT_FALSE(stdfs::exists(proj / "PRINT.TXT"));
    EXPECT_FALSE(stdfs::exists(record_));
}

// The records are valid here, so the failure comes from writing the output. The message must name
// PRINT.TXT, and the program must not be started for a print that does not exist.
TEST_F(TextPrintTest, PrintThatCannotBeWrittenIsReported) {
    writePrintTable(block(3));
    // A folder standing where the print goes.
    stdfs::create_directories(proj / "PRINT.TXT");
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(OXLT_OUT(kPrintLitgActual, nullptr));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("PRINT.TXT"), std::string::npos);
    EXPECT_FALSE(stdfs::exists(record_)) << "nothing handed over";
}

}  // namespace
}  // namespace textsys_test
