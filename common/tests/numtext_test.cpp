/*
 * Checks how numbers become text and text becomes numbers: formatting with the program's own
 * separators, rounding half away from zero, and several readers that differ in how much of a text
 * they accept. Separators, default decimals and the C locale are state of the whole process, so a
 * test that changes one puts it back. Two of the readers run under a German locale to show that
 * its decimal comma does not change them. The checks are tables of cases, plus generated digit
 * strings compared with a second reader.
 */
#include "common/numtext.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

using namespace tamo;

namespace {
// Reads both separators when it is made and puts them back when the test ends, also after a failed
// ASSERT. It must therefore stand before the first setSeparators call; without it the next test
// would inherit the comma.
struct SeparatorGuard {
    char dec = num::decimalSeparator();
    char thou = num::thousandsSeparator();
    ~SeparatorGuard() { num::setSeparators(dec, thou); }
};
}  // namespace

TEST(NumText, StartsWithPointAndNoGrouping) {
    EXPECT_EQ(num::decimalSeparator(), '.');
    // A thousands separator of 0 means no grouping. In the next line toText takes the decimals as
    // second argument; with three arguments the width comes first.
    EXPECT_EQ(num::thousandsSeparator(), 0);
    EXPECT_EQ(num::toText(1234567.891, 2), "1234567.89");
}

TEST(NumText, FollowsTheProgramSettingNotTheLocale) {
    SeparatorGuard guard;
    // Even with a machine locale that uses a comma, the setting decides.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because the next setlocale call may overwrite the buffer behind the
    // pointer.
    const std::string saved = old ? old : "C";
    // If the machine lacks this locale, the call fails and changes nothing; the checks then still
    // hold but show less.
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
        // the sign is no digit of the first group
        {-123, 0, 0, "-123"},
        {-999.5, 0, 1, "-999,5"},
        {-123456, 0, 0, "-123.456"},
        {0.125, 8, 2, "    0,13"},
        {-0.001, 0, 2, "0,00"},
        {123456, 5, 0, "*****"},
    };
    // Width 0 means no padding. 0.125 at two decimals is 0,13, filled with blanks to 8 characters;
    // 123.456 needs 7 characters, so a width of 5 gives stars; -0.001 rounds to zero and loses its
    // sign.
    for (const auto& c : cases) EXPECT_EQ(num::toText(c.v, c.width, c.decimals), c.text) << c.v;
    // Put back by hand: a failed EXPECT still gets here, but a failed ASSERT above would skip it.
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
    // 1.005 * 100 comes out just under 100.5 in floating point, which plain rounding would take
    // down to 1; the function must round the number as it is written.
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
    // A sign needs its number directly after it, so "- 5" reads as 0, and a comma ends the number,
    // so "1,5" reads as 1.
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

// Numbers read to the bit as reading their digits as text gives them (the
// leading blanks, sign, digits and one point, as val takes them), on the
// short numbers files hold and on every form around them: up to 15 digits
// val reads them without the text.
TEST(NumText, ValReadsAsTheDigitsReadAsText) {
    // This second reader collects digits and at most one point and leaves the conversion to
    // std::from_chars, which ignores the locale. It stops at the first other character, so an
    // exponent is not read and "1e5" is 1.
    const auto asText = [](std::string_view text) {
        std::size_t i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        std::string digits;
        bool dot = false, any = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                any = true;
            } else if (c != '.' || dot) {
                break;
            } else {
                dot = true;
            }
            digits += c;
        }
        // A sign without digits gives plain 0, whereas "-0" reaches the last line and gives
        // negative zero; the comparison of bits below tells the two apart.
        if (!any) return 0.0;
        if (digits.front() == '.') digits.insert(digits.begin(), '0');
        double v = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), v);
        return negative ? -v : v;
    };
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+0",
                                      "12",
                                      "-12.5",
                                      "+.5",
                                      ".",
                                      "-",
                                      "",
                                      "  \t42",
                                      "1.2.3",
                                      "12abc",
                                      "1e5",
                                      "0.1",
                                      "0.3",
                                      "5.",
                                      "123456789012345",
                                      "1234567890123456",
                                      "9007199254740993",
                                      "0.000000000000001",
                                      "0.0000000000000001",
                                      "00000000000000000000001",
                                      "99999999999999.9",
                                      "4305.000000000001",
                                      "-1234.56789012345678",
                                      "1,5"};
    // Decimal texts of every length the writer of points produces, and
    // digit runs around the limit of the exact reading.
    std::uint64_t seed = 0x9e3779b97f4a7c15ull;
    // A xorshift generator with a fixed start, so each run tests the same texts and a failure can
    // be repeated. The state must not be 0, or it would stay 0.
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int k = 0; k < 4000; ++k) {
        const int digits = 1 + static_cast<int>(next() % 20);
        std::string t = next() % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d) t += static_cast<char>('0' + next() % 10);
        // Counted from the end, the point can land behind the last digit or before the first, but
        // never before the sign: "-123" has 4 characters and the offset is at most 3.
        if (next() % 4 != 0) t.insert(t.size() - static_cast<std::size_t>(next() % (digits + 1)), ".");
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(num::val(t)), std::bit_cast<std::uint64_t>(asText(t)))
            << '"' << t << '"';
    }
}

