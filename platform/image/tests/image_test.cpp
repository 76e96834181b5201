#include "platform/image/imageops.h"
#include "platform/image/metafile.h"
#include "platform/image/tests/metafile_writer.h"

#include "platform/gui/application.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace tamo::image;
using tamo::image::testing::EmfWriter;
using tamo::image::testing::WmfWriter;

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { tamo::gui::ensureApplication(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    tamo::testsupport::TempFolder folder_{"tamo-image"};
    const fs::path dir_ = folder_.path();
};

bool dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }
bool isRed(const QImage& img, int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

TEST_F(ImageTest, OldStyleLineIsDrawnThroughTheWindowMapping) {
    // logical window 0..1000 both ways, drawn into 100 x 100 pixels
    const std::string wmf =
        WmfWriter().windowOrg(0, 0).windowExt(1000, 1000).moveTo(0, 500).lineTo(1000, 500).eof().bytes();
    auto mf = readWindows(wmf, QSize(1000, 1000));
    ASSERT_TRUE(mf);
    EXPECT_EQ(mf->frameSize(), QSize(1000, 1000));
    EXPECT_EQ(mf->source(), QRectF(0, 0, 1000, 1000));
    EXPECT_EQ(mf->drawingCount(), 1);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(dark(img, 50, 50));
    EXPECT_TRUE(dark(img, 10, 50));
    EXPECT_FALSE(dark(img, 50, 20));
    EXPECT_FALSE(dark(img, 50, 80));
}

TEST_F(ImageTest, NegativeWindowExtentTurnsTheAxis) {
    // y runs upwards: a line at y 900 lands near the top
    const std::string wmf =
        WmfWriter().windowOrg(0, 1000).windowExt(1000, -1000).moveTo(0, 900).lineTo(1000, 900).eof().bytes();
    auto mf = readWindows(wmf, QSize(1000, 1000));
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(dark(img, 50, 10));
    EXPECT_FALSE(dark(img, 50, 90));
}

TEST_F(ImageTest, SelectedPenAndBrushAreUsed) {
    const std::string wmf = WmfWriter()
                                .windowExt(100, 100)
                                .createPen(0, 0x0000FF)  // red, slot 0
                                .createBrush(0x0000FF)   // red, slot 1
                                .select(0)
                                .select(1)
                                .rectangle(20, 20, 80, 80)
                                .eof()
                                .bytes();
    auto mf = readWindows(wmf, QSize(1000, 1000));
    ASSERT_TRUE(mf);
    EXPECT_EQ(mf->drawingCount(), 1);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(isRed(img, 50, 50));
    EXPECT_TRUE(isRed(img, 20, 50));
    EXPECT_FALSE(isRed(img, 10, 10));
}

// A deleted object frees its slot: the next object created takes it.
// The pen's style is its first parameter: a null pen draws nothing, a solid
// one of the same width draws.
TEST_F(ImageTest, OldStylePenStyleIsItsFirstParameter) {
    for (const auto& [style, drawn] : {std::pair{0, true}, std::pair{5, false}}) {
        const std::string wmf = WmfWriter()
                                    .windowExt(100, 100)
                                    .createPen(1, 0x000000, style)
                                    .select(0)
                                    .moveTo(0, 50)
                                    .lineTo(100, 50)
                                    .eof()
                                    .bytes();
        auto mf = readWindows(wmf, QSize(1000, 1000));
        ASSERT_TRUE(mf);
        EXPECT_EQ(dark(mf->render(QSize(100, 100)), 50, 50), drawn) << style;
    }
}

TEST_F(ImageTest, ADeletedObjectsSlotIsTakenByTheNextOne) {
    const std::string wmf = WmfWriter()
                                .windowExt(100, 100)
                                .createBrush(0x00FF00)  // green, slot 0
                                .createBrush(0x00FF00)  // green, slot 1
                                .record(0x01F0, {1})    // delete slot 1
                                .createBrush(0x0000FF)  // red, slot 1 again
                                .select(1)
                                .rectangle(20, 20, 80, 80)
                                .eof()
                                .bytes();
    auto mf = readWindows(wmf, QSize(1000, 1000));
    ASSERT_TRUE(mf);
    EXPECT_TRUE(isRed(mf->render(QSize(100, 100)), 50, 50));
}

TEST_F(ImageTest, DamagedOldStyleMetafilesAreRefused) {
    WmfWriter w;
    w.windowExt(100, 100).moveTo(0, 0).lineTo(100, 100);
    EXPECT_FALSE(readWindows(w.bytes(), QSize(1, 1))) << "no end record";
    std::string cut = WmfWriter().windowExt(100, 100).lineTo(5, 5).eof().bytes();
    cut.resize(cut.size() - 8);
    EXPECT_FALSE(readWindows(cut, QSize(1, 1))) << "cut short";
    EXPECT_FALSE(readWindows("hello world, not a metafile", QSize(1, 1)));
    EXPECT_FALSE(looksLikeWindowsMetafile("\x01\x00\x09\x00"));
}

TEST_F(ImageTest, PlaceableHeaderIsRead) {
    const std::string bytes = WmfWriter().eof().placeable(-10, 20, 1430, 740, 1440);
    auto h = readPlaceableHeader(bytes);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->left, -10);
    EXPECT_EQ(h->top, 20);
    EXPECT_EQ(h->right, 1430);
    EXPECT_EQ(h->bottom, 740);
    EXPECT_EQ(h->unitsPerInch, 1440);
    EXPECT_FALSE(readPlaceableHeader(WmfWriter().eof().bytes()));
    EXPECT_FALSE(readPlaceableHeader(bytes.substr(0, 21)));
    EXPECT_TRUE(readPlaceableHeader(bytes.substr(0, 22))) << "the header alone";
}

