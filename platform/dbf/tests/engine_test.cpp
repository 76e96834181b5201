// Tables we write: structure, fields, code pages, key expressions, navigation,
// changes, and reading by independent readers.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "platform/dbf/expr.h"
#include "platform/dbf/ntx.h"
#include "platform/dbf/tests/test_util.h"
#include "testsupport/runtool.h"

namespace tamo::dbf::testing {
namespace {

// The structure several tests share, one field of each of the five types plus two more. Its
// lengths add up to 60; with the delete flag in front a record is 61 bytes, and the offsets and
// sizes that Create expects follow from that, so a field added or widened here changes those
// numbers too.
const Structure kParts = {{"CODE", 'C', 6, 0},   {"NAME", 'C', 20, 0}, {"NUM", 'N', 10, 2},  {"QTY", 'N', 5, 0},
                          {"ACTIVE", 'L', 1, 0}, {"DDATE", 'D', 8, 0}, {"NOTES", 'M', 10, 0}};

// The numbers come from the layout: the first field starts at offset 1, behind the delete flag, so
// field 3 is at 1 + 6 + 20 = 27. The header is 32 bytes, seven descriptors of 32 each and a
// two-byte terminator, 258 together, and the empty table adds only the end mark at byte 258.
TEST(Create, WritesTheDbaseLayoutAndReadsTheStructureBack) {
    TempDir dir;
    SwitchGuard g;
    setAnsi(false);
    Table t;
    ASSERT_TRUE(t.create(dir / "PARTS.DBF", kParts)) << t.lastError();
    EXPECT_EQ(t.structure().size(), kParts.size());
    // Field names are found whatever their case, and positions count from 1.
    EXPECT_EQ(t.fieldPos("ddate"), 6);
    EXPECT_EQ(t.fieldOffset(3), 27);
    EXPECT_EQ(t.recordLength(), 61);
    EXPECT_EQ(t.headerLength(), 258);
    EXPECT_EQ(t.codePage(), CodePage::CP850);
    t.close();
    // The bytes are read only after close(), so the checks see what reached the disk and not what
    // the open table still held.
    std::string h = readFile(dir / "PARTS.DBF");
    ASSERT_EQ(h.size(), 259u);
    EXPECT_EQ(static_cast<unsigned char>(h[0]), 0x83);
    EXPECT_EQ(h[29], 0x02);  // cp850 mark
    EXPECT_EQ(h[256], 0x0D);
    EXPECT_EQ(h[258], 0x1A);
    std::string m = readFile(dir / "PARTS.DBT");
    ASSERT_EQ(m.size(), 512u);
    // The little-endian number at the front of the memo file is the next free block. It is 1 in an
    // empty file because block 0 is the header itself.
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(m[5], 2);  // block size 512
}

// Each entry breaks one rule: no fields, an empty name, a name of 12 characters, two names that
// differ only in case, an unknown type, too many decimals, length 0. For N 5,4 the four decimals
// and the point use up all five places and leave none for a digit in front.
TEST(Create, RejectsBadStructures) {
    TempDir dir;
    const Structure bad[] = {
        {},
        {{"", 'C', 5, 0}},
        {{"TOOLONGNAME1", 'C', 5, 0}},
        {{"A", 'C', 5, 0}, {"a", 'C', 5, 0}},
        {{"A", 'X', 5, 0}},
        {{"A", 'N', 5, 4}},
        {{"A", 'C', 0, 0}},
    };
    for (const auto& s : bad) {
        Table t;
        EXPECT_FALSE(t.create(dir / "BAD.DBF", s));
        EXPECT_EQ(t.status(), Status::BadField);
    }
    // A folder that is a regular file: cannot create, also as root.
    std::ofstream(dir / "plain") << "x";
    // The structure is valid here, so the status must blame the file (OpenFailed) and not the
    // fields (BadField).
    Table t;
    EXPECT_FALSE(t.create(dir / "plain/T.DBF", {{"A", 'C', 5, 0}}));
    EXPECT_EQ(t.status(), Status::OpenFailed);
}

// Values are put in one session and read back in a second one after close and open, so the later
// checks depend on what the file holds. The refused puts stand between the accepted ones and the
// commit, which shows that they leave the accepted values alone.
TEST(Fields, StoreAndReadEveryType) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "T.DBF", kParts, Share::Exclusive, CodePage::CP850));
    ASSERT_TRUE(t.appendBlank());
    // A record never assigned reads blank / 0.
    EXPECT_EQ(t.getNumber("NUM"), 0);
    EXPECT_EQ(t.getDate("DDATE"), "");
    EXPECT_FALSE(t.getLogical("ACTIVE"));
    EXPECT_EQ(t.rawField(5), " ");
    // The cut counts characters of the table's code page, where the umlaut is one byte although it
    // is two in UTF-8. The first word has 19 letters, so exactly one blank behind it still fits
    // into the 20 places.
    EXPECT_TRUE(t.putString("NAME", "Überspannungsschutz Typ 2 lang"));  // cut to 20
    EXPECT_TRUE(t.putNumber("NUM", -1234.5));
    EXPECT_TRUE(t.putNumber(4, 7));
    EXPECT_TRUE(t.putLogical("ACTIVE", true));
    EXPECT_TRUE(t.putDate("DDATE", "20240229"));
    EXPECT_TRUE(t.putMemo("NOTES", "Zeile 1\r\nZeile 2 ö"));
    // Six digits do not fit the five places of QTY. The "    7" that is read after reopening shows
    // that the earlier value survived the refusal.
    EXPECT_FALSE(t.putNumber("QTY", 123456));  // too wide: refused, field unchanged
    EXPECT_EQ(t.status(), Status::BadValue);
    // A date is accepted as eight digits without separators. The next two lines refuse a logical
    // value for a character field and a name the table does not have.
    EXPECT_FALSE(t.putDate("DDATE", "2024-02-29"));
    EXPECT_FALSE(t.putLogical("NAME", true));
    EXPECT_FALSE(t.putString("NOPE", "x"));
    ASSERT_TRUE(t.commit());
    t.close();
    ASSERT_TRUE(t.open(dir / "T.DBF", Share::Shared));
    EXPECT_EQ(t.getString("NAME"), "Überspannungsschutz ");
    EXPECT_EQ(t.getString("NAME", true), "Überspannungsschutz");
    EXPECT_EQ(t.rawField(3), "  -1234.50");
    EXPECT_DOUBLE_EQ(t.getNumber("NUM"), -1234.5);
    EXPECT_EQ(t.rawField(4), "    7");
    EXPECT_TRUE(t.getLogical("ACTIVE"));
    EXPECT_EQ(t.getDate("DDATE"), "20240229");
    EXPECT_EQ(t.getMemo("NOTES"), "Zeile 1\r\nZeile 2 ö");
    // The memo field holds the number of the text's first block, right-aligned over ten places.
    // The first text of a new file gets block 1.
    EXPECT_EQ(t.rawField(7), "         1");
    // A position outside the record reads as nothing, never as a neighbour's bytes.
    for (int pos : {0, -1, 8, 100}) EXPECT_EQ(t.rawField(pos), "") << pos;
    EXPECT_EQ(t.rawField(t.fieldPos("NOPE")), "");
}

// A program started with its standard input closed gets descriptor 0 for
// the first file it opens: an index held there is packed like any other.
TEST(Fields, AnIndexOnDescriptorZeroIsPackedWithItsTable) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "T.DBF", kParts));
    ASSERT_TRUE(t.createIndex(dir / "T.NTX", "CODE"));
    for (const char* code : {"B", "A"}) ASSERT_TRUE(t.appendBlank() && t.putString("CODE", code) && t.commit());
    ASSERT_TRUE(t.goTo(1) && t.rlock() && t.deleteRecord() && t.commit());
    t.close();
    // Keeps a copy of standard input to put back later. Between here and the dup2 the results go
    // into variables, because an ASSERT that returned early would leave the rest of the test
    // program without its descriptor 0.
    const int saved = ::dup(0);
    ASSERT_GE(saved, 0);
    ASSERT_TRUE(t.open(dir / "T.DBF", Share::Exclusive));
    ::close(0);
    const bool indexed = t.openIndex(dir / "T.NTX");
    // fcntl succeeds on 0 only if something was opened there after the close, which confirms that
    // the index really sits on that descriptor. Without this check the test could pass without
    // testing its case.
    const bool onZero = ::fcntl(0, F_GETFD) != -1;
    const bool packed = indexed && t.pack();
    const std::string error = t.lastError();
    // The table lets go of the index before dup2 runs; dup2 would otherwise close descriptor 0
    // underneath the open index.
    t.close();
    ::dup2(saved, 0);
    ::close(saved);
    ASSERT_TRUE(indexed && onZero);
    EXPECT_TRUE(packed) << error;
    // A fresh open checks the files as pack() left them: one record remains, the key of the
    // removed record is gone, and "A" is still found.
    ASSERT_TRUE(t.open(dir / "T.DBF") && t.openIndex(dir / "T.NTX"));
    EXPECT_EQ(t.lastRec(), 1u);
    EXPECT_FALSE(t.seek("B"));
    EXPECT_TRUE(t.seek("A"));
}

