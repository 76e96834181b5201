// The fitting generator's graph steps and their helpers: offsets onto the
// centre line, the angle, number and point tolerances, the device object and
// its memo forms, the result list, joins and the node-structure comparison.
#include <cmath>
#include <sstream>

#include "raceways/oxtrdbgen.h"
#include "raceways/tests/rwfixture.h"

using namespace tamo;
using namespace tamo::raceways;
namespace stdfs = std::filesystem;
using common::OXGPOINT3D;

namespace {

constexpr double kStepsPi = 3.141592653589793;

std::string stepsPt(double x, double y, double z = 0) { return OXGPOINT3D(x, y, z).ASSTRING(); }

// The point at `degrees` in plan, `length` away from the origin, rising by `slope` degrees.
std::string stepsToward(double degrees, double slope = 0, double length = 1) {
    // The length is measured in plan and the rise is added on top: with length 1 and slope 10 the
    // height is tan(10°), about 0.176. The direction in plan is therefore the same for every
    // slope.
    const double a = degrees * kStepsPi / 180;
    return stepsPt(length * std::cos(a), length * std::sin(a), length * std::tan(slope * kStepsPi / 180));
}

OXGPOINT3D stepsParsed(const std::string& text) {
    OXGPOINT3D p;
    p.FROMSTRING(text);
    return p;
}

// One run of the route graph. The index is the number by which nodes refer to the edge,
// independent of its place in the list, and it may occur twice. The two offsets are the distances
// from the drawn line to the left and right side, so equal values mean that the line is the centre
// line.
struct StepsGraphEdge {
    int index;
    std::string from, to;
    double offset1 = 150, offset2 = 150;
    std::string tag = {};
    int model = 1;
    std::string fittingHandle = {};
};

// A node lists the numbers of the edges that meet there. A number without an edge is allowed, and
// one of the offset cases uses it.
struct StepsGraphNode {
    std::string point;
    std::vector<int> edges;
};

class GeneratorSteps : public raceway_test::RacewayEnv {
protected:
    void SetUp() override {
        // The base class has to run first, since the folder used on the next line comes from it.
        RacewayEnv::SetUp();
        master_ = folder_->path() / "master";
        project_ = folder_->path() / "project";
        for (const auto& d : {master_, project_}) stdfs::create_directories(d);
        // Both INI files go into the master folder. The project folder stays empty, so a test that
        // needs rules writes its own CSSGEN.INI there.
        testsupport::writeAll(master_ / "RACEWAY.INI", "[Settings]\r\nLocalCache=0\r\n");
        testsupport::writeAll(master_ / "CSSGEN.INI", "[SETTINGS]\r\nDEBUG=0\r\n");
    }
    RwEngineFolders folders(bool us = false) const {
        return {master_.string(), project_.string(), temp_.string(), {}, us};
    }
    // The route-graph file the engine imports, as the CAD side writes it.
    void graph(const std::vector<StepsGraphEdge>& edges, const std::vector<StepsGraphNode>& nodes,
               const std::string& fittings = {}) {
        std::ostringstream f;
        f << "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=" << edges.size() << "\r\n";
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const StepsGraphEdge& e = edges[i];
            // The section name counts the position in the list, while INDEX carries the edge's own
            // number. The two differ as soon as a test repeats or skips a number.
            f << "[EDGE_" << i + 1 << "]\r\nINDEX=" << e.index << "\r\nTYPE=200\r\nMODEL=" << e.model
              << "\r\nFROM=" << e.from << "\r\nTO=" << e.to << "\r\nOFFSET1=" << e.offset1
              << "\r\nOFFSET2=" << e.offset2 << "\r\nHANDLE=" << e.index << "F\r\n";
            // An empty tag or handle leaves its key out altogether, so the import meets a missing
            // key and not a key with an empty value.
            if (!e.tag.empty()) f << "TAG=" << e.tag << "\r\n";
            if (!e.fittingHandle.empty()) f << "FITTINGHANDLE=" << e.fittingHandle << "\r\n";
        }
        f << "[FITTINGS]\r\n" << fittings << "[NODES]\r\nHowMany=" << nodes.size() << "\r\n";
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            f << "[NODE_" << k + 1 << "]\r\nCoordinate=" << nodes[k].point << "\r\nHowMany=" << nodes[k].edges.size()
              << "\r\n";
            for (std::size_t j = 0; j < nodes[k].edges.size(); ++j)
                f << "EDGE_" << j + 1 << "=" << nodes[k].edges[j] << "\r\n";
        }
        testsupport::writeAll(temp_ / "CSSGEN.CAD", f.str());
        // Rewritten within the same clock tick: never read from the cache.
        profile::clearCache();
    }
    // One node at the origin with a run in each of the directions.
    struct Run {
        // The angle is the direction in which the run leaves the origin, and the slope is its rise
        // in degrees.
        double angle;
        double width = 300;
        double slope = 0;
    };
    // Builds the graph, imports it and returns the node. The engine may be made before the graph
    // is written, because the file is read during the import. Run k becomes edge k, counted from
    // 1, and the expected edge lists of the callers rely on that.
    OXTRNODE star(OXTRDBGEN& engine, const std::vector<Run>& runs, const std::string& tag = {}) {
        std::vector<StepsGraphEdge> edges;
        StepsGraphNode node{stepsPt(0, 0), {}};
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            // The width is split evenly over both offsets, so the drawn line is already the centre
            // line and no direction is shifted.
            edges.push_back({index, stepsPt(0, 0), stepsToward(runs[i].angle, runs[i].slope), runs[i].width / 2,
                             runs[i].width / 2, tag});
            node.edges.push_back(index);
        }
        graph(edges, {node});
        engine.IMPORTCADDATA();
        OXTRNODE n;
        EXPECT_TRUE(engine.GETNODEDATABYINDEX(1, n));
        return n;
    }

    stdfs::path master_, project_;
};

// ---- offsets ------------------------------------------------------------------------------

