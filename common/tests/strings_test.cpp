/*
 * Pins down the text helpers with small tables of input and expected output: splitting into words,
 * turning memos and files into lines and back, trimming, fixed columns, padding, rounding and file
 * name checks. The helpers are independent of each other, so the tests can run in any order. Most
 * cases sit on an edge, such as empty text, a missing final line end or a width of 0. Widths and
 * columns count characters and not UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/strings.h"
#include "testsupport/testsupport.h"

using namespace tamo::common;
using SA = StringArray;

TEST(Strings, SplitByDelimiterSkipsEmptyWordsAllowEmptyKeepsThem) {
    EXPECT_EQ(GETSTRWORDSDELIMITER(",a,,b,", ','), (SA{"a", "b"}));
    // Keeping empty words gives one word more than there are delimiters: four commas make five
    // words. By the same rule empty text gives one empty word, where the skipping variant gives
    // none.
    EXPECT_EQ(GETSTRWORDSDELIMITERALLOWEMPTY(",a,,b,", ','), (SA{"", "a", "", "b", ""}));
    EXPECT_EQ(GETSTRWORDSDELIMITERALLOWEMPTY("", ','), (SA{""}));
    EXPECT_EQ(GETSTRWORDSDELIMITERALLOWEMPTY("   ", ','), (SA{"   "}));
    EXPECT_EQ(GETSTRWORDSDELIMITER("   ", ','), SA{});
    EXPECT_EQ(GETSTRWORDSDELIMITER(" a ,b", ','), (SA{" a ", "b"}));  // words are not trimmed
}

TEST(Strings, SplitByBlanks) {
    EXPECT_EQ(GETSTRWORDS("\t one  two\r\nthree \n"), (SA{"one", "two", "three"}));
    EXPECT_EQ(GETSTRWORDS(""), SA{});
}

TEST(Strings, SplitBySeveralDelimitersKeepsNonBlankDelimiter) {
    // A blank is dropped, but any other delimiter stays at the end of the word it closes, so the
    // slash ends up in "b/".
    EXPECT_EQ(GETSTRWORDSDELIMITERS("a b/c", {' ', '/'}), (SA{"a", "b/", "c"}));
    // Delimiters with no word before them yield nothing, so neither the two leading slashes nor
    // the last one shows up.
    EXPECT_EQ(GETSTRWORDSDELIMITERS("//a  /", {' ', '/'}), (SA{"a"}));
}

TEST(Strings, QuotedFields) {
    EXPECT_EQ(GETSTRWORDSDELIMITERQUOTATION("x,\"a,b\",y", ','), (SA{"x", "a,b", "y"}));
    // Quoting does not save an empty field: it is skipped just like the one in "a,,b".
    EXPECT_EQ(GETSTRWORDSDELIMITERQUOTATION("x,\"\",y", ','), (SA{"x", "y"}));
    EXPECT_EQ(GETSTRWORDSDELIMITERQUOTATION("\",a\"", ','), (SA{"a"}));  // delimiter right after the quote is dropped
    EXPECT_EQ(GETSTRWORDSDELIMITERQUOTATION("a,,b", ','), (SA{"a", "b"}));
}

// A line end closes a line and does not open a new one, so text with a final line feed gives no
// extra empty entry. A carriage return goes only when a line feed follows it; at the very end of
// the text it stays.
TEST(Strings, Memo2ArrayCrlfDropsOnlyCarriageReturn) {
    struct Case {
        const char* text;
        SA lines;
    } cases[] = {
        {"ab\r\n\r\ncd", {"ab", "", "cd"}},
        {"ab\r\n\r\ncd\r\n", {"ab", "", "cd"}},
        {"ab\r\nc", {"ab", "c"}},
        {"", {}},
        {"no line feed\r", {"no line feed\r"}},
        // LF-only memos keep every character of their lines.
        {"ab\ncd\n", {"ab", "cd"}},
        {"x\n\ny", {"x", "", "y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(MEMO2ARRAYCRLF(c.text), c.lines) << c.text;
}

TEST(Strings, Memo2ArrayWraps) {
    EXPECT_EQ(MEMO2ARRAY("", 10), SA{});
    // "one two" is exactly 7 characters and still fits; the blank at the break is dropped.
    EXPECT_EQ(MEMO2ARRAY("one two three", 7), (SA{"one two", "three"}));
    // A word longer than the width is cut hard, here into pieces of 4, 4 and 2.
    EXPECT_EQ(MEMO2ARRAY("abcdefghij", 4), (SA{"abcd", "efgh", "ij"}));
    EXPECT_EQ(MEMO2ARRAY("a b\r\nc", 10), (SA{"a b", "c"}));
    EXPECT_EQ(MEMO2ARRAY("äöü äöü", 3), (SA{"äöü", "äöü"}));  // width counts characters
    // A width of 0 leaves the line whole, so it neither loops nor cuts.
    EXPECT_EQ(MEMO2ARRAY("ab", 0), (SA{"ab"}));
}

TEST(Strings, Array2MemoAndMle2Memo) {
    // Trailing blanks go and leading ones stay, and each element is closed by a line end, the last
    // one too.
    EXPECT_EQ(ARRAY2MEMO({" a  ", "b"}), " a\r\nb\r\n");
    EXPECT_EQ(ARRAY2MEMO({}), "");
    // Here the width cuts: "def" is lost and not wrapped. The line end stands only between lines,
    // so the last one has none.
    EXPECT_EQ(MLE2MEMO({"abcdef", "gh"}, 3), "abc\r\ngh");
    EXPECT_EQ(MLE2MEMO({}, 3), "");
}

TEST(Strings, File2Array) {
    const tamo::testsupport::TempFolder folder("tamo-strings");
    const std::filesystem::path& dir = folder.path();
    {
        std::ofstream(dir / "crlf.txt", std::ios::binary) << "first\r\nsecond line\r\n";
        std::ofstream(dir / "open.txt", std::ios::binary) << "a\r\nlast";
        // The literal is split because a hex escape takes in all hex digits that follow: "\xdfe"
        // would be read as one escape. The bytes are single-byte umlauts, which FILE2ARRAY has to
        // return as UTF-8.
        std::ofstream(dir / "ansi.txt", std::ios::binary) << "Gr\xf6\xdf"
                                                             "e\r\n";
        // Opening the stream is enough to create the empty file.
        std::ofstream(dir / "empty.txt", std::ios::binary);
    }
    EXPECT_EQ(FILE2ARRAY((dir / "crlf.txt").string(), 100), (SA{"first", "second line"}));
    // Lines longer than the width are cut and the rest is dropped, so two lines stay two lines.
    EXPECT_EQ(FILE2ARRAY((dir / "crlf.txt").string(), 4), (SA{"firs", "seco"}));
    EXPECT_EQ(FILE2ARRAY((dir / "open.txt").string(), 100), (SA{"a", "last"}));
    EXPECT_EQ(FILE2ARRAY((dir / "ansi.txt").string(), 100), (SA{"Größe"}));
    EXPECT_EQ(FILE2ARRAY((dir / "empty.txt").string(), 100), SA{});
    // A missing file gives the same empty result as an empty one, so a caller cannot tell them
    // apart by the array.
    EXPECT_EQ(FILE2ARRAY((dir / "missing.txt").string(), 100), SA{});
    EXPECT_EQ(FILE2ARRAY(dir.string(), 100), SA{});  // a folder is no text file
}

TEST(Strings, TrimAndMin) {
    SA a{"  x ", "y", "   "};
    // The array is trimmed in place; an entry of blanks becomes empty but keeps its position.
    EXPECT_TRUE(ATRIMNR(a));
    EXPECT_EQ(a, (SA{"x", "y", ""}));
    // An empty array gives 0, which looks the same as a real minimum of 0.
    EXPECT_EQ(AMIN({}), 0.0);
    const std::vector<double> numbers{3, -1.5, 2};
    EXPECT_EQ(AMIN(numbers), -1.5);
    EXPECT_EQ(numbers[0], 3);
}

TEST(Strings, TrimCutsSpacesOnlyAndUpperTouchesAsciiLettersOnly) {
    const struct {
        std::string text, trimmed, rtrimmed, upper;
    } cases[] = {
        {"", "", "", ""},
        {"   ", "", "", "   "},
        {"  ab c  ", "ab c", "  ab c", "  AB C  "},
        // Tabs and line ends are no spaces: they stay.
        {"\tx \r\n", "\tx \r\n", "\tx \r\n", "\tX \r\n"},
        // Umlauts (two bytes each) and other characters stay as they are.
        {" \xC3\xA4rger-1\xC3\x9F ", "\xC3\xA4rger-1\xC3\x9F", " \xC3\xA4rger-1\xC3\x9F", " \xC3\xA4RGER-1\xC3\x9F "},
        {"az{AZ}@[`", "az{AZ}@[`", "az{AZ}@[`", "AZ{AZ}@[`"},
    };
    // The last row holds the ASCII neighbours of both letter ranges, @ and [ around A to Z, ` and
    // { around a to z, so a range that is off by one shows up.
    for (const auto& c : cases) {
        EXPECT_EQ(trimSpaces(c.text), c.trimmed) << c.text;
        EXPECT_EQ(rtrimSpaces(c.text), c.rtrimmed) << c.text;
        EXPECT_EQ(upperAscii(c.text), c.upper) << c.text;
    }
}

// The columns of a fixed-column record line, counted in characters.
TEST(Strings, ColumnTextTakesTheCharactersOfItsColumns) {
    // Columns count from 1, and a start of 0 reads like 1. A count beyond the end takes what is
    // left: 10 characters from column 5 give "Text". A start behind the end gives empty text.
    const struct {
        const char* line;
        std::size_t from, count;
        const char* out;
    } cases[] = {
        {"0102Text", 1, 2, "01"}, {"0102Text", 3, 2, "02"},   {"0102Text", 5, 10, "Text"},
        {"0102Text", 8, 1, "t"},  {"0102Text", 9, 1, ""},     {"0102Text", 0, 2, "01"},
        {"", 1, 3, ""},           {"Mühle 12", 2, 4, "ühle"}, {"Mühle 12", 7, 2, "12"},
        {"ÄÖÜ", 3, 1, "Ü"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnText(c.line, c.from, c.count), c.out) << c.line << " from " << c.from << " count " << c.count;
}

TEST(Strings, Lead0) {
    EXPECT_EQ(LEAD0(7, 3), "007");
    // The width is a minimum: a longer number is never cut.
    EXPECT_EQ(LEAD0(1234, 3), "1234");
    // The minus sign counts towards the width and the zeros go in front of it, so 4 places give
    // "00-5".
    EXPECT_EQ(LEAD0(-5, 4), "00-5");
    EXPECT_EQ(LEAD0(5, 0), "5");
}

TEST(Strings, OyroundTable) {
    // Halves go up towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2.
    // 1.005 has to give 1.01 although the nearest double lies slightly below it. Negative digits
    // round left of the decimal point: -2 turns 1234.5678 into 1200.
    struct Case {
        double n;
        int d;
        double expect;
    } cases[] = {
        {2.675, 2, 2.68},   {1.005, 2, 1.01},      {2.5, 0, 3}, {-2.5, 0, -2},
        {-2.675, 2, -2.67}, {1234.5678, -2, 1200}, {0.0, 3, 0}, {-0.4, 0, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(OYROUND(c.n, c.d), c.expect) << c.n << " " << c.d;
    // NaN is not equal to itself, so a plain comparison would fail here.
    EXPECT_TRUE(std::isnan(OYROUND(std::nan(""), 2)));
    // A double this large has no decimal places left, so rounding to 5 of them must return it
    // unchanged.
    EXPECT_EQ(OYROUND(1e300, 5), 1e300);
}

TEST(Strings, IsValidFileName) {
    EXPECT_FALSE(ISVALIDFILENAME("a\\b", false));
    // The second argument allows a path, and with it backslash, slash and colon; the characters in
    // the loop below stay forbidden even then.
    EXPECT_TRUE(ISVALIDFILENAME("a\\b", true));
    EXPECT_FALSE(ISVALIDFILENAME("a:b", false));
    EXPECT_TRUE(ISVALIDFILENAME("c:\\a", true));
    EXPECT_TRUE(ISVALIDFILENAME("/x/a/b", true));
    EXPECT_FALSE(ISVALIDFILENAME("a/b", false));
    for (const char* bad : {"a*", "a?", "a\"", "a<", "a>", "a|"}) EXPECT_FALSE(ISVALIDFILENAME(bad, true)) << bad;
    // Empty text passes, so a caller that needs a name has to check for that itself.
    EXPECT_TRUE(ISVALIDFILENAME("", false));
}

TEST(Strings, File2ArrayFindsNameWithoutRegardToCase) {
    const tamo::testsupport::TempFolder folder("tamo-strings");
    const std::filesystem::path& dir = folder.path();
    // The file is written in lower case and asked for in upper case, which a plain open would miss
    // on a case-sensitive file system.
    std::ofstream(dir / "lines.txt", std::ios::binary) << "x\r\n";
    EXPECT_EQ(FILE2ARRAY((dir / "LINES.TXT").string(), 10), (SA{"x"}));
}
