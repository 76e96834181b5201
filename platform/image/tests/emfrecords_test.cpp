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

// A Bézier of its own points starts at its first point, not at the current
// position: four points in a row give one straight curve along them.
TEST_F(EmfRecordsTest, PolyBezierStartsAtItsFirstPoint) {
    Bytes bez;
    bez.u32(85).u32(28 + 4 * 4).i32(0).i32(0).i32(0).i32(0).u32(4);
    for (auto [x, y] : PointList{{10, 80}, {40, 80}, {60, 80}, {90, 80}})
        bez.i16(static_cast<std::int16_t>(x)).i16(static_cast<std::int16_t>(y));
    auto mf = readEnhanced(EmfWriter(99, 99, 2000, 2000).record(27, {0, 10}).raw(bez.str()).eof().bytes());
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(inked(img, 20, 80));
    EXPECT_TRUE(inked(img, 85, 80));
    EXPECT_FALSE(inked(img, 5, 40)) << "nothing from the current position";
}

// Arc, chord and pie over a quarter of a circle, from its right to its top:
// only the chord closes with the line between the ends, only the pie goes
// to the centre.
TEST_F(EmfRecordsTest, ArcChordAndPieEachDrawTheirOwnOutline) {
    const auto near = [](const QImage& img, int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (inked(img, x + dx, y + dy)) return true;
        return false;
    };
    const struct {
        std::uint32_t type;
        bool chord, pie;
    } cases[] = {{45, false, false}, {46, true, false}, {47, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto mf = readEnhanced(
            EmfWriter(99, 99, 2000, 2000).record(c.type, {10, 10, 90, 90, 90, 50, 50, 10}).eof().bytes());
        ASSERT_TRUE(mf);
        const QImage img = mf->render(QSize(100, 100));
        EXPECT_TRUE(near(img, 78, 22)) << "the curve";
        EXPECT_FALSE(near(img, 22, 78)) << "the other way round";
        EXPECT_EQ(near(img, 70, 30), c.chord);
        EXPECT_EQ(near(img, 70, 50), c.pie);
        EXPECT_EQ(near(img, 50, 30), c.pie);
    }
}

// A font record: its slot, height, weight and italic flag, face (ASCII) left empty unless given.
std::string createFont(std::uint32_t slot, std::int32_t height, std::int32_t weight, bool italic,
                       const std::string& face = {}) {
    Bytes r;
    r.u32(82).u32(104).u32(slot).i32(height).i32(0).i32(0).i32(0).i32(weight);
    r.u8(italic ? 1 : 0).u8(0).u8(0).u8(0).u32(0);
    for (std::size_t i = 0; i < 32; ++i) r.u16(i < face.size() ? static_cast<std::uint8_t>(face[i]) : 0);
    return r.str();
}

std::string textOut(int x, int y, const std::string& ascii) {
    Bytes r;
    const std::uint32_t n = static_cast<std::uint32_t>(ascii.size());
    const std::uint32_t size = 76 + ((2 * n + 3) / 4) * 4;
    r.u32(84).u32(size).i32(0).i32(0).i32(0).i32(0).u32(1).u32(0).u32(0);
    r.i32(x).i32(y).u32(n).u32(76).u32(0).i32(0).i32(0).i32(0).i32(0).u32(0);
    for (char c : ascii) r.u16(static_cast<std::uint8_t>(c));
    while (r.size() < size) r.u8(0);
    return r.str();
}

bool inkInRows(const QImage& img, int from, int to) {
    for (int y = from; y <= to; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (inked(img, x, y)) return true;
    return false;
}

// Text takes the font selected; without one, an upright font of 12 pixels.
TEST_F(EmfRecordsTest, TextIsDrawnInTheSelectedFont) {
    const auto render = [](const std::string& records) {
        auto mf = readEnhanced(EmfWriter(99, 99, 2000, 2000).raw(records).eof().bytes());
        return mf ? mf->render(QSize(100, 100)) : QImage();
    };
    const QImage plain = render(textOut(5, 5, "HHHH"));
    ASSERT_FALSE(plain.isNull());
    EXPECT_TRUE(inkInRows(plain, 5, 17));
    EXPECT_FALSE(inkInRows(plain, 25, 99));
    const QImage big = render(createFont(1, 40, 400, false) + Bytes().u32(37).u32(12).u32(1).str() +
                              textOut(5, 5, "HHHH"));
    EXPECT_TRUE(inkInRows(big, 25, 40));
    const QImage upright = render(createFont(1, 12, 400, false) + Bytes().u32(37).u32(12).u32(1).str() +
                                  textOut(5, 5, "HHHH"));
    EXPECT_EQ(upright, plain);
    const QImage italic = render(createFont(1, 12, 400, true) + Bytes().u32(37).u32(12).u32(1).str() +
                                 textOut(5, 5, "HHHH"));
    EXPECT_NE(italic, plain);
}

int rightmostInk(const QImage& img) {
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            if (inked(img, x, y)) return x;
    return -1;
}

// The font's face is read whole: a text in a monospaced face runs wider than
// in a proportional one.
TEST_F(EmfRecordsTest, TextTakesTheFontsFace) {
    const auto render = [](const std::string& face) {
        auto mf = readEnhanced(
            EmfWriter(99, 99, 2000, 2000)
                .raw(createFont(1, 12, 400, false, face) + Bytes().u32(37).u32(12).u32(1).str() + textOut(5, 5, "iiii"))
                .eof()
                .bytes());
        return mf ? mf->render(QSize(100, 100)) : QImage();
    };
    const QImage mono = render("DejaVu Sans Mono"), sans = render("DejaVu Sans");
    ASSERT_FALSE(mono.isNull());
    ASSERT_FALSE(sans.isNull());
    EXPECT_GT(rightmostInk(mono), rightmostInk(sans) + 8);
}

// Lines and areas of 32-bit points: the points the record holds, and a
// record too short for the points it claims draws nothing.
TEST_F(EmfRecordsTest, RecordsOf32BitPointsDrawTheirPoints) {
    const struct {
        std::uint32_t type;
        std::uint32_t count;
        bool drawn;
    } cases[] = {{4, 2, true}, {3, 3, true}, {4, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                    .record(c.type,
                                            {0, 0, 0, 0, static_cast<std::int32_t>(c.count), 10, 50, 90, 50, 50, 52})
                                    .eof()
                                    .bytes();
        auto mf = readEnhanced(emf);
        ASSERT_TRUE(mf);
        const QImage img = mf->render(QSize(100, 100));
        EXPECT_EQ(inked(img, 30, 50), c.drawn);
        EXPECT_EQ(inked(img, 70, 50), c.drawn);
    }
}

// A pen made by the extended record is the one the lines after its
// selection are drawn with.
TEST_F(EmfRecordsTest, AnExtendedPenDrawsInItsColour) {
    const std::int32_t geometric = 0x10000, red = 0x0000FF;
    const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                .record(95, {1, 0, 0, 0, 0, geometric, 40, 0, red, 0, 0})
                                .record(37, {1})
                                .polyline16({{10, 50}, {90, 50}})
                                .eof()
                                .bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    const QRgb px = mf->render(QSize(100, 100)).pixel(50, 50);
    EXPECT_GT(qRed(px), 200);
    EXPECT_LT(qGreen(px), 60);
}

}  // namespace
