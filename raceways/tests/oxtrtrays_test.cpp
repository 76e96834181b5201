// The straights of the fitting generator: pieces of the standard length laid
// from the first fitting's connection face, the cut rest piece, sloped and
// vertical runs, each run laid once; the plan outline of a straight.
#include "raceways/tests/searchfixture.h"

using namespace tamo;
using namespace tamo::raceways;
using namespace search_test;

namespace {

// A straight of width 300 and standard length 10 (stored in millimetres).
const Row kTraysStraight = {
    .oz = "02000001001", .group = 2, .props = "300,60,10000\r\n300,60,10000", .descr = "S300", .drawing = "STR300"};

// Builds the two ends of a run and picks the laid pieces out of the engine's results. The run
// under test is edge 1 throughout, so a device made here fits either node.
class Straights : public SearchEnv {
protected:
    // A device at a node: a fitting with one connector (width, offset) for
    // edge 1, or the unknown device (no connector) when width is negative.
    static OXTRDEVICEPTR end(int node, const std::string& at, double width, double offset) {
        auto d = std::make_shared<OXTRDEVICE>();
        d->_XINODEID = node;
        d->_XCINSPOINT = at;
        d->_XCDRAWING = width < 0 ? "UNKNOWN" : "FITTING";
        if (width >= 0) {
            // Connectors and edges are filled in step, so this connector belongs to edge 1. Width
            // 0 still gets one, which a case below relies on; a negative width leaves both lists
            // empty and its offset unused.
            OXTRNODECONNECTOR c;
            c._XFWIDTH = width;
            c._XFOFFSET = offset;
            d->_XACONNECTORS.push_back(c);
            d->_XAEDGES.push_back(1);
        }
        return d;
    }
    static std::vector<OXTRDEVICEPTR> straights(const OXTRDBGEN& engine) {
        std::vector<OXTRDEVICEPTR> out;
        // The results also hold the end devices the test added, so pieces are told apart by class.
        // Result order is kept, which makes the index the order of laying.
        for (const auto& d : engine._XARESULT)
            if (d->_XCIFCCLASS == "IfcCableCarrierSegmentType") out.push_back(d);
        return out;
    }
};

// The rows below initialise this by position, so moving a field shifts their values. Points and
// lengths share one unit and widths are in thousandths of it: the table's standard length 10000 is
// a piece of 10 here.
struct TraysCase {
    const char* what;
    std::string from, to;    // the two nodes' points
    double widthA, offsetA;  // the first node's device; width < 0: unknown
    double widthB, offsetB;  // the second node's
    int mode = 0;            // generation mode and its angle
    double modeAngle = 0;
    std::vector<std::string> starts;  // expected start points of the pieces
    std::string cut;                  // expected cut point of the last piece
    double restLength;
    // Degrees, positive when the run falls away from the first node: 15 down over 20 gives
    // atan(0.75), about 36.87, and the same climb gives the negative value.
    double slope;
    // Plan angle in degrees: 90 along y, 180 when laid backwards along x. A vertical run has no
    // plan direction, so its row expects the mode's angle of 30.
    double direction;
};

TEST_F(Straights, PiecesAlongARun) {
    table({kTraysStraight});
    // The length divided is the distance left between the ends' offsets. 25 less 0.5 twice is 24:
    // pieces start at 0.5, 10.5 and 20.5, and the last is cut after 4, at 24.5. With 21 the net 20
    // divides evenly, yet a third piece of length 0 follows. The sloped runs measure 25 along the
    // slope (sides 15 and 20), so a full piece advances 8 in plan and 6 in height.
    const std::vector<TraysCase> cases = {
        {"level 25, offsets 0.5: N 24",
         pt(0, 0),
         pt(25, 0),
         300,
         0.5,
         300,
         0.5,
         0,
         0,
         {pt(0.5, 0), pt(10.5, 0), pt(20.5, 0)},
         pt(24.5, 0),
         4,
         0,
         0},
        {"level 21: the last piece of length 0",
         pt(0, 0),
         pt(21, 0),
         300,
         0.5,
         300,
         0.5,
         0,
         0,
         {pt(0.5, 0), pt(10.5, 0), pt(20.5, 0)},
         pt(20.5, 0),
         0,
         0,
         0},
        {"falling 15 over 20",
         pt(0, 0, 15),
         pt(20, 0, 0),
         300,
         0,
         300,
         0,
         0,
         0,
         {pt(0, 0, 15), pt(8, 0, 9), pt(16, 0, 3)},
         pt(20, 0, 0),
         5,
         36.8698976458,
         0},
        {"rising from the lower node",
         pt(0, 0, 0),
         pt(0, 20, 15),
         300,
         0,
         300,
         0,
         0,
         0,
         {pt(0, 0, 0), pt(0, 8, 6), pt(0, 16, 12)},
         pt(0, 20, 15),
         5,
         -36.8698976458,
         90},
        {"connector width 0: width of the run's offsets",
         pt(0, 0),
         pt(15, 0),
         0,
         0,
         300,
         0,
         0,
         0,
         {pt(0, 0), pt(10, 0)},
         pt(15, 0),
         5,
         0,
         0},
        {"unknown device at the far end: filled to its point",
         pt(0, 0),
         pt(25, 0),
         300,
         0.5,
         -1,
         0,
         0,
         0,
         {pt(0.5, 0), pt(10.5, 0), pt(20.5, 0)},
         pt(25, 0),
         4.5,
         0,
         0},
        {"laid from an unknown device",
         pt(25, 0),
         pt(0, 0),
         -1,
         0,
         300,
         0.5,
         0,
         0,
         {pt(25, 0), pt(15, 0), pt(5, 0)},
         pt(0.5, 0),
         4.5,
         0,
         180},
        {"vertical run in mode 2: the run's angle",
         pt(3, 4, 12),
         pt(3, 4, 0),
         300,
         0,
         300,
         0,
         2,
         30,
         {pt(3, 4, 12), pt(3, 4, 2)},
         pt(3, 4, 0),
         2,
         90,
         30},
    };
    for (const TraysCase& c : cases) {
        graph({{1, c.from, c.to}}, {{c.from, {1}}, {c.to, {1}}});
        profile::clearCache();
        OXTRDBGEN engine(folders());
        engine.IMPORTCADDATA();
        engine._XIGENMODE = c.mode;
        engine._XFGENANGLE = c.modeAngle;
        // Both ends must be among the results before the run is built, since their connectors
        // supply width and offsets. Ids 1 and 2 follow the order of the points given to the graph.
        engine.ADDRESULT(end(1, c.from, c.widthA, c.offsetA));
        engine.ADDRESULT(end(2, c.to, c.widthB, c.offsetB));
        OXTRNODE node;
        ASSERT_TRUE(engine.GETNODEDATABYINDEX(1, node)) << c.what;
        EXPECT_TRUE(engine.BUILDTRAYS(node));
        const auto pieces = straights(engine);
        ASSERT_EQ(pieces.size(), c.starts.size()) << c.what;
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            const OXTRDEVICE& p = *pieces[j];
            EXPECT_LT(parsed(p._XCINSPOINT).DISTANCE(parsed(c.starts[j])), 1e-9) << c.what << " piece " << j;
            EXPECT_NEAR(p._XFSLOPE, c.slope, 1e-9) << c.what;
            EXPECT_NEAR(p._XFINSERTANGLE, c.direction, 1e-9) << c.what;
            EXPECT_EQ(p._XCDRAWING, "STR300") << c.what;
            EXPECT_EQ(p._XICADTYPE, OXTRDEVICE::KTYPE3DEDGE);
            EXPECT_EQ(p._XCHANDLE, "1F");
            // Holds also where the first device has width 0 or no connector: the chosen straight's
            // own 300 is expected, not the device's figure.
            EXPECT_EQ(p._XF2DWIDTH, 300);
            EXPECT_TRUE(p._XL2DSTRAIGHT);
            EXPECT_EQ(parsed(p._XC2DPOINT1)._XFZ, 0);
            if (j + 1 < pieces.size()) {
                EXPECT_TRUE(p._XCCUTPOINT.empty()) << c.what;
                EXPECT_NEAR(p._XFLENGTH, 10, 1e-12) << c.what;
                // Each piece ends where the next one starts.
                EXPECT_LT(parsed(p._XCCONTINUEPOINT).DISTANCE(parsed(c.starts[j + 1])), 1e-9) << c.what;
            } else {
                // Having a cut point marks the last piece, even one of length 0; it is the same
                // text as the continue point.
                EXPECT_LT(parsed(p._XCCUTPOINT).DISTANCE(parsed(c.cut)), 1e-9) << c.what << " " << p._XCCUTPOINT;
                EXPECT_EQ(p._XCCUTPOINT, p._XCCONTINUEPOINT);
                EXPECT_NEAR(p._XFLENGTH, c.restLength, 1e-9) << c.what;
            }
        }
        EXPECT_EQ(engine._XAEDGESPROCESSED, std::vector<int>{1}) << c.what;
    }
}