// A new table's header carries the day it was made (years since 1900,
// month, day), as other dBase programs read it.
TEST(Fields, NewTableHeaderCarriesTheDayItWasMade) {
    // Builds the three header bytes for the current local day. tm_year already counts from 1900
    // and tm_mon from 0, hence the + 1: 29 February 2024 gives 124, 2, 29.
    const auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        return std::string{static_cast<char>(tm.tm_year), static_cast<char>(tm.tm_mon + 1),
                           static_cast<char>(tm.tm_mday)};
    };
    TempDir dir;
    // The day is taken before and after the table is made and either one is accepted, so a run
    // that crosses midnight does not fail.
    const std::string before = today();
    {
        Table t;
        ASSERT_TRUE(t.create(dir / "T.DBF", kParts));
    }
    const std::string after = today();
    const std::string stamp = readFile(dir / "T.DBF").substr(1, 3);
    EXPECT_TRUE(stamp == before || stamp == after);
}

// Writing what is already written changes nothing in the index file, not
// even its update counter.
TEST(Fields, AFlushWithNothingNewLeavesTheIndexFileAlone) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "T.DBF", kParts));
    ASSERT_TRUE(t.createIndex(dir / "T.NTX", "CODE"));
    ASSERT_TRUE(t.appendBlank() && t.putString("CODE", "A") && t.commit());
    // This flush writes whatever the commit left pending, so the copy taken next is the settled
    // state that the later calls are measured against.
    ASSERT_TRUE(t.flush());
    const std::string before = readFile(dir / "T.NTX");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.flush());
    // A commit with a record lock but no changed field also has nothing to write; the comparison
    // of the whole file would show a single altered byte.
    ASSERT_TRUE(t.goTo(1) && t.rlock() && t.commit());
    EXPECT_EQ(readFile(dir / "T.NTX"), before);
    EXPECT_TRUE(t.seek("A"));
}

TEST(Fields, InvalidNumericTextReadsAsZero) {
    TempDir dir;
    {
        Table t;
        ASSERT_TRUE(t.create(dir / "N.DBF", {{"N", 'N', 6, 1}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber(1, 12.5));
        t.close();
    }
    std::fstream f(dir / "N.DBF", std::ios::in | std::ios::out | std::ios::binary);
    // Byte 67 is the first byte of the field: 32 of header, 32 for the one descriptor, 2 of
    // terminator and 1 for the delete flag. The bytes are written past the engine, since putNumber
    // would format a proper number.
    f.seekp(32 + 32 + 2 + 1);
    f.write("12a.5x", 6);
    f.close();
    Table t;
    ASSERT_TRUE(t.open(dir / "N.DBF"));
    // Text that is not a number as a whole reads as 0, not as the 12 at its front. VAL() in a key
    // expression differs: there "12.7xy" counts as 12.7.
    EXPECT_EQ(t.getNumber(1), 0);
}

// A character field longer than 255 spreads its length over two descriptor bytes, the second being
// the one that holds the decimals of a numeric field: 300 is 1 * 256 + 44. The numeric field
// behind it shows that the offsets of later fields use the full 300.
TEST(Fields, WideCharacterFieldsTheClipperWay) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "W.DBF", {{"LONG", 'C', 300, 0}, {"N", 'N', 3, 0}}));
    EXPECT_TRUE(t.appendBlank());
    // The text is 301 characters, one too many: 299 of x, then y, then z. The stored field must
    // end in y, so a cut one place early or late shows up.
    std::string text(299, 'x');
    text += "yz";
    ASSERT_TRUE(t.putString(1, text));
    EXPECT_TRUE(t.putNumber(2, 5));
    t.close();
    std::string h = readFile(dir / "W.DBF");
    EXPECT_EQ(static_cast<unsigned char>(h[32 + 16]), 300 & 0xFF);
    EXPECT_EQ(h[32 + 17], 1);
    ASSERT_TRUE(t.open(dir / "W.DBF"));
    EXPECT_EQ(t.field(1).length, 300);
    EXPECT_EQ(t.getString(1), text.substr(0, 300));
    EXPECT_EQ(t.getNumber(2), 5);
}

TEST(CodePages, MarksConvertsAndDefaults) {
    TempDir dir;
    SwitchGuard g;
    // One way to create a table and what must come out of it: the page follows the ANSI switch
    // unless the caller names one, and a named page wins over the switch. The mark is header byte
    // 29.
    struct Case {
        bool ansiMode;
        std::optional<CodePage> page;
        char mark;
        const char* bytes;  // "Müller €" in the page
    };
    // The euro sign has a place in cp1252 but none in cp850 or cp437, where it is stored as a
    // question mark. The text is eight characters, so it fills the field and the sign is its last
    // byte.
    const Case cases[] = {
        {true, std::nullopt, 0x03, "M\xFCller \x80"},
        {false, std::nullopt, 0x02, "M\x81ller ?"},
        {false, CodePage::CP1252, 0x03, "M\xFCller \x80"},
        {true, CodePage::CP437, 0x01, "M\x81ller ?"},
    };
    for (const Case& c : cases) {
        setAnsi(c.ansiMode);
        Table t;
        ASSERT_TRUE(t.create(dir / "C.DBF", {{"NAME", 'C', 8, 0}}, Share::Exclusive, c.page));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString(1, "Müller €"));
        t.close();
        std::string f = readFile(dir / "C.DBF");
        EXPECT_EQ(f[29], c.mark);
        // Skips header, one descriptor, terminator and delete flag (32 + 32 + 2 + 1) to compare
        // the raw field bytes.
        EXPECT_EQ(f.substr(32 + 32 + 2 + 1, 8), c.bytes);
        ASSERT_TRUE(t.open(dir / "C.DBF"));
        // The replacement is lasting: once the sign was stored as "?", reading cannot bring it
        // back. The eighth expected byte tells which of the two texts to expect.
        EXPECT_EQ(t.getString(1), c.bytes[7] == '?' ? "Müller ?" : "Müller €");
    }
    // Unmarked tables are cp850 unless the caller names the page.
    Table t;
    // C.DBF is the table of the last case, so it was written in cp437. Clearing byte 29 removes
    // its mark; the text still reads the same in cp850, because both pages have the umlaut at
    // 0x81.
    std::string f = readFile(dir / "C.DBF");
    f[29] = 0;
    std::ofstream(dir / "C.DBF", std::ios::binary) << f;
    ASSERT_TRUE(t.open(dir / "C.DBF"));
    EXPECT_EQ(t.codePage(), kUnmarkedCodePage);
    EXPECT_EQ(t.getString(1), "Müller ?");
    ASSERT_TRUE(t.open(dir / "C.DBF", Share::Shared, CodePage::CP437));
    EXPECT_EQ(t.codePage(), CodePage::CP437);
}

// A text of n bytes takes n / 512 + 1 blocks, rounded down before the one is added, because at
// least one end mark has to fit behind it. So 511 takes one block, 512 takes blocks 3 and 4, 1021
// takes 5 and 6, and 20 lands in 7.
TEST(Memo, BlocksFollowTheDbtRules) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "M.DBF", {{"ID", 'N', 3, 0}, {"BODY", 'M', 10, 0}}));
    const std::size_t lens[] = {0, 509, 511, 512, 1021, 20};
    // The expected first block of each text of lens, without its padding; a text of length 0 takes
    // no block and leaves the pointer blank.
    const char* blocks[] = {"", "1", "2", "3", "5", "7"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.putMemo("BODY", std::string(lens[i], static_cast<char>('a' + i))));
        EXPECT_TRUE(t.commit());
        std::string raw = t.rawField(2);
        // Strips the blanks on the left. For a wholly blank field the search finds nothing and
        // substr starts at 10, the length of the field, which yields an empty string.
        EXPECT_EQ(raw.substr(raw.find_first_not_of(' ') == std::string::npos ? 10 : raw.find_first_not_of(' ')),
                  blocks[i]);
    }
    // A rewrite takes new blocks at the end; an empty text leaves the field blank.
    t.goTo(2);
    EXPECT_TRUE(t.putMemo("BODY", "short"));
    EXPECT_TRUE(t.commit());
    EXPECT_EQ(t.rawField(2), "         8");
    t.goTo(3);
    EXPECT_TRUE(t.putMemo("BODY", ""));
    EXPECT_TRUE(t.commit());
    EXPECT_EQ(t.rawField(2), std::string(10, ' '));
    // Reads all six records again, so a rewrite that touched the blocks of another record would be
    // noticed. Record r holds lens[r - 1] copies of the letter that belongs to it, except records
    // 2 and 3, which were changed above.
    for (std::uint32_t r = 1; r <= 6; ++r) {
        t.goTo(r);
        std::string want = r == 2 ? "short" : r == 3 ? "" : std::string(lens[r - 1], static_cast<char>('a' + r - 1));
        EXPECT_EQ(t.getMemo("BODY"), want) << r;
    }
    t.close();
    std::string m = readFile(dir / "M.DBT");
    EXPECT_EQ(m.size(), 8 * 512u + 5 + 2);  // not padded: ends after the 1A 1A
    // The rewritten text went into block 8 and needs one block, so the next free one is 9. The
    // emptied text of record 3 gave nothing back.
    EXPECT_EQ(m[0], 9);
}

