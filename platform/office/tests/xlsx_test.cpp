/*
 * Tests the workbook and package classes of the office library mainly from outside: a test builds
 * a package or an empty workbook, changes it through `Workbook`, saves it into a temporary folder
 * and judges the result. The result is read in two ways, by a second `Workbook` that loads the
 * file, and by a `Package` whose XML parts are searched as text or parsed with pugixml. The second
 * way shows what another office program would meet, which a reader sharing the writer's habits
 * could hide. Templates are made by replacing parts of what `emptyWorkbook` gives, so the parts
 * left alone, such as the styles, still have to match the new ones. Sheets are numbered from 1 in
 * the calls and from 0 in the file's `activeTab` and `localSheetId`.
 */
#include "platform/office/xlsx.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/fs/fault.h"
#include "testsupport/testsupport.h"

using namespace tamo::office;
using tamo::testsupport::TempFolder;
using tamo::testsupport::writeAll;

namespace {

// A template as an office program saves it: texts in the shared strings, a
// styled header row, a column range with its own width, a page header.
Package excelLikeTemplate() {
    // Only the parts set below are replaced. The styles part stays the one `emptyWorkbook` made,
    // and rId2 below points to it.
    Package p = emptyWorkbook("Liste");
    const std::string ns = "http://schemas.openxmlformats.org/";
    // Cells name these entries by position: 0 is a plain text, 1 is split into two runs with a
    // phonetic text behind them. The second run starts with a blank that has to survive reading,
    // or the runs would join to "Z-Nr.intern".
    p.setPart("xl/sharedStrings.xml", "<sst xmlns=\"" + ns +
                                          "spreadsheetml/2006/main\" count=\"2\" uniqueCount=\"2\">"
                                          "<si><t>Zeichnungsliste</t></si><si><r><t>Z-Nr.</t></r><r><t> intern</t></r>"
                                          "<rPh><t>x</t></rPh></si></sst>");
    // The sheet's target is absolute, the other two are relative to the workbook's folder, so
    // loading this template needs both forms resolved.
    p.setPart("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + ns +
                                                "package/2006/relationships\">"
                                                "<Relationship Id=\"rId1\" Type=\"" +
                                                ns +
                                                "officeDocument/2006/relationships/worksheet\" "
                                                "Target=\"/xl/worksheets/sheet1.xml\"/>"
                                                "<Relationship Id=\"rId2\" Type=\"" +
                                                ns +
                                                "officeDocument/2006/relationships/styles\" "
                                                "Target=\"styles.xml\"/>"
                                                "<Relationship Id=\"rId3\" Type=\"" +
                                                ns +
                                                "officeDocument/2006/relationships/sharedStrings\" "
                                                "Target=\"sharedStrings.xml\"/></Relationships>");
    // A1 and A3 hold positions in the shared strings, not numbers, as `t="s"` says; B3 has no type
    // and is the number 42. Row 2 is missing on purpose of the format: rows without cells need no
    // element. `$D$` stands twice in the header, and `$PB$` also in the footer, so a replacement
    // that stops at the first hit or reaches into the footer shows.
    p.setPart("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"" + ns +
                  "spreadsheetml/2006/main\"><cols><col min=\"1\" max=\"4\" width=\"30\" "
                  "customWidth=\"1\"/></cols><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                  "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\"><v>42</v></c></row></sheetData>"
                  "<headerFooter><oddHeader>&amp;L$PB$&amp;R$D$ $D$</oddHeader><oddFooter>$PB$</oddFooter>"
                  "</headerFooter></worksheet>");
    return p;
}

}  // namespace

// Column letters count in base 26 without a zero: A is 1, Z is 26, AA is 26 + 1 = 27. XFD, the
// last column of the format, is 24 * 676 + 6 * 26 + 4 = 16384.
TEST(OfficeColumns, LettersAndNumbers) {
    // The values sit where a letter rolls over (Z to AA, AZ to BA) and at the last column; there a
    // conversion that treats A as zero goes wrong first.
    struct Case {
        const char* letters;
        int number;
    } cases[] = {{"A", 1}, {"Z", 26}, {"AA", 27}, {"AZ", 52}, {"BA", 53}, {"XFD", 16384}};
    for (const auto& c : cases) {
        EXPECT_EQ(columnNumber(c.letters), c.number) << c.letters;
        EXPECT_EQ(columnLetters(c.number), c.letters) << c.number;
    }
    // Small letters are read like capitals: 1 * 26 + 2 = 28. `columnLetters` answers in capitals,
    // so such a name does not come back as it was written.
    EXPECT_EQ(columnNumber("ab"), 28);
    // 0 is the answer for "no column", which no real column has. XFE would be 16385, one past the
    // end; ABCD has a letter too many.
    for (const char* bad : {"", "A1", "XFE", "ABCD", "-"}) EXPECT_EQ(columnNumber(bad), 0) << bad;
    int col = 0;
    long row = 0;
    EXPECT_TRUE(splitCellRef("AB12", col, row));
    EXPECT_EQ(col, 28);
    EXPECT_EQ(row, 12);
    // A reference needs letters first, then a row from 1 up, and nothing after it. The last one is
    // well formed but its row lies far beyond the 1,048,576 rows of a sheet.
    for (const char* bad : {"", "A", "12", "A0", "A1B", "A99999999"}) EXPECT_FALSE(splitCellRef(bad, col, row)) << bad;
}

