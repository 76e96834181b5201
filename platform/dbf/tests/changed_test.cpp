// A table or an index that another program cuts or copies over (a backup
// restored, cp, a sync tool) while a handle of ours holds it open shared:
// the handle answers with errors, never a signal, and writes nothing, on the
// mapped header path and on the pread/pwrite one.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/dbf/io.h"
#include "platform/dbf/tests/test_util.h"
#include "platform/fs/fault.h"
#include "testsupport/forklimit.h"

namespace tamo::dbf::testing {
namespace {

using detail::setHeaderMapping;

const Structure kCutRows = {{"KEY", 'C', 12, 0}, {"NUM", 'N', 8, 0}};
// What gets copied over: another table (other record length), another
// index (other key), and a short file that is neither.
const Structure kCutOther = {{"NAME", 'C', 30, 0}};
// Another table that agrees in count and record length, its header one field longer.
const Structure kCutWider = {{"KEY", 'C', 12, 0}, {"NUM", 'N', 4, 0}, {"TAG", 'C', 4, 0}};

void makeCutTable(const TempDir& dir, const std::string& name, const Structure& s, const std::string& index,
                  const std::string& key, int records) {
    Table t;
    ASSERT_TRUE(t.create(dir / name, s)) << t.lastError();
    ASSERT_TRUE(t.createIndex(dir / index, key));
    for (int i = 1; i <= records; ++i) ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)));
    ASSERT_TRUE(t.commit());
}

