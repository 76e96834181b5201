// The record write hook (told of every record before it goes to the file)
// and putting a kept index file back under handles that hold it open.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/dbf/tests/test_util.h"

namespace tamo::dbf {
namespace {

using testing::TempDir;

struct Told {
    std::uint32_t recno;
    std::optional<std::string> before;
    std::string after;
};

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void makeTable(const std::string& path, const std::string& index) {
    Table t;
    ASSERT_TRUE(t.create(path, {{"NAME", 'C', 6, 0}}));
    ASSERT_TRUE(t.createIndex(index, "NAME"));
    for (const char* n : {"ann", "bob"}) {
        ASSERT_TRUE(t.appendBlank() && t.putString("NAME", n) && t.commit());
    }
}

std::string rec(const std::string& name) {
    std::string r = " " + name;
    r.resize(7, ' ');
    return r;
}

// Each record write of a shared handle is told first, with the bytes the
// file held (none for an added record) and the bytes written.
TEST(WriteHook, EveryRecordWriteIsToldBeforeItGoesOut) {
    TempDir dir;
    makeTable(dir / "T.DBF", dir / "T.NTX");
    Table t;
    ASSERT_TRUE(t.open(dir / "T.DBF", Share::Shared) && t.openIndex(dir / "T.NTX"));
    std::vector<Told> told;
    t.setRecordWriteHook([&](std::uint32_t n, std::optional<std::string_view> before, std::string_view after) {
        told.push_back(
            {n, before ? std::optional<std::string>(std::string(*before)) : std::nullopt, std::string(after)});
        return true;
    });
    ASSERT_TRUE(t.goTo(2) && t.rlock() && t.putString("NAME", "bea") && t.commit());
    ASSERT_TRUE(t.appendBlank() && t.putString("NAME", "cid") && t.commit());
    // A second append merges the record before with the blank one behind it.
    ASSERT_TRUE(t.appendBlank() && t.putString("NAME", "dan") && t.appendBlank() && t.putString("NAME", "eve") &&
                t.commit());
    t.unlock();
    ASSERT_GE(told.size(), 6u);
    EXPECT_EQ(told[0].recno, 2u);
    EXPECT_EQ(told[0].before, rec("bob"));
    EXPECT_EQ(told[0].after, rec("bea"));
    EXPECT_EQ(told[1].recno, 3u);
    EXPECT_EQ(told[1].before, std::nullopt);
    EXPECT_EQ(told[1].after, rec(""));
    EXPECT_EQ(told[2].recno, 3u);
    EXPECT_EQ(told[2].after, rec("cid"));
    // The last record told of each number is what the file holds.
    Table fresh;
    ASSERT_TRUE(fresh.open(dir / "T.DBF", Share::Shared));
    for (std::uint32_t r = 1; r <= fresh.lastRec(); ++r) {
        ASSERT_TRUE(fresh.goTo(r));
        std::optional<std::string> last;
        for (const Told& x : told)
            if (x.recno == r) last = x.after;
        if (r >= 2) {
            EXPECT_EQ(last, fresh.rawRecord()) << r;
        }
    }
}

// False from the hook: the write fails and the file keeps its bytes.
TEST(WriteHook, AWriteTheHookRefusesIsNotMade) {
    TempDir dir;
    makeTable(dir / "T.DBF", dir / "T.NTX");
    const std::string before = bytesOf(dir / "T.DBF");
    Table t;
    ASSERT_TRUE(t.open(dir / "T.DBF", Share::Shared) && t.openIndex(dir / "T.NTX"));
    t.setRecordWriteHook([](std::uint32_t, std::optional<std::string_view>, std::string_view) { return false; });
    ASSERT_TRUE(t.goTo(1) && t.rlock() && t.putString("NAME", "amy"));
    EXPECT_FALSE(t.commit());
    EXPECT_FALSE(t.appendBlank());
    // The record stays in the buffer, to be written again: the hook refuses
    // that too.
    t.close();
    EXPECT_EQ(bytesOf(dir / "T.DBF"), before);
}

// A kept index put back: a handle open across it reads the index anew (its
// update counter moved on), and the file holds the kept pages.
TEST(WriteHook, AnIndexPutBackIsReadAnewByHandlesHoldingItOpen) {
    TempDir dir;
    makeTable(dir / "T.DBF", dir / "T.NTX");
    const std::string table = bytesOf(dir / "T.DBF"), index = bytesOf(dir / "T.NTX");
    Table theirs, mine;
    ASSERT_TRUE(theirs.open(dir / "T.DBF", Share::Shared) && theirs.openIndex(dir / "T.NTX"));
    ASSERT_TRUE(mine.open(dir / "T.DBF", Share::Shared) && mine.openIndex(dir / "T.NTX"));
    ASSERT_TRUE(mine.appendBlank() && mine.putString("NAME", "cid") && mine.commit());
    mine.unlock();
    EXPECT_TRUE(theirs.seek("cid") && theirs.recNo() == 3u);
    {
        std::ofstream out(dir / "T.DBF", std::ios::binary | std::ios::in);
        out << table;
    }
    ASSERT_TRUE(::truncate((dir / "T.DBF").c_str(), static_cast<off_t>(table.size())) == 0);
    ASSERT_TRUE(restoreIndexFile(dir / "T.NTX", index));
    // One more change after the put back: had the counter gone back, it
    // would now read as the one `theirs` saw last, and `theirs` would go on
    // with its cached pages.
    ASSERT_TRUE(mine.appendBlank() && mine.putString("NAME", "dan") && mine.commit());
    mine.unlock();
    EXPECT_TRUE(theirs.seek("dan") && theirs.recNo() == 3u);
    EXPECT_FALSE(theirs.seek("cid"));
    EXPECT_TRUE(theirs.seek("ann") && theirs.recNo() == 1u);
    EXPECT_TRUE(theirs.verifyIndex(1));
    ASSERT_TRUE(restoreIndexFile(dir / "T.NTX", index));
    // The counter is the only difference from the kept file.
    const std::string now = bytesOf(dir / "T.NTX");
    ASSERT_EQ(now.size(), index.size());
    EXPECT_NE(now.substr(2, 2), index.substr(2, 2));
    EXPECT_EQ(now.substr(4), index.substr(4));
    // Not an index: refused, nothing written.
    EXPECT_FALSE(restoreIndexFile(dir / "T.NTX", std::string(2048, 'x')));
    EXPECT_EQ(bytesOf(dir / "T.NTX"), now);
}

}  // namespace
}  // namespace tamo::dbf
