// The quantity text and the running sum formula of the cable take-off
// import: the grouped 10-character form and where a summand goes.
#include "tender/excelimport/kxxlkabafm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Digits after the second decimal are cut, not rounded: 0.129 gives 0,12 and 999999.999 stays
// below a million. A whole number gets three blanks where the comma and decimals would stand, so
// 12 still lines up with 1 234,50. Grouped, -123456.5 would need eleven characters, so it loses
// the blank and takes a point instead of the comma.
TEST(KabAfmFormulaTest, QuantityAsTenCharacters) {
    struct Case {
        double quantity;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{1234.5, "  1 234,50"},
                                           {12, "     12   "},
                                           {0.125, "      0,12"},
                                           {0.129, "      0,12"},
                                           {999999.999, "999 999,99"},
                                           {-5, "     -5   "},
                                           // Too wide for the grouped form: every digit stays.
                                           {1234567.5, "1234567.50"},
                                           {-123456.5, "-123456.50"}}) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(tamo::tender::OXKXFORMATMENGE(c.quantity), c.text);
    }
}

// The formula is changed in place and the result tells whether the summand found room; on false
// the text must come back unchanged. A lone summand has no line end, and CR LF appears once a
// second one is added.
TEST(KabAfmFormulaTest, SummandsFillLinesOfThirtyEightUpToSix) {
    struct Case {
        const char* name;
        std::string formula;
        double quantity;
        bool ok;
        std::string result;
    };
    // 33 ones and the four characters of +1.5 make 37; +1 would bring the line to 39, one over the
    // limit.
    const std::string full37 = std::string(33, '1') + "+1.5";  // 37 characters: no room for "+1"
    const std::string sixFull = [&] {
        std::string s;
        for (int i = 0; i < 6; ++i) s += full37 + "\r\n";
        return s;
    }();
    const std::vector<Case> cases = {
        {"an empty formula becomes the summand", "", 12.5, true, "12.50"},
        {"a whole number has no decimals", "", 10, true, "10"},
        {"the summand goes onto the line, lines end with CR LF", "12.50", 12.5, true, "12.50+12.50\r\n"},
        {"grouping blanks are removed", "10", 1234.5, true, "10+1234.50\r\n"},
        {"the third decimal is dropped", "1", 0.125, true, "1+0.12\r\n"},
        {"a full line gets a continuation line", full37, 1, true, full37 + "\r\n+1\r\n"},
        {"an earlier line with room is filled first", "1\r\n" + full37 + "\r\n", 2, true, "1+2\r\n" + full37 + "\r\n"},
        {"six full lines take nothing", sixFull, 1, false, sixFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string formula = c.formula;
        EXPECT_EQ(tamo::tender::FMSAPPENDMENGE(c.quantity, formula), c.ok);
        EXPECT_EQ(formula, c.result);
    }
}

}  // namespace