// The old-style header a file is known by: its type, its size in words and
// the two versions written.
TEST_F(ImageTest, OldStyleMetafilesAreKnownByTheirHeader) {
    const auto header = [](int type, int words, int version) {
        std::string h(18, '\0');
        h[0] = static_cast<char>(type);
        h[2] = static_cast<char>(words);
        h[4] = static_cast<char>(version & 0xFF);
        h[5] = static_cast<char>(version >> 8);
        return h;
    };
    const struct {
        int type, words, version;
        bool known;
    } cases[] = {{1, 9, 0x0300, true},  {2, 9, 0x0100, true},  {1, 9, 0x0100, true}, {1, 9, 0x0200, false},
                 {3, 9, 0x0300, false}, {0, 9, 0x0300, false}, {1, 8, 0x0300, false}};
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeWindowsMetafile(header(c.type, c.words, c.version)), c.known)
            << c.type << " " << c.words << " " << c.version;
    EXPECT_FALSE(looksLikeWindowsMetafile(header(1, 9, 0x0300).substr(0, 17)));
}

TEST_F(ImageTest, PlaceableBoxIsTheWindowWhenTheFileSetsNone) {
    const std::string all = WmfWriter().moveTo(0, 50).lineTo(200, 50).eof().placeable(0, 0, 200, 100, 1440);
    const QRectF box(0, 0, 200, 100);
    auto mf = readWindows(std::string_view(all).substr(22), QSize(3528, 1764), &box);
    ASSERT_TRUE(mf);
    // Its kind decides whether a caller takes the bounds as inclusive.
    EXPECT_EQ(mf->kind(), Metafile::Kind::Windows);
    EXPECT_EQ(mf->source(), box);
    const QImage img = mf->render(QSize(200, 100));
    EXPECT_TRUE(dark(img, 100, 50));
}