// Follows cells of several kinds from `setCell` through a saved file and back, then looks at the
// file itself for what reading back cannot show: the order of rows and cells and the form of each
// part.
TEST(OfficeWorkbook, CellsWrittenAndReadBack) {
    TempFolder tmp("office");
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Tabelle1")));
    EXPECT_EQ(wb.sheetCount(), 1);
    EXPECT_EQ(wb.sheetName(1), "Tabelle1");
    // Written out of order: the sheet keeps rows and cells in order.
    ASSERT_TRUE(wb.setCell("C", 5, "rechts", {"@", false, true}));
    // The style's members are number format, bold and right-aligned, in that order: this cell
    // reads back bold and not right-aligned, C5 the other way round.
    ASSERT_TRUE(wb.setCell("A", 5, "fett", {"@", true, false}));
    // No flag asks for wrapping here; the line break in the text alone has to bring it, as
    // `cellWraps("B2")` checks below.
    ASSERT_TRUE(wb.setCell("B", 2, "Zeile 1\nZeile 2", {"@", false, false}));
    // The trailing zero has to last: D5 is expected back as "12.50", not as "12.5".
    ASSERT_TRUE(wb.setCell("D", 5, "12.50", {"0.00", false, false}));
    ASSERT_TRUE(wb.setCell("E", 5, "0012", {"@", false, false}));
    // The control character has no place in XML 1.0 and is dropped, while `<`, `&`, `>` and the
    // quote come back as they were. The literal is split because a hex escape takes every hex
    // digit that follows: "\x01b" would be one character, not two.
    ASSERT_TRUE(wb.setCell("F", 5, std::string("a\x01") + "b<&>\"", {}));
    // A column of digits and a row 0 are refused with false; neither leaves a cell behind that
    // would spoil the checks below.
    EXPECT_FALSE(wb.setCell("1", 5, "x"));
    EXPECT_FALSE(wb.setCell("A", 0, "x"));
    wb.setHeader("&L$PB$&R$D$");
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx"))) << wb.error();

    // A second object reads the file, so nothing the first still holds in memory can stand in for
    // what was saved.
    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx"))) << back.error();
    EXPECT_EQ(back.cellText("A5"), "fett");
    EXPECT_TRUE(back.cellBold("A5"));
    EXPECT_FALSE(back.cellRight("A5"));
    EXPECT_EQ(back.cellText("C5"), "rechts");
    EXPECT_TRUE(back.cellRight("C5"));
    EXPECT_FALSE(back.cellBold("C5"));
    EXPECT_EQ(back.cellNumberFormat("C5"), "@");
    EXPECT_EQ(back.cellText("B2"), "Zeile 1\nZeile 2");
    EXPECT_TRUE(back.cellWraps("B2"));
    EXPECT_EQ(back.cellText("D5"), "12.50");
    EXPECT_EQ(back.cellNumberFormat("D5"), "0.00");
    EXPECT_EQ(back.cellText("E5"), "0012");  // text format keeps leading zeros
    EXPECT_EQ(back.cellText("F5"), "ab<&>\"");
    // A cell that does not exist reads as an empty text, the same as one without content.
    EXPECT_EQ(back.cellText("A1"), "");
    EXPECT_EQ(back.lastRow(), 5);
    EXPECT_EQ(back.header(), "&L$PB$&R$D$");

    Package pkg;
    ASSERT_TRUE(pkg.load(tmp.file("out.xlsx")));
    // `part` gives a pointer to the part's text; the copy keeps the searches below readable and
    // independent of it.
    const std::string sheet = *pkg.part("xl/worksheets/sheet1.xml");
    // The closing quotes make the match exact: `r="2"` finds the row and not the cell B2. If the
    // string looked for first is missing, `find` gives `npos`, the largest value, and the
    // comparison fails too.
    EXPECT_LT(sheet.find("r=\"2\""), sheet.find("r=\"5\""));
    EXPECT_LT(sheet.find("r=\"A5\""), sheet.find("r=\"C5\""));
    // This flag tells an office program to compute the formulas again when it opens the file.
    EXPECT_NE(pkg.part("xl/workbook.xml")->find("fullCalcOnLoad=\"1\""), std::string::npos);
    EXPECT_EQ(pkg.names().front(), "[Content_Types].xml");
    // Every part is one well-formed document with a single declaration.
    for (const auto& name : pkg.names()) {
        const std::string& part = *pkg.part(name);
        // `rfind` with position 0 can match only at the very start, so this is a prefix test. The
        // next search begins at 1 and would find a second declaration anywhere behind it.
        EXPECT_EQ(part.rfind("<?xml", 0), 0u) << name;
        EXPECT_EQ(part.find("<?xml", 1), std::string::npos) << name;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(part.c_str())) << name;
        // pugixml accepts a text with several top-level elements, so a successful parse does not
        // prove there is one root; the elements are counted for that.
        const auto roots = std::count_if(doc.children().begin(), doc.children().end(),
                                         [](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        EXPECT_EQ(roots, 1) << name;
    }
}

// A template has to come through loading, filling, fitting and saving with what the program did
// not touch unchanged: its texts, its footer and the widths of columns without contents.
TEST(OfficeWorkbook, TemplateTextsFormatsAndHeadersKept) {
    TempFolder tmp("office");
    ASSERT_TRUE(excelLikeTemplate().save(tmp.file("t.xlsx")));
    Workbook wb;
    ASSERT_TRUE(wb.load(tmp.file("t.xlsx"))) << wb.error();
    EXPECT_EQ(wb.sheetName(1), "Liste");
    EXPECT_EQ(wb.cellText("A1"), "Zeichnungsliste");
    EXPECT_EQ(wb.cellText("A3"), "Z-Nr. intern");  // runs joined, phonetic text left out
    EXPECT_EQ(wb.cellText("B3"), "42");
    // Placeholders are filled in the headers only; "&" stays a literal.
    EXPECT_TRUE(wb.replaceInHeaders("$PB$", "Müller & Söhne"));
    // One call replaces both occurrences in the right section, as the header checked below shows.
    EXPECT_TRUE(wb.replaceInHeaders("$D$", "17.12.2026"));
    // The result tells whether the placeholder was there at all; a template without it is answered
    // with false and left as it is.
    EXPECT_FALSE(wb.replaceInHeaders("$PN$", "1"));
    // A single "&" starts a code in a header, so the one in the inserted name is doubled; left
    // single, a reader would take it and what follows for formatting.
    EXPECT_EQ(wb.header(), "&LMüller && Söhne&R17.12.2026 17.12.2026");

    // Fitting splits the template's column range around the fitted columns.
    ASSERT_TRUE(wb.setCell("B", 5, "kurz\nund eine viel längere Zeile", {"@", true, false}));
    // Only A and B hold cells. A's longest text has 15 characters; at the scale the number tests
    // below use, 2 + 1.15 per character, that is 19.25 and below the template's 30. In B the
    // longer line of the wrapped text counts, 27 characters, not the two lines together.
    wb.autoFit();
    // A column without a width of its own gives an empty optional, so both are checked before they
    // are dereferenced.
    ASSERT_TRUE(wb.columnWidth("A"));
    ASSERT_TRUE(wb.columnWidth("B"));
    EXPECT_LT(*wb.columnWidth("A"), 30.0);
    EXPECT_GT(*wb.columnWidth("B"), *wb.columnWidth("A"));
    // C and D hold nothing to fit and keep the 30 of the range they were in; E was never in it and
    // still has no width.
    EXPECT_EQ(*wb.columnWidth("C"), 30.0);
    EXPECT_EQ(*wb.columnWidth("D"), 30.0);
    EXPECT_FALSE(wb.columnWidth("E"));
    // B5 has two lines and its row becomes 30 high, 15 for each. Row 3 has single lines only and
    // gets no height of its own.
    EXPECT_EQ(wb.rowHeight(5), 30.0);
    EXPECT_FALSE(wb.rowHeight(3));
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));

    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
    // The shared text has to be readable after the save as well, although the cell itself was
    // never written by the program.
    EXPECT_EQ(back.cellText("A1"), "Zeichnungsliste");
    EXPECT_TRUE(back.cellBold("B5"));
    EXPECT_TRUE(back.cellWraps("B5"));
    Package pkg;
    ASSERT_TRUE(pkg.load(tmp.file("out.xlsx")));
    // The placeholder in the footer is still there, since only the header was to be filled.
    EXPECT_NE(pkg.part("xl/worksheets/sheet1.xml")->find("<oddFooter>$PB$</oddFooter>"), std::string::npos);
    // This looks at the styles as a whole: it shows that a cell format aligned to the top was
    // saved, not which cell uses it.
    EXPECT_NE(pkg.part("xl/styles.xml")->find("vertical=\"top\""), std::string::npos);
}

// A fitted list is shrunk to its page only while its text stays readable;
// wider, it keeps a legible scale and runs on across, its heading repeated.
TEST(OfficeWorkbook, FittedListWiderThanALegibleShrinkRunsOnAcross) {
    // Each case asks for the fit and the title rows in the same way; only the number of columns
    // and the paper decide whether the saved sheet says "fit to page" or carries a fixed scale.
    TempFolder tmp("office");
    // On A4 the cases stand on both sides of the edge: 7 columns make 140 characters and stay
    // fitted, 8 make 160 and do not. On Letter 5 columns stay and 9 do not.
    const struct {
        const char* name;
        int columns;  // each 20 characters wide
        int paper;
        bool staysFitted;
    } cases[] = {
        {"narrow list on A4", 5, 9, true},   {"just readable on A4", 7, 9, true},     {"too wide on A4", 8, 9, false},
        {"too wide on Letter", 9, 1, false}, {"just readable on Letter", 5, 1, true},
    };
    for (const auto& c : cases) {
        Workbook wb;
        ASSERT_TRUE(wb.open(emptyWorkbook("Liste")));
        ASSERT_TRUE(wb.setPaperSize(1, c.paper));
        // The widths are set only after this call and still decide the outcome, so the choice
        // between fit and scale cannot be final here.
        ASSERT_TRUE(wb.setFitToPageWidth(1));
        ASSERT_TRUE(wb.setPrintTitleRows(1, 1, 3));
        // The column name is a single letter counted up from A, which serves up to 26 columns; the
        // widest case needs 9 and ends at I.
        for (int i = 0; i < c.columns; ++i) ASSERT_TRUE(wb.setColumnWidth(std::string(1, char('A' + i)), 20));
        ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
        Package back;
        ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
        const std::string sheet = *back.part("xl/worksheets/sheet1.xml");
        // The two checks exclude each other: a sheet is saved either fitted or at a scale of 80,
        // never with both or with neither.
        EXPECT_EQ(sheet.find("fitToPage=\"1\"") != std::string::npos, c.staysFitted) << c.name << sheet;
        EXPECT_EQ(sheet.find("scale=\"80\"") != std::string::npos, !c.staysFitted) << c.name << sheet;
        EXPECT_NE(sheet.find("paperSize=\"" + std::to_string(c.paper) + "\""), std::string::npos) << c.name;
        // The title rows must be there whether the fit stayed or not. `localSheetId` counts from
        // 0, so sheet 1 is "0" here, and the closing "<" makes sure that nothing follows the
        // range.
        EXPECT_NE(back.part("xl/workbook.xml")->find("_xlnm.Print_Titles\" localSheetId=\"0\">'Liste'!$1:$3<"),
                  std::string::npos)
            << c.name;
    }
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Liste")));
    // Refused are rows in the wrong order, a sheet the workbook does not have and a paper size of
    // 0. The size read last shows that the refused call did not change it.
    EXPECT_FALSE(wb.setPrintTitleRows(1, 3, 1));
    EXPECT_FALSE(wb.setPrintTitleRows(2, 1, 3));
    EXPECT_FALSE(wb.setPaperSize(1, 0));
    EXPECT_EQ(wb.paperSize(1), 9);
}

