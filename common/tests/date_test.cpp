/*
 * Checks calendar arithmetic, the conversion to and from day numbers, the eight-digit form and the
 * formatted text of dates. An invalid date is expected to become the empty date, which the tests
 * then follow through sums, weekdays and texts. Format and epoch are program-wide, so the test
 * that changes them holds a guard that puts them back.
 */
#include "common/date.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using tamo::Date;

namespace {
// Restores the program-wide date settings after a test.
struct DateSettingsGuard {
    // Read when the guard is built, so it must stand before the first setter call. Its destructor
    // also runs when a failed ASSERT leaves the test early.
    std::string format = tamo::dateFormat();
    int epoch = tamo::dateEpoch();
    ~DateSettingsGuard() {
        tamo::setDateFormat(format);
        tamo::setDateEpoch(epoch);
    }
};
}  // namespace

TEST(Date, CalendarArithmetic) {
    const Date d = Date::fromYmd(2000, 2, 28);
    EXPECT_EQ((d + 1).day(), 29);  // leap year
    EXPECT_EQ((d + 2).month(), 3);
    // A day that does not exist gives the empty date; it is not carried over to 1 March.
    EXPECT_EQ(Date::fromYmd(1900, 2, 29), Date());  // not a leap year
    EXPECT_TRUE(Date::fromYmd(2024, 13, 1).isEmpty());
    EXPECT_EQ(Date::fromYmd(1970, 1, 1).julian(), 2440588);
    EXPECT_EQ(Date::fromYmd(2024, 3, 1) - Date::fromYmd(2024, 2, 1), 29);
    // Weekdays count from Sunday as 1, which leaves 0 for the empty date.
    EXPECT_EQ(Date::fromYmd(2026, 12, 13).dayOfWeek(), 1);  // a Sunday
    EXPECT_LT(Date::fromYmd(1999, 12, 31), Date::fromYmd(2000, 1, 1));
    EXPECT_TRUE((Date() + 5).isEmpty());
    EXPECT_EQ(Date().dayOfWeek(), 0);
    // Goes to the day number and back, then compares year, month and day folded into one number,
    // here 15831005.
    const Date back = Date::fromJulian(Date::fromYmd(1583, 10, 5).julian());
    EXPECT_EQ(back.year() * 10000 + back.month() * 100 + back.day(), 15831005);
}

// The days about the end of February of a century year that is no leap
// year (1800, 1900, 2100) and of one that is (2000) come back as the dates
// they were made from.
TEST(Date, DaysAboutTheEndOfFebruaryOfCenturyYearsRoundTrip) {
    for (const int year : {1800, 1900, 2000, 2100})
        for (const auto& [month, day] : {std::pair{2, 28}, std::pair{3, 1}, std::pair{3, 2}}) {
            const Date d = Date::fromYmd(year, month, day);
            ASSERT_FALSE(d.isEmpty());
            const Date back = Date::fromJulian(d.julian());
            EXPECT_EQ(back.year() * 10000 + back.month() * 100 + back.day(), year * 10000 + month * 100 + day);
            EXPECT_EQ(d.dtos(), std::to_string(year * 10000 + month * 100 + day));
        }
    // 1900 goes straight from 28 February to 1 March, while 2000 needs two days because of the
    // 29th.
    EXPECT_EQ((Date::fromYmd(1900, 2, 28) + 1).dtos(), "19000301");
    EXPECT_EQ((Date::fromYmd(2000, 2, 28) + 2).dtos(), "20000301");
}

TEST(Date, DtosAndStod) {
    EXPECT_EQ(Date::fromYmd(2003, 7, 4).dtos(), "20030704");
    // The empty date is eight blanks, so it has the same length as any other, and stod reads it
    // back as empty.
    EXPECT_EQ(Date().dtos(), "        ");
    EXPECT_EQ(Date::stod("20030704"), Date::fromYmd(2003, 7, 4));
    EXPECT_TRUE(Date::stod("        ").isEmpty());
    EXPECT_TRUE(Date::stod("20031304").isEmpty());
    EXPECT_TRUE(Date::stod("2003").isEmpty());
}

TEST(Date, FormatsAndTwoDigitYears) {
    DateSettingsGuard guard;
    // The cases below rest on this epoch: two-digit years fall in 1950 to 2049, so 49 means 2049
    // and 50 means 1950.
    EXPECT_EQ(tamo::dateEpoch(), 1950);
    struct Case {
        const char* format;
        const char* text;
        int y, m, d;
    };
    const Case cases[] = {
        {"DD.MM.YY", "04.07.03", 2003, 7, 4}, {"DD.MM.YY", "31.12.49", 2049, 12, 31},
        {"DD.MM.YY", "01.01.50", 1950, 1, 1}, {"MM/DD/YY", "07/04/99", 1999, 7, 4},
        {"DD/MM/YY", "04/07/03", 2003, 7, 4}, {"DD.MM.YYYY", "04.07.1903", 1903, 7, 4},
    };
    // Each case is checked both ways, from text to date and back to exactly the same text.
    for (const auto& c : cases) {
        tamo::setDateFormat(c.format);
        const Date d = Date::fromYmd(c.y, c.m, c.d);
        EXPECT_EQ(tamo::ctod(c.text), d) << c.format << " " << c.text;
        EXPECT_EQ(tamo::dtoc(d), c.text) << c.format;
    }
    tamo::setDateFormat("DD.MM.YY");
    // The separators stay and only the digits become blanks.
    EXPECT_EQ(tamo::dtoc(Date()), "  .  .  ");
    EXPECT_TRUE(tamo::ctod("  .  .  ").isEmpty());
    EXPECT_TRUE(tamo::ctod("31.02.03").isEmpty());
    EXPECT_TRUE(tamo::ctod("garbage").isEmpty());
    EXPECT_EQ(tamo::ctod("4.7.2003"), Date::fromYmd(2003, 7, 4));    // lenient digits, four-digit year
    EXPECT_EQ(tamo::ctod("4. 7. 2003"), Date::fromYmd(2003, 7, 4));  // a run of separators parts once
    // The same text now falls in 1900 to 1999, so 03 means 1903 where it meant 2003 before.
    tamo::setDateEpoch(1900);
    EXPECT_EQ(tamo::ctod("04.07.03"), Date::fromYmd(1903, 7, 4));
}
