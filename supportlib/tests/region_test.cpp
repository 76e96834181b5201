#include "ox_c2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int16_t inRegion(const std::string& point, const std::vector<std::string>& polygon) {
    std::vector<const char*> texts;
    texts.reserve(polygon.size());
    for (const auto& p : polygon) texts.push_back(p.c_str());
    return PointInRegion(point.c_str(), texts.data(), static_cast<int32_t>(texts.size()));
}

const std::vector<std::string> kSquareCcw = {"0,0", "10,0", "10,10", "0,10"};
const std::vector<std::string> kSquareCw = {"0,0", "0,10", "10,10", "10,0"};

TEST(PointInRegion, SquareInsideOutsideAndEdges) {
    struct Case {
        const char* point;
        int16_t inside;
    };
    const Case cases[] = {
        {"5,5", 1},
        {"15,5", 0},
        {"-1,5", 0},
        {"5,-1", 0},
        {"5,11", 0},
        // left and bottom edges belong to the region, right and top ones do not
        {"0,5", 1},
        {"5,0", 1},
        {"0,0", 1},
        {"10,5", 0},
        {"5,10", 0},
        {"10,10", 0},
        {"0,10", 0},
        {"10,0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inRegion(c.point, kSquareCcw), c.inside) << c.point << " counter-clockwise";
        EXPECT_EQ(inRegion(c.point, kSquareCw), c.inside) << c.point << " clockwise";
    }
}

// Rings of three and five corners: every edge counts, the closing one too.
TEST(PointInRegion, RingsOfAnyNumberOfCorners) {
    const std::vector<std::string> triangle = {"0,0", "10,0", "0,10"};
    const std::vector<std::string> pentagon = {"0,0", "10,0", "10,10", "5,15", "0,10"};
    const struct {
        const std::vector<std::string>* ring;
        const char* point;
        int16_t inside;
    } cases[] = {
        {&triangle, "2,2", 1}, {&triangle, "6,6", 0},  {&triangle, "-1,2", 0}, {&pentagon, "5,12", 1},
        {&pentagon, "5,5", 1}, {&pentagon, "9,14", 0}, {&pentagon, "11,5", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inRegion(c.point, *c.ring), c.inside) << c.point << " of " << c.ring->size();
        const std::vector<std::string> reversed(c.ring->rbegin(), c.ring->rend());
        EXPECT_EQ(inRegion(c.point, reversed), c.inside) << c.point << " of " << c.ring->size() << " reversed";
    }
}

TEST(PointInRegion, PointTextForms) {
    // each of these must read as x 1, y 2
    for (const char* p : {"1,2,3", "1 2 3", "1,2", "1, 2", " 1  2", "+1,2"}) {
        EXPECT_EQ(inRegion(p, {"0.5,1.5", "1.5,1.5", "1.5,2.5", "0.5,2.5"}), 1) << p;
        EXPECT_EQ(inRegion(p, {"1.5,1.5", "2.5,1.5", "2.5,2.5", "1.5,2.5"}), 0) << p;
    }
    // polygon texts with z and blanks as well
    EXPECT_EQ(inRegion("5 5", {"0 0 7", "10 0 7", "10 10 7", "0 10 7"}), 1);
}

// A point of one number ends at its terminator: what lies behind it in the
// caller's buffer is never read as the second number.
TEST(PointInRegion, PointTextEndsAtItsTerminator) {
    const char point[] = "5\0 15,1,";
    const char* ring[] = {"0,0", "10,0", "10,10", "0,10"};
    EXPECT_EQ(PointInRegion(point, ring, 4), 1);
}

TEST(PointInRegion, NonNumericTextReadsAsZero) {
    EXPECT_EQ(inRegion("abc,def", {"-1,-1", "1,-1", "1,1", "-1,1"}), 1);
    EXPECT_EQ(inRegion("", {"-1,-1", "1,-1", "1,1", "-1,1"}), 1);
}

TEST(PointInRegion, ConcavePolygonBothWays) {
    // a U shape: the notch between the arms is outside
    std::vector<std::string> u = {"0,0", "30,0", "30,30", "20,30", "20,10", "10,10", "10,30", "0,30"};
    struct Case {
        const char* point;
        int16_t inside;
    };
    const Case cases[] = {{"5,20", 1}, {"25,20", 1}, {"15,5", 1}, {"15,20", 0}, {"15,35", 0}, {"35,5", 0}};
    std::vector<std::string> reversed(u.rbegin(), u.rend());
    for (const auto& c : cases) {
        EXPECT_EQ(inRegion(c.point, u), c.inside) << c.point;
        EXPECT_EQ(inRegion(c.point, reversed), c.inside) << c.point << " reversed";
    }
}

TEST(PointInRegion, DiagonalEdgesPassingEitherSide) {
    // a diamond: every edge jumps two quadrants for points off its centre line
    std::vector<std::string> diamond = {"0,-10", "10,0", "0,10", "-10,0"};
    struct Case {
        const char* point;
        int16_t inside;
    };
    const Case cases[] = {{"0,0", 1}, {"4,4", 1},  {"-4,4", 1}, {"4,-4", 1},  {"-4,-4", 1},
                          {"6,6", 0}, {"-6,6", 0}, {"6,-6", 0}, {"-6,-6", 0}, {"0,11", 0}};
    for (const auto& c : cases) EXPECT_EQ(inRegion(c.point, diamond), c.inside) << c.point;
}

TEST(PointInRegion, NoPointsOrNullGiveOutside) {
    EXPECT_EQ(PointInRegion("0,0", nullptr, 4), 0);
    const char* one[] = {"0,0"};
    EXPECT_EQ(PointInRegion("0,0", one, 0), 0);
    EXPECT_EQ(PointInRegion("0,0", one, -3), 0);
    EXPECT_EQ(PointInRegion(nullptr, one, 1), 0);
}

}  // namespace
