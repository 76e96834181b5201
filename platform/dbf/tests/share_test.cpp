// Shared use: open modes, record and file locks between processes,
// concurrent appends, and tables left behind by a killed process.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dbf/io.h"
#include "platform/dbf/tests/test_util.h"
#include "testsupport/forklimit.h"

namespace tamo::dbf::testing {
namespace {

const Structure kItems = {{"KEY", 'C', 12, 0}, {"NUM", 'N', 8, 0}, {"TEXT", 'M', 10, 0}};

void makeItems(const TempDir& dir, int records) {
    Table t;
    ASSERT_TRUE(t.create(dir / "ITEMS.DBF", kItems)) << t.lastError();
    ASSERT_TRUE(t.createIndex(dir / "ITEMKEY.NTX", "KEY"));
    ASSERT_TRUE(t.createIndex(dir / "ITEMNUM.NTX", "STR(NUM,8)+KEY"));
    for (int i = 1; i <= records; ++i) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString(1, "R" + std::to_string(i)));
        EXPECT_TRUE(t.putNumber(2, i));
    }
}

// A one-byte message channel between parent and child.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (::pipe(fd) != 0) fd[0] = fd[1] = -1;
    }
    ~Pipe() {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    void send(char c) const { (void)!::write(fd[1], &c, 1); }
    char receive() const {
        char c = 0;
        return ::read(fd[0], &c, 1) == 1 ? c : '\0';
    }
};

int waitChild(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another station in a child process: the items table opened shared with
// both indexes, then `work(table, stop)` until the test sends SIGTERM (stop
// turns 1). The child's exit status is 0 when the table opened and the work
// held. Answers the child and what it sent once the table was open ('s'
// opened, 'e' not): the test goes on only then.
template <class Work>
std::pair<pid_t, char> startStation(const TempDir& dir, Work work) {
    Pipe started;
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        Table t;
        const bool good = t.open(dir / "ITEMS.DBF", Share::Shared) && t.openIndex(dir / "ITEMKEY.NTX") &&
                          t.openIndex(dir / "ITEMNUM.NTX");
        static volatile sig_atomic_t stop = 0;
        ::signal(SIGTERM, [](int) { stop = 1; });
        started.send(good ? 's' : 'e');
        const bool held = good && work(t, stop);
        t.close();
        _exit(held ? 0 : 1);
    }
    return {pid, pid > 0 ? started.receive() : '\0'};
}

TEST(OpenModes, ExclusiveFailsWhileAnyHandleHasTheTableOpen) {
    TempDir dir;
    makeItems(dir, 3);
    Table a, b, c;
    ASSERT_TRUE(a.open(dir / "ITEMS.DBF", Share::Shared));
    EXPECT_FALSE(b.open(dir / "ITEMS.DBF", Share::Exclusive));
    EXPECT_EQ(b.status(), Status::Locked);
    EXPECT_TRUE(b.open(dir / "ITEMS.DBF", Share::Shared));
    b.close();
    a.close();
    ASSERT_TRUE(b.open(dir / "ITEMS.DBF", Share::Exclusive));
    EXPECT_FALSE(c.open(dir / "ITEMS.DBF", Share::Shared));
    EXPECT_EQ(c.status(), Status::Locked);
    EXPECT_FALSE(c.create(dir / "ITEMS.DBF", kItems));  // in use: not replaced
    EXPECT_EQ(b.lastRec(), 3u);
    // Read-only handles count as users too.
    b.close();
    ASSERT_TRUE(c.open(dir / "ITEMS.DBF", Share::Shared, std::nullopt, true));
    EXPECT_FALSE(b.open(dir / "ITEMS.DBF", Share::Exclusive));
    EXPECT_FALSE(c.appendBlank());
    EXPECT_EQ(c.status(), Status::ReadOnly);
}

// A program started without standard input (the CAD side starts ours so)
// opens its first table on descriptor 0: that handle is as shared as any
// other and sees the records another handle appends.
TEST(OpenModes, ATableOnDescriptorZeroSeesOtherHandlesAppends) {
    TempDir dir;
    makeItems(dir, 3);
    // Standard input back once the table is closed (destroyed before it).
    struct Stdin {
        int saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);  // -1: there was none
        ~Stdin() {
            if (saved < 0) return;
            (void)::dup2(saved, 0);
            ::close(saved);
        }
    } stdinBack;
    ::close(0);
    Table a;
    ASSERT_TRUE(a.open(dir / "ITEMS.DBF", Share::Shared)) << a.lastError();
    ASSERT_NE(::fcntl(0, F_GETFD), -1) << "the table did not get descriptor 0";
    EXPECT_EQ(a.lastRec(), 3u);
    Table b;
    ASSERT_TRUE(b.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(b.appendBlank() && b.commit()) << b.lastError();
    EXPECT_EQ(a.lastRec(), 4u);
    EXPECT_TRUE(a.goTo(4)) << a.lastError();
    // Its locks are let go as any handle's are.
    ASSERT_TRUE(a.rlock(2)) << a.lastError();
    EXPECT_FALSE(b.rlock(2));
    a.unlock();
    EXPECT_TRUE(b.rlock(2)) << b.lastError();
}