// A list at full size whose columns a reader's substitute face widens past
// its page is shrunk to the page where that stays legible; one that fits in
// any face, one already scaled and one too wide for a legible shrink stay.
TEST(OfficeWorkbook, ListThatAReadersFacePushesOverItsPageIsShrunkToIt) {
    // Nothing here asks for a fit: the save itself has to add it, judging by the column widths,
    // the paper and the scale the sheet already has.
    TempFolder tmp("office");
    // The widths add up to the edge of each paper. On A4 across, 5 * 22 = 110 characters still fit
    // and 6 * 20 = 120 are shrunk; on Letter 100 fit and 110 are shrunk. 120 on A3 need no
    // shrinking, and 160 on A4 are too many for it.
    const struct {
        const char* name;
        int columns;  // landscape
        // Null leaves the attribute out of the sheet, which is a list at full size.
        const char* scale;
        bool fitted;
        int paper = 9;   // A4
        int width = 20;  // characters, each column
    } cases[] = {
        {"fits in any face", 4, nullptr, false},
        {"over the edge in a wider face", 6, nullptr, true},
        {"too wide for a legible shrink", 8, nullptr, false},
        {"scaled by its writer", 6, "90", false},
        {"Letter: over the edge in a wider face", 5, nullptr, true, 1, 22},
        {"A4: fits where Letter is over the edge", 5, nullptr, false, 9, 22},
        {"Letter: fits", 5, nullptr, false, 1},
        {"A3: fits where A4 is over the edge", 6, nullptr, false, 8},
    };
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    for (const auto& c : cases) {
        Package p = emptyWorkbook("Liste");
        // The page setup is written straight into the sheet part, as a file from elsewhere would
        // bring it, so the workbook meets the scale and the paper as loaded values.
        p.setPart("xl/worksheets/sheet1.xml",
                  "<worksheet xmlns=\"" + ns + "\"><sheetData/><pageSetup paperSize=\"" + std::to_string(c.paper) +
                      "\" orientation=\"landscape\"" +
                      (c.scale ? std::string(" scale=\"") + c.scale + "\"" : std::string()) + "/></worksheet>");
        Workbook wb;
        ASSERT_TRUE(wb.open(p));
        ASSERT_TRUE(wb.setCell("A", 1, "Liste"));
        for (int i = 0; i < c.columns; ++i) ASSERT_TRUE(wb.setColumnWidth(std::string(1, char('A' + i)), c.width));
        ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
        Package back;
        ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
        const std::string sheet = *back.part("xl/worksheets/sheet1.xml");
        EXPECT_EQ(sheet.find("fitToPage=\"1\"") != std::string::npos, c.fitted) << c.name << sheet;
        // A scale that was in the sheet has to be saved unchanged; that the fit was not added is
        // not enough.
        if (c.scale) {
            EXPECT_NE(sheet.find(std::string("scale=\"") + c.scale + "\""), std::string::npos) << c.name;
        }
    }
}

// Every formula the workbook is given is saved with the value it computes
// to, so that a reader showing stored values (a preview, a script) shows the
// totals; a later save computes them anew, a formula the evaluator does not
// know is saved without a value rather than a guess.
TEST(OfficeWorkbook, FormulasAreSavedWithTheirComputedValues) {
    // Works on one `Workbook` through two saves, so a value computed for the first file must not
    // be carried into the second.
    TempFolder tmp("office");
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Liste")));
    // `to_string` gives "1.500000", "3.000000" and "4.500000"; the first three characters leave
    // 1.5, 3.0 and 4.5, which add up to the 9 expected in A4.
    for (long r = 1; r <= 3; ++r) ASSERT_TRUE(wb.setCell("A", r, std::to_string(r * 1.5).substr(0, 3)));
    ASSERT_TRUE(wb.setCell("B", 1, "2"));
    // The equals sign belongs to the call only; in the file the formula stands without it.
    ASSERT_TRUE(wb.setFormula("A", 4, "=SUM(A1:A3)"));
    // A4 has to be computed before this one: 9 / 2 * 100 = 450.
    ASSERT_TRUE(wb.setFormula("A", 5, "=A4/B1*100"));  // over another formula
    ASSERT_TRUE(wb.setFormula("A", 6, "=AVERAGE(A1:A3)"));
    // A division by zero has no number to store, so this formula too is saved without a value.
    ASSERT_TRUE(wb.setFormula("A", 7, "=A1/0"));
    ASSERT_TRUE(wb.setFormula("A", 8, "=1"));
    ASSERT_TRUE(wb.setCell("A", 8, "3"));  // a value over the formula: no formula left
    // Cuts one cell out of a saved sheet, from its opening tag to the end of `</c>`, whose 4
    // characters are added to the position found. The quote after the reference keeps A4 from
    // matching A40. The load is checked with EXPECT because gtest's ASSERT macros return without a
    // value, which a lambda giving a string cannot do.
    const auto cellXml = [&](const std::string& file, const std::string& ref) {
        Package back;
        EXPECT_TRUE(back.load(tmp.file(file)));
        const std::string sheet = *back.part("xl/worksheets/sheet1.xml");
        const auto at = sheet.find("<c r=\"" + ref + "\"");
        return at == std::string::npos ? std::string() : sheet.substr(at, sheet.find("</c>", at) + 4 - at);
    };
    ASSERT_TRUE(wb.save(tmp.file("one.xlsx")));
    EXPECT_EQ(cellXml("one.xlsx", "A4"), "<c r=\"A4\"><f>SUM(A1:A3)</f><v>9</v></c>");
    EXPECT_EQ(cellXml("one.xlsx", "A5"), "<c r=\"A5\"><f>A4/B1*100</f><v>450</v></c>");
    EXPECT_EQ(cellXml("one.xlsx", "A6"), "<c r=\"A6\"><f>AVERAGE(A1:A3)</f></c>");
    EXPECT_EQ(cellXml("one.xlsx", "A7"), "<c r=\"A7\"><f>A1/0</f></c>");
    EXPECT_EQ(cellXml("one.xlsx", "A8"), "<c r=\"A8\"><v>3</v></c>");
    Workbook read;
    ASSERT_TRUE(read.load(tmp.file("one.xlsx")));
    // Reading through `Workbook` gives the same number as the raw cell above.
    EXPECT_EQ(read.cellValue("A5").number, 450);
    // Changed after the first save: the second computes from the new cells.
    ASSERT_TRUE(wb.setCell("B", 1, "4"));
    // Now 3.5 + 3 + 4.5 = 11, and 11 / 4 * 100 = 275. Both inputs of A5 changed, one directly and
    // one through A4, so a stale value of either would show.
    ASSERT_TRUE(wb.setCell("A", 1, "3.5"));
    ASSERT_TRUE(wb.save(tmp.file("two.xlsx")));
    EXPECT_EQ(cellXml("two.xlsx", "A4"), "<c r=\"A4\"><f>SUM(A1:A3)</f><v>11</v></c>");
    EXPECT_EQ(cellXml("two.xlsx", "A5"), "<c r=\"A5\"><f>A4/B1*100</f><v>275</v></c>");
}

// A wide list repeats its key columns on every page across, beside its
// heading rows, in the form spreadsheets write: columns first.
TEST(OfficeWorkbook, PrintTitlesTakeKeyColumnsAndHeadingRows) {
    // The saved text is compared whole, between the attribute before it and the "<" behind it, so
    // a missing half or a wrong order of columns and rows fails.
    TempFolder tmp("office");
    const struct {
        // A pair of zeros means that this half is not wanted, and at least one half has to be
        // given. A pair in the wrong order is refused, and so is column 16385, one past XFD.
        long firstRow, lastRow;
        int firstColumn, lastColumn;
        bool accepted;
        const char* text;
    } cases[] = {
        {1, 3, 1, 2, true, "'Liste'!$A:$B,'Liste'!$1:$3"},
        {0, 0, 3, 3, true, "'Liste'!$C:$C"},
        {2, 4, 0, 0, true, "'Liste'!$2:$4"},
        {0, 0, 0, 0, false, nullptr},
        {1, 3, 2, 1, false, nullptr},
        {3, 1, 1, 1, false, nullptr},
        {1, 1, 1, 16385, false, nullptr},
    };
    for (const auto& c : cases) {
        Workbook wb;
        ASSERT_TRUE(wb.open(emptyWorkbook("Liste")));
        EXPECT_EQ(wb.setPrintTitles(1, c.firstRow, c.lastRow, c.firstColumn, c.lastColumn), c.accepted) << c.text;
        // A refused range has no text to look for in a file; the answer of the call was all there
        // was to check.
        if (!c.accepted) continue;
        ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
        Package back;
        ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
        EXPECT_NE(back.part("xl/workbook.xml")->find(std::string("localSheetId=\"0\">") + c.text + "<"),
                  std::string::npos)
            << c.text << *back.part("xl/workbook.xml");
    }
}

// Fitting must add its settings to a sheet that already has properties and a page setup, without
// losing or doubling them, and must create both where a sheet has none.
TEST(OfficeWorkbook, SheetFittedToOnePageWideKeepsItsOtherSetup) {
    TempFolder tmp("office");
    Package p = emptyWorkbook("Liste");
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    p.setPart("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"" + ns +
                  "\"><sheetPr><tabColor rgb=\"FF00FF00\"/>"
                  "</sheetPr><sheetData/><pageSetup paperSize=\"9\" orientation=\"landscape\"/></worksheet>");
    ASSERT_TRUE(p.save(tmp.file("t.xlsx")));
    Workbook wb;
    ASSERT_TRUE(wb.load(tmp.file("t.xlsx"))) << wb.error();
    // The workbook has one sheet, so number 2 is refused.
    EXPECT_FALSE(wb.setFitToPageWidth(2));
    ASSERT_TRUE(wb.setFitToPageWidth(1));
    ASSERT_TRUE(wb.setFitToPageWidth(1));  // twice is once
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
    Package back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
    const std::string sheet = *back.part("xl/worksheets/sheet1.xml");
    // The new element goes into the `sheetPr` that is there, behind the tab colour, because the
    // format fixes the order of the children. The exact text also shows that the second call added
    // nothing.
    EXPECT_NE(sheet.find("<sheetPr><tabColor rgb=\"FF00FF00\"/><pageSetUpPr fitToPage=\"1\"/></sheetPr>"),
              std::string::npos)
        << sheet;
    // A height of 0 leaves the number of pages downwards open; with 1 the whole list would be
    // pressed onto a single page.
    EXPECT_NE(sheet.find("<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>"),
              std::string::npos)
        << sheet;
    // The format wants the sheet's properties ahead of its data, and the page setup behind it.
    EXPECT_LT(sheet.find("<sheetPr>"), sheet.find("<sheetData"));

    // A sheet without either gets both, each in its place.
    Workbook plain;
    ASSERT_TRUE(plain.open(emptyWorkbook("Sheet1")));
    ASSERT_TRUE(plain.setFitToPageWidth(1));
    ASSERT_TRUE(plain.save(tmp.file("plain.xlsx")));
    Package fitted;
    ASSERT_TRUE(fitted.load(tmp.file("plain.xlsx")));
    const std::string text = *fitted.part("xl/worksheets/sheet1.xml");
    EXPECT_LT(text.find("<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>"), text.find("<sheetData"));
    EXPECT_GT(text.find("fitToWidth=\"1\""), text.find("<sheetData"));
}