// A text written again as the record's blocks hold it keeps them: the
// pointer and the memo file stay as they were. Any other text, one a byte
// shorter or longer among them, takes new blocks at the end.
TEST(Memo, ATextWrittenAgainUnchangedKeepsItsBlocks) {
    struct Case {
        const char* name;
        std::string before, after;
        bool kept;
    };
    const std::string block(512, 'b');
    // The lengths sit on the edges of a block: 511 leaves room for one end mark, 512 fills the
    // block so that the mark falls into the next one, and the longest text ends in a third block.
    // The changed texts differ by a single byte in length or content.
    const Case cases[] = {
        {"short, same", "TR 5F\r\n60\r\n", "TR 5F\r\n60\r\n", true},
        {"one end mark in its block, same", std::string(511, 'z'), std::string(511, 'z'), true},
        {"a whole block, same", block, block, true},
        {"three blocks, same", block + block + "tail", block + block + "tail", true},
        {"not ASCII, same", "Müller Straße", "Müller Straße", true},
        {"a byte shorter", "abcd", "abc", false},
        {"a byte longer", "abc", "abcd", false},
        {"one byte other", "abcd", "abce", false},
        {"a block, then one byte more", block, block + "x", false},
    };
    // reopened: the texts written by another handle than the one that rewrites them.
    for (const bool reopened : {false, true})
        for (const Share share : {Share::Exclusive, Share::Shared}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(share == Share::Shared ? "shared, " : "exclusive, ") +
                             (reopened ? "reopened, " : "") + c.name);
                TempDir dir;
                Table t;
                ASSERT_TRUE(t.create(dir / "M.DBF", {{"ID", 'N', 3, 0}, {"BODY", 'M', 10, 0}}, share));
                // A second text right behind the first: a comparison that runs
                // past the first text's end meets its bytes.
                ASSERT_TRUE(t.appendBlank() && t.putNumber(1, 1) && t.putMemo(2, c.before) && t.commit());
                ASSERT_TRUE(t.appendBlank() && t.putNumber(1, 2) && t.putMemo(2, "abcdefgh") && t.commit());
                // Brings both texts to the disk first; otherwise the size taken below could grow
                // later for a reason other than the rewrite.
                ASSERT_TRUE(t.flush());
                if (reopened) {
                    t.close();
                    ASSERT_TRUE(t.open(dir / "M.DBF", share));
                }
                const std::string pointer = t.goTo(1) ? t.rawField(2) : "";
                const auto size = std::filesystem::file_size(dir / "M.DBT");
                ASSERT_TRUE(t.rlock() && t.putMemo(2, c.after) && t.commit()) << t.lastError();
                ASSERT_TRUE(t.flush());
                // Compares two truth values: the pointer must be the same when the text is kept
                // and must differ when it is not. The size check below applies only to a kept
                // text, because new blocks make the file longer.
                EXPECT_EQ(t.rawField(2) == pointer, c.kept) << t.rawField(2);
                if (c.kept) {
                    EXPECT_EQ(std::filesystem::file_size(dir / "M.DBT"), size);
                }
                EXPECT_EQ(t.getMemo(2), c.after);
                // The next new text goes behind everything written so far.
                ASSERT_TRUE(t.appendBlank() && t.putNumber(1, 3) && t.putMemo(2, "third") && t.commit());
                t.close();
                ASSERT_TRUE(t.open(dir / "M.DBF", share));
                // The first entry is a placeholder for record 1, whose text depends on the case.
                // The conditional in the loop takes c.after for it, so no string is built from the
                // null pointer.
                const char* want[] = {nullptr, "abcdefgh", "third"};
                for (std::uint32_t r = 1; r <= 3; ++r) {
                    ASSERT_TRUE(t.goTo(r));
                    EXPECT_EQ(t.getMemo(2), r == 1 ? c.after : std::string(want[r - 1])) << r;
                }
            }
        }
}

// A pointer that is no text of the file: into the free blocks at or behind
// the header's next block (which hold the text by chance), beyond the
// file's end, not a number. The text is written anew and stays the record's when
// the next text takes the free blocks.
TEST(Memo, ATextWrittenOverADamagedPointerIsWrittenAnew) {
    struct Case {
        const char* name;
        const char* pointer;
    };
    const Case cases[] = {{"free blocks", "         3"}, {"beyond the end", "    999999"}, {"no number", "      12ab"}};
    for (const Share share : {Share::Exclusive, Share::Shared}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(share == Share::Shared ? "shared, " : "exclusive, ") + c.name);
            TempDir dir;
            {
                Table t;
                ASSERT_TRUE(t.create(dir / "M.DBF", {{"ID", 'N', 3, 0}, {"BODY", 'M', 10, 0}}));
                ASSERT_TRUE(t.appendBlank() && t.putNumber(1, 1) && t.putMemo(2, "first") && t.commit());
            }
            std::string dbt = readFile(dir / "M.DBT");
            ASSERT_EQ(dbt[0], 2);  // the next free block
            // The file is stretched to three whole blocks, so the text appended next begins at
            // block 3. The header still names 2 as the next free block, which makes block 3 free
            // space although it holds the text.
            dbt.resize(3 * 512, '\0');
            dbt += std::string("loose\x1A\x1A");
            std::ofstream(dir / "M.DBT", std::ios::binary) << dbt;
            std::string dbf = readFile(dir / "M.DBF");
            // Bytes 8 and 9 of the table are the header length, low byte first. Adding 1 for the
            // delete flag and 3 for ID gives the position of the memo pointer.
            const std::size_t hdr = static_cast<unsigned char>(dbf[8]) | static_cast<unsigned char>(dbf[9]) << 8;
            dbf.replace(hdr + 1 + 3, 10, c.pointer);
            std::ofstream(dir / "M.DBF", std::ios::binary) << dbf;

            Table t;
            ASSERT_TRUE(t.open(dir / "M.DBF", share));
            ASSERT_TRUE(t.goTo(1) && t.rlock());
            ASSERT_TRUE(t.putMemo(2, "loose")) << t.lastError();
            // The damaged pointer counts neither as a failure nor as an error status: the put
            // succeeds and replaces it.
            EXPECT_EQ(t.status(), Status::Ok);
            ASSERT_TRUE(t.commit());
            EXPECT_NE(t.rawField(2), c.pointer);
            // 700 bytes take two blocks. With "loose" rewritten into block 2 this text gets 3 and
            // 4; had the record kept its pointer to 3, this text would have started at 2 and run
            // over "loose".
            const std::string next(700, 'n');  // blocks 2 and 3 when the first text kept block 3
            ASSERT_TRUE(t.appendBlank() && t.putNumber(1, 2) && t.putMemo(2, next) && t.commit());
            ASSERT_TRUE(t.goTo(1));
            EXPECT_EQ(t.getMemo(2), "loose");
            ASSERT_TRUE(t.goTo(2));
            EXPECT_EQ(t.getMemo(2), next);
        }
    }
}

// ------------------------------------------------------------ expressions