// Another xBase program on this host holds the whole file with flock():
// exclusive opens on either side fail while the other has the table open.
TEST(OpenModes, WholeFileLocksOfOtherPrograms) {
    TempDir dir;
    makeItems(dir, 3);
    const std::string file = dir / "ITEMS.DBF";
    int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    Table t;
    EXPECT_FALSE(t.open(file, Share::Exclusive));
    EXPECT_EQ(t.cause(), Cause::InUse);
    EXPECT_TRUE(t.open(file, Share::Shared)) << t.lastError();
    t.close();
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(t.open(file, Share::Shared));
    ASSERT_EQ(::flock(other, LOCK_UN), 0);
    ASSERT_TRUE(t.open(file, Share::Exclusive));
    EXPECT_NE(::flock(other, LOCK_SH | LOCK_NB), 0);
    t.close();
    ASSERT_TRUE(t.open(file, Share::Shared));
    EXPECT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

// Opens while another process appends: the size is never read before the
// count it has to cover, so no open reports a truncated table.
TEST(OpenModes, OpensDuringAppendsNeverSeeATruncatedTable) {
    TempDir dir;
    {
        Table t;
        ASSERT_TRUE(t.create(dir / "LOG.DBF", {{"N", 'N', 8, 0}}, Share::Shared));
    }
    Pipe started;
    pid_t pid = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Table t;
        bool good = t.open(dir / "LOG.DBF", Share::Shared);
        started.send(good ? 's' : 'e');
        for (int i = 0; good; ++i) good = t.appendBlank() && t.putNumber(1, i) && t.commit();
        _exit(1);
    }
    ASSERT_EQ(started.receive(), 's');
    int failures = 0;
    std::string first;
    for (int i = 0; i < 10000; ++i) {
        Table t;
        if (!t.open(dir / "LOG.DBF", Share::Shared)) {
            if (first.empty()) first = t.lastError();
            ++failures;
        } else {
            EXPECT_EQ(t.uncountedRecords(), 0u);
        }
    }
    ::kill(pid, SIGKILL);
    waitChild(pid);
    EXPECT_EQ(failures, 0) << first;
    Table t;
    ASSERT_TRUE(t.open(dir / "LOG.DBF", Share::Shared));
    EXPECT_GT(t.lastRec(), 0u);
}

// Opens while another process keeps changing the last record's keys: the
// check of the last key sees record and index under the index lock, so no
// open finds a current index stale (a shared open would rebuild it under the
// other workstation).
TEST(OpenModes, OpensDuringKeyChangesNeverFindAnIndexStale) {
    TempDir dir;
    makeItems(dir, 3);
    Pipe started;
    pid_t pid = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Table t;
        bool good = t.open(dir / "ITEMS.DBF", Share::Shared) && t.openIndex(dir / "ITEMKEY.NTX") &&
                    t.openIndex(dir / "ITEMNUM.NTX");
        static volatile sig_atomic_t stop = 0;
        ::signal(SIGTERM, [](int) { stop = 1; });
        started.send(good ? 's' : 'e');
        for (int i = 0; good && !stop; ++i) {
            good = t.goTo(3) && t.rlock() && t.putString(1, i % 2 ? "R3" : "Q3") && t.putNumber(2, i % 7) && t.commit();
            t.unlock();
        }
        t.close();
        _exit(good ? 0 : 1);
    }
    ASSERT_EQ(started.receive(), 's');
    int failures = 0;
    std::string first;
    for (int i = 0; i < 10000; ++i) {
        Table t;
        if (!(t.open(dir / "ITEMS.DBF", Share::Shared) && t.openIndex(dir / "ITEMKEY.NTX") &&
              t.openIndex(dir / "ITEMNUM.NTX"))) {
            if (first.empty()) first = t.lastError();
            ++failures;
        }
    }
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitChild(pid), 0);
    EXPECT_EQ(failures, 0) << first;
    // Both indexes still hold every record as it is.
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(t.openIndex(dir / "ITEMKEY.NTX")) << t.lastError();
    ASSERT_TRUE(t.openIndex(dir / "ITEMNUM.NTX")) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(1));
    EXPECT_TRUE(t.verifyIndex(2));
}

// The handle knows every record it holds, whatever the order it took them
// in (a table locked row by row takes them in record order), and another
// handle cannot take them; an append lets them go.
TEST(Locks, HeldRecordsAreKnownInAnyOrderTheyWereTaken) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> taken;
    };
    const Case cases[] = {
        {"record order", {2, 5, 9, 12}},
        {"backwards", {12, 9, 5, 2}},
        {"mixed", {5, 2, 12, 9}},
        {"one taken twice", {2, 5, 5, 9, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makeItems(dir, 12);
        Table t, other;
        ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Shared));
        ASSERT_TRUE(other.open(dir / "ITEMS.DBF", Share::Shared));
        for (const std::uint32_t r : c.taken) EXPECT_TRUE(t.rlock(r)) << r;
        for (std::uint32_t r = 1; r <= 12; ++r) {
            const bool held = r == 2 || r == 5 || r == 9 || r == 12;
            EXPECT_EQ(t.isLocked(r), held) << r;
            EXPECT_EQ(other.rlock(r), !held) << r;
        }
        other.unlock();
        EXPECT_TRUE(t.appendBlank());
        EXPECT_FALSE(t.isLocked(5));
        EXPECT_TRUE(t.isLocked(13));
        EXPECT_TRUE(other.rlock(5));
    }
}

