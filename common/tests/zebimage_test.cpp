/*
 * Builds device-independent bitmaps as raw memory blocks and checks how the image code reads,
 * draws and frees them. makeDib lays out header, colour table and pixels behind a global handle,
 * and the tests pass that handle to the palette, drawing and wrapper calls. A handle given to a
 * ZEBDIB is freed with that object, while one used only with the free functions has to be freed by
 * the test.
 */
#include "common/zebimage.h"

#include <QImage>
#include <QPainter>

#include <cstring>

#include <gtest/gtest.h>

#include "common/error.h"
#include "platform/gui/application.h"

using namespace tamo::common;

namespace {
// Writes the lowest byte first whatever the byte order of the host: 70000 is 0x00011170 and
// becomes 70 11 01 00.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// A 40-byte-header DIB with `colours` table entries (entry k = blue k, green 2k, red 3k).
ZEBHANDLE makeDib(int w, int h, int bits, uint32_t used, uint32_t tableEntries, std::size_t pixelBytes) {
    // pixelBytes has to count whole rows, each padded to 4 bytes: 2 pixels of 24 bits take 6
    // bytes, padded to 8, so two rows need 16.
    const ZEBHANDLE b = zebGlobalAlloc(40 + tableEntries * 4 + pixelBytes);
    uint8_t* d = zebGlobalLock(b);
    put32(d, 40);
    put32(d + 4, static_cast<uint32_t>(w));
    put32(d + 8, static_cast<uint32_t>(h));
    put16(d + 12, 1);
    put16(d + 14, static_cast<uint16_t>(bits));
    put32(d + 32, used);
    for (uint32_t k = 0; k < tableEntries; ++k) {
        d[40 + 4 * k] = static_cast<uint8_t>(k);
        d[41 + 4 * k] = static_cast<uint8_t>(2 * k);
        d[42 + 4 * k] = static_cast<uint8_t>(3 * k);
    }
    return b;
}
}  // namespace

TEST(ZebImage, ColourTablesAndPixelRows) {
    struct Case {
        uint32_t headerSize;
        uint16_t bitsAt14;
        uint16_t bitsAt10;
        uint32_t used;
        uint32_t colours, table;
    };
    const Case cases[] = {
        {40, 24, 0, 0, 0, 0}, {40, 8, 0, 12, 12, 48}, {40, 1, 0, 0, 2, 8},     {40, 4, 0, 0, 16, 64},
        {40, 32, 0, 0, 0, 0}, {12, 0, 4, 0, 16, 48},  {12, 0, 8, 0, 256, 768}, {12, 0, 24, 0, 0, 0},
        {108, 8, 1, 0, 2, 6}, {124, 0, 0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        uint8_t d[64] = {};
        put32(d, c.headerSize);
        // Both depth positions are filled so that a read at the wrong one shows. With header size
        // 108 the depth comes from offset 10: 1 bit gives 2 colours of 3 bytes each, a table of 6.
        put16(d + 14, c.bitsAt14);
        put16(d + 10, c.bitsAt10);
        if (c.headerSize == 40) put32(d + 32, c.used);
        EXPECT_EQ(ZEBISWIN30DIB(d), c.headerSize == 40);
        EXPECT_EQ(ZEBDIBITMAPCOLORS(d), c.colours) << c.headerSize << "/" << c.bitsAt14 << "/" << c.bitsAt10;
        EXPECT_EQ(ZEBPALETTESIZE(d), c.table);
        EXPECT_EQ(ZEBDIBITMAPBITS(d), d + c.headerSize + c.table);
    }
}

TEST(ZebImage, PaletteFromTheColourTable) {
    const ZEBHANDLE b = makeDib(2, 2, 8, 12, 12, 8);
    const ZEBHANDLE pal = ZEBCREATEDIBPALETTE(b);
    const ZEBLOGPALETTE* p = zebPalette(pal);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->palVersion, 0x300);
    EXPECT_EQ(p->palNumEntries, 12);
    // The DIB table stores blue first, the palette entry red first: k = 5 gives blue 5, green 10
    // and red 15.
    EXPECT_EQ(p->entries[5], (ZEBPALETTEENTRY{15, 10, 5, 0}));
    EXPECT_TRUE(zebDeleteObject(pal));
    EXPECT_EQ(zebPalette(pal), nullptr);
    const ZEBHANDLE truecolour = makeDib(2, 2, 24, 0, 0, 16);
    EXPECT_EQ(ZEBCREATEDIBPALETTE(truecolour), 0u);
    EXPECT_EQ(ZEBCREATEDIBPALETTE(0), 0u);
    zebGlobalFree(b);
    zebGlobalFree(truecolour);
}

