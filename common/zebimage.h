#pragma once
// Image handle classes: each object owns one handle (a bitmap, an icon or a
// memory block holding a packed DIB), frees it by its kind and tells its
// size; plain functions read packed DIBs, build a palette from their colour
// table and draw them.
//
// Handles are small numbers standing for what the program holds: bitmaps and
// icons are images, a DIB is a memory block of bytes. 0 means none.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QPainter;

namespace tamo::common {

using ZEBHANDLE = uintptr_t;

// Memory blocks (fixed, zero-filled).
ZEBHANDLE zebGlobalAlloc(std::size_t size);
uint8_t* zebGlobalLock(ZEBHANDLE block);  // nullptr for a handle that is no live block
void zebGlobalUnlock(ZEBHANDLE block);
std::size_t zebGlobalSize(ZEBHANDLE block);
bool zebGlobalFree(ZEBHANDLE block);
// Bitmaps, icons and palettes.
ZEBHANDLE zebCreateBitmap(const QImage& image);
ZEBHANDLE zebCreateIcon(const QImage& image);  // a 1-bit image is a monochrome icon
bool zebDeleteObject(ZEBHANDLE object);        // bitmaps and palettes
bool zebDestroyIcon(ZEBHANDLE icon);
QImage zebHandleImage(ZEBHANDLE bitmapOrIcon);  // null image when none
bool zebHandleLive(ZEBHANDLE handle);

struct ZEBDIMENSION {
    int width = 0, height = 0;
    bool operator==(const ZEBDIMENSION&) const = default;
};

class ZEBIMAGE {
public:
    explicit ZEBIMAGE(ZEBHANDLE handle = 0) : handle_(handle) {}
    virtual ~ZEBIMAGE() = default;  // subclasses free a handle still held
    ZEBIMAGE(const ZEBIMAGE&) = delete;
    ZEBIMAGE& operator=(const ZEBIMAGE&) = delete;

    ZEBHANDLE HANDLE() const { return handle_; }
    // A null handle changes nothing; otherwise the held handle is freed by
    // the object's own DESTROY before the new one is stored.
    void SETHANDLE(ZEBHANDLE handle);
    virtual ZEBDIMENSION SIZE() const { return {}; }
    virtual void DESTROY() {}

protected:
    ZEBHANDLE handle_;
};

class ZEBBITMAP : public ZEBIMAGE {
public:
    using ZEBIMAGE::ZEBIMAGE;
    ~ZEBBITMAP() override;
    ZEBDIMENSION SIZE() const override;
    void DESTROY() override;
};

class ZEBICON : public ZEBIMAGE {
public:
    using ZEBIMAGE::ZEBIMAGE;
    ~ZEBICON() override;
    // The mask bitmap's size: a monochrome icon's mask holds the AND and the
    // XOR mask stacked, twice the icon's height.
    ZEBDIMENSION SIZE() const override;
    void DESTROY() override;
};

class ZEBDIB : public ZEBIMAGE {
public:
    explicit ZEBDIB(ZEBHANDLE block = 0) : ZEBIMAGE(block) {}
    ~ZEBDIB() override;
    ZEBDIMENSION SIZE() const override;
    void DESTROY() override;
};

// Palettes made from a DIB's colour table.
struct ZEBPALETTEENTRY {
    uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
    bool operator==(const ZEBPALETTEENTRY&) const = default;
};
struct ZEBLOGPALETTE {
    uint16_t palVersion = 0;
    uint16_t palNumEntries = 0;
    std::vector<ZEBPALETTEENTRY> entries;
};
const ZEBLOGPALETTE* zebPalette(ZEBHANDLE palette);  // nullptr when none

// Packed DIB functions; `dib` points at the header.
bool ZEBISWIN30DIB(const uint8_t* dib);
uint32_t ZEBDIBITMAPCOLORS(const uint8_t* dib);
uint32_t ZEBPALETTESIZE(const uint8_t* dib);
const uint8_t* ZEBDIBITMAPBITS(const uint8_t* dib);
// A palette (free it with zebDeleteObject), 0 when the DIB has no colour table.
ZEBHANDLE ZEBCREATEDIBPALETTE(ZEBHANDLE block);
// Draws the DIB at x, y, stretched to width x height, or at its own size when
// either is 0. FALSE when the block cannot be locked.
bool ZEBDIBDRAW(QPainter& dc, ZEBHANDLE block, int x, int y, ZEBHANDLE palette, int width, int height);
// The DIB as an image (null when it cannot be read).
QImage zebDibImage(ZEBHANDLE block);

// Draws a DIB it owns at its origin and size in the painter it is given.
class ZEBDIBOBJECT {
public:
    ZEBDIBOBJECT(int x, int y, ZEBDIMENSION size, std::unique_ptr<ZEBDIB> dib);
    ~ZEBDIBOBJECT();
    void DRAW(QPainter& dc) const;
    ZEBDIMENSION SIZE() const;  // the DIB's; 0 x 0 without one
    void DESTROY();

private:
    int x_, y_;
    ZEBDIMENSION size_;
    std::unique_ptr<ZEBDIB> dib_;
};

}  // namespace tamo::common