TEST(Locks, RecordLocksBetweenProcesses) {
    TempDir dir;
    makeItems(dir, 5);
    Pipe toChild, toParent;
    pid_t pid = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Table t;
        bool good = t.open(dir / "ITEMS.DBF", Share::Shared) && t.goTo(3) && t.rlock() && t.rlock(5);
        t.goTop();  // locks survive navigation
        toParent.send(good ? 'L' : 'E');
        toChild.receive();
        t.goTo(3);
        EXPECT_TRUE(t.putString(1, "CHANGED"));
        t.unlock();  // writes the record, then releases
        toParent.send('U');
        toChild.receive();
        _exit(good ? 0 : 1);
    }
    ASSERT_EQ(toParent.receive(), 'L');
    Table x;
    EXPECT_FALSE(x.open(dir / "ITEMS.DBF", Share::Exclusive));  // the child has it open
    EXPECT_EQ(x.status(), Status::Locked);
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Shared));
    t.goTo(3);
    EXPECT_FALSE(t.rlock());
    EXPECT_EQ(t.status(), Status::Locked);
    EXPECT_FALSE(t.rlock(5));
    EXPECT_FALSE(t.flock());
    EXPECT_TRUE(t.rlock(4));
    EXPECT_TRUE(t.rlock(1));  // several at once
    EXPECT_TRUE(t.isLocked(4) && t.isLocked(1));
    toChild.send('u');
    ASSERT_EQ(toParent.receive(), 'U');
    EXPECT_TRUE(t.rlock(3));
    EXPECT_EQ(t.getString(1, true), "CHANGED");  // re-read after the lock
    EXPECT_TRUE(t.rlock(5));
    // An append releases the record locks and locks the new record.
    EXPECT_TRUE(t.appendBlank());
    EXPECT_FALSE(t.isLocked(3));
    EXPECT_TRUE(t.isLocked(6));
    t.unlock();
    EXPECT_TRUE(t.flock());
    toChild.send('x');
    EXPECT_EQ(waitChild(pid), 0);
}

TEST(Locks, FileLockBlocksRecordLocksOfOthers) {
    TempDir dir;
    makeItems(dir, 2);
    Table a, b;
    ASSERT_TRUE(a.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(b.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(a.flock());
    EXPECT_FALSE(b.rlock(1));
    EXPECT_EQ(b.cause(), Cause::TableLocked);  // the table is held, not the record
    a.unlock();
    EXPECT_TRUE(b.rlock(1));
    EXPECT_FALSE(a.rlock(1));
    EXPECT_EQ(a.cause(), Cause::Other);  // the record alone
    EXPECT_FALSE(a.flock());
    b.close();  // closing releases the locks
    EXPECT_TRUE(a.flock());
}

// Another station holding the whole table: an append fails as locked,
// leaves the table as it was, and works once the table is free again.
TEST(Locks, AppendUnderAnotherStationsFileLockIsRefused) {
    TempDir dir;
    makeItems(dir, 2);
    Table a, b;
    ASSERT_TRUE(a.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(b.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(a.flock());
    EXPECT_FALSE(b.appendBlank());
    EXPECT_EQ(b.status(), Status::Locked);
    EXPECT_EQ(b.lastRec(), 2u);
    EXPECT_EQ(a.lastRec(), 2u);
    // Nothing of b's attempt is left locked: a's own append takes record 3.
    EXPECT_TRUE(a.appendBlank());
    EXPECT_TRUE(a.commit());
    a.unlock();
    EXPECT_TRUE(b.appendBlank());
    EXPECT_TRUE(b.isLocked(4));
    EXPECT_TRUE(b.commit());
    b.unlock();
    EXPECT_TRUE(a.flock());
}

TEST(Locks, ConcurrentAppendsKeepTableAndIndexesWhole) {
    TempDir dir;
    makeItems(dir, 0);
    constexpr int kEach = 1000;
    Pipe go;
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        kids[k] = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(kids[k], 0);
        if (kids[k] == 0) {
            Table t;
            bool good = t.open(dir / "ITEMS.DBF", Share::Shared) && t.openIndex(dir / "ITEMKEY.NTX") &&
                        t.openIndex(dir / "ITEMNUM.NTX");
            go.receive();
            for (int i = 0; i < kEach && good; ++i) {
                good = t.appendBlank() && t.putString(1, "P" + std::to_string(k) + "-" + std::to_string(i)) &&
                       t.putNumber(2, (i * 7919) % 1000) && (i % 10 != 0 || t.putMemo(3, "memo " + std::to_string(i)));
            }
            good = good && t.commit();
            t.close();
            _exit(good ? 0 : 1);
        }
    }
    go.send('g');
    go.send('g');
    EXPECT_EQ(waitChild(kids[0]), 0);
    EXPECT_EQ(waitChild(kids[1]), 0);
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Exclusive));
    ASSERT_TRUE(t.openIndex(dir / "ITEMKEY.NTX"));
    ASSERT_TRUE(t.openIndex(dir / "ITEMNUM.NTX"));
    EXPECT_EQ(t.lastRec(), 2u * kEach);
    EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(2)) << t.lastError();
    std::set<std::string> keys;
    for (auto& [k, r] : walk(t)) keys.insert(k);
    EXPECT_EQ(keys.size(), 2u * kEach);
    EXPECT_TRUE(t.seek("P1-999"));
    t.setOrder(0);
    int memos = 0;
    for (t.goTop(); !t.eof(); t.skip()) memos += t.getMemo(3).rfind("memo ", 0) == 0;
    EXPECT_EQ(memos, 2 * kEach / 10);
}