TEST(NumText, ExactNumberTakesOnlyAWholeNumberWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"0.85", true, 0.85}, {"-12", true, -12}, {"+3.", true, 3},  {".5", true, 0.5}, {"0,85", false, 0},
        {"", false, 0},       {"-", false, 0},    {".", false, 0},   {" 1", false, 0},  {"1 ", false, 0},
        {"1.2.3", false, 0},  {"1e3", false, 0},  {"abc", false, 0}, {"1x", false, 0},
    };
    for (const auto& c : cases) {
        const auto n = num::exactNumber(c.text);
        EXPECT_EQ(n.has_value(), c.number) << c.text;
        // The optional is read only if it holds a value, since a failed check in the line above
        // does not stop the test.
        if (n && c.number) EXPECT_DOUBLE_EQ(*n, c.value) << c.text;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumText, LeadingNumberReadsAsTheNeutralLocaleWhateverTheDesktop) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        const char* text;
        double value;
        std::size_t used;
    };
    const Case cases[] = {
        {"12.5", 12.5, 4},
        {"  -0.25;x", -0.25, 7},
        {"\t+3", 3, 3},
        {"1e3", 1000, 3},
        {"2.5E-2 m", 0.025, 6},
        {"12,5", 12, 2},
        {".5", 0.5, 2},
        {"7.", 7, 2},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {" .", 0, 0},
        {"1.2.3", 1.2, 3},
        {"1e", 1, 1},
        {"0x10", 16, 4},
    };
    for (const auto& c : cases) {
        // Starting at 99 catches a reader that leaves the count alone, as a text without a number
        // must set it to 0. Leading blanks count, so "  -0.25;x" uses 7; "1e" uses 1, because an
        // exponent without digits is left out.
        std::size_t used = 99;
        EXPECT_DOUBLE_EQ(num::leadingNumber(c.text, &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    EXPECT_TRUE(std::isinf(num::leadingNumber("1e999")));
    EXPECT_TRUE(std::isnan(num::leadingNumber("nan")));
    // Only the viewed characters count, not what follows them in memory.
    const std::string_view cut = std::string_view("3.75").substr(0, 3);
    EXPECT_DOUBLE_EQ(num::leadingNumber(cut), 3.7);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// A negative count of decimals is none; a count is kept as given.
TEST(NumText, DefaultDecimalsTakeNoNegativeCount) {
    // Kept for the last line of the test, as the default would otherwise carry over into later
    // tests.
    const int before = num::defaultDecimals();
    const struct { int set, kept; } cases[] = {{-1, 0}, {-7, 0}, {0, 0}, {1, 1}, {3, 3}};
    for (const auto& c : cases) {
        num::setDefaultDecimals(c.set);
        EXPECT_EQ(num::defaultDecimals(), c.kept) << c.set;
        EXPECT_EQ(num::toText(2.468, num::defaultDecimals()), c.kept == 0   ? "2"
                                                              : c.kept == 1 ? "2.5"
                                                                            : "2.468")
            << c.set;
    }
    num::setDefaultDecimals(before);
}