TEST(Expressions, KeysFollowClipperRules) {
    TempDir dir;
    SwitchGuard g;
    setDeletedHidden(false);
    Table t;
    ASSERT_TRUE(t.create(dir / "E.DBF",
                         {{"NAME", 'C', 8, 0},
                          {"CODE", 'C', 4, 0},
                          {"NUM", 'N', 10, 2},
                          {"QTY", 'N', 5, 0},
                          {"WHEN", 'D', 8, 0},
                          {"OK", 'L', 1, 0}},
                         Share::Exclusive, CodePage::CP850));
    EXPECT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.putString("NAME", "öse ab"));
    EXPECT_TRUE(t.putString("CODE", "a12"));
    EXPECT_TRUE(t.putNumber("NUM", -2.5));
    EXPECT_TRUE(t.putNumber("QTY", 42));
    EXPECT_TRUE(t.putDate("WHEN", "20240105"));
    EXPECT_TRUE(t.putLogical("OK", true));
    EXPECT_TRUE(t.commit());
    struct Case {
        const char* expr;
        const char* key;  // cp850 bytes
        int len;
    };
    // The minus operator moves the trailing blanks of the left side to the end. A number too wide
    // for STR turns into asterisks, 4200 in three places giving "***". A negative numeric key is
    // spelled with characters below the digits, so it sorts ahead of positive ones: 42 gives
    // "00042" and -42 gives ",,,(*". The = operator is content with a matching beginning, while ==
    // is not.
    const Case cases[] = {
        {"NAME", "\x94se ab  ", 8},
        {"upper(NAME)", "\x94SE AB  ", 8},
        {"NAME + CODE", "\x94se ab  a12 ", 12},
        {"NAME - CODE", "\x94se aba12   ", 12},
        {"TRIM(NAME) + CODE", "\x94se aba12   ", 12},
        {"ALLTRIM(CODE)+\"!\"", "a12! ", 5},
        {"str(NUM,5)", "   -3", 5},
        {"STR(NUM)", "     -2.50", 10},
        {"str(NUM,10,2)", "     -2.50", 10},
        {"STR(QTY,1)", "*", 1},
        {"STR(QTY*100,3)", "***", 3},
        {"SUBSTR(CODE,2,3)+LEFT(NAME,4)", "12 \x94se ", 7},
        {"SUBS(CODE,2)", "12 ", 3},
        {"RIGHT(CODE,2)", "2 ", 2},
        {"DTOS(WHEN)+CODE", "20240105a12 ", 12},
        {"DTOC(WHEN)+CODE", "01/05/24a12 ", 12},
        {"IIF(OK, \"J\", \"N\")+CODE", "Ja12 ", 5},
        {"IIF(DELETED(), \"D\", \"L\")", "L", 1},
        {"IIF(QTY > 10 .AND. CODE = \"a1\", \"Y\", \"N\")", "Y", 1},
        {"IIF(CODE == \"a1\" .OR. !OK, \"Y\", \"N\")", "N", 1},
        {"IIF(\"12\" $ CODE .AND. NUM < 0, NAME, CODE)", "\x94se ab  ", 8},
        {"field->code", "a12 ", 4},
        {"STR(VAL(\"12.7xy\"),4)", "  13", 4},
        {"NUM", ",,,,,,*.',", 10},
        {"QTY", "00042", 5},
        {"-QTY", ",,,(*", 5},
        {"OK", "T", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        ASSERT_TRUE(t.createIndex(dir / "E.NTX", c.expr)) << t.lastError();
        EXPECT_EQ(t.currentKeyRaw(), c.key);
        EXPECT_EQ(t.indexKeyLength(t.order()), c.len);
        // Closing the index lets the next case write the same file again and start with an empty
        // list of orders.
        t.closeIndexes();
    }
    // DTOC follows the date text the program installs.
    setDateTextHook([](std::string_view ymd) {
        // The hook gets the date as eight digits, or something shorter when there is none. Both
        // branches return ten characters, because an index key has one fixed length: 10 for the
        // date and 4 for CODE make the 14 expected below.
        return ymd.size() == 8 ? std::string(ymd.substr(6, 2)) + "." + std::string(ymd.substr(4, 2)) + "." +
                                     std::string(ymd.substr(0, 4))
                               : std::string(10, ' ');
    });
    ASSERT_TRUE(t.createIndex(dir / "E.NTX", "DTOC(WHEN)+CODE")) << t.lastError();
    EXPECT_EQ(t.currentKeyRaw(), "05.01.2024a12 ");
    EXPECT_EQ(t.indexKeyLength(t.order()), 14);
    t.closeIndexes();
    // The hook is set for the whole program and not for this table, so it is taken out again
    // before other tests build keys with DTOC.
    setDateTextHook(nullptr);
    // Halves round away from zero in both directions. The value 1.005 has no exact double and is
    // stored slightly below, yet must give 1.01: the rounding goes by the decimal number that was
    // meant.
    EXPECT_EQ(strNumber(2.5, 5), "    3");
    EXPECT_EQ(strNumber(0.5, 5), "    1");
    EXPECT_EQ(strNumber(-0.5, 5), "   -1");
    EXPECT_EQ(strNumber(1.005, 6, 2), "  1.01");
    // Large numbers keep their last digit: a whole number stays, a fraction
    // under one half rounds down, one half up.
    const struct {
        double value;
        int width, decimals;
        const char* text;
    } large[] = {{123456789012345.0, 15, 0, "123456789012345"},   {50000000000000.0, 14, 0, "50000000000000"},
                 {1234567890123.45, 18, 2, "  1234567890123.45"}, {-1234567890123.45, 18, 2, " -1234567890123.45"},
                 {999999999999.494, 16, 2, " 999999999999.49"},   {4503599627370495.0, 16, 0, "4503599627370495"},
                 {100000000000.5, 13, 0, " 100000000001"}};
    for (const auto& c : large) EXPECT_EQ(strNumber(c.value, c.width, c.decimals), c.text) << c.value;
    EXPECT_EQ(strNumber(0, 2), " 0");
    // The way back from a numeric key to readable text: leading zeros are dropped, and a key
    // spelled with the characters for negative numbers gets its minus sign.
    EXPECT_EQ(numericKeyText(",,,+*)(.',", 2), "-1234.50");
    EXPECT_EQ(numericKeyText("0000012.50", 2), "12.50");
    // Unknown names, incomplete text and operands of the wrong type all end in the same status,
    // and no index is made.
    for (const char* bad : {"NOPE", "FOO(NAME)", "NAME +", "UPPER(NUM)", "NAME + NUM", "\"abc", "STR(NAME)"}) {
        EXPECT_FALSE(t.createIndex(dir / "B.NTX", bad)) << bad;
        EXPECT_EQ(t.status(), Status::BadExpression) << bad;
    }
}

// STR() of a numeric field is the number the field holds, formatted anew,
// whatever form another program left the field's text in.
TEST(Expressions, StrOfANumericFieldFormatsTheNumberItHolds) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "S.DBF", {{"NUM", 'N', 10, 2}, {"BIG", 'N', 18, 2}}, Share::Exclusive));
    ASSERT_TRUE(t.appendBlank());
    const char* const nums[] = {"     12.50", "     -0.50", "      0.00", "    -12.50", "0000012.50",
                                "12.50     ", "     -0.00", "       .50", "      12.5", "          ",
                                "  1234.567", "    +12.50", "  12 .5000", "1234567.89"};
    const char* const bigs[] = {"    12345678901.23", "  1234567890123.45", " -98765432109876.5"};
    const char* const exprs[] = {"STR(NUM,10,2)", "STR(NUM,12,2)", "STR(NUM,10,1)", "STR(NUM,5,2)", "STR(NUM)"};
    for (const char* num : nums)
        for (const char* expr : exprs) {
            SCOPED_TRACE(std::string(expr) + " of \"" + num + "\"");
            // The whole record goes in as bytes: a blank delete flag, 10 characters for NUM and 18
            // for BIG. This bypasses the formatting of putNumber, which would turn the odd forms
            // into regular ones.
            ASSERT_TRUE(t.putRawRecord(std::string(" ") + num + bigs[0])) << t.lastError();
            ASSERT_TRUE(t.commit());
            ASSERT_TRUE(t.createIndex(dir / "S.NTX", expr)) << t.lastError();
            // The width is taken from the index itself, so STR(NUM), which names none, is covered
            // by the same line. Its decimals are the two of the field.
            const int width = t.indexKeyLength(t.order());
            const int decimals = std::string(expr) == "STR(NUM,10,1)" ? 1 : 2;
            EXPECT_EQ(t.currentKeyRaw(), strNumber(t.getNumber(1), width, decimals));
            t.closeIndexes();
        }
    for (const char* big : bigs) {
        SCOPED_TRACE(big);
        ASSERT_TRUE(t.putRawRecord(std::string(" ") + nums[0] + big)) << t.lastError();
        ASSERT_TRUE(t.commit());
        ASSERT_TRUE(t.createIndex(dir / "S.NTX", "STR(BIG,18,2)")) << t.lastError();
        EXPECT_EQ(t.currentKeyRaw(), strNumber(t.getNumber(2), 18, 2));
        t.closeIndexes();
    }
}

// ------------------------------------------------------------ navigation

class Nav : public ::testing::Test {
protected:
    // Shared by the Nav tests: a table of six records and two orders, number 1 by NAME and number
    // 2 by N. The live records are 1 delta, 4 alpha, 5 bravo and 6 echo; 2 alpha and 3 charlie are
    // marked deleted but stay in the table.
    TempDir dir;
    SwitchGuard g;
    Table t;
    // Sets both switches first, since the tests change them and the expected orders depend on
    // them. The records are deleted before the indexes are built, and still have their keys in
    // both of them: deletion only marks a record.
    void SetUp() override {
        setDeletedHidden(false);
        setExact(false);
        ASSERT_TRUE(t.create(dir / "N.DBF", {{"NAME", 'C', 10, 0}, {"N", 'N', 6, 1}}));
        const char* names[] = {"delta", "alpha", "charlie", "alpha", "bravo", "echo"};
        double nums[] = {4, -1.5, 3, 0, 2, 12.25};
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString(1, names[i]));
            EXPECT_TRUE(t.putNumber(2, nums[i]));
        }
        // Moving away from a record saves its edits, so no commit is needed between the appends or
        // ahead of this move.
        t.goTo(3);
        EXPECT_TRUE(t.deleteRecord());  // charlie
        t.goTo(2);
        EXPECT_TRUE(t.deleteRecord());  // first alpha
        ASSERT_TRUE(t.createIndex(dir / "NAME.NTX", "NAME"));
        ASSERT_TRUE(t.createIndex(dir / "NUM.IX1", "N"));
    }
    // Walks the current order forwards and leaves the table at EOF, so a caller has to position it
    // again before using a record.
    std::vector<std::uint32_t> order() {
        std::vector<std::uint32_t> v;
        for (t.goTop(); !t.eof(); t.skip()) v.push_back(t.recNo());
        return v;
    }
    // The same walk from the other end. Stepping back from the first record sets BOF and stays on
    // that record, which is why the loop tests bof() and not a record number: the first record is
    // listed once.
    std::vector<std::uint32_t> backwards() {
        std::vector<std::uint32_t> v;
        for (t.goBottom(); !t.bof(); t.skip(-1)) v.push_back(t.recNo());
        return v;
    }
};

