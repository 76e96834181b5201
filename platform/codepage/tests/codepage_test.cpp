#include "platform/codepage/codepage.h"
#include "platform/codepage/asciicase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamo::cp;

TEST(CodePage, RoundTripsUmlautsPerPage) {
    struct Case {
        CodePage page;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {CodePage::CP1252, "\xE4\xF6\xFC\xDF\x80", "äöüß€"},
        {CodePage::CP850, "\x84\x94\x81\xE1\x8E", "äöüßÄ"},
        {CodePage::CP437, "\x84\x94\x81\xE1\x9A", "äöüßÜ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toUtf8(c.bytes, c.page), c.utf8);
        EXPECT_EQ(fromUtf8(c.utf8, c.page), c.bytes);
    }
}

TEST(CodePage, UnmappableCharacterBecomesReplacement) {
    EXPECT_EQ(fromUtf8("a€b", CodePage::CP850), "a?b");
    // A stray 0x80 is cp1252's euro sign, which cp850 has not: it is not
    // copied over as cp850's "Ç".
    EXPECT_EQ(fromUtf8("a\x80"
                       "b",
                       CodePage::CP850),
              "a?b");
    EXPECT_EQ(fromUtf8("日", CodePage::CP1252, '_'), "_");
}

TEST(CodePage, InvalidUtf8IsTakenAsCp1252) {
    // A lone 0xE4 (cp1252 "ä") is not valid UTF-8.
    EXPECT_FALSE(isValidUtf8("\xE4"));
    EXPECT_EQ(fromUtf8("\xE4", CodePage::CP1252), "\xE4");
    EXPECT_EQ(utf8Length("\xE4x"), 2u);
}

// What counts as one well-formed character: a text that is not UTF-8 is
// read as cp1252 instead, one character a byte.
TEST(CodePage, WellFormedSequencesAndTheMalformed) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        std::size_t length;
    };
    const Case cases[] = {
        {"two bytes", "\xC3\xA4", true, 1},
        {"three bytes", "\xE2\x82\xAC", true, 1},
        {"four bytes", "\xF0\x9F\x98\x80x", true, 2},
        {"lead without its continuation",
         "\xC3"
         "A",
         false, 2},
        {"four-byte lead, third byte plain",
         "\xF0\x9F"
         "AB",
         false, 4},
        {"lone continuation byte", "\x80", false, 1},
        {"cut at the end", "\xE2\x82", false, 2},
        {"overlong", "\xC0\xAF", false, 2},
        {"surrogate", "\xED\xA0\x80", false, 3},
        {"last surrogate", "\xED\xBF\xBF", false, 3},
        {"overlong three bytes", "\xE0\x9F\xBF", false, 3},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false, 4},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, 4},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.text), c.valid);
        EXPECT_EQ(utf8Length(c.text), c.length);
    }
    // A malformed sequence has no exact counterpart: the caller learns of it.
    std::string out = "kept";
    char32_t missing = 0;
    EXPECT_FALSE(
        fromUtf8Exact("\xC3"
                      "A",
                      CodePage::CP1252, out, &missing));
    EXPECT_EQ(missing, U'\uFFFD');
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(
        fromUtf8Exact("\xC3\xA4"
                      "A",
                      CodePage::CP1252, out, &missing));
    EXPECT_EQ(out,
              "\xE4"
              "A");
}

TEST(CodePage, CharacterCountsAndCuts) {
    EXPECT_EQ(utf8Length("Größe"), 5u);
    EXPECT_EQ(utf8Left("Größe", 3), "Grö");
    EXPECT_EQ(utf8Left("ab", 5), "ab");
}

TEST(CodePage, SplitsLinesAtLfDroppingCr) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r", {"a"}},        // a CR at the very end goes too
        {"a\rb\n", {"a\rb"}},  // a CR inside a line stays
        {"\n", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

// Names are upper-cased letter by letter in ASCII only: bytes of UTF-8
// sequences stay as they are, whatever the locale.
TEST(AsciiCase, UpperCasesAsciiLettersOnly) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"pbCancel", "PBCANCEL"},
        {"a1_z-9", "A1_Z-9"},
        {"ABC", "ABC"},
        {"stra\xC3\x9F"
         "e \xC3\xA4",
         "STRA\xC3\x9F"
         "E \xC3\xA4"},
        {std::string("\xE4\xFF", 2), std::string("\xE4\xFF", 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(upperAscii(c.in), c.out) << c.in;
}

// Each code point takes the shortest sequence, at both sides of every length boundary.
TEST(CodePage, AppendsTheShortestSequenceAtEachBoundary) {
    struct Case {
        char32_t c;
        std::string utf8;
    } cases[] = {
        {U'\x7F', "\x7F"},           {U'\x80', "\xC2\x80"},       {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"}, {U'\uFFFF', "\xEF\xBF\xBF"}, {U'\U00010000', "\xF0\x90\x80\x80"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        appendUtf8(out, c.c);
        EXPECT_EQ(out, "x" + c.utf8) << static_cast<unsigned>(c.c);
        EXPECT_TRUE(isValidUtf8(out)) << static_cast<unsigned>(c.c);
    }
}