// Goes through the ways a file can fail to be a workbook: not there, not a zip archive, and a
// proper package without a workbook in it. A failed load answers false and gives a reason instead
// of throwing.
TEST(OfficeWorkbook, UnreadableFilesAreRefused) {
    TempFolder tmp("office");
    Workbook wb;
    EXPECT_FALSE(wb.load(tmp.file("missing.xlsx")));
    EXPECT_FALSE(wb.error().empty());
    // After the failed load there is no sheet to write to and nothing to save, and both calls say
    // so by returning false.
    EXPECT_FALSE(wb.setCell("A", 1, "x"));
    EXPECT_FALSE(wb.save(tmp.file("out.xlsx")));
    writeAll(tmp.path() / "text.xlsx", "no zip at all");
    EXPECT_FALSE(wb.load(tmp.file("text.xlsx")));
    // This file is a valid package, so it gets past the archive check and fails only where the
    // workbook is looked for; the message has to name that reason.
    Package noBook;
    noBook.setPart("readme.txt", "x");
    ASSERT_TRUE(noBook.save(tmp.file("nobook.xlsx")));
    EXPECT_FALSE(wb.load(tmp.file("nobook.xlsx")));
    EXPECT_NE(wb.error().find("no workbook"), std::string::npos);
    // A save into a missing folder fails and leaves nothing behind.
    ASSERT_TRUE(wb.open(emptyWorkbook("T")));
    // The target folder is not created on the way, so a mistyped path does not leave an empty
    // folder.
    EXPECT_FALSE(wb.save(tmp.file("nofolder/out.xlsx")));
    EXPECT_FALSE(std::filesystem::exists(tmp.file("nofolder")));
}

// A fitted column is as wide as its numbers show, not as their stored text:
// decimals and thousands separators of the format count, else LibreOffice
// shows "###".
TEST(OfficeWorkbook, FitsColumnsToNumbersAsTheirFormatShowsThem) {
    // No file is needed here, since `autoFit` works on the cells in memory.
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("T")));
    ASSERT_TRUE(wb.setCell("A", 1, "12", {"#,##0.000", std::nullopt, false}));       // shows "12.000"
    ASSERT_TRUE(wb.setCell("B", 1, "1026", {"#,##0.00", std::nullopt, false}));      // shows "1,026.00"
    ASSERT_TRUE(wb.setCell("C", 1, "1026", {"0", std::nullopt, false}));             // shows "1026"
    ASSERT_TRUE(wb.setCell("D", 1, "0.4211", {"0.00 \"m\"", std::nullopt, false}));  // shows "0.42 m"
    ASSERT_TRUE(wb.setCell("E", 1, "5", {"0\" Stk.\"", std::nullopt, false}));       // shows "5 Stk."
    ASSERT_TRUE(wb.setCell("F", 1, "0.5", {"0.0%", std::nullopt, false}));           // the sign counts
    ASSERT_TRUE(wb.setCell("G", 1, "-1026", {"#,##0.00", std::nullopt, false}));     // shows "-1,026.00"
    wb.autoFit();
    // Turns a width back into the number of characters it was made from: a fitted column is 2 wide
    // plus 1.15 per character. Column A shows "12.000", 6 characters, so its width is 8.9; B shows
    // "1,026.00", 8 characters, which makes 11.2.
    auto chars = [&](const char* col) { return (*wb.columnWidth(col) - 2.0) / 1.15; };
    // The widths come from floating-point arithmetic, so they are compared with a small tolerance
    // instead of exactly.
    EXPECT_NEAR(chars("A"), 6, 1e-6);
    EXPECT_NEAR(chars("B"), 8, 1e-6);
    EXPECT_NEAR(chars("C"), 4, 1e-6);
    EXPECT_NEAR(chars("D"), 6, 1e-6);
    EXPECT_NEAR(chars("E"), 6, 1e-6);
    EXPECT_NEAR(chars("F"), 4, 1e-6);
    // The minus sign takes a place as well: one character more than column B, which shows the same
    // digits.
    EXPECT_NEAR(chars("G"), 9, 1e-6);
}

// Only the workbook's worksheets are its sheets: a chart sheet, a sheet
// without its relationship or without its part is passed over.
TEST(OfficeWorkbook, OnlyWorksheetsAreTakenAsSheets) {
    // Each case enters the same second sheet into the workbook and varies only its relationship or
    // its part, so the difference in the count has a single cause.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const struct {
        const char* what;
        std::string relationship;  // of the second sheet, rId3; empty: none
        bool partThere;
    } cases[] = {
        {"a worksheet", "<Relationship Id=\"rId3\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet2.xml\"/>",
         true},
        {"a chart sheet",
         "<Relationship Id=\"rId3\" Type=\"" + rel + "/chartsheet\" Target=\"worksheets/sheet2.xml\"/>", true},
        {"no relationship", "", true},
        {"no part", "<Relationship Id=\"rId3\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet2.xml\"/>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Package p = emptyWorkbook("Liste");
        std::string book = *p.part("xl/workbook.xml");
        // The 9 is the length of `</sheets>`: the closing tag is replaced by the new entry and
        // itself. Below, 16 is the length of `</Relationships>`.
        book.replace(book.find("</sheets>"), 9, "<sheet name=\"Zweite\" sheetId=\"2\" r:id=\"rId3\"/></sheets>");
        p.setPart("xl/workbook.xml", book);
        std::string rels = *p.part("xl/_rels/workbook.xml.rels");
        rels.replace(rels.find("</Relationships>"), 16, c.relationship + "</Relationships>");
        p.setPart("xl/_rels/workbook.xml.rels", rels);
        // The chart sheet case also gets this worksheet part, so only the type of its relationship
        // can tell it apart.
        if (c.partThere) p.setPart("xl/worksheets/sheet2.xml", *p.part("xl/worksheets/sheet1.xml"));
        Workbook wb;
        // Opening succeeds in each case: a sheet that cannot be taken is left out and does not
        // make the workbook unreadable.
        ASSERT_TRUE(wb.open(p)) << wb.error();
        const bool taken = std::string(c.what) == "a worksheet";
        EXPECT_EQ(wb.sheetCount(), taken ? 2 : 1);
        EXPECT_EQ(wb.sheetName(1), "Liste");
        // The second name is asked for only where a second sheet is expected.
        if (taken) {
            EXPECT_EQ(wb.sheetName(2), "Zweite");
        }
    }
}

// A workbook without styles shows its numbers in the general format: as
// stored, not written out in full.
TEST(OfficeWorkbook, FitsColumnsOfAWorkbookWithoutStylesToTheStoredNumbers) {
    // Without the styles part there is no number format to look up, and opening and fitting have
    // to manage without one.
    Package p = emptyWorkbook("T");
    p.removePart("xl/styles.xml");
    std::string sheet = *p.part("xl/worksheets/sheet1.xml");
    // The 12 is the length of `<sheetData/>`, which is exchanged for data with two numbers.
    // "1E+20" takes 5 characters as stored but would take 21 digits in full, so a width made from
    // the full number would be far too large.
    sheet.replace(sheet.find("<sheetData/>"), 12,
                  "<sheetData><row r=\"1\"><c r=\"A1\"><v>1E+20</v></c><c r=\"B1\"><v>12.5</v></c></row></sheetData>");
    p.setPart("xl/worksheets/sheet1.xml", sheet);
    Workbook wb;
    ASSERT_TRUE(wb.open(p)) << wb.error();
    wb.autoFit();
    auto chars = [&](const char* col) { return (*wb.columnWidth(col) - 2.0) / 1.15; };
    EXPECT_NEAR(chars("A"), 5, 1e-6);
    EXPECT_NEAR(chars("B"), 4, 1e-6);
}

// A width the program sets is no fitted width any more: the column says so in
// the written sheet.
TEST(OfficeWorkbook, AWidthSetAfterFittingIsNoBestFit) {
    TempFolder tmp("office");
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("T")));
    ASSERT_TRUE(wb.setCell("A", 1, "Leuchte"));
    ASSERT_TRUE(wb.setCell("B", 1, "Schalter"));
    wb.autoFit();
    // This has to come after `autoFit`: the test is about a column that was marked as fitted and
    // then given a width.
    ASSERT_TRUE(wb.setColumnWidth("A", 12));
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
    Package back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(back.part("xl/worksheets/sheet1.xml")->c_str()));
    // Maps the first column of each saved entry to its mark. A and B must have entries of their
    // own, or the map would not have the keys 1 and 2.
    std::map<int, bool> bestFit;
    // pugixml compares names as written and knows no namespaces; plain names work because the
    // sheet uses a default namespace without a prefix. A missing `bestFit` reads as false, which
    // counts as not fitted.
    for (auto c : doc.document_element().child("cols").children("col"))
        bestFit[c.attribute("min").as_int()] = c.attribute("bestFit").as_bool();
    EXPECT_EQ(bestFit, (std::map<int, bool>{{1, false}, {2, true}}));
    Workbook read;
    ASSERT_TRUE(read.load(tmp.file("out.xlsx")));
    // The width itself must be saved as it was set, not only the mark removed.
    EXPECT_EQ(read.columnWidth("A"), 12.0);
}

