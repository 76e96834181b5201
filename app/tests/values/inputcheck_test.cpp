/*
 * Checks how dialog input is judged and how numbers become text. The shape tests look at the form
 * alone, CHECK_REAL_INPUT and CHECK_INTEGER_INPUT add a range and a rule for empty text, and OXVAL
 * and OXSTR convert between text and number. The separators are shared state that changes both
 * what is accepted and what is printed, so a test that needs a thousands separator sets it before
 * its checks.
 */
#include "app/values/inputcheck.h"

#include <limits>

#include "app/tests/settings_testenv.h"
#include "app/values/oysetup.h"

using namespace tamo::app;
using namespace settings_test;

namespace {
class InputCheck : public SettingsEnv {};
}  // namespace

TEST_F(InputCheck, ShapeTestsWithStartupSeparators) {
    // Form only: "", "-" and "." pass though they hold no number, so a caller that needs one must
    // ask further.
    for (const char* ok : {"12.5", "-0.75", "", "-", ".", "12", "1."}) EXPECT_TRUE(IS_THIS_STRING_A_REAL(ok)) << ok;
    for (const char* bad : {"1,5", "+3", "1.2.3", "5-", " 5", "1e3", "abc"})
        EXPECT_FALSE(IS_THIS_STRING_A_REAL(bad)) << bad;
    for (const char* ok : {"12", "-5", "", "-"}) EXPECT_TRUE(IS_THIS_STRING_AN_INTEGER(ok)) << ok;
    for (const char* bad : {"2.5", "1,234", "+1", "5 "}) EXPECT_FALSE(IS_THIS_STRING_AN_INTEGER(bad)) << bad;
    EXPECT_TRUE(IS_THIS_STRING_NUMERIC("2.5"));
    EXPECT_FALSE(IS_THIS_STRING_NUMERIC("2.5x"));
    EXPECT_EQ(OXVAL("-"), 0);
}

TEST_F(InputCheck, ShapeTestsWithThousandsSeparator) {
    tamo::num::setSeparators('.', ',');
    EXPECT_TRUE(IS_THIS_STRING_A_REAL("1,234"));
    // The place of the separator is not checked, but a second one is refused.
    EXPECT_TRUE(IS_THIS_STRING_A_REAL("1,2"));
    EXPECT_FALSE(IS_THIS_STRING_A_REAL("1,234,567"));
    EXPECT_TRUE(IS_THIS_STRING_AN_INTEGER("1,234"));
    EXPECT_FALSE(IS_THIS_STRING_AN_INTEGER("1,234,567"));
    EXPECT_EQ(OXVAL("1,234"), 1234);
    EXPECT_EQ(OXVAL("12,34"), 134);
    EXPECT_EQ(OXVAL("-1,234.5"), -1234.5);
    EXPECT_EQ(OXVAL("123,456,789,999"), 456789999);  // nine integer digits at most
    EXPECT_EQ(OXVAL("12.5"), 12.5);                  // no thousands separator in it: standard reading
}

TEST_F(InputCheck, CheckRealInput) {
    struct Case {
        const char* text;
        double lo, hi;
        // Permits empty text, which then counts as 0 and must still lie in the range: "" passes
        // for 0 to 10 and fails for 1 to 10.
        bool empty;
        bool expect;
    } cases[] = {
        {" 5 ", 0, 10, false, true},      {"", 1, 10, true, false},     {"", 0, 10, true, true},
        {"", 0, 10, false, false},        {"   ", 0, 10, false, false}, {"10", 0, 10, false, true},
        {"10.0001", 0, 10, false, false}, {"-0.5", -1, 0, false, true}, {"1,5", 0, 10, false, false},
        {"5:6", 0, 10, false, false},  // no imperial reading outside the US edition
    };
    // Both limits belong to the range, and blanks around the number are dropped here, though the
    // shape test refuses " 5".
    for (const auto& c : cases) EXPECT_EQ(CHECK_REAL_INPUT(c.text, c.lo, c.hi, c.empty, false), c.expect) << c.text;
    EXPECT_FALSE(CHECK_REAL_INPUT("5:6", 0, 10, false, true));  // imperial asked, but no US edition
}

