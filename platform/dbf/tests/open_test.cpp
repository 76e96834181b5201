// Opening a table: the uses refused before the file is touched, and field
// descriptors as other xBase programs write them.
#include <fstream>

#include "platform/dbf/tests/test_util.h"

namespace tamo::dbf::testing {
namespace {

void patchByte(const std::string& path, long offset, char byte) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.put(byte);
}

// Read-only use is shared use: an exclusive read-only open is refused and
// leaves the table free for a writer.
TEST(Opening, ExclusiveReadOnlyIsRefused) {
    TempDir dir;
    Table t;
    ASSERT_TRUE(t.create(dir / "A.DBF", {{"NAME", 'C', 8, 0}}));
    t.close();
    EXPECT_FALSE(t.open(dir / "A.DBF", Share::Exclusive, std::nullopt, true));
    EXPECT_EQ(t.status(), Status::ReadOnly);
    EXPECT_NE(t.lastError().find("A.DBF"), std::string::npos);
    Table w;
    EXPECT_TRUE(w.open(dir / "A.DBF", Share::Exclusive));
}

// A handle that holds no table, never opened or moved from, stands on no
// record: a caller asking where it is gets record 0 and both ends.
TEST(Opening, HandleWithoutATableStandsOnNoRecord) {
    Table never;
    Table from;
    Table to(std::move(from));
    TempDir dir;
    Table refused;
    EXPECT_FALSE(refused.create(dir / "B.DBF", {}));
    for (const Table* t : {&never, &from, &refused}) {  // NOLINT(bugprone-use-after-move)
        EXPECT_FALSE(t->isOpen());
        EXPECT_EQ(t->recNo(), 0u);
        EXPECT_TRUE(t->eof());
        EXPECT_TRUE(t->bof());
    }
}

// A field type byte written by another program: floats are read as numbers,
// a lower-case type as its upper-case one.
TEST(Opening, FieldTypesOfOtherPrograms) {
    const struct {
        char written;
        char read;
    } cases[] = {{'F', 'N'}, {'n', 'N'}, {'d', 'D'}, {'N', 'N'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.written));
        TempDir dir;
        Table t;
        const int length = c.read == 'D' ? 8 : 6;
        ASSERT_TRUE(t.create(dir / "F.DBF", {{"VALUE", c.read, length, c.read == 'N' ? 2 : 0}}));
        t.close();
        patchByte(dir / "F.DBF", 32 + 11, c.written);
        ASSERT_TRUE(t.open(dir / "F.DBF")) << t.lastError();
        EXPECT_EQ(t.field(1).type, c.read);
        EXPECT_EQ(t.field(1).length, length);
        EXPECT_EQ(t.field(1).decimals, c.read == 'N' ? 2 : 0);
    }
}

}  // namespace
}  // namespace tamo::dbf::testing
