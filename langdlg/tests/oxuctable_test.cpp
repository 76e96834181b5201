// The translation table: its three file forms, the lookup of a work list, the
// merge into the translation table file and the escaped export.
#include "langdlg/oxuctable.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace tamo::oxuc;
using tamo::testsupport::readAll;
using tamo::testsupport::TempFolder;
using tamo::testsupport::writeAll;

namespace {

using OxucPairs = std::vector<std::pair<std::u16string, std::u16string>>;

// UTF-16 little-endian bytes of a text (no mark).
std::string oxucLe(const std::u16string& text) {
    // Splitting each unit by value gives the same bytes on every host: 0x5927 becomes 27 59.
    std::string out;
    for (char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}
const std::string kOxucMark("\xFF\xFE", 2);

// A translation table file as the library writes it.
std::string oxucTableFile(const OxucPairs& pairs) {
    // An empty translation still takes a line, so the pair B and nothing becomes "B\r\n\r\n".
    // Without that line the next source would be read as the translation of B.
    std::u16string text;
    for (const auto& [s, t] : pairs) text += s + u"\r\n" + t + u"\r\n";
    return kOxucMark + oxucLe(text);
}

// Entries are numbered from 1, so the loop includes count() itself.
OxucPairs oxucEntries(const CoxucTable& t) {
    OxucPairs out;
    for (int n = 1; n <= t.count(); ++n) out.emplace_back(t.GetSource(n), t.GetTranslation(n));
    return out;
}

// Reads the bytes through a real file and hands back copies, since folder and table end with the
// call. Mode 1 takes the lines as source and translation, mode 0 as source and number with the
// translation looked up in the target. Without a target the path names a file that does not exist,
// so a lookup finds nothing.
OxucPairs oxucLoad(const std::string& bytes, int mode, const std::string& target = {}) {
    TempFolder dir("oxuc");
    writeAll(dir.file("in.txt"), bytes);
    CoxucTable t(kTableCapacity, dir.file("in.txt"), target.empty() ? dir.file("none.txt") : target);
    EXPECT_TRUE(t.Load(mode));
    return oxucEntries(t);
}

// The name goes into the failure message, since the test instances themselves carry just an index.
struct OxucFileCase {
    const char* name;
    std::string bytes;
    OxucPairs expected;
};

}  // namespace

// ---------------------------------------------------------------- reading

class OxucTableFileForms : public ::testing::TestWithParam<OxucFileCase> {};

TEST_P(OxucTableFileForms, ReadsThePairs) {
    EXPECT_EQ(oxucLoad(GetParam().bytes, 1), GetParam().expected) << GetParam().name;
}

// A text without a mark is read as UTF-16 little-endian, and a CR belongs to the line end just
// where an LF follows it. A source at the end of the file gets an empty translation and is not
// dropped. The instances are named by index because googletest does not take blanks or commas in
// test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, OxucTableFileForms,
    ::testing::Values(
        OxucFileCase{
            "mark, CR LF", kOxucMark + oxucLe(u"File\r\nDatei\r\nEdit\r\n\r\n"), {{u"File", u"Datei"}, {u"Edit", u""}}},
        OxucFileCase{"no mark, LF", oxucLe(u"File\nDatei\nEdit\n\n"), {{u"File", u"Datei"}, {u"Edit", u""}}},
        OxucFileCase{"mark, LF, characters beyond Latin-1",
                     kOxucMark + oxucLe(u"Size\n\u5927\u5c0f\n"),
                     {{u"Size", u"\u5927\u5c0f"}}},
        OxucFileCase{"UTF-8 mark",
                     "\xEF\xBB\xBF"
                     "File\r\nD\xC3\xA4tei\r\n",
                     {{u"File", u"D\u00e4tei"}}},
        OxucFileCase{"last line without line end", kOxucMark + oxucLe(u"File\r\nDatei"), {{u"File", u"Datei"}}},
        OxucFileCase{"file ends after a source",
                     kOxucMark + oxucLe(u"File\r\nDatei\r\nEdit\r\n"),
                     {{u"File", u"Datei"}, {u"Edit", u""}}},
        OxucFileCase{"a lone CR stays in the text", kOxucMark + oxucLe(u"a\rb\r\nc\r\n"), {{u"a\rb", u"c"}}},
        OxucFileCase{
            "an odd last byte is no character", kOxucMark + oxucLe(u"File\r\nDatei") + "X", {{u"File", u"Datei"}}},
        OxucFileCase{"empty file", kOxucMark, {}}, OxucFileCase{"UTF-8 mark only", "\xEF\xBB\xBF", {}}),
    [](const auto& info) { return std::to_string(info.index); });