TEST_F(ImageTest, EnhancedPolylineAndFrame) {
    const std::string emf = EmfWriter(99, 99, 2000, 2000).polyline16({{0, 10}, {99, 10}}).eof().bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    EXPECT_EQ(mf->kind(), Metafile::Kind::Enhanced);
    EXPECT_EQ(mf->frameSize(), QSize(2000, 2000));
    EXPECT_EQ(mf->drawingCount(), 1);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(dark(img, 50, 10));
    EXPECT_FALSE(dark(img, 50, 50));
}

TEST_F(ImageTest, EnhancedAnisotropicMappingScalesRecords) {
    // logical 0..10 maps onto device 0..100
    const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                .record(17, {8})         // anisotropic
                                .record(9, {10, 10})     // window extent
                                .record(11, {100, 100})  // viewport extent
                                .record(27, {0, 5})      // move to
                                .record(54, {10, 5})     // line to
                                .eof()
                                .bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(dark(img, 50, 50));
    EXPECT_FALSE(dark(img, 50, 5));
}

// A mapping mode chosen without extents keeps them one to one, as a
// device context starts out: nothing is squeezed onto an edge.
TEST_F(ImageTest, AnisotropicMappingWithoutExtentsIsOneToOne) {
    const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                .record(17, {8})       // anisotropic
                                .record(27, {50, 0})   // move to
                                .record(54, {50, 99})  // line to
                                .eof()
                                .bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(dark(img, 50, 50));
    EXPECT_FALSE(dark(img, 0, 50));
}

// A short-form "bezier to" starts at the current position: its three points
// are one curve, and a line drawn next starts where the curve ended.
TEST_F(ImageTest, ShortBezierToStartsAtTheCurrentPosition) {
    const auto pt = [](int x, int y) { return static_cast<std::int32_t>((y << 16) | x); };
    const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                .record(27, {10, 50})  // move to
                                .record(88, {0, 0, 99, 99, 3, pt(30, 50), pt(60, 50), pt(90, 50)})
                                .record(54, {90, 99})  // line to
                                .eof()
                                .bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(dark(img, 20, 50));
    EXPECT_TRUE(dark(img, 75, 50));
    EXPECT_TRUE(dark(img, 90, 75));
    EXPECT_FALSE(dark(img, 50, 75));
}

// Isotropic mapping takes the smaller of the two scales both ways, whichever
// axis it is on: a line at logical 5 lands at device 50 either way.
TEST_F(ImageTest, EnhancedIsotropicMappingTakesTheSmallerScale) {
    struct Case {
        int vpX, vpY;
        int x1, y1, x2, y2;  // the line, logical
        int darkX, darkY;    // a pixel on it
        int lightX, lightY;  // where the larger scale would put it
    };
    const Case cases[] = {
        {100, 200, 0, 5, 10, 5, 50, 50, 50, 99},  // y would scale by 20
        {200, 100, 5, 0, 5, 10, 50, 50, 99, 50},  // x would scale by 20
    };
    for (const auto& c : cases) {
        const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                    .record(17, {7})  // isotropic
                                    .record(9, {10, 10})
                                    .record(11, {c.vpX, c.vpY})
                                    .record(27, {c.x1, c.y1})
                                    .record(54, {c.x2, c.y2})
                                    .eof()
                                    .bytes();
        auto mf = readEnhanced(emf);
        ASSERT_TRUE(mf);
        const QImage img = mf->render(QSize(100, 100));
        EXPECT_TRUE(dark(img, c.darkX, c.darkY)) << c.vpX << "x" << c.vpY;
        EXPECT_FALSE(dark(img, c.lightX, c.lightY)) << c.vpX << "x" << c.vpY;
    }
}

// Metric mapping goes by the header's device: here 1 pixel a millimetre
// down, so 10 mm down (logical -100 in tenths of a millimetre) is pixel 10.
TEST_F(ImageTest, EnhancedMetricMappingUsesTheHeadersDevice) {
    std::string emf = EmfWriter(99, 99, 2000, 2000)
                          .record(17, {2})  // tenths of a millimetre, y up
                          .record(27, {0, -100})
                          .record(54, {300, -100})
                          .eof()
                          .bytes();
    const std::int32_t device[] = {320, 1, 100, 1};  // pixels, then millimetres
    std::memcpy(emf.data() + 72, device, sizeof device);
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(dark(img, 50, 10));
    EXPECT_FALSE(dark(img, 50, 38));  // at the default 3.78 pixels a millimetre
}

