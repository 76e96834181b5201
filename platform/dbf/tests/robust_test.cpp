// Damaged tables, memo files and indexes give a clear error, never a crash
// or a silent wrong answer.
#include <dirent.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/dbf/tests/test_util.h"

namespace tamo::dbf::testing {
namespace {

void patch(const std::string& path, long offset, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void truncateTo(const std::string& path, std::size_t size) {
    std::string s = readFile(path);
    s.resize(size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << s;
}

TEST(Damage, TableHeaderAndTruncation) {
    struct Case {
        const char* what;
        long offset;
        std::string bytes;
        long truncate;  // >0: cut the file to this size
    };
    const Case cases[] = {
        {"version byte", 0, std::string("\x00", 1), 0},
        {"header length beyond the file", 8, "\xFF\x7F", 0},
        {"field type", 32 + 11, "X", 0},
        {"record length", 10, std::string("\x05\x00", 2), 0},
        {"record count beyond the file", 4, std::string("\xFF\x00\x00\x00", 4), 0},
        {"no field terminator", 256, "AB", 0},
        {"cut inside the records", 0, "", 1000},
        {"cut inside the header", 0, "", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.copyRef({"PARTS.DBF", "PARTS.DBT"});
        if (c.truncate)
            truncateTo(dir / "PARTS.DBF", static_cast<std::size_t>(c.truncate));
        else
            patch(dir / "PARTS.DBF", c.offset, c.bytes);
        Table t;
        EXPECT_FALSE(t.open(dir / "PARTS.DBF"));
        EXPECT_EQ(t.status(), Status::Damaged) << t.lastError();
        EXPECT_FALSE(t.lastError().empty());
    }
    TempDir dir;
    Table t;
    EXPECT_FALSE(t.open(dir / "MISSING.DBF"));
    EXPECT_EQ(t.status(), Status::OpenFailed);
    dir.copyRef({"PARTS.DBF"});
    EXPECT_FALSE(t.open(dir / "PARTS.DBF"));  // memo file missing
    EXPECT_EQ(t.status(), Status::OpenFailed);
    EXPECT_NE(t.lastError().find("PARTS.DBT"), std::string::npos);
}

// A header that ends right behind the last descriptor, its terminator cut
// off: that descriptor is still read, and a damaged one is named as such.
TEST(Damage, TheLastDescriptorOfAHeaderWithoutTerminatorIsStillChecked) {
    TempDir dir;
    dir.copyRef({"PARTS.DBF", "PARTS.DBT"});
    patch(dir / "PARTS.DBF", 8, std::string("\x00\x01", 2));  // 256: seven descriptors, nothing after them
    patch(dir / "PARTS.DBF", 32 + 6 * 32 + 11, "X");
    Table t;
    EXPECT_FALSE(t.open(dir / "PARTS.DBF"));
    EXPECT_EQ(t.status(), Status::Damaged);
    EXPECT_NE(t.lastError().find("damaged field descriptor"), std::string::npos) << t.lastError();
}

std::size_t openDescriptors() {
    std::size_t n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d)) ++n;
        ::closedir(d);
    }
    return n;
}

// An open that fails on its way keeps no descriptor, and with it no lock:
// the table can be opened exclusively at once.
TEST(Damage, FailedOpensKeepNoDescriptor) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> spoil;
        Status status;
    };
    const Case cases[] = {
        {"damaged header", [](const TempDir& d) { patch(d / "PARTS.DBF", 0, std::string("\x00", 1)); },
         Status::Damaged},
        {"damaged field list", [](const TempDir& d) { patch(d / "PARTS.DBF", 32 + 11, "X"); }, Status::Damaged},
        {"truncated", [](const TempDir& d) { truncateTo(d / "PARTS.DBF", 1000); }, Status::Damaged},
        {"memo missing", [](const TempDir& d) { std::filesystem::remove(d / "PARTS.DBT"); }, Status::OpenFailed},
        {"memo a link out of the folder",
         [](const TempDir& d) {
             std::filesystem::rename(d / "PARTS.DBT", d / "../PARTS-OUT.DBT");
             std::filesystem::create_symlink(d / "../PARTS-OUT.DBT", d / "PARTS.DBT");
         },
         Status::OpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.copyRef({"PARTS.DBF", "PARTS.DBT"});
        c.spoil(dir);
        const std::size_t before = openDescriptors();
        Table t;
        EXPECT_FALSE(t.open(dir / "PARTS.DBF", Share::Shared));
        EXPECT_EQ(t.status(), c.status) << t.lastError();
        EXPECT_FALSE(t.isOpen());
        EXPECT_EQ(openDescriptors(), before);
        std::filesystem::remove(dir / "../PARTS-OUT.DBT");
    }
    // Refused for being open elsewhere: the refused handle lets go of its
    // descriptor, the holder keeps the table.
    TempDir dir;
    dir.copyRef({"PARTS.DBF", "PARTS.DBT"});
    Table holder;
    ASSERT_TRUE(holder.open(dir / "PARTS.DBF", Share::Exclusive)) << holder.lastError();
    const std::size_t before = openDescriptors();
    Table t;
    EXPECT_FALSE(t.open(dir / "PARTS.DBF", Share::Shared));
    EXPECT_EQ(t.status(), Status::Locked);
    EXPECT_EQ(openDescriptors(), before);
    holder.close();
    EXPECT_TRUE(t.open(dir / "PARTS.DBF", Share::Exclusive)) << t.lastError();
}

// A table moved from reads as closed and answers every call with an error;
// it can be opened again. The table moved to carries on with the file.
TEST(Damage, MovedFromTableReadsAsClosed) {
    TempDir dir;
    dir.copyRef({"PARTS.DBF", "PARTS.DBT"});
    Table a;
    ASSERT_TRUE(a.open(dir / "PARTS.DBF", Share::Shared)) << a.lastError();
    const std::string first = a.getString(1, true);
    Table b(std::move(a));
    {
        const Table& c = a;  // NOLINT(bugprone-use-after-move): what a moved-from table answers
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(c.status(), Status::NotOpen);
        EXPECT_FALSE(c.lastError().empty());
        EXPECT_TRUE(c.path().empty());
        EXPECT_EQ(c.fieldCount(), 0);
        EXPECT_EQ(c.fieldPos("CODE"), 0);
        EXPECT_EQ(c.getString(1), "");
        EXPECT_TRUE(c.eof());
        EXPECT_FALSE(c.deleted());
        EXPECT_EQ(c.indexCount(), 0);
        EXPECT_FALSE(c.isShared() && c.isReadOnly());
    }
    EXPECT_FALSE(a.goTop());
    EXPECT_FALSE(a.putString(1, "X"));
    EXPECT_FALSE(a.appendBlank());
    EXPECT_EQ(a.status(), Status::NotOpen);
    a.close();
    EXPECT_EQ(b.getString(1, true), first);
    Table c;
    c = std::move(b);
    EXPECT_FALSE(b.isOpen());  // NOLINT(bugprone-use-after-move): a moved-from table is closed
    EXPECT_EQ(c.getString(1, true), first);
    ASSERT_TRUE(b.open(dir / "PARTS.DBF", Share::Shared)) << b.lastError();
    EXPECT_EQ(b.getString(1, true), first);
}

// Names from outside may come in any letter case: the table, its memo file
// and an index are found as they are on disk; a name that matches nothing
// is reported as given.
TEST(Damage, NamesAreFoundWithoutRegardToCase) {
    TempDir dir;
    dir.copyRef({"PARTS.DBF", "PARTS.DBT"});
    Table t;
    ASSERT_TRUE(t.open(dir / "parts.dbf", Share::Exclusive)) << t.lastError();
    EXPECT_EQ(t.path(), dir / "PARTS.DBF");
    EXPECT_EQ(t.memoPath(), dir / "PARTS.DBT");
    ASSERT_TRUE(t.createIndex(dir / "PCODE.NTX", "CODE")) << t.lastError();
    t.closeIndexes();
    ASSERT_TRUE(t.openIndex(dir / "pcode.ntx")) << t.lastError();
    EXPECT_EQ(t.indexFile(1), dir / "PCODE.NTX");
    t.close();
    EXPECT_FALSE(t.open(dir / "nothere.dbf"));
    EXPECT_NE(t.lastError().find(dir / "nothere.dbf"), std::string::npos) << t.lastError();
}

TEST(Damage, MemoPointers) {
    TempDir dir;
    dir.copyRef({"PARTS.DBF", "PARTS.DBT"});
    // NOTES of record 1 at 258 + 51; record 5 at 258 + 4 * 61 + 51.
    patch(dir / "PARTS.DBF", 258 + 51, "      12ab");
    patch(dir / "PARTS.DBF", 258 + 4 * 61 + 51, "    999999");
    Table t;
    ASSERT_TRUE(t.open(dir / "PARTS.DBF", Share::Shared, CodePage::CP850));
    t.goTo(1);
    EXPECT_EQ(t.getMemo("NOTES"), "");
    EXPECT_EQ(t.status(), Status::Damaged);
    t.goTo(5);
    EXPECT_EQ(t.getMemo("NOTES"), "");
    EXPECT_EQ(t.status(), Status::Damaged);
    EXPECT_NE(t.lastError().find("beyond"), std::string::npos);
    t.goTo(8);
    EXPECT_EQ(t.getMemo("NOTES"), "line one\nline two\nline three");
    EXPECT_EQ(t.status(), Status::Ok);
}

TEST(Damage, IndexesThatDoNotFit) {
    TempDir dir;
    dir.copyRef({"PARTS.DBF", "PARTS.DBT", "LEDGER.DBF", "LEDGNUM.NTX", "PARTNAME.NTX", "PLANT_EG.EX1"});
    Table t;
    ASSERT_TRUE(t.open(dir / "PARTS.DBF", Share::Exclusive));
    // An index of another table.
    EXPECT_FALSE(t.openIndex(dir / "PLANT_EG.EX1"));
    EXPECT_EQ(t.status(), Status::IndexMismatch);
    // A key of another length (LEDGER's NUM is N(10,2), PARTS' NUM too: fits;
    // the stale check finds PARTS' last record missing).
    EXPECT_FALSE(t.openIndex(dir / "LEDGNUM.NTX"));
    EXPECT_EQ(t.status(), Status::IndexMismatch);
    // Not an index at all / cut short.
    std::ofstream(dir / "JUNK.NTX") << std::string(3000, 'x');
    EXPECT_FALSE(t.openIndex(dir / "JUNK.NTX"));
    EXPECT_EQ(t.status(), Status::OpenFailed);
    truncateTo(dir / "PARTNAME.NTX", 100);
    EXPECT_FALSE(t.openIndex(dir / "PARTNAME.NTX"));
    // A stale index (records appended while it was closed) is found and rebuilt.
    dir.copyRef({"PARTNAME.NTX"});
    EXPECT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.putString("NAME", "Zzz neu"));
    EXPECT_TRUE(t.commit());
    EXPECT_FALSE(t.openIndex(dir / "PARTNAME.NTX"));
    EXPECT_EQ(t.status(), Status::IndexMismatch);
    ASSERT_TRUE(t.openIndex(dir / "PARTNAME.NTX", true)) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(1));
    EXPECT_TRUE(t.seek("Zzz"));
    EXPECT_EQ(t.recNo(), 51u);
}

