// The highlight list for the CAD side and the raceway-segment generator.
#include <gtest/gtest.h>

#include "cables/oxcmcable.h"
#include "cables/oxcmvis.h"
#include "cables/tests/cablefixture.h"

namespace cables_test {
namespace {

using tamo::cables::OXCM;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMSYMBOL;
using tamo::cables::OXCMTR;
using tamo::cables::OXCMTRGEN;
using tamo::cables::OXCMVIS;
using VisStrings = std::vector<std::string>;

// Supplies a cable with handles and segments but no symbol coordinates. Tests that need route
// points set symbols made by at() themselves.
class Highlight : public CableTest {
protected:
    // A cable between two placed symbols over two raceway segments, the
    // second with a vertical part.
    OXCMCABLE cable() {
        OXCMCABLE c(engine_, tree(1, {{"01", "UV1"}}));
        c._XCSYSNR = "001";
        c._XCLINENR = "01";
        c._XCKNR = "0003";
        c._XCVA = "E";
        c._XCHFROM = "1A";
        c._XCHTO = "2B";
        // The second value is the vertical length: 3C has none, 4D has 1.5. The add modes tell the
        // segments apart by it.
        for (auto [h, v2] : {std::pair{"3C", 0.0}, std::pair{"4D", 1.5}}) {
            auto tr = std::make_shared<OXCMTR>();
            tr->_XCHANDLE = h;
            tr->_XFLENGTHV2 = v2;
            c._XATROBJECTS.push_back(tr);
        }
        return c;
    }
    static std::shared_ptr<OXCMSYMBOL> at(const std::string& coord) {
        auto s = std::make_shared<OXCMSYMBOL>();
        s->_XCCOORD3D = coord;
        return s;
    }
    std::shared_ptr<OXCM> engine_ = std::make_shared<OXCM>();
};

// The two end symbols are added in each of these modes, ahead of the segments; the mode only
// selects segments. KADDMODETR takes those without a vertical part (3C), KADDMODETRV those with
// one (4D), KADDMODEALL both and KADDMODEAUTO neither.
TEST_F(Highlight, SegmentsByMode) {
    struct Case {
        int mode;
        VisStrings handles;
    } cases[] = {{OXCMVIS::KADDMODEALL, {"1A", "2B", "3C", "4D"}},
                 {OXCMVIS::KADDMODETR, {"1A", "2B", "3C"}},
                 {OXCMVIS::KADDMODETRV, {"1A", "2B", "4D"}},
                 {OXCMVIS::KADDMODEAUTO, {"1A", "2B"}}};
    for (const auto& k : cases) {
        // A new list per case, because ADDCABLE adds to what is already there.
        OXCMVIS vis(engine_);
        OXCMCABLE c = cable();
        vis.ADDCABLE(c, k.mode);
        EXPECT_EQ(vis._XACLIENTS, k.handles) << k.mode;
    }
}

// Handles are kept unique, points are appended as they come, so a second call doubles the points.
// The cable has no target handle, and the empty one is not added either.
TEST_F(Highlight, SameCableTwiceAddsHandlesOncePointsTwice) {
    OXCMVIS vis(engine_);
    OXCMCABLE c(engine_, nullptr);
    c._XCHFROM = "1A";
    c._XOSYMBOLFROM = at("0,0,0");
    c._XOSYMBOLTO = at("10,0,0");
    vis.ADDCABLE(c);
    const std::size_t once = vis._XAROUTEPOINTS.size();
    ASSERT_GT(once, 0u);
    vis.ADDCABLE(c);
    EXPECT_EQ(vis._XACLIENTS, (VisStrings{"1A"}));
    EXPECT_EQ(vis._XAROUTEPOINTS.size(), 2 * once);
    // Without a drawing transition the link mode adds no point.
    OXCMVIS link(engine_);
    link.ADDCABLE(c, OXCMVIS::KADDMODELINK);
    EXPECT_TRUE(link._XAROUTEPOINTS.empty());
    // No handles: an empty parameter list although points were collected.
    OXCMVIS bare(engine_);
    c._XCHFROM.clear();
    bare.ADDCABLE(c);
    EXPECT_FALSE(bare._XAROUTEPOINTS.empty());
    EXPECT_TRUE(bare.BUILDIPCDATA(true, true).empty());
}

// ADDCLIENT returns false for a handle already in the list and leaves the list as it is. Equal
// neighbouring points, in contrast, are kept and counted.
TEST_F(Highlight, ParameterListOfTheHighlightJob) {
    OXCMVIS vis(engine_);
    EXPECT_TRUE(vis.ADDCLIENT("1A"));
    EXPECT_TRUE(vis.ADDCLIENT("2B"));
    EXPECT_FALSE(vis.ADDCLIENT("1A"));
    vis._XAROUTEPOINTS = {"0,0,0", "1,0,0", "1,0,0", "2,0,0"};
    // Flag, count, two handles, four points: eight strings.
    EXPECT_EQ(vis.BUILDIPCDATA(false), (VisStrings{"0", "2", "1A", "2B", "0,0,0", "1,0,0", "1,0,0", "2,0,0"}));
    // The first argument is the leading flag. The second puts the number of points, here 4,
    // between handles and points, so a reader can tell where the points begin.
    EXPECT_EQ(vis.BUILDIPCDATA(true, true),
              (VisStrings{"1", "2", "1A", "2B", "4", "0,0,0", "1,0,0", "1,0,0", "2,0,0"}));
    // REINIT drops handles and points together, so the object can be filled again.
    vis.REINIT();
    EXPECT_TRUE(vis._XACLIENTS.empty());
    EXPECT_TRUE(vis._XAROUTEPOINTS.empty());
}

TEST_F(Highlight, HighlightBlock) {
    OXCMVIS vis(engine_);
    OXCMCABLE c = cable();
    EXPECT_EQ(vis.BUILDRVDATA("EG", true, c, OXCMVIS::KADDMODETR),
              "[CABLE]\r\nEG\r\n001010003\r\nUV1-003\r\n2\r\n[ENDOBJECT]\r\n");
    vis.ADDCABLE(c, OXCMVIS::KADDMODETR);
    // The added part has the form of BUILDIPCDATA(true, true): flag 1, 3 handles, the handles 1A,
    // 2B and 3C, then 0 points, as this cable's symbols have no coordinates.
    EXPECT_EQ(vis.BUILDRVDATA("EG", true, c, OXCMVIS::KADDMODETR),
              "[CABLE]\r\nEG\r\n001010003\r\nUV1-003\r\n2\r\n1\r\n3\r\n1A\r\n2B\r\n3C\r\n0\r\n[ENDOBJECT]\r\n");
}

// Each cable adds its number of points, its _XCVA and then the points. One without points still
// takes two strings, "0" and "E", so the second cable starts at index 2 with "2" and "K", and its
// two points make six strings in all.
TEST_F(Highlight, SegmentGenerator) {
    OXCMTRGEN gen(engine_);
    OXCMCABLE none = cable();
    gen.ADDCABLE(none);
    EXPECT_EQ(gen.APARAMETERS(), (VisStrings{"0", "E"}));
    OXCMCABLE run(engine_, nullptr);
    run._XCVA = "K";
    run._XOSYMBOLFROM = at("0,0,0");
    run._XOSYMBOLTO = at("10,0,0");
    gen.ADDCABLE(run);
    // Stops the test before the indexed checks below could read past the end of a shorter list.
    ASSERT_GE(gen.APARAMETERS().size(), 4u);
    EXPECT_EQ(gen.APARAMETERS()[2], "2");
    EXPECT_EQ(gen.APARAMETERS()[3], "K");
    EXPECT_EQ(gen.APARAMETERS().size(), 4u + 2u);
}

}  // namespace
}  // namespace cables_test