// A shared handle writes the record it appended last together with its
// next one when nobody appended in between, else on its own: appends of two
// handles in turn, and of one handle alone, leave every record with its own
// values and keys, the first 1A after the last record, and the handle
// holding only its newest record.
TEST(Locks, AppendsInTurnWriteEachRecordWhereItBelongs) {
    TempDir dir;
    makeItems(dir, 0);
    Table a, b;
    ASSERT_TRUE(a.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(a.openIndex(dir / "ITEMKEY.NTX") && a.openIndex(dir / "ITEMNUM.NTX"));
    ASSERT_TRUE(b.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(b.openIndex(dir / "ITEMKEY.NTX") && b.openIndex(dir / "ITEMNUM.NTX"));
    // Who appends each record: runs of one handle and strict turns.
    const std::string order = "aaabababbbaab";
    for (std::size_t i = 0; i < order.size(); ++i) {
        Table& t = order[i] == 'a' ? a : b;
        ASSERT_TRUE(t.appendBlank()) << t.lastError();
        EXPECT_EQ(t.recNo(), i + 1);
        ASSERT_TRUE(t.putString(1, std::string(1, order[i]) + std::to_string(i + 1)));
        ASSERT_TRUE(t.putNumber(2, static_cast<double>(100 - i)));
        ASSERT_TRUE(t.putMemo(3, "text " + std::to_string(i + 1)));
    }
    // a's last record (12) is still in its buffer, b's (13) in b's.
    EXPECT_TRUE(a.isLocked(12));
    EXPECT_FALSE(a.isLocked(9));
    ASSERT_TRUE(a.appendBlank());  // behind b's record 13: 12 is written on its own
    EXPECT_EQ(a.recNo(), 14u);
    ASSERT_TRUE(a.putString(1, "a14") && a.putNumber(2, 87));
    ASSERT_TRUE(b.commit() && a.commit());
    a.unlock();
    b.unlock();
    a.close();
    b.close();
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Exclusive));
    ASSERT_TRUE(t.openIndex(dir / "ITEMKEY.NTX") && t.openIndex(dir / "ITEMNUM.NTX"));
    ASSERT_EQ(t.lastRec(), 14u);
    EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(2)) << t.lastError();
    const std::string who = order + "a";
    for (std::uint32_t r = 1; r <= 14; ++r) {
        ASSERT_TRUE(t.goTo(r));
        EXPECT_EQ(t.getString(1, true), std::string(1, who[r - 1]) + std::to_string(r)) << r;
        EXPECT_EQ(t.getNumber(2), 101.0 - r) << r;
        EXPECT_EQ(t.getMemo(3), r == 14 ? "" : "text " + std::to_string(r)) << r;
    }
    t.setOrder(1);
    EXPECT_TRUE(t.seek("b13"));
    EXPECT_EQ(t.recNo(), 13u);
    EXPECT_TRUE(t.seek("a12"));
    EXPECT_EQ(t.recNo(), 12u);
    const std::string bytes = readFile(dir / "ITEMS.DBF");
    const std::size_t end = static_cast<std::size_t>(t.headerLength()) +
                            14 * static_cast<std::size_t>(t.recordLength());
    ASSERT_EQ(bytes.size(), end + 1);
    EXPECT_EQ(bytes[end], '\x1A');
}

