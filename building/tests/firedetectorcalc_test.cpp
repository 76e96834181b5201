#include "building/firedetectorcalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>
#include "common/numtext.h"
#include "common/strings.h"
#include "testsupport/growthinputs.h"

namespace tamo::building {
namespace {

std::vector<OXGPOINT3D> fdtRect(double w, double h) {
    return {OXGPOINT3D(0, 0), OXGPOINT3D(w, 0), OXGPOINT3D(w, h), OXGPOINT3D(0, h), OXGPOINT3D(0, 0)};
}

// A square outline (millimetres) whose area is the given m².
std::vector<std::string> fdtSquareParams(double areaM2) {
    const double side = std::sqrt(areaM2) * 1000.0;
    std::vector<std::string> p = {"", "", ""};
    for (const auto& pt : {OXGPOINT3D(0, 0), OXGPOINT3D(side, 0), OXGPOINT3D(side, side), OXGPOINT3D(0, side)})
        p.push_back(pt.ASSTRING());
    return p;
}

struct AreaCase {
    const char* name;
    double areaM2, z;
    short type, cls;
    bool below20, mode22, trigger, vds, edvR, edvZB, edvZD;
    bool ok;
    double area, reduction, reduced, distance;
    const char* error;
};

TEST(FireDetectorCalc, AreaReductionAndDistanceTable) {
    const AreaCase cases[] = {
        {"80 m2 at 6 m row 1", 80, 6, 1, 1, true, false, false, false, false, false, false, true, 80, 0, 80, 6.6, ""},
        {"80.01 m2 row 2 flat", 80.01, 6, 1, 1, true, false, false, false, false, false, false, true, 60, 0, 60, 5.7,
         ""},
        {"80.01 m2 row 2 steep", 80.01, 6, 1, 1, false, false, false, false, false, false, false, true, 90, 0, 90, 8.7,
         ""},
        {"200 m2 14 m DIN flat", 200, 14, 1, 1, true, false, false, false, false, false, false, true, 120, 0, 120, 8.1,
         ""},
        {"200 m2 14 m DIN steep", 200, 14, 1, 1, false, false, false, false, false, false, false, true, 150, 0, 150,
         11.2, ""},
        {"200 m2 14 m VdS", 200, 14, 1, 1, true, false, false, true, false, false, false, false, 0, 0, 0, 0,
         "Melder für diese Raumparameter nicht definiert"},
        {"300 m2 14 m dependency", 300, 14, 1, 1, false, true, false, false, false, false, false, true, 150, 30, 105,
         9.3, ""},
        {"EDP room trigger flat", 300, 3, 1, 1, true, false, true, false, true, false, false, true, 25, 50, 12.5, 2.5,
         ""},
        {"EDP room trigger steep", 300, 3, 1, 1, false, false, true, false, true, false, false, true, 25, 50, 12.5, 2.5,
         ""},
        {"heat with EDP flags", 20, 3, 2, 2, true, false, false, false, true, true, true, true, 30, 0, 30, 4.4, ""},
        {"heat class 3 above 4.5 m", 20, 5, 4, 2, true, false, false, false, false, false, false, false, 0, 0, 0, 0,
         "Melder für diese Raumparameter nicht definiert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BMACALC calc;
        calc.INIT();
        calc.GETRPFROMPARAMETERS(fdtSquareParams(c.areaM2));
        calc._XFROOMZ = c.z;
        calc._XSIITEMTYPE = c.type;
        calc._XSIITEMCLASS = c.cls;
        calc._XLROOFBELOW20 = c.below20;
        calc._XLMODE22 = c.mode22;
        calc._XLMODETRIGGER = c.trigger;
        calc._XLVDS = c.vds;
        calc._XLEDV_R = c.edvR;
        calc._XLEDV_ZB = c.edvZB;
        calc._XLEDV_ZD = c.edvZD;
        calc.CALCROOMAREA();
        const bool ok = calc.GETAREA() && calc.GETREDUCTION() && calc.GETMAXDISTANCE();
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_DOUBLE_EQ(calc._XFAREA, c.area);
            EXPECT_DOUBLE_EQ(calc._XFREDUCTION, c.reduction);
            EXPECT_DOUBLE_EQ(calc._XFAREAREDUCED, c.reduced);
            EXPECT_DOUBLE_EQ(calc._XFMAXDISTANCE, c.distance);
        } else if (*c.error) {
            EXPECT_EQ(calc._XCERRMSG, c.error);
            EXPECT_EQ(calc._XSIRC, -1);
        }
    }
}

// The spacing of a detector class for a field area, under a flat roof and a steep one.
TEST(FireDetectorCalc, SpacingByClassAndArea) {
    struct Case {
        short cls;
        double area, flat, steep;
    } cases[] = {{1, 30, 4.1, 5.0}, {1, 40, 4.7, 5.8}, {1, 45, 5.0, 6.0}, {1, 55, 5.4, 7.3},
                 {1, 75, 6.4, 8.0}, {2, 10, 2.5, 3.3}, {2, 15, 3.1, 4.0}, {2, 40, 0, 6.5}};
    for (const auto& c : cases) {
        for (bool below20 : {true, false}) {
            BMACALC calc;
            calc.INIT();
            calc._XSIITEMCLASS = c.cls;
            calc._XLROOFBELOW20 = below20;
            calc._XFAREAREDUCED = c.area;
            ASSERT_TRUE(calc.GETMAXDISTANCE()) << c.cls << " " << c.area;
            EXPECT_DOUBLE_EQ(calc._XFMAXDISTANCE, below20 ? c.flat : c.steep) << c.cls << " " << c.area;
        }
    }
}

TEST(FireDetectorCalc, LongestSideAndMissingSpacingRow) {
    BMACALC calc;
    calc.INIT();
    calc._XSIITEMCLASS = 1;
    calc._XFAREAREDUCED = 105;
    ASSERT_TRUE(calc.GETMAXDISTANCE());
    EXPECT_DOUBLE_EQ(calc._XFMAXSIZE, std::sqrt(18.6 * 18.6 - 0.25));
    calc._XFAREAREDUCED = 33;
    EXPECT_FALSE(calc.GETMAXDISTANCE());
    EXPECT_EQ(calc._XCERRMSG, "Maximaler Melderabstand D konnte nicht ermittelt werden.");
    EXPECT_EQ(calc._XSIRC, -1);
}

TEST(FireDetectorCalc, NoOutlineTakesFirstBand) {
    BMACALC calc;
    calc.INIT();
    calc._XSIITEMTYPE = 1;
    calc._XSIITEMCLASS = 1;
    calc._XFROOMZ = 3;
    calc._XLROOFBELOW20 = true;
    calc.CALCROOMAREA();
    EXPECT_DOUBLE_EQ(calc._XFROOMAREAM, 0.0);
    ASSERT_TRUE(calc.GETAREA());
    EXPECT_DOUBLE_EQ(calc._XFAREA, 80);
}

// The room's outline and parameters into a calculation that may have
// calculated other rooms before.
void fdtSetRoom(BMACALC& calc, double x, double y) {
    calc.INIT();
    std::vector<std::string> p = {"", "", ""};
    for (const auto& pt : fdtRect(x * 1000, y * 1000)) p.push_back(pt.ASSTRING());
    calc.GETRPFROMPARAMETERS(p);
    calc._XFROOMX = x;
    calc._XFROOMY = y;
    calc._XFROOMZ = 3;
    calc._XSIITEMTYPE = 1;
    calc._XSIITEMCLASS = 1;
    calc._XLROOFBELOW20 = true;
}

BMACALC fdtRoom(double x, double y) {
    BMACALC calc;
    fdtSetRoom(calc, x, y);
    return calc;
}

TEST(FireDetectorCalc, DependencyInSmallRoomGivesTwoInEveryMode) {
    for (bool optimised : {false, true}) {
        SCOPED_TRACE(optimised);
        BMACALC calc = fdtRoom(3, 4);
        calc._XLMODE22 = true;
        ASSERT_TRUE(calc.CALC(false, optimised)) << calc._XCERRMSG;
        EXPECT_EQ(calc._XIITEMSX * calc._XIITEMSY, 2);
        EXPECT_EQ(calc._XIITEMSXOPTIMIZED * calc._XIITEMSYOPTIMIZED, 2);
        ASSERT_GE(calc._XARESULTS.size(), 4u);
        EXPECT_EQ(calc._XARESULTS[3], "2");
        EXPECT_EQ(calc._XARESULTS.size(), 6u);
    }
    BMACALC corridor = fdtRoom(2, 2.5);
    corridor._XLMODE22 = true;
    ASSERT_TRUE(corridor.CALC(true, false));
    EXPECT_EQ(corridor._XIITEMSXSMALL * corridor._XIITEMSYSMALL, 2);
}

TEST(FireDetectorCalc, CorridorRule) {
    BMACALC calc = fdtRoom(25, 2);
    ASSERT_TRUE(calc.CALC(true, false));
    EXPECT_EQ(calc._XIITEMSXSMALL, 2);
    EXPECT_EQ(calc._XIITEMSYSMALL, 1);
    EXPECT_DOUBLE_EQ(calc._XFMAXDISTANCE, 15);
    EXPECT_DOUBLE_EQ(calc._XFSIZEYSMALL, 15);
    EXPECT_DOUBLE_EQ(calc._XFSIZEXSMALL, 2);
    EXPECT_TRUE(calc._XARESULTS.empty());

    BMACALC heat = fdtRoom(25, 2);
    heat._XSIITEMCLASS = 2;
    heat._XLMODETRIGGER = true;
    ASSERT_TRUE(heat.CALC(true, false));
    EXPECT_DOUBLE_EQ(heat._XFMAXDISTANCE, 10);

    BMACALC shortRest = fdtRoom(2, 15.5);  // rest 0.5 m along Y
    ASSERT_TRUE(shortRest.CALC(true, false));
    EXPECT_EQ(shortRest._XIITEMSYSMALL, 2);
    EXPECT_DOUBLE_EQ(shortRest._XFSIZEXSMALL, 14.5);
    EXPECT_DOUBLE_EQ(shortRest._XFSIZEYSMALL, 2);
}

TEST(FireDetectorCalc, SquareGridResultsInDrawingUnits) {
    num::setDefaultDecimals(2);
    BMACALC calc = fdtRoom(12, 8);  // 96 m2 -> A 60, side 7.746
    ASSERT_TRUE(calc.CALC(false, false)) << calc._XCERRMSG;
    EXPECT_EQ(calc._XIITEMSX, 2);
    EXPECT_EQ(calc._XIITEMSY, 2);
    ASSERT_EQ(calc._XARESULTS.size(), 8u);
    EXPECT_EQ(calc._XARESULTS[0], "0");
    EXPECT_EQ(calc._XARESULTS[1], "7.75");
    EXPECT_EQ(calc._XARESULTS[2], "7.75");
    EXPECT_EQ(calc._XARESULTS[3], "4");
    OXGPOINT3D p;
    ASSERT_TRUE(p.FROMSTRING(calc._XARESULTS[4]));
    EXPECT_DOUBLE_EQ(p.X(), 3000);
    EXPECT_DOUBLE_EQ(p.Y(), 2000);
    EXPECT_DOUBLE_EQ(p.Z(), 3000);
}

TEST(FireDetectorCalc, TurnedGridSwapsResultSides) {
    num::setDefaultDecimals(2);
    // Typed 10 x 4 while the outline stands upright: the check turns the grid.
    BMACALC calc = fdtRoom(10, 4);
    std::vector<std::string> p = {"", "", ""};
    for (const auto& pt : fdtRect(4000, 10000)) p.push_back(pt.ASSTRING());
    calc.GETRPFROMPARAMETERS(p);
    ASSERT_TRUE(calc.CALC(false, true)) << calc._XCERRMSG;
    ASSERT_NE(calc._XFSIZEXOPTIMIZED, calc._XFSIZEYOPTIMIZED);
    EXPECT_EQ(calc._XARESULTS[1], common::trimSpaces(num::str(calc._XFSIZEYOPTIMIZED, 20, 2)));
    EXPECT_EQ(calc._XARESULTS[2], common::trimSpaces(num::str(calc._XFSIZEXOPTIMIZED, 20, 2)));
}

// The calculation holds its position check across rooms: each room gives
// what a fresh calculation gives, large after small and small after large,
// and after a room that placed nothing.
TEST(FireDetectorCalc, OneCalculationOverSeveralRoomsGivesWhatFreshOnesGive) {
    num::setDefaultDecimals(2);
    struct Room {
        double x, y;
        bool optimised;
    };
    const Room rooms[] = {{12, 8, false}, {60, 40, false}, {3, 4, true}, {0, 0, false}, {60, 40, true}, {12, 8, false}};
    BMACALC reused;
    for (const auto& r : rooms) {
        SCOPED_TRACE(fmt::format("{:f}", r.x) + " x " + fmt::format("{:f}", r.y));
        BMACALC fresh = fdtRoom(r.x, r.y);
        fdtSetRoom(reused, r.x, r.y);
        const bool ok = fresh.CALC(false, r.optimised);
        EXPECT_EQ(reused.CALC(false, r.optimised), ok);
        EXPECT_EQ(ok, r.x > 0) << fresh._XCERRMSG;
        if (ok) {
            EXPECT_EQ(reused._XARESULTS, fresh._XARESULTS);
        } else {
            EXPECT_EQ(reused._XCERRMSG, fresh._XCERRMSG);
        }
    }
}

TEST(FireDetectorCalc, DegenerateOutlineFailsWithMessage) {
    BMACALC calc = fdtRoom(12, 8);
    calc.GETRPFROMPARAMETERS({"", "", "", "0,0,0", "1000,0,0"});
    EXPECT_FALSE(calc.CALC(false, false));
    EXPECT_EQ(calc._XCERRMSG, "Keine Melderposition im Raum ermittelt.");
}

// ---------------------------------------------------------------- position check

std::vector<OXGPOINT3D> fdtRun(BMACHECKPOSITION& check, const std::vector<OXGPOINT3D>& region, long lx, long ly,
                               double ax, double ay, long minPoints, double rx, double ry, double wall = 1000) {
    check.INIT(region, lx, ly, ax, ay, wall, minPoints, rx, ry);
    EXPECT_TRUE(check.CALC());
    return check._XAINSERTPOINTS;
}

TEST(FireDetectorPosition, RectangleColumns) {
    BMACHECKPOSITION check;
    auto pts = fdtRun(check, fdtRect(12000, 8000), 8, 8, 7483, 7483, 1, 12, 8);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_DOUBLE_EQ(pts[0].X(), 3000);
    EXPECT_DOUBLE_EQ(pts[0].Y(), 2000);
    EXPECT_DOUBLE_EQ(pts[1].X(), 3000);
    EXPECT_DOUBLE_EQ(pts[1].Y(), 6000);
    EXPECT_DOUBLE_EQ(pts[2].X(), 9000);
    EXPECT_DOUBLE_EQ(pts[3].Y(), 6000);
    EXPECT_FALSE(check._XLCHANGEAREA);
    // Two candidates a row: the first row's lay the two columns, each
    // covering itself and the candidates of every other row in its column.
    ASSERT_EQ(check._XABMINSERTPOINTS.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_TRUE(check.CANDIDATECOVERED(i)) << i;
    EXPECT_FALSE(check.CANDIDATECOVERED(16));

    BMACHECKPOSITION wide;
    pts = fdtRun(wide, fdtRect(12000, 8000), 8, 8, 12000, 7483, 1, 12, 8);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_DOUBLE_EQ(pts[0].X(), 6000);
    EXPECT_DOUBLE_EQ(pts[1].X(), 6000);
}

// A room whose outline runs the other way than its stated sides takes the
// field's sides swapped: the long side of the field along the long wall.
TEST(FireDetectorPosition, FieldSidesSwapWithTheRoom) {
    BMACHECKPOSITION check;
    const auto pts = fdtRun(check, fdtRect(12000, 8000), 8, 8, 7483, 12000, 1, 8, 12);
    EXPECT_TRUE(check._XLCHANGEAREA);
    std::string got;
    for (const auto& p : pts) got += fmt::format("{:.0f},{:.0f} ", p.X(), p.Y());
    EXPECT_EQ(got, "6000,2000 6000,6000 ");
}

TEST(FireDetectorPosition, RunRestTolerance) {
    for (auto [len, parts] : {std::pair{15000.05, 2u}, std::pair{15000.2, 3u}}) {
        SCOPED_TRACE(len);
        BMACHECKPOSITION check;
        auto pts = fdtRun(check, fdtRect(len, 3000), 1, 1, 7500, 100000, 1, 15, 3, 0);
        EXPECT_EQ(pts.size(), parts);
    }
}

TEST(FireDetectorPosition, LShapeArmGetsOwnColumns) {
    // Wide part 12000 x 4000 at the bottom, arm 4000 wide up to 12000 on the left.
    const std::vector<OXGPOINT3D> ell = {OXGPOINT3D(0, 0),       OXGPOINT3D(12000, 0),    OXGPOINT3D(12000, 4000),
                                         OXGPOINT3D(4000, 4000), OXGPOINT3D(4000, 12000), OXGPOINT3D(0, 12000),
                                         OXGPOINT3D(0, 0)};
    BMACHECKPOSITION check;
    auto pts = fdtRun(check, ell, 6, 6, 4000, 4000, 1, 12, 12, 0);
    // Columns in the wide part at x 2000, 6000, 10000; the left column runs up the arm.
    int armPoints = 0, lowPoints = 0;
    for (const auto& p : pts) {
        EXPECT_TRUE(p.Y() < 4000 || p.X() <= 4000) << p.ASSTRING();
        if (p.Y() > 4000)
            ++armPoints;
        else
            ++lowPoints;
    }
    EXPECT_EQ(lowPoints, 3);
    EXPECT_EQ(armPoints, 2);
    EXPECT_EQ(pts.size(), 5u);
}

TEST(FireDetectorPosition, SinglePointBecomesTwo) {
    BMACHECKPOSITION check;
    auto pts = fdtRun(check, fdtRect(8000, 4000), 1, 1, 100000, 100000, 2, 8, 4, 0);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_DOUBLE_EQ(pts[0].X(), 2000);
    EXPECT_DOUBLE_EQ(pts[1].X(), 6000);
    EXPECT_DOUBLE_EQ(pts[0].Y(), 2000);
}

// The calculation keeps each place off the walls as it lays it; it must
// give what the steps give one after the other, also where too few places
// come out and the fewest are spread from the first one as laid.
TEST(FireDetectorPosition, CalculationGivesWhatItsStepsGiveInTurn) {
    const std::vector<OXGPOINT3D> ell = {OXGPOINT3D(0, 0),       OXGPOINT3D(12000, 0),    OXGPOINT3D(12000, 4000),
                                         OXGPOINT3D(4000, 4000), OXGPOINT3D(4000, 12000), OXGPOINT3D(0, 12000),
                                         OXGPOINT3D(0, 0)};
    // The ceiling is 3000 up to x = 250, then 2950, then 2000 beyond x = 700.
    const std::vector<OXGPOINT3D> stepped{{0, 0},      {1000, 0},   {1000, 2000}, {700, 2000}, {700, 2950},
                                          {250, 2950}, {250, 3000}, {0, 3000},    {0, 0}};
    struct Case {
        const char* name;
        std::vector<OXGPOINT3D> region;
        long lx, ly;
        double ax, ay;
        long minPoints;
        double rx, ry, wall;
    };
    const Case cases[] = {
        {"rectangle", fdtRect(12000, 8000), 8, 8, 7483, 7483, 1, 12, 8, 3500},
        {"ell, places moved off the walls", ell, 6, 6, 4000, 4000, 1, 12, 12, 2500},
        // The first place, at 3000 in the arm, would be moved out of it
        // to 4500, where its column is the short one.
        {"ell, too few: spread from the first as laid", ell, 3, 3, 7000, 4000, 5, 12, 12, 4500},
        {"rectangle, too few", fdtRect(8000, 4000), 1, 1, 100000, 100000, 3, 8, 4, 1500},
        {"comb", testsupport::growth::combRoom(256), 8, 32, 700, 900, 1, 32, 9, 300},
        // Moved along its row past x = 250, a place is kept off the walls of
        // the column it is moved into, not of the one it was laid in.
        {"stepped ceiling, laid at x = 100, moved to 300", stepped, 1, 1, 200, 600, 1, 1, 1, 300},
    };
    auto text = [](const std::vector<OXGPOINT3D>& pts) {
        std::string t;
        for (const auto& p : pts) t += p.ASSTRING() + ";";
        return t;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BMACHECKPOSITION whole;
        whole.INIT(c.region, c.lx, c.ly, c.ax, c.ay, c.wall, c.minPoints, c.rx, c.ry);
        ASSERT_TRUE(whole.CALC());
        BMACHECKPOSITION steps;
        steps.INIT(c.region, c.lx, c.ly, c.ax, c.ay, c.wall, c.minPoints, c.rx, c.ry);
        ASSERT_TRUE(steps.POINTSTOWALLS() && steps.GETMAXROOMEXT() && steps.CALCHLINESMAXROOMEXT() &&
                    steps.CALCHLINES() && steps.CALCNEWBMAINSERTPOINTS());
        const std::string laid = text(steps._XAINSERTPOINTS);
        if (static_cast<long>(steps._XAINSERTPOINTS.size()) < c.minPoints) {
            ASSERT_TRUE(steps.SETMINITEMS());
        }
        ASSERT_TRUE(steps.CHECKWALLDISTANCE());
        EXPECT_EQ(text(whole._XAINSERTPOINTS), text(steps._XAINSERTPOINTS));
        EXPECT_NE(text(whole._XAINSERTPOINTS), laid) << "no place was moved or spread: the case shows nothing";
        // The candidates and their marks as well.
        ASSERT_EQ(whole._XABMINSERTPOINTS.size(), steps._XABMINSERTPOINTS.size());
        for (std::size_t i = 0; i < whole._XABMINSERTPOINTS.size(); ++i) {
            EXPECT_EQ(whole._XABMINSERTPOINTS[i].ASSTRING(), steps._XABMINSERTPOINTS[i].ASSTRING());
            EXPECT_EQ(whole.CANDIDATECOVERED(i), steps.CANDIDATECOVERED(i));
        }
    }
}

// The same walls calculated again, with the same grid and with another:
// what the calculation keeps for the next one of the same walls (columns by
// candidate, columns places were moved to, kept from the second on) must
// give what a fresh one gives, and not carry over where the places differ.
TEST(FireDetectorPosition, TheSameWallsWithAnotherGridGiveWhatAFreshCalculationGives) {
    namespace growth = testsupport::growth;
    const auto comb = growth::combRoom(1024);
    struct Grid {
        long lx, ly;
        double ax, ay, wall;
    };
    const Grid grids[] = {{8, 128, 700, 900, 300}, {8, 128, 700, 900, 300}, {8, 128, 700, 900, 300},
                          {8, 128, 650, 900, 300}, {8, 128, 700, 900, 200}, {6, 100, 700, 800, 300},
                          {8, 128, 700, 900, 300}};
    BMACHECKPOSITION reused;
    for (const auto& g : grids) {
        SCOPED_TRACE(g.ax + g.wall);
        BMACHECKPOSITION fresh;
        reused.INIT(comb, g.lx, g.ly, g.ax, g.ay, g.wall, 1, 128, 9);
        fresh.INIT(comb, g.lx, g.ly, g.ax, g.ay, g.wall, 1, 128, 9);
        ASSERT_TRUE(reused.CALC());
        ASSERT_TRUE(fresh.CALC());
        EXPECT_EQ(growth::pointsDigest(reused._XAINSERTPOINTS), growth::pointsDigest(fresh._XAINSERTPOINTS));
    }
}

// A place moved to another column than in the calculation before (the
// wall distance changed) is kept off the walls of its own column, not off
// those of the column the calculation before moved it to.
TEST(FireDetectorPosition, APlaceMovedElsewhereThanBeforeIsKeptOffTheWallsOfItsOwnColumn) {
    // The ceiling is 3000 up to x = 250, then 2950, then 2000 beyond x = 700.
    const std::vector<OXGPOINT3D> room{{0, 0},      {1000, 0},   {1000, 2000}, {700, 2000}, {700, 2950},
                                       {250, 2950}, {250, 3000}, {0, 3000},    {0, 0}};
    const auto checked = [&](BMACHECKPOSITION& check, double wall) {
        check.INIT(room, 1, 1, 700, 900, wall, 1, 1, 3);
        EXPECT_TRUE(check.POINTSTOWALLS() && check.GETMAXROOMEXT());
        check._XAINSERTPOINTS = {OXGPOINT3D(100, 2900)};
        EXPECT_TRUE(check.CHECKWALLDISTANCE());
        return check._XAINSERTPOINTS.at(0).ASSTRING();
    };
    BMACHECKPOSITION reused;
    // 300 to the walls moves the place to x = 300, under the ceiling at
    // 2950; 200 moves it to x = 200, under the one at 3000.
    for (const double wall : {300.0, 300.0, 200.0, 200.0, 300.0}) {
        BMACHECKPOSITION fresh;
        EXPECT_EQ(checked(reused, wall), checked(fresh, wall)) << wall;
    }
    BMACHECKPOSITION at200;
    EXPECT_EQ(checked(at200, 200.0), OXGPOINT3D(200, 2800).ASSTRING());
    BMACHECKPOSITION at300;
    EXPECT_EQ(checked(at300, 300.0), OXGPOINT3D(300, 2650).ASSTRING());
}

TEST(FireDetectorPosition, WallDistanceShifts) {
    BMACHECKPOSITION check;
    check.INIT(fdtRect(5000, 5000), 1, 1, 1, 1, 1000, 0, 5, 5);
    ASSERT_TRUE(check.POINTSTOWALLS() && check.GETMAXROOMEXT());
    check._XAINSERTPOINTS = {OXGPOINT3D(400, 2500), OXGPOINT3D(4600, 2500), OXGPOINT3D(2500, 400)};
    ASSERT_TRUE(check.CHECKWALLDISTANCE());
    EXPECT_DOUBLE_EQ(check._XAINSERTPOINTS[0].X(), 1000);
    EXPECT_DOUBLE_EQ(check._XAINSERTPOINTS[1].X(), 4000);
    EXPECT_DOUBLE_EQ(check._XAINSERTPOINTS[2].Y(), 1000);

    BMACHECKPOSITION narrow;
    narrow.INIT(fdtRect(2000, 2000), 1, 1, 1, 1, 1000, 0, 2, 2);
    ASSERT_TRUE(narrow.POINTSTOWALLS() && narrow.GETMAXROOMEXT());
    narrow._XAINSERTPOINTS = {OXGPOINT3D(400, 300)};
    ASSERT_TRUE(narrow.CHECKWALLDISTANCE());
    EXPECT_DOUBLE_EQ(narrow._XAINSERTPOINTS[0].X(), 400);
    EXPECT_DOUBLE_EQ(narrow._XAINSERTPOINTS[0].Y(), 300);
}

TEST(FireDetectorPosition, DegenerateOutlinesFail) {
    const std::vector<std::vector<OXGPOINT3D>> bad = {
        {},
        {OXGPOINT3D(0, 0)},
        {OXGPOINT3D(0, 0), OXGPOINT3D(1000, 0), OXGPOINT3D(0, 0)},
        {OXGPOINT3D(0, 0), OXGPOINT3D(1000, 0), OXGPOINT3D(2000, 0), OXGPOINT3D(0, 0)},
    };
    for (const auto& region : bad) {
        BMACHECKPOSITION check;
        check.INIT(region, 2, 2, 1000, 1000, 100, 1, 1, 1);
        EXPECT_FALSE(check.CALC());
    }
}

TEST(FireDetectorCalc, PlacesInTheCombOfTheGrowthInputsStayAsTheyWere) {
    // Digests of the places laid into the benchmark's comb-shaped rooms.
    const std::pair<int, std::uint64_t> cases[] = {{1024, 0x4e7fe067406f79d3ull}, {4096, 0x20df6a5207174a4eull}};
    for (const auto& [n, digest] : cases) {
        bool ok = false;
        const auto places = testsupport::growth::combDetectorPlaces(testsupport::growth::combRoom(n), n, &ok);
        EXPECT_TRUE(ok) << n;
        EXPECT_EQ(testsupport::growth::pointsDigest(places), digest) << n;
    }
}

// The wall-distance check asks for its columns as its places come; places
// that go back and forth across the room (past where the sweep over the
// walls gives way to the index) are moved as each alone is moved.
TEST(FireDetectorPosition, PlacesGoingBackAndForthAreMovedAsEachAlone) {
    const auto room = testsupport::growth::combRoom(256);
    auto prepared = [&](BMACHECKPOSITION& check) {
        check.INIT(room, 8, 32, 700, 900, 300, 1, 32, 9);
        return check.POINTSTOWALLS() && check.GETMAXROOMEXT();
    };
    // Near the teeth's side walls, the floor and the teeth's tops,
    // alternately from the left and from the right.
    std::vector<OXGPOINT3D> places;
    for (int k = 0; k < 200; ++k) {
        const double x = k % 2 ? 30800.0 - 75.0 * k : 75.0 * k + 100.0;
        const double y = k % 3 == 0 ? 100.0 + 20.0 * (k % 7) : k % 3 == 1 ? 8850.0 - 40.0 * (k % 5) : 4000.0;
        places.emplace_back(x, y);
    }
    BMACHECKPOSITION all;
    ASSERT_TRUE(prepared(all));
    all._XAINSERTPOINTS = places;
    ASSERT_TRUE(all.CHECKWALLDISTANCE());
    std::size_t moved = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        BMACHECKPOSITION alone;
        ASSERT_TRUE(prepared(alone));
        alone._XAINSERTPOINTS = {places[i]};
        ASSERT_TRUE(alone.CHECKWALLDISTANCE());
        EXPECT_EQ(all._XAINSERTPOINTS[i].ASSTRING(), alone._XAINSERTPOINTS[0].ASSTRING()) << i;
        moved += alone._XAINSERTPOINTS[0].ASSTRING() != places[i].ASSTRING() ? 1 : 0;
    }
    EXPECT_GT(moved, 50u);
}

// A first calculation takes memory for the places it lays, not for every
// candidate's whole column: in a square hall of L x L fields that was L³
// places' worth, hundreds of megabytes at 64k places. The places themselves
// stay as they were (the hall's digests at 1k and 4k).
TEST(FireDetectorCalc, AFirstCalculationInAHallReservesWhatItLays) {
    namespace growth = testsupport::growth;
    const std::pair<int, std::uint64_t> cases[] = {{1024, 0xd2dd0849b5e16a29ull}, {4096, 0xcc9b99ccf8c245dbull}};
    for (const auto& [n, digest] : cases) {
        BMACHECKPOSITION check;
        ASSERT_TRUE(growth::layHallDetectorPlaces(check, growth::hallRoom(n), n)) << n;
        EXPECT_EQ(check._XAINSERTPOINTS.size(), static_cast<std::size_t>(n));
        EXPECT_LE(check._XAINSERTPOINTS.capacity(), 2 * check._XAINSERTPOINTS.size()) << n;
        EXPECT_EQ(growth::pointsDigest(check._XAINSERTPOINTS), digest) << n;
    }
}

// One calculation used for several rooms, and its axes asked for after the
// walls were changed from outside, gives what a fresh one gives: nothing of
// the room before is kept.
TEST(FireDetectorPosition, ACalculationUsedAgainForAnotherRoomForgetsTheFirst) {
    const std::vector<OXGPOINT3D> ell = {OXGPOINT3D(0, 0),       OXGPOINT3D(12000, 0),    OXGPOINT3D(12000, 4000),
                                         OXGPOINT3D(4000, 4000), OXGPOINT3D(4000, 12000), OXGPOINT3D(0, 12000),
                                         OXGPOINT3D(0, 0)};
    auto text = [](const std::vector<OXGPOINT3D>& pts) {
        std::string t;
        for (const auto& p : pts) t += p.ASSTRING() + ";";
        return t;
    };
    BMACHECKPOSITION reused;
    for (const auto& room : {fdtRect(12000, 8000), ell, fdtRect(6000, 20000), fdtRect(12000, 8000)}) {
        BMACHECKPOSITION fresh;
        EXPECT_EQ(text(fdtRun(reused, room, 6, 6, 4000, 4000, 1, 12, 12, 500)),
                  text(fdtRun(fresh, room, 6, 6, 4000, 4000, 1, 12, 12, 500)));
    }
    // The next room asks first for the very column the one before asked
    // for last.
    for (const auto& room : {fdtRect(12000, 8000), fdtRect(12000, 20000)}) {
        BMACHECKPOSITION fresh;
        EXPECT_EQ(text(fdtRun(reused, room, 2, 1, 100000, 100000, 1, 12, 20, 0)),
                  text(fdtRun(fresh, room, 2, 1, 100000, 100000, 1, 12, 20, 0)));
    }
    // Large rooms between small ones: the working memory the large room
    // leaves behind (crossing lists, tables) carries nothing into the next.
    namespace growth = testsupport::growth;
    for (const int n : {4096, 1024, 4096}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(growth::layCombDetectorPlaces(reused, growth::combRoom(n), n));
        EXPECT_EQ(growth::pointsDigest(reused._XAINSERTPOINTS),
                  growth::pointsDigest(growth::combDetectorPlaces(growth::combRoom(n), n)));
        BMACHECKPOSITION fresh;
        EXPECT_EQ(text(fdtRun(reused, ell, 6, 6, 4000, 4000, 1, 12, 12, 500)),
                  text(fdtRun(fresh, ell, 6, 6, 4000, 4000, 1, 12, 12, 500)));
    }
    reused._XAWAENDE = {OXGLINE(OXGPOINT3D(1000, -5000), OXGPOINT3D(1000, 50000))};
    ASSERT_TRUE(reused.GETAXISTOWALL(OXGPOINT3D(500, 3000)));
    EXPECT_DOUBLE_EQ(reused._XOAXISX._XOP2.X(), 1000);
}

// The axes through a point end at the nearest wall on each side, the box edge
// where there is none; walls moved in place (as many, the same box) are
// those the next axes meet.
TEST(FireDetectorPosition, AxesEndAtTheNearestWallsAndFollowWallsMovedInPlace) {
    BMACHECKPOSITION check;
    check._XMINROOMEXT = OXGPOINT3D(-9000, -9000);
    check._XMAXROOMEXT = OXGPOINT3D(9000, 9000);
    for (const auto& [wallX, wallY] : {std::pair{1000.0, 5000.0}, {2000.0, 4000.0}, {1000.0, 5000.0}}) {
        SCOPED_TRACE(wallX);
        check._XAWAENDE = {OXGLINE(OXGPOINT3D(wallX, -8000), OXGPOINT3D(wallX, 8000)),
                           OXGLINE(OXGPOINT3D(-8000, wallY), OXGPOINT3D(8000, wallY))};
        ASSERT_TRUE(check.GETAXISTOWALL(OXGPOINT3D(500, 3000)));
        EXPECT_DOUBLE_EQ(check._XOAXISX._XOP1.X(), -9000);
        EXPECT_DOUBLE_EQ(check._XOAXISX._XOP2.X(), wallX);
        EXPECT_DOUBLE_EQ(check._XOAXISY._XOP1.Y(), -9000);
        EXPECT_DOUBLE_EQ(check._XOAXISY._XOP2.Y(), wallY);
    }
}

}  // namespace
}  // namespace tamo::building