TEST(Damage, IndexPagesWithBadPointers) {
    TempDir dir;
    dir.copyRef({"PARTS.DBF", "PARTS.DBT", "PARTNAME.NTX"});
    // Root at 0xC00: its first slot's child pointer out of the file.
    patch(dir / "PARTNAME.NTX", 0xC00 + 96, std::string("\x00\x00\x10\x00", 4));
    Table t;
    ASSERT_TRUE(t.open(dir / "PARTS.DBF", Share::Exclusive));
    if (t.openIndex(dir / "PARTNAME.NTX")) {
        t.goTop();
        EXPECT_EQ(t.status(), Status::IndexMismatch);
        EXPECT_NE(t.lastError().find("damaged"), std::string::npos) << t.lastError();
    } else {
        EXPECT_EQ(t.status(), Status::IndexMismatch);
    }
}

// One changed byte in an index page: walks in both directions end with the
// error instead of spinning on one record, and the index can be rebuilt.
TEST(Damage, DamagedPageEndsTheWalk) {
    TempDir dir;
    dir.copyFault("dbf-index-endless-walk", {"PARTS.DBF", "PARTS.DBT", "PARTNAME.NTX"});
    SwitchGuard g;
    setDeletedHidden(true);
    Table t;
    ASSERT_TRUE(t.open(dir / "PARTS.DBF", Share::Shared));
    ASSERT_TRUE(t.openIndex(dir / "PARTNAME.NTX")) << t.lastError();
    int steps = 0;
    // The step that meets the damage answers false.
    bool stepped = true;
    for (t.goTop(); !t.eof() && steps < 1000; stepped = t.skip()) ++steps;
    EXPECT_LT(steps, 1000);
    EXPECT_FALSE(stepped);
    EXPECT_EQ(t.status(), Status::IndexMismatch);
    EXPECT_EQ(t.cause(), Cause::IndexDamaged) << t.lastError();
    EXPECT_EQ(t.damagedIndex(), 1);
    steps = 0;
    stepped = true;
    for (t.goBottom(); !t.bof() && steps < 1000; stepped = t.skip(-1)) ++steps;
    EXPECT_LT(steps, 1000);
    EXPECT_FALSE(stepped);
    EXPECT_EQ(t.cause(), Cause::IndexDamaged);
    ASSERT_TRUE(t.rebuildIndex(1)) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
    EXPECT_EQ(walk(t).size(), 43u);
}

