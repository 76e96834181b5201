// Header counters of shared files (the table's record count, each index's
// update counter) kept in a mapped first page where the file system lets
// every process see it through one page cache, with pread/pwrite elsewhere:
// which files map, and handles and processes on either path seeing each
// other's changes at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/dbf/io.h"
#include "platform/dbf/tests/test_util.h"
#include "testsupport/forklimit.h"

namespace tamo::dbf::testing {
namespace {

using detail::fileSystemType;
using detail::HeaderMap;
using detail::mapsSharePageCache;
using detail::setHeaderMapping;

const Structure kRows = {{"KEY", 'C', 12, 0}, {"NUM", 'N', 8, 0}, {"TEXT", 'M', 10, 0}};

void makeRows(const TempDir& dir, int records) {
    Table t;
    ASSERT_TRUE(t.create(dir / "ROWS.DBF", kRows)) << t.lastError();
    ASSERT_TRUE(t.createIndex(dir / "ROWKEY.NTX", "KEY"));
    ASSERT_TRUE(t.createIndex(dir / "ROWNUM.NTX", "STR(NUM,8)+KEY"));
    for (int i = 1; i <= records; ++i)
        ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) && t.putNumber(2, i));
    ASSERT_TRUE(t.commit());
}

bool openRows(Table& t, const TempDir& dir, bool maps, Share share = Share::Shared, bool readOnly = false) {
    setHeaderMapping(maps);
    const bool good = t.open(dir / "ROWS.DBF", share, std::nullopt, readOnly) && t.openIndex(dir / "ROWKEY.NTX") &&
                      t.openIndex(dir / "ROWNUM.NTX");
    setHeaderMapping(true);
    return good;
}

// Whether files in this folder can be mapped (a handle open for writing).
bool folderMaps(const TempDir& dir, bool writable = true) {
    const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool maps = fd >= 0 && mapsSharePageCache(fileSystemType(fd), writable);
    if (fd >= 0) ::close(fd);
    return maps;
}

// The record count as the file holds it now, read past every handle.
std::uint32_t countOnDisk(const std::string& path) {
    const std::string b = readFile(path);
    if (b.size() < 8) return 0xFFFFFFFFu;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(b[4 + static_cast<std::size_t>(i)]);
    return n;
}

TEST(HeaderMapping, OnlyFileSystemsWithOnePageCacheForEveryProcessQualify) {
    struct Case {
        const char* name;
        unsigned long type;
        bool writable;
        bool maps;
    };
    const Case cases[] = {
        {"ext4", 0xEF53UL, true, true},
        {"ext4, read-only handle", 0xEF53UL, false, true},
        {"xfs", 0x58465342UL, true, true},
        {"btrfs", 0x9123683EUL, true, true},
        {"tmpfs", 0x01021994UL, true, true},
        {"f2fs", 0xF2F52010UL, true, true},
        {"overlayfs, handle open for writing", 0x794C7630UL, true, true},
        {"overlayfs, read-only handle", 0x794C7630UL, false, false},
        {"NFS", 0x6969UL, true, false},
        {"SMB", 0x517BUL, true, false},
        {"CIFS", 0xFF534D42UL, true, false},
        {"SMB2", 0xFE534D42UL, true, false},
        {"FUSE", 0x65735546UL, true, false},
        {"9p", 0x01021997UL, true, false},
        {"unknown (fstatfs failed)", 0UL, true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(mapsSharePageCache(c.type, c.writable), c.maps) << c.name;
}

// Shared handles map the table's and each index's header, an exclusive one
// the table's only (its indexes write their headers seldom); a handle open
// for writing maps the memo file's header too. With the mapping switched
// off, or where the folder does not qualify, none. Every mapping ends with
// its handle.
TEST(HeaderMapping, WhichHandlesMapTheirHeaders) {
    TempDir dir;
    makeRows(dir, 5);
    const std::size_t rw = folderMaps(dir, true) ? 1 : 0, ro = folderMaps(dir, false) ? 1 : 0;
    struct Case {
        const char* name;
        Share share;
        bool readOnly;
        bool maps;
        std::size_t mappings;
    };
    const Case cases[] = {
        {"shared", Share::Shared, false, true, 4 * rw},
        {"shared, read-only", Share::Shared, true, true, 3 * ro},
        {"exclusive", Share::Exclusive, false, true, 2 * rw},
        {"shared, mapping off", Share::Shared, false, false, 0},
        {"exclusive, mapping off", Share::Exclusive, false, false, 0},
    };
    const std::size_t before = HeaderMap::live();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        ASSERT_TRUE(openRows(t, dir, c.maps, c.share, c.readOnly)) << t.lastError();
        EXPECT_EQ(HeaderMap::live() - before, c.mappings);
        EXPECT_EQ(t.lastRec(), 5u);
        EXPECT_TRUE(t.seek("R4"));
        t.close();
        EXPECT_EQ(HeaderMap::live(), before);
    }
}

// An exclusive handle without a mapping writes the record count when its run
// ends, not after every record: then the file counts every record appended,
// as another program reading it finds, and nothing is left for an open to
// take in. Through a mapping the count is on disk after each record.
TEST(HeaderMapping, AnExclusiveRunEndsWithEveryAppendedRecordCounted) {
    struct Case {
        const char* name;
        bool maps;
        bool byFlush;  // else by close
    };
    for (const Case& c : {Case{"mapped, flush", true, true}, Case{"mapped, close", true, false},
                          Case{"unmapped, flush", false, true}, Case{"unmapped, close", false, false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makeRows(dir, 5);
        {
            Table t;
            ASSERT_TRUE(openRows(t, dir, c.maps, Share::Exclusive)) << t.lastError();
            for (int i = 6; i <= 40; ++i)
                ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) && t.putMemo(3, "text") &&
                            t.commit());
            if (c.maps) {
                EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), 40u);
            }
            if (c.byFlush) {
                ASSERT_TRUE(t.flush()) << t.lastError();
                EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), 40u);
                // The run goes on after the flush, and its end counts again.
                ASSERT_TRUE(t.appendBlank() && t.putString(1, "R41") && t.commit());
                ASSERT_TRUE(t.flush()) << t.lastError();
                EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), 41u);
            }
        }
        const std::uint32_t want = c.byFlush ? 41u : 40u;
        EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), want);
        Table t;
        ASSERT_TRUE(openRows(t, dir, true, Share::Shared, true)) << t.lastError();
        EXPECT_EQ(t.uncountedRecords(), 0u);
        EXPECT_EQ(t.lastRec(), want);
        EXPECT_TRUE(t.seek("R40"));
        EXPECT_EQ(t.getMemo(3), "text");
    }
}