TEST_F(InputCheck, CheckRealInputImperial) {
    OYSETUP setup("MVLT.INI", "NET");
    setup.CLICENSE("US");
    setAppObject(&setup);
    // Five feet and 6.5 inches are 5 + 6.5/12, about 5.54 feet: inside 5 to 6, above the limit of
    // 5 in the next check.
    EXPECT_TRUE(CHECK_REAL_INPUT("5:6 1/2", 5, 6, false, true));
    EXPECT_FALSE(CHECK_REAL_INPUT("5:6 1/2", 0, 5, false, true));
    EXPECT_FALSE(CHECK_REAL_INPUT("5:6 1/0", 0, 100, false, true));
    EXPECT_FALSE(CHECK_REAL_INPUT("5:6", 0, 10, false, false));  // not imperial: shape test
    // The switch turns the imperial reading off even though the licence is still US.
    setUsMetricSwitch(true);
    EXPECT_TRUE(CHECK_REAL_INPUT("3.5", 0, 10, false, true));  // US metric: the plain number
}

TEST_F(InputCheck, CheckIntegerInput) {
    EXPECT_TRUE(CHECK_INTEGER_INPUT("-5", 1, 10, false));
    EXPECT_FALSE(CHECK_INTEGER_INPUT("2.5", 0, 10, false));
    EXPECT_TRUE(CHECK_INTEGER_INPUT(" 7 ", 0, 10, false));
    EXPECT_FALSE(CHECK_INTEGER_INPUT("", 0, 10, false));
    EXPECT_TRUE(CHECK_INTEGER_INPUT("", 0, 10, true));
    EXPECT_FALSE(CHECK_INTEGER_INPUT("", 1, 10, true));
    EXPECT_FALSE(CHECK_INTEGER_INPUT("11", 0, 10, false));
    // Twenty digits exceed a 64-bit integer; the number must be refused and not wrap round into
    // the range.
    EXPECT_FALSE(CHECK_INTEGER_INPUT("99999999999999999999", 0, 2147483647, false));
}

TEST_F(InputCheck, DateShape) {
    // Day and month are not checked, so 99.99.99 passes. A blank may stand for a leading zero, but
    // the dots must keep their places.
    for (const char* ok : {"01.02.03", " 1. 2. 3", "99.99.99", "01.02.2003"})
        EXPECT_TRUE(IS_THIS_STRING_A_DATE(ok)) << ok;
    for (const char* bad : {"1.2.03", "01/02/03", "01.02.0", "", "ab.cd.ef"})
        EXPECT_FALSE(IS_THIS_STRING_A_DATE(bad)) << bad;
}

TEST_F(InputCheck, NumberFormatting) {
    struct Case {
        double n;
        int d;
        const char* text;
    } cases[] = {
        {2.005, 2, "2.01"},
        {7, 0, "7"},
        {-1.5, 1, "-1.5"},
        {2.5, 0, "3"},
        {-2.5, 0, "-2"},
        {1.2, 3, "1.200"},
        {1234567.891, 2, "1234567.89"},
        {0.004, 2, "0.00"},
    };
    // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2. 2.005 is stored slightly
    // below its decimal value and must still give 2.01.
    for (const auto& c : cases) EXPECT_EQ(OXSTR(c.n, c.d), c.text) << c.n << " " << c.d;
    EXPECT_EQ(OXSTRNOROUND(1.239, 2), "1.24");
    EXPECT_EQ(OXSTRNOROUND(2.5, 0), "2.5");
    tamo::num::setSeparators('.', ',');
    EXPECT_EQ(OXSTR(1234567.891, 2), "1,234,567.89");
    EXPECT_EQ(OXSTR(1234.4, 0), "1,234");
    // With a thousands separator the surplus digits are cut; the same call above, with the startup
    // separators, gave 1.24.
    EXPECT_EQ(OXSTRNOROUND(1.239, 2), "1.23");
    // Bad numbers give text, never an exception.
    EXPECT_NO_THROW(OXSTR(std::numeric_limits<double>::quiet_NaN(), 2));
    EXPECT_NO_THROW(OXSTR(1e300, 2));
    EXPECT_NO_THROW(OXSTRNOROUND(-1e300, 0));
}

TEST_F(InputCheck, MakeValidFileName) {
    EXPECT_EQ(MAKEVALIDFILENAME("A/B:C-D"), "A_B_C-D");
    EXPECT_EQ(MAKEVALIDFILENAME("A/B:C-D", true), "A_B_C_D");
    // Each forbidden character becomes one underscore, so the length stays the same, and different
    // names can end up equal.
    EXPECT_EQ(MAKEVALIDFILENAME("\\*?\"<>| x"), "_______ x");
}