// What a process killed while building an index leaves: no usable header.
TEST(Damage, IndexWithoutHeader) {
    TempDir dir;
    dir.copyFault("index-headerless-after-kill", {"LEDGER.DBF", "ZEROHDR.NTX", "EMPTY.NTX"});
    for (const char* name : {"ZEROHDR.NTX", "EMPTY.NTX"}) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(indexFileValid(dir / name, &why));
        EXPECT_FALSE(why.empty());
        Table t;
        ASSERT_TRUE(t.open(dir / "LEDGER.DBF", Share::Shared));
        EXPECT_FALSE(t.openIndex(dir / name, true));
        EXPECT_EQ(t.cause(), Cause::IndexNoHeader) << t.lastError();
    }
    dir.copyRef({"LEDGNUM.NTX"});
    EXPECT_TRUE(indexFileValid(dir / "LEDGNUM.NTX"));
}

// Header fields an index must have to be read at all; each one out of its
// range makes the header damaged, the keys of a page up to a full page.
TEST(Damage, IndexHeaderFieldsOutOfRange) {
    TempDir dir;
    {
        Table t;  // key of 12: items of 20 bytes
        ASSERT_TRUE(t.create(dir / "ROWS.DBF", {{"KEY", 'C', 12, 0}}) && t.createIndex(dir / "ROWS.NTX", "KEY"));
        for (int i = 1; i <= 3; ++i) ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)));
        ASSERT_TRUE(t.commit());
    }
    const std::string good = readFile(dir / "ROWS.NTX");
    auto le16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    struct Case {
        const char* name;
        long offset;
        int value;
        bool valid;
    };
    // 45 keys of 20 bytes and their 46 offsets fill 1014 of the page's 1024 bytes.
    const Case cases[] = {
        {"as many keys as a page holds", 18, 45, true},
        {"one key more than a page holds", 18, 46, false},
        {"far more keys than a page holds", 18, 400, false},
        {"fewer than two keys", 18, 1, false},
        {"item size not key plus eight", 12, 21, false},
        {"no key", 14, 0, false},
        {"half beyond the keys", 20, 46, false},
        {"half zero", 20, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "ROWS.NTX", std::ios::binary | std::ios::trunc) << good;
        patch(dir / "ROWS.NTX", c.offset, le16(c.value));
        std::string why;
        EXPECT_EQ(indexFileValid(dir / "ROWS.NTX", &why), c.valid) << why;
        if (!c.valid) {
            EXPECT_NE(why.find("damaged index header"), std::string::npos) << why;
        }
    }
}