TEST_F(ImageTest, TheStockBlackPenIsOnePixelWideAtAnyScale) {
    // logical 0..10 onto device 0..100: a pen one unit wide would cover ten pixels
    const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                .record(17, {8})
                                .record(9, {10, 10})
                                .record(11, {100, 100})
                                .record(38, {1, 0, 5, 0, 0x0000FF})  // red pen, 5 wide, handle 1
                                .record(37, {1})
                                .record(37, {static_cast<std::int32_t>(0x80000007u)})  // black pen
                                .record(27, {0, 5})
                                .record(54, {10, 5})
                                .eof()
                                .bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(dark(img, 50, 50) || dark(img, 50, 49));
    EXPECT_FALSE(isRed(img, 50, 50) || isRed(img, 50, 49));
    EXPECT_FALSE(dark(img, 50, 46));
    EXPECT_FALSE(dark(img, 50, 53));
}

TEST_F(ImageTest, TheStockWhitePenIsOnePixelWideAtAnyScale) {
    // a white line over a black square, logical 0..10 onto device 0..100
    const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                .record(17, {8})
                                .record(9, {10, 10})
                                .record(11, {100, 100})
                                .record(37, {static_cast<std::int32_t>(0x80000004u)})  // black brush
                                .record(43, {0, 0, 10, 10})
                                .record(37, {static_cast<std::int32_t>(0x80000006u)})  // white pen
                                .record(27, {0, 5})
                                .record(54, {10, 5})
                                .eof()
                                .bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(!dark(img, 50, 50) || !dark(img, 50, 49));
    EXPECT_TRUE(dark(img, 50, 46));
    EXPECT_TRUE(dark(img, 50, 53));
}

// Arc, chord and pie of the old-style file: the curve, and the chord's line
// or the pie's two radii only where they belong.
TEST_F(ImageTest, OldStyleArcChordAndPieEachDrawTheirOwnOutline) {
    const auto near = [](const QImage& img, int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dark(img, x + dx, y + dy)) return true;
        return false;
    };
    const struct {
        std::uint16_t function;
        bool chord, pie;
    } cases[] = {{0x0817, false, false}, {0x0830, true, false}, {0x081A, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        // end (50, 10), start (90, 50), box 10, 10 to 90, 90: each as y, x
        const std::string wmf =
            WmfWriter().windowExt(100, 100).record(c.function, {10, 50, 50, 90, 90, 90, 10, 10}).eof().bytes();
        auto mf = readWindows(wmf, QSize(1000, 1000));
        ASSERT_TRUE(mf);
        EXPECT_EQ(mf->drawingCount(), 1);
        const QImage img = mf->render(QSize(100, 100));
        EXPECT_TRUE(near(img, 78, 22)) << "the curve";
        EXPECT_FALSE(near(img, 22, 78)) << "the other way round";
        EXPECT_EQ(near(img, 70, 30), c.chord);
        EXPECT_EQ(near(img, 70, 50), c.pie);
        EXPECT_EQ(near(img, 50, 30), c.pie);
    }
}

// POLYPOLYGON: the count of polygons, each one's count of points, then the
// points; every polygon is filled, the space between them is not.
TEST_F(ImageTest, OldStylePolyPolygonFillsEachPolygon) {
    const std::string wmf = WmfWriter()
                                .windowExt(100, 100)
                                .createBrush(0x0000FF)  // red, slot 0
                                .select(0)
                                .record(0x0538,
                                        {2, 4, 4, 10, 10, 40, 10, 40, 40, 10, 40, 60, 60, 90, 60, 90, 90, 60, 90})
                                .eof()
                                .bytes();
    auto mf = readWindows(wmf, QSize(1000, 1000));
    ASSERT_TRUE(mf);
    EXPECT_EQ(mf->drawingCount(), 1);
    const QImage img = mf->render(QSize(100, 100));
    EXPECT_TRUE(isRed(img, 25, 25));
    EXPECT_TRUE(isRed(img, 75, 75));
    EXPECT_FALSE(isRed(img, 50, 50));
    EXPECT_FALSE(isRed(img, 75, 25));
}

