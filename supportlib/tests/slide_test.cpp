/*
 * Checks ReadSLD against slide files built byte by byte. SlideWriter chains records behind a
 * header, the ReadSlideTest fixture writes the bytes into the test's own folder, has ReadSLD fill
 * four coordinate arrays and turns the entries into Vec values for comparison. The fixture first
 * fills the arrays with -7, so an entry that still holds -7 was not written. A negative result is
 * a failure code; zero or more counts vectors, one above the limit when the file holds too many.
 */
#include "ox_c2.h"

#include "platform/image/tests/metafile_writer.h"
#include "supportlib/tests/support.h"

#include <array>
#include <vector>

namespace {

using tamo::image::testing::Bytes;

// Writes slide files record by record.
class SlideWriter {
public:
    // The length 17 is needed: the identification ends in a zero byte, which a string built from
    // the bare literal would lose. With the two single bytes and the 12 bytes after them the
    // header is 31 bytes long, and some tests cut inside it.
    explicit SlideWriter(int level = 2, const std::string& ident = std::string("AutoCAD Slide\r\n\x1a\0", 17)) {
        b_.raw(ident).u8(0x56).u8(static_cast<std::uint8_t>(level));
        b_.u16(1000).u16(800).u32(12500).u16(0).u16(0x1234);
    }
    SlideWriter& vector(int fx, int fy, int tx, int ty) {
        b_.u16(static_cast<std::uint16_t>(fx)).u16(static_cast<std::uint16_t>(fy));
        b_.u16(static_cast<std::uint16_t>(tx)).u16(static_cast<std::uint16_t>(ty));
        return *this;
    }
    // Each delta is one signed byte, so -5 goes out as 251. The marker 0xFB comes second, after
    // the first delta. Both ends count from the last point; the far end is not relative to the
    // near one.
    SlideWriter& offset(int dfx, int dfy, int dtx, int dty) {
        b_.u8(static_cast<std::uint8_t>(dfx)).u8(0xFB);
        b_.u8(static_cast<std::uint8_t>(dfy)).u8(static_cast<std::uint8_t>(dtx)).u8(static_cast<std::uint8_t>(dty));
        return *this;
    }
    // Only the far end is written; the near end is the last point the reader holds.
    SlideWriter& common(int dx, int dy) {
        b_.u8(static_cast<std::uint8_t>(dx)).u8(0xFE).u8(static_cast<std::uint8_t>(dy));
        return *this;
    }
    // A negative y opens or closes an outline, so vertices passed to fill must have a y of 0 or
    // more; their x may be negative.
    SlideWriter& fillMark() { return fill(0, -1); }
    SlideWriter& fill(int x, int y) {
        b_.u16(0xFD00).i16(static_cast<std::int16_t>(x)).i16(static_cast<std::int16_t>(y));
        return *this;
    }
    SlideWriter& colour(int c) {
        b_.u8(static_cast<std::uint8_t>(c)).u8(0xFF);
        return *this;
    }
    // Appends a bare word, for records the other methods cannot produce.
    SlideWriter& word(std::uint16_t w) {
        b_.u16(w);
        return *this;
    }
    SlideWriter& end() { return word(0xFC00); }
    std::string bytes() const { return b_.str(); }

private:
    Bytes b_;
};

struct Vec {
    int32_t fx, fy, tx, ty;
    bool operator==(const Vec&) const = default;
};
// With this operator a failed comparison prints coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Vec& v) {
    return o << "(" << v.fx << "," << v.fy << ")-(" << v.tx << "," << v.ty << ")";
}

class ReadSlideTest : public oxtest::LibraryTest {
protected:
    // Reads the slide into arrays with room for `room` vectors; unused entries keep -7.
    int32_t read(const std::string& bytes, int32_t limit, std::size_t room = 64) {
        const std::string file = path("t.sld");
        tamo::image::testing::writeFile(file, bytes);
        return readFile(file, limit, room);
    }
    // `limit` is what ReadSLD is told, `room` the real array size. Room may be smaller than the
    // limit only while the file holds no more vectors than fit.
    int32_t readFile(const std::string& file, int32_t limit, std::size_t room = 64) {
        for (auto* a : {&fx_, &fy_, &tx_, &ty_}) a->assign(room, -7);
        return ReadSLD(fx_.data(), fy_.data(), tx_.data(), ty_.data(), limit, file.c_str());
    }
    // n must not exceed the stored entries: when the result is one above the limit, the last entry
    // is only the filler.
    std::vector<Vec> got(int32_t n) const {
        std::vector<Vec> v;
        for (int32_t k = 0; k < n; ++k) v.push_back({fx_[k], fy_[k], tx_[k], ty_[k]});
        return v;
    }
    std::vector<int32_t> fx_, fy_, tx_, ty_;
};

