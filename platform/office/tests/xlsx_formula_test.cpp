// Workbooks of other writers: number formats of their own under any id, and
// formulas saved without their value, computed where the reader can and
// named as such where it cannot.
#include "platform/office/xlsx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamo::office;

namespace {

const std::string kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// One sheet of the given cells ("<c .../>" elements, rows made from their
// references) under the given number formats and cell styles.
Workbook workbookOf(const std::string& numFmts, const std::string& cellXfs, const std::vector<std::string>& rows) {
    Package p = emptyWorkbook("Eins");
    p.setPart("xl/styles.xml", "<styleSheet xmlns=\"" + kNs + "\">" + numFmts +
                                   "<fonts count=\"1\"><font><sz val=\"10\"/></font></fonts><cellXfs>" + cellXfs +
                                   "</cellXfs></styleSheet>");
    std::string data;
    for (std::size_t i = 0; i < rows.size(); ++i)
        data += "<row r=\"" + std::to_string(i + 1) + "\">" + rows[i] + "</row>";
    p.setPart("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"" + kNs + "\"><sheetData>" + data + "</sheetData></worksheet>");
    Workbook wb;
    EXPECT_TRUE(wb.open(std::move(p)));
    EXPECT_TRUE(wb.selectSheet(1));
    return wb;
}

std::string cell(const std::string& ref, const std::string& inner, const std::string& attrs = "") {
    return "<c r=\"" + ref + "\"" + attrs + ">" + inner + "</c>";
}

TEST(WorkbookOwnNumberFormats, ADateOrTimeFormatCountsWhateverItsId) {
    using Kind = CellValue::Kind;
    Workbook wb = workbookOf(
        "<numFmts><numFmt numFmtId=\"100\" formatCode=\"dd.mm.yyyy\"/><numFmt numFmtId=\"101\" formatCode=\"hh:mm\"/>"
        "<numFmt numFmtId=\"102\" formatCode=\"0.00 &quot;m&quot;\"/><numFmt numFmtId=\"14\" formatCode=\"0.0\"/>"
        "<numFmt numFmtId=\"170\" formatCode=\"[$-407]d. mmmm yyyy\"/></numFmts>",
        "<xf numFmtId=\"0\"/><xf numFmtId=\"100\"/><xf numFmtId=\"101\"/><xf numFmtId=\"102\"/><xf numFmtId=\"14\"/>"
        "<xf numFmtId=\"170\"/><xf numFmtId=\"22\"/><xf numFmtId=\"4\"/>",
        {cell("A1", "<v>45366</v>", " s=\"1\"") + cell("B1", "<v>0.5</v>", " s=\"2\"") +
         cell("C1", "<v>12.5</v>", " s=\"3\"") + cell("D1", "<v>7</v>", " s=\"4\"") +
         cell("E1", "<v>45366</v>", " s=\"5\"") + cell("F1", "<v>45366.25</v>", " s=\"6\"") +
         cell("G1", "<v>1234.5</v>", " s=\"7\"")});
    struct Case {
        const char* ref;
        Kind kind;
    };
    for (const Case& c : std::vector<Case>{{"A1", Kind::Date},    // own date format under id 100
                                           {"B1", Kind::Date},    // own time format under id 101
                                           {"C1", Kind::Number},  // own number format under id 102
                                           {"D1", Kind::Number},  // id 14 written out as a number format
                                           {"E1", Kind::Date},    // a locale bracket before the date
                                           {"F1", Kind::Date},    // built-in date and time, not written out
                                           {"G1", Kind::Number}})
        EXPECT_EQ(wb.cellValue(c.ref).kind, c.kind) << c.ref;
    EXPECT_DOUBLE_EQ(wb.cellValue("A1").number, 45366);
}

TEST(WorkbookOwnNumberFormats, CodesOfAnyIdAreReadTheSameWay) {
    const std::vector<std::tuple<int, std::string, bool>> cases = {
        {100, "dd.mm.yyyy", true},
        {101, "h:mm", true},
        {102, "0.00", false},
        {14, "", true},
        {14, "0.0", false},
        {2, "", false},
        {45, "", true},
        {120, "[h]:mm:ss", true},
        {121, "#,##0 \"Std\"", false},
    };
    for (const auto& [id, code, date] : cases) EXPECT_EQ(isDateFormat(id, code), date) << id << " " << code;
}

// A2..A6 hold 2, 3, a text, nothing and TRUE; column B the formulas, all
// saved without a value.
Workbook formulaWorkbook(const std::vector<std::string>& formulas, const std::string& styleOfB = "") {
    std::vector<std::string> rows(std::max<std::size_t>(formulas.size(), 6));
    const std::vector<std::string> a{"<v>2</v>", "<v>3</v>", "<is><t>x</t></is>", "", "<v>1</v>"};
    const std::vector<std::string> aAttrs{"", "", " t=\"inlineStr\"", "", " t=\"b\""};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i >= 1 && i <= 5 && !a[i - 1].empty())
            rows[i] += cell("A" + std::to_string(i + 1), a[i - 1], aAttrs[i - 1]);
        if (i < formulas.size()) {
            std::string f = formulas[i];
            for (std::size_t at = 0; (at = f.find('&', at)) != std::string::npos; at += 5) f.replace(at, 1, "&amp;");
            for (std::size_t at = 0; (at = f.find('<', at)) != std::string::npos; at += 4) f.replace(at, 1, "&lt;");
            rows[i] += cell("B" + std::to_string(i + 1), "<f>" + f + "</f>", styleOfB);
        }
    }
    return workbookOf("<numFmts><numFmt numFmtId=\"100\" formatCode=\"dd.mm.yyyy\"/></numFmts>",
                      "<xf numFmtId=\"0\"/><xf numFmtId=\"100\"/>", rows);
}