// Two handles on one table, each mapped or not: appends, key changes and a
// rebuilt index of one are seen by the other at once, whichever path each
// takes (other engines read and write these fields with pread/pwrite).
TEST(HeaderMapping, HandlesOnEitherPathSeeEachOthersChanges) {
    for (int paths = 0; paths < 4; ++paths) {
        const bool aMaps = (paths & 1) != 0, bMaps = (paths & 2) != 0;
        SCOPED_TRACE(std::string("a ") + (aMaps ? "mapped" : "pread/pwrite") + ", b " +
                     (bMaps ? "mapped" : "pread/pwrite"));
        TempDir dir;
        makeRows(dir, 40);
        Table a, b;
        ASSERT_TRUE(openRows(a, dir, aMaps)) << a.lastError();
        ASSERT_TRUE(openRows(b, dir, bMaps)) << b.lastError();
        ASSERT_TRUE(b.seek("R20"));    // b caches the tree
        for (int i = 0; i < 300; ++i)  // enough to split pages under b's feet
            ASSERT_TRUE(a.appendBlank() && a.putString(1, "A" + std::to_string(i)) && a.putNumber(2, i));
        ASSERT_TRUE(a.commit());
        EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), 340u);
        EXPECT_EQ(b.lastRec(), 340u);
        EXPECT_TRUE(b.seek("A299"));
        EXPECT_EQ(b.recNo(), 340u);
        ASSERT_TRUE(b.appendBlank() && b.putString(1, "B1") && b.putNumber(2, 7) && b.commit());
        b.unlock();
        EXPECT_EQ(a.lastRec(), 341u);
        ASSERT_TRUE(a.seek("B1"));
        EXPECT_EQ(a.recNo(), 341u);
        ASSERT_TRUE(a.rlock());
        ASSERT_TRUE(a.putString(1, "MOVED") && a.commit());
        a.unlock();
        EXPECT_FALSE(b.seek("B1"));
        EXPECT_TRUE(b.seek("MOVED"));
        EXPECT_EQ(b.recNo(), 341u);
        // A rebuild empties the index file under b's mapping of its header.
        ASSERT_TRUE(a.rebuildIndex(1)) << a.lastError();
        EXPECT_TRUE(b.seek("A150"));
        EXPECT_EQ(b.recNo(), 191u);
        ASSERT_TRUE(b.appendBlank() && b.putString(1, "B2") && b.commit());
        b.unlock();
        EXPECT_TRUE(a.seek("B2"));
        EXPECT_EQ(a.recNo(), 342u);
        a.close();
        b.close();
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
        ASSERT_TRUE(t.openIndex(dir / "ROWKEY.NTX") && t.openIndex(dir / "ROWNUM.NTX"));
        EXPECT_EQ(t.lastRec(), 342u);
        EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
        EXPECT_TRUE(t.verifyIndex(2)) << t.lastError();
    }
}