TEST(ZebImage, DrawAtOwnSizeWhenAWidthOrHeightIsZero) {
    tamo::gui::ensureApplication();
    // 2 x 2 pixels, 24 bits, rows bottom-up: bottom row red, top row blue
    const ZEBHANDLE b = makeDib(2, 2, 24, 0, 0, 16);
    uint8_t* base = zebGlobalLock(b);
    uint8_t* px = base + (ZEBDIBITMAPBITS(base) - base);
    // Pixels are stored as blue, green, red. The second row starts at px + 8 because the 6 bytes
    // of the first are padded.
    const uint8_t red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
    for (int x = 0; x < 2; ++x) {
        std::memcpy(px + 3 * x, red, 3);
        std::memcpy(px + 8 + 3 * x, blue, 3);
    }
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter p(&canvas);
        // One zero is enough for the DIB's own size: width 0 with height 100 still paints 2 x 2
        // pixels from (3, 4), so (5, 6) stays white.
        EXPECT_TRUE(ZEBDIBDRAW(p, b, 3, 4, 0, 0, 100));
    }
    EXPECT_EQ(canvas.pixelColor(3, 4), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(4, 5), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(5, 6), QColor(Qt::white));
    {
        QPainter p(&canvas);
        EXPECT_TRUE(ZEBDIBDRAW(p, b, 0, 0, 0, 10, 10));  // stretched
        EXPECT_FALSE(ZEBDIBDRAW(p, 0, 0, 0, 0, 10, 10));
        EXPECT_THROW(ZEBDIBDRAW(p, b, 0, 0, 0, -1, 10), tamo::Error);
    }
    EXPECT_EQ(canvas.pixelColor(9, 9), QColor(Qt::red));

    // From here on dib owns b, so the test does not free it.
    ZEBDIB dib(b);
    EXPECT_EQ(dib.SIZE(), (ZEBDIMENSION{2, 2}));
    {
        ZEBDIBOBJECT obj(0, 0, {0, 0}, std::make_unique<ZEBDIB>(makeDib(3, 4, 24, 0, 0, 48)));
        EXPECT_EQ(obj.SIZE(), (ZEBDIMENSION{3, 4}));
    }
}

// A DIB's size comes from its header's 32-bit fields once the block holds the
// whole 40-byte header (a header alone is a DIB without pixels); a shorter
// block is read as the old 12-byte header.
TEST(ZebImage, DibSizeByTheBlockItsHeaderFits) {
    const struct {
        std::size_t pixelBytes;
        int width, height;
        ZEBDIMENSION size;
    } cases[] = {
        {0, 300, 70000, {300, 70000}},
        {16, 2, 2, {2, 2}},
    };
    // Taken as a 12-byte header, 300 x 70000 would come out as 300 x 0, because offset 6 holds the
    // upper half of the 32-bit width.
    for (const auto& c : cases) {
        ZEBDIB dib(makeDib(c.width, c.height, 24, 0, 0, c.pixelBytes));
        EXPECT_EQ(dib.SIZE(), c.size) << c.pixelBytes;
    }
    // One byte short of the header it announces. Read as one 32-bit field, the two 16-bit values
    // would merge into a width of 5 + 9 x 65536 = 589829.
    const ZEBHANDLE cut = zebGlobalAlloc(39);
    uint8_t* d = zebGlobalLock(cut);
    put32(d, 40);
    put16(d + 4, 5);
    put16(d + 6, 9);
    ZEBDIB dib(cut);
    EXPECT_EQ(dib.SIZE(), (ZEBDIMENSION{5, 9}));
}

// A true-colour DIB may carry a colour table (for a palette display): its
// pixels begin behind it.
TEST(ZebImage, TrueColourPixelsBehindAColourTable) {
    tamo::gui::ensureApplication();
    const ZEBHANDLE b = makeDib(2, 2, 24, 2, 2, 16);
    uint8_t* base = zebGlobalLock(b);
    uint8_t* px = base + (ZEBDIBITMAPBITS(base) - base);
    // 40 + 2 x 4 = 48. A mismatch ends the test before pixels are written to the wrong place.
    ASSERT_EQ(px - base, 48);
    const uint8_t red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
    for (int x = 0; x < 2; ++x) {
        std::memcpy(px + 3 * x, red, 3);
        std::memcpy(px + 8 + 3 * x, blue, 3);
    }
    QImage canvas(2, 2, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        EXPECT_TRUE(ZEBDIBDRAW(p, b, 0, 0, 0, 0, 0));
    }
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::red));
    zebGlobalFree(b);
}

TEST(ZebImage, SetHandleFreesTheOldHandleByItsKind) {
    const ZEBHANDLE first = zebGlobalAlloc(40), second = zebGlobalAlloc(40);
    {
        ZEBDIB dib(first);
        // A zero handle is ignored and the current one stays; only a real replacement frees the
        // old block.
        dib.SETHANDLE(0);
        EXPECT_EQ(dib.HANDLE(), first);
        dib.SETHANDLE(second);
        EXPECT_FALSE(zebHandleLive(first));
        EXPECT_EQ(dib.HANDLE(), second);
    }
    EXPECT_FALSE(zebHandleLive(second));  // freed with the object

    QImage mono(16, 16, QImage::Format_Mono);
    ZEBICON icon(zebCreateIcon(mono));
    // A monochrome Windows icon keeps its two masks stacked in one bitmap, so 16 x 16 reports
    // twice the height.
    EXPECT_EQ(icon.SIZE(), (ZEBDIMENSION{16, 32}));
    const ZEBHANDLE h = icon.HANDLE();
    icon.DESTROY();
    EXPECT_FALSE(zebHandleLive(h));
    EXPECT_EQ(icon.SIZE(), (ZEBDIMENSION{0, 0}));

    ZEBBITMAP bmp(zebCreateBitmap(QImage(5, 7, QImage::Format_RGB32)));
    EXPECT_EQ(bmp.SIZE(), (ZEBDIMENSION{5, 7}));
    EXPECT_EQ(ZEBIMAGE().SIZE(), (ZEBDIMENSION{0, 0}));
}

TEST(ZebImage, DestroyingTheDrawingObjectFreesTheBlock) {
    const ZEBHANDLE b = makeDib(1, 1, 24, 0, 0, 4);
    { ZEBDIBOBJECT obj(0, 0, {0, 0}, std::make_unique<ZEBDIB>(b)); }
    EXPECT_FALSE(zebHandleLive(b));
}