// The codes are -1 for a file that is missing or has no name, -2 for a wrong or short
// identification and -3 for a level other than the expected one.
TEST_F(ReadSlideTest, HeaderChecks) {
    EXPECT_EQ(read(SlideWriter().end().bytes(), 100), 0);
    EXPECT_EQ(read(SlideWriter(2, std::string("AutoCAD Slidx\r\n\x1a\0", 17)).end().bytes(), 100), -2);
    EXPECT_EQ(read("GIF89a, another kind of file entirely", 100), -2);
    EXPECT_EQ(read(SlideWriter(1).end().bytes(), 100), -3);
    EXPECT_EQ(read("AutoCAD Slide", 100), -2) << "shorter than the identification";
    EXPECT_EQ(readFile(path("missing.sld"), 100), -1);
    EXPECT_EQ(ReadSLD(fx_.data(), fy_.data(), tx_.data(), ty_.data(), 100, nullptr), -1);
}

// Fixes which end becomes the last point: the start of a plain or offset vector, but the far end
// of a common-endpoint one. 0x7FFF is still a coordinate as the first word of a record, while the
// other three words may use all sixteen bits.
TEST_F(ReadSlideTest, VectorsOffsetVectorsAndCommonEndpoints) {
    const auto bytes = SlideWriter()
                           .vector(10, 20, 30, 40)
                           .offset(-5, 3, 7, -2)  // from (5,23) to (17,18); last point (5,23)
                           .common(1, 1)          // (5,23)-(6,24)
                           .common(2, 0)          // (6,24)-(8,24): a connected chain
                           .vector(0x7FFF, 0xFFFF, 0, 0x8000)
                           .end()
                           .bytes();
    ASSERT_EQ(read(bytes, 100), 5);
    EXPECT_EQ(got(5),
              (std::vector<Vec>{
                  {10, 20, 30, 40}, {5, 23, 17, 18}, {5, 23, 6, 24}, {6, 24, 8, 24}, {32767, 65535, 0, 32768}}));
    EXPECT_EQ(fx_[5], -7);
}

// The last point starts at (0,0), so deltas of -1 and -2 wrap to 65535 and 65534.
TEST_F(ReadSlideTest, OffsetsWrapInSixteenBits) {
    ASSERT_EQ(read(SlideWriter().common(-1, -2).end().bytes(), 10), 1);
    EXPECT_EQ(got(1)[0], (Vec{0, 0, 65535, 65534}));
}

// 0xFC12 shares its high byte with the end word 0xFC00, yet reading goes on behind it.
TEST_F(ReadSlideTest, ColourChangesAndOtherEndWordsChangeNothing) {
    const auto plain = SlideWriter().vector(1, 2, 3, 4).vector(5, 6, 7, 8).end().bytes();
    const auto coloured =
        SlideWriter().colour(1).vector(1, 2, 3, 4).colour(7).word(0xFC12).vector(5, 6, 7, 8).end().bytes();
    ASSERT_EQ(read(plain, 10), 2);
    // Copied before the second read, which refills the arrays.
    const auto expected = got(2);
    ASSERT_EQ(read(coloured, 10), 2);
    EXPECT_EQ(got(2), expected);
}

// Four vertices give four vectors, the last one leading back to the first vertex. Fill coordinates
// are signed, so -10 stays -10 and does not become 65526.
TEST_F(ReadSlideTest, FillOutlineIsClosed) {
    const auto bytes = SlideWriter()
                           .fill(5, 5)  // no fill open: ignored
                           .fillMark()
                           .fill(0, 0)
                           .fill(-10, 0)
                           .fill(-10, 10)
                           .fill(0, 10)
                           .fillMark()
                           .common(1, 1)  // the last point stayed at the origin
                           .end()
                           .bytes();
    ASSERT_EQ(read(bytes, 100), 5);
    EXPECT_EQ(got(5),
              (std::vector<Vec>{{0, 0, -10, 0}, {-10, 0, -10, 10}, {-10, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 1, 1}}));
}