// Both orders give the same sequence here, since the numbers were chosen to rise with the names.
// With deleted records hidden, 2 and 3 drop out of the walk in each order, in record order too,
// while LASTREC() still counts them.
TEST_F(Nav, OrdersSkipAndHideDeleted) {
    t.setOrder(0);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    t.setOrder(1);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 4, 5, 3, 1, 6}));
    EXPECT_EQ(backwards(), (std::vector<std::uint32_t>{6, 1, 3, 5, 4, 2}));
    t.setOrder(2);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 4, 5, 3, 1, 6}));
    setDeletedHidden(true);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{4, 5, 1, 6}));
    EXPECT_EQ(backwards(), (std::vector<std::uint32_t>{6, 1, 5, 4}));
    t.setOrder(0);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 4, 5, 6}));
    EXPECT_EQ(t.lastRec(), 6u);
    // Past the end: EOF at LASTREC()+1; before the start: BOF on the first record.
    t.goBottom();
    // Record 6 is the last, so five steps run past the end: the position becomes 7 with blank
    // fields, and a single step back returns to 6.
    t.skip(5);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 7u);
    EXPECT_EQ(t.getString(1), std::string(10, ' '));
    t.skip(-1);
    EXPECT_EQ(t.recNo(), 6u);
    t.goTop();
    t.skip(-1);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 1u);
    t.setOrder(1);
    t.goTop();
    t.skip(2);
    EXPECT_EQ(t.recNo(), 1u);  // alpha(4) bravo(5) delta(1)
    t.skip(-2);
    EXPECT_EQ(t.recNo(), 4u);
}

// A seek's find holds until the record pointer is moved to a place of its own.
TEST_F(Nav, MovingToTheTopBottomOrARecordForgetsTheFind) {
    const struct {
        const char* name;
        int order;
        bool (*move)(Table&);
    } cases[] = {
        {"top", 1, [](Table& x) { return x.goTop(); }},
        {"bottom", 1, [](Table& x) { return x.goBottom(); }},
        {"a record", 1, [](Table& x) { return x.goTo(3); }},
        {"top in record order", 0, [](Table& x) { return x.goTop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.setOrder(1);
        ASSERT_TRUE(t.seek("alpha"));
        ASSERT_TRUE(t.found());
        // The order is changed only after the seek, because seek() needs an index and fails in
        // record order.
        t.setOrder(c.order);
        EXPECT_TRUE(c.move(t));
        EXPECT_FALSE(t.found());
    }
}

TEST_F(Nav, SeekPrefixSoftExactAndDeleted) {
    t.setOrder(1);
    struct Case {
        const char* key;
        bool soft, hide, exactOn;
        bool found;
        std::uint32_t recno;
        bool eof;
    };
    // The expected record is 7 with EOF when nothing is found, one more than the six records. A
    // soft seek stops at the next key instead: "bz" lies between bravo and charlie and lands on 3,
    // still reported as not found. The empty key matches the beginning of every key and so gives
    // the first. An exact seek ignores the blanks that pad the field.
    const Case cases[] = {
        {"alpha", false, false, false, true, 2, false},  {"alpha", false, true, false, true, 4, false},
        {"al", false, false, false, true, 2, false},     {"", false, false, false, true, 2, false},
        {"charlie", false, true, false, false, 7, true},  // deleted: fails without soft seek
        {"charlie", true, true, false, false, 1, false},  // soft: next live record
        {"b", true, false, false, true, 5, false},       {"bz", true, false, false, false, 3, false},
        {"zulu", true, false, false, false, 7, true},    {"zulu", false, false, false, false, 7, true},
        {"alp", false, false, true, false, 7, true},  // exact: the whole key must match
        {"alpha", false, false, true, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        setDeletedHidden(c.hide);
        setExact(c.exactOn);
        EXPECT_EQ(t.seek(c.key, c.soft), c.found);
        EXPECT_EQ(t.found(), c.found);
        EXPECT_EQ(t.recNo(), c.recno);
        EXPECT_EQ(t.eof(), c.eof);
    }
    setExact(false);
    setDeletedHidden(false);
    t.setOrder(2);
    // In the numeric order the key is a number. 2.5 lies between bravo's 2 and charlie's 3, so the
    // soft seek stops at record 3 without a find.
    EXPECT_TRUE(t.seek(0.0));
    EXPECT_EQ(t.recNo(), 4u);
    EXPECT_TRUE(t.seek(-1.5));
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_FALSE(t.seek(2.5, true));
    EXPECT_EQ(t.recNo(), 3u);
    // A text as key does not suit a numeric order, and record order has no keys to search; both
    // are refused as a bad value and not treated as a key that is missing.
    EXPECT_FALSE(t.seek("x"));
    EXPECT_EQ(t.status(), Status::BadValue);
    t.setOrder(0);
    EXPECT_FALSE(t.seek("alpha"));
    EXPECT_EQ(t.status(), Status::BadValue);
}

// What follows a seek (fields, delete flag, edits, a skip, another order)
// sees the record the seek landed on.
TEST_F(Nav, WhatASeekFindsIsTheRecordThatFollows) {
    t.setOrder(1);
    ASSERT_TRUE(t.seek("charlie"));
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_TRUE(t.deleted());
    EXPECT_EQ(t.getString(1, true), "charlie");
    EXPECT_DOUBLE_EQ(t.getNumber(2), 3.0);
    ASSERT_TRUE(t.seek("delta"));
    EXPECT_EQ(t.rawField(2), "   4.0");
    ASSERT_TRUE(t.seek("bravo"));
    // Only the number is changed, from 2 to 7, yet the record is written as a whole; the name read
    // back below must still be "bravo". The change also moves the record in order 2, behind
    // delta's 4.
    EXPECT_TRUE(t.putNumber(2, 7));  // the name stays as it was read
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.goTo(5));
    EXPECT_EQ(t.getString(1, true), "bravo");
    EXPECT_DOUBLE_EQ(t.getNumber(2), 7.0);
    ASSERT_TRUE(t.seek("bravo"));
    t.skip();
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_EQ(t.getString(1, true), "charlie");
    ASSERT_TRUE(t.seek("echo"));
    // In order 2 the sequence is now 2, 4, 3, 1, 5, 6, so one step back from echo reaches record
    // 5.
    t.setOrder(2);  // the other order finds its place from the record's key
    t.skip(-1);
    EXPECT_EQ(t.recNo(), 5u);  // 12.25 after 7
    t.setOrder(1);
    // Two records have this name and the seek stops at the first, record 2, which is one of the
    // deleted ones. Recalling it clears the mark and must leave the name alone.
    ASSERT_TRUE(t.seek("alpha"));
    ASSERT_TRUE(t.recall());
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.goTo(2));
    EXPECT_FALSE(t.deleted());
    EXPECT_EQ(t.getString(1, true), "alpha");
}

// Runs the operations that rewrite a table as a whole, one after the other on the same open table.
// After pack() the remaining records are numbered anew in their old sequence: delta 1, alpha 2,
// bravo 3, echo 4, and both indexes have to follow.
TEST_F(Nav, PackZapCopyToAndReindex) {
    ASSERT_TRUE(t.pack());
    EXPECT_EQ(t.lastRec(), 4u);
    t.setOrder(1);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 3, 1, 4}));  // alpha bravo delta echo
    for (int o = 1; o <= 2; ++o) EXPECT_TRUE(t.verifyIndex(o)) << t.lastError();
    t.goTo(4);
    EXPECT_TRUE(t.deleteRecord());
    // The copy leaves out deleted records although they are not hidden at this point. It follows
    // record numbers and not the current order by name, so delta comes first.
    ASSERT_TRUE(t.copyTo(dir / "COPY.DBF"));
    Table c;
    ASSERT_TRUE(c.open(dir / "COPY.DBF"));
    EXPECT_EQ(c.lastRec(), 3u);
    c.goTo(1);
    EXPECT_EQ(c.getString(1, true), "delta");
    c.goTo(3);
    EXPECT_EQ(c.getString(1, true), "bravo");
    c.close();
    ASSERT_TRUE(t.zap());
    EXPECT_EQ(t.lastRec(), 0u);
    t.goTop();
    // An empty table is at both ends at once. A seek in it fails and stands at record 1, one past
    // a last record of 0.
    EXPECT_TRUE(t.eof() && t.bof());
    EXPECT_FALSE(t.seek("alpha"));
    EXPECT_EQ(t.recNo(), 1u);
    // What is left is 32 bytes of header, two descriptors, the two-byte terminator and the end
    // mark.
    EXPECT_EQ(readFile(dir / "N.DBF").size(), 32u + 64 + 2 + 1);
    EXPECT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.putString(1, "new"));
    // The name was put but not committed; reindex() must still index it, or the seek would miss.
    ASSERT_TRUE(t.reindex());
    EXPECT_TRUE(t.seek("new"));
}

// The copy takes only the texts that are in use. The source fills 15 blocks behind its header,
// with the replaced text of record 1 and that of the deleted record 2 among them. The copy needs 1
// + 4 + 5 = 10, which is why its file must be smaller.
TEST(Changes, CopyToWritesMemosAnew) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "S.DBF", {{"ID", 'N', 3, 0}, {"BODY", 'M', 10, 0}}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber(1, i));
        EXPECT_TRUE(t.putMemo(2, std::string(600 * i, static_cast<char>('a' + i))));
        EXPECT_TRUE(t.commit());
    }
    t.goTo(1);
    EXPECT_TRUE(t.putMemo(2, "rewritten"));
    t.goTo(2);
    EXPECT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.copyTo(dir / "D.DBF"));
    Table d;
    ASSERT_TRUE(d.open(dir / "D.DBF"));
    ASSERT_EQ(d.lastRec(), 3u);
    d.goTo(1);
    EXPECT_EQ(d.getMemo(2), "rewritten");
    EXPECT_EQ(d.rawField(2), "         1");
    d.goTo(3);
    // Record 4 of the source is record 3 of the copy, since the deleted record was left out; its
    // pointer has to follow its text to the new place.
    EXPECT_EQ(d.getNumber(1), 4);
    EXPECT_EQ(d.getMemo(2), std::string(2400, 'e'));
    EXPECT_LT(readFile(dir / "D.DBT").size(), readFile(dir / "S.DBT").size());
}