// What `cp from to` does to an existing file: the same inode cut to 0 and
// written again (O_TRUNC, then the bytes), done here rather than by starting
// cp, which cost a fork of this process and a program start each time.
bool copyOver(const std::string& from, const std::string& to) {
    const std::string bytes = readFile(from);
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

// An exclusive handle looks at its files again once it has left them alone
// for a moment (a user's requests are that far apart, two records of a run
// are not): the other program's change lands in such a pause.
void pause() { std::this_thread::sleep_for(2 * detail::IdleCheck::kGap); }

enum class CutTarget { Table, Index };
enum class CutMode { Truncate, CopyOnce, CopyRepeated };

// The calls a user's work makes on the handle; each must fail once the file
// is changed. For the index only those that go through it.
std::vector<std::pair<const char*, std::function<bool(Table&)>>> cutCalls(CutTarget target) {
    std::vector<std::pair<const char*, std::function<bool(Table&)>>> v;
    // An append first: it reads the count in the header before anything else.
    if (target == CutTarget::Table)
        v.push_back({"append", [](Table& t) { return t.appendBlank() && t.putString(1, "NEW") && t.commit(); }});
    v.push_back({"seek", [](Table& t) { return t.seek("R7"); }});
    v.push_back(
        {"change a key", [](Table& t) { return t.goTo(3) && t.rlock() && t.putString(1, "CHANGED") && t.commit(); }});
    if (target == CutTarget::Table) {
        v.push_back({"go to", [](Table& t) { return t.goTo(5); }});
        v.push_back(
            {"change a number", [](Table& t) { return t.goTo(4) && t.rlock() && t.putNumber(2, 9) && t.commit(); }});
    }
    return v;
}

// One round in a child process, which holds the handle: it reports each
// failed call as '0' and each answered one as '1' on the pipe, and exits 0.
// A signal ends it otherwise, which the parent counts as a crash.
struct CutRound {
    bool crashed = false;
    std::string answers;  // of the calls after the change
};

CutRound cutRound(const TempDir& dir, bool maps, CutTarget target, CutMode mode, Share share = Share::Shared) {
    const std::string victim = dir / (target == CutTarget::Table ? "ROWS.DBF" : "ROWKEY.NTX");
    const std::string other = dir / (target == CutTarget::Table ? "OTHER.DBF" : "OTHER.NTX");
    // In place, as a user's files are: the handle opens the same inode the
    // other program then writes.
    for (const auto& [from, to] : {std::pair{"FRESH.DBF", "ROWS.DBF"}, std::pair{"FRESH.NTX", "ROWKEY.NTX"}})
        if (!copyOver(dir / from, dir / to)) return {true, "cannot copy the table in place"};
    int go[2], back[2];
    if (::pipe(go) != 0 || ::pipe(back) != 0) return {true, ""};
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        ::close(go[1]);
        ::close(back[0]);
        setHeaderMapping(maps);
        Table t;
        const bool opened = t.open(dir / "ROWS.DBF", share) && t.openIndex(dir / "ROWKEY.NTX") &&
                            t.seek("R9");  // the tree and the count are known to the handle
        char c = opened ? 'r' : 'e';
        if (::write(back[1], &c, 1) != 1 || !opened) _exit(2);
        const auto calls = cutCalls(target);
        if (mode == CutMode::CopyRepeated) {
            // Work goes on while the copies land; the answers do not matter
            // then, only that none faults.
            while (::read(go[0], &c, 1) == 1 && c == 'w')
                for (const auto& [name, call] : calls) (void)call(t);
        } else if (::read(go[0], &c, 1) != 1) {
            _exit(3);
        }
        std::string answers;
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [name, call] : calls) answers += call(t) ? '1' : '0';
        t.close();
        if (::write(back[1], answers.data(), answers.size()) != static_cast<ssize_t>(answers.size())) _exit(4);
        _exit(0);
    }
    ::close(go[0]);
    ::close(back[1]);
    char c = 0;
    CutRound r;
    const bool ready = ::read(back[0], &c, 1) == 1 && c == 'r';
    if (ready) {
        switch (mode) {
        case CutMode::Truncate: EXPECT_EQ(::truncate(victim.c_str(), 0), 0) << victim; break;
        case CutMode::CopyOnce: EXPECT_TRUE(copyOver(other, victim)) << victim; break;
        case CutMode::CopyRepeated:
            for (int i = 0; i < 12; ++i) {
                EXPECT_TRUE(copyOver(i % 3 == 2 ? dir / "SHORT" : other, victim)) << victim;
                c = 'w';
                (void)::write(go[1], &c, 1);
            }
            EXPECT_TRUE(copyOver(other, victim)) << victim;
            break;
        }
        c = 'x';
        (void)::write(go[1], &c, 1);
    }
    ::close(go[1]);
    char buf[64];
    ssize_t n;
    while ((n = ::read(back[0], buf, sizeof buf)) > 0) r.answers.append(buf, static_cast<std::size_t>(n));
    ::close(back[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.crashed = !ready || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    if (WIFSIGNALED(status)) r.answers = std::string("signal ") + strsignal(WTERMSIG(status));
    return r;
}

TEST(ChangedUnderHandle, CutOrCopiedOverFilesGiveErrorsNeverASignal) {
    TempDir dir;
    makeCutTable(dir, "FRESH.DBF", kCutRows, "FRESH.NTX", "KEY", 40);
    makeCutTable(dir, "OTHER.DBF", kCutOther, "OTHER.NTX", "NAME", 3);
    { std::ofstream(dir / "SHORT", std::ios::binary) << "a file that is neither a table nor an index\n"; }
    // The index of FRESH.DBF is opened as ROWKEY.NTX: its header names no
    // file, so a copy of it serves.
    struct Case {
        const char* name;
        CutTarget target;
        CutMode mode;
    };
    const Case cases[] = {
        {"table truncated to 0", CutTarget::Table, CutMode::Truncate},
        {"another table copied over", CutTarget::Table, CutMode::CopyOnce},
        {"table copied over repeatedly while in use", CutTarget::Table, CutMode::CopyRepeated},
        {"index truncated to 0", CutTarget::Index, CutMode::Truncate},
        {"another index copied over", CutTarget::Index, CutMode::CopyOnce},
        {"index copied over repeatedly while in use", CutTarget::Index, CutMode::CopyRepeated},
    };
    for (const bool maps : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (maps ? ", header mapped" : ", pread/pwrite"));
            const std::string victim = dir / (c.target == CutTarget::Table ? "ROWS.DBF" : "ROWKEY.NTX");
            int crashes = 0, answered = 0;
            for (int round = 0; round < 20; ++round) {
                const CutRound r = cutRound(dir, maps, c.target, c.mode);
                if (r.crashed) {
                    ++crashes;
                    ADD_FAILURE() << "round " << round << ": " << r.answers;
                    continue;
                }
                answered += static_cast<int>(std::count(r.answers.begin(), r.answers.end(), '1'));
                // Nothing written: the file is what the other program left.
                const std::string left = c.mode == CutMode::Truncate
                                             ? std::string()
                                             : readFile(dir /
                                                        (c.target == CutTarget::Table ? "OTHER.DBF" : "OTHER.NTX"));
                EXPECT_EQ(readFile(victim), left) << "round " << round;
                if (c.target == CutTarget::Index) {
                    EXPECT_EQ(readFile(dir / "ROWS.DBF"), readFile(dir / "FRESH.DBF"));
                }
            }
            EXPECT_EQ(crashes, 0);
            EXPECT_EQ(answered, 0) << "calls after the change answered as if nothing happened";
        }
    }
}

