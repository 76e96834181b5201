/*
 * Assembles metafile images in memory so that tests can control each field. Both writers keep
 * finished records as separate byte strings, in call order, and compute sizes and counts only when
 * bytes() joins them behind a header. Little-endian output comes from a shared byte appender,
 * whatever the host's byte order. The chainable calls add no end record themselves, so a test
 * calls eof() last, or leaves it out to get a file without one. The resulting string can go to
 * disk through writeFile.
 */
#pragma once
// Builds small metafiles byte by byte for tests.
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace tamo::image::testing {

class Bytes {
public:
    Bytes& u8(std::uint8_t v) {
        b_.push_back(static_cast<char>(v));
        return *this;
    }
    // Low byte first: 0x0300 becomes 00 03. The wider and signed forms all end up here, so this
    // line sets the byte order for both formats.
    Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    Bytes& raw(const std::string& s) {
        b_ += s;
        return *this;
    }
    const std::string& str() const { return b_; }
    std::size_t size() const { return b_.size(); }
    // Overwrites four bytes that are already there, without growing the buffer; at + 4 must not
    // exceed size(), since the indexing is unchecked.
    void patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

private:
    std::string b_;
};

// Old-style metafile: records of 16-bit parameters, in file order.
class WmfWriter {
public:
    // The size field counts 16-bit words, including its own two and the function word, hence the
    // 3. A lineTo has two parameters, so it says 5 words and takes 10 bytes.
    WmfWriter& record(std::uint16_t function, std::initializer_list<std::int16_t> params) {
        Bytes r;
        r.u32(static_cast<std::uint32_t>(3 + params.size())).u16(function);
        for (auto p : params) r.i16(p);
        records_.push_back(r.str());
        return *this;
    }
    // The format stores parameters in reverse of the usual argument order, so y goes before x here
    // and in the calls below, and rectangle runs from bottom to left.
    WmfWriter& windowOrg(int x, int y) {
        return record(0x020B, {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x)});
    }
    WmfWriter& windowExt(int x, int y) {
        return record(0x020C, {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x)});
    }
    WmfWriter& moveTo(int x, int y) {
        return record(0x0214, {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x)});
    }
    WmfWriter& lineTo(int x, int y) {
        return record(0x0213, {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x)});
    }
    WmfWriter& rectangle(int l, int t, int r, int b) {
        return record(0x041B, {static_cast<std::int16_t>(b), static_cast<std::int16_t>(r), static_cast<std::int16_t>(t),
                               static_cast<std::int16_t>(l)});
    }
    // solid pen of the given width and colour (0x00bbggrr)
    WmfWriter& createPen(int width, std::uint32_t color, int style = 0) {
        // The 0 is the unused y of the pen width. The colour is split into two words, low first:
        // 0x00FF8040 gives 0x8040, then 0x00FF.
        return record(0x02FA, {static_cast<std::int16_t>(style), static_cast<std::int16_t>(width), 0,
                               static_cast<std::int16_t>(color & 0xFFFF), static_cast<std::int16_t>(color >> 16)});
    }
    WmfWriter& createBrush(std::uint32_t color, int style = 0) {
        return record(0x02FC, {static_cast<std::int16_t>(style), static_cast<std::int16_t>(color & 0xFFFF),
                               static_cast<std::int16_t>(color >> 16), 0});
    }
    WmfWriter& select(int slot) { return record(0x012D, {static_cast<std::int16_t>(slot)}); }
    WmfWriter& eof() { return record(0x0000, {}); }

    // The metafile with its 18-byte header; sizeWords overrides the size field.
    std::string bytes(long sizeWords = -1) const {
        std::string body;
        for (const auto& r : records_) body += r;
        Bytes h;
        h.u16(1).u16(9).u16(0x0300);
        // Counted in words, header included: a lone eof() makes 18 + 6 bytes, written as 12.
        h.u32(sizeWords >= 0 ? static_cast<std::uint32_t>(sizeWords)
                             : static_cast<std::uint32_t>((18 + body.size()) / 2));
        // Fixed values: four object slots and a longest record of 8 words, which is what createPen
        // produces.
        h.u16(4).u32(8).u16(0);
        return h.str() + body;
    }

    // With the 22-byte placeable header in front.
    std::string placeable(int left, int top, int right, int bottom, int unitsPerInch) const {
        Bytes h;
        h.u32(0x9AC6CDD7u).u16(0).i16(static_cast<std::int16_t>(left)).i16(static_cast<std::int16_t>(top));
        h.i16(static_cast<std::int16_t>(right)).i16(static_cast<std::int16_t>(bottom));
        h.u16(static_cast<std::uint16_t>(unitsPerInch)).u32(0).u16(0);
        // The size field inside bytes() does not count these 22 bytes.
        return h.str() + bytes();
    }

private:
    std::vector<std::string> records_;
};

// Enhanced metafile: 32-bit records after an 88-byte header.
class EmfWriter {
public:
    EmfWriter(int boundsR, int boundsB, int frameR, int frameB)
        : boundsR_(boundsR), boundsB_(boundsB), frameR_(frameR), frameB_(frameB) {}
    EmfWriter& record(std::uint32_t type, std::initializer_list<std::int32_t> params) {
        Bytes r;
        // Unlike the 16-bit format, the size is in bytes and includes the 8 for type and size.
        r.u32(type).u32(static_cast<std::uint32_t>(8 + 4 * params.size()));
        for (auto p : params) r.i32(p);
        records_.push_back(r.str());
        return *this;
    }
    // Takes one complete record with its own type and size; each call adds one to the header's
    // record count.
    EmfWriter& raw(const std::string& rec) {
        records_.push_back(rec);
        return *this;
    }
    // POLYLINE16 through the given points
    EmfWriter& polyline16(std::initializer_list<std::pair<int, int>> pts) {
        Bytes r;
        // 28 is type and size (8), a bounds rectangle left at zero (16) and the point count (4).
        // Each point adds two 16-bit values, so three points give 40.
        r.u32(87).u32(static_cast<std::uint32_t>(28 + 4 * pts.size()));
        r.i32(0).i32(0).i32(0).i32(0).u32(static_cast<std::uint32_t>(pts.size()));
        for (auto [x, y] : pts) r.i16(static_cast<std::int16_t>(x)).i16(static_cast<std::int16_t>(y));
        records_.push_back(r.str());
        return *this;
    }
    // The last parameter repeats the record's own length, 8 + 3 * 4 = 20.
    EmfWriter& eof() { return record(14, {0, 16, 20}); }

    std::string bytes() const {
        std::string body;
        for (const auto& r : records_) body += r;
        Bytes h;
        h.u32(1).u32(88);
        h.i32(0).i32(0).i32(boundsR_).i32(boundsB_);
        h.i32(0).i32(0).i32(frameR_).i32(frameB_);
        h.u32(0x464D4520u).u32(0x10000).u32(static_cast<std::uint32_t>(88 + body.size()));
        // The header is itself a record, hence the + 1.
        h.u32(static_cast<std::uint32_t>(records_.size() + 1)).u16(1).u16(0);
        h.u32(0).u32(0).u32(0);
        h.i32(1024).i32(768).i32(320).i32(240);  // device pixels and millimetres
        return h.str() + body;
    }

private:
    int boundsR_, boundsB_, frameR_, frameB_;
    std::vector<std::string> records_;
};

// Binary mode keeps line-feed bytes from being translated on Windows. The temporary stream closes
// at the end of the statement, so the file can be read on return.
inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tamo::image::testing