TEST_F(ImageTest, SetPixelRecordsAreDrawn) {
    // SETPIXEL: the colour, then y and x; SETPIXELV: x, y, then the colour
    const std::string wmf = WmfWriter().windowExt(100, 100).record(0x041F, {0xFF, 0, 30, 60}).eof().bytes();
    const std::string emf = EmfWriter(99, 99, 2000, 2000).record(15, {60, 30, 0x0000FF}).eof().bytes();
    for (const auto& mf : {readWindows(wmf, QSize(1000, 1000)), readEnhanced(emf)}) {
        ASSERT_TRUE(mf);
        EXPECT_EQ(mf->drawingCount(), 1);
        const QImage img = mf->render(QSize(100, 100));
        int red = 0;
        for (int y = 29; y <= 31; ++y)
            for (int x = 59; x <= 61; ++x) red += isRed(img, x, y);
        EXPECT_GE(red, 1);
        EXPECT_FALSE(isRed(img, 20, 20));
    }
}

TEST_F(ImageTest, WithoutAWindowTheDrawingsBoxIsTheSource) {
    const std::string wmf = WmfWriter().rectangle(100, 50, 300, 150).eof().bytes();
    auto mf = readWindows(wmf, QSize(1000, 1000));
    ASSERT_TRUE(mf);
    EXPECT_EQ(mf->source(), QRectF(100, 50, 200, 100));
    // The rectangle's edges fill the picture's edges.
    const QImage img = mf->render(QSize(100, 50));
    EXPECT_TRUE(dark(img, 50, 0) || dark(img, 50, 1));
    EXPECT_TRUE(dark(img, 0, 25) || dark(img, 1, 25));
    EXPECT_FALSE(dark(img, 50, 25));
}

TEST_F(ImageTest, EnhancedRestoreOfAnImpossibleLevelIsIgnored) {
    // The mapping set after the save scales the line into the middle; a
    // restore undoes it only for a level the stack holds.
    struct Case {
        std::int32_t level;
        bool scaled;
    };
    for (const Case c :
         {Case{INT32_MIN, true}, Case{-2, true}, Case{0, true}, Case{2, true}, Case{-1, false}, Case{1, false}}) {
        const std::string emf = EmfWriter(99, 99, 2000, 2000)
                                    .record(33, {})          // save
                                    .record(17, {8})         // anisotropic
                                    .record(9, {10, 10})     // window extent
                                    .record(11, {100, 100})  // viewport extent
                                    .record(34, {c.level})   // restore
                                    .record(27, {0, 5})      // move to
                                    .record(54, {10, 5})     // line to
                                    .eof()
                                    .bytes();
        auto mf = readEnhanced(emf);
        ASSERT_TRUE(mf) << c.level;
        const QImage img = mf->render(QSize(100, 100));
        EXPECT_EQ(dark(img, 50, 50), c.scaled) << c.level;
    }
}

TEST_F(ImageTest, EnhancedWithoutEndOrSignatureIsRefused) {
    EXPECT_FALSE(readEnhanced(EmfWriter(9, 9, 100, 100).polyline16({{0, 0}, {9, 9}}).bytes()));
    std::string bad = EmfWriter(9, 9, 100, 100).eof().bytes();
    bad[40] = 'X';
    EXPECT_FALSE(readEnhanced(bad));
    EXPECT_FALSE(readEnhanced(WmfWriter().eof().bytes()));
    // a record that claims to run past the end
    tamo::image::testing::Bytes huge;
    huge.u32(4).u32(0x7FFFFFF0u);
    EXPECT_FALSE(readEnhanced(EmfWriter(9, 9, 100, 100).raw(huge.str()).eof().bytes()));
}