TEST_F(GeneratorSteps, OffsetMovesNodePointsOntoTheCentreLine) {
    struct Case {
        const char* what;
        bool us;
        std::vector<StepsGraphEdge> edges;
        std::vector<StepsGraphNode> nodes;
        int node;  // 1-based row looked at
        OXGPOINT3D expected;
    };
    // A node moves sideways by half the difference of the offsets, to the left of the run when the
    // first is larger. With 200 and 0 that is 100, or 0.1 in metric drawings. At the corner the
    // run along x moves y to 0.1 and the run along y moves x to 0.9. Edges in one direction count
    // once, or the straight run would end at 0.2.
    const std::vector<Case> cases = {
        {"straight run, metric",
         false,
         {{1, stepsPt(0, 0, 3), stepsPt(1, 0, 3), 200, 0}, {2, stepsPt(1, 0, 3), stepsPt(2, 0, 3), 200, 0}},
         {{stepsPt(0, 0, 3), {1}}, {stepsPt(1, 0, 3), {1, 2}}, {stepsPt(2, 0, 3), {2}}},
         2,
         {1, 0.1, 3}},
        {"straight run, US",
         true,
         {{1, stepsPt(0, 0), stepsPt(1, 0), 200, 0}, {2, stepsPt(1, 0), stepsPt(2, 0), 200, 0}},
         {{stepsPt(1, 0), {1, 2}}},
         1,
         {1, 8.33333, 0}},
        {"corner: once per direction",
         false,
         {{1, stepsPt(0, 0), stepsPt(1, 0), 200, 0}, {2, stepsPt(1, 0), stepsPt(1, 1), 200, 0}},
         {{stepsPt(1, 0), {1, 2}}},
         1,
         {0.9, 0.1, 0}},
        {"right side by the second offset",
         false,
         {{1, stepsPt(0, 0), stepsPt(1, 0), 0, 100}},
         {{stepsPt(1, 0), {1}}},
         1,
         {1, -0.05, 0}},
        {"opposite runs, first at 180: once",
         false,
         {{1, stepsPt(1, 0), stepsPt(0, 0), 200, 0}, {2, stepsPt(1, 0), stepsPt(2, 0), 0, 100}},
         {{stepsPt(1, 0), {1, 2}}},
         1,
         {1, -0.1, 0}},
        {"opposite runs, first at -90: twice",
         false,
         {{1, stepsPt(0, 1), stepsPt(0, 0), 200, 0}, {2, stepsPt(0, -1), stepsPt(0, 0), 0, 100}},
         {{stepsPt(0, 0), {1, 2}}},
         1,
         {0.15, 0, 0}},
        {"equal offsets and unknown edges: unmoved",
         false,
         {{1, stepsPt(0, 0), stepsPt(1, 0), 150, 150}},
         {{stepsPt(1, 0, 2), {1, 9}}},
         1,
         {1, 0, 2}},
    };
    // The last two moving cases differ in the first run's direction. At 180 and 0 the first edge
    // alone counts, giving -0.1. At -90 and 90 both count: the first moves x by 0.1 and the
    // second, with 0 and 100, by another 0.05, which makes 0.15.
    for (const Case& c : cases) {
        graph(c.edges, c.nodes);
        OXTRDBGEN engine(folders(c.us));
        engine.IMPORTCADDATA();
        ASSERT_TRUE(engine.OFFSET()) << c.what;
        const OXTRNODEROW& row = engine.GETNODEBYINDEX(c.node);
        const OXGPOINT3D p = stepsParsed(row.point);
        EXPECT_NEAR(p._XFX, c.expected._XFX, 1e-9) << c.what;
        EXPECT_NEAR(p._XFY, c.expected._XFY, 1e-9) << c.what;
        EXPECT_NEAR(p._XFZ, c.expected._XFZ, 1e-9) << c.what;
        // The imported text is kept beside the moved point, so the node can still be matched with
        // the drawing it came from.
        EXPECT_EQ(row.pointCad, c.nodes[static_cast<std::size_t>(c.node - 1)].point) << c.what;
    }
}

TEST_F(GeneratorSteps, OffsetRewritesTheTextOfANodeWithoutEdges) {
    // The coordinate is written with blanks and a trailing zero on purpose. Nothing moves a node
    // without edges, yet its text is brought into the form in which the engine writes points, and
    // later comparisons of texts can then hold.
    testsupport::writeAll(temp_ / "CSSGEN.CAD",
                          "[EDGES]\r\nHowMany=0\r\n[NODES]\r\nHowMany=1\r\n[NODE_1]\r\nCoordinate= 5.50,6 ,0\r\n"
                          "HowMany=0\r\n");
    OXTRDBGEN engine(folders());
    engine.IMPORTCADDATA();
    engine.OFFSET();
    EXPECT_EQ(engine.GETNODEBYINDEX(1).point, "5.5,6,0");
}

// ---- tolerances, levels and plan outlines -------------------------------------------------