// A table held exclusively reads from what it cached, but every write looks
// at the file first: one cut or copied over under the handle takes nothing.
TEST(ChangedUnderHandle, AnExclusiveHandleWritesNothingIntoAFileChangedUnderIt) {
    TempDir dir;
    makeCutTable(dir, "FRESH.DBF", kCutRows, "FRESH.NTX", "KEY", 40);
    makeCutTable(dir, "OTHER.DBF", kCutOther, "OTHER.NTX", "NAME", 3);
    makeCutTable(dir, "OLDER.DBF", kCutRows, "OLDER.NTX", "KEY", 12);
    makeCutTable(dir, "WIDER.DBF", kCutWider, "WIDER.NTX", "KEY", 40);
    struct Case {
        const char* name;
        CutTarget target;
        CutMode mode;
        const char* left;  // what the other program left, "" for a cut to 0
    };
    const Case cases[] = {
        {"table truncated to 0", CutTarget::Table, CutMode::Truncate, ""},
        {"another table copied over", CutTarget::Table, CutMode::CopyOnce, "OTHER.DBF"},
        {"an older copy of the table copied over", CutTarget::Table, CutMode::CopyOnce, "OLDER.DBF"},
        {"a table of the same count and record length copied over", CutTarget::Table, CutMode::CopyOnce, "WIDER.DBF"},
        {"index truncated to 0", CutTarget::Index, CutMode::Truncate, ""},
        {"another index copied over", CutTarget::Index, CutMode::CopyOnce, "OTHER.NTX"},
        {"another index of the same key copied over", CutTarget::Index, CutMode::CopyOnce, "OLDER.NTX"},
    };
    for (const auto& [c, maps] : [&] {
             std::vector<std::pair<Case, bool>> v;
             for (const bool maps : {true, false})
                 for (const Case& c : cases) v.emplace_back(c, maps);
             return v;
         }()) {
        SCOPED_TRACE(std::string(c.name) + (maps ? ", mapped" : ", pread"));
        setHeaderMapping(maps);
        const std::string victim = dir / (c.target == CutTarget::Table ? "ROWS.DBF" : "ROWKEY.NTX");
        const std::string left = *c.left ? readFile(dir / c.left) : std::string();
        for (const auto& [from, to] : {std::pair{"FRESH.DBF", "ROWS.DBF"}, std::pair{"FRESH.NTX", "ROWKEY.NTX"}})
            ASSERT_TRUE(copyOver(dir / from, dir / to));
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive) && t.openIndex(dir / "ROWKEY.NTX") && t.seek("R9"));
        // Not in the tick of the file's last write: its time tells then.
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        if (c.mode == CutMode::Truncate)
            ASSERT_EQ(::truncate(victim.c_str(), 0), 0);
        else
            ASSERT_TRUE(copyOver(dir / c.left, victim));
        pause();
        tamo::fs::clearWriteFailure();
        for (const auto& [name, call] : cutCalls(c.target)) {
            if (std::string(name) == "seek" || std::string(name) == "go to") continue;  // reads
            EXPECT_FALSE(call(t)) << name << " answered as if nothing happened";
        }
        // The box of the refused save names the changed file and why.
        const auto failure = tamo::fs::takeWriteFailure();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->file, victim);
        EXPECT_EQ(failure->error, ESTALE);
        t.close();
        EXPECT_EQ(readFile(victim), left) << "the handle wrote into the file";
        if (c.target == CutTarget::Index) {
            EXPECT_EQ(readFile(dir / "ROWS.DBF"), readFile(dir / "FRESH.DBF"));
        }
    }
    setHeaderMapping(true);
}

// Keys an exclusive handle changed wait in memory: a PACK or ZAP that
// finds their index copied over meanwhile is refused, and leaves the table
// and the file the other program put there as they were.
TEST(ChangedUnderHandle, APackOrZapOnAnIndexCopiedOverIsRefused) {
    TempDir dir;
    makeCutTable(dir, "FRESH.DBF", kCutRows, "FRESH.NTX", "KEY", 40);
    makeCutTable(dir, "OLDER.DBF", kCutRows, "OLDER.NTX", "KEY", 12);
    const struct {
        const char* name;
        std::function<bool(Table&)> call;
    } cases[] = {{"pack", [](Table& t) { return t.pack(); }}, {"zap", [](Table& t) { return t.zap(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [from, to] : {std::pair{"FRESH.DBF", "ROWS.DBF"}, std::pair{"FRESH.NTX", "ROWKEY.NTX"}})
            ASSERT_TRUE(copyOver(dir / from, dir / to));
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive) && t.openIndex(dir / "ROWKEY.NTX"));
        ASSERT_TRUE(t.goTo(3) && t.rlock() && t.putString(1, "CHANGED") && t.commit()) << t.lastError();
        const std::string table = readFile(dir / "ROWS.DBF");
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        ASSERT_TRUE(copyOver(dir / "OLDER.NTX", dir / "ROWKEY.NTX"));
        pause();
        EXPECT_FALSE(c.call(t)) << "answered as if nothing happened";
        EXPECT_TRUE(t.changedUnderHandle());
        t.close();
        EXPECT_EQ(readFile(dir / "ROWKEY.NTX"), readFile(dir / "OLDER.NTX")) << "the handle wrote into the file";
        EXPECT_EQ(readFile(dir / "ROWS.DBF"), table);
    }
}