// ------------------------------------------------------------ randomised

// An index as the engine keeps it: keys in order, a key that goes in placed
// after the keys equal to it; a rebuild orders equal keys by record.
struct ModelIndex {
    // Pairs of key and record number in index order, sorted by key at all times; insert() relies
    // on that for its search.
    std::vector<std::pair<std::string, std::uint32_t>> v;
    void insert(const std::string& k, std::uint32_t r) {
        // upper_bound gives the place behind the last equal key. With lower_bound, equal keys
        // would come out in reverse order of arrival.
        auto at = std::upper_bound(v.begin(), v.end(), k,
                                   [](const std::string& a, const auto& e) { return a < e.first; });
        v.insert(at, {k, r});
    }
    void change(const std::string& from, const std::string& to, std::uint32_t r) {
        // An unchanged key keeps its place among its equals; taking it out and putting it back
        // would move it behind them. Otherwise the old pair must be in the list, because the erase
        // needs an element to remove.
        if (from == to) return;
        v.erase(std::find(v.begin(), v.end(), std::make_pair(from, r)));
        insert(to, r);
    }
    // The caller hands over the pairs in record order; the stable sort keeps that order among
    // equal keys, which is how a rebuild arranges them.
    void rebuild(std::vector<std::pair<std::string, std::uint32_t>> all) {
        std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        v.swap(all);
    }
    std::vector<std::uint32_t> recnos() const {
        std::vector<std::uint32_t> r;
        for (const auto& e : v) r.push_back(e.second);
        return r;
    }
};

// Appends, updates, deletes, packs and reindexes against a model of each
// index; after every step each index must equal its model.
TEST(Randomised, IndexesMatchAnOrderedModel) {
    TempDir dir;
    SwitchGuard g;
    setDeletedHidden(false);
    std::mt19937 rng(20240611);
    Table t;
    ASSERT_TRUE(t.create(dir / "R.DBF", {{"K", 'C', 4, 0}, {"N", 'N', 6, 1}, {"DEL", 'L', 1, 0}}));
    ASSERT_TRUE(t.createIndex(dir / "RK.NTX", "K"));
    ASSERT_TRUE(t.createIndex(dir / "RN.NTX", "STR(N,6,1)+K"));
    ASSERT_TRUE(t.createIndex(dir / "RU.NTX", "UPPER(K)", true));
    ASSERT_TRUE(t.createIndex(dir / "RD.NTX", "N"));
    struct Row {
        std::string k;
        double n;
        bool del;
    };
    std::vector<Row> rows;  // record n at rows[n-1]
    // A unique index keeps the first record of each key; a key removed by an
    // update is not replaced by another record's until the next rebuild.
    std::map<std::string, std::uint32_t> uniq;
    auto up = [](std::string k) {
        for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return k;
    };
    auto rebuildUniq = [&] {
        uniq.clear();
        // emplace leaves an existing entry alone, so going through the records in order keeps the
        // first record of each key.
        for (std::uint32_t r = 1; r <= rows.size(); ++r) uniq.emplace(up(rows[r - 1].k), r);
    };
    auto randomKey = [&] {
        std::string k;
        // Five characters over four places, with capitals and small letters mixed, give only 81
        // different keys once they are in capitals. The unique index therefore meets duplicates
        // often.
        for (int i = 0; i < 4; ++i) k += static_cast<char>("aAbB "[rng() % 5]);
        return k;
    };
    // The keys of the three non-unique orders (1, 2, 4); the numeric one as
    // a text that sorts like the value.
    auto keysOf = [](const Row& row) {
        char num[32];
        // The number is scaled to tenths and raised by 100000, so no sign remains and the text
        // sorts like the value: -100.0 gives 0099000 and 100.0 gives 0101000.
        std::snprintf(num, sizeof num, "%07ld", std::lround(row.n * 10) + 100000);
        return std::array<std::string, 3>{row.k, strNumber(row.n, 6, 1) + row.k, num};
    };
    std::array<ModelIndex, 3> model;
    auto rebuildModel = [&] {
        for (std::size_t i = 0; i < 3; ++i) {
            std::vector<std::pair<std::string, std::uint32_t>> all;
            for (std::uint32_t r = 1; r <= rows.size(); ++r) all.push_back({keysOf(rows[r - 1])[i], r});
            model[i].rebuild(all);
        }
    };
    auto check = [&](int step) {
        for (int o = 1; o <= 4; ++o) {
            t.setOrder(o);
            std::vector<std::uint32_t> got;
            for (auto& p : walk(t)) got.push_back(p.second);
            std::vector<std::uint32_t> want;
            if (o == 3) {
                for (auto& [k, r] : uniq) want.push_back(r);
            } else {
                // The model has no entry for the unique order 3, so order 4 is found at index 2,
                // and orders 1 and 2 at 0 and 1.
                want = model[o == 4 ? 2 : static_cast<std::size_t>(o - 1)].recnos();
            }
            ASSERT_EQ(want, got) << "order " << o << " after step " << step;
            ASSERT_TRUE(t.verifyIndex(o)) << t.lastError() << " step " << step;
        }
    };
    for (int step = 0; step < 300; ++step) {
        // Out of 100 draws about 50 append, 30 update, 12 delete, 4 pack and 4 reindex. An empty
        // table gets an append whatever was drawn, since the other branches pick a record by a
        // remainder of its size.
        int op = static_cast<int>(rng() % 100);
        if (op < 50 || rows.empty()) {
            Row row{randomKey(), static_cast<double>(static_cast<int>(rng() % 2001) - 1000) / 10.0, false};
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("K", row.k));
            EXPECT_TRUE(t.putNumber("N", row.n));
            rows.push_back(row);
            // Adds the record to the unique order only if no other record holds that key already.
            uniq.emplace(up(row.k), static_cast<std::uint32_t>(rows.size()));
            const auto keys = keysOf(row);
            for (std::size_t i = 0; i < 3; ++i) model[i].insert(keys[i], static_cast<std::uint32_t>(rows.size()));
        } else if (op < 80) {
            std::uint32_t r = 1 + rng() % rows.size();
            ASSERT_TRUE(t.goTo(r));
            // The old keys and the old holder have to be taken before the row is changed, because
            // the model finds its entry by the old key.
            const auto before = keysOf(rows[r - 1]);
            auto it = uniq.find(up(rows[r - 1].k));
            rows[r - 1].k = randomKey();
            // The record holds its unique key and the new one differs: the old entry goes, even if
            // other records share that key, and the new one is added if it is free. A change of
            // case only leaves the entry as it is. A record that held none merely tries to enter
            // its new key.
            if (it != uniq.end() && it->second == r && it->first != up(rows[r - 1].k)) {
                uniq.erase(it);
                uniq.emplace(up(rows[r - 1].k), r);
            } else if (it == uniq.end() || it->second != r) {
                uniq.emplace(up(rows[r - 1].k), r);
            }
            EXPECT_TRUE(t.putString("K", rows[r - 1].k));
            if (rng() % 2) {
                rows[r - 1].n = static_cast<double>(static_cast<int>(rng() % 2001) - 1000) / 10.0;
                EXPECT_TRUE(t.putNumber("N", rows[r - 1].n));
            }
            const auto after = keysOf(rows[r - 1]);
            for (std::size_t i = 0; i < 3; ++i) model[i].change(before[i], after[i], r);
        } else if (op < 92) {
            std::uint32_t r = 1 + rng() % rows.size();
            t.goTo(r);
            EXPECT_TRUE(t.deleteRecord());
            // Only the mark is noted; the models keep the record until a pack, as the indexes do.
            rows[r - 1].del = true;
        } else if (op < 96) {
            ASSERT_TRUE(t.pack()) << t.lastError();
            std::vector<Row> kept;
            for (auto& row : rows)
                if (!row.del) kept.push_back(row);
            // Dropping the marked rows shifts the rest forward, so the numbering of rows matches
            // the one pack() gives the records. Both models are built anew from it, with equal
            // keys in record order.
            rows.swap(kept);
            rebuildUniq();
            rebuildModel();
        } else {
            ASSERT_TRUE(t.reindex()) << t.lastError();
            rebuildUniq();
            rebuildModel();
        }
        // A full walk of four orders is done at every tenth step and after a drawn pack or
        // reindex, where the whole index has just been rewritten.
        if (step % 10 == 0 || op >= 92) check(step);
        // An ASSERT inside the lambda leaves only the lambda; this line ends the test, so the
        // first mismatch is not buried under those that follow from it.
        if (HasFatalFailure()) return;
    }
    check(300);
    // Enough keys for page splits and merges to have happened.
    EXPECT_GT(rows.size(), 60u);
}

// A larger run on one index: many pages, splits and emptied pages; once more
// with a page cache small enough that pages, changed ones too, leave it all
// the time.
class CachePages : public ::testing::TestWithParam<std::size_t> {
protected:
    // The limit is shared by all tables of the program, not set for one. setCacheLimit returns the
    // former value, which TearDown puts back so that later tests run with the usual cache.
    void SetUp() override { old_ = detail::Ntx::setCacheLimit(GetParam()); }
    void TearDown() override { detail::Ntx::setCacheLimit(old_); }
    std::size_t old_ = 0;
};
INSTANTIATE_TEST_SUITE_P(Randomised, CachePages, ::testing::Values(std::size_t{32768}, std::size_t{16}));