TEST_F(GeneratorSteps, AnglesNumbersAndPoints) {
    // One turn at most is added or taken away, so 725 gives 365. Values just below a full turn
    // become slightly negative, 359.995 giving -0.005, and a small negative angle stays as it is.
    // Angles on both sides of 0 thus end up close together, but the result is not confined to the
    // range from 0 to 360.
    const std::vector<std::pair<double, double>> norm = {{360, 0},        {359.995, -0.005}, {-0.005, -0.005},
                                                         {-0.02, 359.98}, {725, 365},        {180, 180}};
    for (const auto& [in, out] : norm) EXPECT_NEAR(OXTRDBGEN::NORMANGLE(in), out, 1e-9) << in;
    EXPECT_TRUE(OXTRDBGEN::ANGLESEQUAL(89.95, 90));
    EXPECT_FALSE(OXTRDBGEN::ANGLESEQUAL(89.85, 90));

    OXTRDBGEN engine(folders());
    // The tolerance follows the unit of the engine. In metres a difference of 0.0005 is equal and
    // 0.002 is not. After the switch to millimetres a difference of 0.5 is equal and 1 is not, so
    // the same pair 10.5 and 10 changes its answer.
    EXPECT_TRUE(engine.FLOATSEQUAL(1.0005, 1.0));
    EXPECT_FALSE(engine.FLOATSEQUAL(1.002, 1.0));
    EXPECT_FALSE(engine.FLOATSEQUAL(10.5, 10));
    engine.SETFACTORMILLIMETER();
    EXPECT_TRUE(engine.FLOATSEQUAL(10.5, 10));
    EXPECT_FALSE(engine.FLOATSEQUAL(11, 10));

    // Each coordinate has its own tolerance: 0.005 on all three axes at once still counts as
    // equal, while 0.006 on a single axis does not.
    EXPECT_TRUE(OXTRDBGEN::POINTSEQUAL({1, 2, 0}, {1.005, 1.995, 0.005}));
    EXPECT_FALSE(OXTRDBGEN::POINTSEQUAL({1, 2, 0}, {1, 2, 0.006}));
    EXPECT_TRUE(OXTRDBGEN::LEVELCHANGE90DEGREES({1, 2, 0}, {1, 2, 5}));
    // The plan positions have to agree much more closely than in the point comparison. A shift of
    // 0.001 is already enough to make the run a steep one and not a vertical one.
    EXPECT_FALSE(OXTRDBGEN::LEVELCHANGE90DEGREES({1, 2, 0}, {1, 2.001, 5}));

    // Close to the vertical the tangent would run away, so the length itself is the height
    // difference, with the sign of the direction. Elsewhere it is length times tangent: 30 degrees
    // and length 2 give about 1.155. Angles pointing backwards are mirrored, so 135 rises like 45
    // and 225 falls like 315.
    EXPECT_DOUBLE_EQ(OXTRDBGEN::DELTAZ(90.05, 2), 2);
    EXPECT_DOUBLE_EQ(OXTRDBGEN::DELTAZ(269.95, 2), -2);
    EXPECT_NEAR(OXTRDBGEN::DELTAZ(135, 2), OXTRDBGEN::DELTAZ(45, 2), 1e-9);
    EXPECT_NEAR(OXTRDBGEN::DELTAZ(225, 2), OXTRDBGEN::DELTAZ(315, 2), 1e-9);
    EXPECT_LT(OXTRDBGEN::DELTAZ(225, 2), 0);
    EXPECT_NEAR(OXTRDBGEN::DELTAZ(30, 2), 2 * std::tan(kStepsPi / 6), 1e-12);
    EXPECT_EQ(OXTRDBGEN::VAROFFSET(33), 1);

    EXPECT_EQ(OXTRDBGEN::SETZZERO("1.5,2,3"), "1.5,2,0");
    EXPECT_EQ(engine.SETLEVEL(" 1,2,3 "), "1,2,3");
    // The switch to plan mode lasts for the engine. The same call that kept the height of 3 before
    // now sets it to 0, and the blanks are trimmed in both modes.
    engine.SET2D();
    EXPECT_EQ(engine.SETLEVEL(" 1,2,3 "), "1,2,0");

    // Turned about the origin and scaled to drawing units; the height stays.
    OXGPOINT3D p(1000, 0, 5);
    // The point (1000, 0) turns to (0, 1000) and is then scaled by 0.001 to (0, 1). The height is
    // not scaled with it and stays at 5.
    engine.ROTATEPOINT(p, 90);
    EXPECT_NEAR(p._XFX, 0, 1e-9);
    EXPECT_NEAR(p._XFY, 1, 1e-9);
    EXPECT_DOUBLE_EQ(p._XFZ, 5);
}

TEST_F(GeneratorSteps, PlanOutlineOfVerticalParts) {
    auto line = [](const OXGPOINT3D& end, double o1, double o2) {
        auto l = std::make_shared<OXTRINFOLINE>(OXGPOINT3D(), end);
        l->_XFOFFSET1 = o1;
        l->_XFOFFSET2 = o2;
        return l;
    };
    // The first line has unequal offsets, 100 and 50, so that the plan width of 150 can only be
    // their sum on this line. The other two lines would give 60. All heights differ from zero to
    // show that they are dropped from the plan points.
    const auto a = line({1, 0, 5}, 100, 50);
    const auto b = line({0, 2, 7}, 30, 30);
    const auto c = line({-1, 0, 1}, 30, 30);
    struct Case {
        const char* id;
        std::vector<std::shared_ptr<OXTRINFOLINE>> lines;
        bool drawn;
        const char* second;
    };
    // The outline runs from the end of the first line to the end of the last one. The vertical tee
    // and the offset take three lines and end at the third. A hinge takes exactly two, so the same
    // hinge with three lines draws nothing. Other kinds, and a device without lines, get no
    // outline.
    const std::vector<Case> cases = {
        {" tee_vert ", {a, b, c}, true, "-1,0,0"},
        {"HINGE30_L", {a, b}, true, "0,2,0"},
        {"OFFSET_D", {a, b, c}, true, "-1,0,0"},
        {"HINGE30_L", {a, b, c}, false, ""},
        {"HINGE_VAR1", {a, b}, true, "0,2,0"},
        {"BEND_90", {a, b}, false, ""},
        {"TEE_VERT", {}, false, ""},
    };
    OXTRDBGEN engine(folders());
    for (const Case& k : cases) {
        OXTRDEVICE device;
        device._XAINFOLINES = k.lines;
        // The answer is true even when no outline results. The flag on the device tells whether
        // there is one, and without it the points stay empty and the width stays 0.
        EXPECT_TRUE(engine.GET2DEXTENDS(device, k.id));
        EXPECT_EQ(device._XL2DSTRAIGHT, k.drawn) << k.id;
        EXPECT_EQ(device._XC2DPOINT2, k.second) << k.id;
        EXPECT_EQ(device._XC2DPOINT1, k.drawn ? "1,0,0" : "") << k.id;
        EXPECT_DOUBLE_EQ(device._XF2DWIDTH, k.drawn ? 150 : 0) << k.id;
    }
}