TEST_F(ImageTest, EnhancedFrameTooWideForAnIntIsRefused) {
    // A frame from -2^31 to 100: its width (2^31 + 100) fits no int.
    std::string emf = EmfWriter(9, 9, 100, 100).polyline16({{0, 0}, {9, 9}}).eof().bytes();
    ASSERT_TRUE(readEnhanced(emf));
    for (std::size_t at : {24u, 28u}) {
        std::string bad = emf;
        const std::uint32_t intMin = 0x80000000u;
        std::memcpy(bad.data() + at, &intMin, 4);
        EXPECT_FALSE(readEnhanced(bad)) << at;
    }
    // A side of exactly the largest int still fits.
    for (const auto& [right, bottom] : {std::pair{0x7FFFFFFF, 100}, std::pair{100, 0x7FFFFFFF}}) {
        auto mf = readEnhanced(EmfWriter(9, 9, right, bottom).polyline16({{0, 0}, {9, 9}}).eof().bytes());
        ASSERT_TRUE(mf) << right << " " << bottom;
        EXPECT_EQ(mf->frameSize(), QSize(right, bottom));
    }
    // Headers found by fuzzing, each with such a frame.
    const fs::path dir = fs::path(TAMO_SOURCE_DIR) / "platform/image/tests/fixtures/emf-frame";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto bytes = readFileBytes(entry.path().string());
        ASSERT_TRUE(bytes);
        EXPECT_FALSE(readEnhanced(*bytes)) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 8);
}

// A file is read to its last byte, also when that byte alone fills the last block.
TEST_F(ImageTest, FileBytesAreReadWhole) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{65537}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        const std::string file = path("bytes.bin");
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        const auto read = readFileBytes(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size(), size);
        EXPECT_TRUE(*read == bytes);
    }
    EXPECT_FALSE(readFileBytes(path("missing.bin")));
}

// A device that keeps the face of every text drawn on it.
class FaceRecorder : public QPaintDevice {
public:
    std::vector<std::string> faces() const { return engine_.faces; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 200;
        case PdmWidthMM:
        case PdmHeightMM: return 53;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    struct Engine : QPaintEngine {
        std::vector<std::string> faces;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            faces.push_back(item.font().family().toStdString());
        }
        Type type() const override { return User; }
    };
    mutable Engine engine_;
};

// The face of a font record is the name from its byte 18 on, up to its NUL.
TEST_F(ImageTest, WindowsFontRecordsDrawInTheirFace) {
    const auto pair = [](char a, char b) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(a) | (static_cast<unsigned char>(b) << 8));
    };
    const std::int16_t hi = pair('H', 'I');
    const std::string wmf = WmfWriter()
                                .windowExt(200, 200)
                                .record(0x02FB, {-40, 0, 0, 0, 400, 0, 0, 0, 0x0200, pair('D', 'e'), pair('j', 'a'),
                                                 pair('V', 'u'), pair(' ', 'S'), pair('e', 'r'), pair('i', 'f'), 0})
                                .select(0)
                                .record(0x0521, {2, hi, 20, 20})
                                .eof()
                                .bytes();
    auto mf = readWindows(wmf, QSize(1000, 1000));
    ASSERT_TRUE(mf);
    FaceRecorder device;
    {
        QPainter painter(&device);
        mf->play(painter, QRectF(0, 0, 200, 200));
    }
    EXPECT_EQ(device.faces(), std::vector<std::string>{"DejaVu Serif"});
}

