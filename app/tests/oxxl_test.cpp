// The Excel writer over a template copy: cells as one case table, then the
// sheets and pages read back with openpyxl and opened in LibreOffice Calc.
#include "app/oxxl.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "app/tests/lang_testenv.h"
#include "app/tests/workbook_readback.h"
#include "app/ui/errorhandler.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "data/oxreports.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::app;
using namespace tamo::data;
namespace drv = tamo::gui::test;
namespace sfs = std::filesystem;

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A template as the outputs ship them: a title merged over two cells, page
// header placeholders (and the same in the footer, which stays), a name of
// the sheet's own.
office::Package listTemplate() {
    office::Package p = office::emptyWorkbook("Liste");
    p.setPart("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                  "\"><sheetData>"
                  "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Liste</t></is></c></row></sheetData>"
                  "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>"
                  "<pageMargins left=\"0.6\" right=\"0.6\" top=\"0.9\" bottom=\"0.8\" header=\"0.4\" footer=\"0.4\"/>"
                  "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>"
                  "<headerFooter><oddHeader>&amp;L$PB$ $RV$&amp;C$T$&amp;R$D$</oddHeader>"
                  "<oddFooter>&amp;L$PB$&amp;R$D$</oddFooter></headerFooter></worksheet>");
    office::Workbook wb;
    std::string xml = *p.part("xl/workbook.xml");
    const std::string names =
        "<definedNames><definedName name=\"Kopf\" localSheetId=\"0\">Liste!$A$1:$B$1"
        "</definedName></definedNames>";
    xml.insert(xml.find("</sheets>") + 9, names);
    p.setPart("xl/workbook.xml", xml);
    return p;
}

class ExcelWriter : public lang_test::LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        setup->CLICENSE("US");
        office::Workbook wb;
        ASSERT_TRUE(wb.open(listTemplate()));
        ASSERT_TRUE(wb.save(templ));
        setWorkbookOpener([this](const std::string& path) { opened.push_back(path); });
        OLEERRORFLAG = false;
    }
    void TearDown() override {
        setWorkbookOpener(nullptr);
        num::setSeparators('.', 0);
        LangEnv::TearDown();
    }

    office::Workbook readBack() {
        office::Workbook wb;
        EXPECT_TRUE(wb.load(target)) << wb.error();
        return wb;
    }

    testsupport::TempFolder tmp{"oxxl"};
    std::string templ = tmp.file("Vorlage.xlsx");
    std::string target = tmp.file("Ziel.xlsx");
    std::vector<std::string> opened;
};