// While another station holds the append lock, a handle with a record of
// its own append still in its buffer writes it (keys and all) before it
// waits, so the other station never waits for the indexes it holds.
TEST(Locks, AppendWaitingForAnotherStationWritesItsRecordFirst) {
    TempDir dir;
    makeItems(dir, 1);
    Table a;
    ASSERT_TRUE(a.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(a.openIndex(dir / "ITEMKEY.NTX"));
    ASSERT_TRUE(a.appendBlank());
    ASSERT_TRUE(a.putString(1, "PENDING"));
    const int other = ::open((dir / "ITEMS.DBF").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 1000000000;
    fl.l_len = 1;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
    std::thread station([&] {
        // The record and its key are on disk while the append waits.
        // (Read from the files: a handle's open would wait for the lock held here.)
        bool seen = false;
        for (int i = 0; i < 500 && !seen; ++i) {
            const std::string table = readFile(dir / "ITEMS.DBF");
            seen = table.find("PENDING") != std::string::npos &&
                   readFile(dir / "ITEMKEY.NTX").find("PENDING") != std::string::npos;
            if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(seen);
        fl.l_type = F_UNLCK;
        ::fcntl(other, F_OFD_SETLK, &fl);
    });
    EXPECT_TRUE(a.appendBlank()) << a.lastError();
    station.join();
    ::close(other);
    EXPECT_EQ(a.recNo(), 3u);
    EXPECT_TRUE(a.isLocked(3));
    EXPECT_TRUE(a.commit());
    EXPECT_EQ(a.lastRec(), 3u);
    EXPECT_TRUE(a.verifyIndex(1)) << a.lastError();
}

// Shared handles take runs of memo blocks and fill them without locking the
// memo file: texts of two handles written in turn (some longer than a run)
// never overlap, and blocks left unused go back when the last one closes.
TEST(Locks, MemoBlocksOfTwoSharedHandlesNeverOverlap) {
    TempDir dir;
    makeItems(dir, 0);
    auto text = [](int i) {
        const std::size_t len = i % 37 == 5 ? 40000 : static_cast<std::size_t>((i * 97) % 1500);
        return std::string(len, static_cast<char>('a' + i % 26)) + std::to_string(i);
    };
    {
        Table a, b;
        ASSERT_TRUE(a.open(dir / "ITEMS.DBF", Share::Shared));
        ASSERT_TRUE(b.open(dir / "ITEMS.DBF", Share::Shared));
        for (int i = 0; i < 200; ++i) {
            Table& t = i % 3 == 0 ? a : b;
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString(1, "M" + std::to_string(i)));
            ASSERT_TRUE(t.putMemo(3, text(i)));
            ASSERT_TRUE(t.commit());
        }
    }
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Exclusive));
    ASSERT_EQ(t.lastRec(), 200u);
    for (std::uint32_t r = 1; r <= 200; ++r) {
        ASSERT_TRUE(t.goTo(r));
        const int i = std::stoi(t.getString(1, true).substr(1));
        EXPECT_EQ(t.getMemo(3), text(i)) << "record " << r;
    }
    t.close();
    // One handle alone: its run ends where its last text ends.
    TempDir one;
    makeItems(one, 0);
    {
        Table s;
        ASSERT_TRUE(s.open(one / "ITEMS.DBF", Share::Shared));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(s.appendBlank() && s.putString(1, "S") && s.putMemo(3, std::string(600, 'x')) && s.commit());
    }
    const std::string dbt = readFile(one / "ITEMS.DBT");
    ASSERT_GE(dbt.size(), 4u);
    const std::uint32_t next = static_cast<unsigned char>(dbt[0]) | static_cast<unsigned char>(dbt[1]) << 8 |
                               static_cast<unsigned char>(dbt[2]) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(dbt[3])) << 24;
    EXPECT_EQ(next, 1u + 5u * 2u);
}

// Another station refreshes rows with the texts they hold while this one
// appends rows with texts of its own: the refreshes take no memo blocks (the
// memo file ends where it ends when this station writes alone) and every
// text reads back whole.
TEST(Locks, TextsAnotherStationWritesAgainUnchangedTakeNoBlocks) {
    auto text = [](int i) {
        return std::string(static_cast<std::size_t>((i * 211) % 1400), 'a' + i % 26) + std::to_string(i);
    };
    TempDir dir, alone;
    for (const TempDir* d : {&dir, &alone}) {
        makeItems(*d, 0);
        Table t;
        ASSERT_TRUE(t.open(*d / "ITEMS.DBF", Share::Shared) && t.openIndex(*d / "ITEMKEY.NTX") &&
                    t.openIndex(*d / "ITEMNUM.NTX"));
        for (int i = 1; i <= 20; ++i)
            ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) && t.putMemo(3, text(i)) &&
                        t.commit());
    }
    Pipe refreshed;
    const auto [pid, started] = startStation(dir, [&](Table& t, const volatile sig_atomic_t& stop) {
        bool good = true;
        int rounds = 0;
        while (good && !stop) {
            for (std::uint32_t r = 1; r <= 20 && good; ++r) {
                good = t.goTo(r) && t.rlock() && t.putMemo(3, text(static_cast<int>(r))) && t.commit();
                t.unlock();
            }
            ++rounds;
            if (rounds == 1) refreshed.send('r');
            // A second round, also when this station is slow: it refreshes
            // after this station's appends began.
            if (rounds == 2) refreshed.send('R');
        }
        if (!good) refreshed.send('F');
        return good && rounds > 1;
    });
    ASSERT_GE(pid, 0);
    ASSERT_EQ(started, 's');
    ASSERT_EQ(refreshed.receive(), 'r');
    for (const TempDir* d : {&dir, &alone}) {
        Table t;
        ASSERT_TRUE(t.open(*d / "ITEMS.DBF", Share::Shared) && t.openIndex(*d / "ITEMKEY.NTX") &&
                    t.openIndex(*d / "ITEMNUM.NTX"));
        for (int i = 21; i <= 220; ++i)
            ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) && t.putMemo(3, text(i)) &&
                        t.commit());
    }
    EXPECT_EQ(refreshed.receive(), 'R');
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitChild(pid), 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "ITEMS.DBT"), std::filesystem::file_size(alone / "ITEMS.DBT"));
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Exclusive));
    ASSERT_EQ(t.lastRec(), 220u);
    for (std::uint32_t r = 1; r <= 220; ++r) {
        ASSERT_TRUE(t.goTo(r));
        EXPECT_EQ(t.getMemo(3), text(std::stoi(t.getString(1, true).substr(1)))) << r;
    }
}

