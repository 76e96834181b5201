/*
 * Checks USUNITS, which converts between decimal feet, feet-and-inches text and metres. What a
 * conversion does depends on the program-wide edition and metric switch, so tests of
 * mode-dependent calls first create an Edition, which installs a settings object and withdraws it
 * at the end of the scope.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "common/numtext.h"

using namespace tamo::app;

namespace {

// A settings object of the given edition as the program-wide application object.
class Edition {
public:
    explicit Edition(const char* key, bool usMetric = false) : setup_("MVLT.INI", "NET") {
        setup_.CLICENSE(key);
        tamo::app::setAppObject(&setup_);
        tamo::app::setUsMetricSwitch(usMetric);
        tamo::num::setSeparators('.', 0);
    }
    // The body runs before setup_ is destroyed, so the global pointer never refers to a dead
    // object.
    ~Edition() {
        tamo::app::setAppObject(nullptr);
        tamo::app::setUsMetricSwitch(false);
    }

private:
    tamo::app::OYSETUP setup_;
};

}  // namespace

TEST(UsUnits, ModeFollowsEditionAndMetricSwitch) {
    {
        Edition e("DE");
        EXPECT_EQ(USUNITS::mode(), USUNITS::Mode::Plain);
    }
    {
        Edition e("US");
        EXPECT_EQ(USUNITS::mode(), USUNITS::Mode::Imperial);
    }
    {
        Edition e("US", true);
        EXPECT_EQ(USUNITS::mode(), USUNITS::Mode::UsMetric);
    }
}

TEST(UsUnits, DecimalFeetToImperialText) {
    USUNITS u;
    // 12 + 6.5 / 12 feet is 12 feet and 6.5 inches, hence "12:6 1/2". In the carry case 5.995
    // inches leave 0.995, which is 63.68 sixty-fourths, rounds to 64 and becomes a sixth inch.
    struct Case {
        double feet;
        const char* text;
    } cases[] = {
        {12.5, "12:6"},
        {12 + 6.5 / 12, "12:6 1/2"},
        {-1.25, "-1:3"},
        {0, "0:0"},
        {5, "5:0"},
        {0.5 - 1.0 / 200 / 12, "0:6"},  // the fraction rounds to 64/64 and carries into the inches
        {1 - 1.0 / 200 / 12, "1:0"},    // ... and on into the feet
        {3 + 3.75 / 12, "3:3 3/4"},
        {63.0 / 64 / 12, "0:0 63/64"},
    };
    for (const auto& c : cases) EXPECT_EQ(u.CVDEC2IMP(c.feet), c.text) << c.feet;
}

TEST(UsUnits, Fractions) {
    USUNITS u;
    EXPECT_EQ(u.GETFRACTION(0.5), "1/2");
    EXPECT_EQ(u.GETFRACTION(0.75), "3/4");
    // Fractions round to the nearest sixty-fourth: 1/128 is half of one and rounds up, while 0.005
    // is 0.32 of one and vanishes.
    EXPECT_EQ(u.GETFRACTION(1.0 / 128), "1/64");
    EXPECT_EQ(u.GETFRACTION(0.005), "");
    EXPECT_EQ(u.GETFRACTION(0.999), "1");
    double n = 48, d = 64;
    REDUCEFRACTION(n, d);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(d, 4);
    double zn = 0, zd = 0;
    REDUCEFRACTION(zn, zd);  // nothing to reduce, no endless loop
    EXPECT_EQ(zd, 0);
}

TEST(UsUnits, GetDec) {
    USUNITS u;
    // Trailing blanks do not count as decimals.
    EXPECT_EQ(u.GETDEC("12.345   "), 3);
    EXPECT_EQ(u.GETDEC("12"), 0);
    EXPECT_EQ(u.GETDEC("12."), 0);
}

TEST(UsUnits, ParseImperialText) {
    Edition e("US");
    USUNITS u;
    // Either a colon or a semicolon separates feet from inches, and either side may be empty.
    // Inches above 11 are accepted and carried: "5:14" is 5 + 14/12 feet.
    struct Case {
        const char* text;
        double feet;
    } ok[] = {
        {"5:6 1/2", 5 + 6.5 / 12},
        {"5;6", 5.5},
        {"5:6", 5.5},
        {":6", 0.5},
        {"5:", 5},
        {"-5:6", -5.5},
        {"5.5", 5.5},
        {"5:6.5", 5 + 6.5 / 12},
        {"5:14", 5 + 14.0 / 12},
        {"  7  ", 7},
    };
    for (const auto& c : ok) {
        EXPECT_NEAR(u.CVIMP2DEC(c.text), c.feet, 1e-12) << c.text;
        EXPECT_EQ(u._XSIRC, 0) << c.text;
    }
    for (const char* bad : {"5:1/2", "5: 6 1/2", "5:6 1/0", "abc", "5:x", "5:6 1/", "5:6 a/2", "1e3"}) {
        EXPECT_EQ(u.CVIMP2DEC(bad), 0) << bad;
        // A failed parse returns 0, which is also a valid length, so only _XSIRC tells the two
        // apart.
        EXPECT_EQ(u._XSIRC, -1) << bad;
    }
    EXPECT_EQ(u.VAL("5:6 1/0"), 0);
    EXPECT_EQ(u.STR2DEC("5:6 1/2"), "5.541667");
    EXPECT_EQ(u.STR2DEC("garbage"), "0.000000");
    EXPECT_EQ(u.STR(12.5), "12:6");
    EXPECT_EQ(u.STR2IMP("12.5"), "12:6");
}

TEST(UsUnits, PlainAndMetricModes) {
    {
        Edition e("DE");
        USUNITS u;
        EXPECT_EQ(u.CVIMP2DEC("5:6"), 5);  // just the leading number
        EXPECT_EQ(u._XSIRC, 0);
        EXPECT_EQ(u.STR2DEC("5:6"), "5:6");
        EXPECT_EQ(u.STR2IMP("2.50"), "2.50");
        EXPECT_EQ(u.STR(2.5, 8, 2), "    2.50");
        // A width alone gives whole units; neither gives two decimals.
        EXPECT_EQ(u.STR(2.7, 4), "   3");
        EXPECT_EQ(u.STR(2.5), "2.50");
        EXPECT_DOUBLE_EQ(u.VAL("2.5"), 2.5);
    }
    {
        Edition e("US", true);
        USUNITS u;
        // In metric mode the text is in metres and the result in feet: 0.3048 m is one foot.
        EXPECT_NEAR(u.VAL("0.3048"), 1.0, 1e-12);
        EXPECT_EQ(u.STR2DEC("0.3048"), "1.000000");
        // The conversion back to metres happens only when the last argument is true; otherwise the
        // text is returned unchanged.
        EXPECT_EQ(u.STR2IMP("10", std::nullopt, std::nullopt, true), "3.048");
        EXPECT_EQ(u.STR2IMP("10"), "10");
        EXPECT_EQ(u.STR2DEC("1000000"), "3280839.895013");  // wider than 12, never asterisks
    }
}

TEST(UsUnits, MetreFootConstants) {
    USUNITS u;
    EXPECT_DOUBLE_EQ(u.METERS2FEET(1), 3.280839895);
    // The two factors are not exact inverses: 3.280839895 * 0.3048 is 0.999999999996, so a round
    // trip loses a little and must not be compared for equality.
    EXPECT_NEAR(u.FEET2METERS(u.METERS2FEET(1)), 0.999999999996, 1e-13);
    EXPECT_NE(u.FEET2METERS(u.METERS2FEET(1)), 1.0);
}

TEST(UsUnits, UnitCaptionNamesTheShownUnit) {
    struct Case {
        const char* edition;
        bool usMetric;
        const char* caption;
        const char* expected;
    };
    // Only imperial mode changes a caption. It replaces every "[m]", even twice in one text, and
    // leaves "[mm]" alone.
    for (const Case& c :
         {Case{"DE", false, "Hoehe [m]:", "Hoehe [m]:"}, Case{"UK", false, "Height [m]:", "Height [m]:"},
          Case{"US", true, "Height [m]:", "Height [m]:"},
          Case{"US", false, "Start height [m]: ", "Start height [ft:in]: "},
          Case{"US", false, "Leuchtenabh.[m]:", "Leuchtenabh.[ft:in]:"},
          Case{"US", false, "[m] bis [m]", "[ft:in] bis [ft:in]"}, Case{"US", false, "Breite [mm]:", "Breite [mm]:"},
          Case{"US", false, "", ""}}) {
        Edition e(c.edition, c.usMetric);
        EXPECT_EQ(USUNITS().UNITCAPTION(c.caption), c.expected) << c.edition << " " << c.caption;
    }
}
