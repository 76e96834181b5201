// The raceway route search on small graphs.
#include <gtest/gtest.h>

#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cables/oxcmrouting.h"
#include "cables/tests/cablefixture.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"

namespace cables_test {
namespace {

using tamo::cables::OXCMROUTING;
using tamo::common::OXGPOINT3D;
using RouteHandles = std::vector<std::string>;

// One raceway segment for ADDSEGMENT. The length is given on its own and need not match the
// distance between a and b: segment D of loop() spans one unit but counts as 5, so a test can make
// a way long without moving its ends.
struct RouteSeg {
    const char* handle;
    double length;
    OXGPOINT3D a, b;
};

// Points the application's ini directory at the test's own directory, so the limits FINDWAY reads
// and writes in MVLT.INI stay local to one test.
class RacewayRouting : public CableTest {
protected:
    // The old directory and application object are kept first, because both are global and outlive
    // the test. The base SetUp runs before dir_ is used.
    void SetUp() override {
        CableTest::SetUp();
        oldIni_ = app::iniDirectory();
        oldApp_ = app::appObject();
        app::setAppObject(nullptr);
        app::setIniDirectory(dir_.string());
    }
    void TearDown() override {
        app::setIniDirectory(oldIni_);
        app::setAppObject(oldApp_);
        CableTest::TearDown();
    }
    // The order of the list matters: nodes are numbered from 1 as their points first appear, and
    // edges() keeps the order of adding, which the index checks below rely on.
    static void build(OXCMROUTING& r, const std::vector<RouteSeg>& segs) {
        for (const auto& s : segs) r.ADDSEGMENT(s.handle, s.length, s.a, s.b);
    }
    void setting(const char* key, const char* value) {
        EXPECT_TRUE(app::OYINIFILE("MVLT.INI").PUTDATA("tamoCAD Settings", key, value));
    }
    // The fallback "none" differs from the defaults the search writes, so a key that was not
    // written shows up as a failed comparison.
    std::string settingText(const char* key) {
        return app::OYINIFILE("MVLT.INI").GETDATA("tamoCAD Settings", key, Value("none")).textOr();
    }
    // A start segment, a short and a long way round to the target.
    static std::vector<RouteSeg> loop() {
        // The nodes come out as 1 (0,0,0), 2 (1,0,0), 3 (2,0,0), 4 (3,0,0) and 5 (1,1,0). Between
        // A and C lie either B with length 1 or D and E with length 10.
        return {{"A", 1, {0, 0, 0}, {1, 0, 0}},
                {"B", 1, {1, 0, 0}, {2, 0, 0}},
                {"C", 1, {2, 0, 0}, {3, 0, 0}},
                {"D", 5, {1, 0, 0}, {1, 1, 0}},
                {"E", 5, {1, 1, 0}, {2, 0, 0}}};
    }
    // Branches at the start segment's far end and again one step before the target.
    static std::vector<RouteSeg> branches() {
        // S, X1, Y, T is the only way to the target. X3, X4 and X5 are dead ends that the search
        // can spend tries on, which makes the try counts in the tests depend on this layout.
        return {{"S", 1, {0, 0, 0}, {1, 0, 0}},  {"X1", 1, {1, 0, 0}, {2, 0, 0}}, {"X2", 1, {1, 0, 0}, {1, 1, 0}},
                {"Y", 1, {2, 0, 0}, {3, 0, 0}},  {"T", 1, {3, 0, 0}, {4, 0, 0}},  {"X3", 1, {2, 0, 0}, {2, 1, 0}},
                {"X4", 1, {1, 1, 0}, {0, 2, 0}}, {"X5", 1, {1, 1, 0}, {2, 2, 0}}};
    }