// A text of 511 bytes fills its block with the text and one end mark, the
// second would land in the next block. At the end of a handle's run of
// blocks that is the first byte of the text another writer put after it.
TEST(Locks, TextAtTheEndOfARunLeavesTheNextWritersTextWhole) {
    TempDir dir;
    makeItems(dir, 0);
    Table a, b;
    ASSERT_TRUE(a.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(b.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(a.appendBlank() && a.putString(1, "A") && a.putMemo(3, "takes the run") && a.commit());
    ASSERT_TRUE(b.appendBlank() && b.putString(1, "B") && b.putMemo(3, "right after the run") && b.commit());
    const unsigned long after = std::stoul(b.rawField(3));
    for (unsigned long block = std::stoul(a.rawField(3)) + 1; block + 1 < after; ++block)
        ASSERT_TRUE(a.appendBlank() && a.putString(1, "A") && a.putMemo(3, std::string(100, 'a')) && a.commit());
    ASSERT_TRUE(a.appendBlank() && a.putString(1, "A") && a.putMemo(3, std::string(511, 'z')) && a.commit());
    ASSERT_EQ(std::stoul(a.rawField(3)), after - 1);  // the run's last block
    a.close();
    b.close();
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(t.goTo(2));
    EXPECT_EQ(t.getMemo(3), "right after the run");
    ASSERT_TRUE(t.goBottom());
    EXPECT_EQ(t.getMemo(3), std::string(511, 'z'));
}

// Another handle's changes: the count, the records and the index pages are
// read anew (caches dropped when the index's update counter moved).
TEST(OpenModes, SharedHandlesSeeEachOthersChanges) {
    TempDir dir;
    makeItems(dir, 300);
    Table a, b;
    ASSERT_TRUE(a.open(dir / "items.dbf", Share::Shared));  // names found without regard to case
    ASSERT_TRUE(a.openIndex(dir / "itemkey.ntx"));
    ASSERT_TRUE(b.open(dir / "ITEMS.DBF", Share::Shared));
    ASSERT_TRUE(b.openIndex(dir / "ITEMKEY.NTX"));
    ASSERT_TRUE(b.seek("R150"));     // b caches the tree
    for (int i = 0; i < 200; ++i) {  // enough to split pages under b's feet
        ASSERT_TRUE(a.appendBlank());
        EXPECT_TRUE(a.putString(1, "R150-" + std::to_string(i)));
    }
    a.goTo(150);
    ASSERT_TRUE(a.rlock());
    EXPECT_TRUE(a.putString(1, "MOVED"));
    a.unlock();
    EXPECT_EQ(b.lastRec(), 500u);
    EXPECT_TRUE(b.seek("R150-199"));
    EXPECT_EQ(b.recNo(), 500u);
    EXPECT_FALSE(b.seek("R150 "));
    EXPECT_TRUE(b.seek("MOVED"));
    EXPECT_EQ(b.recNo(), 150u);
    ASSERT_TRUE(b.goTo(2));
    ASSERT_TRUE(b.rlock());
    EXPECT_TRUE(b.putString(1, "CHANGED"));
    b.unlock();
    a.goTo(2);
    EXPECT_TRUE(a.rlock());
    EXPECT_EQ(a.getString(1, true), "CHANGED");
    EXPECT_TRUE(a.verifyIndex(1)) << a.lastError();
}

// A process killed in the middle of appends leaves a table that opens and
// reads, with every record it committed, its key and memo as written; a
// stale index is noticed and rebuilt. Shared and exclusive, through a mapped
// header and without one (where an exclusive handle writes the count only at
// the end of a run).
TEST(Robustness, KilledWriterLeavesAReadableTable) {
    for (int round = 0; round < 8; ++round) {
        const bool shared = round % 2 != 0, maps = round / 2 % 2 == 0;
        SCOPED_TRACE(std::string(shared ? "shared" : "exclusive") + (maps ? ", mapped" : ", unmapped") + ", round " +
                     std::to_string(round));
        TempDir dir;
        makeItems(dir, 10);
        // How many records the writer committed, seen by the parent after the kill.
        auto* committed = static_cast<std::atomic<int>*>(
            ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(committed, MAP_FAILED);
        new (committed) std::atomic<int>(0);
        Pipe started;
        pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            detail::setHeaderMapping(maps);
            Table t;
            bool good = t.open(dir / "ITEMS.DBF", shared ? Share::Shared : Share::Exclusive) &&
                        t.openIndex(dir / "ITEMKEY.NTX");
            started.send(good ? 's' : 'e');
            // Appends until the parent kills it.
            if (good) {
                for (int i = 0;; ++i) {
                    EXPECT_TRUE(t.appendBlank());
                    EXPECT_TRUE(t.putString(1, "K" + std::to_string(i)));
                    EXPECT_TRUE(t.putMemo(3, std::string(static_cast<std::size_t>(i % 1500), 'm')));
                    if (t.commit()) committed->store(i + 1);
                    if (i % 500 == 0) {
                        EXPECT_TRUE(t.flush());
                    }
                }
            }
            _exit(1);
        }
        ASSERT_EQ(started.receive(), 's');
        // The kill lands after some hundreds of records, whatever the load:
        // on either side of a flush, between a record and the next.
        const int before = 1 + 130 * round;
        for (int waited = 0; committed->load() < before && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(pid, SIGKILL);
        waitChild(pid);
        const int kept = committed->load();
        ::munmap(committed, sizeof(std::atomic<int>));
        Table t;
        ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Exclusive)) << t.lastError();
        EXPECT_GT(kept, 0);
        // The record appended after the last commit may be there too, blank.
        EXPECT_GE(t.lastRec(), 10u + static_cast<std::uint32_t>(kept));
        EXPECT_LE(t.lastRec(), 11u + static_cast<std::uint32_t>(kept));
        for (t.goTop(); !t.eof(); t.skip()) {
            std::string memo = t.getMemo(3);
            ASSERT_EQ(t.status(), Status::Ok) << t.lastError() << " record " << t.recNo();
            if (t.recNo() > 10 && !memo.empty()) {
                EXPECT_EQ(memo.find_first_not_of('m'), std::string::npos);
            }
        }
        bool opened = t.openIndex(dir / "ITEMKEY.NTX");
        if (!opened) {
            EXPECT_EQ(t.status(), Status::IndexMismatch) << t.lastError();
            ASSERT_TRUE(t.openIndex(dir / "ITEMKEY.NTX", true)) << t.lastError();
        } else {
            ASSERT_TRUE(t.reindex());
        }
        EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
        // A record written after the kill goes behind the ones kept, its memo
        // in blocks none of theirs uses.
        ASSERT_TRUE(t.appendBlank() && t.putString(1, "AFTER") && t.putMemo(3, std::string(3000, 'a')) && t.commit());
        EXPECT_TRUE(t.seek("AFTER"));
        EXPECT_EQ(t.recNo(), t.lastRec());
        EXPECT_EQ(t.getMemo(3), std::string(3000, 'a'));
        for (int i = 0; i < kept; ++i) {
            ASSERT_TRUE(t.goTo(11 + static_cast<std::uint32_t>(i)));
            ASSERT_EQ(t.getString(1, true), "K" + std::to_string(i)) << " record " << t.recNo();
            ASSERT_EQ(t.getMemo(3), std::string(static_cast<std::size_t>(i % 1500), 'm')) << " record " << t.recNo();
        }
    }
}

// One station rebuilds the indexes of a shared table again and again (each
// file longer than one run of pages the rebuild writes at a time) while
// another seeks keys through the same files: every seek finds its record,
// none sees an index half written.
TEST(Robustness, SeeksDuringRebuildsOfASharedIndexFindEveryRecord) {
    TempDir dir;
    const int records = 15000;  // 44 keys a page: over three hundred leaves
    makeItems(dir, records);
    const auto [pid, started] = startStation(dir, [](Table& t, const volatile sig_atomic_t& stop) {
        bool good = true;
        int rebuilds = 0;
        while (good && !stop) {
            good = t.reindex();
            ++rebuilds;
        }
        return good && rebuilds > 1;
    });
    ASSERT_GE(pid, 0);
    ASSERT_EQ(started, 's');
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Shared) && t.openIndex(dir / "ITEMKEY.NTX")) << t.lastError();
    int mismatches = 0;
    std::string first;
    for (int round = 0; round < 20; ++round)
        for (int i = 1; i <= records; i += 17) {
            const std::string key = "R" + std::to_string(i);
            if (!t.seek(key) || t.recNo() != static_cast<std::uint32_t>(i) || t.getString(1, true) != key) {
                if (first.empty()) first = key + ": " + t.lastError();
                ++mismatches;
            }
        }
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitChild(pid), 0);
    EXPECT_EQ(mismatches, 0) << first;
    EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
}