TEST_F(Straights, ARunIsLaidOnceAndOnlyWithAStraightOfItsWidth) {
    table({kTraysStraight});
    graph({{1, pt(0, 0), pt(25, 0)}}, {{pt(0, 0), {1}}, {pt(25, 0), {1}}});
    // Visits the nodes in index order with a chosen width at the first end and an optional second
    // device. The answer of BUILDTRAYS is ignored, as a node may find its run already laid or have
    // no straight for it.
    auto run = [&](double widthA, bool withB) {
        profile::clearCache();
        auto engine = std::make_unique<OXTRDBGEN>(folders());
        engine->IMPORTCADDATA();
        engine->ADDRESULT(end(1, pt(0, 0), widthA, 0.5));
        if (withB) engine->ADDRESULT(end(2, pt(25, 0), 300, 0.5));
        for (int i = 1; i <= engine->INODES(); ++i) {
            OXTRNODE node;
            if (engine->GETNODEDATABYINDEX(i, node)) engine->BUILDTRAYS(node);
        }
        return engine;
    };
    const auto both = run(300, true);
    const auto pieces = straights(*both);
    // The net length 24 makes three pieces; laying the run again from the second node would make
    // six.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0]->_XCINSPOINT, pt(0.5, 0)) << "laid by the first node";

    // No straight of the first node's width: the run stays open and the
    // second node lays it from its side.
    const auto fromSecond = run(200, true);
    const auto back = straights(*fromSecond);
    ASSERT_EQ(back.size(), 3u);
    // Starts at 25 less the second device's offset 0.5 and runs toward smaller x, so the cut piece
    // now ends at the first node.
    EXPECT_LT(parsed(back[0]->_XCINSPOINT).DISTANCE(parsed(pt(24.5, 0))), 1e-9);
    EXPECT_NEAR(back[0]->_XFINSERTANGLE, 180, 1e-9);

    // The width fits here, but without a device for the second node the run is not laid at all.
    const auto oneEnd = run(300, false);
    EXPECT_TRUE(straights(*oneEnd).empty());
}