// An index that a change left unfinished (the mark a writer sets before the
// record) is stale however whole it looks, and is rebuilt when asked.
TEST(Damage, IndexLeftUnfinishedByAKeyChange) {
    TempDir dir;
    dir.copyFault("index-stale-after-update", {"LEDGER.DBF", "LEDGNUM.NTX"});
    patch(dir / "LEDGNUM.NTX", 1023, std::string("\x01", 1));
    Table t;
    ASSERT_TRUE(t.open(dir / "LEDGER.DBF", Share::Shared));
    EXPECT_FALSE(t.openIndex(dir / "LEDGNUM.NTX"));
    EXPECT_EQ(t.cause(), Cause::IndexStale) << t.lastError();
    ASSERT_TRUE(t.openIndex(dir / "LEDGNUM.NTX", true)) << t.lastError();
    EXPECT_TRUE(t.seek(99999.99));
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_TRUE(t.verifyIndex(1));
}

// A rebuild killed after it cleared the header leaves the key behind: for
// every key length an index may have, a rebuild asked for builds it again.
TEST(Damage, HeaderClearedByAStoppedRebuildIsBuiltAgain) {
    for (int length : {1, 250}) {
        SCOPED_TRACE(length);
        TempDir dir;
        const std::string key(static_cast<std::size_t>(length), 'K');
        {
            Table t;
            ASSERT_TRUE(t.create(dir / "KEYS.DBF", {{"KEY", 'C', length, 0}})) << t.lastError();
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("KEY", key));
            ASSERT_TRUE(t.commit());
            ASSERT_TRUE(t.createIndex(dir / "KEYS.NTX", "KEY")) << t.lastError();
        }
        patch(dir / "KEYS.NTX", 0, std::string("\x00\x00", 2));
        Table t;
        ASSERT_TRUE(t.open(dir / "KEYS.DBF", Share::Exclusive));
        EXPECT_FALSE(t.openIndex(dir / "KEYS.NTX"));
        ASSERT_TRUE(t.openIndex(dir / "KEYS.NTX", true)) << t.lastError();
        EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
        EXPECT_TRUE(t.seek(key));
        EXPECT_EQ(t.recNo(), 1u);
    }
}

