// Writes that fail as on a full disk or a failing device: the cause the
// handle gives, the file it names, and what the files hold afterwards.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/dbf/tests/test_util.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "testsupport/forklimit.h"

namespace tamo::dbf::testing {
namespace {

namespace stdfs = std::filesystem;

const Structure kFaultRows = {{"KEY", 'C', 10, 0}, {"TEXT", 'M', 10, 0}};

// Arms the failure for the scope, and takes it away however the test ends.
struct Fault {
    Fault(int error, long first, long count = 1) {
        fs::clearWriteFailure();
        fs::failCalls(error, first, count);
    }
    ~Fault() { fs::clearFault(); }
};

void makeFaultRows(const TempDir& dir, int rows) {
    Table t;
    ASSERT_TRUE(t.create(dir / "ROWS.DBF", kFaultRows)) << t.lastError();
    for (int i = 1; i <= rows; ++i)
        ASSERT_TRUE(t.appendBlank() && t.putString(1, "K" + std::to_string(i)) &&
                    t.putMemo(2, std::string(700, static_cast<char>('a' + i % 26))) && t.commit());
    ASSERT_TRUE(t.createIndex(dir / "ROWS.NTX", "KEY")) << t.lastError();
}

struct CauseCase {
    int error;
    Cause cause;
};
const CauseCase kCauses[] = {{ENOSPC, Cause::DiskFull}, {EDQUOT, Cause::DiskFull}, {EIO, Cause::IoFailure}};

TEST(FailedWrite, AMemoTextNamesTheMemoFileAndLeavesItAsLongAsItWas) {
    for (const bool shared : {false, true}) {
        for (const auto& c : kCauses) {
            SCOPED_TRACE(std::string(shared ? "shared " : "exclusive ") + std::to_string(c.error));
            TempDir dir;
            makeFaultRows(dir, 3);
            const auto memoBefore = stdfs::file_size(dir / "ROWS.DBT");
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", shared ? Share::Shared : Share::Exclusive));
            ASSERT_TRUE(t.goTo(2));
            if (shared) {
                ASSERT_TRUE(t.rlock());
            }
            {
                const Fault fault(c.error, 1, -1);
                EXPECT_FALSE(t.putMemo(2, std::string(5000, 'x')));
            }
            EXPECT_EQ(t.status(), Status::IoError);
            EXPECT_EQ(t.cause(), c.cause);
            EXPECT_EQ(t.failedFile(), t.memoPath());
            const auto noted = fs::takeWriteFailure();
            ASSERT_TRUE(noted);
            EXPECT_EQ(noted->file, t.memoPath());
            EXPECT_EQ(noted->error, c.error);
            t.close();
            EXPECT_EQ(stdfs::file_size(dir / "ROWS.DBT"), memoBefore);
        }
    }
}

// A text that the file system takes only in part (a file size limit here,
// a disk that fills up in the middle of the write) is cut off again.
TEST(FailedWrite, ATextWrittenInPartIsCutOffAgain) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        TempDir dir;
        makeFaultRows(dir, 3);
        const auto memoBefore = stdfs::file_size(dir / "ROWS.DBT");
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlim_t most = memoBefore + 1500;
            const rlimit limit{most, most};
            Table t;
            const bool ready = t.open(dir / "ROWS.DBF", shared ? Share::Shared : Share::Exclusive) && t.goTo(2) &&
                               (!shared || t.rlock()) && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            _exit(ready && !t.putMemo(2, std::string(5000, 'x')) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Shared, the blocks below the text's first one may be another
        // workstation's, written meanwhile: the file keeps up to that block.
        const auto block = (memoBefore + 511) / 512 * 512;
        EXPECT_EQ(stdfs::file_size(dir / "ROWS.DBT"), shared ? block : memoBefore);
    }
}

TEST(FailedWrite, ARecordAndAnIndexNameTheirFile) {
    for (const auto& c : kCauses) {
        SCOPED_TRACE(c.error);
        TempDir dir;
        makeFaultRows(dir, 3);
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared));
        ASSERT_TRUE(t.openIndex(dir / "ROWS.NTX"));
        ASSERT_TRUE(t.goTo(1) && t.rlock() && t.putString(1, "CHANGED"));
        {
            // The index's busy mark goes through its mapped header: the
            // record is the first call.
            const Fault fault(c.error, 1);
            EXPECT_FALSE(t.commit());
        }
        EXPECT_EQ(t.status(), Status::IoError);
        EXPECT_EQ(t.cause(), c.cause) << t.lastError();
        EXPECT_EQ(t.failedFile(), dir / "ROWS.DBF");
        t.close();
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
        {
            const Fault fault(c.error, 2);
            EXPECT_FALSE(t.createIndex(dir / "OTHER.NTX", "KEY"));
        }
        EXPECT_EQ(t.cause(), c.cause) << t.lastError();
        EXPECT_EQ(t.failedFile(), dir / "OTHER.NTX");
        EXPECT_EQ(fs::takeWriteFailure()->file, dir / "OTHER.NTX");
    }
}

