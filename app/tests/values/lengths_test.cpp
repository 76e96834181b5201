// The one rounding rule of the lengths lists and dialogs show.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "app/values/lengths.h"

namespace {

using tamo::app::roundLength;
using tamo::app::roundLengthParts;

TEST(RoundLength, HalfAwayFromZeroWithTheBinaryErrorOfAStoredLength) {
    EXPECT_DOUBLE_EQ(roundLength(18.545), 18.55);  // not 18.54 of its binary 18.5449999...
    EXPECT_DOUBLE_EQ(roundLength(5.5227), 5.52);
    EXPECT_DOUBLE_EQ(roundLength(0), 0);
    EXPECT_DOUBLE_EQ(roundLength(-1.005), -1.0);
}

// A cable of two connections 5.5227 m and a raceway part of 7.5 m: 18.55 m,
// which its rows must add up to (each rounded alone they give 18.54).
TEST(RoundLength, PartsAddUpToTheRoundedWhole) {
    const struct {
        std::vector<double> parts, want;
    } cases[] = {
        {{5.5227, 5.5227}, {5.53, 5.52}},
        {{1.004, 1.004, 1.004}, {1.01, 1.0, 1.0}},
        {{2.5, 0.0}, {2.5, 0.0}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const auto got = roundLengthParts(c.parts);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.want[i]) << i;
        EXPECT_DOUBLE_EQ(roundLength(std::accumulate(got.begin(), got.end(), 0.0)),
                         roundLength(std::accumulate(c.parts.begin(), c.parts.end(), 0.0)));
    }
}

}  // namespace