TEST_F(GeneratorSteps, KindsOfPartsByTheirIdString) {
    struct Case {
        const char* id;
        bool join, offset, reducer, straight, hinge, verticalHinge;
    };
    // The kind is read from the start of the ID string, without regard to case or surrounding
    // blanks. The kinds overlap: OFFSET_U and OFFSET_D are offsets and vertical hinges at once,
    // OFFSET_X is an offset alone. A hinge with VAR in its name is not a vertical one, so the
    // order in which a caller asks can matter.
    const std::vector<Case> cases = {
        {" join_2 ", true, false, false, false, false, false},
        {"Offset_U", false, true, false, false, false, true},
        {"offset_d", false, true, false, false, false, true},
        {"OFFSET_X", false, true, false, false, false, false},
        {"red_300_200", false, false, true, false, false, false},
        {"Straight_100", false, false, false, true, false, false},
        {"hinge_var", false, false, false, false, true, false},
        {"HINGE30_L", false, false, false, false, false, true},
        {"JOI", false, false, false, false, false, false},
        {"BEND_90", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OXTRDBGEN::ISJOIN(c.id), c.join) << c.id;
        EXPECT_EQ(OXTRDBGEN::ISOFFSET(c.id), c.offset) << c.id;
        EXPECT_EQ(OXTRDBGEN::ISREDUCER(c.id), c.reducer) << c.id;
        EXPECT_EQ(OXTRDBGEN::ISSTRAIGHT(c.id), c.straight) << c.id;
        EXPECT_EQ(OXTRDBGEN::ISHINGE(c.id), c.hinge) << c.id;
        EXPECT_EQ(OXTRDBGEN::ISVERTICALHINGE(c.id), c.verticalHinge) << c.id;
    }
    // Lists with no value or a single one answer true, although nothing in them differs. False is
    // the answer for several values that are all equal, so a caller has to treat short lists with
    // care.
    EXPECT_TRUE(OXTRDBGEN::DIFFERENTVALUESINARRAY(std::vector<int>{}));
    EXPECT_TRUE(OXTRDBGEN::DIFFERENTVALUESINARRAY(std::vector<int>{2}));
    EXPECT_FALSE(OXTRDBGEN::DIFFERENTVALUESINARRAY(std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(OXTRDBGEN::DIFFERENTVALUESINARRAY(std::vector<int>{2, 2, 3}));
}

// ---- device -------------------------------------------------------------------------------

OXTRNODECONNECTOR stepsConnector(double angle, double width, double offset = 0, double slope = 0) {
    // The height is not set here. The arguments are angle, width, offset, slope, which is not the
    // field order of a connector line in the table, where the height comes third.
    OXTRNODECONNECTOR c;
    c._XFANGLE = angle;
    c._XFWIDTH = width;
    c._XFOFFSET = offset;
    c._XFSLOPE = slope;
    return c;
}

TEST_F(GeneratorSteps, DeviceResetLookUpsAndStopEnds) {
    OXTRDEVICE device;
    // A new device has no drawing yet and counts as unknown. Asking it for an edge it does not
    // have gives 0 and no error.
    EXPECT_TRUE(device.UNKNOWN());
    EXPECT_DOUBLE_EQ(device.GETCONNECTORSOFFSET(3), 0);
    EXPECT_DOUBLE_EQ(device.GETCONNECTORSWIDTH(3), 0);

    OXTRNODE node;
    node._XIID = 12;
    node._XCINSPOINT = "1,2,3";
    device._XACONNECTORS = {stepsConnector(0, 300)};
    device._XCPARTID = "02000001";
    device._XFINSERTANGLE = 45;
    // The reset gives the device the node's number and insertion point and clears the insertion
    // angle, but it keeps the part ID and the connectors. Whoever reuses a device has to clear
    // those separately.
    device.SETFITTINGDEFAULT(node);
    EXPECT_EQ(device._XCDESCR, "unknown");
    EXPECT_EQ(device._XCDRAWING, "unknown");
    EXPECT_EQ(device._XCINSPOINT, "1,2,3");
    EXPECT_DOUBLE_EQ(device._XFINSERTANGLE, 0);
    EXPECT_EQ(device._XINODEID, 12);
    EXPECT_EQ(device._XCIFCCLASS, "IfcCableCarrierFittingType");
    EXPECT_EQ(device._XCPARTID, "02000001");
    // The connectors are appended: the one from before stays in front and two more follow. Since
    // connectors are matched with edges by position, a leftover in front would shift all the
    // others.
    device.COPYCONNECTORS({stepsConnector(90, 200), stepsConnector(180, 100)});
    ASSERT_EQ(device._XACONNECTORS.size(), 3u);
    EXPECT_DOUBLE_EQ(device._XACONNECTORS[0]._XFWIDTH, 300);
    EXPECT_DOUBLE_EQ(device._XACONNECTORS[2]._XFANGLE, 180);

    // The word unknown has to be the whole drawing name, ignoring case and blanks, so unknownpart
    // is a real drawing. An empty or blank name counts as unknown too.
    for (const auto& [drawing, unknown] : std::vector<std::pair<const char*, bool>>{
             {" Unknown ", true}, {"", true}, {"  ", true}, {"BEND_90.dwg", false}, {"unknownpart", false}}) {
        device._XCDRAWING = drawing;
        EXPECT_EQ(device.UNKNOWN(), unknown) << drawing;
    }

    // Connector k serves the k-th edge of the list.
    device._XAEDGES = {7, 4, 9};
    device._XACONNECTORS = {stepsConnector(0, 300, 0.1), stepsConnector(90, 200, 0.2), stepsConnector(180, 100, 0.3)};
    // Edge 4 stands second in the list and so takes the second connector, with width 200 and
    // offset 0.2. Edge 5 is not in the list and gives 0.
    EXPECT_DOUBLE_EQ(device.GETCONNECTORSWIDTH(4), 200);
    EXPECT_DOUBLE_EQ(device.GETCONNECTORSOFFSET(4), 0.2);
    EXPECT_DOUBLE_EQ(device.GETCONNECTORSWIDTH(5), 0);
    EXPECT_DOUBLE_EQ(device.GETCONNECTORSOFFSET(5), 0);
    // Now the edge list is longer than the connector list. Edge 9 is found in third place, but the
    // look-up has to check the connectors' size as well before it reads one.
    device._XACONNECTORS.pop_back();
    EXPECT_DOUBLE_EQ(device.GETCONNECTORSWIDTH(9), 0);  // no third connector

    device._XCDRAWING = "END";
    // Dropping the stop end clears the drawing and the offset of the first connector, and the
    // second keeps its 0.2. An end has one connector, so the first is the one that matters.
    device.NOSTOPEND();
    EXPECT_EQ(device._XCDRAWING, "");
    EXPECT_DOUBLE_EQ(device._XACONNECTORS[0]._XFOFFSET, 0);
    EXPECT_DOUBLE_EQ(device._XACONNECTORS[1]._XFOFFSET, 0.2);
    // A device without connectors loses its drawing just the same, and the call must not touch a
    // first connector that is not there.
    OXTRDEVICE bare;
    bare._XCDRAWING = "END";
    bare.NOSTOPEND();
    EXPECT_EQ(bare._XCDRAWING, "");
    EXPECT_TRUE(bare._XACONNECTORS.empty());
}

TEST_F(GeneratorSteps, DeviceCloneAndInsertionWithOffset) {
    OXTRDEVICE source;
    source._XCDESCR = "Bogen 90";
    source._XFSLOPE = -10;
    source._XACONNECTORS = {stepsConnector(0, 300), stepsConnector(90, 300)};
    source._XAEDGES = {3, 4};
    source._XAATTRIBS = {{1, "a"}};
    source._XAINFOLINES = {std::make_shared<OXTRINFOLINE>()};

    OXTRDEVICE copy;
    // The target is not empty, which shows what a clone leaves alone. Its edge list stays, since
    // it belongs to the node the target serves, and the attributes and info lines of the source
    // are not taken over.
    copy._XAEDGES = {8};
    copy._XACONNECTORS = {stepsConnector(45, 50)};
    ASSERT_TRUE(copy.CLONE(source));
    EXPECT_EQ(copy._XCDESCR, "Bogen 90");
    EXPECT_DOUBLE_EQ(copy._XFSLOPE, -10);
    EXPECT_EQ(copy._XAEDGES, (std::vector<int>{8}));
    EXPECT_TRUE(copy._XAATTRIBS.empty());
    EXPECT_TRUE(copy._XAINFOLINES.empty());
    // As with the copying of connectors, the source's two are appended after the target's own one.
    // Changing one of them afterwards leaves the source as it was, so they are separate objects.
    ASSERT_EQ(copy._XACONNECTORS.size(), 3u);
    EXPECT_DOUBLE_EQ(copy._XACONNECTORS[0]._XFWIDTH, 50);
    copy._XACONNECTORS[1]._XFWIDTH = 999;
    EXPECT_DOUBLE_EQ(source._XACONNECTORS[0]._XFWIDTH, 300);

    OXTRDEVICE placed;
    placed._XCINSPOINT = "10,20,3";
    // Without an offset the insertion point comes back as its own text. With one, the coordinates
    // are added one by one: 10 + 0.5, 20 + 0 and 3 - 1 give 10.5,20,2.
    EXPECT_EQ(placed.CINSERTPOINTWITHOFFSET(), "10,20,3");
    placed._XCOFFSET = "0.5,0,-1";
    EXPECT_EQ(placed.CINSERTPOINTWITHOFFSET(), "10.5,20,2");
}

TEST_F(GeneratorSteps, InfoLineAndAttributeMemos) {
    // A block is eight lines: the opening marker, start point, end point, type, model, first and
    // second offset, and the closing marker. The second block has blanks around its type to show
    // that they are ignored when reading.
    const std::string block1 = "[BEGIN]\r\n0,0,0\r\n1,2.5,0\r\n200\r\n1\r\n150\r\n0.1\r\n[END]\r\n";
    const std::string block2 = "[BEGIN]\r\n0,0,0\r\n-1,0,3\r\n 300 \r\n2\r\n75.5\r\n75.5\r\n[END]\r\n";
    struct Case {
        const char* what;
        std::string memo;
        std::size_t lines;
    };
    // An empty line ends the reading, so blocks after it are lost, and a memo that begins with one
    // gives nothing. A block cut short is dropped as a whole, while the complete ones before it
    // are kept.
    const std::vector<Case> cases = {
        {"two blocks and an empty line", block1 + block2 + "\r\n", 2},
        {"an empty line first", "\r\n" + block1, 0},
        {"a last block cut short", block1 + "[BEGIN]\r\n0,0,0\r\n1,1,1\r\n200\r\n", 1},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        OXTRDEVICE device;
        // The device starts with a line of its own, which the memo has to replace. The empty memo
        // therefore leaves no lines at all.
        device._XAINFOLINES = {std::make_shared<OXTRINFOLINE>()};
        device.INFOLINEMEMO2ARRAY(c.memo);
        EXPECT_EQ(device._XAINFOLINES.size(), c.lines) << c.what;
    }
    OXTRDEVICE device;
    device.INFOLINEMEMO2ARRAY(block1 + block2);
    const OXTRINFOLINE& second = *device._XAINFOLINES[1];
    EXPECT_DOUBLE_EQ(second._XOLINE._XOP2._XFX, -1);
    EXPECT_DOUBLE_EQ(second._XOLINE._XOP2._XFZ, 3);
    EXPECT_EQ(second._XITYPE, 300);
    EXPECT_EQ(second._XIMODEL, 2);
    EXPECT_DOUBLE_EQ(second._XFOFFSET1, 75.5);
    std::string written = block1 + block2;
    // The blanks around the type are the single difference between what was read and what is
    // written. Everything else has to come back character for character.
    written.replace(written.find(" 300 "), 5, "300");
    EXPECT_EQ(device.INFOLINEARRAY2MEMO(), written);

    // Numbers are written so that they read back to the same value.
    device._XAINFOLINES[0]->_XFOFFSET2 = 1.0 / 3;
    device._XAINFOLINES[1]->_XOLINE._XOP1 = OXGPOINT3D(0.1 + 0.2, 1e-7, -2.5);
    OXTRDEVICE back;
    back.INFOLINEMEMO2ARRAY(device.INFOLINEARRAY2MEMO());
    ASSERT_EQ(back._XAINFOLINES.size(), 2u);
    EXPECT_EQ(back._XAINFOLINES[0]->_XFOFFSET2, 1.0 / 3);
    EXPECT_EQ(back._XAINFOLINES[1]->_XOLINE._XOP1._XFX, 0.1 + 0.2);
    EXPECT_EQ(back._XAINFOLINES[1]->_XOLINE._XOP1._XFY, 1e-7);

    // The lines come in pairs of tag and value. The tag is trimmed before it is read, but the
    // value keeps its blanks. The last line is a tag without a value and gives no attribute, so
    // asking for tag 2 returns an empty text.
    device.GETATTRIBS(" 1\r\n 3,5,7 \r\n2");
    ASSERT_EQ(device._XAATTRIBS.size(), 1u);
    EXPECT_EQ(device._XAATTRIBS[0]._XITAG, OXTRDEVICEATTIB::KATTRIBBUSWAYSLOTS);
    EXPECT_EQ(device.GETATTRIB(1), " 3,5,7 ");
    EXPECT_EQ(device.GETATTRIB(2), "");
    // An empty memo clears the attributes of an earlier one.
    device.GETATTRIBS("");
    EXPECT_TRUE(device._XAATTRIBS.empty());
}

// ---- result list --------------------------------------------------------------------------

TEST_F(GeneratorSteps, ResultRowsKeepTheValuesOfTheirMoment) {
    OXTRDBGEN engine(folders());
    // The list keeps the device itself and, beside it, a row with the values of the moment it was
    // added. The changes made after that call show which of the two a getter reads.
    auto device = std::make_shared<OXTRDEVICE>();
    device->_XCDESCR = "unknown";
    device->_XCINSPOINT = " 1,2,3 ";
    device->_XCCUTPOINT = "4,5,6";
    device->_XFWIDTH = 300;
    device->_XLFLIP = true;
    device->_XICADTYPE = OXTRDEVICE::KTYPE3DEDGE;
    engine.ADDRESULT(device);
    device->_XCDESCR = "Scharnier";
    device->_XFWIDTH = 200;
    device->_XACONNECTORS = {stepsConnector(0, 200)};

    // The object getters follow later changes and give the new description, while the row below
    // still says unknown with width 300.
    EXPECT_EQ(engine.GETRESULTOBJECTDATABYINDEX(1)->_XCDESCR, "Scharnier");
    OXTRDEVICE row;
    ASSERT_TRUE(engine.GETRESULTDATABYINDEX(1, row));
    EXPECT_EQ(row._XCDESCR, "unknown");
    EXPECT_DOUBLE_EQ(row._XFWIDTH, 300);
    EXPECT_TRUE(row._XLFLIP);
    EXPECT_EQ(row._XICADTYPE, 2);
    EXPECT_EQ(row._XCINSPOINT, "1,2,3");
    // Plan mode acts on reading: the row was stored with its heights, as the read before shows,
    // and gives them as zero once the mode is on.
    engine.SET2D();
    engine.GETRESULTDATABYINDEX(1, row);
    EXPECT_EQ(row._XCINSPOINT, "1,2,0");
    EXPECT_EQ(row._XCCUTPOINT, "4,5,0");

    OXTRDEVICE copy;
    ASSERT_TRUE(engine.GETRESULTDATAOBJECTBYINDEX(1, copy));
    EXPECT_EQ(copy._XCDESCR, "Scharnier");
    EXPECT_EQ(copy._XACONNECTORS.size(), 1u);

    EXPECT_FALSE(engine.GETRESULTDATABYINDEX(2, row));
    // Positions start at 1. Both 0 and a position past the end are refused, by false where a
    // target is filled and by a null pointer where the object is returned.
    EXPECT_FALSE(engine.GETRESULTDATAOBJECTBYINDEX(0, copy));
    EXPECT_EQ(engine.GETRESULTOBJECTDATABYINDEX(2), nullptr);
}

TEST_F(GeneratorSteps, FittingHandlesCollectTheirEdges) {
    // The edges of A1 are not next to each other in the list. They have to be collected under one
    // handle all the same, in their order, with the handles in the order of their first edge.
    graph({{1, stepsPt(0, 0), stepsPt(1, 0), 150, 150, {}, 1, "A1"},
           {2, stepsPt(0, 0), stepsPt(0, 1), 150, 150, {}, 1, "B2"},
           {3, stepsPt(1, 1), stepsPt(1, 2), 150, 150, {}, 1, "A1"},
           {4, stepsPt(2, 1), stepsPt(2, 2), 150, 150, {}, 1, "A1"}},
          {}, "A1_P1=1,0,0\r\nA1_P2=0,0,0\r\n");
    OXTRDBGEN engine(folders());
    engine.IMPORTCADDATA();
    ASSERT_EQ(engine._XAFITTINGHANDLES.size(), 2u);
    const OXTRFITTINGHANDLEROW& a1 = engine._XAFITTINGHANDLES[0];
    EXPECT_EQ(a1.handle, "A1");
    EXPECT_EQ(a1.edges, (std::vector<int>{1, 3, 4}));
    // The two reference points come from the keys of the fittings section, which are the handle
    // followed by _P1 and _P2.
    EXPECT_EQ(a1.p1, "1,0,0");
    EXPECT_EQ(a1.p2, "0,0,0");
    EXPECT_EQ(engine._XAFITTINGHANDLES[1].edges, (std::vector<int>{2}));
}

TEST_F(GeneratorSteps, UnknownDevicesShownByRule) {
    OXTRDEVICE device;
    device._XITYPE = 200;
    device._XIMODEL = 1;
    {
        OXTRDBGEN engine(folders());
        // Without a rule for its type and model, an unknown device is not shown.
        EXPECT_FALSE(engine.SHOWUNKNOWNS(device));
    }
    testsupport::writeAll(project_ / "CSSGEN.INI",
                          "[RULES]\r\nHOWMANY=1\r\n[RULE1]\r\nTYPE=200\r\nMODELS=1\r\nMODEL1_ID=1\r\n"
                          "MODEL1_SHOWUNKNOWN=1\r\n");
    // The rules are read through a cache, which has to be emptied after the file is written, or
    // the new engine could still work with the state before it.
    profile::clearCache();
    OXTRDBGEN engine(folders());
    EXPECT_TRUE(engine.SHOWUNKNOWNS(device));
    // The rule lists model 1 alone, so another model of the same type falls back to not being
    // shown.
    device._XIMODEL = 2;
    EXPECT_FALSE(engine.SHOWUNKNOWNS(device));
}

// ---- joins --------------------------------------------------------------------------------

TEST_F(GeneratorSteps, JoinsAreCollinearRunsOfOneKind) {
    struct Case {
        const char* what;
        double second;   // direction of the second run
        double offset2;  // its second offset
        const char* tag;
        int model;
        double slope1, slope2;
        bool join;
    };
    // The tolerance on the angle is one-sided: 180.05 is a join and 179.95 is not. Runs in nearly
    // the same direction count too. Offsets must be exactly equal, so 149.999 against 150 is
    // enough to keep the node. A slope of 10 on one side and -10 on the other is one straight line
    // through the node, while 10 and 5 make a kink.
    const std::vector<Case> cases = {
        {"opposite, equal", 180, 150, "", 1, 0, 0, true},
        {"offsets not exactly equal", 180, 149.999, "", 1, 0, 0, false},
        {"180.05", 180.05, 150, "", 1, 0, 0, true},
        {"179.95", 179.95, 150, "", 1, 0, 0, false},
        {"same direction 0.05", 0.05, 150, "", 1, 0, 0, true},
        {"a right angle", 90, 150, "", 1, 0, 0, false},
        {"named a join", 180, 150, "JOIN", 1, 0, 0, false},
        {"named an offset", 180, 150, "offset_u", 1, 0, 0, false},
        {"another model", 180, 150, "", 2, 0, 0, false},
        {"sloped alike", 180, 150, "", 1, 10, -10, true},
        {"sloped unlike", 180, 150, "", 1, 10, 5, false},
    };
    for (const Case& c : cases) {
        // The tag is given to the first edge only, which is enough to keep the node from being a
        // join. The second run has twice the length, so the slope has to be compared as an angle
        // and not as a height difference.
        graph({{1, stepsPt(0, 0), stepsToward(0, c.slope1), 150, 150, c.tag},
               {2, stepsPt(0, 0), stepsToward(c.second, c.slope2, 2), 150, c.offset2, {}, c.model}},
              {{stepsPt(0, 0), {1, 2}}});
        OXTRDBGEN engine(folders());
        engine.IMPORTCADDATA();
        OXTRNODE node;
        ASSERT_TRUE(engine.GETNODEDATABYINDEX(1, node)) << c.what;
        EXPECT_EQ(engine.CHECKJOIN(node), c.join) << c.what;
    }
}

TEST_F(GeneratorSteps, AChainOfJoinsCollapsesIntoOneRun) {
    // Two bends with three joins between them, and a run of its own whose
    // node the offsets move.
    graph({{1, stepsPt(0, 1), stepsPt(0, 0)},
           {2, stepsPt(0, 0), stepsPt(1, 0)},
           {3, stepsPt(1, 0), stepsPt(2, 0)},
           {4, stepsPt(2, 0), stepsPt(3, 0)},
           {5, stepsPt(3, 0), stepsPt(4, 0)},
           {6, stepsPt(4, 0), stepsPt(4, 1)},
           {7, stepsPt(10, 0), stepsPt(11, 0), 200, 0}},
          {{stepsPt(0, 1), {1}},
           {stepsPt(0, 0), {1, 2}},
           {stepsPt(1, 0), {2, 3}},
           {stepsPt(2, 0), {3, 4}},
           {stepsPt(3, 0), {4, 5}},
           {stepsPt(4, 0), {5, 6}},
           {stepsPt(4, 1), {6}},
           {stepsPt(10, 0), {7}}});
    OXTRDBGEN engine(folders());
    engine.IMPORTCADDATA();
    // Nodes 3, 4 and 5 are joins and go. Edges 2 to 5 become the single edge 2, so node 6 changes
    // its edge list from 5,6 to 2,6. The remaining rows keep their node numbers, which is why a
    // row's position and its number no longer agree.
    engine.BUILDJOINS();
    std::vector<std::pair<int, std::string>> rows;
    for (const auto& r : engine._XANODEROWS) rows.emplace_back(r.id, r.edges);
    EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{{1, "1"}, {2, "1,2"}, {6, "2,6"}, {7, "6"}, {8, "7"}}));
    std::vector<std::vector<int>> map;
    for (const auto& m : engine._XAEDGEMAP) map.push_back({m.edge, m.first, m.second});
    // Each entry is an edge with its two nodes. Edge 2 now spans from node 2 to node 6, and the
    // second node of edge 7 is 0 because the graph gives it one node only.
    EXPECT_EQ(map, (std::vector<std::vector<int>>{{1, 1, 2}, {2, 2, 6}, {6, 6, 7}, {7, 8, 0}}));

    // The run does both steps on each import: the joins go, the lone run's
    // node moves once.
    EXPECT_TRUE(engine.GENDATA());
    EXPECT_EQ(engine.INODES(), 5);
    // Position 5 is the node with number 8, since three rows are gone. Its edge has offsets 200
    // and 0, which moves it by 0.1. The second run still gives 0.1 and not 0.2, because it starts
    // again from the imported point.
    EXPECT_EQ(engine.GETNODEBYINDEX(5).point, "10,0.1,0");
    EXPECT_TRUE(engine.GENDATA());
    EXPECT_EQ(engine.GETNODEBYINDEX(5).point, "10,0.1,0");
}

