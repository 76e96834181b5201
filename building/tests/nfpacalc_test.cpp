/*
 * Pins the numbers NFPACALC gives for detector layouts. CALC turns the listed spacing and the room
 * height into a reduction factor, areas and side limits; CALCITEMS then needs those limits and the
 * room's extents to count the detectors of a square and an optimised layout. The outline takes a
 * path of its own, from GETRPFROMPARAMETERS to CALCROOMAREA, and does not need CALC. Inputs and
 * results are public fields, so a test has to keep to this order itself.
 */
#include "building/nfpacalc.h"
#include "objects/oxiobject.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>

namespace tamo::building {
namespace {

using common::OXGPOINT3D;

double r6(double v) { return std::round(v * 1e6) / 1e6; }

TEST(NfpaCalc, HeightBands) {
    // The heights sit on the edges of the bands: 3.05 still gives 1.00 and 3.06 already 0.91; 9.14
    // is still accepted and 9.15 no longer is.
    struct Case {
        double height;
        bool ok;
        double factor;
    } cases[] = {{3.05, true, 1.00}, {3.06, true, 0.91}, {9.14, true, 0.34}, {4.0, true, 0.84},
                 {9.15, false, 0},   {0, false, 0},      {-1, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // A new engine for each case: a failed CALC does not clear earlier results, so the zeros
        // expected below are the initial values.
        NFPACALC e;
        e._XFSPACING = 9.1;
        e._XFHEIGHT = c.height;
        EXPECT_EQ(e.CALC(), c.ok);
        EXPECT_NEAR(e._XFAREA, 82.81, 1e-9);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(e._XFREDUCE, c.factor);
            EXPECT_TRUE(e._XCERRMSG.empty());
        } else {
            EXPECT_EQ(e._XCERRMSG, "Undefinierte Raumhöhe.");
            EXPECT_EQ(e._XFREDUCE, 0.0);
            EXPECT_EQ(e._XFMAXSIZE, 0.0);
        }
    }
}

TEST(NfpaCalc, LimitsAndOtherSide) {
    NFPACALC e;
    e._XFSPACING = 9.1;
    e._XFHEIGHT = 3.0;
    ASSERT_TRUE(e.CALC());
    EXPECT_NEAR(e._XFAREA, 82.81, 1e-9);
    EXPECT_DOUBLE_EQ(e._XFREDUCE, 1.0);
    EXPECT_NEAR(e._XFREDUCEDSPACING, 9.1, 1e-12);
    EXPECT_NEAR(e._XFREDUCEDAREA, 82.81, 1e-9);
    EXPECT_EQ(r6(e._XFMAXSIZE), 12.611957);
    EXPECT_EQ(e._XFMINSIZE, 0.5);
    // The sides follow a right triangle with _XFMAXSIZE as its hypotenuse: 12.611957² - 9.1² is
    // 76.2515, whose root is 8.732208. For the largest side itself the other would shrink to 0 and
    // is held at the minimum of 0.5.
    const struct {
        double side, other;
    } sides[] = {{0.5, 12.602041}, {9.1, 8.732208}, {12.611957, 0.5}, {13, 3.152547}};
    for (const auto& s : sides) EXPECT_EQ(r6(e.OTHERSIDE(s.side)), s.other) << s.side;

    // A failed lookup keeps the last good results but the listed area.
    e._XFHEIGHT = 4.0;
    ASSERT_TRUE(e.CALC());
    // The factor for 4.0 is 0.84: 9.1 * 0.84 = 7.644, squared 58.430736. The largest side shrinks
    // by the same factor, from 12.611957 to 10.594044.
    EXPECT_NEAR(e._XFREDUCEDSPACING, 7.644, 1e-12);
    EXPECT_EQ(r6(e._XFREDUCEDAREA), 58.430736);
    EXPECT_EQ(r6(e._XFMAXSIZE), 10.594044);
    e._XFSPACING = 5;
    e._XFHEIGHT = 10;
    EXPECT_FALSE(e.CALC());
    EXPECT_EQ(e._XFAREA, 25.0);
    EXPECT_EQ(r6(e._XFMAXSIZE), 10.594044);
}

TEST(NfpaCalc, SquareAndOptimisedLayouts) {
    struct Case {
        double x, y;
        // sx and sy count the square layout, ox and oy the optimised one; -1 leaves a value
        // unchecked. For 20 by 5, 20 / 9.1 = 2.2 rounds up to 3 and 5 / 9.1 up to 1.
        long sx, sy, ox, oy;
        double oxSide;  // 0: the square side
    } cases[] = {
        {20, 5, 3, 1, 2, 1, -1},
        {20, 20, 3, 3, -1, -1, -1},
        // Every candidate needs more detectors than the square: the square stays.
        {9.1, 9.1, 1, 1, 1, 1, 0},
        // Equal counts: the optimised candidate (the largest X side with one detector) stays.
        {8, 8, 1, 1, 1, 1, 12.611957 - 2.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{:f}", c.x) + " x " + fmt::format("{:f}", c.y));
        NFPACALC e;
        e._XFSPACING = 9.1;
        e._XFHEIGHT = 3.0;
        ASSERT_TRUE(e.CALC());
        e._XFROOMX = c.x;
        e._XFROOMY = c.y;
        e.CALCITEMS();
        EXPECT_EQ(e._XIITEMSX, c.sx);
        EXPECT_EQ(e._XIITEMSY, c.sy);
        EXPECT_NEAR(e._XFSIZEX, 9.1, 1e-12);
        EXPECT_NEAR(e._XFSIZEY, 9.1, 1e-12);
        if (c.ox > 0) {
            EXPECT_EQ(e._XIITEMSXOPTIMIZED, c.ox);
            EXPECT_EQ(e._XIITEMSYOPTIMIZED, c.oy);
        }
        if (c.oxSide == 0) {
            EXPECT_NEAR(e._XFSIZEXOPTIMIZED, 9.1, 1e-12);
            EXPECT_NEAR(e._XFSIZEYOPTIMIZED, 9.1, 1e-12);
        } else if (c.oxSide > 0) {
            // In the 8 by 8 room Y must reach 8, which allows an X of about 9.75 at most. Going
            // down from 12.611957 in tenths, 9.711957 is the first side below that, hence the 2.9
            // taken off in the table.
            EXPECT_EQ(r6(e._XFSIZEXOPTIMIZED), r6(c.oxSide));
            EXPECT_DOUBLE_EQ(e._XFSIZEYOPTIMIZED, e.OTHERSIDE(e._XFSIZEXOPTIMIZED));
        }
        // Every side from the largest down to 0.5 m in steps of 0.1 m, then the exchanged one.
        ASSERT_EQ(e.candidates().size(), 123u);
        // From 12.611957 down to 0.5 there are 122 sides, as 12.111957 / 0.1 is 121.1 and the
        // start counts too; the exchanged one makes 123.
        EXPECT_DOUBLE_EQ(e.candidates().back().y, e._XFMAXSIZE);
    }
}

TEST(NfpaCalc, TwentyByTwentyIsPinned) {
    NFPACALC e;
    e._XFSPACING = 9.1;
    e._XFHEIGHT = 3.0;
    ASSERT_TRUE(e.CALC());
    e._XFROOMX = 20;
    e._XFROOMY = 20;
    e.CALCITEMS();
    EXPECT_EQ(e._XIITEMSX * e._XIITEMSY, 9);
    // Only the product is pinned, so 2 by 3 and 3 by 2 both pass.
    EXPECT_EQ(e._XIITEMSXOPTIMIZED * e._XIITEMSYOPTIMIZED, 6);
}

TEST(NfpaCalc, OutlineFromParametersAndArea) {
    const auto p = [](double x, double y) { return OXGPOINT3D(x, y, 0).ASSTRING(); };
    NFPACALC open;
    open.GETRPFROMPARAMETERS({"20", "5", "010101", p(0, 0), p(20000, 0), p(20000, 4000), p(0, 4000)});
    ASSERT_EQ(open._XAROOMPOINTS.size(), 5u);
    EXPECT_TRUE(open._XAROOMPOINTS.back().POINTEQUAL(open._XAROOMPOINTS.front()));
    open.CALCROOMAREA();
    // The area comes from the outline, not from the extents.
    EXPECT_NEAR(std::fabs(open._XFROOMAREAM), 80.0, 1e-9);

    NFPACALC closed;
    // An outline that already ends on its first point gets no second closing point. A single point
    // is not doubled either, and its area is 0.
    closed.GETRPFROMPARAMETERS({"", "", "", p(0, 0), p(1000, 0), p(1000, 1000), p(0, 0)});
    EXPECT_EQ(closed._XAROOMPOINTS.size(), 4u);
    NFPACALC one;
    one.GETRPFROMPARAMETERS({"", "", "", "5,5,0"});
    EXPECT_EQ(one._XAROOMPOINTS.size(), 1u);
    one.CALCROOMAREA();
    EXPECT_EQ(one._XFROOMAREA, 0.0);
}

TEST(NfpaCalc, RoomAreaIsSquareMetresInEveryEdition) {
    // A 20 m by 5 m room drawn in millimetres, and in feet as the US drawing
    // settings hold it (one drawing unit one foot).
    struct Case {
        bool feet;
        double scale, factor, x, y, squareMetres;
    };
    // All three are the same room. In feet it measures 65.617 by 16.404, which is 1076.39 square
    // feet or 100 square metres; at scale 100 a unit stands for 0.1 m, so 200 by 50 is again 20 by
    // 5 metres.
    const Case cases[] = {{false, 1, 1, 20000, 5000, 100.0},
                          {true, 50, 0.05, 20 / 0.3048, 5 / 0.3048, 100.0},
                          {false, 100, 1, 200, 50, 100.0}};
    const auto p = [](double x, double y) { return OXGPOINT3D(x, y, 0).ASSTRING(); };
    for (const Case& c : cases) {
        objects::OXIOBJECTSETTINGS settings;
        settings._XFSCALE = c.scale;
        settings._XFSCALEFACTOR = c.factor;
        NFPACALC e;
        e._XLFEETDRAWING = c.feet;
        // The engine only borrows the settings; they are declared before it and so outlive it.
        e._XOSETTINGS = &settings;
        e.GETRPFROMPARAMETERS({"20", "5", "010101", p(0, 0), p(c.x, 0), p(c.x, c.y), p(0, c.y)});
        e.CALCROOMAREA();
        EXPECT_NEAR(std::fabs(e._XFROOMAREAM), c.squareMetres, 1e-6) << c.feet << " " << c.scale;
    }
}

}  // namespace
}  // namespace tamo::building