// Whole records after the header's count (a writer stopped before the
// count) are reported and kept: a writable open counts them in, PACK keeps
// them; a read-only open leaves the file alone.
TEST(Damage, RecordsAfterTheCountAreKept) {
    TempDir dir;
    dir.copyRef({"LEDGER.DBF"});
    patch(dir / "LEDGER.DBF", 4, std::string("\x25\x00\x00\x00", 4));  // 37 of 40
    Table t;
    ASSERT_TRUE(t.open(dir / "LEDGER.DBF", Share::Shared, std::nullopt, true));
    EXPECT_EQ(t.uncountedRecords(), 3u);
    EXPECT_EQ(t.lastRec(), 37u);
    t.close();
    ASSERT_TRUE(t.open(dir / "LEDGER.DBF", Share::Exclusive));
    EXPECT_EQ(t.uncountedRecords(), 3u);
    EXPECT_EQ(t.lastRec(), 40u);
    std::uint32_t deleted = 0;
    for (std::uint32_t r = 1; r <= 40; ++r) deleted += t.goTo(r) && t.deleted();
    ASSERT_TRUE(t.pack()) << t.lastError();
    EXPECT_EQ(t.lastRec(), 40u - deleted);
    t.close();
    ASSERT_TRUE(t.open(dir / "LEDGER.DBF", Share::Shared));
    EXPECT_EQ(t.uncountedRecords(), 0u);
    EXPECT_EQ(t.lastRec(), 40u - deleted);
}

// Random byte damage in tables and indexes: any answer but a crash.
TEST(Damage, RandomCorruptionNeverCrashes) {
    std::mt19937 rng(4711);
    const std::string ntx = readFile(kRef + "/PLANT_EG.EX1");
    const std::string dbf = readFile(kRef + "/PARTS.DBF");
    TempDir dir;
    dir.copyRef({"PLANT_EG.TDB", "PLANT_EG.DBT", "PARTS.DBT"});
    SwitchGuard g;
    for (int round = 0; round < 60; ++round) {
        std::string n = ntx, d = dbf;
        for (int i = 0; i < 20; ++i) n[rng() % n.size()] = static_cast<char>(rng());
        for (int i = 0; i < 3; ++i) d[rng() % 400] = static_cast<char>(rng());
        std::ofstream(dir / "PLANT_EG.EX1", std::ios::binary | std::ios::trunc) << n;
        std::ofstream(dir / "PARTS.DBF", std::ios::binary | std::ios::trunc) << d;
        setDeletedHidden(round % 2 == 0);
        Table t;
        ASSERT_TRUE(t.open(dir / "PLANT_EG.TDB", Share::Exclusive));
        if (t.openIndex(dir / "PLANT_EG.EX1")) {
            int steps = 0;
            for (t.goTop(); !t.eof() && t.status() == Status::Ok && steps < 5000; t.skip()) ++steps;
            t.seek("S12");
            t.goBottom();
            t.skip(-3);
            t.goTo(7);
            EXPECT_TRUE(t.putString("SEEK2", "X"));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        if (t.open(dir / "PARTS.DBF", Share::Shared))
            for (t.goTop(); !t.eof() && t.status() == Status::Ok; t.skip()) t.getMemo(7);
    }
}

}  // namespace
}  // namespace tamo::dbf::testing