// A record whose keys change in two indexes and that cannot be written:
// both indexes are let go as they were, at once, while the handle stays
// open (another workstation opening them then would find one left unfinished
// and waiting for this handle's lock); with room again the record goes in and
// both indexes hold it under its new key.
TEST(FailedWrite, ARecordNotWrittenLeavesEveryIndexAsItWas) {
    TempDir dir;
    makeFaultRows(dir, 3);
    {
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
        ASSERT_TRUE(t.createIndex(dir / "UPPER.NTX", "UPPER(KEY)")) << t.lastError();
    }
    const std::string indexes[] = {dir / "ROWS.NTX", dir / "UPPER.NTX"};
    const std::string before[] = {readFile(indexes[0]), readFile(indexes[1])};
    {
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Shared));
        ASSERT_TRUE(t.openIndex(indexes[0]) && t.openIndex(indexes[1])) << t.lastError();
        ASSERT_TRUE(t.goTo(1) && t.rlock() && t.putString(1, "CHANGED"));
        {
            // The busy marks go through the mapped headers: the record is the first call.
            const Fault fault(EIO, 1);
            EXPECT_FALSE(t.commit());
        }
        EXPECT_EQ(t.failedFile(), dir / "ROWS.DBF");
        for (int i : {0, 1}) EXPECT_EQ(readFile(indexes[i]), before[i]) << indexes[i];
        EXPECT_TRUE(t.commit()) << t.lastError();
    }
    Table t;
    ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
    for (const auto& index : indexes) ASSERT_TRUE(t.openIndex(index)) << t.lastError();
    for (int order : {1, 2}) {
        SCOPED_TRACE(order);
        EXPECT_TRUE(t.verifyIndex(order)) << t.lastError();
        ASSERT_TRUE(t.setOrder(order));
        EXPECT_TRUE(t.seek("CHANGED"));
        EXPECT_EQ(t.recNo(), 1u);
        EXPECT_FALSE(t.seek("K1"));
    }
}

// A walk that changes every record and leaves the writing to the next step
// ends when a record cannot be written, walking either way, instead of
// trying that record for ever; the record stays as it was on disk, the
// failure is the handle's status, and with room again the change goes in.
TEST(FailedWrite, AWalkEndsAtARecordThatCannotBeWritten) {
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        TempDir dir;
        makeFaultRows(dir, 5);
        Table t;
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
        int steps = 0;
        {
            const Fault fault(ENOSPC, 1, -1);
            for (forward ? t.goTop() : t.goBottom(); !(forward ? t.eof() : t.bof()) && steps < 50;
                 (void)t.skip(forward ? 1 : -1)) {
                ++steps;
                ASSERT_TRUE(t.putString(1, "W" + std::to_string(t.recNo())));
            }
        }
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(t.status(), Status::IoError);
        EXPECT_EQ(t.cause(), Cause::DiskFull);
        const std::uint32_t first = forward ? 1 : 5;
        const std::string changed = "W" + std::to_string(first);
        EXPECT_EQ(readFile(dir / "ROWS.DBF").find(changed), std::string::npos);
        EXPECT_TRUE(t.commit());
        EXPECT_NE(readFile(dir / "ROWS.DBF").find(changed), std::string::npos);
        t.close();
        ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
        ASSERT_TRUE(t.goTo(first));
        EXPECT_EQ(t.getString(1, true), "W" + std::to_string(first));
    }
}

