// The vectors of a slide file as its reader gives them: each record kind,
// the limit, the files cut short and those that are no slide.
#include "platform/image/slide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace {

using namespace tamo::image;

// A level-2 slide: its header, then the records as given.
std::string slide(const std::string& records) {
    // The signature is 16 characters plus a NUL, which is appended separately because building a
    // string from a literal stops at the first NUL. That puts the type at index 17, the level at
    // 18 and the first record at 31.
    std::string s = "AutoCAD Slide\r\n\x1a";
    s += '\0';
    s += static_cast<char>(0x56);  // type
    s += static_cast<char>(2);     // level
    s += std::string(12, '\0');    // size, aspect ratio, fill, test number
    return s + records;
}

// Low byte first, so a record word such as 0xFB05 puts its 05 in the file ahead of the FB that
// names the kind.
std::string words(std::initializer_list<int> ws) {
    std::string s;
    for (int w : ws) {
        s += static_cast<char>(w & 0xFF);
        s += static_cast<char>((w >> 8) & 0xFF);
    }
    return s;
}

std::string bytes(std::initializer_list<int> bs) {
    std::string s;
    for (int b : bs) s += static_cast<char>(b);
    return s;
}

const std::string kEnd = words({0xFC00});

class SlideTest : public ::testing::Test {
protected:
    // Every call replaces the same file, so a path returned earlier then leads to the newer
    // content.
    std::string put(const std::string& content) {
        std::string p = (folder_.path() / "S.SLD").string();
        std::ofstream(p, std::ios::binary | std::ios::trunc) << content;
        return p;
    }
    tamo::testsupport::TempFolder folder_{"tamo-slide"};
};

TEST_F(SlideTest, EveryRecordKindGivesItsVectors) {
    struct Case {
        const char* name;
        std::string records;
        // The number of vectors, or a negative error code.
        int answer;
        std::vector<SlideVector> vectors;
    };
    // Short offsets are signed bytes: 0xFB05 followed by FE 03 04 means +5, -2 and +3, +4, both
    // taken from the start 10, 20, which gives 15, 18 to 13, 24. A common-endpoint record moves
    // the reference point to its own end, so the next one starts at 12, 17. A fill yields lines
    // only once its closing record is read, so a cut inside it yields none.
    const Case cases[] = {
        {"a vector", words({10, 20, 30, 40}) + kEnd, 1, {{10, 20, 30, 40}}},
        {"offset vector from the last start",
         words({10, 20, 30, 40}) + words({0xFB00 | 5}) + bytes({0xFE, 3, 4}),
         2,
         {{10, 20, 30, 40}, {15, 18, 13, 24}}},
        {"common endpoint: from the last start",
         words({10, 20, 30, 40}) + words({0xFE00 | 2}) + bytes({0xFD}) + kEnd,
         2,
         {{10, 20, 30, 40}, {10, 20, 12, 17}}},
        {"common endpoints in a row: each from the last end",
         words({10, 20, 30, 40}) + words({0xFE00 | 2}) + bytes({0xFD}) + words({0xFE00 | 1}) + bytes({5}) + kEnd,
         3,
         {{10, 20, 30, 40}, {10, 20, 12, 17}, {12, 17, 13, 22}}},
        {"a colour changes nothing", words({0xFF07}) + words({1, 2, 3, 4}) + kEnd, 1, {{1, 2, 3, 4}}},
        {"a fill gives its outline, closed",
         words({0xFD00, 3, 0xFFFF}) + words({0xFD00, 0, 0}) + words({0xFD00, 8, 0}) + words({0xFD00, 8, 6}) +
             words({0xFD00, 0, 0xFFFF}) + words({1, 2, 3, 4}) + kEnd,
         4,
         {{0, 0, 8, 0}, {8, 0, 8, 6}, {8, 6, 0, 0}, {1, 2, 3, 4}}},
        {"no end record: what was read", words({10, 20, 30, 40}), 1, {{10, 20, 30, 40}}},
        {"cut in a vector", words({10, 20, 30, 40}) + words({1, 2}), 1, {{10, 20, 30, 40}}},
        {"cut in a fill vertex", words({0xFD00, 3, 0xFFFF}) + words({0xFD00, 5}), 0, {}},
        {"a record kind that does not exist", words({0x8000}), kSlideBadRecord, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the vector held before goes.
        std::vector<SlideVector> out = {{9, 9, 9, 9}};
        EXPECT_EQ(readSlide(put(slide(c.records)), 100, out), c.answer);
        // After an error code only the answer is compared, not the vectors.
        if (c.answer >= 0) EXPECT_EQ(out, c.vectors);
    }
}

TEST_F(SlideTest, TheLimitEndsTheReading) {
    const std::string file = put(slide(words({1, 1, 2, 2}) + words({3, 3, 4, 4}) + words({5, 5, 6, 6}) + kEnd));
    std::vector<SlideVector> out;
    // Exactly as many vectors as the limit allows is not an overrun.
    EXPECT_EQ(readSlide(file, 3, out), 3);
    EXPECT_EQ(out.size(), 3u);
    // With one vector too many the answer is 3, above the limit, while out holds just the first
    // two. That is how a caller can tell that the drawing was cut. Reusing out also shows that the
    // earlier three are replaced.
    EXPECT_EQ(readSlide(file, 2, out), 3);
    EXPECT_EQ(out, (std::vector<SlideVector>{{1, 1, 2, 2}, {3, 3, 4, 4}}));
}

TEST_F(SlideTest, FilesThatAreNoSlide) {
    std::string wrongLevel = slide(kEnd);
    // Index 18 is the level byte, after the 17-byte signature and the type.
    wrongLevel[18] = 1;
    // The first content is longer than the signature, so it must fail on its text; the second
    // matches the signature's beginning and must fail on its length.
    const struct {
        const char* name;
        std::string content;
        int answer;
    } cases[] = {
        {"another file", "GIF89a and more than seventeen bytes", kSlideNotASlide},
        {"shorter than the header", "AutoCAD", kSlideNotASlide},
        {"another level", wrongLevel, kSlideWrongLevel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SlideVector> out = {{9, 9, 9, 9}};
        EXPECT_EQ(readSlide(put(c.content), 100, out), c.answer);
        // The old entry must be gone even though the file was refused.
        EXPECT_TRUE(out.empty());
    }
    std::vector<SlideVector> out;
    // No put() has written this name, so opening it fails, which has a code apart from that for a
    // file of another kind.
    EXPECT_EQ(readSlide((folder_.path() / "NONE.SLD").string(), 100, out), kSlideCannotOpen);
}

}  // namespace