// The part of a line beyond 120 units has to be skipped up to the line end. Were it taken as the
// next line, each later source and translation would slip by one. The source of 121 units and the
// translation of 130 both come back with 120.
TEST(OxucTableRead, LongLinesAreCutToTheSlotAndKeepTheirPair) {
    const std::u16string longSource(121, u'x');
    const std::u16string longTranslation(130, u'y');
    const auto entries = oxucLoad(
        kOxucMark + oxucLe(longSource + u"\r\nshort\r\nnext\r\n" + longTranslation + u"\r\nlast\r\nend\r\n"), 1);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], std::make_pair(std::u16string(120, u'x'), std::u16string(u"short")));
    EXPECT_EQ(entries[1], std::make_pair(std::u16string(u"next"), std::u16string(120, u'y')));
    EXPECT_EQ(entries[2], std::make_pair(std::u16string(u"last"), std::u16string(u"end")));
}

TEST(OxucTableRead, WorkListLooksUpTranslations) {
    TempFolder dir("oxuc");
    writeAll(dir.file("table.txt"),
             oxucTableFile({{u"File", u"Datei"}, {u"Edit", u"Bearbeiten"}, {u"file", u"klein"}}));
    // Numbers: 1 asks, 0 does not, 65536 counts as 0, leading blanks, sign and
    // a rest are taken as atoi does, a missing number is 0; Latin-1 bytes.
    const std::string work =
        "File\r\n1\nEdit\r\n0\r\nView\r\n5\r\nEdit\r\n65536\r\nEdit\r\n  -3xyz\r\nfile\n1\n\xC4nderung\n1\nFile";
    // Edit with 65536 stays empty because the low sixteen bits are 0, while "  -3xyz" gives -3,
    // which is not 0, and finds Bearbeiten. View asks with 5 but has no entry in the table. The
    // small-letter file finds klein and not Datei, as case counts. The last File has no number
    // line, which counts as 0.
    EXPECT_EQ(oxucLoad(work, 0, dir.file("table.txt")), (OxucPairs{{u"File", u"Datei"},
                                                                   {u"Edit", u""},
                                                                   {u"View", u""},
                                                                   {u"Edit", u""},
                                                                   {u"Edit", u"Bearbeiten"},
                                                                   {u"file", u"klein"},
                                                                   {u"\u00c4nderung", u""},
                                                                   {u"File", u""}}));
    // Without a translation table file nothing is found.
    EXPECT_EQ(oxucLoad("File\r\n1\r\n", 0), (OxucPairs{{u"File", u""}}));
}

// The low sixteen bits are read as a signed number: 65537 leaves 1, and 0xFFFF is -1. 10^23 is a
// multiple of 2^16, so the number one below it has all sixteen low bits set. Reading stops at the
// first character that is no digit, so "x1" gives 0.
TEST(OxucTableRead, WorkListNumberTakesTheLowSixteenBits) {
    // The last value: 10^23 - 1 modulo 2^16 is 0xFFFF.
    const std::vector<std::pair<std::u16string, int>> cases = {
        {u"1", 1},     {u"0", 0},     {u"65536", 0},
        {u"65537", 1}, {u"-1", -1},   {u" \t+12ab", 12},
        {u"", 0},      {u"x1", 0},    {u"99999999999999999999999", -1},
        {u"10", 10},   {u"-20", -20}, {u"100", 100}};
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(workListNumber(line), expected) << std::string(line.begin(), line.end());
}