// Created aside: a new index or table that cannot be written leaves no
// file; one built again over an old one leaves the old one as it was.
TEST(FailedWrite, ACreatedFileIsPutInPlaceWholeOrNotAtAll) {
    for (const long n : {1L, 2L, 3L, 4L}) {
        SCOPED_TRACE(n);
        TempDir dir;
        makeFaultRows(dir, 40);
        const std::string oldTable = readFile(dir / "ROWS.DBF"), oldMemo = readFile(dir / "ROWS.DBT");
        const std::string oldIndex = readFile(dir / "ROWS.NTX");
        {
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
            const Fault fault(ENOSPC, n);
            EXPECT_FALSE(t.createIndex(dir / "NEW.NTX", "KEY"));
            EXPECT_EQ(t.cause(), Cause::DiskFull) << t.lastError();
            EXPECT_FALSE(stdfs::exists(dir / "NEW.NTX"));
        }
        {
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
            ASSERT_TRUE(t.openIndex(dir / "ROWS.NTX"));
            const Fault fault(EIO, n);
            EXPECT_FALSE(t.reindex());
            EXPECT_EQ(readFile(dir / "ROWS.NTX"), oldIndex);
        }
        {
            Table t;
            const Fault fault(ENOSPC, n);
            EXPECT_FALSE(t.create(dir / "FRESH.DBF", kFaultRows));
            EXPECT_EQ(t.cause(), Cause::DiskFull) << t.lastError();
            EXPECT_FALSE(stdfs::exists(dir / "FRESH.DBF"));
        }
        {
            Table t;
            const Fault fault(ENOSPC, n);
            EXPECT_FALSE(t.create(dir / "ROWS.DBF", kFaultRows));
            EXPECT_EQ(readFile(dir / "ROWS.DBF"), oldTable);
            EXPECT_EQ(readFile(dir / "ROWS.DBT"), oldMemo);
        }
        for (const auto& e : stdfs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// Each call of one save fails in turn, for N = 1, 2 ... until the save runs
// with no failure left: the table opens, each record is old or new, the
// index matches it or says it must be rebuilt (never empty), and a save that
// answered true wrote everything.
TEST(FailedWrite, EveryCallOfASaveFailsInTurn) {
    struct Figures {
        long runs = 0, failed = 0, mixed = 0, emptyIndexes = 0, successes = 0, memoGrown = 0, staleIndexes = 0;
    };
    for (const bool shared : {false, true}) {
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::string(shared ? "shared " : "exclusive ") + std::to_string(error));
            Figures f;
            // The state a save that ran through leaves.
            std::vector<std::pair<std::string, std::string>> after;
            const auto save = [&](const TempDir& dir) {
                Table t;
                if (!t.open(dir / "ROWS.DBF", shared ? Share::Shared : Share::Exclusive)) return false;
                if (!t.openIndex(dir / "ROWS.NTX")) return false;
                for (std::uint32_t r : {2u, 5u}) {
                    if (!t.goTo(r) || !t.rlock() || !t.putString(1, "NEW" + std::to_string(r)) ||
                        !t.putMemo(2, std::string(1500, 'n')) || !t.commit())
                        return false;
                }
                if (!t.appendBlank() || !t.putString(1, "ADDED") || !t.putMemo(2, "added text") || !t.commit())
                    return false;
                return t.flush();
            };
            const auto records = [](const TempDir& dir) {
                std::vector<std::pair<std::string, std::string>> out;
                Table t;
                if (!t.open(dir / "ROWS.DBF", Share::Exclusive, std::nullopt, true)) return out;
                for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
                    if (t.goTo(r)) out.emplace_back(t.getString(1, true), t.getMemo(2));
                return out;
            };
            {
                TempDir dir;
                makeFaultRows(dir, 6);
                ASSERT_TRUE(save(dir));
                after = records(dir);
            }
            for (long n = 1;; ++n) {
                TempDir dir;
                makeFaultRows(dir, 6);
                const auto before = records(dir);
                const auto memoBefore = stdfs::file_size(dir / "ROWS.DBT");
                bool saved = false;
                long injected = 0;
                {
                    const Fault fault(error, n);
                    saved = save(dir);
                    injected = fs::faultsInjected();
                }
                ++f.runs;
                if (injected == 0) {
                    EXPECT_TRUE(saved) << "a save with no failure left";
                    EXPECT_EQ(records(dir), after);
                    break;
                }
                ++f.failed;
                const auto now = records(dir);
                if (saved) {
                    ++f.successes;
                    EXPECT_EQ(now, after) << "call " << n << ": answered true, not all written";
                }
                // Each record old or new; the record added there or not.
                bool whole = now.size() == before.size() || now.size() == after.size();
                for (std::size_t i = 0; whole && i < before.size(); ++i)
                    whole = i < now.size() && (now[i] == before[i] || now[i] == after[i]);
                if (!whole) {
                    ++f.mixed;
                    ADD_FAILURE() << "call " << n << ": a record neither old nor new";
                }
                if (stdfs::file_size(dir / "ROWS.NTX") == 0) ++f.emptyIndexes;
                // Texts whose records never reached the file stay behind
                // as unused blocks (counted, not refused).
                if (stdfs::file_size(dir / "ROWS.DBT") > memoBefore && now == before) ++f.memoGrown;
                Table t;
                ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive)) << "call " << n << ": " << t.lastError();
                if (!t.openIndex(dir / "ROWS.NTX")) {
                    ++f.staleIndexes;
                    EXPECT_TRUE(t.cause() == Cause::IndexStale || t.cause() == Cause::IndexNoHeader)
                        << "call " << n << ": " << t.lastError();
                    ASSERT_TRUE(t.openIndex(dir / "ROWS.NTX", true)) << t.lastError();
                }
                EXPECT_TRUE(t.verifyIndex(1)) << "call " << n << ": " << t.lastError();
                ASSERT_LT(n, 400) << "the save never ran through";
            }
            EXPECT_EQ(f.mixed, 0);
            EXPECT_EQ(f.emptyIndexes, 0);
            std::printf(
                "%s %s: %ld calls failed in turn, %ld tables mixed, %ld indexes empty, %ld stale (rebuilt), "
                "%ld answered true (all written), %ld memo files holding texts of records not written\n",
                shared ? "shared" : "exclusive", error == ENOSPC ? "ENOSPC" : "EIO", f.failed, f.mixed, f.emptyIndexes,
                f.staleIndexes, f.successes, f.memoGrown);
        }
    }
}

