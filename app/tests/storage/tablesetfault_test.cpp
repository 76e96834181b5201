// A unit of several tables whose writes fail one call after the other, as
// on a full disk or a failing device: after each failed run every table is
// wholly old, its index matches it (never empty), no success is reported and
// the box names the file and the reason; the run with no failure left
// writes everything.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/storage/tableset.h"
#include "app/ui/mbox.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/testdriver.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

namespace tablesetfault {

namespace stdfs = std::filesystem;
using tamo::app::TableSetChange;
namespace dbf = tamo::dbf;

const dbf::Structure kCables = {{"KNR", 'C', 10, 0}, {"LEN", 'N', 10, 2}, {"NOTE", 'M', 10, 0}};

void prepare(const stdfs::path& dir) {
    for (const char* name : {"CMDATA", "CMLINKS"}) {
        dbf::Table t;
        ASSERT_TRUE(t.create((dir / (std::string(name) + ".DBF")).string(), kCables)) << t.lastError();
        for (int i = 1; i <= 12; ++i)
            ASSERT_TRUE(t.appendBlank() && t.putString(1, "K" + std::to_string(i)) && t.putNumber(2, i) &&
                        t.putMemo(3, std::string(300, 'o')) && t.commit());
        ASSERT_TRUE(t.createIndex((dir / (std::string(name) + ".NTX")).string(), "KNR"));
    }
}

// The evaluation's shape: both tables rewritten, a record added, one index
// built anew, as one unit; the box of a failed write names file and reason.
bool evaluate(const stdfs::path& dir) {
    TableSetChange unit;
    if (!unit.begin(dir.string(), {"CMDATA.DBF", "CMDATA.DBT", "CMDATA.NTX", "CMLINKS.DBF", "CMLINKS.DBT",
                                   "CMLINKS.NTX", "CMLINKS.IX2"}))
        return tamo::app::NOTSAVED(0, dir.string());
    for (const char* name : {"CMDATA", "CMLINKS"}) {
        const std::string table = (dir / (std::string(name) + ".DBF")).string();
        dbf::Table t;
        if (!t.open(table, dbf::Share::Exclusive) || !t.openIndex((dir / (std::string(name) + ".NTX")).string()))
            return tamo::app::NOTSAVED(0, table);
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
            if (!t.goTo(r) || !t.putNumber(2, r * 1.5) || !t.putMemo(3, std::string(900, 'n')) || !t.commit())
                return tamo::app::NOTSAVED(0, table);
        if (!t.appendBlank() || !t.putString(1, "NEW") || !t.putMemo(3, "added") || !t.commit() || !t.flush())
            return tamo::app::NOTSAVED(0, table);
        if (std::string(name) == "CMLINKS" && !t.createIndex((dir / "CMLINKS.IX2").string(), "STR(LEN,10,2)"))
            return tamo::app::NOTSAVED(0, table);
    }
    if (!unit.commit()) return tamo::app::NOTSAVED(0, dir.string());
    return true;
}

std::map<std::string, std::string> files(const stdfs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : stdfs::directory_iterator(dir))
        out[e.path().filename().string()] = tamo::testsupport::readAll(e.path());
    return out;
}