// Builds an index key by key, then moves most of its keys to the far end, and compares the result
// with the model in both directions. The parameter sets how much may stay in the cache, so the
// same pages are either kept or written out and read again.
TEST_P(CachePages, ManyKeysSplitAndMergePages) {
    // Keys of 200 characters leave room for two on a page: an emptied page
    // can only take from a neighbour then, never merge with it.
    for (const auto& [share, width] :
         {std::pair{Share::Exclusive, 40}, std::pair{Share::Shared, 40}, std::pair{Share::Exclusive, 200}}) {
        SCOPED_TRACE(std::string(share == Share::Shared ? "shared" : "exclusive") + ", keys of " +
                     std::to_string(width));
        TempDir dir;
        SwitchGuard g;
        setDeletedHidden(false);
        std::mt19937 rng(99);
        Table t;
        ASSERT_TRUE(t.create(dir / "B.DBF", {{"K", 'C', width, 0}}, share));
        ASSERT_TRUE(t.createIndex(dir / "B.NTX", "K"));
        ModelIndex model;
        std::vector<std::string> keys;
        for (int i = 0; i < 3000; ++i) {
            std::string k = std::to_string(rng() % 500);
            // The field pads its text with blanks to the full width; the model must hold the same
            // padded key to sort and find it alike.
            k.resize(static_cast<std::size_t>(width), ' ');
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString(1, k));
            keys.push_back(k);
            model.insert(k, static_cast<std::uint32_t>(i + 1));
        }
        // Move most keys far away so whole pages empty and are reused.
        for (int i = 0; i < 2500; ++i) {
            std::uint32_t r = 1 + rng() % 3000;
            // These 50 keys sort behind all keys made of digits, so the front pages lose their
            // entries while the pages at the end fill up.
            std::string k = "z" + std::to_string(rng() % 50);
            k.resize(static_cast<std::size_t>(width), ' ');
            t.goTo(r);
            EXPECT_TRUE(t.putString(1, k));
            model.change(keys[r - 1], k, r);
            keys[r - 1] = k;
        }
        EXPECT_TRUE(t.commit());
        ASSERT_TRUE(t.verifyIndex(1)) << t.lastError();
        std::vector<std::uint32_t> want = model.recnos(), got;
        for (auto& p : walk(t)) got.push_back(p.second);
        EXPECT_EQ(want, got);
        std::vector<std::uint32_t> back;
        // Stepping back takes its own path through the pages, so the backward walk is collected
        // and reversed instead of being taken for granted.
        for (t.goBottom(); !t.bof(); t.skip(-1)) back.push_back(t.recNo());
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(want, back);
    }
}

// Keys that come in order, or runs of a few values each appended to, leave
// the pages they passed full; keys at random split in the middle. Whatever
// the order, the index holds every key in order.
TEST(PageSplits, OrderedAppendsLeaveFullPages) {
    constexpr int kKeys = 4000;
    // Each key takes an item of 18 bytes (two numbers of 4 and the key) and an offset of 2. With
    // the count and the additional last item, 50 keys still fit into 1024 bytes and 51 do not.
    constexpr int kPerPage = 50;  // a 10-byte key
    struct Case {
        const char* name;
        std::string (*key)(int i);
        double minFill;  // keys per page over kPerPage
    };
    // A bound of 0.9 allows at most 88 pages where 80 would be completely full. The bound for
    // descending keys is the lowest, as they are always put in front of what is there and get no
    // gain from passing a page.
    const Case cases[] = {
        {"ascending", [](int i) { return std::to_string(100000 + i); }, 0.9},
        {"runs of 20 names", [](int i) { return "N" + std::to_string(i % 20); }, 0.75},
        {"descending", [](int i) { return std::to_string(900000 - i); }, 0.45},
        {"random", [](int i) { return std::to_string((i * 7919L) % 100003); }, 0.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SwitchGuard g;
        Table t;
        ASSERT_TRUE(t.create(dir / "S.DBF", {{"K", 'C', 10, 0}}));
        ASSERT_TRUE(t.createIndex(dir / "S.NTX", "K"));
        ModelIndex model;
        for (int i = 0; i < kKeys; ++i) {
            std::string k = c.key(i);
            ASSERT_TRUE(t.appendBlank() && t.putString(1, k)) << t.lastError();
            k.resize(10, ' ');
            model.insert(k, static_cast<std::uint32_t>(i + 1));
        }
        ASSERT_TRUE(t.commit()) << t.lastError();
        ASSERT_TRUE(t.verifyIndex(1)) << t.lastError();
        std::vector<std::uint32_t> got;
        for (auto& p : walk(t)) got.push_back(p.second);
        EXPECT_EQ(model.recnos(), got);
        t.close();
        // The first 1024 bytes of the file are its header, hence the 1 that is taken off. The
        // table is closed first so that the size is final.
        const std::uintmax_t pages = std::filesystem::file_size(dir / "S.NTX") / 1024 - 1;
        EXPECT_GE(kKeys / static_cast<double>(pages * kPerPage), c.minFill) << pages << " pages";
    }
}

// ------------------------------------------------------------ other readers

TEST(OtherReaders, DebianDbfreadAndDbfReadOurTables) {
    TempDir dir;
    {
        Table t;
        ASSERT_TRUE(t.create(dir / "PY.DBF", kParts, Share::Exclusive, CodePage::CP850));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("CODE", "C" + std::to_string(i)));
            EXPECT_TRUE(t.putString("NAME", i == 1 ? "Größe Ölpumpe" : "Teil " + std::to_string(i)));
            EXPECT_TRUE(t.putNumber("NUM", i == 2 ? -12.5 : 1234.56));
            EXPECT_TRUE(t.putNumber("QTY", i * 10));
            EXPECT_TRUE(t.putLogical("ACTIVE", i != 1));
            EXPECT_TRUE(t.putDate("DDATE", "20240131"));
            if (i != 2) {
                EXPECT_TRUE(t.putMemo("NOTES", "Memo " + std::to_string(i) + std::string(i * 600, 'x')));
            }
        }
        t.goTo(3);
        EXPECT_TRUE(t.deleteRecord());
        EXPECT_TRUE(t.appendBlank());  // a record never assigned
        EXPECT_TRUE(t.putString("CODE", "BLANK"));
    }
    // dbfread decodes strictly, so a byte that does not belong to the marked code page stops the
    // script with an error. The dbf module runs over the deleted record as well and shows its
    // mark, which dbfread keeps in a separate list.
    const std::string script = R"py(
import sys, dbfread, dbf
p = sys.argv[1]
t = dbfread.DBF(p, load=True, char_decode_errors='strict')
out = []
for r in t.records:
    out.append('%s|%s|%s|%s|%s|%s|%s' % (r['CODE'], r['NAME'], r['NUM'], r['QTY'], r['ACTIVE'], r['DDATE'], len(r['NOTES'] or '')))
out.append('deleted=%d' % len(t.deleted))
out.append('enc=' + t.encoding)
tb = dbf.Table(p)
tb.open(dbf.READ_ONLY)
for r in tb:
    out.append('dbf:%s|%s|%s|%s' % (r.code.strip(), r.name.strip(), r.num, dbf.is_deleted(r)))
tb.close()
print('\n'.join(out))
)py";
    std::ofstream(dir / "read.py") << script;
    // The interpreter is given by its full path, so the libraries installed for the system are
    // used whatever python3 comes first in PATH.
    const auto run = testsupport::runTool({"/usr/bin/python3", dir / "read.py", dir / "PY.DBF"}, true);
    const std::string& out = run.output;
    ASSERT_EQ(run.status, 0) << out;
    EXPECT_NE(out.find("C0|Teil 0|1234.56|0|True|2024-01-31|6"), std::string::npos) << out;
    EXPECT_NE(out.find("C1|Größe Ölpumpe|1234.56|10|False|2024-01-31|606"), std::string::npos) << out;
    // Fields that were not assigned are blank in the file, and another reader reports them as
    // having no value, where getNumber() gives 0.
    EXPECT_NE(out.find("BLANK||None|None|None|None|0"), std::string::npos) << out;
    EXPECT_NE(out.find("deleted=1"), std::string::npos) << out;
    EXPECT_NE(out.find("enc=cp850"), std::string::npos) << out;
    EXPECT_NE(out.find("dbf:C1|Größe Ölpumpe|1234.56|False"), std::string::npos) << out;
    EXPECT_NE(out.find("dbf:C2|Teil 2|-12.5|True"), std::string::npos) << out;
}

