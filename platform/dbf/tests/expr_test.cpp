// Expression values as the evaluator gives them, before a key pads or cuts
// them: texts keep their blanks, comparisons their boundaries.
#include <gtest/gtest.h>

#include <string>

#include "platform/dbf/expr.h"

namespace tamo::dbf::detail {
namespace {

const std::vector<FieldInfo> kFields = {
    {"NAME", 'C', 1, 8, 0}, {"NUM", 'N', 9, 5, 0}, {"WHEN", 'D', 14, 8, 0}, {"OK", 'L', 22, 1, 0}};
// Not deleted, NAME "  ab    ", NUM 42, WHEN 29 Feb 2024, OK true.
const std::string kRecord = std::string(" ") + "  ab    " + "   42" + "20240229" + "T";

TEST(ExpressionValues, TextsDatesNumbersAndComparisons) {
    const struct {
        const char* expr;
        char type;
        const char* text;  // C and D
        double number;     // N
        bool logical;      // L
    } cases[] = {
        {"TRIM(NAME)", 'C', "  ab", 0, false},
        {"LTRIM(NAME)", 'C', "ab    ", 0, false},
        {"ALLTRIM(NAME)", 'C', "ab", 0, false},
        {"NAME - \"x\"", 'C', "  abx    ", 0, false},
        {"NAME + \"x\"", 'C', "  ab    x", 0, false},
        {"UPPER(NAME)", 'C', "  AB    ", 0, false},
        {"LOWER(\"AbC\")", 'C', "abc", 0, false},
        {"SUBSTR(NAME,-5,2)", 'C', "b ", 0, false},
        {"SUBSTR(NAME,0,3)", 'C', "  a", 0, false},
        {"SUBSTR(NAME,8)", 'C', " ", 0, false},
        {"SUBSTR(NAME,9)", 'C', "", 0, false},
        {"SUBSTR(NAME,3,0)", 'C', "", 0, false},
        {"LEFT(NAME,3)", 'C', "  a", 0, false},
        {"LEFT(NAME,0)", 'C', "", 0, false},
        {"RIGHT(NAME,5)", 'C', "b    ", 0, false},
        {"RIGHT(NAME,20)", 'C', "  ab    ", 0, false},
        {"DTOS(WHEN)", 'C', "20240229", 0, false},
        {"WHEN + 1", 'D', "20240301", 0, false},
        {"WHEN - 60", 'D', "20231231", 0, false},
        {"WHEN - (WHEN - 59)", 'N', "", 59, false},
        {"IIF(OK, NAME, \"no\")", 'C', "  ab    ", 0, false},
        {"VAL(\" -12.5kg\")", 'N', "", -12.5, false},
        {"NUM / 0", 'N', "", 0, false},
        {"-NUM * 2", 'N', "", -84, false},
        {"NUM <= 42", 'L', "", 0, true},
        {"NUM < 42", 'L', "", 0, false},
        {"NUM <= 41", 'L', "", 0, false},
        {"NUM >= 42", 'L', "", 0, true},
        {"NUM > 42", 'L', "", 0, false},
        {"NUM # 42", 'L', "", 0, false},
        {"NAME = \"  a\"", 'L', "", 0, true},
        {"NAME == \"  a\"", 'L', "", 0, false},
        {"NAME == \"  ab\"", 'L', "", 0, true},
        {"\"b \" $ NAME", 'L', "", 0, true},
        {"!OK .OR. DELETED()", 'L', "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        std::string error;
        auto e = Expr::compile(c.expr, kFields, &error);
        ASSERT_TRUE(e) << error;
        ASSERT_EQ(e->type(), c.type);
        const Value& v = e->eval(kRecord.data());
        if (c.type == 'N')
            EXPECT_DOUBLE_EQ(v.n, c.number);
        else if (c.type == 'L')
            EXPECT_EQ(v.l, c.logical);
        else
            EXPECT_EQ(v.s, c.text);
    }
}

// The decimals a numeric key is written with: a sum keeps its operands' most,
// a count of days has none.
TEST(ExpressionValues, NumericDecimals) {
    const struct {
        const char* expr;
        int decimals;
    } cases[] = {{"WHEN - WHEN", 0}, {"NUM + 1.25", 2}, {"NUM * 2", 0}, {"-1.5", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        std::string error;
        auto e = Expr::compile(c.expr, kFields, &error);
        ASSERT_TRUE(e) << error;
        EXPECT_EQ(e->decimals(), c.decimals);
    }
}

// Numbers past the exact rounding range are written in full where they fit
// their field and as stars where they do not, never as blanks.
TEST(ExpressionValues, LargeNumbersFillTheirFieldOrStars) {
    const struct {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {{1e16, 20, 0, "   10000000000000000"},
                 {-2.5e16, 20, 1, "-25000000000000000.0"},
                 {1e16, 10, 0, "**********"},
                 {1e300, 8, 2, "********"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        formatNumber(c.value, c.width, c.decimals, out);
        EXPECT_EQ(out, c.text);
    }
}

}  // namespace
}  // namespace tamo::dbf::detail