namespace tamo::building {
namespace {

// The runs of each grid line as a scan of every wall finds them: the line
// crossed with each wall in wall order, the crossings sorted, taken in pairs.
std::vector<std::pair<double, double>> fdtRunsByScan(const BMACHECKPOSITION& check, const OXGLINE& grid, bool alongY) {
    std::vector<double> found;
    for (const auto& wall : check._XAWAENDE)
        if (auto p = grid.INTERS(wall)) found.push_back(alongY ? p->Y() : p->X());
    std::sort(found.begin(), found.end());
    std::vector<std::pair<double, double>> runs;
    for (std::size_t i = 0; i + 1 < found.size(); i += 2) runs.emplace_back(found[i], found[i + 1]);
    return runs;
}

std::string fdtBits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return std::to_string(b);
}

// The crossings of rows and columns with the walls, found through the walls'
// index, are those of the scan, to the bit: walls met along the line in
// order, against it, out of order and at equal places (0 and -0).
TEST(FireDetectorPosition, RunsAreThoseOfAScanOfEveryWall) {
    auto reversed = [](std::vector<OXGPOINT3D> v) {
        std::reverse(v.begin(), v.end());
        return v;
    };
    // Teeth of alternating height, walls in a zig-zag along x.
    std::vector<OXGPOINT3D> zigzag{OXGPOINT3D(0, 0), OXGPOINT3D(9000, 0)};
    for (int t = 8; t >= 0; --t) {
        zigzag.emplace_back(1000.0 * t + 1000, t % 2 ? 7000 : 4000);
        zigzag.emplace_back(1000.0 * t, t % 2 ? 7000 : 4000);
    }
    zigzag.emplace_back(0, 0);
    const std::vector<OXGPOINT3D> star = {OXGPOINT3D(5000, 0),     OXGPOINT3D(6200, 3800),  OXGPOINT3D(10000, 3800),
                                          OXGPOINT3D(6900, 6100),  OXGPOINT3D(8100, 10000), OXGPOINT3D(5000, 7600),
                                          OXGPOINT3D(1900, 10000), OXGPOINT3D(3100, 6100),  OXGPOINT3D(0, 3800),
                                          OXGPOINT3D(3800, 3800),  OXGPOINT3D(5000, 0)};
    const std::vector<OXGPOINT3D> signedZero = {OXGPOINT3D(-0.0, 0),   OXGPOINT3D(4000, 0),   OXGPOINT3D(4000, 3000),
                                                OXGPOINT3D(0.0, 3000), OXGPOINT3D(0.0, 6000), OXGPOINT3D(-4000, 6000),
                                                OXGPOINT3D(-4000, 0),  OXGPOINT3D(-0.0, 0)};
    struct Case {
        const char* name;
        std::vector<OXGPOINT3D> region;
    };
    const Case cases[] = {
        {"comb", testsupport::growth::combRoom(256)},
        {"comb the other way round", reversed(testsupport::growth::combRoom(256))},
        {"zig-zag", zigzag},
        {"star", star},
        {"0 and -0", signedZero},
    };
    // A few lines are found by scanning the walls, many through the index
    // built once they are asked for: both ways are checked.
    const std::pair<long, long> grids[] = {{13, 17}, {61, 67}};
    for (const auto& c : cases)
        for (const auto& [rows, columns] : grids) {
            SCOPED_TRACE(std::string(c.name) + ", rows " + std::to_string(rows));
            BMACHECKPOSITION check;
            check.INIT(c.region, rows, columns, 700, 900, 300, 1, 10, 10);
            ASSERT_TRUE(check.POINTSTOWALLS() && check.GETMAXROOMEXT() && check.CALCHLINESMAXROOMEXT() &&
                        check.CALCHLINES());
            std::vector<std::pair<double, double>> expectX, expectY, gotX, gotY;
            for (const auto& h : check._XAHLINESX)
                for (const auto& r : fdtRunsByScan(check, h, false)) expectX.push_back(r);
            for (const auto& h : check._XAHLINESY)
                for (const auto& r : fdtRunsByScan(check, h, true)) expectY.push_back(r);
            for (const auto& l : check._XALINESX) gotX.emplace_back(l._XOP1.X(), l._XOP2.X());
            for (const auto& l : check._XALINESY) gotY.emplace_back(l._XOP1.Y(), l._XOP2.Y());
            auto bits = [](const std::vector<std::pair<double, double>>& runs) {
                std::string t;
                for (const auto& [a, b] : runs) t += fdtBits(a) + "-" + fdtBits(b) + ";";
                return t;
            };
            EXPECT_FALSE(gotX.empty());
            EXPECT_EQ(bits(gotX), bits(expectX));
            EXPECT_EQ(bits(gotY), bits(expectY));
        }
}

}  // namespace
}  // namespace tamo::building