// A file copied over right after the handle's last call, before its idle
// check is due: the lock of a shared handle and the write of an exclusive
// one, whose header is mapped, find it all the same and write nothing.
TEST(ChangedUnderHandle, AFileCopiedOverBetweenTwoCallsIsFoundAtOnce) {
    TempDir dir;
    makeCutTable(dir, "FRESH.DBF", kCutRows, "FRESH.NTX", "KEY", 10);
    makeCutTable(dir, "OTHER.DBF", kCutOther, "OTHER.NTX", "NAME", 3);
    const struct {
        const char* name;
        Share share;
        std::function<bool(Table&)> call;
    } cases[] = {
        {"lock of the current record, shared", Share::Shared, [](Table& t) { return t.rlock(); }},
        {"change of a record, exclusive", Share::Exclusive,
         [](Table& t) { return t.rlock() && t.putString(1, "CHANGED") && t.commit(); }},
        {"append, exclusive", Share::Exclusive,
         [](Table& t) { return t.appendBlank() && t.putString(1, "NEW") && t.commit(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(copyOver(dir / "FRESH.DBF", dir / "ROWS.DBF"));
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", c.share) && t.goTo(2) && t.rlock() && t.putString(1, "FIRST") &&
                    t.commit() && (t.unlock(), t.goTo(3)))
            << t.lastError();
        // Microseconds after that write, as a copy by another program may land.
        ASSERT_TRUE(copyOver(dir / "OTHER.DBF", dir / "ROWS.DBF"));
        EXPECT_FALSE(c.call(t)) << "answered as if nothing happened";
        EXPECT_TRUE(t.changedUnderHandle());
        EXPECT_NE(t.lastError().find("changed by another program"), std::string::npos) << t.lastError();
        t.close();
        EXPECT_EQ(readFile(dir / "ROWS.DBF"), readFile(dir / "OTHER.DBF")) << "the handle wrote into the file";
    }
}

// An index another program copied over, built anew from the table by the
// handle that found it: the handle is whole again, the rebuilt index finds
// every record by the table's key.
TEST(ChangedUnderHandle, AnIndexRebuiltByTheHandleIsItsOwnAgain) {
    TempDir dir;
    makeCutTable(dir, "ROWS.DBF", kCutRows, "ROWKEY.NTX", "KEY", 10);
    makeCutTable(dir, "OTHER.DBF", kCutOther, "OTHER.NTX", "NAME", 3);
    Table t;
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared) && t.openIndex(dir / "ROWKEY.NTX") && t.seek("R9"));
    ASSERT_TRUE(copyOver(dir / "OTHER.NTX", dir / "ROWKEY.NTX"));
    EXPECT_FALSE(t.seek("R7"));
    EXPECT_TRUE(t.changedUnderHandle());
    ASSERT_TRUE(t.rebuildIndex(1)) << t.lastError();
    EXPECT_FALSE(t.changedUnderHandle());
    EXPECT_TRUE(t.seek("R7")) << t.lastError();
    ASSERT_TRUE(t.appendBlank() && t.putString(1, "NEW") && t.commit()) << t.lastError();
    t.close();
    Table again;
    ASSERT_TRUE(again.open(dir / "ROWS.DBF", Share::Shared) && again.openIndex(dir / "ROWKEY.NTX"))
        << again.lastError();
    EXPECT_EQ(again.indexExpression(1), "KEY");
    EXPECT_TRUE(again.seek("NEW") && again.seek("R10")) << again.lastError();
}

// The handle that found its table cut answers with errors until it is
// opened again: opened again, on the table put back, it works as before.
TEST(ChangedUnderHandle, AHandleOpenedAgainAfterACutWorks) {
    TempDir dir;
    makeCutTable(dir, "FRESH.DBF", kCutRows, "FRESH.NTX", "KEY", 10);
    ASSERT_TRUE(copyOver(dir / "FRESH.DBF", dir / "ROWS.DBF"));
    Table t;
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared)) << t.lastError();
    ASSERT_EQ(::truncate((dir / "ROWS.DBF").c_str(), 0), 0);
    EXPECT_FALSE(t.appendBlank() && t.commit());
    EXPECT_TRUE(t.changedUnderHandle());
    t.close();
    ASSERT_TRUE(copyOver(dir / "FRESH.DBF", dir / "ROWS.DBF"));
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared)) << t.lastError();
    EXPECT_FALSE(t.changedUnderHandle());
    ASSERT_TRUE(t.appendBlank() && t.putString(1, "NEW") && t.commit()) << t.lastError();
    EXPECT_EQ(t.lastRec(), 11u);
    t.close();
    Table again;
    ASSERT_TRUE(again.open(dir / "ROWS.DBF", Share::Shared) && again.goTo(11));
    EXPECT_EQ(again.getString(1, true), "NEW");
}