TEST(OxucTableRead, MissingFileLongPathAndCapacity) {
    TempFolder dir("oxuc");
    CoxucTable missing(kTableCapacity, dir.file("missing.txt"), dir.file("missing.txt"));
    // A file that cannot be opened fails in both modes and leaves the table empty.
    EXPECT_FALSE(missing.Load(1));
    EXPECT_FALSE(missing.Load(0));
    EXPECT_EQ(missing.count(), 0);

    const std::string longPath = dir.file(std::string(520, 'a'));
    CoxucTable tooLong(kTableCapacity, longPath, longPath);
    EXPECT_FALSE(tooLong.Load(1));
    // A path of kMaxPath bytes is read, one byte more is not.
    for (const std::size_t length : {kMaxPath, kMaxPath + 1}) {
        const std::string folder = dir.file(std::string(200, 'd'));
        std::filesystem::create_directories(folder);
        // The path is split into a folder and a file because common file systems take no single
        // name above 255 bytes. The 1 taken off is the slash, so that folder, slash and name add
        // up to exactly the wanted length.
        const std::string path = folder + "/" + std::string(length - folder.size() - 1, 'f');
        ASSERT_EQ(path.size(), length);
        writeAll(path, oxucTableFile({{u"a", u"1"}}));
        CoxucTable atLimit(kTableCapacity, path, path);
        EXPECT_EQ(atLimit.Load(1), length == kMaxPath) << length;
        EXPECT_EQ(atLimit.count(), length == kMaxPath ? 1 : 0) << length;
    }

    // Reading stops at the capacity; a negative one holds nothing.
    writeAll(dir.file("three.txt"), oxucTableFile({{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}}));
    // Overflowed means that a pair was left unread, so three pairs in a table of three do not
    // count as overflow. Load() answers true in all four cases, and a caller has to ask
    // overflowed() to learn that the table is incomplete.
    const struct {
        int capacity, count;
        bool overflowed;
    } cases[] = {{-1, 0, true}, {0, 0, true}, {2, 2, true}, {3, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        CoxucTable small(c.capacity, dir.file("three.txt"), dir.file("three.txt"));
        EXPECT_TRUE(small.Load(1));
        EXPECT_EQ(small.count(), c.count);
        EXPECT_EQ(small.overflowed(), c.overflowed);
    }
    // Loaded again once the file fits: no longer overflowed.
    CoxucTable two(2, dir.file("three.txt"), dir.file("three.txt"));
    ASSERT_TRUE(two.Load(1));
    ASSERT_TRUE(two.overflowed());
    // The same path now holds a single pair. The second Load() has to replace the two entries and
    // clear the flag, not add to them.
    writeAll(dir.file("three.txt"), oxucTableFile({{u"a", u"1"}}));
    EXPECT_TRUE(two.Load(1));
    EXPECT_EQ(two.count(), 1);
    EXPECT_FALSE(two.overflowed());
}

TEST(OxucTableEntries, SettersAndGettersStayInsideTheTable) {
    TempFolder dir("oxuc");
    writeAll(dir.file("t.txt"), oxucTableFile({{u"a", u"1"}, {u"b", u""}}));
    CoxucTable t(kTableCapacity, dir.file("t.txt"), dir.file("t.txt"));
    ASSERT_TRUE(t.Load(1));
    EXPECT_EQ(t.CountUntranslated(), 1);
    // With two entries the valid numbers are 1 and 2. The loop tries the number on either side and
    // a negative one: setters answer false, getters an empty text.
    for (int n : {0, 3, -1}) {
        EXPECT_FALSE(t.SetSource(n, u"x"));
        EXPECT_FALSE(t.SetTranslation(n, u"x"));
        EXPECT_EQ(t.GetSource(n), u"");
        EXPECT_EQ(t.GetTranslation(n), u"");
    }
    EXPECT_TRUE(t.SetTranslation(2, u"2"));
    EXPECT_EQ(t.CountUntranslated(), 0);
    // A setter cuts to 120 units just as reading does, so a stored text never exceeds what a table
    // file line gives back.
    EXPECT_TRUE(t.SetSource(1, std::u16string(200, u'z')));
    EXPECT_EQ(t.GetSource(1), std::u16string(120, u'z'));
    // Starts with a text so that the failed search can be seen to clear it. The later hit gives 2,
    // which was set in memory and never written, so the search works on the current entries.
    std::u16string found = u"old";
    EXPECT_FALSE(t.FindTranslation(u"A", found));  // case counts
    EXPECT_EQ(found, u"");
    EXPECT_TRUE(t.FindTranslation(u"b", found));
    EXPECT_EQ(found, u"2");
}

// ---------------------------------------------------------------- export

TEST(OxucTableExport, EscapesEveryCodeUnitOfTheTranslation) {
    TempFolder dir("oxuc");
    writeAll(dir.file("t.txt"),
             oxucTableFile(
                 {{u"abc", u"abc"}, {u"smile", u"\U0001F600"}, {u"untranslated", u""}, {u"\u00c4 \u5927", u"\u00e4"}}));
    CoxucTable t(kTableCapacity, dir.file("t.txt"), dir.file("t.txt"));
    ASSERT_TRUE(t.Load(1));
    ASSERT_TRUE(t.ExportEscaped(dir.file("out.txt")));
    // Each UTF-16 code unit gets an escape of four hex digits, so the letter a, 0x61, becomes
    // \U+0061, and U+1F600 becomes its two surrogates D83D and DE00. The source is not escaped but
    // written as Latin-1, where U+00C4 is the byte C4 and U+5927, which has no byte there, becomes
    // a question mark. An empty translation gives an empty line.
    EXPECT_EQ(readAll(dir.file("out.txt")),
              "abc\r\n\\U+0061\\U+0062\\U+0063\r\n"
              "smile\r\n\\U+D83D\\U+DE00\r\n"
              "untranslated\r\n\r\n"
              "\xC4 ?\r\n\\U+00E4\r\n");
}

TEST(OxucTableExport, AFolderWhereTheFileGoesFails) {
    TempFolder dir("oxuc");
    std::filesystem::create_directories(dir.file("out.txt"));
    CoxucTable t(kTableCapacity, dir.file("none"), dir.file("none"));
    EXPECT_FALSE(t.ExportEscaped(dir.file("out.txt")));
    // Fails as well, here because of the overlong path and not because of what stands at it.
    EXPECT_FALSE(t.ExportEscaped(dir.file(std::string(520, 'a'))));
    // A table that was never loaded has no entries. Exporting it still succeeds and leaves a file
    // of no bytes.
    EXPECT_TRUE(t.ExportEscaped(dir.file("empty.txt")));
    EXPECT_EQ(readAll(dir.file("empty.txt")), "");
}

// ---------------------------------------------------------------- merge

namespace {

// A work list of the pairs (1 where a translation is given) merged into the target.
bool oxucMerge(const TempFolder& dir, const OxucPairs& edited) {
    std::string work;
    for (std::size_t i = 0; i < edited.size(); ++i) work += "x\r\n0\r\n";
    writeAll(dir.file("work.txt"), work);
    CoxucTable w(kTableCapacity, dir.file("work.txt"), dir.file("target.txt"));
    EXPECT_TRUE(w.Load(0));
    // Entries count from 1 and the vector from 0, hence n - 1.
    for (int n = 1; n <= w.count(); ++n) {
        EXPECT_TRUE(w.SetSource(n, edited[n - 1].first));
        EXPECT_TRUE(w.SetTranslation(n, edited[n - 1].second));
    }
    return w.SaveMerged();
}

}  // namespace

TEST(OxucTableMerge, ReplacesAppendsAndRewritesWithTheMark) {
    TempFolder dir("oxuc");
    writeAll(dir.file("target.txt"), oxucTableFile({{u"A", u"a"}, {u"B", u"b"}, {u"C", u"c"}}));
    // A and B keep their places and C, which no edit names, stays as it is. The search covers the
    // entries read from the target and not those appended in the same merge, so D comes out twice,
    // in the order given.
    ASSERT_TRUE(oxucMerge(dir, {{u"A", u""},     // replaced by an empty translation
                                {u"B", u"bee"},  // replaced
                                {u"D", u"d1"},   // appended
                                {u"D", u"d2"},   // appended again: its own appends are not searched
                                {u"E", u"e"}}));
    EXPECT_EQ(readAll(dir.file("target.txt")),
              oxucTableFile({{u"A", u""}, {u"B", u"bee"}, {u"C", u"c"}, {u"D", u"d1"}, {u"D", u"d2"}, {u"E", u"e"}}));
}

TEST(OxucTableMerge, NothingChangedStillRewritesAsUtf16WithTheMark) {
    TempFolder dir("oxuc");
    writeAll(dir.file("target.txt"), oxucLe(u"A\na\nB\n\n"));
    // No edits make an empty work list, which still loads. SaveMerged() writes the file all the
    // same, so LF becomes CR LF and the mark is added.
    ASSERT_TRUE(oxucMerge(dir, {}));
    EXPECT_EQ(readAll(dir.file("target.txt")), oxucTableFile({{u"A", u"a"}, {u"B", u""}}));
}

TEST(OxucTableMerge, MissingTargetIsWrittenNew) {
    TempFolder dir("oxuc");
    // No target.txt exists in the new folder, which counts as an empty table and not as a failure.
    // B is written although its translation is empty.
    ASSERT_TRUE(oxucMerge(dir, {{u"A", u"a"}, {u"B", u""}}));
    EXPECT_EQ(readAll(dir.file("target.txt")), oxucTableFile({{u"A", u"a"}, {u"B", u""}}));
}

TEST(OxucTableMerge, AFullTargetDropsNewEntriesButKeepsReplacing) {
    TempFolder dir("oxuc");
    OxucPairs full;
    // The sources must differ, or replacing one of them could hit another. The digit is i % 10 and
    // the number of dots i / 10 + 1: 5 gives "s5." and 27 gives "s7...".
    for (int i = 0; i < kTableCapacity; ++i)
        full.emplace_back(u"s" + std::u16string(1, char16_t(u'0' + i % 10)) + std::u16string(i / 10 + 1, u'.'), u"t");
    writeAll(dir.file("target.txt"), oxucTableFile(full));
    // The table is full, so the new entry extra is left out and the merge still answers true. A
    // replacement needs no new slot and goes through.
    ASSERT_TRUE(oxucMerge(dir, {{full[5].first, u"new"}, {u"extra", u"x"}}));
    full[5].second = u"new";
    EXPECT_EQ(readAll(dir.file("target.txt")), oxucTableFile(full));
}

TEST(OxucTableMerge, TargetOverTheCapacityIsRefusedUnchanged) {
    TempFolder dir("oxuc");
    OxucPairs many;
    // Running up to and including the capacity makes one pair too many. The table cannot hold such
    // a file whole, and writing it back would lose the last pair, so the merge answers false and
    // leaves the bytes alone.
    for (int i = 0; i <= kTableCapacity; ++i)
        many.emplace_back(u"s" + std::u16string(i / 10 + 1, u'.') + std::u16string(1, char16_t(u'0' + i % 10)), u"t");
    const std::string before = oxucTableFile(many);
    writeAll(dir.file("target.txt"), before);
    EXPECT_FALSE(oxucMerge(dir, {{u"A", u"a"}}));
    EXPECT_EQ(readAll(dir.file("target.txt")), before);
}

TEST(OxucTableMerge, UnwritableTargetAnswersFalse) {
    TempFolder dir("oxuc");
    // A folder stands where the translation table file goes.
    std::filesystem::create_directories(dir.file("target.txt"));
    // The work list itself loads, and just the writing fails. The folder must still be there
    // afterwards.
    EXPECT_FALSE(oxucMerge(dir, {{u"A", u"a"}}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("target.txt")));
    // A target path too long for the table.
    CoxucTable t(kTableCapacity, dir.file("none"), dir.file(std::string(520, 'a')));
    // The table has no entries and was not loaded, so the failure comes from the target path
    // alone.
    EXPECT_FALSE(t.SaveMerged());
    // One the file system would take, but longer than the table's paths.
    const std::string folder = dir.file(std::string(200, 'd') + "/" + std::string(200, 'e'));
    std::filesystem::create_directories(folder);
    // One byte over the limit in total, less the folder and the slash. Two nested folders take up
    // most of the length, which keeps each name short enough for the file system.
    const std::string longTarget = folder + "/" + std::string(kMaxPath + 1 - folder.size() - 1, 'f');
    ASSERT_EQ(longTarget.size(), kMaxPath + 1);
    CoxucTable overLong(kTableCapacity, dir.file("none"), longTarget);
    EXPECT_FALSE(overLong.SaveMerged());
    EXPECT_FALSE(std::filesystem::exists(longTarget));
}

TEST(OxucTableMerge, ATargetInAMissingFolderFailsAndLeavesNothing) {
    TempFolder dir("oxuc");
    CoxucTable t(kTableCapacity, dir.file("none"), dir.file("gone/target.txt"));
    // Writing does not create the missing folder, so neither it nor a partly written file is left
    // behind.
    EXPECT_FALSE(t.SaveMerged());
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone")));
}