// A sheet name has at most 31 characters, may not hold certain characters and must be unique
// whatever its letter case; the function bends a wanted name until it meets this.
TEST(OfficeSheetNames, FittedToWhatTheFormatTakes) {
    // The third name already uses the full length, so a wanted name that is cut down to it has to
    // make room for a number.
    const std::vector<std::string> taken = {"Liste", "Karte (2)", std::string(31, 'K')};
    struct {
        // A used name gets " (2)" appended even if it ends in a number already. Forty K are cut to
        // 31, found used, and cut again to 27 so that the 4 characters of " (2)" fit. The umlaut
        // takes two bytes in UTF-8: counted in bytes, only 20 of the x would stay instead of 21.
        std::string wanted, got;
    } cases[] = {
        {"Neu", "Neu"},
        {"liste", "liste (2)"},  // used, letter case aside
        {"Karte (2)", "Karte (2) (2)"},
        {"a:b\\c/d?e*f[g]", "a_b_c_d_e_f_g_"},
        {std::string(40, 'K'), std::string(27, 'K') + " (2)"},  // cut to 31, then used
        {std::string(31, 'L'), std::string(31, 'L')},
        {"Übersicht " + std::string(25, 'x'), "Übersicht " + std::string(21, 'x')},  // characters, not bytes
        {"", "_"},
    };
    for (const auto& c : cases) EXPECT_EQ(fitSheetName(c.wanted, taken), c.got) << c.wanted;
}

// A header is one string in which `&L`, `&C` and `&R` begin the sections; here it is taken apart
// and put together again.
TEST(OfficeWorkbook, HeaderPartsSplitAndJoined) {
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("T")));
    struct {
        // Text before any section mark belongs to the centre. Other codes, such as the font and
        // `&D`, stay in their part, and a doubled "&" is a literal that starts no section: "&RA &&
        // B" is one right part. The sections may come in any order.
        const char* header;
        const char *left, *centre, *right;
    } cases[] = {
        {"&L$PB$&C&\"-,Bold\"Titel&R&D", "$PB$", "&\"-,Bold\"Titel", "&D"},
        {"ohne Abschnitt", "", "ohne Abschnitt", ""},
        {"&RA && B&LLinks", "Links", "", "A && B"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        wb.setHeader(c.header);
        const auto parts = wb.headerParts();
        EXPECT_EQ(parts.left, c.left) << c.header;
        EXPECT_EQ(parts.centre, c.centre) << c.header;
        EXPECT_EQ(parts.right, c.right) << c.header;
    }
    // The empty centre gets no mark in the result. The parts are taken as header code, not plain
    // text: the "&&" passed in is written as it is and not doubled again.
    wb.setHeaderParts({"L", "", "R && S"});
    EXPECT_EQ(wb.header(), "&LL&RR && S");
}

TEST(OfficeWorkbook, TextCellsOfTheTemplateStayTexts) {
    // A cell the template formats as text, and one holding blanks only.
    Package p = emptyWorkbook("T");
    // Adds a second cell format to the template; 19 is the length of the opening tag whose count
    // goes from 1 to 2. The new entry is the last one and so has the index 1, which A1 refers to
    // below. Its number format 49 is the built-in "@" for text.
    std::string styles = *p.part("xl/styles.xml");
    styles.replace(styles.find("<cellXfs count=\"1\">"), 19, "<cellXfs count=\"2\">");
    styles.insert(styles.find("</cellXfs>"),
                  "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                  "applyNumberFormat=\"1\"/>");
    p.setPart("xl/styles.xml", styles);
    std::string sheet = *p.part("xl/worksheets/sheet1.xml");
    // A1 exists with the text format but has no content yet. B1 holds three blanks, which
    // `xml:space` marks as content; a reader that trims would find the cell empty.
    sheet.replace(
        sheet.find("<sheetData/>"), 12,
        "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
        "   </t></is></c></row></sheetData>");
    p.setPart("xl/worksheets/sheet1.xml", sheet);
    Workbook wb;
    ASSERT_TRUE(wb.open(std::move(p)));
    EXPECT_EQ(wb.cellText("B1"), "   ");
    // The three calls give no style, so the kind of the cell has to follow from its format in the
    // template and from the text itself.
    ASSERT_TRUE(wb.setCell("A", 1, "0123"));
    ASSERT_TRUE(wb.setCell("C", 1, "0123"));
    // Only `setFormula` makes formulas. A text starting with "=" that arrives as data is kept as
    // that text.
    ASSERT_TRUE(wb.setCell("D", 1, "=A1"));
    EXPECT_FALSE(wb.cellIsNumber("A1"));  // formatted as text by the template
    EXPECT_TRUE(wb.cellIsNumber("C1"));
    EXPECT_FALSE(wb.cellIsNumber("D1"));
    EXPECT_EQ(wb.cellFormula("D1"), "");  // data never becomes a formula
    EXPECT_EQ(wb.cellText("D1"), "=A1");
}

// Columns the template formats as text, first to last of their range: what
// is written there stays text; beside the range it is a number.
TEST(OfficeWorkbook, TextColumnsOfTheTemplateKeepTextsToTheirLastColumn) {
    // Here the text format hangs on the columns and not on a cell; the sheet has no cells at all,
    // so a newly made cell has to look up the format of its column.
    Package p = emptyWorkbook("T");
    std::string styles = *p.part("xl/styles.xml");
    styles.replace(styles.find("<cellXfs count=\"1\">"), 19, "<cellXfs count=\"2\">");
    styles.insert(styles.find("</cellXfs>"),
                  "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                  "applyNumberFormat=\"1\"/>");
    p.setPart("xl/styles.xml", styles);
    std::string sheet = *p.part("xl/worksheets/sheet1.xml");
    // Columns 2 to 3, which are B and C, point to the cell format added above by its index 1.
    sheet.replace(sheet.find("<sheetData/>"), 12,
                  "<cols><col min=\"2\" max=\"3\" width=\"9\" style=\"1\"/></cols><sheetData/>");
    p.setPart("xl/worksheets/sheet1.xml", sheet);
    Workbook wb;
    ASSERT_TRUE(wb.open(std::move(p)));
    // B and C are the ends of the range, A and D the columns next to it, so a range read one too
    // short or too long fails.
    const struct {
        const char* column;
        bool number;
    } cases[] = {{"A", true}, {"B", false}, {"C", false}, {"D", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(wb.setCell(c.column, 1, "0123")) << c.column;
        EXPECT_EQ(wb.cellIsNumber(std::string(c.column) + "1"), c.number) << c.column;
    }
}

// A copied sheet takes over its cells and merged ranges, but not the drawing, which hangs on the
// sheet by a relationship of its own.
TEST(OfficeWorkbook, CopyOfASheetLeavesItsPicturesBehind) {
    TempFolder tmp("office");
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Blatt")));
    ASSERT_TRUE(wb.merge("A1:A3"));
    // These bytes only begin like a PNG; `insertPicture` takes them as given, with the size passed
    // beside them, and does not need a picture that can be decoded.
    ASSERT_TRUE(wb.insertPicture("B2", "\x89PNG fake", 10, 10, 1, 1));
    EXPECT_FALSE(wb.insertPicture("1B", "\x89PNG", 10, 10, 1, 1));
    EXPECT_FALSE(wb.insertPicture("C2", "", 10, 10, 1, 1)) << "a picture of no bytes";
    // A range has to run from its upper left cell to its lower right one; written backwards it is
    // refused and no merge is entered.
    EXPECT_FALSE(wb.merge("A3:A1"));
    EXPECT_FALSE(wb.addRowBreak(1));
    // `copySheet` answers the number of the new sheet. The wanted name is used already, so it
    // becomes "Blatt (2)", by the same rule as in `fitSheetName`.
    EXPECT_EQ(wb.copySheet(1, "Blatt"), 2);
    EXPECT_EQ(wb.sheetName(2), "Blatt (2)");
    // There are two sheets by now, so there is no third to copy; 0 is the answer for failure, as
    // no sheet has that number.
    EXPECT_EQ(wb.copySheet(3, "x"), 0);
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
    Package pkg;
    ASSERT_TRUE(pkg.load(tmp.file("out.xlsx")));
    EXPECT_NE(pkg.part("xl/worksheets/sheet1.xml")->find("<drawing"), std::string::npos);
    const std::string* copy = pkg.part("xl/worksheets/sheet2.xml");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->find("<drawing"), std::string::npos);
    EXPECT_NE(copy->find("<mergeCell ref=\"A1:A3\"/>"), std::string::npos);
    // The copy refers to no other part, so it needs no relationships; a `<drawing>` without them
    // would point nowhere.
    EXPECT_FALSE(pkg.has("xl/worksheets/_rels/sheet2.xml.rels"));
}