// The memo file the same way, held shared or exclusively: a text written
// after the file was cut or copied over is refused, and the file stays as the
// other program left it.
TEST(ChangedUnderHandle, AMemoFileChangedUnderTheHandleTakesNoText) {
    TempDir dir;
    const Structure s = {{"KEY", 'C', 12, 0}, {"TEXT", 'M', 10, 0}};
    for (const char* name : {"FRESH.DBF", "OTHER.DBF"}) {
        Table t;
        ASSERT_TRUE(t.create(dir / name, s)) << t.lastError();
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) &&
                        t.putMemo(2, std::string(700 * i, name[0])) && t.commit());
    }
    // Cut to its header block, the file still says what it said before:
    // only its length tells.
    struct Change {
        const char* name;
        off_t cutTo;  // -1: another memo copied over
    };
    const Change changes[] = {{"memo cut to 0", 0}, {"memo cut to its header", 512}, {"another memo copied over", -1}};
    for (const Share share : {Share::Exclusive, Share::Shared}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(share == Share::Shared ? "shared, " : "exclusive, ") + change.name);
            ASSERT_TRUE(copyOver(dir / "FRESH.DBF", dir / "ROWS.DBF") && copyOver(dir / "FRESH.DBT", dir / "ROWS.DBT"));
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", share));
            // A text written first: the handle knows the file's end and, shared, holds a run of blocks.
            ASSERT_TRUE(t.goTo(1) && t.rlock() && t.putMemo(2, "first") && t.commit());
            if (change.cutTo >= 0)
                ASSERT_EQ(::truncate((dir / "ROWS.DBT").c_str(), change.cutTo), 0);
            else
                ASSERT_TRUE(copyOver(dir / "OTHER.DBT", dir / "ROWS.DBT"));
            pause();
            const std::string left = readFile(dir / "ROWS.DBT");
            EXPECT_FALSE(t.goTo(2) && t.rlock() && t.putMemo(2, "second") && t.commit());
            EXPECT_FALSE(t.appendBlank() && t.putMemo(2, "third") && t.commit());
            t.close();
            EXPECT_EQ(readFile(dir / "ROWS.DBT"), left) << "the handle wrote into the memo file";
        }
    }
}

// A text refused because the memo file changed under the handle: the change
// of the record it belonged to goes nowhere either, also through the calls
// that write a pending record on their way (letting the locks go, closing
// the indexes).
TEST(ChangedUnderHandle, ARecordWhoseTextWasRefusedIsNotWrittenLater) {
    TempDir dir;
    const Structure s = {{"KEY", 'C', 12, 0}, {"TEXT", 'M', 10, 0}};
    {
        Table t;
        ASSERT_TRUE(t.create(dir / "FRESH.DBF", s)) << t.lastError();
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) &&
                        t.putMemo(2, std::string(700, 'a')) && t.commit());
    }
    const std::pair<const char*, std::function<void(Table&)>> calls[] = {
        {"unlock", [](Table& t) { t.unlock(); }},
        {"close the indexes", [](Table& t) { t.closeIndexes(); }},
    };
    for (const Share share : {Share::Exclusive, Share::Shared}) {
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(std::string(share == Share::Shared ? "shared, " : "exclusive, ") + name);
            ASSERT_TRUE(copyOver(dir / "FRESH.DBF", dir / "ROWS.DBF") && copyOver(dir / "FRESH.DBT", dir / "ROWS.DBT"));
            const std::string table = readFile(dir / "ROWS.DBF");
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", share));
            ASSERT_TRUE(t.goTo(1) && t.rlock() && t.putMemo(2, "first") && t.commit());
            const std::string written = readFile(dir / "ROWS.DBF");
            ASSERT_EQ(::truncate((dir / "ROWS.DBT").c_str(), 512), 0);
            pause();
            ASSERT_TRUE(t.goTo(2) && t.rlock() && t.putString(1, "CHANGED"));
            EXPECT_FALSE(t.putMemo(2, "second"));
            call(t);
            t.close();
            EXPECT_EQ(readFile(dir / "ROWS.DBF"), written) << "the record went into the table";
            EXPECT_NE(written, table);
        }
    }
}

