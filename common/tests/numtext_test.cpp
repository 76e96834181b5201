#include "common/numtext.h"

#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

using namespace tamo;

namespace {
struct SeparatorGuard {
    char dec = num::decimalSeparator();
    char thou = num::thousandsSeparator();
    ~SeparatorGuard() { num::setSeparators(dec, thou); }
};
}  // namespace

TEST(NumText, StartsWithPointAndNoGrouping) {
    EXPECT_EQ(num::decimalSeparator(), '.');
    EXPECT_EQ(num::thousandsSeparator(), 0);
    EXPECT_EQ(num::toText(1234567.891, 2), "1234567.89");
}

TEST(NumText, FollowsTheProgramSettingNotTheLocale) {
    SeparatorGuard guard;
    // Even with a machine locale that uses a comma, the setting decides.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(num::toText(1.5, 1), "1.5");
    num::setSeparators(',', '.');
    struct Case {
        double v;
        int width, decimals;
        const char* text;
    };
    const Case cases[] = {
        {1234567.891, 0, 2, "1.234.567,89"},
        {-1234.5, 0, 1, "-1.234,5"},
        {999, 0, 0, "999"},
        {1000, 0, 0, "1.000"},
        {0.125, 8, 2, "    0,13"},
        {-0.001, 0, 2, "0,00"},
        {123456, 5, 0, "*****"},
    };
    for (const auto& c : cases) EXPECT_EQ(num::toText(c.v, c.width, c.decimals), c.text) << c.v;
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumText, StrAndRounding) {
    SeparatorGuard guard;
    num::setSeparators(',', '.');  // STR ignores the setting
    EXPECT_EQ(num::str(3.14159, 8, 2), "    3.14");
    EXPECT_EQ(num::str(42), "        42");
    EXPECT_EQ(num::str(2.675, 5, 2), " 2.68");  // half away from zero as written
    EXPECT_EQ(num::str(-2.5, 3, 0), " -3");
    EXPECT_EQ(num::str(12345.6, 4, 1), "****");
    EXPECT_DOUBLE_EQ(num::roundHalfAway(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(num::roundHalfAway(-1.5, 0), -2);
    // Large values keep their digits: no nudge reaches whole hundredths.
    struct Case {
        double v;
        int d;
        double want;
    };
    for (const Case& c : {Case{123456789012.0, 2, 123456789012.0}, Case{-123456789012.0, 2, -123456789012.0},
                          Case{12345678901.24, 2, 12345678901.24}, Case{1234567890.125, 2, 1234567890.13},
                          Case{2.4999, 0, 2}, Case{-2.675, 2, -2.68}})
        EXPECT_DOUBLE_EQ(num::roundHalfAway(c.v, c.d), c.want) << c.v << " at " << c.d;
}

TEST(NumText, ValReadsALeadingNumber) {
    struct Case {
        const char* text;
        double v;
    };
    const Case cases[] = {
        {"  42abc", 42}, {"-3.5", -3.5}, {"+7", 7},  {"1.2.3", 1.2}, {".5", 0.5}, {"abc", 0},
        {"", 0},         {"  -", 0},     {"1,5", 1}, {"\t12", 12},   {"- 5", 0},  {"007", 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(num::val(c.text), c.v) << c.text;
}

TEST(NumText, ShortestTextReadsBackToTheNumber) {
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},     {300.0, "300"},      {-0.0, "0"},         {1234.5, "1234.5"},
        {-2.25, "-2.25"}, {1e-7, "0.0000001"}, {std::nan(""), "0"}, {INFINITY, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(tamo::num::shortestText(value), text) << value;
    const double third = 1.0 / 3.0;
    EXPECT_EQ(tamo::num::val(tamo::num::shortestText(third)), third);
}