// Taking one cell out of a conditional format must leave the rule in force for the other cells of
// its ranges.
TEST(OfficeWorkbook, CellTakenOutOfConditionalFormats) {
    Package p = emptyWorkbook("T");
    std::string sheet = *p.part("xl/worksheets/sheet1.xml");
    // The first format covers C3 inside a larger range and also has a range of its own at F1; the
    // second covers C3 alone. They are put behind the sheet's data and before the margins, where
    // the format expects them.
    sheet.insert(sheet.find("<pageMargins"),
                 "<conditionalFormatting sqref=\"B2:D4 F1\"><cfRule type=\"expression\" priority=\"1\">"
                 "<formula>TRUE</formula></cfRule></conditionalFormatting>"
                 "<conditionalFormatting sqref=\"C3\"><cfRule type=\"expression\" priority=\"2\">"
                 "<formula>TRUE</formula></cfRule></conditionalFormatting>");
    p.setPart("xl/worksheets/sheet1.xml", sheet);
    TempFolder tmp("office");
    Workbook wb;
    ASSERT_TRUE(wb.open(std::move(p)));
    wb.removeConditionalFormats("C3");
    // In none: nothing changes, also beside a range in its rows or its columns.
    for (const char* other : {"Z9", "A3", "E3", "E1", "C5", "C1"}) wb.removeConditionalFormats(other);
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
    Package back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
    const std::string* xml = back.part("xl/worksheets/sheet1.xml");
    // B2:D4 without C3 becomes the row above, the cell to the left, the cell to the right and the
    // row below; F1 is not touched. The six calls for cells outside change nothing in this text.
    EXPECT_NE(xml->find("sqref=\"B2:D2 B3 D3 B4:D4 F1\""), std::string::npos) << *xml;
    // The second format has no cell left, so it goes away together with its rule instead of
    // staying with an empty range.
    EXPECT_EQ(xml->find("sqref=\"C3\""), std::string::npos) << *xml;
    EXPECT_EQ(xml->find("priority=\"2\""), std::string::npos) << *xml;
}

namespace {

// Two sheets, the second active, holding one cell of every kind a reader
// meets: numbers in plain, date and time formats, texts, booleans, errors
// and formulas with the value they held when saved.
Package officeTypedCellsWorkbook() {
    Package p = emptyWorkbook("Eins");
    const std::string ns = "http://schemas.openxmlformats.org/";
    const std::string rel = ns + "officeDocument/2006/relationships";
    // `activeTab` counts from 0, so 1 names the second sheet, which is the one with the cells.
    p.setPart("xl/workbook.xml",
              "<workbook xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" + rel +
                  "\">"
                  "<bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>"
                  "<sheet name=\"Eins\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Zwei\" sheetId=\"2\" r:id=\"rId3\"/>"
                  "</sheets></workbook>");
    // The second sheet hangs on rId3, with the styles between the two sheets: the order of sheets
    // comes from the workbook, not from the relationships.
    p.setPart("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + ns +
                                                "package/2006/relationships\">"
                                                "<Relationship Id=\"rId1\" Type=\"" +
                                                rel +
                                                "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                                "<Relationship Id=\"rId2\" Type=\"" +
                                                rel +
                                                "/styles\" Target=\"styles.xml\"/>"
                                                "<Relationship Id=\"rId3\" Type=\"" +
                                                rel +
                                                "/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
                                                "</Relationships>");
    // A cell's `s` is an index into `cellXfs`, which leads to a number format: 1 to the built-in
    // 14, 2 to 4 to the three written codes, 5 to the built-in 4. The codes are chosen to mislead:
    // "days" in quotes holds a d and a y but is no date, and the last code has its time part only
    // in the second section.
    p.setPart("xl/styles.xml",
              "<styleSheet xmlns=\"" + ns +
                  "spreadsheetml/2006/main\">"
                  "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
                  "<numFmt numFmtId=\"165\" formatCode=\"0.00 &quot;days&quot;\"/>"
                  "<numFmt numFmtId=\"166\" formatCode=\"[Red]0.0;[h]:mm\"/></numFmts>"
                  "<fonts count=\"1\"><font><sz val=\"10\"/></font></fonts>"
                  "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                  "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"4\"/></cellXfs></styleSheet>");
    // L1 has a formula but no stored value, J1 a formula whose result is a text, and N1 one whose
    // result is an error; the reader has to tell these apart by the cell type and by the elements
    // present.
    p.setPart("xl/worksheets/sheet2.xml",
              "<worksheet xmlns=\"" + ns +
                  "spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
                  "<c r=\"A1\"><v>12.5</v></c>"
                  "<c r=\"B1\" s=\"1\"><v>46082</v></c>"
                  "<c r=\"C1\" s=\"2\"><v>46082.5</v></c>"
                  "<c r=\"D1\" s=\"3\"><v>3</v></c>"
                  "<c r=\"E1\" s=\"4\"><v>1.5</v></c>"
                  "<c r=\"F1\" s=\"5\"><v>1234.5</v></c>"
                  "<c r=\"G1\" t=\"b\"><v>1</v></c>"
                  "<c r=\"H1\" t=\"b\"><v>0</v></c>"
                  "<c r=\"I1\" t=\"e\"><v>#DIV/0!</v></c>"
                  "<c r=\"J1\" t=\"str\"><f>A1&amp;\"x\"</f><v>12.5x</v></c>"
                  "<c r=\"K1\"><f>A1*2</f><v>25</v></c>"
                  "<c r=\"L1\"><f>A1*3</f></c>"
                  "<c r=\"M1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  zwei\nZeilen</t></is></c>"
                  "<c r=\"N1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                  "</row></sheetData></worksheet>");
    return p;
}

}  // namespace

TEST(OfficeWorkbook, TypedCellValuesOfTheActiveSheet) {
    Workbook wb;
    ASSERT_TRUE(wb.open(officeTypedCellsWorkbook()));
    EXPECT_EQ(wb.sheetCount(), 2);
    EXPECT_EQ(wb.activeSheet(), 2);
    // `cellValue` reads the selected sheet. The cells are in the second one; in the first the
    // references would be empty.
    ASSERT_TRUE(wb.selectSheet(wb.activeSheet()));
    using Kind = CellValue::Kind;
    // The field that does not belong to a kind is expected to be empty or 0, so a value never
    // carries a leftover in the other field.
    struct Expected {
        const char* ref;
        Kind kind;
        std::string text;
        double number;
    };
    // E1 counts as a date although its first section is a plain number, because a later section
    // holds a time. K1 gives the 25 that was stored; L1 has nothing stored and is computed, 12.5 *
    // 3 = 37.5. M1 keeps its leading blanks and its line break.
    const std::vector<Expected> cells = {
        {"A1", Kind::Number, "", 12.5},
        {"B1", Kind::Date, "", 46082},
        {"C1", Kind::Date, "", 46082.5},
        {"D1", Kind::Number, "", 3},
        {"E1", Kind::Date, "", 1.5},
        {"F1", Kind::Number, "", 1234.5},
        {"G1", Kind::Boolean, "", 1},
        {"H1", Kind::Boolean, "", 0},
        {"I1", Kind::Error, "#DIV/0!", 0},
        {"J1", Kind::Text, "12.5x", 0},
        {"K1", Kind::Number, "", 25},
        {"L1", Kind::Number, "", 37.5},
        {"M1", Kind::Text, "  zwei\nZeilen", 0},
        {"N1", Kind::Error, "#DIV/0!", 0},
        {"Z9", Kind::Empty, "", 0},
    };
    for (const auto& c : cells) {
        const CellValue v = wb.cellValue(c.ref);
        EXPECT_EQ(v.kind, c.kind) << c.ref;
        EXPECT_EQ(v.text, c.text) << c.ref;
        EXPECT_DOUBLE_EQ(v.number, c.number) << c.ref;
    }
    // A workbook naming no active sheet opens on its first.
    Workbook plain;
    ASSERT_TRUE(plain.open(emptyWorkbook("Nur")));
    EXPECT_EQ(plain.activeSheet(), 1);
}

// The built-in formats (no code written out) are dates by their id, each
// range to its first and last id.
TEST(OfficeNumberFormats, BuiltInDateIdsToTheirEnds) {
    // The format ranges are 14 to 22, 27 to 36, 45 to 47 and 50 to 58. For each, the first and
    // last id and the neighbours outside are tried, so a bound off by one is caught.
    const std::vector<std::pair<int, bool>> cases = {
        {13, false}, {14, true}, {22, true}, {23, false}, {26, false}, {27, true}, {36, true}, {37, false},
        {44, false}, {45, true}, {47, true}, {48, false}, {49, false}, {50, true}, {58, true}, {59, false},
    };
    for (const auto& [id, date] : cases) EXPECT_EQ(isDateFormat(id, ""), date) << id;
}

TEST(OfficeNumberFormats, DatesAndTimesRecognised) {
    // From 164 on the code decides. A letter in quotes or behind a backslash is plain text, and a
    // colour or a language in brackets is no date either; `[h]` is in brackets too but is a time,
    // so brackets cannot simply be skipped.
    const std::vector<std::tuple<int, std::string, bool>> cases = {
        {0, "General", false},    {2, "0.00", false},        {14, "mm-dd-yy", true},        {22, "m/d/yy h:mm", true},
        {49, "@", false},         {164, "dd.mm.yyyy", true}, {164, "0.00 \"Tage\"", false}, {164, "[h]:mm", true},
        {164, "[Red]0.0", false}, {164, "#,##0 \\d", false}, {164, "[$-407]0", false},      {164, "hh:mm:ss", true},
    };
    for (const auto& [id, code, date] : cases) EXPECT_EQ(isDateFormat(id, code), date) << id << " " << code;
}

// Rows written between, before and after the rows of a loaded sheet land in
// row order and are found again, also after later writes.
TEST(OfficeWorkbook, RowsAddedAmongLoadedRowsKeepTheirOrder) {
    // The loaded rows 2, 5 and 9 leave gaps before, between and behind them, and the writes below
    // use each kind of gap.
    Package p = emptyWorkbook("Eins");
    p.setPart("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
              "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row><row r=\"5\"><c r=\"A5\"><v>5</v></c></row>"
              "<row r=\"9\"><c r=\"A9\"><v>9</v></c></row></sheetData></worksheet>");
    Workbook wb;
    ASSERT_TRUE(wb.open(std::move(p)));
    ASSERT_TRUE(wb.selectSheet(1));
    EXPECT_EQ(wb.cellText("A5"), "5");
    // Asking for a row that is not there must not create it: the list of saved rows at the end has
    // no 4.
    EXPECT_EQ(wb.cellText("A4"), "");
    // The rows are written out of order on purpose: 7 and 3 fall between loaded rows, 1 before the
    // first, 12 behind the last. Row 5 exists, so its B has to join A5 in the same row and not
    // open a second one.
    for (long row : {7L, 1L, 12L, 5L, 3L}) ASSERT_TRUE(wb.setCell("B", row, "b" + std::to_string(row)));
    // Rows 2 and 9 got nothing in column B and read as empty; the others must give their own text,
    // even where a later write put a row in front of them.
    for (long row : {1L, 2L, 3L, 5L, 7L, 9L, 12L}) {
        const std::string b = wb.cellText("B" + std::to_string(row));
        EXPECT_EQ(b, row == 2 || row == 9 ? "" : "b" + std::to_string(row)) << row;
    }
    EXPECT_EQ(wb.cellText("A9"), "9");
    EXPECT_EQ(wb.lastRow(), 12);
    TempFolder dir("xlsxrows");
    const std::string path = (dir.path() / "rows.xlsx").string();
    ASSERT_TRUE(wb.save(path));
    Package back;
    ASSERT_TRUE(back.load(path));
    const std::string* sheet = back.part("xl/worksheets/sheet1.xml");
    ASSERT_NE(sheet, nullptr);
    std::vector<long> order;
    // Collects the row numbers in the order they stand in the file. The 8 is the length of `<row
    // r="`, and `stol` stops at the closing quote. A doubled row would appear twice in the list.
    for (std::size_t at = sheet->find("<row r=\""); at != std::string::npos; at = sheet->find("<row r=\"", at + 1))
        order.push_back(std::stol(sheet->substr(at + 8)));
    EXPECT_EQ(order, (std::vector<long>{1, 2, 3, 5, 7, 9, 12}));
}

// A sheet whose rows are out of order is read as before: a row is found
// up to the first row numbered above it.
TEST(OfficeWorkbook, RowsOutOfOrderStillRead) {
    // The file has the rows 3, 6 and 4 in this order.
    Package p = emptyWorkbook("Eins");
    p.setPart("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
              "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row><row r=\"6\"><c r=\"A6\"><v>6</v></c></row>"
              "<row r=\"4\"><c r=\"A4\"><v>4</v></c></row></sheetData></worksheet>");
    Workbook wb;
    ASSERT_TRUE(wb.open(std::move(p)));
    ASSERT_TRUE(wb.selectSheet(1));
    EXPECT_EQ(wb.cellText("A3"), "3");
    EXPECT_EQ(wb.cellText("A6"), "6");
    // Looking for 4 passes 3, meets 6 and ends there, so the row behind it is not found and its
    // cell reads as empty.
    EXPECT_EQ(wb.cellText("A4"), "");
    // The last row is the highest number, 6, not the number of the last row in the file, 4.
    EXPECT_EQ(wb.lastRow(), 6);
}

// A sheet number out of the workbook is refused, and no sheet changes.
TEST(OfficeWorkbook, SheetNumberOutOfRangeRefusedForHideAndLandscape) {
    TempFolder tmp("office");
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Sheet1")));
    // With the copy there are two sheets, so 3 is the first number past the end, and 0 and -1 lie
    // below the first.
    ASSERT_GT(wb.copySheet(1, "Data"), 0);
    ASSERT_TRUE(wb.save(tmp.file("before.xlsx"))) << wb.error();
    // Both calls answer with false; the comparison of the two files shows that they did not touch
    // a valid sheet instead.
    for (int sheet : {0, -1, 3}) {
        EXPECT_FALSE(wb.hideSheet(sheet)) << sheet;
        EXPECT_FALSE(wb.setLandscape(sheet)) << sheet;
    }
    ASSERT_TRUE(wb.save(tmp.file("after.xlsx"))) << wb.error();
    Package before, after;
    ASSERT_TRUE(before.load(tmp.file("before.xlsx")));
    ASSERT_TRUE(after.load(tmp.file("after.xlsx")));
    for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
        ASSERT_TRUE(before.part(part) && after.part(part)) << part;
        // The parts are compared as text, so even a change that would read back the same way is
        // noticed.
        EXPECT_EQ(*after.part(part), *before.part(part)) << part;
    }
    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("after.xlsx"))) << back.error();
    EXPECT_FALSE(back.sheetHidden(1));
    EXPECT_FALSE(back.sheetHidden(2));
}

