/*
 * Checks how UKPHASE.INITDATA splits a designation such as "12L2" into way number, phase text and
 * phase. The second test installs a US settings object program-wide, under which the same kinds of
 * names yield no phase.
 */
#include <gtest/gtest.h>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "app/values/ukphase.h"

using tamo::app::UKPHASE;

TEST(UkPhase, DesignationTable) {
    // "12L2" gives way "12", text "L2" and phase "Y": L1, L2 and L3 stand for R, Y and B and set
    // _XLEN. All three phases together give "3". Lower case is not recognised, as "3r" shows.
    struct Case {
        const char* name;
        const char* phase;
        const char* literal;
        const char* way;
        bool en;
    } cases[] = {
        {"3R", "R", "R", "3", false},          {"12L2", "Y", "L2", "12", true},
        {"4RYB", "3", "RYB", "4", false},      {"7L1L2L3", "3", "L1L2L3", "7", true},
        {"2L1,2,3", "3", "L1,2,3", "2", true}, {"9L3", "B", "L3", "9", true},
        {"5B", "B", "B", "5", false},          {"11L1", "R", "L1", "11", true},
        {"A5R", "R", "R", "5", false},         {"R", "R", "R", "", false},
        {"  8Y  ", "Y", "Y", "8", false},      {"SPARE", "None", "", "", false},
        {"3r", "None", "", "", false},         {"", "None", "", "", false},
    };
    for (const auto& c : cases) {
        UKPHASE p;
        p.INITDATA(c.name);
        EXPECT_EQ(p._XCPHASE, c.phase) << c.name;
        EXPECT_EQ(p._XCPHASELITERAL, c.literal) << c.name;
        EXPECT_EQ(p._XCWAY, c.way) << c.name;
        EXPECT_EQ(p._XLEN, c.en) << c.name;
        EXPECT_EQ(p.IS1P(), std::string(c.phase) == "R" || std::string(c.phase) == "Y" || std::string(c.phase) == "B")
            << c.name;
    }
    UKPHASE p;
    p.INITDATA("  8Y  ");
    EXPECT_EQ(p._XCLINE, "8Y");
}

TEST(UkPhase, UsEditionFindsNoPhase) {
    tamo::app::OYSETUP setup("MVLT.INI", "NET");
    setup.CLICENSE("US");
    tamo::app::setAppObject(&setup);
    for (const char* name : {"3R", "12L2", "4RYB", "2L1,2,3"}) {
        UKPHASE p;
        p.INITDATA(name);
        EXPECT_EQ(p._XCPHASE, "None") << name;
        EXPECT_EQ(p._XCWAY, "") << name;
        EXPECT_FALSE(p._XLEN) << name;
        EXPECT_FALSE(p.IS1P());
    }
    // The settings object is local, so the global pointer must be cleared before it goes away.
    tamo::app::setAppObject(nullptr);
}