TEST(TableSetFaults, EveryCallOfAnEvaluationFailsInTurnAndLeavesTheTablesAsBefore) {
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        tamo::testsupport::TempFolder work;
        long failed = 0, mixed = 0, emptyIndexes = 0, successes = 0, boxesWithoutReason = 0, memoGrown = 0;
        const stdfs::path before = work.path() / "before";
        stdfs::create_directories(before);
        prepare(before);
        const auto old = tamo::testsupport::tableSnapshot(before);
        const stdfs::path after = work.path() / "after";
        stdfs::create_directories(after);
        prepare(after);
        ASSERT_TRUE(evaluate(after));
        const auto fresh = tamo::testsupport::tableSnapshot(after);
        long ignored = 0;
        for (long n = 1;; ++n) {
            const stdfs::path dir = work.path() / ("run" + std::to_string(n));
            stdfs::create_directories(dir);
            prepare(dir);
            const auto indexesBefore = files(dir);
            tamo::gui::test::reset();
            tamo::gui::test::queueAnswer(tamo::gui::IDOK);
            tamo::fs::clearWriteFailure();
            tamo::fs::failCalls(error, n);
            const bool done = evaluate(dir);
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            tamo::app::recoverTableSets(dir.string());
            const auto state = tamo::testsupport::tableSnapshot(dir);
            if (injected == 0) {
                EXPECT_TRUE(done);
                EXPECT_NE(state, old) << "the run with room wrote nothing";
                std::printf(
                    "%s: %ld calls failed in turn (%ld of them tried again and written whole), %ld tables "
                    "mixed, %ld indexes empty, %ld successes reported falsely, %ld boxes without file or "
                    "reason, %ld memo files grown\n",
                    error == ENOSPC ? "ENOSPC" : "EIO", failed, ignored, mixed, emptyIndexes, successes,
                    boxesWithoutReason, memoGrown);
                break;
            }
            ++failed;
            // A call whose failure the step does not need to know (a write
            // tried again another way) may end in a success: then all is new.
            if (done) {
                ++ignored;
                if (state != fresh) {
                    ++successes;
                    ADD_FAILURE() << "call " << n << ": success reported, "
                                  << tamo::testsupport::snapshotDiff(fresh, state);
                }
                continue;
            }
            if (state != old) {
                ++mixed;
                ADD_FAILURE() << "call " << n << ": " << tamo::testsupport::snapshotDiff(old, state);
            }
            for (const char* ix : {"CMDATA.NTX", "CMLINKS.NTX"}) {
                if (stdfs::file_size(dir / ix) == 0) ++emptyIndexes;
                EXPECT_EQ(tamo::testsupport::readAll(dir / ix), indexesBefore.at(ix)) << "call " << n << ": " << ix;
            }
            EXPECT_FALSE(stdfs::exists(dir / "CMLINKS.IX2")) << "call " << n;
            for (const char* memo : {"CMDATA.DBT", "CMLINKS.DBT"})
                if (stdfs::file_size(dir / memo) > indexesBefore.at(memo).size()) ++memoGrown;
            EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "") << "call " << n;
            const auto& boxes = tamo::gui::test::shownBoxes();
            const std::string reason = error == ENOSPC ? "Der Datenträger ist voll." : "Ein-/Ausgabefehler.";
            if (boxes.size() != 1 || boxes[0].text.find(reason) == std::string::npos ||
                boxes[0].text.find(dir.string()) == std::string::npos) {
                ++boxesWithoutReason;
                ADD_FAILURE() << "call " << n << ": " << (boxes.empty() ? std::string("no box") : boxes[0].text);
            }
            ASSERT_LT(n, 2000) << "the evaluation never ran through";
        }
        EXPECT_EQ(mixed, 0);
        EXPECT_EQ(emptyIndexes, 0);
        EXPECT_EQ(successes, 0);
    }
}

// Any error a write of the unit's copies meets is the one the box names,
// also one without a reason text of its own (EPERM of a share that refuses).
TEST(TableSetFaults, TheBoxOfAFailedCopyNamesTheCopyWhateverTheError) {
    for (const int error : {EPERM, ENOSPC}) {
        SCOPED_TRACE(error);
        tamo::testsupport::TempFolder work;
        prepare(work.path());
        long failedBegins = 0;
        for (long n = 1;; ++n) {
            tamo::gui::test::reset();
            tamo::gui::test::queueAnswer(tamo::gui::IDOK);
            tamo::fs::clearWriteFailure();
            tamo::fs::failCalls(error, n);
            TableSetChange unit;
            const bool begun = unit.begin(work.path().string(), {"CMDATA.DBF"});
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(begun);
                break;
            }
            ASSERT_FALSE(begun) << "call " << n;
            ++failedBegins;
            const auto failure = tamo::fs::lastWriteFailure();
            ASSERT_TRUE(failure) << "call " << n << ": the failure was not kept for the box";
            EXPECT_EQ(failure->error, error) << "call " << n;
            EXPECT_EQ(stdfs::path(failure->file).parent_path(), work.path()) << "call " << n;
            EXPECT_FALSE(tamo::app::NOTSAVED(0, work.path().string()));
            const auto& boxes = tamo::gui::test::shownBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find(failure->file), std::string::npos) << "call " << n << ": " << boxes[0].text;
            tamo::app::recoverTableSets(work.path().string());
            EXPECT_EQ(tamo::testsupport::leftoverFiles(work.path()), "") << "call " << n;
            ASSERT_LT(n, 100);
        }
        EXPECT_GE(failedBegins, 2) << "the copy's creation and its write";
    }
}