TEST_F(ExcelWriter, CellOperationsAsOneTable) {
    // The configured formats of the edition, in the notation of the defaults.
    OYINIFILE ini(setup->CINIFILE());
    ASSERT_TRUE(ini.PUTDATA("Excel", "XLSFormat_Qty_US", "#.##0,000"));
    ASSERT_TRUE(ini.PUTDATA("Excel", "XLSFormat_Value_US", "#.##0,00 \"EUR\""));
    num::setSeparators(',', '.');
    OXXL xl(templ, tmp.file("Ziel.XLS"));
    ASSERT_EQ(xl._XSIRC, 0);
    EXPECT_EQ(xl.target(), target);  // ".XLS" stands for ".xlsx"
    // Nothing stands at the target until the workbook is written whole.
    EXPECT_FALSE(sfs::exists(target));

    const std::string t250(250, 'x'), t251(251, 'x');
    struct Case {
        const char* what;
        std::function<bool(OXXL&)> op;
        bool result;
        const char* cell;          // where to look ("" = nothing written to check)
        std::string text;          // what the cell reads; formula text for kind 'f'
        char kind;                 // 's' text, 'n' number, 'f' formula, '-' empty
        std::string numberFormat;  // "" = not checked
    };
    auto cell = [](const char* col, long row, const std::string& value, const std::string& format = "@",
                   bool force = false) {
        return [=](OXXL& x) {
            OXXLCELL v(value, format);
            return x.CELL(col, row, v, false, -1, force);
        };
    };
    const std::vector<Case> cases = {
        {"CELL bars", cell("A", 2, "a;b"), true, "A2", "a|b", 's', "@"},
        {"CELLNF bars", [](OXXL& x) { return x.CELLNF("B", 2, OXXLCELL("a;b")); }, true, "B2", "a|b", 's', ""},
        {"CELLNFSTRING bars", [](OXXL& x) { return x.CELLNFSTRING("C2", "a;b"); }, true, "C2", "a|b", 's', ""},
        {"CELLNFSTR keeps", [](OXXL& x) { return x.CELLNFSTR("D2", "a;b"); }, true, "D2", "a;b", 's', ""},
        {"CELLADD keeps", [](OXXL& x) { return x.CELLADD("E", 2, OXXLCELL("a;b")); }, true, "", "", 's', ""},
        {"CELLADD appends", [](OXXL& x) { return x.CELLADD("E", 2, OXXLCELL("+c")); }, true, "E2", "a;b+c", 's', ""},
        {"CELLADD formula", [](OXXL& x) { return x.CELLADD("E", 3, OXXLCELL("=1+1"), true); }, true, "E3", "=1+1", 'f',
         ""},
        {"CELLFORMULARLOCAL keeps", [](OXXL& x) { return x.CELLFORMULARLOCAL("F", 2, "=LEN(\"a;b\")"); }, true, "F2",
         "=LEN(\"a;b\")", 'f', ""},
        {"general token", cell("A", 3, "vor <Allgemein> nach"), false, "A3", "", '-', ""},
        {"general token forced", cell("B", 3, "<Allgemein>", "@", true), true, "B3", "<Allgemein>", 's', ""},
        {"blanks", cell("C", 3, "   "), false, "C3", "", '-', ""},
        {"blanks forced", cell("D", 3, "   ", "@", true), true, "D3", "   ", 's', ""},
        {"empty", cell("F", 3, ""), false, "F3", "", '-', ""},
        {"CELLNF token", [](OXXL& x) { return x.CELLNF("G", 3, OXXLCELL("<Allgemein>")); }, false, "G3", "", '-', ""},
        {"CELLNFSTR blank", [](OXXL& x) { return x.CELLNFSTR("H3", " "); }, false, "H3", "", '-', ""},
        {"number with point",
         [](OXXL& x) {
             OXXLCELL v(1234.5, "STANDARD");
             return v._XCVALUE == "1234.5" && x.CELL("A", 4, v);
         },
         true, "A4", "1234.5", 'n', "General"},
        {"double quote", cell("B", 4, "Er sagte \"ja\""), true, "B4", "Er sagte ''ja''", 's', ""},
        {"250 keeps its format", cell("A", 5, t250, "0,00"), true, "A5", t250, 's', "0.00"},
        {"251 gets none", cell("B", 5, t251, "0,00"), true, "B5", t251, 's', "General"},
        {"251 STANDARD kept", cell("C", 5, t251, "STANDARD"), true, "C5", t251, 's', "General"},
        {"quantity marker", cell("A", 6, "3.5", "?.??0,???"), true, "A6", "3.5", 'n', "#,##0.000"},
        {"quantity marker 2", cell("B", 6, "2", "?.??0_,_0_0_0"), true, "B6", "2", 'n', "#,##0.000"},
        {"value marker", cell("C", 6, "7.25", "?.??0,??"), true, "C6", "7.25", 'n', "#,##0.00 \"EUR\""},
        {"data formula stays text", cell("A", 7, "=1+1", "STANDARD"), true, "A7", "=1+1", 's', ""},
        {"link formula stays text", cell("B", 7, "=HYPERLINK(\"http://x\")", "STANDARD"), true, "B7",
         "=HYPERLINK(''http://x'')", 's', ""},
        {"plain number", cell("C", 7, "12.5", "STANDARD"), true, "C7", "12.5", 'n', "General"},
        {"number as text", cell("D", 7, "123", "@"), true, "D7", "123", 's', "@"},
        {"comma number stays text", cell("E", 7, "12,5", "STANDARD"), true, "E7", "12,5", 's', ""},
        // A sum's binary tail goes; a long density stays a number.
        {"sum of lengths",
         [](OXXL& x) {
             OXXLCELL v(0.1 + 141.67, "?.??0,???");
             return v._XCVALUE == "141.77" && x.CELL("A", 9, v);
         },
         true, "A9", "141.77", 'n', "#,##0.000"},
        {"15 significant digits",
         [](OXXL& x) {
             OXXLCELL v(0.058 / 3.7, "?.??0,???");
             return v._XCVALUE.size() > 15 && x.CELL("B", 9, v);
         },
         true, "B9", "0.0156756756756757", 'n', "#,##0.000"},
        // A density per square foot: written out in decimals, no exponent.
        {"small number",
         [](OXXL& x) {
             OXXLCELL v(0.036 / 645.835, "?.??0,???");
             return v._XCVALUE == "0.0000557417916340861" && x.CELL("E", 9, v);
         },
         true, "E9", "0.0000557417916340861", 'n', "#,##0.000"},
        {"16 digits stay text", cell("C", 9, "1234567890123456", "STANDARD"), true, "C9", "1234567890123456", 's', ""},
        {"untranslated mark goes", cell("D", 9, "!L!NYM-J 3x1,5 / !L!NYY"), true, "D9", "NYM-J 3x1,5 / NYY", 's', ""},
        {"CURFIELDS",
         [](OXXL& x) {
             x.CELLNFSTR("A8", "Summe   ");
             x.CURFIELDS({"A8"}, "EUR");
             return true;
         },
         true, "A8", "Summe [EUR]", 's', ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(xl), c.result) << c.what;
    EXPECT_FALSE(OLEERRORFLAG);

    // A memo text: CR LF pairs become line feeds, only a final break goes.
    struct Memo {
        std::string in, out;
    } memos[] = {{"Titel 1\r\nTitel 2\r\n", "Titel 1\nTitel 2"},
                 {"Titel 1\r\nTitel 2", "Titel 1\nTitel 2"},
                 {"ohne", "ohne"},
                 {"\r\n", ""}};
    for (const auto& m : memos) EXPECT_EQ(OXXLCELL(m.in).FORMATMEMO()._XCVALUE, m.out) << m.in;
    // A date is the workbook's day number, counted from 30 Dec 1899; no date is an empty text cell.
    struct Day {
        Date date;
        std::string value;
    } days[] = {{Date::fromYmd(1899, 12, 31), "1"}, {Date::fromYmd(2024, 1, 1), "45292"}, {Date(), ""}};
    for (const auto& d : days) EXPECT_EQ(OXXLCELL::ofDate(d.date)._XCVALUE, d.value) << d.value;
    // A marker is replaced in the cell value too.
    OXXLCELL qty(2.0, "?.??0,???");
    ASSERT_TRUE(xl.CELL("D", 6, qty));
    EXPECT_EQ(qty._XCFORMAT, "#.##0,000");

    EXPECT_EQ(OXXL::GETCOL("AB12"), "AB");
    EXPECT_EQ(OXXL::GETROW("AB12"), "12");
    EXPECT_TRUE(xl.MERGECELLS("C10", 3));
    // ROW from Y: Y and Z, then the character after Z, which is no column.
    std::vector<OXXLCELL> row = {OXXLCELL("y"), OXXLCELL("z"), OXXLCELL("?")};
    xl.ROW("Y", 11, row);
    EXPECT_TRUE(OLEERRORFLAG);
    ASSERT_TRUE(xl.DESTROY());
    EXPECT_EQ(opened, std::vector<std::string>{target});

    office::Workbook wb = readBack();
    EXPECT_EQ(wb.cellText("A1"), "Liste");  // the template's own text stays
    for (const auto& c : cases) {
        if (!*c.cell) continue;
        if (c.kind == 'f') {
            EXPECT_EQ(wb.cellFormula(c.cell), c.text) << c.what;
            continue;
        }
        EXPECT_EQ(wb.cellText(c.cell), c.text) << c.what;
        EXPECT_TRUE(wb.cellFormula(c.cell).empty()) << c.what;
        EXPECT_EQ(wb.cellIsNumber(c.cell), c.kind == 'n') << c.what;
        if (!c.numberFormat.empty()) {
            EXPECT_EQ(wb.cellNumberFormat(c.cell), c.numberFormat) << c.what;
        }
    }
    EXPECT_EQ(wb.cellText("Y11"), "y");
    EXPECT_EQ(wb.cellText("Z11"), "z");

    // The same workbook read by openpyxl: the merge and its centring.
    const auto r = readback::openpyxl(target);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto merges = readback::lines(r.out, "merge ");
    EXPECT_EQ(merges, (std::vector<std::string>{"merge A1:B1", "merge C10:C12"}));
    EXPECT_EQ(readback::lines(r.out, "cell C10|").size(), 1u);
    for (const auto& l : readback::lines(r.out, "cell C10|")) EXPECT_NE(l.find("|center|"), std::string::npos) << l;
    EXPECT_EQ(readback::lines(r.out, "cell A7|"), std::vector<std::string>{"cell A7|s|=1+1|General||False|None|None"});
    EXPECT_EQ(readback::lines(r.out, "cell D7|"), std::vector<std::string>{"cell D7|s|123|@||False|None|None"});
    EXPECT_EQ(readback::lines(r.out, "cell C7|"), std::vector<std::string>{"cell C7|n|12.5|General||False|None|None"});

    // LibreOffice Calc opens it: its cells are those openpyxl read; the data
    // formulas stayed texts, the two asked for are computed.
    const sfs::path out = tmp.path() / "calc";
    const std::string csv = readback::convertWithCalc(target, "csv", out);
    ASSERT_FALSE(csv.empty());
    const auto same = readback::python(readback::kCompareCsv, {target, csv});
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_EQ(readback::lines(same.out, "formula "), (std::vector<std::string>{"formula F2 3", "formula E3 2"}));
}

// A small value (a current in amperes of a few watts) is a number, not the
// text of its exponent notation; one below a cell's decimals is 0.
TEST_F(ExcelWriter, SmallValuesAreWrittenOutAsNumbers) {
    struct Case {
        double value;
        std::string text;
    } cases[] = {
        {0.014 / 230, "0.0000608695652173913"}, {-6.1e-5, "-0.000061"}, {1e-30, "0"}, {-1e-30, "0"}, {0.25, "0.25"}};
    OXXL xl(templ, target);
    ASSERT_EQ(xl._XSIRC, 0);
    long row = 1;
    for (const auto& c : cases) {
        OXXLCELL v(c.value, "STANDARD");
        EXPECT_EQ(v._XCVALUE, c.text) << c.value;
        EXPECT_TRUE(xl.CELL("A", row++, v)) << c.value;
    }
    ASSERT_TRUE(xl.DESTROY());
    office::Workbook wb = readBack();
    for (long r = 1; r < row; ++r) EXPECT_TRUE(wb.cellIsNumber("A" + std::to_string(r))) << r;
}

// In the US edition a heading's metre units read in feet, an area's in square
// feet; a number and a text without a unit stay as written.
TEST_F(ExcelWriter, HeadingUnitsInFeetInTheUsEdition) {
    struct Case {
        const char* written;
        const char* read;
    } cases[] = {{"Länge [m]", "Länge [ft]"},
                 {"Preis [EUR/m]", "Preis [EUR/ft]"},
                 {"Fläche [m²]", "Fläche [ft²]"},
                 {"Leistung [W/m²]", "Leistung [W/ft²]"},
                 {"Anzahl", "Anzahl"}};
    OXXL xl(templ, target);
    ASSERT_EQ(xl._XSIRC, 0);
    long row = 1;
    for (const auto& c : cases) EXPECT_TRUE(xl.CELLNF("A", row++, OXXLCELL(c.written)));
    xl.LENGTHUNITHEADINGS(row);
    ASSERT_TRUE(xl.DESTROY());
    office::Workbook wb = readBack();
    row = 1;
    for (const auto& c : cases) EXPECT_EQ(wb.cellText("A" + std::to_string(row++)), c.read) << c.written;
}

TEST_F(ExcelWriter, RowHeightsAtLeastTheMinimum) {
    OXXL xl(templ, target);
    ASSERT_EQ(xl._XSIRC, 0);
    OXXLCELL one("eine Zeile"), three("1\n2\n3");
    xl.CELL("A", 2, one);
    xl.CELL("A", 3, three);
    xl.CELL("A", 4, one);
    xl.ROWHEIGHT(2, 4, 20);
    xl.ROWHEIGHT(5, 5, 10);  // an empty row at the default height stays so
    ASSERT_TRUE(xl.DESTROY());
    office::Workbook wb = readBack();
    EXPECT_EQ(wb.rowHeight(2), 20.0);
    EXPECT_EQ(wb.rowHeight(3), 45.0);
    EXPECT_EQ(wb.rowHeight(4), 20.0);
    EXPECT_FALSE(wb.rowHeight(5));
}

TEST_F(ExcelWriter, SelectionFollowsTheRows) {
    OXXL xl(templ, target);
    ASSERT_EQ(xl._XSIRC, 0);
    OXXLCELL v("x");
    xl.CELL("A", 3, v);
    xl.CELL("B", 3, v);
    EXPECT_EQ(xl.selections(), 1);
    EXPECT_EQ(xl.activeCell(), "A3");
    xl.CELL("A", 4, v, true);
    xl.CELL("B", 4, v);  // the row did change, but the last row is 4 now
    EXPECT_EQ(xl.selections(), 1);
    xl.CELL("A", 5, v);
    EXPECT_EQ(xl.activeCell(), "A5");
    EXPECT_EQ(xl.selections(), 2);
}

// Every sheet and page operation on one workbook, read back with openpyxl,
// then opened in LibreOffice Calc: the CSV matches, the first PDF page is kept.
TEST_F(ExcelWriter, SheetsAndPagesReadBack) {
    QImage bmp(16, 8, QImage::Format_RGB32);
    bmp.fill(QColor(0, 0, 255));
    const std::string picture = tmp.file("Symbol.BMP");
    ASSERT_TRUE(bmp.save(QString::fromStdString(picture), "BMP"));

    OXXL xl(templ, target);
    ASSERT_EQ(xl._XSIRC, 0);
    // Copies after the last, the names fitted.
    struct Copy {
        std::string wanted, got;
    } copies[] = {
        {"liste", "liste (2)"},                                                        // used, letter case aside
        {"Verteiler A: Hauptverteilung [Keller]", "Verteiler A_ Hauptverteilung _K"},  // cut to 31
        {"Verteiler A: Hauptverteilung [Keller] 2", "Verteiler A_ Hauptverteilun (2)"},
    };
    for (const auto& c : copies) {
        const int index = xl.COPYSHEET(1, c.wanted);
        ASSERT_EQ(index, xl.OLASTSHEET()) << c.wanted;
        EXPECT_EQ(xl.OEXCEL97()->sheetName(index), c.got) << c.wanted;
    }
    EXPECT_EQ(xl.RENAMESHEET(4, "Karte/1"), "Karte_1");
    EXPECT_EQ(xl.OSHEET(), 1);  // copying leaves the current sheet alone

    // The first sheet: cells, fills, breaks, print area, picture, formula.
    for (long row = 2; row <= 9; ++row) {
        OXXLCELL v("Zeile " + std::to_string(row));
        OXXLCELL n(static_cast<double>(row), "STANDARD");
        xl.CELL("A", row, v);
        xl.CELL("B", row, n, false, row == 3 ? OXXL::ICOLORRED() : row == 4 ? OXXL::ICOLORGREEN() : -1);
    }
    OXXLCELL yellow("gelb");
    xl.CELL("C", 2, yellow, false, 6);
    OXXLCELL none("ohne");
    xl.CELL("C", 3, none, false, 3);
    xl.CELL("C", 3, none, false, -4142);
    for (long row : {3, 5, 7, 9}) xl.SKIP(row);
    EXPECT_TRUE(xl.CELLFORMULARLOCAL("B", 10, "=SUM(B2:B9)", false, 41));
    EXPECT_TRUE(xl.PRINTAREA("A1:E10"));
    EXPECT_TRUE(xl.INSERTPICTURE("D2", picture, 30));
    EXPECT_FALSE(OLEERRORFLAG);
    xl.INSERTPICTURE("D4", tmp.file("fehlt.bmp"), 30);  // no picture: the flag, the run goes on
    EXPECT_TRUE(OLEERRORFLAG);
    OLEERRORFLAG = false;
    xl.STDHEADER("Neubau & Umbau", "17.12.2026");
    xl.RVHEADER("R7");

    // The second sheet continues the first's page numbers and is cleared from row 3.
    xl.SWITCH("liste (2)");
    EXPECT_EQ(xl.OSHEET(), 2);
    for (long row = 1; row <= 4; ++row) {
        OXXLCELL v("alt");
        xl.CELL("A", row, v, false, 16);
        xl.CELL("Z", row, v, false, 53);
    }
    OXXLCELL far("weit");
    xl.CELL("AA", 4, far);
    xl.CELL("Z", 5000, far);
    xl.CELL("A", 5001, far);
    EXPECT_TRUE(xl.CLEAR(3));
    xl.CONTINUEPAGE(1, "liste (2)");
    EXPECT_EQ(xl.OSHEET(), 1);
    xl.SWITCH(99);
    EXPECT_TRUE(OLEERRORFLAG);  // no such sheet
    ASSERT_TRUE(xl.DESTROY());

    const auto r = readback::openpyxl(target);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readback::lines(r.out, "sheet "),
              (std::vector<std::string>{"sheet Liste", "sheet liste (2)", "sheet Verteiler A_ Hauptverteilung _K",
                                        "sheet Karte_1"}));
    // Every copy has the merge and the page settings of its source.
    EXPECT_EQ(readback::lines(r.out, "merge A1:B1").size(), 4u);
    // Placeholders in the first sheet's header only; "$RV" leaves its "$".
    const auto headers = readback::lines(r.out, "header ");
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0], "header Neubau && Umbau R7$|$T$|17.12.2026");
    EXPECT_EQ(headers[1], "header $PB$ $RV$|$T$|$D$");
    for (const auto& f : readback::lines(r.out, "footer ")) EXPECT_EQ(f, "footer $PB$||$D$");
    const auto breaks = readback::lines(r.out, "breaks ");
    ASSERT_EQ(breaks.size(), 4u);
    EXPECT_EQ(breaks[0], "breaks 2,4,6,8");
    EXPECT_EQ(breaks[1], "breaks ");
    const auto pages = readback::lines(r.out, "firstpage ");
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[1], "firstpage 6 True");
    const auto areas = readback::lines(r.out, "printarea ");
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_NE(areas[0].find("$A$1:$E$10"), std::string::npos) << areas[0];
    EXPECT_EQ(areas[1], "printarea None");
    // The sheet's own name goes with each copy, naming it.
    const auto names = readback::lines(r.out, "name Kopf ");
    EXPECT_EQ(names, (std::vector<std::string>{"name Kopf 0 Liste!$A$1:$B$1", "name Kopf 1 'liste (2)'!$A$1:$B$1",
                                               "name Kopf 2 'Verteiler A_ Hauptverteilung _K'!$A$1:$B$1",
                                               "name Kopf 3 'Karte_1'!$A$1:$B$1"}));
    auto cellLine = [&](const std::string& ref) {
        const auto l = readback::lines(r.out, "cell " + ref + "|");
        return l.empty() ? std::string() : l.front();
    };
    EXPECT_EQ(cellLine("B3"), "cell B3|n|3|General|FFFF0000|False|None|None");
    EXPECT_EQ(cellLine("B4"), "cell B4|n|4|General|FF00FF00|False|None|None");
    EXPECT_EQ(cellLine("C2"), "cell C2|s|gelb|@|FFFFFF00|False|None|None");
    EXPECT_EQ(cellLine("C3"), "cell C3|s|ohne|@||False|None|None");
    EXPECT_EQ(cellLine("B10"), "cell B10|f|=SUM(B2:B9)|General|FF3366FF|False|None|None");
    const auto pictures = readback::lines(r.out, "picture ");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].substr(pictures[0].find(' ', 8)), " 3 1 rId1");  // column D, row 2 (0-based)
    EXPECT_EQ(readback::lines(r.out, "media "), std::vector<std::string>{"media xl/media/image1.png True"});

    // The cleared sheet: rows 1 and 2 kept with their fills; from row 3 on
    // columns A to Z empty without fill; AA stays.
    office::Workbook wb = readBack();
    ASSERT_TRUE(wb.selectSheet("liste (2)"));
    EXPECT_EQ(wb.cellText("A2"), "alt");
    EXPECT_EQ(wb.cellFill("A2"), "FF808080");
    EXPECT_EQ(wb.cellFill("Z1"), "FF993300");
    for (const char* ref : {"A3", "A4", "Z3", "Z4"}) {
        EXPECT_EQ(wb.cellText(ref), "") << ref;
        EXPECT_EQ(wb.cellFill(ref), "") << ref;
    }
    EXPECT_EQ(wb.cellText("AA4"), "weit");
    EXPECT_EQ(wb.cellText("Z5000"), "");
    EXPECT_EQ(wb.cellText("A5001"), "weit");

    // A real spreadsheet program opens it: the CSV of the first sheet holds
    // what openpyxl read (the formula computed), the PDF has a first page.
    const sfs::path out = tmp.path() / "calc";
    const std::string csv = readback::convertWithCalc(target, "csv", out);
    ASSERT_FALSE(csv.empty());
    const auto same = readback::python(readback::kCompareCsv, {target, csv});
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_NE(same.out.find("formula B10 44\n"), std::string::npos) << same.out;  // 2 + ... + 9
    const std::string pdf = readback::convertWithCalc(target, "pdf", out);
    ASSERT_FALSE(pdf.empty());
    const sfs::path shots = sfs::path(TAMO_BINARY_DIR) / "screenshots" / "office";
    sfs::create_directories(shots);
    EXPECT_TRUE(readback::firstPagePicture(pdf, (shots / "oxxl-sheets-page1").string()));
    sfs::copy_file(target, shots / "oxxl-sheets.xlsx", sfs::copy_options::overwrite_existing);
}