TEST_F(ImageTest, TextArcsAndEllipsesAreDrawn) {
    // TEXTOUT: length, the text padded to a word, then y and x
    const std::int16_t hi = static_cast<std::int16_t>('H' | ('I' << 8));
    const std::string wmf = WmfWriter()
                                .windowExt(200, 200)
                                .record(0x02FB, {-40, 0, 0, 0, 700, 0, 0, 0, 0})  // a 40 unit bold font, slot 0
                                .select(0)
                                .record(0x0521, {2, hi, 20, 20})
                                .record(0x0418, {190, 190, 110, 110})                      // ellipse
                                .record(0x0817, {150, 190, 150, 110, 190, 190, 110, 110})  // arc
                                .eof()
                                .bytes();
    auto mf = readWindows(wmf, QSize(1000, 1000));
    ASSERT_TRUE(mf);
    EXPECT_EQ(mf->drawingCount(), 3);
    const QImage img = mf->render(QSize(200, 200));
    int darkInText = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 80; ++x) darkInText += dark(img, x, y);
    EXPECT_GT(darkInText, 20);
    EXPECT_TRUE(dark(img, 110, 150) || dark(img, 111, 150));  // left side of the ellipse
}

// EXTTEXTOUTW with the text "AB" at (x, y)
std::string emfText(int x, int y) {
    tamo::image::testing::Bytes r;
    r.u32(84).u32(80);
    r.i32(0).i32(0).i32(0).i32(0).u32(1).u32(0).u32(0);  // bounds, graphics mode, scales
    r.i32(x).i32(y).u32(2).u32(76).u32(0);               // reference point, chars, offset, options
    r.i32(0).i32(0).i32(0).i32(0).u32(0);                // rectangle, no spacing
    r.u16('A').u16('B');
    return r.str();
}

TEST_F(ImageTest, EnhancedPensFontsTextAndStockObjects) {
    const std::string emf = EmfWriter(199, 199, 5000, 5000)
                                .record(38, {1, 0, 5, 0, 0x0000FF})  // red pen, 5 wide, handle 1
                                .record(37, {1})
                                .record(37, {static_cast<std::int32_t>(0x80000005u)})  // null brush
                                .record(42, {10, 110, 90, 190})                        // ellipse
                                .record(82, {2, -40, 0, 0, 0, 700, 0, 0, 0, 0})        // font, handle 2
                                .record(37, {2})
                                .raw(emfText(110, 20))
                                .record(40, {1})
                                .record(37, {1})  // deleted: the red pen stays selected
                                .record(45, {110, 110, 190, 190, 190, 150, 110, 150})  // upper half arc
                                .eof()
                                .bytes();
    auto mf = readEnhanced(emf);
    ASSERT_TRUE(mf);
    EXPECT_EQ(mf->drawingCount(), 3);
    const QImage img = mf->render(QSize(200, 200));
    EXPECT_TRUE(isRed(img, 10, 150) || isRed(img, 11, 150) || isRed(img, 12, 150));
    EXPECT_FALSE(isRed(img, 50, 150)) << "null brush leaves the inside";
    int darkInText = 0;
    for (int y = 20; y < 70; ++y)
        for (int x = 110; x < 190; ++x) darkInText += dark(img, x, y);
    EXPECT_GT(darkInText, 20);
    EXPECT_TRUE(isRed(img, 150, 110) || isRed(img, 150, 111) || isRed(img, 150, 112));
    EXPECT_FALSE(isRed(img, 150, 189));
}

TEST_F(ImageTest, EveryCutOfAValidFileIsHandled) {
    const std::string wmf = WmfWriter()
                                .windowExt(100, 100)
                                .createPen(1, 0)
                                .select(0)
                                .record(0x0325, {3, 0, 0, 50, 50, 100, 0})
                                .record(0x0538, {2, 3, 3, 0, 0, 10, 0, 10, 10, 20, 20, 30, 20, 30, 30})
                                .eof()
                                .bytes();
    const std::string emf =
        EmfWriter(99, 99, 100, 100).polyline16({{0, 0}, {5, 5}, {9, 0}}).raw(emfText(1, 1)).eof().bytes();
    for (std::size_t n = 0; n < wmf.size(); ++n) EXPECT_FALSE(readWindows(wmf.substr(0, n), QSize(1, 1))) << n;
    for (std::size_t n = 0; n < emf.size(); ++n) EXPECT_FALSE(readEnhanced(emf.substr(0, n))) << n;
    EXPECT_TRUE(readWindows(wmf, QSize(1, 1)));
    EXPECT_TRUE(readEnhanced(emf));
}