    std::string oldIni_;
    app::OYSETUP* oldApp_ = nullptr;
};

TEST_F(RacewayRouting, ShortestOfTheFoundRoutesWithTargetAppended) {
    OXCMROUTING r;
    build(r, loop());
    EXPECT_EQ(r.nodeCount(), 5u);
    // Both ways count as hits, and the result is the shorter one: B adds 1, D and E together add
    // 10.
    ASSERT_TRUE(r.FINDWAY("A", "C", {}));
    EXPECT_EQ(r.ARESULT(), (RouteHandles{"A", "B", "C"}));
    EXPECT_EQ(r.hits().size(), 2u);
    // Avoiding B leaves the long way; the start and target in the avoid list are ignored.
    ASSERT_TRUE(r.FINDWAY("A", "C", {"A", "B", "C"}));
    EXPECT_EQ(r.ARESULT(), (RouteHandles{"A", "D", "E", "C"}));
    // Avoiding both ways: nothing left.
    EXPECT_FALSE(r.FINDWAY("A", "C", {"B", "E"}));
    // The missing limits were written with their defaults.
    EXPECT_EQ(settingText("TRM_MAXHITS"), "50");
    EXPECT_EQ(settingText("TRM_MAXTRIES"), "100");
}

// An unknown start, target or avoided handle each make FINDWAY return false. ARESULT then still
// holds the earlier route, so a caller has to check the return value before using it. A router
// without segments also returns false.
TEST_F(RacewayRouting, UnknownHandleGivesFalseAndKeepsTheLastResult) {
    OXCMROUTING r;
    build(r, loop());
    ASSERT_TRUE(r.FINDWAY("A", "C", {}));
    EXPECT_FALSE(r.FINDWAY("A", "Q", {}));
    EXPECT_FALSE(r.FINDWAY("Q", "C", {}));
    EXPECT_FALSE(r.FINDWAY("A", "C", {"Q"}));
    EXPECT_EQ(r.ARESULT(), (RouteHandles{"A", "B", "C"}));
    OXCMROUTING empty;
    EXPECT_FALSE(empty.FINDWAY("A", "C", {}));
}

TEST_F(RacewayRouting, NodeToleranceBoundary) {
    struct Case {
        OXGPOINT3D point;
        bool joins;
    } cases[] = {{{1.294, 0, 0}, true},   {{1.306, 0, 0}, false}, {{1.3, 0, 0}, true},   {{1.0, 0, 0.3}, true},
                 {{1.0, 0, 0.31}, false}, {{1.0, 0.3, 0}, true},  {{1.2, 0.2, 0}, true}, {{1.22, 0.22, 0}, false}};
    for (const auto& c : cases) {
        OXCMROUTING r;
        build(r, {{"first", 1, {1.0, 0, 0}, {5, 5, 0}}});
        r.ADDSEGMENT("second", 1, c.point, {9, 9, 0});
        // Node 1 is the start of the first segment, so a start node of 1 means that the second
        // segment joined it.
        EXPECT_EQ(r.edges()[1]._XSIKNOTENVON == 1, c.joins) << c.point.ASSTRING();
    }
    // First-created node wins when a point is within reach of two.
    OXCMROUTING r;
    // The point at 0.25 is 0.25 away from both node 1 and node 2.
    build(r, {{"a", 1, {0, 0, 0}, {0.5, 0, 0}}, {"b", 1, {0.25, 0, 0}, {9, 9, 0}}});
    EXPECT_EQ(r.edges()[1]._XSIKNOTENVON, 1);
}

// The search passes a limit by one before it stops: a hit limit of 0 still yields one route, after
// three tries instead of four, and a try limit of 1 ends after two tries without a route. Null
// leaves the key out, so the default applies.
TEST_F(RacewayRouting, SearchLimits) {
    struct Case {
        const char* hits;
        const char* tries;
        bool found;
        int tried, hitCount;
    } cases[] = {{nullptr, nullptr, true, 4, 1}, {"0", nullptr, true, 3, 1}, {nullptr, "1", false, 2, 0}};
    for (const auto& c : cases) {
        // Settings from the case before would otherwise stay in the file: the "0" for TRM_MAXHITS
        // would also hold for the third case. FINDWAY itself writes missing limits as well.
        std::filesystem::remove(dir_ / "MVLT.INI");
        if (c.hits) setting("TRM_MAXHITS", c.hits);
        if (c.tries) setting("TRM_MAXTRIES", c.tries);
        OXCMROUTING r;
        build(r, branches());
        EXPECT_EQ(r.FINDWAY("S", "T", {}), c.found) << (c.hits ? c.hits : "-") << (c.tries ? c.tries : "-");
        EXPECT_EQ(r.hits().size(), static_cast<std::size_t>(c.hitCount));
        EXPECT_NE(r.statisticsText().find("Gegangene Wege: " + std::to_string(c.tried) + "\r\n"), std::string::npos)
            << r.statisticsText();
        if (c.found) {
            EXPECT_EQ(r.ARESULT(), (RouteHandles{"S", "X1", "Y", "T"}));
        }
    }
}

TEST_F(RacewayRouting, StatisticsBoxWhenSwitchedOn) {
    setting("TRM_INFO", "1");
    OXCMROUTING r;
    build(r, branches());
    // The box opens inside FINDWAY, so its answer has to be queued before the call.
    gui::test::queueAnswer(gui::IDOK);
    ASSERT_TRUE(r.FINDWAY("S", "T", {}));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    const auto& box = gui::test::shownBoxes().front();
    EXPECT_NE(box.caption.find("Info"), std::string::npos);
    // The comparison ends before "Zeit: " because the measured time differs from run to run. The
    // counts are those of the default limits in SearchLimits.
    EXPECT_EQ(box.text.substr(0, box.text.find("Zeit: ")),
              "Maximale Wege: 100\r\nGegangene Wege: 4\r\nMaximale Treffer: 50\r\nTreffer: 1\r\n");
    EXPECT_NE(box.flags & gui::MB_ICONINFORMATION, 0u);
    // Shown also when no route was found.
    gui::test::queueAnswer(gui::IDOK);
    // Y is the only link between (2,0,0) and (3,0,0), so avoiding it cuts the target off.
    EXPECT_FALSE(r.FINDWAY("S", "T", {"Y"}));
    EXPECT_EQ(gui::test::shownBoxes().size(), 2u);
}

TEST_F(RacewayRouting, StartTouchingTheTargetAndDeadEnds) {
    // The start segment's first end node is an end node of the target:
    // the shortest first step wins and is framed by start and target.
    OXCMROUTING r;
    // The order of S's end points matters: here its first point is the shared one, while the start
    // segments of the other graphs begin at their free end.
    build(r, {{"S", 1, {1, 0, 0}, {0, 0, 0}}, {"T", 1, {1, 0, 0}, {1, 5, 0}}, {"short", 0.5, {1, 0, 0}, {2, 0, 0}}});
    ASSERT_TRUE(r.FINDWAY("S", "T", {}));
    EXPECT_EQ(r.ARESULT(), (RouteHandles{"S", "short", "T"}));
    // Segments at different heights over the same plan point do not meet.
    OXCMROUTING high;
    build(high, {{"S", 1, {0, 0, 0}, {1, 0, 0}}, {"T", 1, {1, 0, 3}, {2, 0, 3}}});
    EXPECT_FALSE(high.FINDWAY("S", "T", {}));
}

TEST_F(RacewayRouting, MatrixHelpers) {
    OXCMROUTING r;
    build(r, loop());
    r.BUILDADJAZENZMATRIX();
    ASSERT_EQ(r.matrix().size(), 5u);
    // Rows are indexed from 0 but the connections are node numbers from 1: row 1 belongs to node 2
    // at (1,0,0), which A, B and D link to nodes 1, 3 and 5. The second helper leaves out the
    // nodes passed to it, here 3.
    EXPECT_EQ(OXCMROUTING::GETVERBINDUNGEN(r.matrix()[1]), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(OXCMROUTING::GETVERBINDUNGENOHNEKNOTENN(r.matrix()[1], {3}), (std::vector<int>{1, 5}));
    // The planar builder ignores heights.
    OXCMROUTING flat;
    build(flat, {{"S", 1, {0, 0, 0}, {1, 0, 0}}, {"T", 1, {1, 0, 3}, {2, 0, 3}}});
    EXPECT_EQ(flat.nodeCount(), 4u);
    // Builds the nodes again from the segments already added. The end of S at height 0 and the
    // start of T at height 3 share the plan point (1,0), so four nodes become three and a route
    // from S to T exists.
    flat.BUILDKNOTENUNDKANTEN();
    EXPECT_EQ(flat.nodeCount(), 3u);
    EXPECT_TRUE(flat.FINDWAY("S", "T", {}));
}

}  // namespace
}  // namespace cables_test