// An exclusive handle appends a run of records with texts and keys, the
// user leaves it idle, and another process changes one of its files: the
// first write of the next run reports it, and the changed file keeps what
// the other process left there, on the mapped header path and the pread one.
TEST(ChangedUnderHandle, AnExclusiveHandleIdleBetweenRunsFindsAFileAnotherProcessChanged) {
    TempDir dir;
    const Structure s = {{"KEY", 'C', 12, 0}, {"TEXT", 'M', 10, 0}};
    auto run = [](Table& t, int from, int records) {
        for (int i = from; i < from + records; ++i)
            if (!(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) &&
                  t.putMemo(2, "text of record " + std::to_string(i)) && t.commit()))
                return i - from;
        return records;
    };
    // OTHER: another layout, no memo; OLDER: this layout, fewer records.
    for (const char* name : {"FRESH", "OLDER", "OTHER"}) {
        Table t;
        ASSERT_TRUE(t.create(dir / (std::string(name) + ".DBF"), name[1] == 'T' ? kCutOther : s)) << t.lastError();
        ASSERT_TRUE(t.createIndex(dir / (std::string(name) + ".NTX"), name[1] == 'T' ? "NAME" : "KEY"));
        if (name[1] == 'L') {
            ASSERT_EQ(run(t, 1, 30), 30);
        }
        ASSERT_TRUE(t.flush());
    }
    {
        Table t;  // a memo file of another table
        ASSERT_TRUE(t.create(dir / "NOTES.DBF", s)) << t.lastError();
        ASSERT_EQ(run(t, 1, 5), 5);
    }
    struct Case {
        const char* name;
        const char* victim;  // the file the other process changes
        const char* from;    // what it copies over the file; null: cuts it to `cutTo`
        off_t cutTo;
    };
    const Case cases[] = {
        {"another table copied over", "ROWS.DBF", "OTHER.DBF", 0},
        {"an older copy of the table copied over", "ROWS.DBF", "OLDER.DBF", 0},
        {"table cut to its header", "ROWS.DBF", nullptr, 32 + 2 * 32 + 1},
        {"table cut to 0", "ROWS.DBF", nullptr, 0},
        {"another memo copied over", "ROWS.DBT", "NOTES.DBT", 0},
        {"memo cut to its header", "ROWS.DBT", nullptr, 512},
        {"an older index of the same key copied over", "ROWS.NTX", "OLDER.NTX", 0},
        {"index cut to 0", "ROWS.NTX", nullptr, 0},
    };
    for (const bool maps : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (maps ? ", mapped" : ", pread"));
            setHeaderMapping(maps);
            for (const char* ext : {".DBF", ".DBT", ".NTX"})
                ASSERT_TRUE(copyOver(dir / (std::string("FRESH") + ext), dir / (std::string("ROWS") + ext)));
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive) && t.openIndex(dir / "ROWS.NTX")) << t.lastError();
            ASSERT_EQ(run(t, 1, 200), 200) << t.lastError();
            // The other process, while the handle is left alone.
            const pid_t pid = tamo::testsupport::forkWithTimeLimit();
            if (pid == 0) {
                const std::string victim = dir / c.victim;
                const bool done = c.from ? copyOver(dir / c.from, victim) : ::truncate(victim.c_str(), c.cutTo) == 0;
                _exit(done ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tamo::testsupport::childEnd(status);
            const std::string left = readFile(dir / c.victim);
            pause();
            EXPECT_EQ(run(t, 201, 50), 0) << "a record of the next run was taken";
            EXPECT_NE(t.lastError().find("changed by another program"), std::string::npos) << t.lastError();
            t.close();
            EXPECT_EQ(readFile(dir / c.victim), left) << "the handle wrote into the file the other process left";
        }
    }
    setHeaderMapping(true);
}

// A text belongs to a record of the table: a table copied over under a shared
// handle takes no text into the memo file, whether the text follows an append
// (whose header read may serve it), a text already written for that record,
// or a record gone to; on the mapped header path and on the pread one.
TEST(ChangedUnderHandle, ATextForATableChangedUnderTheHandleIsRefused) {
    TempDir dir;
    const Structure s = {{"KEY", 'C', 12, 0}, {"TEXT", 'M', 10, 0}};
    const Structure other = {{"NAME", 'C', 30, 0}, {"TEXT", 'M', 10, 0}};
    for (const auto& [name, st] : {std::pair{"FRESH.DBF", s}, std::pair{"OTHER.DBF", other}}) {
        Table t;
        ASSERT_TRUE(t.create(dir / name, st)) << t.lastError();
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) && t.putMemo(2, "x") && t.commit());
    }
    using Step = std::function<bool(Table&)>;
    const std::pair<const char*, Step> writes[] = {
        {"text of the record just appended", [](Table& t) { return t.putMemo(2, "late"); }},
        {"second text of the record just appended", [](Table& t) { return t.putMemo(2, "again"); }},
        {"text of a record gone to", [](Table& t) { return t.goTo(2) && t.rlock() && t.putMemo(2, "moved"); }},
    };
    for (const bool maps : {true, false}) {
        for (const auto& [what, write] : writes) {
            SCOPED_TRACE(std::string(what) + (maps ? ", mapped" : ", pread"));
            setHeaderMapping(maps);
            ASSERT_TRUE(copyOver(dir / "FRESH.DBF", dir / "ROWS.DBF") && copyOver(dir / "FRESH.DBT", dir / "ROWS.DBT"));
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared)) << t.lastError();
            ASSERT_TRUE(t.appendBlank() && t.putString(1, "NEW")) << t.lastError();
            if (std::string(what).rfind("second", 0) == 0) {
                ASSERT_TRUE(t.putMemo(2, "first")) << t.lastError();
            }
            ASSERT_TRUE(copyOver(dir / "OTHER.DBF", dir / "ROWS.DBF"));
            const std::string memo = readFile(dir / "ROWS.DBT");
            const bool answered = write(t);
            const bool firstAfterAppend = std::string(what).rfind("text of the record just", 0) == 0;
            // Unmapped, the append's own read of the header serves its first
            // text: the change shows at the record's write instead.
            if (!(firstAfterAppend && !maps)) {
                EXPECT_FALSE(answered) << "the text was taken";
                EXPECT_EQ(readFile(dir / "ROWS.DBT"), memo) << "the handle wrote into the memo file";
            }
            EXPECT_FALSE(t.commit()) << "the record was written into the other table";
            t.close();
            EXPECT_EQ(readFile(dir / "ROWS.DBF"), readFile(dir / "OTHER.DBF")) << "the handle wrote into the table";
        }
    }
    setHeaderMapping(true);
}

}  // namespace
}  // namespace tamo::dbf::testing