// The commit syncs the shared table it wrote in place, as every other file
// of the change: when that sync fails the change goes back and the box
// names the table.
TEST(TableSetFaults, ACommitWhoseSyncOfASharedTableFailsGoesBackAndNamesIt) {
    bool named = false;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("EIO at call " + std::to_string(n));
        tamo::testsupport::TempFolder work;
        prepare(work.path());
        const std::string table = (work.path() / "CMDATA.DBF").string();
        const std::string before = tamo::testsupport::readAll(table);
        dbf::Table t;
        ASSERT_TRUE(t.open(table, dbf::Share::Shared));
        TableSetChange unit;
        ASSERT_TRUE(unit.begin(work.path().string(), {}, {}, {&t}));
        ASSERT_TRUE(t.goTo(3) && t.rlock() && t.putString(1, "CHANGED") && t.commit());
        tamo::fs::clearWriteFailure();
        tamo::fs::failCalls(EIO, n, 1);
        const bool committed = unit.commit();
        const long injected = tamo::fs::faultsInjected();
        tamo::fs::clearFault();
        if (injected == 0) {
            EXPECT_TRUE(committed);
            break;
        }
        EXPECT_FALSE(committed);
        const auto failure = tamo::fs::lastWriteFailure();
        ASSERT_TRUE(failure);
        if (failure->file == table) named = true;
        t.unlock();
        t.close();
        tamo::app::recoverTableSets(work.path().string());
        EXPECT_EQ(tamo::testsupport::readAll(table), before);
    }
    EXPECT_TRUE(named);
}

}  // namespace tablesetfault

namespace tablesetfault {

// A record of a shared table whose write fails inside a unit (its journal
// entry or the record itself) stays pending in the handle; rolled back, the
// unit gives it up, so no later move, unlock or close of that handle writes
// it behind the undoing once there is room again.
TEST(TableSetFaults, ARecordWhoseWriteFailedIsNotWrittenAfterTheRollback) {
    for (const int error : {ENOSPC, EIO}) {
        long failed = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(error) + " at call " + std::to_string(n));
            tamo::testsupport::TempFolder work;
            prepare(work.path());
            const std::string table = (work.path() / "CMDATA.DBF").string();
            const std::string before = tamo::testsupport::readAll(table);
            dbf::Table t;
            ASSERT_TRUE(t.open(table, dbf::Share::Shared));
            ASSERT_TRUE(t.openIndex((work.path() / "CMDATA.NTX").string()));
            TableSetChange unit;
            ASSERT_TRUE(unit.begin(work.path().string(), {}, {}, {&t}));
            tamo::fs::failCalls(error, n, -1);
            const bool written = t.goTo(3) && t.rlock() && t.deleteRecord() && t.putString(1, "GONE") && t.commit();
            const long injected = tamo::fs::faultsInjected();
            if (!written) unit.rollback();
            tamo::fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(written);
                EXPECT_TRUE(unit.commit());
                break;
            }
            ASSERT_FALSE(written);
            ++failed;
            (void)t.goTo(1);
            t.unlock();
            t.close();
            tamo::app::recoverTableSets(work.path().string());
            EXPECT_EQ(tamo::testsupport::readAll(table), before);
        }
        EXPECT_GT(failed, 1);
    }
}

}  // namespace tablesetfault
