// Point-list records of enhanced metafiles: lines drawn on from the current
// position, and several lines in one record held to the record's total.
#include <gtest/gtest.h>

#include <QImage>
#include <utility>
#include <vector>

#include "platform/gui/application.h"
#include "platform/image/metafile.h"
#include "platform/image/tests/metafile_writer.h"

namespace {

using namespace tamo::image;
using tamo::image::testing::Bytes;
using tamo::image::testing::EmfWriter;

class EmfRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { tamo::gui::ensureApplication(); }
};

bool inked(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

using PointList = std::vector<std::pair<int, int>>;

// A record of 16-bit point lists: `counts` says how many points each has,
// `total` how many the record claims in all.
std::string polyPolyline16(const std::vector<PointList>& lines, std::uint32_t total) {
    std::size_t points = 0;
    for (const auto& l : lines) points += l.size();
    Bytes r;
    r.u32(90).u32(static_cast<std::uint32_t>(32 + 4 * lines.size() + 4 * points));
    r.i32(0).i32(0).i32(0).i32(0).u32(static_cast<std::uint32_t>(lines.size())).u32(total);
    for (const auto& l : lines) r.u32(static_cast<std::uint32_t>(l.size()));
    for (const auto& l : lines)
        for (auto [x, y] : l) r.i16(static_cast<std::int16_t>(x)).i16(static_cast<std::int16_t>(y));
    return r.str();
}

TEST_F(EmfRecordsTest, PolylineToStartsAtTheCurrentPositionAndMovesIt) {
    Bytes to;
    to.u32(89).u32(32).i32(0).i32(0).i32(0).i32(0).u32(1).i16(90).i16(50);
    const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                .record(27, {0, 50})  // move to
                                .raw(to.str())
                                .record(54, {90, 90})  // line to
                                .eof()
                                .bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(inked(img, 20, 50));
    EXPECT_TRUE(inked(img, 90, 70));
    EXPECT_FALSE(inked(img, 20, 70));
}

TEST_F(EmfRecordsTest, PolyPolylineDrawsNoMorePointsThanItsTotal) {
    const struct {
        std::uint32_t total;
        bool second;
    } cases[] = {{4, true}, {3, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        const std::string rec = polyPolyline16({{{0, 20}, {99, 20}}, {{0, 80}, {99, 80}}}, c.total);
        auto mf = readEnhanced(EmfWriter(99, 99, 2000, 2000).raw(rec).eof().bytes());
        ASSERT_TRUE(mf);
        const QImage img = mf->render(QSize(100, 100));
        EXPECT_TRUE(inked(img, 50, 20));
        EXPECT_EQ(inked(img, 50, 80), c.second);
    }
}

}  // namespace