namespace tamo::dbf::testing {
namespace {

// A REINDEX or a PACK killed at random moments, 30 times each: every index
// it leaves behind, even one whose header it had cleared, opens with a
// rebuild asked for, and then holds every record.
TEST(KilledRebuild, EveryIndexLeftBehindIsRebuiltWhenAsked) {
    const Structure rows = {{"KEY", 'C', 12, 0}, {"NUM", 'N', 8, 0}};
    for (const bool pack : {false, true}) {
        SCOPED_TRACE(pack ? "PACK" : "REINDEX");
        TempDir dir;
        {
            Table t;
            ASSERT_TRUE(t.create(dir / "ROWS.DBF", rows)) << t.lastError();
            ASSERT_TRUE(t.createIndex(dir / "ROWKEY.NTX", "KEY"));
            ASSERT_TRUE(t.createIndex(dir / "ROWNUM.NTX", "STR(NUM,8)+KEY"));
            for (int i = 1; i <= 3000; ++i)
                ASSERT_TRUE(t.appendBlank() && t.putString(1, "R" + std::to_string(i)) && t.putNumber(2, i % 97));
            ASSERT_TRUE(t.commit());
        }
        // Stopped for certain: the rebuilding process may write the table
        // (PACK) but no index past its header page.
        {
            const rlim_t most = pack ? std::filesystem::file_size(dir / "ROWS.DBF") + 1024 : 1024;
            const pid_t pid = tamo::testsupport::forkWithTimeLimit();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{most, most};
                Table t;
                const bool opened = t.open(dir / "ROWS.DBF", Share::Exclusive) && t.openIndex(dir / "ROWKEY.NTX") &&
                                    t.openIndex(dir / "ROWNUM.NTX") && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
                _exit(opened && !(pack ? t.pack() : t.reindex()) ? 0 : 1);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            // Built aside, a REINDEX that fails leaves the old index whole;
            // after a PACK moved the records the old one is marked unfinished.
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive)) << t.lastError();
            if (pack) {
                EXPECT_FALSE(t.openIndex(dir / "ROWKEY.NTX"));
                EXPECT_TRUE(t.cause() == Cause::IndexStale || t.cause() == Cause::IndexNoHeader) << t.lastError();
            } else {
                EXPECT_TRUE(t.openIndex(dir / "ROWKEY.NTX")) << t.lastError();
                EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
                t.closeIndexes();
            }
            ASSERT_TRUE(t.openIndex(dir / "ROWKEY.NTX", true)) << t.lastError();
            ASSERT_TRUE(t.openIndex(dir / "ROWNUM.NTX", true)) << t.lastError();
            EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
            EXPECT_TRUE(t.seek("R2999"));
        }
        int cleared = 0;
        std::srand(233);
        for (int kill = 0; kill < 30; ++kill) {
            const pid_t pid = tamo::testsupport::forkWithTimeLimit();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                Table t;
                if (!t.open(dir / "ROWS.DBF", Share::Exclusive) || !t.openIndex(dir / "ROWKEY.NTX", true) ||
                    !t.openIndex(dir / "ROWNUM.NTX", true))
                    _exit(1);
                for (std::uint32_t n = 1;; ++n) {
                    if (!pack) {
                        if (!t.reindex()) _exit(2);
                        continue;
                    }
                    // Deletes a record and packs, then appends one again.
                    if (!t.goTo(1 + n % t.lastRec()) || !t.deleteRecord() || !t.pack()) _exit(3);
                    if (!t.appendBlank() || !t.putString(1, "P" + std::to_string(n)) || !t.commit()) _exit(4);
                }
            }
            ::usleep(static_cast<useconds_t>(20000 + std::rand() % 60000));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
            for (const char* ix : {"ROWKEY.NTX", "ROWNUM.NTX"}) {
                std::string why;
                if (!indexFileValid(dir / ix, &why)) ++cleared;
            }
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive)) << t.lastError();
            ASSERT_TRUE(t.openIndex(dir / "ROWKEY.NTX", true)) << "kill " << kill << ": " << t.lastError();
            ASSERT_TRUE(t.openIndex(dir / "ROWNUM.NTX", true)) << "kill " << kill << ": " << t.lastError();
            // Each kill between a PACK and the append after it leaves one record less.
            EXPECT_LE(t.lastRec(), 3000u);
            EXPECT_GE(t.lastRec(), pack ? 3000u - static_cast<unsigned>(kill) - 1 : 3000u);
            EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
            EXPECT_TRUE(t.verifyIndex(2)) << t.lastError();
            t.setOrder(1);
            EXPECT_EQ(walk(t).size(), t.lastRec());
        }
        std::printf("%s: %d of 60 indexes left without a usable header, all rebuilt\n", pack ? "PACK" : "REINDEX",
                    cleared);
    }
}