// Debian's XBase::Index (Perl) lists the keys of the NTX files we write, in
// our order: a character key with long runs of equal keys, and a numeric one,
// after enough inserts, changes and removals for splits and freed pages.
TEST(OtherReaders, DebianXbaseIndexListsOurKeysInOrder) {
    // Tries to load the module before any work; where it is absent the test fails with a hint and
    // is not passed over silently.
    if (!testsupport::runTool({"perl", "-MXBase::Index", "-e", "1"}, true).ok())
        GTEST_FAIL() << "libdbd-xbase-perl missing (scripts/setup)";
    TempDir dir;
    SwitchGuard g;
    setDeletedHidden(false);
    std::mt19937 rng(31);
    Table t;
    ASSERT_TRUE(t.create(dir / "XB.DBF", {{"KEY", 'C', 12, 0}, {"NUM", 'N', 10, 2}}));
    ASSERT_TRUE(t.createIndex(dir / "XBKEY.NTX", "KEY"));
    ASSERT_TRUE(t.createIndex(dir / "XBNUM.NTX", "NUM"));
    for (int i = 0; i < 4000; ++i) {
        ASSERT_TRUE(t.appendBlank());
        // 4000 records share 40 keys, about 100 each, so a run of equal keys is longer than a page
        // and continues across several.
        EXPECT_TRUE(t.putString(1, "K" + std::to_string(rng() % 40)));
        EXPECT_TRUE(t.putNumber(2, static_cast<double>(static_cast<int>(rng() % 2000001) - 1000000) / 100.0));
    }
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(t.goTo(1 + rng() % 4000));
        if (i % 3 == 0)
            EXPECT_TRUE(t.putString(1, "Z" + std::to_string(rng() % 5)));
        else
            EXPECT_TRUE(t.putNumber(2, static_cast<double>(rng() % 1000)));
    }
    // The table stays open while the Perl script reads the index files, so everything pending has
    // to be written by now.
    ASSERT_TRUE(t.flush());
    // Prints one line per key, the record number first. The type of the key is passed in as an
    // argument: C for the order by KEY, N for the one by NUM.
    const std::string script = R"pl(
use strict; use XBase::Index;
my ($file, $type) = @ARGV;
my $idx = XBase::Index->new($file, type => $type) or die XBase::Index->errstr;
$idx->prepare_select;
while (my ($key, $rec) = $idx->fetch) { print "$rec|$key\n"; }
)pl";
    std::ofstream(dir / "keys.pl") << script;
    for (int order = 1; order <= 2; ++order) {
        SCOPED_TRACE(t.indexFile(order));
        t.setOrder(order);
        std::string want;
        for (t.goTop(); !t.eof(); t.skip()) {
            want += std::to_string(t.recNo()) + "|";
            if (order == 1)
                want += t.getString(1);
            else
                want += strNumber(t.getNumber(2), 12, 2);
            want += "\n";
        }
        const auto run = testsupport::runTool({"perl", dir / "keys.pl", t.indexFile(order), order == 1 ? "C" : "N"},
                                              true);
        const std::string& out = run.output;
        ASSERT_EQ(run.status, 0) << out;
        if (order == 2) {
            // The reader prints numbers its own way: compare them as numbers.
            std::istringstream a(want), b(out);
            // The number after the "|", blanks before it skipped.
            const auto keyNumber = [](const std::string& line) {
                std::string_view v(line);
                // If a line had no "|", find would give npos and the + 1 would wrap to 0, so
                // nothing would be cut off; min keeps the cut within the line.
                v.remove_prefix(std::min(v.size(), v.find('|') + 1));
                while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
                return detail::parseDecimal(v);
            };
            std::string la, lb;
            int lines = 0;
            // The left side is read first, so when our list ends no line is taken from the other
            // one. A surplus line is then still there for the check after the loop, while a list
            // that is too short shows in the count.
            while (std::getline(a, la) && std::getline(b, lb)) {
                ++lines;
                ASSERT_EQ(la.substr(0, la.find('|')), lb.substr(0, lb.find('|'))) << "line " << lines;
                // Record numbers must agree exactly; the values may differ by half a unit of the
                // second decimal, the last one the field stores.
                ASSERT_NEAR(keyNumber(la), keyNumber(lb), 0.005);
            }
            EXPECT_EQ(lines, 4000);
            EXPECT_FALSE(std::getline(b, lb)) << "more keys than records";
        } else {
            EXPECT_EQ(out, want);
        }
    }
}

}  // namespace
}  // namespace tamo::dbf::testing

namespace tamo::dbf::testing {
namespace {

// Our index files walked by a separate reader of the NTX page layout.
TEST(OtherReaders, NtxPagesWalkInOrderForAnIndependentReader) {
    TempDir dir;
    SwitchGuard g;
    setDeletedHidden(false);
    std::mt19937 rng(5);
    std::string ours;
    {
        Table t;
        ASSERT_TRUE(t.create(dir / "W.DBF", {{"K", 'C', 30, 0}}));
        ASSERT_TRUE(t.createIndex(dir / "W.IX1", "UPPER(K)"));
        for (int i = 0; i < 2000; ++i) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString(1, "k" + std::to_string(rng() % 700)));
        }
        for (int i = 0; i < 800; ++i) {  // updates: deletes and re-inserts, emptied pages
            t.goTo(1 + rng() % 2000);
            EXPECT_TRUE(t.putString(1, "m" + std::to_string(rng() % 30)));
        }
        EXPECT_TRUE(t.commit());
        for (auto& p : walk(t)) ours += std::to_string(p.second) + "\n";
    }
    // Goes down from the root: each page has a count, a table of offsets and one item more than
    // keys, the last carrying only the child on the right. It insists on sorted keys, then follows
    // the list of free pages, each of which must have a count of 0 and names the next one in its
    // first item.
    const std::string script = R"py(
import struct, sys
d = open(sys.argv[1], 'rb').read()
sig, ver, root, free, item, klen = struct.unpack_from('<HHIIHH', d, 0)
maxk = struct.unpack_from('<H', d, 18)[0]
out = []
def walk(page, depth=0):
    assert depth < 20 and page % 1024 == 0
    n = struct.unpack_from('<H', d, page)[0]
    offs = struct.unpack_from('<%dH' % (maxk + 1), d, page + 2)
    for i in range(n + 1):
        child, rec = struct.unpack_from('<II', d, page + offs[i])
        if child: walk(child, depth + 1)
        if i < n: out.append((d[page + offs[i] + 8: page + offs[i] + 8 + klen], rec))
walk(root)
keys = [k for k, r in out]
assert keys == sorted(keys), 'keys out of order'
f = free
while f:
    assert struct.unpack_from('<H', d, f)[0] == 0
    f = struct.unpack_from('<I', d, f + struct.unpack_from('<H', d, f + 2)[0])[0]
print(''.join('%d\n' % r for k, r in out), end='')
)py";
    std::ofstream(dir / "walk.py") << script;
    const auto run = testsupport::runTool({"/usr/bin/python3", dir / "walk.py", dir / "W.IX1"}, true);
    const std::string& theirs = run.output;
    EXPECT_EQ(run.status, 0) << theirs;
    // Equal text means the same records in the same order, among equal keys too, which the sorted
    // check in the script would not notice.
    EXPECT_EQ(ours, theirs);
}

// Shared appends one after the other, each record filled before the next:
// the file holds every record and the end mark behind the last.
TEST(Shared, AppendsInARowKeepEveryRecordAndTheEndMark) {
    TempDir dir;
    {
        Table t;
        ASSERT_TRUE(t.create(dir / "ROWS.DBF", {{"K", 'C', 6, 0}}, Share::Shared)) << t.lastError();
        for (const char* k : {"ERSTER", "ZWEI", "DRITTE"}) {
            ASSERT_TRUE(t.appendBlank()) << t.lastError();
            ASSERT_TRUE(t.putString(1, k));
        }
        ASSERT_TRUE(t.commit()) << t.lastError();
    }
    const std::string file = readFile(dir / "ROWS.DBF");
    Table t;
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared)) << t.lastError();
    // Header, three records of 7 bytes and a single end mark: one left between records, or a
    // second one at the end, would make the file longer.
    ASSERT_EQ(file.size(), static_cast<std::size_t>(t.headerLength() + 3 * t.recordLength() + 1));
    EXPECT_EQ(file.back(), 0x1A);
    std::vector<std::string> keys;
    for (bool on = t.goTop(); on && !t.eof(); on = t.skip()) keys.push_back(t.getString(1, true));
    EXPECT_EQ(keys, (std::vector<std::string>{"ERSTER", "ZWEI", "DRITTE"}));
}

// An index that lists a record the table no longer has (the table replaced
// behind its back) fails its check and says which record.
TEST(Indexes, ARecordBeyondTheTableFailsTheCheck) {
    TempDir dir;
    for (const auto& [name, rows] : {std::pair<std::string, int>{"THREE", 3}, std::pair<std::string, int>{"TWO", 2}}) {
        Table t;
        ASSERT_TRUE(t.create(dir / (name + ".DBF"), {{"K", 'C', 4, 0}})) << t.lastError();
        for (int i = 1; i <= rows; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString(1, "K" + std::to_string(i)));
        }
        ASSERT_TRUE(t.commit());
        if (rows == 3) {
            ASSERT_TRUE(t.createIndex(dir / "K.NTX", "K")) << t.lastError();
        }
    }
    Table t;
    ASSERT_TRUE(t.open(dir / "TWO.DBF", Share::Exclusive)) << t.lastError();
    // Opening succeeds, because the key expression suits this table as well; the mismatch comes to
    // light only when verifyIndex() compares the entries with the records.
    ASSERT_TRUE(t.openIndex(dir / "K.NTX")) << t.lastError();
    EXPECT_FALSE(t.verifyIndex(1));
    EXPECT_NE(t.lastError().find("record number 3 out of range"), std::string::npos) << t.lastError();
}

}  // namespace
}  // namespace tamo::dbf::testing
