/*
 * Checks points, lines, angles, distances, areas and region tests against values worked out by
 * hand. Points go to text and back, lines are brought to a normal form and intersected, and the
 * free functions take points or, for regions, point texts. No test leaves state behind for
 * another, so they can run in any order. Results are compared exactly except where rounding calls
 * for a tolerance.
 */
#include "common/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tamo::common;

namespace {

constexpr double kPi = 3.141592653589793;

OXGPOINT3D pt(double x, double y, double z = 0.0) { return OXGPOINT3D(x, y, z); }

}  // namespace

TEST(GeometryPointText, WritesPlainDecimalsJoinedByCommas) {
    EXPECT_EQ(pt(1, 2.5, -3).ASSTRING(), "1,2.5,-3");
    EXPECT_EQ(pt(1, 2.5, -3).ASSTRING2D(), "1,2.5");
    EXPECT_EQ(pt(0, -0.0, 0).ASSTRING(), "0,0,0");
    // No exponent form: the reader knows only sign, digits and ".".
    EXPECT_EQ(pt(1e20, 1e-5, 0).ASSTRING(), "100000000000000000000,0.00001,0");
}

TEST(GeometryPointText, RoundTripsThreeAndTwoCoordinates) {
    // Fractions with no exact binary form sit beside very small and very large values, so a text
    // with too few digits fails here.
    const double values[] = {0.1, -1234.5678, 1.0 / 3.0, 1e-7, 12345678901.25, 1e21};
    for (double v : values) {
        OXGPOINT3D p(v, -v, v * 2);
        OXGPOINT3D q(9, 9, 9);
        EXPECT_TRUE(q.FROMSTRING(p.ASSTRING()));
        EXPECT_TRUE(q.POINTEQUAL(p)) << p.ASSTRING();

        // Starting from 9 in each coordinate shows that a text of two coordinates sets z to 0
        // instead of leaving the old height.
        OXGPOINT3D r(9, 9, 9);
        r.FROMSTRING(p.ASSTRING2D());
        EXPECT_EQ(r.X(), v);
        EXPECT_EQ(r.Y(), -v);
        EXPECT_EQ(r.Z(), 0.0);
    }
}

TEST(GeometryPointText, FromStringCases) {
    struct Case {
        const char* text;
        double x, y, z;
    } cases[] = {
        {"", 0, 0, 0},
        {"1,,2", 1, 2, 0},  // empty field dropped
        {",,5,", 5, 0, 0},
        {"abc,2,3", 0, 2, 3},  // no leading number
        {" 12.5mm,-3,+4", 12.5, -3, 4},
        {"1.2.3,4", 1.2, 4, 0},  // at most one "."
        {"1,2,3,4,5", 1, 2, 3},  // further words ignored
        {"-.5,.25", -0.5, 0.25, 0},
    };
    for (const auto& c : cases) {
        // The point starts at 7,7,7, so a coordinate the text lacks must be reset to 0. FROMSTRING
        // returns true even for the empty text and for a word without a number.
        OXGPOINT3D p(7, 7, 7);
        EXPECT_TRUE(p.FROMSTRING(c.text));
        EXPECT_EQ(p.X(), c.x) << c.text;
        EXPECT_EQ(p.Y(), c.y) << c.text;
        EXPECT_EQ(p.Z(), c.z) << c.text;
    }
}

TEST(GeometryPoint, CopiesAndComparesItsThreeCoordinates) {
    const OXGPOINT3D a(1, 2, 3);
    OXGPOINT3D b;
    b.FROMPOINT(a);
    EXPECT_TRUE(b.POINTEQUAL(a));
    EXPECT_FALSE(b.POINTEQUAL(pt(1, 2, 4)));
    EXPECT_EQ(pt(0, 0, 0).DISTANCE(pt(3, 4, 100)), 5.0);
}

TEST(GeometryLine, NormalForm) {
    // A line only 0.03 long counts as having no direction: its coefficients are 0 and GETHN
    // answers false.
    OXGLINE shortLine(pt(0, 0), pt(0.03, 0));
    EXPECT_EQ(shortLine._XFA, 0.0);
    EXPECT_EQ(shortLine._XFB, 0.0);
    EXPECT_EQ(shortLine._XFC, 0.0);
    EXPECT_FALSE(shortLine.GETHN());

    OXGLINE horizontal(pt(0, 0), pt(1, 0));
    EXPECT_TRUE(horizontal.GETHN());
    EXPECT_EQ(horizontal._XFA, 0.0);
    EXPECT_EQ(horizontal._XFB, 1.0);
    // The coefficients satisfy _XFA * x + _XFB * y = _XFC; here 0 * x + 1 * y = 0 is the x axis.
    EXPECT_EQ(horizontal._XFC, 0.0);

    OXGLINE vertical(pt(0, 0), pt(0, 1));
    EXPECT_EQ(vertical._XFA, 1.0);
    EXPECT_EQ(vertical._XFB, 0.0);
    EXPECT_EQ(vertical._XFC, 0.0);

    // Reversed direction gives the same normal.
    OXGLINE back(pt(1, 5), pt(1, 2));
    EXPECT_EQ(back._XFA, 1.0);
    EXPECT_EQ(back._XFB, 0.0);
    EXPECT_EQ(back._XFC, 1.0);
}