// The same between processes: a child on one path appends while the parent
// on the other reads, and the other way round.
TEST(HeaderMapping, ProcessesOnEitherPathSeeEachOthersAppends) {
    for (const bool parentMaps : {true, false}) {
        SCOPED_TRACE(parentMaps ? "parent mapped, child pread/pwrite" : "parent pread/pwrite, child mapped");
        TempDir dir;
        makeRows(dir, 10);
        int toChild[2], toParent[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(toParent), 0);
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Table t;
            bool good = openRows(t, dir, !parentMaps);
            for (int i = 0; i < 100 && good; ++i)
                good = t.appendBlank() && t.putString(1, "C" + std::to_string(i)) && t.putMemo(3, "child");
            good = good && t.commit();
            t.unlock();
            char c = good ? 'a' : 'e';
            good = ::write(toParent[1], &c, 1) == 1 && ::read(toChild[0], &c, 1) == 1;
            // The parent appended one record meanwhile.
            good = good && t.lastRec() == 111 && t.seek("P1") && t.recNo() == 111 && t.getMemo(3) == "parent";
            _exit(good ? 0 : 1);
        }
        Table t;
        ASSERT_TRUE(openRows(t, dir, parentMaps)) << t.lastError();
        char c = 0;
        ASSERT_EQ(::read(toParent[0], &c, 1), 1);
        EXPECT_EQ(c, 'a');
        EXPECT_EQ(t.lastRec(), 110u);
        EXPECT_TRUE(t.seek("C99"));
        EXPECT_EQ(t.recNo(), 110u);
        EXPECT_EQ(t.getMemo(3), "child");
        EXPECT_TRUE(t.appendBlank() && t.putString(1, "P1") && t.putMemo(3, "parent") && t.commit());
        t.unlock();
        EXPECT_EQ(::write(toChild[1], &c, 1), 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
        EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
    }
}

// A rebuild stopped half way (here the rebuilding process may not write
// past the header page) leaves that page in place, cleared: a handle of
// another process with the index mapped gets an error, never a fault, and
// the index reads as one without a header until it is made again.
TEST(HeaderMapping, RebuildStoppedHalfWayKeepsTheHeaderPage) {
    TempDir dir;
    makeRows(dir, 500);
    Table watcher;
    ASSERT_TRUE(openRows(watcher, dir, true)) << watcher.lastError();
    ASSERT_TRUE(watcher.seek("R250"));
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        Table t;
        const bool opened = openRows(t, dir, true) && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        _exit(opened && !t.rebuildIndex(1) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "ROWKEY.NTX"), 1024u);
    EXPECT_FALSE(watcher.seek("R250"));
    EXPECT_EQ(watcher.status(), Status::IndexMismatch);
    EXPECT_EQ(watcher.cause(), Cause::IndexDamaged) << watcher.lastError();
    watcher.close();
    Table t;
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared));
    EXPECT_FALSE(t.openIndex(dir / "ROWKEY.NTX"));
    EXPECT_EQ(t.cause(), Cause::IndexNoHeader) << t.lastError();
    ASSERT_TRUE(t.createIndex(dir / "ROWKEY.NTX", "KEY")) << t.lastError();
    EXPECT_TRUE(t.seek("R250"));
    EXPECT_EQ(t.recNo(), 250u);
}

// PACK writes the table anew and swaps it in: the handle maps the new file
// (what it stores reaches the file under the table's name), never keeps the
// replaced one, and ZAP's shorter file keeps its header page.
TEST(HeaderMapping, PackAndZapKeepTheMappingOnTheTablesFile) {
    TempDir dir;
    makeRows(dir, 20);
    const std::size_t before = HeaderMap::live();
    Table t;
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
    ASSERT_TRUE(t.openIndex(dir / "ROWKEY.NTX"));
    const std::size_t open = HeaderMap::live();
    t.setOrder(0);
    for (std::uint32_t r = 1; r <= 20; r += 2) ASSERT_TRUE(t.goTo(r) && t.deleteRecord());
    ASSERT_TRUE(t.pack()) << t.lastError();
    EXPECT_EQ(HeaderMap::live(), open);
    EXPECT_EQ(readFile("/proc/self/maps").find("ROWS.DBF (deleted)"), std::string::npos);
    EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), 10u);
    ASSERT_TRUE(t.appendBlank() && t.putString(1, "AFTER") && t.commit());
    EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), 11u);
    ASSERT_TRUE(t.zap());
    EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), 0u);
    ASSERT_TRUE(t.appendBlank() && t.putString(1, "FIRST") && t.commit());
    EXPECT_EQ(countOnDisk(dir / "ROWS.DBF"), 1u);
    t.close();
    EXPECT_EQ(HeaderMap::live(), before);
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared));
    ASSERT_TRUE(t.openIndex(dir / "ROWKEY.NTX"));
    EXPECT_EQ(t.lastRec(), 1u);
    EXPECT_TRUE(t.seek("FIRST"));
    const std::string bytes = readFile(dir / "ROWS.DBF");
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(t.headerLength() + t.recordLength() + 1));
}

}  // namespace
}  // namespace tamo::dbf::testing
