// Memo fields of a width other tools wrote: a pointer is read within its
// field, a field too narrow for a pointer refuses the table.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dbf/tests/test_util.h"

namespace tamo::dbf::testing {
namespace {

void le(std::string& s, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A table of one text field CODE (4) and a memo field NOTES of `width`, the
// memo field last so that a read past it leaves the record; each record's
// pointer text as given, padded on the left to the field's width.
std::string tableWithMemo(int width, const std::vector<std::string>& pointers) {
    const int recLen = 1 + 4 + width;
    const int hdrLen = 32 + 2 * 32 + 1;
    std::string s(static_cast<std::size_t>(hdrLen), '\0');
    s[0] = static_cast<char>(0x83);
    le(s, 4, static_cast<std::uint32_t>(pointers.size()), 4);
    le(s, 8, static_cast<std::uint32_t>(hdrLen), 2);
    le(s, 10, static_cast<std::uint32_t>(recLen), 2);
    auto field = [&](std::size_t at, const char* name, char type, int len) {
        s.replace(at, std::string(name).size(), name);
        s[at + 11] = type;
        s[at + 16] = static_cast<char>(len);
    };
    field(32, "CODE", 'C', 4);
    field(64, "NOTES", 'M', width);
    s[96] = '\x0D';
    int n = 0;
    for (const std::string& p : pointers) {
        std::string code = "R" + std::to_string(++n);
        code.resize(4, ' ');
        s += ' ' + code + std::string(static_cast<std::size_t>(width) - p.size(), ' ') + p;
    }
    return s + '\x1A';
}

// A memo file with the texts in blocks 1, 2, ...
std::string memoFile(const std::vector<std::string>& texts) {
    std::string s(512, '\0');
    le(s, 0, static_cast<std::uint32_t>(texts.size() + 1), 4);
    for (const std::string& t : texts) {
        std::string block = t + "\x1A\x1A";
        block.resize(512, '\0');
        s += block;
    }
    return s;
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(MemoWidth, FieldTooNarrowForAPointerRefusesTheTable) {
    for (int width : {1, 4, 9}) {
        SCOPED_TRACE(width);
        TempDir dir;
        write(dir / "NARROW.DBF", tableWithMemo(width, {"1"}));
        write(dir / "NARROW.DBT", memoFile({"first"}));
        for (bool readOnly : {true, false}) {
            Table t;
            EXPECT_FALSE(t.open(dir / "NARROW.DBF", Share::Shared, std::nullopt, readOnly));
            EXPECT_EQ(t.status(), Status::Damaged);
            EXPECT_EQ(t.cause(), Cause::DamagedFieldList);
            EXPECT_EQ(t.lastError(), "damaged field descriptor in " + dir / "NARROW.DBF");
        }
    }
}

TEST(MemoWidth, PointersAreReadWithinTheirField) {
    struct Case {
        int width;
        std::string pointer;
        std::string memo;  // what the record reads
        Status status;
    };
    const Case cases[] = {
        {10, "2", "second", Status::Ok},
        {10, "0000000001", "first", Status::Ok},
        {10, "", "", Status::Ok},
        // A wide field keeps its pointer on the right, past the tenth character.
        {12, "2", "second", Status::Ok},
        {12, "000000000002", "second", Status::Ok},
        {16, "1", "first", Status::Ok},
        // More than a block number holds: damaged, never a block the number wrapped to.
        {12, "4294967297", "", Status::Damaged},
        {12, "99999999999", "", Status::Damaged},
        {10, "12ab", "", Status::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " '" + c.pointer + "'");
        TempDir dir;
        write(dir / "WIDE.DBF", tableWithMemo(c.width, {c.pointer}));
        write(dir / "WIDE.DBT", memoFile({"first", "second"}));
        Table t;
        ASSERT_TRUE(t.open(dir / "WIDE.DBF", Share::Shared, std::nullopt, true)) << t.lastError();
        ASSERT_TRUE(t.goTo(1));
        EXPECT_EQ(t.getMemo("NOTES"), c.memo);
        EXPECT_EQ(t.status(), c.status) << t.lastError();
    }
}

// A memo written into a wide field is read back from it, and a copy keeps it.
TEST(MemoWidth, WideFieldTakesANewMemo) {
    TempDir dir;
    write(dir / "WIDE.DBF", tableWithMemo(12, {"1"}));
    write(dir / "WIDE.DBT", memoFile({"first"}));
    {
        Table t;
        ASSERT_TRUE(t.open(dir / "WIDE.DBF", Share::Exclusive)) << t.lastError();
        ASSERT_TRUE(t.goTo(1));
        ASSERT_TRUE(t.putMemo("NOTES", std::string(700, 'y')));
        ASSERT_TRUE(t.commit()) << t.lastError();
    }
    Table t;
    ASSERT_TRUE(t.open(dir / "WIDE.DBF", Share::Shared, std::nullopt, true)) << t.lastError();
    ASSERT_TRUE(t.goTo(1));
    EXPECT_EQ(t.getMemo("NOTES"), std::string(700, 'y'));
}

}  // namespace
}  // namespace tamo::dbf::testing