TEST(GeometryLine, IntersectionWithinTheOtherSegment) {
    OXGLINE base(pt(0, 0), pt(10, 0));
    auto hit = base.INTERS(OXGLINE(pt(5, -1), pt(5, 1)));
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(hit->POINTEQUAL(pt(5, 0, 0)));

    // y = 0 lies below both ends of the other line.
    EXPECT_FALSE(base.INTERS(OXGLINE(pt(5, 1), pt(5, 3))).has_value());
    // An end of the other segment counts.
    EXPECT_TRUE(base.INTERS(OXGLINE(pt(5, 0), pt(5, 3))).has_value());
}

TEST(GeometryLine, SegmentFlagAlsoLimitsThisLine) {
    OXGLINE base(pt(0, 0), pt(10, 0));
    // This line crosses y = 0 at x = 15, past the end of base at x = 10, so the answer turns on
    // the flag alone.
    OXGLINE beyond(pt(15, -1), pt(15, 1));
    // Without the flag this line counts as infinite.
    auto hit = base.INTERS(beyond);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(hit->POINTEQUAL(pt(15, 0)));
    EXPECT_FALSE(base.INTERS(beyond, true).has_value());
    EXPECT_TRUE(base.INTERS(OXGLINE(pt(5, -1), pt(5, 1)), true).has_value());

    // The candidate has height 0, so a raised line never passes the flag.
    OXGLINE raised(pt(0, 0, 3), pt(10, 0, 3));
    EXPECT_TRUE(raised.INTERS(OXGLINE(pt(5, -1), pt(5, 1))).has_value());
    EXPECT_FALSE(raised.INTERS(OXGLINE(pt(5, -1), pt(5, 1)), true).has_value());
}

TEST(GeometryLine, NearlyParallelAndDegenerateGiveNoPoint) {
    OXGLINE base(pt(0, 0), pt(1000, 0));
    // sin(angle) = 0.00005 < 0.0001
    OXGLINE flat(pt(0, 1), pt(1000, 1.05));
    EXPECT_FALSE(base.INTERS(flat).has_value());
    OXGLINE degenerate(pt(3, 3), pt(3, 3));
    EXPECT_FALSE(base.INTERS(degenerate).has_value());
    // A line of zero length has no direction, so it gives no point on either side of the call.
    EXPECT_FALSE(degenerate.INTERS(base).has_value());
}

// For the line from (0,0) to (10,0) the cross product is ten times the point's offset: 0.5 gives 5
// and passes, 1 gives 10 and fails, so the limit itself is excluded.
TEST(GeometryPointOnLine, Cases) {
    struct Case {
        OXGPOINT3D s, e, p;
        bool expected;
    } cases[] = {
        {pt(0, 0), pt(10, 0), pt(5, 0.5), true},                                                 // within the tolerance
        {pt(0, 0), pt(10, 0), pt(5, 1), false},                                                  // |cross| = m
        {pt(0, 0), pt(10, 0), pt(11, 0), false},        {pt(0, 0), pt(10, 0), pt(10, 0), true},  // end included
        {pt(0, 0), pt(10, 0), pt(5, 0, 1), false},                                               // other height
        {pt(0, 0, 1), pt(10, 0, 1), pt(5, 0, 1), true}, {pt(2, 2), pt(2, 2), pt(2, 2), false},   // zero length
        {pt(0, 0), pt(0, 10), pt(0.5, 5), true},        {pt(0, 0), pt(0, 10), pt(0, -0.1), false},
        {pt(0, 0), pt(0, 10), pt(0, 0), true},  // start of an upright line included
    };
    for (const auto& c : cases) EXPECT_EQ(OXGPOINTONLINE(c.s, c.e, c.p), c.expected) << c.p.ASSTRING();
}