// An index page that cannot be written (one I/O error, at each call of the
// end of a run in turn, by flush or by closing): wherever the index is left
// to be rebuilt, the failure is the table's, with the index's file and
// cause, and noted for the box that reports it.
TEST(FailedWrite, AnIndexPageNotWrittenNamesTheIndex) {
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "closing" : "flush");
        long pageFailures = 0;
        for (long n = 1; n < 200; ++n) {
            TempDir dir;
            makeFaultRows(dir, 300);
            Table t;
            ASSERT_TRUE(t.open(dir / "ROWS.DBF", Share::Exclusive));
            ASSERT_TRUE(t.openIndex(dir / "ROWS.NTX"));
            for (std::uint32_t r = 1; r <= 300; r += 7)
                ASSERT_TRUE(t.goTo(r) && t.putString(1, "Z" + std::to_string(r)) && t.commit()) << t.lastError();
            bool flushed = true;
            long injected = 0;
            {
                const Fault fault(EIO, n);
                if (byClose)
                    t.close();
                else
                    flushed = t.flush();
                injected = fs::faultsInjected();
            }
            const Status status = t.status();
            const Cause cause = t.cause();
            const std::string failed = t.failedFile();
            t.close();
            const auto noted = fs::takeWriteFailure();
            if (injected == 0) break;
            Table again;
            ASSERT_TRUE(again.open(dir / "ROWS.DBF", Share::Exclusive));
            if (again.openIndex(dir / "ROWS.NTX")) {
                EXPECT_TRUE(again.verifyIndex(1)) << "call " << n << ": " << again.lastError();
                continue;
            }
            ++pageFailures;
            ASSERT_TRUE(noted) << "call " << n << ": the index is left to be rebuilt, and nothing said so";
            EXPECT_EQ(noted->file, dir / "ROWS.NTX") << "call " << n;
            EXPECT_EQ(noted->error, EIO) << "call " << n;
            if (!byClose) {
                EXPECT_FALSE(flushed) << "call " << n;
                EXPECT_EQ(status, Status::IoError) << "call " << n;
                EXPECT_EQ(cause, Cause::IoFailure) << "call " << n;
                EXPECT_EQ(failed, dir / "ROWS.NTX") << "call " << n;
            }
        }
        EXPECT_GT(pageFailures, 0);
    }
}

