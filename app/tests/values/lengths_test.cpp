// The one rounding rule of the lengths lists and dialogs show.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "app/values/lengths.h"
#include "platform/dbf/dbf.h"
#include "testsupport/testsupport.h"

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

// A length too long for the list's field is refused, not answered as stored;
// a metric list holds the feet in metres.
TEST(PutListLength, StoresTheLengthOrRefusesOne) {
    const struct {
        double length;
        bool metric, ok;
        double held, stored;
    } cases[] = {
        {12.5, false, true, 12.5, 12.5},
        {10.0, true, true, 10.0, 3.05},
        {123456.0, false, false, 0.0, 0.0},
        {123456.0, true, false, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        tamo::testsupport::TempFolder dir;
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create(dir.file("LIST.DBF"), {{"LAENGE", 'N', 7, 2}}));
        ASSERT_TRUE(t.appendBlank());
        double held = -1;
        EXPECT_EQ(tamo::app::putListLength(t, "LAENGE", c.length, c.metric, &held), c.ok) << c.length;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(held, c.held);
        }
        EXPECT_DOUBLE_EQ(t.getNumber("LAENGE"), c.stored) << c.length;
    }
}

}  // namespace