// What a writer does in place of a template's macro: a helper column hidden
// (split out of a range of widths, its neighbours keeping theirs), a data
// sheet hidden (the workbook then opens on a visible one; the last visible
// sheet stays), a width set, the printout turned to landscape.
TEST(OfficeWorkbook, HiddenColumnsSheetsWidthsAndLandscapeReadBack) {
    TempFolder tmp("office");
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Sheet1")));
    // 28 characters, which gives A a fitted width well above the 20 checked at the end.
    ASSERT_TRUE(wb.setCell("A", 1, "a text wider than its column"));
    ASSERT_TRUE(wb.setCell("X", 1, "KX_SKIPS"));
    wb.autoFit();
    // Set after `autoFit` so that the neighbours of X have widths known exactly; hiding X must not
    // change them.
    ASSERT_TRUE(wb.setColumnWidth("W", 12));
    ASSERT_TRUE(wb.setColumnWidth("Y", 12));
    ASSERT_TRUE(wb.hideColumn("X"));
    // A width of 0 is refused; a column is made invisible with `hideColumn`. A column without a
    // name is refused as well.
    EXPECT_FALSE(wb.setColumnWidth("B", 0));
    EXPECT_FALSE(wb.hideColumn(""));
    ASSERT_TRUE(wb.setLandscape(1));
    ASSERT_GT(wb.copySheet(1, "Data"), 0);
    // The sheet about to be hidden is made the current one first, so the saved workbook must not
    // simply open on it: `activeSheet` is expected to be 1 after loading.
    ASSERT_TRUE(wb.selectSheet(2));
    ASSERT_TRUE(wb.hideSheet(2));
    EXPECT_FALSE(wb.hideSheet(1)) << "the only visible sheet stays";
    EXPECT_FALSE(wb.hideSheet(3));
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx"))) << wb.error();

    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx"))) << back.error();
    EXPECT_EQ(back.activeSheet(), 1);
    EXPECT_FALSE(back.sheetHidden(1));
    EXPECT_TRUE(back.sheetHidden(2));
    ASSERT_TRUE(back.selectSheet(1));
    EXPECT_TRUE(back.columnHidden("X"));
    EXPECT_FALSE(back.columnHidden("W"));
    EXPECT_FALSE(back.columnHidden("Y"));
    EXPECT_EQ(back.columnWidth("W"), 12.0);
    EXPECT_EQ(back.columnWidth("Y"), 12.0);
    ASSERT_TRUE(back.columnWidth("A"));
    EXPECT_GT(*back.columnWidth("A"), 20.0);
    // Hiding a column takes nothing from its cells.
    EXPECT_EQ(back.cellText("X1"), "KX_SKIPS");
    Package pkg;
    ASSERT_TRUE(pkg.load(tmp.file("out.xlsx")));
    EXPECT_NE(pkg.part("xl/worksheets/sheet1.xml")->find("orientation=\"landscape\""), std::string::npos);
}

namespace {

// The cell format (cellXfs entry) a saved cell carries, and the fills of
// the saved styles, as an office program reads them.
struct SavedStyles {
    // Both documents own their text: `load_string` copies it, so the package can go at the end of
    // the constructor. The load is checked with EXPECT because an ASSERT cannot be used in a
    // constructor.
    pugi::xml_document sheet, styles;
    explicit SavedStyles(const std::string& file) {
        Package pkg;
        EXPECT_TRUE(pkg.load(file));
        sheet.load_string(pkg.part("xl/worksheets/sheet1.xml")->c_str());
        styles.load_string(pkg.part("xl/styles.xml")->c_str());
    }
    // Follows a cell to its format as an office program does: the cell's `s` is a position in
    // `cellXfs`. A cell that is missing or has no `s` gives 0 and so the first format.
    pugi::xml_node xf(const std::string& ref) const {
        // XPath does see the sheet's default namespace, so a plain `c` would match nothing; the
        // local name is compared instead.
        const pugi::xml_node c = sheet.select_node(("//*[local-name()='c'][@r='" + ref + "']").c_str()).node();
        // Counted down over the entries: with 2, the first two are passed and the third is
        // returned. Past the end the result is an empty node, whose attributes read as 0 or as
        // empty.
        int i = c.attribute("s").as_int();
        for (auto x : styles.document_element().child("cellXfs").children("xf"))
            if (i-- == 0) return x;
        return {};
    }
    // Lists the fills in file order, a solid one by its colour and the others by their pattern
    // name, so the place in the list is the `fillId` a format refers to.
    std::vector<std::string> fills() const {
        std::vector<std::string> out;
        for (auto f : styles.document_element().child("fills").children("fill")) {
            const pugi::xml_node pf = f.child("patternFill");
            const std::string type = pf.attribute("patternType").value();
            out.push_back(type == "solid" ? pf.child("fgColor").attribute("rgb").value() : type);
        }
        return out;
    }
};

}  // namespace