TEST_F(ExcelWriter, FailedConstructionLeavesNoFile) {
    // A missing template, one that is no workbook, a folder that cannot take
    // the target: the third message, status -1, no file; nothing works after.
    testsupport::writeAll(tmp.file("kaputt.xlsx"), "no zip");
    sfs::create_directories(tmp.file("Ordner.xlsx"));  // a folder where the target goes
    struct Case {
        std::string templ, target;
    } cases[] = {
        {tmp.file("fehlt.xls"), target},
        {tmp.file("kaputt.xlsx"), target},
        {templ, tmp.file("kein/Ordner.xlsx")},
        {templ, tmp.file("Ordner.xlsx")},
    };
    for (const auto& c : cases) {
        drv::reset();
        drv::setActive(true);
        drv::queueAnswer(gui::IDOK);
        OXXL xl(c.templ, c.target);
        EXPECT_EQ(xl._XSIRC, -1) << c.templ << " " << c.target;
        ASSERT_EQ(drv::shownBoxes().size(), 1u);
        EXPECT_EQ(drv::shownBoxes()[0].text,
                  "Excel-Export wurde durch den Anwender abgebrochen\r\n"
                  "oder die Datei ist bereits geöffnet (abweichender Pfadname).");
        OXXLCELL v("x");
        EXPECT_FALSE(xl.CELL("A", 1, v));
        EXPECT_FALSE(xl.DESTROY());
        EXPECT_FALSE(sfs::is_regular_file(c.target)) << c.target;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExcelWriter, TemplateFoundWithoutCaseAndFailedSaveReported) {
    // "VORLAGE.XLS" names "Vorlage.xlsx".
    OXXL xl(tmp.file("VORLAGE.XLS"), target);
    ASSERT_EQ(xl._XSIRC, 0);
    // The target's folder goes away before the save.
    sfs::create_directories(tmp.file("weg"));
    OXXL late(templ, tmp.file("weg/Ziel.xlsx"));
    ASSERT_EQ(late._XSIRC, 0);
    sfs::remove_all(tmp.file("weg"));
    drv::queueAnswer(gui::IDOK);
    EXPECT_FALSE(late.DESTROY());
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Datei kann nicht erstellt werden:\r\n" + tmp.file("weg/Ziel.xlsx"));
    EXPECT_TRUE(xl.DESTROY());
    EXPECT_EQ(opened, std::vector<std::string>{target});
    // Switched off, nothing is opened.
    setWorkbookOpening(false);
    OXXL quiet(templ, target);
    EXPECT_TRUE(quiet.DESTROY());
    setWorkbookOpening(true);
    EXPECT_EQ(opened.size(), 1u);
}

// A workbook written over an older one on a disk that fills up, or with one
// I/O error, at each call in turn: the old workbook stays byte for byte and
// nothing is left beside it, the box names the workbook and why; with room
// the new one replaces it.
TEST_F(ExcelWriter, AWorkbookThatCannotBeWrittenLeavesTheOldOne) {
    {
        OXXL first(templ, target);
        OXXLCELL v("old");
        ASSERT_TRUE(first.CELL("A", 1, v));
        ASSERT_TRUE(first.DESTROY());
    }
    const std::string old = testsupport::readAll(target);
    const auto folderNames = [&] {
        std::vector<std::string> names;
        for (const auto& e : sfs::directory_iterator(tmp.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto names = folderNames();
    drv::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
        const std::string reason = error == EIO ? "Ein-/Ausgabefehler." : "Der Datenträger ist voll.";
        long failed = 0;
        for (long n = 1;; ++n) {
            ASSERT_LT(n, 50) << "the workbook was never written";
            testsupport::writeAll(target, old);
            const std::size_t shown = drv::shownBoxes().size();
            fs::clearWriteFailure();
            fs::failCalls(error, n, onwards ? -1 : 1);
            bool written = false;
            {
                OXXL xl(templ, target);
                OXXLCELL v("new");
                written = xl._XSIRC == 0 && xl.CELL("A", 1, v) && xl.DESTROY();
            }
            const long injected = fs::faultsInjected();
            fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(written);
                break;
            }
            ++failed;
            EXPECT_FALSE(written) << "call " << n;
            EXPECT_EQ(testsupport::readAll(target), old) << "call " << n;
            EXPECT_EQ(folderNames(), names) << "call " << n;
            ASSERT_EQ(drv::shownBoxes().size(), shown + 1) << "call " << n;
            EXPECT_EQ(drv::shownBoxes().back().text, "Datei kann nicht erstellt werden:\r\n" + target + ": " + reason)
                << "call " << n;
        }
        EXPECT_GE(failed, 3);
    }
    EXPECT_EQ(readBack().cellText("A1"), "new");
}

TEST_F(ExcelWriter, AttachModeReadsThroughTheInstalledReader) {
    OXXL none({}, {}, {}, true);
    EXPECT_EQ(none._XSIRC, 0);
    EXPECT_TRUE(none.PEEKDATA().empty());  // the built-in reads nothing
    int calls = 0;
    setAttachReader([&] {
        ++calls;
        return std::vector<std::string>{"A1 B1", "A2"};
    });
    OXXL xl({}, {}, {}, true);
    EXPECT_EQ(xl.PEEKDATA(), (std::vector<std::string>{"A1 B1", "A2"}));
    EXPECT_EQ(calls, 1);
    OXXLCELL v("x");
    EXPECT_FALSE(xl.CELL("A", 1, v));  // no workbook in attach mode
    EXPECT_FALSE(xl.DESTROY());
    setAttachReader(nullptr);
}

TEST(ExcelFormats, NotationColoursAndNames) {
    struct {
        const char *in, *out;
    } formats[] = {{"?.??0,00", "?,??0.00"},
                   {"#.##0,000", "#,##0.000"},
                   {"STANDARD", "General"},
                   {"@", "@"},
                   {"#.##0,00 \"T.EUR\"", "#,##0.00 \"T.EUR\""},
                   {"0\\.0", "0\\.0"}};
    for (const auto& f : formats) EXPECT_EQ(fileNumberFormat(f.in), f.out) << f.in;
    struct {
        int index;
        const char* argb;
    } colours[] = {{1, "FF000000"},  {3, "FFFF0000"},  {4, "FF00FF00"}, {6, "FFFFFF00"}, {16, "FF808080"},
                   {41, "FF3366FF"}, {53, "FF993300"}, {-4142, ""},     {0, "?"},        {57, "?"}};
    for (const auto& c : colours) EXPECT_EQ(colourOfIndex(c.index), c.argb) << c.index;
    EXPECT_EQ(xlsxName("/p/Liste.XLS"), "/p/Liste.xlsx");
    EXPECT_EQ(xlsxName("/p/Liste.xls"), "/p/Liste.xlsx");
    EXPECT_EQ(xlsxName("/p/Liste.xlsx"), "/p/Liste.xlsx");
}

TEST(ReportList, FilledWithTheGroupsDefinitionsFirstSelected) {
    gui::ensureApplication();
    testsupport::TempFolder tmp{"replist"};
    const std::string table = tmp.file("OXREPS.DBF");
    dbf::Structure s;
    for (const auto& f : reportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
    dbf::Table t;
    ASSERT_TRUE(t.create(table, s));
    const struct {
        long id, group;
        const char *descr, *types;
    } rows[] = {{20, 20, "Liste", "1"}, {21, 20, "Historie", "2"}, {22, 20, "Ein/Aus", "1,2"}, {5, 3, "Andere", "1"}};
    for (const auto& r : rows) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("RID", r.id));
        EXPECT_TRUE(t.putNumber("RGROUP", r.group));
        EXPECT_TRUE(t.putString("RDESCR", r.descr));
        EXPECT_TRUE(t.putString("GTYPES", r.types));
        EXPECT_TRUE(t.commit());
    }
    t.close();
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG REPLISTWIN 0 0 100 40 \"\"\n100 COMBOLIST CB \"\" 4 4 90 60\n", "x.dlg"));
    gui::Dialog dlg(nullptr, "REPLISTWIN");
    auto& cb = dlg.get<gui::ComboBox>("CB");
    cb.addItem("alt", "99");
    OXREPORTS reps(table);
    reps.REPS2LISTBOX(20, 1, cb);
    ASSERT_EQ(cb.itemCount(), 2);
    EXPECT_EQ(cb.itemText(1), "Liste");
    EXPECT_EQ(cb.itemText(2), "Ein/Aus");
    EXPECT_EQ(cb.currentItemNo(), 1);
    ASSERT_TRUE(reps.fromListValue(cb.itemValue(2)));
    EXPECT_EQ(reps.fromListValue(cb.itemValue(2))->_XIRID, 22);
    EXPECT_FALSE(reps.fromListValue(""));
    reps.REPS2LISTBOX(7, 1, cb);
    EXPECT_EQ(cb.itemCount(), 0);
    EXPECT_EQ(cb.currentItemNo(), 0);
}

}  // namespace