// Directions to the right of the start lie between -90 and 90 degrees, those to the left run on
// towards 270: (1,-1) gives -45 and (-1,-1) gives 225. Straight down counts as 270, not -90.
TEST(GeometryAngles, DirectionAngle) {
    EXPECT_DOUBLE_EQ(OXGANGLE2D(pt(0, 0), pt(1, -1)), -kPi / 4);
    EXPECT_EQ(OXGANGLE2D(pt(0, 0), pt(0, -1)), OXGRAD(270));
    EXPECT_DOUBLE_EQ(OXGANGLE2D(pt(0, 0), pt(0, -1)), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(OXGANGLE2D(pt(0, 0), pt(-1, -1)), 5 * kPi / 4);
    EXPECT_EQ(OXGANGLE2D(pt(4, 4), pt(4, 4)), 0.0);
    EXPECT_EQ(OXGANGLE2D(pt(0, 0), pt(0, 1)), OXGRAD(90));
    EXPECT_EQ(OXGANGLE2D(pt(0, 0), pt(-1, 0)), OXGRAD(180));
    EXPECT_EQ(OXGANGLE2D(pt(0, 0), pt(1, 0)), 0.0);
}

TEST(GeometryAngles, ElevationAngle) {
    EXPECT_DOUBLE_EQ(OXGANGLE3D(pt(0, 0, 0), pt(0, 0, 5)), kPi / 2);
    // Straight down gives 270 degrees, yet a sloping descent, as in the last case here, gives a
    // negative angle.
    EXPECT_DOUBLE_EQ(OXGANGLE3D(pt(0, 0, 5), pt(0, 0, 0)), 3 * kPi / 2);
    EXPECT_EQ(OXGANGLE3D(pt(0, 0, 2), pt(3, 4, 2)), 0.0);
    EXPECT_DOUBLE_EQ(OXGANGLE3D(pt(0, 0, 0), pt(3, 4, 5)), kPi / 4);
    EXPECT_DOUBLE_EQ(OXGANGLE3D(pt(0, 0, 5), pt(3, 4, 0)), -kPi / 4);
}

TEST(GeometryAngles, Conversions) {
    EXPECT_EQ(OXGRAD(180), kPi);
    // Above 180 degrees one turn is taken off, so 270 becomes -90 while 180 stays; 600 becomes 240
    // and not -120.
    EXPECT_DOUBLE_EQ(OXGGRAD(3 * kPi / 2), -90.0);
    EXPECT_EQ(OXGGRAD(kPi), 180.0);
    EXPECT_DOUBLE_EQ(OXGGRAD(kPi / 2), 90.0);
    // Only one turn is taken off.
    EXPECT_DOUBLE_EQ(OXGGRAD(OXGRAD(600)), 240.0);
}

TEST(GeometryDistance, PlainAndLegs) {
    // With true the legs are added, 3 + 4 = 7 instead of 5; in space that is 3 + 4 + 12 = 19
    // instead of 13.
    EXPECT_EQ(OXGDISTANCE2D(pt(0, 0), pt(3, 4), true), 7.0);
    EXPECT_EQ(OXGDISTANCE2D(pt(0, 0), pt(3, 4), false), 5.0);
    EXPECT_EQ(OXGDISTANCE3D(pt(0, 0, 0), pt(3, 4, 12), false), 13.0);
    EXPECT_EQ(OXGDISTANCE3D(pt(0, 0, 0), pt(3, 4, 12), true), 19.0);
    EXPECT_EQ(OXGDISTANCE2D(pt(1, 1, 0), pt(1, 1, 50)), 0.0);
}

TEST(GeometryPolar, PointAtDistanceAndAngle) {
    OXGPOINT3D p = OXGPOLAR2D(pt(1, 2, 7), 2.0, kPi / 2);
    // cos(pi/2) is not exactly 0 in floating point, so x needs a tolerance. The start's height of
    // 7 is not carried over.
    EXPECT_NEAR(p.X(), 1.0, 1e-15);
    EXPECT_EQ(p.Y(), 4.0);
    EXPECT_EQ(p.Z(), 0.0);
}

TEST(GeometryArea, OpenAndClosedOutlines) {
    // A closed outline gives 4 * 3 / 2 = 6 in either turning direction; one that does not repeat
    // its first point gives 0.
    EXPECT_EQ(OXGAREA({pt(0, 0), pt(4, 0), pt(4, 3), pt(0, 0)}), 6.0);
    EXPECT_EQ(OXGAREA({pt(0, 0), pt(4, 3), pt(4, 0), pt(0, 0)}), 6.0);
    EXPECT_EQ(OXGAREA({pt(0, 0), pt(4, 0), pt(4, 3)}), 0.0);
    EXPECT_EQ(OXGAREA({pt(1, 1)}), 0.0);
    EXPECT_EQ(OXGAREA({}), 0.0);
}

TEST(GeometryRegion, EmptyRangeIsOutside) {
    EXPECT_FALSE(OXGPOINTINREGION("1,1,0", {}, 2));
    EXPECT_FALSE(OXGPOINTINREGION("1,1,0", {"0,0,0", "4,0,0"}, 2));
    EXPECT_FALSE(OXGPOINTINREGION("1,1,0", {"0,0,0"}, 1));
}

TEST(GeometryRegion, PolygonFromFirstIndexWithoutTheLastElement) {
    // Elements 2..4 form the triangle (0,0) (10,0) (10,10); the last element
    // would make it the full square.
    const std::vector<std::string> texts = {"5,5,0", "0,0,0", "10,0,0", "10,10,0", "0,10,0"};
    EXPECT_TRUE(OXGPOINTINREGION("8,2,0", texts, 2));
    EXPECT_FALSE(OXGPOINTINREGION("2,8,0", texts, 2));
    EXPECT_FALSE(OXGPOINTINREGION("20,2,0", texts, 2));
    const std::vector<std::string> square = {"0,0,0", "10,0,0", "10,10,0", "0,10,0", "0,0,0"};
    // The element left out here is the repeated first corner, so the whole square remains and
    // (2,8) is inside.
    EXPECT_TRUE(OXGPOINTINREGION("2,8,0", square, 1));
}