TEST(WorkbookFormulaWithoutValue, ArithmeticAndSumAreComputed) {
    struct Case {
        std::string formula;
        double value;
    };
    const std::vector<Case> cases{
        {"A2+A3*2", 8},
        {"(A2+A3)*2", 10},
        {"-A2/4", -0.5},
        {"$A$2*1.5E1", 30},
        {"SUM(A2:A6)", 5},
        {"SUM(A2,A3,10)", 15},
        {"SUM(A6:A2)/SUM(A2)", 2.5},
        {"A5+1", 1},
        {"A6+1", 2},
        {" 10 - 2 - 3 ", 5},
        {"2*(3+(4-1))/3", 4},
        {"sum(A2:A3)", 5},
        {"SUM()", 0},
        {"SUM(A2:A3,SUM(A2)*2)", 9},
        {"B16+1", 11},
        {"SUM(A2:A3)*2", 10},
    };
    std::vector<std::string> formulas;
    for (const Case& c : cases) formulas.push_back(c.formula);
    Workbook wb = formulaWorkbook(formulas);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CellValue v = wb.cellValue("B" + std::to_string(i + 1));
        EXPECT_EQ(v.kind, CellValue::Kind::Number) << cases[i].formula << " " << v.text;
        EXPECT_DOUBLE_EQ(v.number, cases[i].value) << cases[i].formula;
    }
}

TEST(WorkbookFormulaWithoutValue, WhatCannotBeComputedIsNamedNeverZero) {
    const std::vector<std::string> formulas{
        "A4+1",          // a text in arithmetic
        "IF(A2>1,1,0)",  // another function
        "Zwei!A1+1",     // another sheet
        "B4",            // itself
        "A2&A3",         // text joining
        "SUM(A:A)",      // a whole column
        "A2:A3",         // a range outside SUM
        "1+",            // cut short
        "B10*2",         // a cell that refers to this one
        "B9+1",
        "SUM(A2:B11)",  // a range holding formulas it cannot compute
        "A2 A3",        "A2^2",
    };
    Workbook wb = formulaWorkbook(formulas);
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const CellValue v = wb.cellValue("B" + std::to_string(i + 1));
        EXPECT_EQ(v.kind, CellValue::Kind::Uncomputed) << formulas[i];
        EXPECT_EQ(v.text, "=" + formulas[i]);
        EXPECT_EQ(v.number, 0);
    }
}

TEST(WorkbookFormulaWithoutValue, ErrorsPassOnAsSpreadsheetsShowThem) {
    Workbook wb = formulaWorkbook({"A2/0", "B1+1", "SUM(A2:A3)/(A3-3)"});
    for (const char* ref : {"B1", "B2", "B3"}) {
        const CellValue v = wb.cellValue(ref);
        EXPECT_EQ(v.kind, CellValue::Kind::Error) << ref;
        EXPECT_EQ(v.text, "#DIV/0!") << ref;
    }
}

TEST(WorkbookFormulaWithoutValue, ADateFormattedFormulaGivesADate) {
    Workbook wb = formulaWorkbook({"A2+45364"}, " s=\"1\"");
    const CellValue v = wb.cellValue("B1");
    EXPECT_EQ(v.kind, CellValue::Kind::Date);
    EXPECT_DOUBLE_EQ(v.number, 45366);
}

TEST(WorkbookFormulaWithoutValue, DeepNestingAndLongChainsEndWithoutAValue) {
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    std::vector<std::string> formulas{deep};
    // Each cell refers to the next one: more than the reader follows.
    for (int row = 2; row <= 800; ++row) formulas.push_back("B" + std::to_string(row + 1) + "+1");
    formulas.push_back("1");
    Workbook wb = formulaWorkbook(formulas);
    EXPECT_EQ(wb.cellValue("B1").kind, CellValue::Kind::Uncomputed);
    EXPECT_EQ(wb.cellValue("B2").kind, CellValue::Kind::Uncomputed);
    // A chain of a few hundred (running totals) is followed to its end.
    const CellValue near = wb.cellValue("B500");
    EXPECT_EQ(near.kind, CellValue::Kind::Number);
    EXPECT_DOUBLE_EQ(near.number, 302);
}

// A value stored with the formula is what the cell holds, as before.
TEST(WorkbookFormulaWithoutValue, AStoredValueStaysAsItWas) {
    Workbook wb = workbookOf("", "<xf numFmtId=\"0\"/>",
                             {cell("A1", "<v>2</v>") + cell("B1", "<f>A1*100</f><v>7</v>") +
                              cell("C1", "<f t=\"shared\" si=\"0\" ref=\"C1:C2\">A1*2</f>") +
                              cell("D1", "<f t=\"shared\" si=\"0\"/>") + cell("E1", "<f>A1*100</f><v></v>") +
                              cell("F1", "<f>\"\"</f><v></v>", " t=\"str\"")});
    EXPECT_DOUBLE_EQ(wb.cellValue("B1").number, 7);
    // An empty value where a number belongs is none (openpyxl writes so);
    // an empty text is a text.
    EXPECT_DOUBLE_EQ(wb.cellValue("E1").number, 200);
    EXPECT_EQ(wb.cellValue("F1").kind, CellValue::Kind::Text);
    EXPECT_EQ(wb.cellValue("F1").text, "");
    // Shared formulas are written once for many cells: not computed.
    EXPECT_EQ(wb.cellValue("C1").kind, CellValue::Kind::Uncomputed);
    EXPECT_EQ(wb.cellValue("D1").kind, CellValue::Kind::Uncomputed);
    EXPECT_EQ(wb.cellValue("D1").text, "=");
}

}  // namespace