TEST_F(ReadSlideTest, FillEdgeSizes) {
    ASSERT_EQ(read(SlideWriter().fillMark().fillMark().end().bytes(), 10), 0) << "no vertex";
    ASSERT_EQ(read(SlideWriter().fillMark().fill(3, 4).fillMark().end().bytes(), 10), 1);
    EXPECT_EQ(got(1)[0], (Vec{3, 4, 3, 4}));
    // a fill takes ten vertices; the rest are left out
    SlideWriter many;
    // Of 13 vertices ten are kept: nine edges up to (9,9) and the closing one back to (0,0) make
    // ten vectors.
    many.fillMark();
    for (int i = 0; i < 13; ++i) many.fill(i, i);
    ASSERT_EQ(read(many.fillMark().end().bytes(), 100), 10);
    EXPECT_EQ(got(10).back(), (Vec{9, 9, 0, 0}));
}

// The code -4 replaces the count, even though a vector was read before the bad word.
TEST_F(ReadSlideTest, InvalidRecordStops) {
    for (std::uint16_t w : {0x8000, 0x9A00, 0xFA10}) {
        EXPECT_EQ(read(SlideWriter().vector(1, 1, 2, 2).word(w).vector(3, 3, 4, 4).end().bytes(), 10), -4) << w;
    }
}

TEST_F(ReadSlideTest, LimitGivesOneMoreThanTheLimit) {
    SlideWriter w;
    for (int i = 0; i < 8000; ++i) w.vector(i % 1000, 1, 2, 3);
    const auto bytes = w.end().bytes();
    // Entry 7998 holds 7998 % 1000 = 998. Room is 8000, so a wrongly stored last vector would show
    // up in entry 7999 and not run past the array.
    ASSERT_EQ(read(bytes, 7999, 8000), 8000);
    EXPECT_EQ(fx_[7998], 998);
    EXPECT_EQ(fx_[7999], -7) << "the vector past the limit is not stored";
    EXPECT_EQ(read(bytes, 8000, 8000), 8000);
    EXPECT_EQ(fx_[7999], 999);
    EXPECT_EQ(read(bytes, 0, 1), 1);
    EXPECT_EQ(fx_[0], -7);
}

TEST_F(ReadSlideTest, FillCountsAgainstTheLimit) {
    // Three vertices make three vectors; with a limit of 2 the closing edge is the one left out.
    const auto bytes = SlideWriter().fillMark().fill(0, 0).fill(1, 0).fill(1, 1).fillMark().end().bytes();
    EXPECT_EQ(read(bytes, 2), 3);
    EXPECT_EQ(fx_[2], -7);
}

TEST_F(ReadSlideTest, TruncatedFileGivesWhatWasRead) {
    const auto full = SlideWriter().vector(1, 2, 3, 4).vector(5, 6, 7, 8).vector(9, 10, 11, 12).end().bytes();
    // without the end word
    EXPECT_EQ(read(full.substr(0, full.size() - 2), 100), 3);
    // in the middle of the third vector, of an offset vector, of a fill
    EXPECT_EQ(read(full.substr(0, full.size() - 5), 100), 2);
    const auto offs = SlideWriter().vector(1, 2, 3, 4).offset(1, 1, 1, 1).bytes();
    EXPECT_EQ(read(offs.substr(0, offs.size() - 1), 100), 1);
    // An outline becomes vectors only at its closing mark, so two vertices without it count as
    // none.
    const auto fill = SlideWriter().fillMark().fill(1, 1).fill(2, 2).bytes();
    EXPECT_EQ(read(fill, 100), 0);
    // header cut short after the level
    EXPECT_EQ(read(SlideWriter().bytes().substr(0, 25), 100), 0);
    // 18 bytes stop just before the level byte, so the level check fails; with 25 the level is
    // there and the slide merely counts as empty.
    EXPECT_EQ(read(SlideWriter().bytes().substr(0, 18), 100), -3);
}

}  // namespace
