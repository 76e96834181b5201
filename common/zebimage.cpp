/*
 * Keeps one program-wide table from small numbers to memory blocks, images and palettes, and
 * builds the owning handle classes and the packed DIB functions on top of it. Creating something
 * adds an entry and returns its number; lookups ask for the kind they expect and get null for an
 * unknown number or another kind. A DIB is read from its header onwards: the header gives the
 * colour count, the count gives the table's size, and both give the offset of the pixels. To draw
 * one, its block is wrapped as a bitmap file in memory and decoded by Qt. The table has no lock,
 * so threads that share it must take turns.
 */
#include "common/zebimage.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <map>
#include <variant>

#include "common/error.h"

namespace tamo::common {

namespace {

// The icon flag decides which call may free the entry: zebDeleteObject refuses icons, and
// zebDestroyIcon refuses plain bitmaps.
struct ZebImageObject {
    QImage image;
    bool icon = false;
};
using ZebHandleEntry = std::variant<std::vector<uint8_t>, ZebImageObject, ZEBLOGPALETTE>;

// Built at first use, so static objects elsewhere can make handles during start-up. A std::map
// keeps its nodes in place, so pointers into an entry survive later additions and end only when
// that entry is erased.
std::map<ZEBHANDLE, ZebHandleEntry>& zebHandles() {
    static std::map<ZEBHANDLE, ZebHandleEntry> table;
    return table;
}
ZEBHANDLE zebNextHandle = 0x2000;

// The counter steps before use, so the first handle is 0x2004. It only goes up, so a freed number
// finds nothing instead of a newer object.
ZEBHANDLE zebAddHandle(ZebHandleEntry e) {
    zebNextHandle += 4;
    zebHandles().emplace(zebNextHandle, std::move(e));
    return zebNextHandle;
}

// std::get_if checks the held type, so a live handle of another kind gives null as well; the
// freeing functions use this as their kind check.
template <class T>
T* zebHandleAs(ZEBHANDLE h) {
    auto it = zebHandles().find(h);
    return it == zebHandles().end() ? nullptr : std::get_if<T>(&it->second);
}

// Joins the bytes lowest first, whatever the machine's own order or the pointer's alignment: 28 00
// 00 00 (hex) gives 40. The top byte is widened before its shift so that it cannot run into an
// int's sign bit.
uint32_t zebDibU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t zebDibU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Depths not listed, such as 24, give 0, which callers read as "no colour table".
uint32_t zebColoursOfBits(unsigned bits) {
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

}  // namespace

ZEBHANDLE zebGlobalAlloc(std::size_t size) { return zebAddHandle(std::vector<uint8_t>(size, 0)); }

uint8_t* zebGlobalLock(ZEBHANDLE block) {
    auto* b = zebHandleAs<std::vector<uint8_t>>(block);
    return b ? b->data() : nullptr;
}

// Nothing to undo: a locked pointer is simply the vector's data and lasts until zebGlobalFree.
void zebGlobalUnlock(ZEBHANDLE) {}

std::size_t zebGlobalSize(ZEBHANDLE block) {
    auto* b = zebHandleAs<std::vector<uint8_t>>(block);
    return b ? b->size() : 0;
}

bool zebGlobalFree(ZEBHANDLE block) {
    if (!zebHandleAs<std::vector<uint8_t>>(block)) return false;
    zebHandles().erase(block);
    return true;
}

ZEBHANDLE zebCreateBitmap(const QImage& image) { return zebAddHandle(ZebImageObject{image, false}); }
ZEBHANDLE zebCreateIcon(const QImage& image) { return zebAddHandle(ZebImageObject{image, true}); }

bool zebDeleteObject(ZEBHANDLE object) {
    auto* img = zebHandleAs<ZebImageObject>(object);
    if ((img && !img->icon) || zebHandleAs<ZEBLOGPALETTE>(object)) {
        zebHandles().erase(object);
        return true;
    }
    return false;
}

bool zebDestroyIcon(ZEBHANDLE icon) {
    auto* img = zebHandleAs<ZebImageObject>(icon);
    if (!img || !img->icon) return false;
    zebHandles().erase(icon);
    return true;
}

// QImage shares its pixels and copies them on write, so the result stays usable after the handle
// is freed.
QImage zebHandleImage(ZEBHANDLE h) {
    auto* img = zebHandleAs<ZebImageObject>(h);
    return img ? img->image : QImage();
}

bool zebHandleLive(ZEBHANDLE handle) { return zebHandles().count(handle) != 0; }

const ZEBLOGPALETTE* zebPalette(ZEBHANDLE palette) { return zebHandleAs<ZEBLOGPALETTE>(palette); }

// ---- image objects

void ZEBIMAGE::SETHANDLE(ZEBHANDLE handle) {
    if (handle == 0) return;
    if (handle_ != 0) DESTROY();
    handle_ = handle;
}

// Each subclass frees its handle itself, because a virtual DESTROY called from the base destructor
// would no longer reach the subclass.
ZEBBITMAP::~ZEBBITMAP() {
    if (handle_) zebDeleteObject(handle_);
}

ZEBDIMENSION ZEBBITMAP::SIZE() const {
    const QImage img = zebHandleImage(handle_);
    return img.isNull() ? ZEBDIMENSION{} : ZEBDIMENSION{img.width(), img.height()};
}

void ZEBBITMAP::DESTROY() {
    if (handle_) zebDeleteObject(handle_);
    handle_ = 0;
}

ZEBICON::~ZEBICON() {
    if (handle_) zebDestroyIcon(handle_);
}

ZEBDIMENSION ZEBICON::SIZE() const {
    const QImage img = zebHandleImage(handle_);
    if (img.isNull()) return {};
    // A 32 x 32 monochrome icon therefore reports 32 x 64, while a coloured one reports 32 x 32.
    const bool mono = img.depth() == 1;
    return {img.width(), mono ? img.height() * 2 : img.height()};
}

void ZEBICON::DESTROY() {
    if (handle_) zebDestroyIcon(handle_);
    handle_ = 0;
}

ZEBDIB::~ZEBDIB() {
    if (handle_) zebGlobalFree(handle_);
}

ZEBDIMENSION ZEBDIB::SIZE() const {
    const uint8_t* d = zebGlobalLock(handle_);
    if (!d || zebGlobalSize(handle_) < 12) return {};
    // The 40-byte header holds signed 32-bit sizes at offsets 4 and 8, so a top-down DIB reports
    // its negative height as stored. The 12-byte header holds unsigned 16-bit sizes at 4 and 6.
    if (ZEBISWIN30DIB(d) && zebGlobalSize(handle_) >= 40)
        return {static_cast<int32_t>(zebDibU32(d + 4)), static_cast<int32_t>(zebDibU32(d + 8))};
    return {zebDibU16(d + 4), zebDibU16(d + 6)};
}

void ZEBDIB::DESTROY() {
    if (handle_) zebGlobalFree(handle_);
    handle_ = 0;
}

// ---- packed DIBs

bool ZEBISWIN30DIB(const uint8_t* dib) { return zebDibU32(dib) == 40; }

// A count stored in the newer header wins over the depth: an 8-bit DIB with 16 there has 16
// colours, with 0 there it has 256.
uint32_t ZEBDIBITMAPCOLORS(const uint8_t* dib) {
    if (ZEBISWIN30DIB(dib)) {
        const uint32_t used = zebDibU32(dib + 32);
        return used != 0 ? used : zebColoursOfBits(zebDibU16(dib + 14));
    }
    return zebColoursOfBits(zebDibU16(dib + 10));
}

uint32_t ZEBPALETTESIZE(const uint8_t* dib) { return ZEBDIBITMAPCOLORS(dib) * (ZEBISWIN30DIB(dib) ? 4 : 3); }

// The header states its own length in its first four bytes. A 40-byte header with 256 colours puts
// the pixels at 40 + 256 * 4 = 1064.
const uint8_t* ZEBDIBITMAPBITS(const uint8_t* dib) { return dib + zebDibU32(dib) + ZEBPALETTESIZE(dib); }

ZEBHANDLE ZEBCREATEDIBPALETTE(ZEBHANDLE block) {
    if (block == 0) return 0;
    const uint8_t* d = zebGlobalLock(block);
    if (!d) return 0;
    const uint32_t n = ZEBDIBITMAPCOLORS(d);
    if (n == 0) {
        zebGlobalUnlock(block);
        return 0;
    }
    // palNumEntries has 16 bits, so a larger count would be cut by the cast below.
    if (n > 65535) {
        zebGlobalUnlock(block);
        throw tamo::Error("Palette of more than 65535 colours", "ZEBDIB", "ZEBCREATEDIBPALETTE", 0);
    }
    // The table lies after the header: 4-byte entries after the 40-byte
    // header, 3-byte entries after the old one.
    const bool win30 = ZEBISWIN30DIB(d);
    const std::size_t start = win30 ? 40 : zebDibU32(d), step = win30 ? 4 : 3;
    const std::size_t size = zebGlobalSize(block);
    ZEBLOGPALETTE pal;
    pal.palVersion = 0x300;
    pal.palNumEntries = static_cast<uint16_t>(n);
    pal.entries.resize(n);
    for (uint32_t k = 0; k < n; ++k) {
        const std::size_t at = start + k * step;
        // A table that runs past the block ends the copying; the remaining entries stay black, and
        // the palette still has n of them.
        if (at + 3 > size) break;
        // The table stores blue, green, red, so the order is turned round here.
        pal.entries[k] = {d[at + 2], d[at + 1], d[at], 0};
    }
    zebGlobalUnlock(block);
    return zebAddHandle(std::move(pal));
}

QImage zebDibImage(ZEBHANDLE block) {
    const uint8_t* d = zebGlobalLock(block);
    const std::size_t size = zebGlobalSize(block);
    if (!d || size < 12) return QImage();
    const std::size_t bits = static_cast<std::size_t>(ZEBDIBITMAPBITS(d) - d);
    // The offset comes from the block's own header, so it is checked against the real size before
    // it goes into the file header.
    if (bits > size) return QImage();
    // A bitmap file is the packed DIB behind a 14-byte file header.
    QByteArray file(14, '\0');
    const uint32_t total = static_cast<uint32_t>(14 + size), offset = static_cast<uint32_t>(14 + bits);
    file[0] = 'B';
    file[1] = 'M';
    // Writes both numbers lowest byte first, the file's length at 2 to 5 and the pixel offset at
    // 10 to 13. Pixels at 1064 in the block lie at 1078 in the file.
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = static_cast<char>((total >> (8 * i)) & 0xFF);
        file[10 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    }
    file.append(reinterpret_cast<const char*>(d), static_cast<qsizetype>(size));
    QImage img;
    img.loadFromData(file, "BMP");
    return img;
}

bool ZEBDIBDRAW(QPainter& dc, ZEBHANDLE block, int x, int y, ZEBHANDLE palette, int width, int height) {
    if (!zebGlobalLock(block)) return false;
    if (width < 0 || height < 0) {
        zebGlobalUnlock(block);
        throw tamo::Error("Negative size for a DIB", "ZEBDIB", "ZEBDIBDRAW", 0);
    }
    // Drawing is true colour: a palette needs no realising.
    const QImage img = zebDibImage(block);
    // An unreadable DIB draws nothing, yet the call still answers true.
    if (!img.isNull()) {
        if (width != 0 && height != 0)
            dc.drawImage(QRect(x, y, width, height), img);
        else
            dc.drawImage(QPoint(x, y), img);
    }
    zebGlobalUnlock(block);
    return true;
}

ZEBDIBOBJECT::ZEBDIBOBJECT(int x, int y, ZEBDIMENSION size, std::unique_ptr<ZEBDIB> dib)
    : x_(x), y_(y), size_(size), dib_(std::move(dib)) {}

ZEBDIBOBJECT::~ZEBDIBOBJECT() { DESTROY(); }

// The palette lives only for this one call. size_ is the area to fill, which may differ from what
// SIZE reports.
void ZEBDIBOBJECT::DRAW(QPainter& dc) const {
    if (!dib_) return;
    const ZEBHANDLE pal = ZEBCREATEDIBPALETTE(dib_->HANDLE());
    ZEBDIBDRAW(dc, dib_->HANDLE(), x_, y_, pal, size_.width, size_.height);
    if (pal) zebDeleteObject(pal);
}

ZEBDIMENSION ZEBDIBOBJECT::SIZE() const { return dib_ ? dib_->SIZE() : ZEBDIMENSION{}; }

void ZEBDIBOBJECT::DESTROY() { dib_.reset(); }

}  // namespace tamo::common
