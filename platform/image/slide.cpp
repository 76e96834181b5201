/*
 * Turns a slide file into a flat list of line vectors in one forward pass. The fixed header is
 * checked first, then each record is told apart by the high byte of its leading word. The short
 * records hold offsets from a remembered point, so records must be decoded in file order and each
 * must leave that point as the next one expects. Filled areas come out as their outlines, and
 * every vector goes through one function that enforces the limit.
 */
#include "platform/image/slide.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace tamo::image {

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

class Reader {
public:
    explicit Reader(std::FILE* f) : f_(f) {}
    // Every read answers false at the end of the file.
    bool byte(std::uint8_t& v) {
        // Kept as an int so that a data byte 0xFF is not mistaken for EOF.
        const int c = std::getc(f_);
        if (c == EOF) return false;
        v = static_cast<std::uint8_t>(c);
        return true;
    }
    bool word(std::uint16_t& v) {
        std::uint8_t lo, hi;
        if (!byte(lo) || !byte(hi)) return false;
        // Low byte first whatever the host's byte order: bytes 34 12 give 0x1234.
        v = static_cast<std::uint16_t>(lo | (hi << 8));
        return true;
    }
    bool skip(int n) {
        std::uint8_t v;
        while (n-- > 0)
            if (!byte(v)) return false;
        return true;
    }

private:
    std::FILE* f_;
};

constexpr int kMaxFillVertices = 10;

}  // namespace

int readSlide(const std::string& path, int limit, std::vector<SlideVector>& out) {
    out.clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return kSlideCannotOpen;
    Reader in(file.get());

    char ident[17];
    if (std::fread(ident, 1, sizeof ident, file.get()) != sizeof ident || std::memcmp(ident, "AutoCAD Slide", 13) != 0)
        return kSlideNotASlide;
    std::uint8_t type, level;
    if (!in.byte(type) || !in.byte(level) || level != 2) return kSlideWrongLevel;
    if (!in.skip(12)) return 0;

    // Added in 64 bits and then clamped, since limit + 1 would overflow an int when limit is the
    // largest int.
    const long long overLimit = std::min<long long>(static_cast<long long>(limit) + 1, std::numeric_limits<int>::max());
    long long count = 0;
    // false when the limit is passed: reading ends there
    auto store = [&](std::int32_t fx, std::int32_t fy, std::int32_t tx, std::int32_t ty) {
        if (++count > limit) return false;
        out.push_back({fx, fy, tx, ty});
        return true;
    };
    auto u = [](std::uint16_t v) { return static_cast<std::int32_t>(v); };
    auto s = [](std::uint16_t v) { return static_cast<std::int32_t>(static_cast<std::int16_t>(v)); };
    auto plus = [](std::uint16_t base, std::uint8_t offset) {
        // The offset byte is signed: base 100 with offset 0xFE gives 98. The sum wraps within 16
        // bits.
        return static_cast<std::uint16_t>(base + static_cast<std::int8_t>(offset));
    };

    std::uint16_t lastX = 0, lastY = 0;
    bool fillOpen = false;
    std::uint16_t fillX[kMaxFillVertices], fillY[kMaxFillVertices];
    int fillCount = 0;

    std::uint16_t w;
    while (in.word(w)) {
        const std::uint8_t high = static_cast<std::uint8_t>(w >> 8), low = static_cast<std::uint8_t>(w & 0xFF);
        if (high <= 0x7F) {
            std::uint16_t fy, tx, ty;
            if (!in.word(fy) || !in.word(tx) || !in.word(ty)) break;
            if (!store(u(w), u(fy), u(tx), u(ty))) return static_cast<int>(overLimit);
            // The start of the vector, not its end, is what later offsets count from.
            lastX = w;
            lastY = fy;
        } else if (high <= 0xFA) {
            return kSlideBadRecord;
        } else if (high == 0xFB) {
            std::uint8_t dfy = 0, dtx = 0, dty = 0;
            if (!in.byte(dfy) || !in.byte(dtx) || !in.byte(dty)) break;
            // All four offsets count from the old point, so lastX and lastY may change only after
            // the vector is stored.
            const std::uint16_t fx = plus(lastX, low), fy = plus(lastY, dfy);
            if (!store(u(fx), u(fy), u(plus(lastX, dtx)), u(plus(lastY, dty)))) return static_cast<int>(overLimit);
            lastX = fx;
            lastY = fy;
        } else if (high == 0xFC) {
            if (w == 0xFC00) return static_cast<int>(count);
        } else if (high == 0xFD) {
            std::uint16_t x, y;
            if (!in.word(x) || !in.word(y)) break;
            const bool negative = static_cast<std::int16_t>(y) < 0;
            // A negative y marks both the start and the end of a fill; fillOpen tells which.
            // Points with y of zero or more in between are its vertices.
            if (negative && !fillOpen) {
                fillOpen = true;
                fillCount = 0;
            } else if (!negative && fillOpen) {
                // more vertices than a fill may have are left out
                if (fillCount < kMaxFillVertices) {
                    fillX[fillCount] = x;
                    fillY[fillCount] = y;
                    ++fillCount;
                }
            } else if (negative && fillOpen) {
                fillOpen = false;
                for (int i = 0; i < fillCount; ++i) {
                    // The modulo joins the last vertex back to the first: with 4 vertices, 3 goes
                    // to 0. An empty fill never enters the loop, so there is no division by zero.
                    const int j = (i + 1) % fillCount;
                    if (!store(s(fillX[i]), s(fillY[i]), s(fillX[j]), s(fillY[j]))) return static_cast<int>(overLimit);
                }
            }
        } else if (high == 0xFE) {
            std::uint8_t dy;
            if (!in.byte(dy)) break;
            const std::uint16_t tx = plus(lastX, low), ty = plus(lastY, dy);
            if (!store(u(lastX), u(lastY), u(tx), u(ty))) return static_cast<int>(overLimit);
            // Here the end point is kept, so a run of these records forms a connected line.
            lastX = tx;
            lastY = ty;
        }
        // 0xFF: colour change, nothing to draw
    }
    // the file ended without its end record
    return static_cast<int>(count);
}

}  // namespace tamo::image