// A PACK stopped after the packed table took the old one's place but before
// an index was rebuilt: the records moved under every index. An index whose
// header is still whole is rebuilt all the same, even where the quick check
// of the last record would find its key (every record has the same one).
TEST(KilledRebuild, APackStoppedBeforeTheRebuildLeavesNoIndexTrusted) {
    const Structure rows = {{"KEY", 'C', 12, 0}, {"NUM", 'N', 8, 0}};
    TempDir dir;
    {
        Table t;
        ASSERT_TRUE(t.create(dir / "ROWS.DBF", rows)) << t.lastError();
        ASSERT_TRUE(t.createIndex(dir / "ROWKEY.NTX", "KEY"));
        ASSERT_TRUE(t.createIndex(dir / "ROWNUM.NTX", "STR(NUM,8)+KEY"));
        for (int i = 1; i <= 3000; ++i) ASSERT_TRUE(t.appendBlank() && t.putString(1, "SAME") && t.putNumber(2, 7));
        ASSERT_TRUE(t.goTo(1) && t.deleteRecord());
        ASSERT_TRUE(t.commit());
    }
    // The first index's rebuild passes the size limit: the second is never reached.
    const rlim_t most = std::filesystem::file_size(dir / "ROWS.DBF") + 1024;
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{most, most};
        Table t;
        const bool opened = t.open(dir / "ROWS.DBF", Share::Exclusive) && t.openIndex(dir / "ROWKEY.NTX") &&
                            t.openIndex(dir / "ROWNUM.NTX") && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        _exit(opened && !t.pack() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Table t;
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive)) << t.lastError();
    EXPECT_EQ(t.lastRec(), 2999u);
    EXPECT_FALSE(t.openIndex(dir / "ROWNUM.NTX"));
    EXPECT_EQ(t.cause(), Cause::IndexStale) << t.lastError();
    ASSERT_TRUE(t.openIndex(dir / "ROWKEY.NTX", true)) << t.lastError();
    ASSERT_TRUE(t.openIndex(dir / "ROWNUM.NTX", true)) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
    EXPECT_TRUE(t.verifyIndex(2)) << t.lastError();
}

}  // namespace
}  // namespace tamo::dbf::testing

namespace tamo::dbf::testing {
namespace {

// An append stopped by a file-size limit at the table's present size (the
// record cannot be written at all, or only its first byte over the end
// mark): the commit fails, and the table and its index are byte for byte as
// before, held exclusively or shared.
TEST(FileSizeLimit, AFailedAppendLeavesTableAndIndexAsTheyWere) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        TempDir dir;
        makeCutTable(dir, "ROWS.DBF", kCutRows, "ROWS.NTX", "KEY", 40);
        const auto table = readFile(dir / "ROWS.DBF"), index = readFile(dir / "ROWS.NTX");
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlim_t most = std::filesystem::file_size(dir / "ROWS.DBF");
            const rlimit limit{most, most};
            Table t;
            if (!t.open(dir / "ROWS.DBF", shared ? Share::Shared : Share::Exclusive) ||
                !t.openIndex(dir / "ROWS.NTX") || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(1);
            const bool stored = t.appendBlank() && t.putString(1, "R0") && t.commit();
            t.close();
            _exit(stored ? 2 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(readFile(dir / "ROWS.DBF"), table);
        EXPECT_EQ(readFile(dir / "ROWS.NTX"), index);
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive) && t.openIndex(dir / "ROWS.NTX")) << t.lastError();
        EXPECT_EQ(t.lastRec(), 40u);
        EXPECT_TRUE(t.verifyIndex(1)) << t.lastError();
    }
}

}  // namespace
}  // namespace tamo::dbf::testing