TEST_F(Straights, PlanVariantAndOutline) {
    table({kTraysStraight});
    graph({{1, pt(0, 0, 3), pt(0, 25, 3)}}, {{pt(0, 0, 3), {1}}, {pt(0, 25, 3), {1}}});
    OXTRDBGEN engine(folders());
    engine.IMPORTCADDATA();
    engine.ADDRESULT(end(1, pt(0, 0, 3), 300, 0.5));
    engine.ADDRESULT(end(2, pt(0, 25, 3), 300, 0.5));
    OXTRNODE node;
    ASSERT_TRUE(engine.GETNODEDATABYINDEX(1, node));
    // The plan variant does not divide the run: one piece of 24 stands where BUILDTRAYS would lay
    // three. The nodes' height 3 is dropped to 0.
    engine.BUILDTRAYS2D(node);
    const auto pieces = straights(engine);
    ASSERT_EQ(pieces.size(), 1u);
    const OXTRDEVICE& s = *pieces[0];
    EXPECT_EQ(s._XICADTYPE, OXTRDEVICE::KTYPE2DEDGE);
    EXPECT_LT(parsed(s._XCINSPOINT).DISTANCE(parsed(pt(0, 0.5, 0))), 1e-9);
    EXPECT_LT(parsed(s._XCCUTPOINT).DISTANCE(parsed(pt(0, 24.5, 0))), 1e-9);
    EXPECT_NEAR(s._XFLENGTH, 24, 1e-9);
    EXPECT_NEAR(s._XFINSERTANGLE, 90, 1e-9);

    OXTR2DTRAY outline;
    EXPECT_TRUE(outline.BUILDFROMDEVICEOBJECT(s, 0.001));
    // Half the width, scaled: 0.15 to either side; left of north is west.
    EXPECT_LT(outline._XOLINE1FROM.DISTANCE(parsed(pt(-0.15, 0.5))), 1e-9);
    EXPECT_LT(outline._XOLINE1TO.DISTANCE(parsed(pt(-0.15, 24.5))), 1e-9);
    EXPECT_LT(outline._XOLINE2FROM.DISTANCE(parsed(pt(0.15, 0.5))), 1e-9);
    EXPECT_LT(outline._XOLINE2TO.DISTANCE(parsed(pt(0.15, 24.5))), 1e-9);
}

}  // namespace