TEST_F(ImageTest, MonochromeThresholdsAtHalfBrightness) {
    QImage src(4, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(0, 0, 0));
    src.setPixel(1, 0, qRgb(100, 100, 100));
    src.setPixel(2, 0, qRgb(160, 160, 160));
    src.setPixel(3, 0, qRgb(255, 255, 255));
    const QImage mono = monochrome(src);
    EXPECT_EQ(mono.format(), QImage::Format_Mono);
    EXPECT_EQ(qGray(mono.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(mono.pixel(1, 0)), 0);
    EXPECT_EQ(qGray(mono.pixel(2, 0)), 255);
    EXPECT_EQ(qGray(mono.pixel(3, 0)), 255);
}

TEST_F(ImageTest, TransparentPixelsCountAsWhite) {
    QImage src(2, 1, QImage::Format_ARGB32);
    src.setPixel(0, 0, qRgba(0, 0, 0, 0));
    src.setPixel(1, 0, qRgba(0, 0, 0, 255));
    const QImage mono = monochrome(src);
    EXPECT_EQ(qGray(mono.pixel(0, 0)), 255);
    EXPECT_EQ(qGray(mono.pixel(1, 0)), 0);
}

TEST_F(ImageTest, ResizeIgnoresAspectAndKeepsSizeForNonPositive) {
    QImage src(40, 10, QImage::Format_RGB32);
    src.fill(Qt::white);
    EXPECT_EQ(resized(src, 32, 32).size(), QSize(32, 32));
    EXPECT_EQ(resized(src, -1, -1).size(), QSize(40, 10));
    // One side not positive is enough to keep the picture as it is.
    for (const QSize& asked : {QSize(0, 20), QSize(-5, 20), QSize(20, 0), QSize(20, -5)})
        EXPECT_EQ(resized(src, asked.width(), asked.height()).size(), QSize(40, 10))
            << asked.width() << "x" << asked.height();
    EXPECT_TRUE(resized(QImage(), 20, 20).isNull());
}

TEST_F(ImageTest, BitmapFileRoundTrip) {
    QImage src(8, 8, QImage::Format_RGB32);
    src.fill(Qt::white);
    src.setPixel(3, 3, qRgb(0, 0, 0));
    const std::string file = path("x.png");  // the extension does not decide the format
    ASSERT_TRUE(saveBitmap(monochrome(src), file));
    const QImage back = loadImage(file);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.depth(), 1);
    EXPECT_EQ(qGray(back.pixel(3, 3)), 0);
    EXPECT_EQ(qGray(back.pixel(4, 4)), 255);
    EXPECT_TRUE(loadImage(path("missing.bmp")).isNull());
    EXPECT_FALSE(saveBitmap(QImage(), path("none.bmp")));
    EXPECT_FALSE(fs::exists(path("none.bmp")));
}

TEST_F(ImageTest, WindowCaptureShowsTheWindow) {
    QWidget w;
    w.resize(50, 30);
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, Qt::black);
    w.setPalette(pal);
    const QImage shot = captureWindow(&w);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(50, 30));
    EXPECT_TRUE(dark(shot, 10, 10));
}

}  // namespace

// An empty picture is refused and leaves the clipboard as it was; a picture
// put there is what another program pastes.
TEST_F(ImageTest, ClipboardTakesThePictureAndRefusesAnEmptyOne) {
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(copyToClipboard(img));
    EXPECT_FALSE(copyToClipboard(QImage()));
    const QImage back = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back, img);
}
