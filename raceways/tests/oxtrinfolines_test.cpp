// Info lines of generated parts: end points per connector, the continue
// point the route goes on from, stored lines placed at the insertion point,
// and copies that own their points.
#include "raceways/tests/searchfixture.h"

using namespace tamo;
using namespace tamo::raceways;
using namespace search_test;

namespace {

// Builds a connector from its angle and slope in degrees, its distance from the insertion point
// and its width. The defaults stand for the plain case, level and 300 wide, so a test names a
// slope or width only where it matters.
OXTRNODECONNECTOR infoConnector(double angle, double offset, double slope = 0, double width = 300) {
    OXTRNODECONNECTOR c;
    c._XFANGLE = angle;
    c._XFOFFSET = offset;
    c._XFSLOPE = slope;
    c._XFWIDTH = width;
    return c;
}

// Compares axis by axis with a tolerance, because the end points come out of sine and cosine and
// are not exact. The text names the table case in a failure message.
void infoNear(const OXGPOINT3D& p, const OXGPOINT3D& q, const std::string& what) {
    EXPECT_NEAR(p._XFX, q._XFX, 1e-9) << what;
    EXPECT_NEAR(p._XFY, q._XFY, 1e-9) << what;
    EXPECT_NEAR(p._XFZ, q._XFZ, 1e-9) << what;
}

class InfoLines : public SearchEnv {};

// The part has two connectors on purpose: without the flag they would yield two lines and a
// continue point. The flag has to win over them, and the call still answers true, so skipping is
// no failure.
TEST_F(InfoLines, PartWithoutInfoLinesLeavesTheFittingAsItIs) {
    OXTRDBGEN engine(folders());
    OXTRDEVICE part;
    part._XLNOINFOLINES = true;
    part._XACONNECTORS = {infoConnector(0, 1), infoConnector(180, 1)};
    // Run with and without a line already on the fitting, to show that nothing is appended and
    // also that nothing is cleared.
    for (bool withLine : {false, true}) {
        RWFITTING fitting;
        if (withLine) fitting._XAINFOLINES.emplace_back(OXGPOINT3D(1, 2, 3), OXGPOINT3D(4, 5, 6));
        // Arbitrary marks, each different, so that a write to one of the four continue fields
        // shows up below.
        fitting._XCCONTINUEPOINT = "7,7,7";
        fitting._XFCONTINUEANGLE = 33;
        fitting._XFVERTICALCONTINUEANGLE = 44;
        fitting._XICONTINUELINE = 5;
        EXPECT_TRUE(engine.BUILDINFOLINES(part, fitting));
        ASSERT_EQ(fitting._XAINFOLINES.size(), withLine ? 1u : 0u);
        if (withLine) {
            EXPECT_EQ(fitting._XAINFOLINES[0]._XOLINE._XOP2.ASSTRING(), "4,5,6");
        }
        EXPECT_EQ(fitting._XCCONTINUEPOINT, "7,7,7");
        EXPECT_EQ(fitting._XFCONTINUEANGLE, 33);
        EXPECT_EQ(fitting._XFVERTICALCONTINUEANGLE, 44);
        EXPECT_EQ(fitting._XICONTINUELINE, 5);
    }
}

// The end point of each connector, with the kinds and offsets of its line.
TEST_F(InfoLines, EndPointsPerConnector) {
    const double c30 = std::cos(kSearchPi / 6), s30 = std::sin(kSearchPi / 6);
    // One part and the lines expected from it. The size of ends is also the expected number of
    // lines, one per connector.
    struct Case {
        const char* what;
        std::vector<OXTRNODECONNECTOR> connectors;
        double insertAngle, slope;
        // The id selects the special treatment of hinges (in upper or lower case) and reducers.
        // The cut point replaces the ends only together with the segment class: 12,20,5 less the
        // insertion point 10,20,5 gives 2,0,0 for both connectors, whatever their own offset of 3
        // and their angle.
        std::string id, ifc, cut;
        std::vector<OXGPOINT3D> ends;  // relative to the insertion point 10,20,5
        std::vector<double> offsets;   // of the first line
    };
    // The insertion angle is added to the connector's angle: 0 + 90 with offset 1 ends at 0,1,0,
    // and 90 + 90 with offset 2 ends at -2,0,0. For slopes the sign depends on the connector: a
    // level one on a part sloped 30 falls by sin 30, while 10 on the part and 20 on the connector
    // rise by sin 30. A hinge takes the connector's slope alone, so 10 on the part changes
    // nothing.
    const std::vector<Case> cases = {
        {"bend, level, turned by 90",
         {infoConnector(0, 1), infoConnector(90, 2)},
         90,
         0,
         "BEND_90",
         "",
         "",
         {{0, 1, 0}, {-2, 0, 0}},
         {100, 200}},
        {"part sloped 30, level connector: falls",
         {infoConnector(0, 1)},
         0,
         30,
         "BEND",
         "",
         "",
         {{c30, 0, -s30}},
         {100, 200}},
        {"part sloped 10, connector 20: rises by the sum",
         {infoConnector(0, 1, 20)},
         0,
         10,
         "BEND",
         "",
         "",
         {{c30, 0, s30}},
         {100, 200}},
        {"hinge: the connector's slope alone",
         {infoConnector(0, 1, 30)},
         0,
         10,
         "HINGE_VAR_1",
         "",
         "",
         {{c30, 0, s30}},
         {100, 200}},
        {"hinge, level connector: the part's slope ignored",
         {infoConnector(0, 1)},
         0,
         30,
         "hinge_var",
         "",
         "",
         {{1, 0, 0}},
         {100, 200}},
        {"straight with a cut point",
         {infoConnector(0, 3), infoConnector(180, 3)},
         0,
         0,
         "STRAIGHT",
         "IfcCableCarrierSegmentType",
         "12,20,5",
         {{2, 0, 0}, {2, 0, 0}},
         {100, 200}},
        {"fitting with a cut point keeps its ends",
         {infoConnector(0, 3)},
         0,
         0,
         "BEND",
         "IfcCableCarrierFittingType",
         "12,20,5",
         {{3, 0, 0}},
         {100, 200}},
        {"reducer: half its connector width",
         {infoConnector(0, 1, 0, 300), infoConnector(180, 1, 0, 200)},
         0,
         0,
         "RED_300_200",
         "",
         "",
         {{1, 0, 0}, {-1, 0, 0}},
         {150, 150}},
    };
    for (const Case& c : cases) {
        // A fresh engine, part and fitting per case, so no case can lean on what an earlier one
        // left behind.
        OXTRDBGEN engine(folders());
        OXTRDEVICE part;
        part._XACONNECTORS = c.connectors;
        part._XFINSERTANGLE = c.insertAngle;
        part._XFSLOPE = c.slope;
        part._XCIDSTRING = c.id;
        part._XCIFCCLASS = c.ifc;
        part._XCCUTPOINT = c.cut;
        part._XITYPE = 200;
        part._XIMODELIN = 3;
        // Two different values, so that swapped offsets would be noticed. A reducer ignores them
        // and takes half the connector width on both sides, 300 / 2 = 150.
        part._XFOFFSET1IN = 100;
        part._XFOFFSET2IN = 200;
        RWFITTING fitting;
        // Away from the origin, so that an end point left relative to the part would fail.
        fitting._XCINSERTPOINT = "10,20,5";
        EXPECT_TRUE(engine.BUILDINFOLINES(part, fitting));
        // Has to stop the test on a mismatch, as the lines are indexed by the expected ends below.
        ASSERT_EQ(fitting._XAINFOLINES.size(), c.ends.size()) << c.what;
        for (std::size_t k = 0; k < c.ends.size(); ++k) {
            const OXTRINFOLINE& line = fitting._XAINFOLINES[k];
            infoNear(line._XOLINE._XOP1, {10, 20, 5}, c.what);
            infoNear(line._XOLINE._XOP2, {10 + c.ends[k]._XFX, 20 + c.ends[k]._XFY, 5 + c.ends[k]._XFZ}, c.what);
            EXPECT_EQ(line._XITYPE, 200) << c.what;
            EXPECT_EQ(line._XIMODEL, 3) << c.what;
        }
        EXPECT_EQ(fitting._XAINFOLINES[0]._XFOFFSET1, c.offsets[0]) << c.what;
        EXPECT_EQ(fitting._XAINFOLINES[0]._XFOFFSET2, c.offsets[1]) << c.what;
    }
    // The reducer's second line carries its own connector's width.
    OXTRDBGEN engine(folders());
    // The table checks the offsets of the first line only. Here the second connector is 200 wide
    // and must give 100, not the 150 of the first.
    OXTRDEVICE reducer;
    reducer._XCIDSTRING = "RED_300_200";
    reducer._XACONNECTORS = {infoConnector(0, 1, 0, 300), infoConnector(180, 1, 0, 200)};
    RWFITTING fitting;
    engine.BUILDINFOLINES(reducer, fitting);
    EXPECT_EQ(fitting._XAINFOLINES.at(1)._XFOFFSET1, 100);
    EXPECT_EQ(fitting._XAINFOLINES.at(1)._XFOFFSET2, 100);
}

// Where the route goes on: by the number of connectors, the orientation and
// the generation mode.
TEST_F(InfoLines, ContinuePointByTheNumberOfConnectors) {
    // The inputs come first, then the expected continue data. The line number counts from 1, and 0
    // means that no line was chosen.
    struct Case {
        const char* what;
        std::vector<OXTRNODECONNECTOR> connectors;
        int mode;
        int orientation;
        double fittingAngle;
        std::string startPoint;
        double earlierContinueAngle;
        // continue point, angle, vertical angle, line
        std::string point;
        double angle, vertical;
        int line;
    };
    const auto two = std::vector<OXTRNODECONNECTOR>{infoConnector(0, 1), infoConnector(180, 1)};
    const auto tee = std::vector<OXTRNODECONNECTOR>{infoConnector(0, 1), infoConnector(90, 1), infoConnector(180, 1)};
    const auto cross = std::vector<OXTRNODECONNECTOR>{infoConnector(0, 1), infoConnector(90, 1), infoConnector(180, 1),
                                                      infoConnector(270, 1)};
    // A sloped connector next to a level one, in both orders, so that mode 2 is seen to choose by
    // slope and not by position.
    const auto levelThenSloped = std::vector<OXTRNODECONNECTOR>{infoConnector(0, 1), infoConnector(180, 1, 45)};
    const auto slopedThenLevel = std::vector<OXTRNODECONNECTOR>{infoConnector(0, 1, 45), infoConnector(180, 1)};
    // Sine and cosine of 45 degrees: the sloped connector with offset 1 ends this far out and this
    // far up.
    const double r = std::sqrt(0.5);
    // With two connectors the route leaves by the one not at the start point, matched within 0.005
    // per axis: -1.004 still meets the end at -1, -1.006 does not, and then the second is taken.
    // The sloped exit gives the vertical angle 90 + 45 = 135. In mode 2 the earlier continue angle
    // decides between 0 and 180; 270 still gives 180, 271 gives 0. Tees and crosses look for the
    // connector lying in the routing direction, for both sides turned by 90 and wrapped: 270 + 90
    // = 360 becomes 0.
    const std::vector<Case> cases = {
        {"end: its one connector, the fitting's angle", {infoConnector(0, 1)}, 0, 0, 123, "", 0, "1,0,0", 123, -1, 1},
        {"two: the second ends at the start, go along the first", two, 0, 0, 0, "-1,0,0", 0, "1,0,0", 0, -1, 1},
        {"two: start within 0.005", two, 1, 0, 0, "-1.004,0.004,-0.004", 0, "1,0,0", 0, -1, 1},
        {"two: start elsewhere, go along the second", two, 0, 0, 0, "-1.006,0,0", 0, "-1,0,0", 180, -1, 2},
        {"two, sloped second leaving the start", levelThenSloped, 0, 0, 0, "1,0,0", 0, pt(-r, 0, r), 180, 135, 2},
        {"mode 2: only the level connector, vertical 0", levelThenSloped, 2, 0, 0, "", 0, "1,0,0", 0, 0, 1},
        {"mode 2: earlier continue angle 90 turns it to 180", levelThenSloped, 2, 0, 0, "", 90, "1,0,0", 0, 180, 1},
        {"mode 2: earlier continue angle 270", levelThenSloped, 2, 0, 0, "", 270, "1,0,0", 0, 180, 1},
        {"mode 2: earlier continue angle 271", levelThenSloped, 2, 0, 0, "", 271, "1,0,0", 0, 0, 1},
        {"mode 2: the level one is the second", slopedThenLevel, 2, 0, 0, "", 0, "-1,0,0", 180, 0, 2},
        {"tee to both sides: routing direction + 90", tee, 0, RWFITTING::KLEFTRIGHT, 90, "", 0, "-1,0,0", 180, -1, 3},
        {"tee: the routing direction", tee, 0, RWFITTING::KLEFT, 90, "", 0, "0,1,0", 90, -1, 2},
        {"tee: routing direction 270 + 90 wraps to 0", tee, 0, RWFITTING::KLEFTRIGHT, 270, "", 0, "1,0,0", 0, -1, 1},
        {"cross: the routing direction", cross, 0, 0, 270, "", 0, "0,-1,0", 270, -1, 4},
        {"cross: no connector in the direction, nothing changes", cross, 0, 0, 45, "", 0, "9,9,9", 0, -1, 0},
    };
    for (const Case& c : cases) {
        OXTRDBGEN engine(folders());
        engine._XIGENMODE = c.mode;
        OXTRDEVICE part;
        part._XACONNECTORS = c.connectors;
        RWFITTING fitting;
        fitting._XCINSERTPOINT = "0,0,0";
        fitting._XIFITTINGORIENTATION = c.orientation;
        fitting._XFANGLE = c.fittingAngle;
        fitting._XCSTARTPOINT = c.startPoint;
        // Both input and output: mode 2 reads the earlier angle before the new one overwrites it.
        fitting._XFCONTINUEANGLE = c.earlierContinueAngle;
        // No valid result, so a case expecting -1 proves that the vertical angle was not touched.
        // The continue point 9,9,9 below serves the same end for a cross without a matching
        // connector.
        fitting._XFVERTICALCONTINUEANGLE = -1;
        fitting._XCCONTINUEPOINT = "9,9,9";
        EXPECT_TRUE(engine.BUILDINFOLINES(part, fitting));
        // The choice affects the continue data only; a line is built for each connector, chosen or
        // not.
        EXPECT_EQ(fitting._XAINFOLINES.size(), c.connectors.size()) << c.what;
        infoNear(parsed(fitting._XCCONTINUEPOINT), parsed(c.point), c.what);
        EXPECT_NEAR(fitting._XFCONTINUEANGLE, c.angle, 1e-9) << c.what;
        EXPECT_NEAR(fitting._XFVERTICALCONTINUEANGLE, c.vertical, 1e-9) << c.what;
        EXPECT_EQ(fitting._XICONTINUELINE, c.line) << c.what;
    }
}

// Stored lines are scaled by 1/1000, turned by the insertion angle and then moved to the insertion
// point, in that order; moving first would turn the insertion point as well.
TEST_F(InfoLines, StoredLinesArePlacedAtTheInsertionPoint) {
    OXTRDBGEN engine(folders());
    OXTRDEVICE part;
    part._XFINSERTANGLE = 90;
    part._XACONNECTORS = {infoConnector(0, 5)};  // not used: the stored lines count
    auto first = std::make_shared<OXTRINFOLINE>(OXGPOINT3D(0, 0, 0), OXGPOINT3D(1000, 0, 0));
    // Type, model and offsets must come from the stored line, and the offsets stay 50 and 60
    // although the coordinates are scaled.
    first->_XITYPE = 7;
    first->_XIMODEL = 8;
    first->_XFOFFSET1 = 50;
    first->_XFOFFSET2 = 60;
    // Traced: the end 500,1000,-200 scales to 0.5,1,-0.2, turns by 90 to -1,0.5,-0.2 and lands at
    // 9,20.5,2.8.
    auto second = std::make_shared<OXTRINFOLINE>(OXGPOINT3D(500, 0, 0), OXGPOINT3D(500, 1000, -200));
    part._XAINFOLINES = {first, second};
    RWFITTING fitting;
    fitting._XCINSERTPOINT = "10,20,3";
    EXPECT_TRUE(engine.BUILDINFOLINES(part, fitting));
    ASSERT_EQ(fitting._XAINFOLINES.size(), 2u);
    const OXTRINFOLINE& a = fitting._XAINFOLINES[0];
    infoNear(a._XOLINE._XOP1, {10, 20, 3}, "first start");
    infoNear(a._XOLINE._XOP2, {10, 21, 3}, "first end: 1000 scaled, turned by 90");
    EXPECT_EQ(a._XITYPE, 7);
    EXPECT_EQ(a._XIMODEL, 8);
    EXPECT_EQ(a._XFOFFSET1, 50);
    EXPECT_EQ(a._XFOFFSET2, 60);
    // A start away from the origin turns with the part.
    const OXTRINFOLINE& b = fitting._XAINFOLINES[1];
    infoNear(b._XOLINE._XOP1, {10, 20.5, 3}, "second start");
    infoNear(b._XOLINE._XOP2, {9, 20.5, 2.8}, "second end: 200 lower");
    // The fitting has no start point, so the second of the two lines carries the route on. It runs
    // from x 10 to x 9 at the same y, hence 180 degrees.
    infoNear(parsed(fitting._XCCONTINUEPOINT), {9, 20.5, 2.8}, "continue point");
    EXPECT_NEAR(fitting._XFCONTINUEANGLE, 180, 1e-9);
    EXPECT_EQ(fitting._XICONTINUELINE, 2);
    // The part keeps its stored lines.
    EXPECT_EQ(part._XAINFOLINES[1]->_XOLINE._XOP1.ASSTRING(), "500,0,0");
}

TEST_F(InfoLines, CopiesOwnTheirPoints) {
    RWFITTING fitting;
    fitting._XAINFOLINES.emplace_back(OXGPOINT3D(1, 2, 3), OXGPOINT3D(4, 5, 6));
    fitting._XAINFOLINES.back()._XITYPE = 2;
    fitting._XAINFOLINES.back()._XIMODEL = 3;
    fitting._XAINFOLINES.back()._XFOFFSET1 = 4;
    fitting._XAINFOLINES.back()._XFOFFSET2 = 5;
    fitting._XAINFOLINES.emplace_back(OXGPOINT3D(7, 8, 9), OXGPOINT3D(0, 1, 2));
    OXTRDEVICE a, b;
    // An old line in the target: two lines afterwards, not three, show that copying replaces the
    // list.
    b._XAINFOLINES = {std::make_shared<OXTRINFOLINE>()};
    EXPECT_TRUE(OXTRDBGEN::COPYINFOLINES(fitting, a));
    EXPECT_TRUE(OXTRDBGEN::COPYINFOLINES(fitting, b));
    ASSERT_EQ(a._XAINFOLINES.size(), 2u);
    ASSERT_EQ(b._XAINFOLINES.size(), 2u);
    EXPECT_EQ(a._XAINFOLINES[0]->_XITYPE, 2);
    EXPECT_EQ(a._XAINFOLINES[0]->_XIMODEL, 3);
    EXPECT_EQ(a._XAINFOLINES[0]->_XFOFFSET1, 4);
    EXPECT_EQ(a._XAINFOLINES[0]->_XFOFFSET2, 5);
    // Compares the pointers: two parts filled from one fitting must not share a line object.
    EXPECT_NE(a._XAINFOLINES[0], b._XAINFOLINES[0]);
    // Changes a start in one line and an end in the other, so a point shared with the fitting or
    // with the other part would show in the checks below.
    a._XAINFOLINES[0]->_XOLINE._XOP1._XFX = 99;
    a._XAINFOLINES[1]->_XOLINE._XOP2._XFZ = 99;
    EXPECT_EQ(fitting._XAINFOLINES[0]._XOLINE._XOP1.ASSTRING(), "1,2,3");
    EXPECT_EQ(b._XAINFOLINES[0]->_XOLINE._XOP1.ASSTRING(), "1,2,3");
    EXPECT_EQ(b._XAINFOLINES[1]->_XOLINE._XOP2.ASSTRING(), "0,1,2");

    // The same rule for a single line: the source is changed after the clone, and the copy must
    // keep the old value.
    OXTRINFOLINE line, copy;
    line.SETLINEPOINTS({1, 1, 1}, {2, 2, 2});
    copy.CLONE(line);
    line._XOLINE._XOP2._XFY = 5;
    EXPECT_EQ(copy._XOLINE._XOP2.ASSTRING(), "2,2,2");
}

}  // namespace