// A fill goes after the two every workbook's styles begin with (an office
// program takes the first two as none and gray125 whatever they say),
// made for a workbook whose styles had no fills yet; one colour, one fill.
TEST(OfficeWorkbook, SolidFillsFollowTheTwoReservedOnes) {
    Package bare = emptyWorkbook("Liste");
    bare.setPart("xl/styles.xml",
                 "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                 "<fonts count=\"1\"><font/></fonts><cellXfs count=\"1\"><xf/></cellXfs></styleSheet>");
    // The same steps run on styles without fills and on styles that have the two reserved ones;
    // the resulting list must be the same.
    const struct {
        const char* name;
        Package package;
    } cases[] = {{"styles without fills", bare}, {"styles with the two fills", emptyWorkbook("Liste")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp("office");
        Workbook wb;
        ASSERT_TRUE(wb.open(c.package));
        // B2 and D4 get the same colour, which must lead to one entry used twice.
        ASSERT_TRUE(wb.setFill("B2", "FFFF0000") && wb.setFill("C3", "FF00FF00") && wb.setFill("D4", "FFFF0000"));
        // An empty colour takes a fill off again. E5 used the red that is there already, so it
        // leaves no entry of its own.
        ASSERT_TRUE(wb.setFill("E5", "FFFF0000") && wb.setFill("E5", ""));
        ASSERT_TRUE(wb.save(tmp.file("out.xlsx"))) << wb.error();
        Workbook back;
        ASSERT_TRUE(back.load(tmp.file("out.xlsx"))) << back.error();
        EXPECT_EQ(back.cellFill("B2"), "FFFF0000");
        EXPECT_EQ(back.cellFill("C3"), "FF00FF00");
        EXPECT_EQ(back.cellFill("D4"), "FFFF0000");
        EXPECT_EQ(back.cellFill("E5"), "");
        const SavedStyles saved(tmp.file("out.xlsx"));
        // The red fill follows "none" and "gray125" and has the index 2, the green one has 3. The
        // cleared cell goes back to 0, which is no fill.
        EXPECT_EQ(saved.fills(), (std::vector<std::string>{"none", "gray125", "FFFF0000", "FF00FF00"}));
        EXPECT_EQ(saved.xf("B2").attribute("fillId").as_int(), 2);
        EXPECT_EQ(saved.xf("D4").attribute("fillId").as_int(), 2);
        EXPECT_EQ(saved.xf("E5").attribute("fillId").as_int(), 0);
    }
}

TEST(OfficeWorkbook, ACellCentredVerticallyIsSavedSo) {
    TempFolder tmp("office");
    Workbook none;
    EXPECT_FALSE(none.centreVertically("B2"));  // no sheet open
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Liste")));
    ASSERT_TRUE(wb.setCell("B", 2, "mitte"));
    // A reference with the row before the column is refused, as elsewhere.
    EXPECT_FALSE(wb.centreVertically("2B"));
    ASSERT_TRUE(wb.centreVertically("B2"));
    // The cell has to be made for this, since without one there is nothing to carry the format.
    ASSERT_TRUE(wb.centreVertically("D4"));  // a cell nothing was written into yet
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx"))) << wb.error();
    const SavedStyles saved(tmp.file("out.xlsx"));
    // `value` gives a `const char*`; made into a string, the contents are compared and not the
    // pointers.
    EXPECT_EQ(std::string(saved.xf("B2").child("alignment").attribute("vertical").value()), "center");
    EXPECT_EQ(std::string(saved.xf("D4").child("alignment").attribute("vertical").value()), "center");
    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
    EXPECT_EQ(back.cellText("B2"), "mitte");
}

// A column given its own width or hidden inside a range of columns of the
// template: the range is split around it, its other columns keep their
// width, and the saved ranges do not overlap.
TEST(OfficeWorkbook, AColumnOutOfATemplatesRangeKeepsTheOthers) {
    // The template's range runs from A to D. The cases take out its first column, two inner ones
    // and its last, which splits it into two or three parts.
    const struct {
        const char* column;
        bool hide;
    } cases[] = {{"A", false}, {"B", false}, {"C", true}, {"D", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        TempFolder tmp("office");
        Workbook wb;
        ASSERT_TRUE(wb.open(excelLikeTemplate()));
        ASSERT_TRUE(c.hide ? wb.hideColumn(c.column) : wb.setColumnWidth(c.column, 12));
        ASSERT_TRUE(wb.save(tmp.file("out.xlsx"))) << wb.error();
        Workbook back;
        ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
        for (const char* col : {"A", "B", "C", "D"}) {
            SCOPED_TRACE(col);
            const bool it = std::string(col) == c.column;
            EXPECT_EQ(back.columnHidden(col), it && c.hide);
            // For the hidden column only the hiding is checked, not its width.
            if (!(it && c.hide)) {
                EXPECT_EQ(back.columnWidth(col), it ? 12.0 : 30.0);
            }
        }
        const SavedStyles saved(tmp.file("out.xlsx"));
        // Each saved entry has to begin right behind the one before it. With B taken out the
        // entries are 1 to 1, 2 to 2 and 3 to 4, and `next` runs through 2, 3 and 5. An overlap or
        // a gap breaks the chain, and 5 at the end means that D is still covered.
        int next = 1;
        for (auto col : saved.sheet.select_nodes("//*[local-name()='col']")) {
            EXPECT_EQ(col.node().attribute("min").as_int(), next);
            next = col.node().attribute("max").as_int() + 1;
        }
        EXPECT_EQ(next, 5);
    }
}

// A save that fails at any write of the file layer (a disk full from there
// on, one I/O error) answers false, names the workbook and the reason for
// the box, and leaves the workbook saved before as it was.
TEST(OfficeWorkbook, AFailedSaveNamesTheFileAndKeepsThePreviousOne) {
    TempFolder tmp("office");
    const std::string path = tmp.file("liste.xlsx");
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Liste")));
    // A full disk makes the chosen call and those after it fail; an I/O error hits one call only,
    // so the calls after it, such as any tidying up, work again.
    for (const auto& [error, onwards] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
        // Puts a good file in place before the faults begin. In the second round it also replaces
        // the "neu" that the first round saved at its end.
        ASSERT_TRUE(wb.setCell("A", 1, "alt") && wb.save(path)) << wb.error();
        const std::string before = tamo::testsupport::readAll(path);
        ASSERT_TRUE(wb.setCell("A", 1, "neu"));
        long failed = 0;
        // Lets the fault strike one call later each time. Once a save ends before call n is
        // reached, every call it makes has had its turn and the loop ends; 50 is only an upper
        // bound.
        for (long n = 1; n < 50; ++n) {
            SCOPED_TRACE((onwards ? "disk full from call " : "I/O error at call ") + std::to_string(n));
            // Drops a failure noted earlier, so the one taken below can only come from this save.
            tamo::fs::clearWriteFailure();
            tamo::fs::failCalls(error, n, onwards ? -1 : 1);
            const bool saved = wb.save(path);
            // Asked before the fault is cleared, as it tells whether this save ran into it.
            // Clearing follows at once, so the reads below work on an undisturbed file layer.
            const bool hit = tamo::fs::faultsInjected() > 0;
            tamo::fs::clearFault();
            // Without a hit the save ran normally and must have succeeded.
            if (!hit) {
                EXPECT_TRUE(saved) << wb.error();
                break;
            }
            ++failed;
            EXPECT_FALSE(saved) << "a failed save answered as success";
            // The file layer notes which file failed and with what error; both must be the
            // workbook's own path and the injected error, not those of a helper file or of a later
            // call.
            const auto failure = tamo::fs::takeWriteFailure();
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->file, path);
            EXPECT_EQ(failure->error, error);
            EXPECT_NE(wb.error().find(path), std::string::npos) << wb.error();
            // The old contents must be there byte for byte, and the partial file next to it must
            // be gone.
            EXPECT_EQ(tamo::testsupport::readAll(path), before);
            EXPECT_FALSE(std::filesystem::exists(path + ".part~"));
        }
        // Guards the loop itself: if no fault ever struck, the checks above would not have run and
        // the test would pass without testing anything.
        EXPECT_GT(failed, 0);
        Workbook back;
        ASSERT_TRUE(back.load(path));
        // The workbook in memory survived the failed saves: the save that went through at last
        // wrote the new text.
        EXPECT_EQ(back.cellText("A1"), "neu");
    }
}