// ---- node structure -----------------------------------------------------------------------

TEST_F(GeneratorSteps, PartsFitNodesByTheirStructure) {
    struct Case {
        const char* what;
        std::vector<Run> runs;  // CAD directions; edge k has index k
        std::vector<OXTRNODECONNECTOR> connectors;
        bool compareSlopes;
        bool fits;
        double insertAngle;
        std::vector<int> edges;
        double slope;
    };
    // The part is turned until its connectors meet the runs. For runs at 30 and 300 the first
    // connector has to lie at 300, as the gap from there to 30 is the needed 90, and the edges
    // come out as 2,1. For the turned tee, starting at 180 the next runs are 270 and 0, hence
    // 2,3,1. The gap may be off by 0.8 degrees but not by 1.2.
    const std::vector<Case> cases = {
        {"bend, rotation 1",
         {{30}, {120}},
         {stepsConnector(0, 300), stepsConnector(90, 300)},
         true,
         true,
         30,
         {1, 2},
         0},
        {"bend the other way, rotation 2",
         {{30}, {300}},
         {stepsConnector(0, 300), stepsConnector(90, 300)},
         true,
         true,
         300,
         {2, 1},
         0},
        {"reducer",
         {{0, 200}, {180, 300}},
         {stepsConnector(0, 300), stepsConnector(180, 200)},
         true,
         true,
         180,
         {2, 1},
         0},
        {"gap 90.8", {{0}, {90.8}}, {stepsConnector(0, 300), stepsConnector(90, 300)}, true, true, 0, {1, 2}, 0},
        {"gap 91.2", {{0}, {91.2}}, {stepsConnector(0, 300), stepsConnector(90, 300)}, true, false, 0, {}, 0},
        {"width", {{0}, {90}}, {stepsConnector(0, 300), stepsConnector(90, 200)}, true, false, 0, {}, 0},
        {"tee, rotation 1",
         {{0}, {90}, {180}},
         {stepsConnector(0, 300), stepsConnector(90, 300), stepsConnector(180, 300)},
         true,
         true,
         0,
         {1, 2, 3},
         0},
        {"tee turned",
         {{0}, {180}, {270}},
         {stepsConnector(0, 300), stepsConnector(90, 300), stepsConnector(180, 300)},
         true,
         true,
         180,
         {2, 3, 1},
         0},
        {"two sloped runs: 20 and 0",
         {{0, 300, 10}, {180, 300, 10}},
         {stepsConnector(0, 300, 0, 20), stepsConnector(180, 300)},
         true,
         true,
         0,
         {1, 2},
         -10},
        {"two sloped runs against 10 and 10",
         {{0, 300, 10}, {180, 300, 10}},
         {stepsConnector(0, 300, 0, 10), stepsConnector(180, 300, 0, 10)},
         true,
         false,
         0,
         {},
         0},
        {"slopes not compared",
         {{0, 300, 10}, {180, 300, 10}},
         {stepsConnector(0, 300), stepsConnector(180, 300)},
         false,
         true,
         0,
         {1, 2},
         -10},
        {"counts differ", {{0}, {90}, {180}}, {stepsConnector(0, 300), stepsConnector(90, 300)}, true, false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new engine, made before its graph is written. The device is separate
        // from the node's own, so the comparison's results can be seen apart from the import.
        OXTRDBGEN engine(folders());
        const OXTRNODE node = star(engine, c.runs);
        OXTRDEVICE device;
        // The odd value 77 shows that a part which does not fit leaves the insertion angle alone
        // and the edge list empty. A caller can thus try one record after another on the same
        // device.
        device._XFINSERTANGLE = c.fits ? 0 : 77;
        EXPECT_EQ(engine.ANGLESTUCTUREEQUAL(node._XAEDGES, c.connectors, device, c.compareSlopes), c.fits) << c.what;
        EXPECT_NEAR(device._XFINSERTANGLE, c.fits ? c.insertAngle : 77, 1e-9) << c.what;
        EXPECT_EQ(device._XAEDGES, c.edges) << c.what;
        // The runs of the last sloped cases are the same and give the device a slope of -10,
        // whether or not the slopes are compared.
        EXPECT_NEAR(device._XFSLOPE, c.slope, 1e-9) << c.what;
    }
}

// ---- nodes of fitting groups --------------------------------------------------------------

class StepsGroupEngine : public OXTRDBGEN {
public:
    using OXTRDBGEN::OXTRDBGEN;
    // Stands in for the table search: it notes ID string, OZ and insertion point of each node it
    // is asked for and marks the device with the ID string. The ID BAD plays a search without a
    // result and adds nothing to the result list itself.
    bool SEARCHDEVICEBYIDSTRING(OXTRNODE& node) override {
        searched.push_back(node._XCIDSTRING + "|" + node._XCOZ + "|" + node._XCINSPOINT);
        if (node._XCIDSTRING == "BAD") return false;
        node._XODEVICE->_XCDESCR = node._XCIDSTRING;
        return true;
    }
    std::vector<std::string> searched;
};

TEST_F(GeneratorSteps, FittingGroupsGiveNodesForTheirReferenceEdges) {
    // The points of A1 are (1,0) and (0,0). Edges 1 and 3 run between them, in opposite
    // directions, and become the reference edges. Edge 2 leads elsewhere and gives no node.
    const std::string fittings = "A1_P1=1,0,0\r\nA1_P2=0,0,0\r\nB2_P1=5,5,0\r\nB2_P2=6,5,0\r\n";
    auto edges = [](const char* thirdTag) {
        return std::vector<StepsGraphEdge>{{1, stepsPt(0, 0), stepsPt(1, 0), 150, 150, "TEE_A", 1, "A1"},
                                           {2, stepsPt(1, 0), stepsPt(1, 1), 150, 150, "TEE_A", 1, "A1"},
                                           {3, stepsPt(1, 0), stepsPt(0, 0), 150, 150, thirdTag, 2, "A1"},
                                           {4, stepsPt(5, 5), stepsPt(6, 5), 150, 150, "BEND", 1, "B2"},
                                           {5, stepsPt(6, 5), stepsPt(5, 5), 150, 150, "BEND", 1, "B2"}};
    };
    graph(edges("TEE_B"), {}, fittings);
    StepsGroupEngine engine(folders());
    engine.IMPORTCADDATA();
    EXPECT_TRUE(engine.BUILDNODESFROMFITTINGGROUP());
    // Each node takes tag, type and model from its reference edge and is inserted at that edge's
    // start, so edge 3 gives (1,0) with model 2. The edges of B2 also run between their two points
    // but have the same tag and model, and no node is built for them.
    EXPECT_EQ(engine.searched, (std::vector<std::string>{"TEE_A|02000001|0,0,0", "TEE_B|02000002|1,0,0"}));
    ASSERT_EQ(engine._XARESULT.size(), 2u);
    EXPECT_EQ(engine._XARESULT[1]->_XCDESCR, "TEE_B");

    graph(edges("BAD"), {}, fittings);
    StepsGroupEngine failing(folders());
    failing.IMPORTCADDATA();
    // The first node was found and listed before the second one failed. The list is not rolled
    // back, so a false answer can come with a partly filled result.
    EXPECT_FALSE(failing.BUILDNODESFROMFITTINGGROUP());
    EXPECT_EQ(failing._XARESULT.size(), 1u);

    // An edge number on two rows: the group's edge is the first row each time.
    auto twice = edges("TEE_B");
    // The group's list now holds the number 1 twice. Edges are looked up by number, so the third
    // search repeats the first row's TEE_A, and the tag SECOND is never asked for.
    twice.push_back({1, stepsPt(0, 0), stepsPt(1, 0), 150, 150, "SECOND", 1, "A1"});
    graph(twice, {}, fittings);
    StepsGroupEngine first(folders());
    first.IMPORTCADDATA();
    EXPECT_TRUE(first.BUILDNODESFROMFITTINGGROUP());
    EXPECT_EQ(first.searched,
              (std::vector<std::string>{"TEE_A|02000001|0,0,0", "TEE_B|02000002|1,0,0", "TEE_A|02000001|0,0,0"}));

    // Without a table search nothing is found: the unknown device is listed.
    OXTRDBGEN plain(folders());
    plain.IMPORTCADDATA();
    EXPECT_FALSE(plain.BUILDNODESFROMFITTINGGROUP());
    // The graph on disk still holds three edges between the points of A1, yet one entry is listed,
    // so the building ends with the first node that is not found.
    ASSERT_EQ(plain._XARESULT.size(), 1u);
    EXPECT_EQ(plain._XARESULT[0]->_XCDRAWING, "unknown");
}

}  // namespace