// Walks both ways over a shared index of many more leaves than a walk keeps
// cached, while another process moves keys to the end of the index and
// appends, a change now and then: every record whose key stays is seen once
// a pass, in key order, with its own key.
TEST(Robustness, WalksOfASharedIndexWhileAnotherProcessChangesKeysSeeEveryStayingRecord) {
    TempDir dir;
    const int records = 15000;  // odd records move, even ones stay
    makeItems(dir, records);
    const auto [pid, started] = startStation(dir, [&](Table& t, const volatile sig_atomic_t& stop) {
        bool good = true;
        int changes = 0;
        for (std::uint32_t r = 1; good && !stop; r = (r + 7906) % records | 1, ++changes) {
            good = t.goTo(r) && t.putString(1, "S" + std::to_string(changes)) && t.commit();
            if (good && changes % 5 == 0) {
                good = t.appendBlank() && t.putString(1, "A" + std::to_string(changes)) && t.commit();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return good && changes > 1;
    });
    ASSERT_GE(pid, 0);
    ASSERT_EQ(started, 's');
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Shared) && t.openIndex(dir / "ITEMKEY.NTX")) << t.lastError();
    int mismatches = 0;
    std::string first;
    auto mismatch = [&](const std::string& what) {
        if (first.empty()) first = what;
        ++mismatches;
    };
    for (int pass = 0; pass < 6; ++pass) {
        const bool forward = pass % 2 == 0;
        std::vector<std::string> staying;
        for (forward ? t.goTop() : t.goBottom(); !(forward ? t.eof() : t.bof()); t.skip(forward ? 1 : -1)) {
            const std::uint32_t r = t.recNo();
            if (r > static_cast<std::uint32_t>(records) || r % 2 != 0) continue;
            const std::string key = t.getString(1, true);
            if (key != "R" + std::to_string(r)) mismatch("record " + std::to_string(r) + " reads " + key);
            staying.push_back(key);
        }
        if (forward ? !std::is_sorted(staying.begin(), staying.end())
                    : !std::is_sorted(staying.rbegin(), staying.rend()))
            mismatch("pass " + std::to_string(pass) + " out of key order");
        if (std::set<std::string>(staying.begin(), staying.end()).size() != staying.size() ||
            staying.size() != static_cast<std::size_t>(records / 2))
            mismatch("pass " + std::to_string(pass) + " saw " + std::to_string(staying.size()) + " staying records");
    }
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitChild(pid), 0);
    EXPECT_EQ(mismatches, 0) << first;
    EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
}