TEST(FaultVariable, TheEnvironmentTextArmsTheNthCall) {
    const struct {
        const char* text;
        bool armed;
    } cases[] = {{"ENOSPC:3", true}, {"EIO:1+", true},   {"EDQUOT:2", true}, {"ENOSPC:0", false},
                 {"ENOSPC", false},  {"EPERM:2", false}, {"EIO:x", false},   {"EIO:", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fs::clearFault();
        EXPECT_EQ(fs::armFault(c.text), c.armed);
    }
    ASSERT_TRUE(fs::armFault("EIO:2+"));
    EXPECT_FALSE(fs::injectedFault(-1));
    EXPECT_TRUE(fs::injectedFault(-1));
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(fs::injectedFault(-1));
    ASSERT_TRUE(fs::armFault("ENOSPC:2"));
    EXPECT_FALSE(fs::injectedFault(-1));
    EXPECT_TRUE(fs::injectedFault(-1));
    EXPECT_FALSE(fs::injectedFault(-1));
    EXPECT_EQ(fs::faultCalls(), 3);
    EXPECT_EQ(fs::faultsInjected(), 1);
    fs::clearFault();
    EXPECT_FALSE(fs::injectedFault(-1));
}

// A table whose header turns out damaged leaves none of the fields of the
// table the handle had open before.
TEST(FailedOpen, ADamagedHeaderLeavesNoFieldsOfTheTableBefore) {
    TempDir dir;
    makeFaultRows(dir, 2);
    testsupport::writeAll(dir / "BAD.DBF",
                          std::string("\x03\x7f\x01\x01\x02\0\0\0\x05\0\x01\0", 12) + std::string(40, '\0'));
    Table t;
    ASSERT_TRUE(t.open(dir / "ROWS.DBF"));
    ASSERT_EQ(t.fieldCount(), 2);
    EXPECT_FALSE(t.open(dir / "BAD.DBF"));
    EXPECT_EQ(t.status(), Status::Damaged) << t.lastError();
    EXPECT_EQ(t.fieldCount(), 0);
    EXPECT_EQ(t.fieldPos("KEY"), 0);
    EXPECT_EQ(t.recordLength(), 0);
}

// The program's failure tied to a trigger file: while the file exists at
// the start of a request, the writes of files in its folder fail (a full
// disk under the project), those elsewhere go through (the exchange folder).
TEST(FaultVariable, ATriggerFileFailsTheWritesOfItsFolderWhileItExists) {
    TempDir full, room;
    makeFaultRows(full, 2);
    makeFaultRows(room, 2);
    const std::string trigger = full / ".full";
    EXPECT_FALSE(fs::armFault("ENOSPC:1+@relative/.full"));
    ASSERT_TRUE(fs::armFault("ENOSPC:1+@" + trigger));
    const auto save = [](const std::string& table) {
        Table t;
        return t.open(table, Share::Shared) && t.goTo(1) && t.rlock() && t.putMemo(2, std::string(900, 'z')) &&
               t.commit();
    };
    requestBoundary();
    EXPECT_TRUE(save(full / "ROWS.DBF")) << "no trigger yet";
    testsupport::writeAll(trigger, "");
    requestBoundary();
    EXPECT_FALSE(save(full / "ROWS.DBF"));
    EXPECT_TRUE(save(room / "ROWS.DBF"));
    EXPECT_TRUE(fs::writeFileAtomic(room / "OTHER.INI", "x"));
    EXPECT_FALSE(fs::writeFileAtomic(full / "OTHER.INI", "x"));
    stdfs::remove(trigger);
    requestBoundary();
    EXPECT_TRUE(save(full / "ROWS.DBF")) << "room again";
    fs::clearFault();
    fs::failCalls(0, 1, 0);
}

}  // namespace
}  // namespace tamo::dbf::testing