// Two processes move every key of their own half of a shared table twice
// over (each index many times the leaves a handle keeps of what it writes),
// at the same time: every record is found under its last key through both
// indexes, and both indexes hold each record once, in order.
TEST(Robustness, KeyRewritesOfTwoProcessesAtOnceAllReachBothIndexes) {
    TempDir dir;
    const int records = 12000;
    makeItems(dir, records);
    auto keyOf = [](int round, std::uint32_t r) {
        return std::string(1, static_cast<char>('P' + round)) + std::to_string(r);
    };
    auto rewrite = [&](std::uint32_t parity) {
        Table t;
        bool good = t.open(dir / "ITEMS.DBF", Share::Shared) && t.openIndex(dir / "ITEMKEY.NTX") &&
                    t.openIndex(dir / "ITEMNUM.NTX") && t.setOrder(0);
        for (int round = 0; round < 2 && good; ++round)
            for (std::uint32_t r = 1 + parity; r <= static_cast<std::uint32_t>(records) && good; r += 2) {
                good = t.goTo(r) && t.rlock(r) && t.putString(1, keyOf(round, r)) && t.commit();
                t.unlock();
            }
        return good;
    };
    Pipe go;
    pid_t pid = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const bool started = go.receive() == 'g';
        _exit(started && rewrite(1) ? 0 : 1);
    }
    go.send('g');
    EXPECT_TRUE(rewrite(0));
    ASSERT_EQ(waitChild(pid), 0);
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Shared) && t.openIndex(dir / "ITEMKEY.NTX") &&
                t.openIndex(dir / "ITEMNUM.NTX"))
        << t.lastError();
    int mismatches = 0;
    std::string first;
    for (std::uint32_t r = 1; r <= static_cast<std::uint32_t>(records); ++r) {
        ASSERT_TRUE(t.setOrder(1));
        const bool byKey = t.seek(keyOf(1, r)) && t.recNo() == r;
        ASSERT_TRUE(t.setOrder(2));
        const bool byNumber = t.seek(strNumber(r, 8) + keyOf(1, r)) && t.recNo() == r;
        if (!byKey || !byNumber) {
            if (first.empty()) first = "record " + std::to_string(r) + (byKey ? " by number" : " by key");
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0) << first;
    EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(2)) << t.lastError();
}

// A writer that ends without closing leaves its index marked unfinished: the
// index is reported, never trusted, even where its last key made it to disk.
TEST(Robustness, UnfinishedIndexIsNotTrusted) {
    TempDir dir;
    makeItems(dir, 10);
    pid_t pid = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Table t;
        bool good = t.open(dir / "ITEMS.DBF", Share::Exclusive) && t.openIndex(dir / "ITEMKEY.NTX") && t.goTo(3) &&
                    t.putString(1, "AAA") && t.commit();
        _exit(good ? 0 : 1);  // no close: cached pages never written
    }
    ASSERT_EQ(waitChild(pid), 0);
    Table t;
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Exclusive));
    EXPECT_FALSE(t.openIndex(dir / "ITEMKEY.NTX"));
    EXPECT_EQ(t.status(), Status::IndexMismatch);
    ASSERT_TRUE(t.openIndex(dir / "ITEMKEY.NTX", true)) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(1));
    EXPECT_TRUE(t.seek("AAA"));
    EXPECT_EQ(t.recNo(), 3u);
    t.close();
    ASSERT_TRUE(t.open(dir / "ITEMS.DBF", Share::Shared));
    EXPECT_TRUE(t.openIndex(dir / "ITEMKEY.NTX")) << t.lastError();  // clean after the rebuild
}

}  // namespace
}  // namespace tamo::dbf::testing
