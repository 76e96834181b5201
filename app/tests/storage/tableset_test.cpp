// A change of several tables as one unit: rolled back when it fails or is cut
// off, left alone while it runs, and nothing of it left behind.
#include "app/storage/tableset.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "app/storage/tablerecovery.h"
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/values/appvalues.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "testsupport/forklimit.h"
#include "testsupport/killtest.h"
#include "testsupport/mounts.h"
#include "testsupport/testsupport.h"

namespace {

namespace stdfs = std::filesystem;
using tamo::app::TableSetChange;

void put(const stdfs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string get(const stdfs::path& p) { return tamo::testsupport::readAll(p); }

void prepare(const stdfs::path& dir) {
    put(dir / "3__A.DBF", std::string(4000, 'a'));
    put(dir / "3__A.DBT", std::string(3000, 'm'));
    put(dir / "3__A.NTX", "index");
    put(dir / "KXSET.DBF", std::string(2000, 's'));
    put(dir / "OTHER.DBF", "untouched");
}

// Rewrites in place block by block, replaces one table the way the rebuild
// does, adds a table and a memo, then commits.
bool change(const stdfs::path& dir) {
    TableSetChange set;
    if (!set.begin(dir.string(), {"KXSET.DBF", "KXSET.DBT"}, {"3__"})) return false;
    const auto slow = [] { std::this_thread::sleep_for(std::chrono::microseconds(300)); };
    {
        std::fstream f(dir / "3__A.DBF", std::ios::in | std::ios::out | std::ios::binary);
        for (int i = 0; i < 40; ++i) {
            f.seekp(i * 100);
            f << std::string(100, 'A');
            if (!f.flush()) return false;
            slow();
        }
    }
    put(tamo::app::rebuildNewName((dir / "KXSET.DBF").string()), std::string(2500, 'S'));
    slow();
    stdfs::rename(dir / "KXSET.DBF", tamo::app::rebuildBackupName((dir / "KXSET.DBF").string()));
    slow();
    stdfs::rename(tamo::app::rebuildNewName((dir / "KXSET.DBF").string()), dir / "KXSET.DBF");
    slow();
    stdfs::remove(tamo::app::rebuildBackupName((dir / "KXSET.DBF").string()));
    put(dir / "KXSET.DBT", "new memo");
    slow();
    put(dir / "3__B.DBF", "new table");
    slow();
    stdfs::remove(dir / "3__A.NTX");
    return set.commit();
}

TEST(TableSet, KilledAtAnyMomentLeavesTheTablesWhollyOldOrWhollyNew) {
    tamo::testsupport::TempFolder work;
    const auto counts = tamo::testsupport::killLoop(work.path(), prepare, change, 40);
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 40);
}

TEST(TableSet, AChangeThatFailsPutsEveryFileBackAndRemovesWhatItAdded) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    {
        TableSetChange set;
        ASSERT_TRUE(set.begin(dir.string(), {"KXSET.DBF", "KXSET.DBT"}, {"3__"}));
        put(dir / "3__A.DBF", "half");
        put(dir / "KXSET.DBT", "memo");
        put(dir / "3__B.DBF", "added");
        stdfs::remove(dir / "3__A.NTX");
        // No commit: leaving the scope rolls back.
    }
    EXPECT_EQ(get(dir / "3__A.DBF"), std::string(4000, 'a'));
    EXPECT_EQ(get(dir / "3__A.NTX"), "index");
    EXPECT_FALSE(stdfs::exists(dir / "KXSET.DBT"));
    EXPECT_FALSE(stdfs::exists(dir / "3__B.DBF"));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

TEST(TableSet, ACommittedChangeKeepsItsFilesAndLeavesNoCopies) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    TableSetChange set;
    ASSERT_TRUE(set.begin(dir.string(), {"KXSET.DBF"}, {"3__"}));
    put(dir / "3__A.DBF", "new");
    ASSERT_TRUE(set.commit());
    EXPECT_EQ(get(dir / "3__A.DBF"), "new");
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

TEST(TableSet, ARunningChangeIsLeftAloneAndASecondOneIsRefused) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    TableSetChange set;
    ASSERT_TRUE(set.begin(dir.string(), {}, {"3__"}));
    put(dir / "3__A.DBF", "being written");
    tamo::app::recoverTableSets(dir.string());
    tamo::app::recoverTable((dir / "3__A.DBF").string());
    EXPECT_EQ(get(dir / "3__A.DBF"), "being written");
    TableSetChange second;
    EXPECT_FALSE(second.begin(dir.string(), {"KXSET.DBF"}));
    ASSERT_TRUE(set.commit());
    EXPECT_EQ(get(dir / "3__A.DBF"), "being written");
}

TEST(TableSet, OpeningATableOfTheFolderFinishesACutOffChange) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    put(dir / tamo::app::tableSetCopyName("3__A.DBF"), "old");
    put(dir / "3__B.DBF", "added");
    put(tamo::app::tableSetMarker(dir.string()), "P 3__\nK 3__A.DBF\nEND\n");
    tamo::app::recoverTable((dir / "OTHER.DBF").string());
    EXPECT_EQ(get(dir / "3__A.DBF"), "old");
    EXPECT_FALSE(stdfs::exists(dir / "3__B.DBF"));
    EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
}

TEST(TableSet, AMarkerCutWhileItWasWrittenChangesNothingAndGoes) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    put(dir / tamo::app::tableSetCopyName("3__A.DBF"), "old");
    put(tamo::app::tableSetMarker(dir.string()), "P 3__\nK 3__A");
    tamo::app::recoverTableSets(dir.string());
    EXPECT_EQ(get(dir / "3__A.DBF"), std::string(4000, 'a'));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

TEST(TableSet, WithoutASweepOnlyAFolderWithAMarkerLosesItsLeftovers) {
    for (const bool marker : {true, false}) {
        tamo::testsupport::TempFolder work;
        const stdfs::path& dir = work.path();
        prepare(dir);
        const stdfs::path copy = dir / tamo::app::tableSetCopyName("3__A.DBF");
        put(copy, "old");
        if (marker) put(tamo::app::tableSetMarker(dir.string()), "P 3__\nK 3__A");
        tamo::app::recoverTableSets(dir.string(), false);
        EXPECT_EQ(get(dir / "3__A.DBF"), std::string(4000, 'a')) << marker;
        EXPECT_EQ(stdfs::exists(copy), !marker) << marker;
        EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string()))) << marker;
    }
}

TEST(TableSet, TemporaryFilesOfAnAtomicWriteGoOnlyWhenTheirProcessIsGone) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    const pid_t gone = tamo::testsupport::forkWithTimeLimit();
    if (gone == 0) ::_exit(0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    const std::string mine = ".GAEBIN.DAT.tmp" + std::to_string(::getpid()) + "-0";
    const std::string dead = ".GAEBIN.DAT.tmp" + std::to_string(gone) + "-3";
    put(dir / mine, "x");
    put(dir / dead, "x");
    put(dir / ".notes.tmpabc-1", "x");
    tamo::app::recoverTableSets(dir.string());
    EXPECT_TRUE(stdfs::exists(dir / mine));
    EXPECT_FALSE(stdfs::exists(dir / dead));
    EXPECT_TRUE(stdfs::exists(dir / ".notes.tmpabc-1"));
}

// A shared table of five names with an index on the name.
void sharedTable(const stdfs::path& dir) {
    tamo::dbf::Table t;
    ASSERT_TRUE(t.create((dir / "SHARED.DBF").string(), {{"NAME", 'C', 10, 0}}));
    ASSERT_TRUE(t.createIndex((dir / "SHARED.NTX").string(), "NAME"));
    for (const char* n : {"ann", "bob", "cid", "dan", "eve"}) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.putString("NAME", n));
        ASSERT_TRUE(t.commit());
    }
}

bool openShared(tamo::dbf::Table& t, const stdfs::path& dir) {
    return t.open((dir / "SHARED.DBF").string(), tamo::dbf::Share::Shared) &&
           t.openIndex((dir / "SHARED.NTX").string()) && t.setOrder(1);
}

// The record number the handle's index finds for a name (0: none, or the
// record found holds another name).
std::uint32_t found(tamo::dbf::Table& t, const std::string& name) {
    if (!t.seek(name) || t.getString("NAME", true) != name || t.deleted()) return 0;
    return t.recNo();
}

// A change of the shared table in another process that writes through
// `writes` and ends without commit or rollback, as if killed; its marker
// stays.
void cutOffChange(const stdfs::path& dir, const std::function<bool(tamo::dbf::Table&)>& writes) {
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        tamo::dbf::Table mine;
        TableSetChange set;
        const bool ok = openShared(mine, dir) && set.begin(dir.string(), {}, {}, {&mine}) && mine.flock() &&
                        writes(mine);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A change that fails puts the shared table back into the same file: a
// handle another workstation keeps open finds every key as before.
TEST(TableSet, ASharedTableGoesBackIntoTheFileEveryOpenHandleReads) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    sharedTable(dir);
    const std::string before = get(dir / "SHARED.DBF");
    tamo::dbf::Table theirs, mine;
    ASSERT_TRUE(openShared(theirs, dir));
    ASSERT_TRUE(openShared(mine, dir));
    EXPECT_EQ(found(theirs, "bob"), 2u);
    {
        TableSetChange set;
        ASSERT_TRUE(set.begin(dir.string(), {"KXSET.DBF"}, {}, {&mine}));
        ASSERT_TRUE(mine.flock());
        ASSERT_TRUE(mine.goTo(2) && mine.putString("NAME", "bea") && mine.commit());
        ASSERT_TRUE(mine.appendBlank() && mine.putString("NAME", "fay") && mine.commit());
        put(dir / "KXSET.DBF", "new");
        EXPECT_EQ(found(theirs, "fay"), 6u);
        mine.unlock();
    }
    EXPECT_EQ(get(dir / "SHARED.DBF"), before);
    EXPECT_EQ(get(dir / "KXSET.DBF"), std::string(2000, 's'));
    EXPECT_EQ(found(theirs, "bob"), 2u);
    EXPECT_EQ(found(theirs, "bea"), 0u);
    EXPECT_EQ(found(theirs, "fay"), 0u);
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
    // Both go on writing into the table put back.
    ASSERT_TRUE(theirs.appendBlank()) << theirs.lastError();
    ASSERT_TRUE(theirs.putString("NAME", "gus")) << theirs.lastError();
    ASSERT_TRUE(theirs.commit()) << theirs.lastError();
    EXPECT_EQ(found(mine, "gus"), 6u);
    EXPECT_TRUE(theirs.verifyIndex(1));
}

// A change cut off (its process gone without a word) and another
// workstation writing the table before anyone recovers: the recovery takes
// back only what still holds the change's bytes.
TEST(TableSet, ARecoveryUndoesOnlyTheRecordsStillAsTheCutOffChangeWroteThem) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    sharedTable(dir);
    tamo::dbf::Table theirs;
    ASSERT_TRUE(openShared(theirs, dir));
    EXPECT_EQ(found(theirs, "eve"), 5u);
    ASSERT_NO_FATAL_FAILURE(cutOffChange(dir, [](tamo::dbf::Table& mine) {
        return mine.goTo(2) && mine.putString("NAME", "bea") && mine.commit() && mine.goTo(4) &&
               mine.putString("NAME", "dot") && mine.commit() && mine.appendBlank() && mine.putString("NAME", "fay") &&
               mine.commit() && mine.appendBlank() && mine.putString("NAME", "gil") && mine.commit();
    }));
    ASSERT_TRUE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
    // The other workstation: a delete, a change, an append, and a change of
    // a record the cut-off change wrote (record 4) and of one it added (7).
    ASSERT_TRUE(theirs.goTo(3) && theirs.rlock() && theirs.deleteRecord() && theirs.commit());
    ASSERT_TRUE(theirs.goTo(1) && theirs.rlock() && theirs.putString("NAME", "amy") && theirs.commit());
    ASSERT_TRUE(theirs.goTo(4) && theirs.rlock() && theirs.putString("NAME", "dee") && theirs.commit());
    ASSERT_TRUE(theirs.goTo(7) && theirs.rlock() && theirs.putString("NAME", "gwen") && theirs.commit());
    ASSERT_TRUE(theirs.appendBlank() && theirs.putString("NAME", "hal") && theirs.commit());
    theirs.unlock();
    tamo::app::recoverTable((dir / "SHARED.DBF").string());
    EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
    tamo::dbf::Table fresh;
    ASSERT_TRUE(openShared(fresh, dir));
    for (tamo::dbf::Table* t : {&fresh, &theirs}) {
        EXPECT_EQ(found(*t, "amy"), 1u);
        EXPECT_EQ(found(*t, "bob"), 2u);  // the change's: back
        EXPECT_EQ(found(*t, "bea"), 0u);
        EXPECT_EQ(found(*t, "cid"), 0u);  // deleted by the other workstation
        EXPECT_EQ(found(*t, "dee"), 4u);  // the other workstation's value wins
        EXPECT_EQ(found(*t, "dot"), 0u);
        EXPECT_EQ(found(*t, "eve"), 5u);
        EXPECT_EQ(found(*t, "fay"), 0u);  // the change's append: gone
        EXPECT_EQ(found(*t, "gwen"), 7u);
        EXPECT_EQ(found(*t, "gil"), 0u);
        EXPECT_EQ(found(*t, "hal"), 8u);
        EXPECT_TRUE(t->verifyIndex(1));
    }
    ASSERT_TRUE(fresh.goTo(6));
    EXPECT_TRUE(fresh.deleted());
    EXPECT_EQ(fresh.getString("NAME", true), "");
}

// A change cut off between journaling a write and making it: the record
// still holds what the change wrote before that write, and the recovery
// still knows it for the change's (a revision's list entry, whose rule was
// written last, stayed behind without its tables).
TEST(TableSet, ARecordWhoseLastJournaledWriteNeverHappenedIsStillUndone) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    sharedTable(dir);
    tamo::dbf::Table theirs;
    ASSERT_TRUE(openShared(theirs, dir));
    ASSERT_NO_FATAL_FAILURE(cutOffChange(dir, [](tamo::dbf::Table& mine) {
        return mine.goTo(2) && mine.putString("NAME", "bea") && mine.commit() && mine.appendBlank() &&
               mine.putString("NAME", "fay") && mine.commit() && mine.goTo(6) && mine.putString("NAME", "fay2") &&
               mine.commit();
    }));
    // The last write was journaled but had not reached the table: record 6
    // as it was before it.
    {
        std::string table = get(dir / "SHARED.DBF");
        const std::size_t header = static_cast<unsigned char>(table[8]) | static_cast<unsigned char>(table[9]) << 8;
        const std::size_t length = static_cast<unsigned char>(table[10]) | static_cast<unsigned char>(table[11]) << 8;
        const std::size_t at = header + 5 * length;
        ASSERT_EQ(table.substr(at + 1, 4), "fay2");
        table.replace(at + 1, 4, "fay ");
        std::fstream f(dir / "SHARED.DBF", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.write(table.data() + at, static_cast<std::streamsize>(length));
    }
    // Another workstation writes too, so the table is undone record by record.
    ASSERT_TRUE(theirs.goTo(1) && theirs.rlock() && theirs.putString("NAME", "amy") && theirs.commit());
    theirs.unlock();
    tamo::app::recoverTable((dir / "SHARED.DBF").string());
    EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
    tamo::dbf::Table fresh;
    ASSERT_TRUE(openShared(fresh, dir));
    EXPECT_EQ(found(fresh, "amy"), 1u);
    EXPECT_EQ(found(fresh, "bob"), 2u);
    EXPECT_EQ(found(fresh, "fay"), 0u);
    EXPECT_EQ(found(fresh, "fay2"), 0u);
    ASSERT_TRUE(fresh.goTo(6));
    EXPECT_TRUE(fresh.deleted());
    EXPECT_TRUE(fresh.verifyIndex(1));
}

// A record of the shared table locked by another workstation holds the
// recovery off (the marker stays, nothing is written); the next opening
// after the lock ends finishes it.
TEST(TableSet, ARecoveryWaitsForTheRecordLocksOfOtherWorkstations) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    sharedTable(dir);
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        tamo::dbf::Table mine;
        TableSetChange set;
        bool ok = openShared(mine, dir) && set.begin(dir.string(), {}, {}, {&mine}) && mine.flock();
        ok = ok && mine.goTo(2) && mine.putString("NAME", "bea") && mine.commit();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    tamo::dbf::Table theirs;
    ASSERT_TRUE(openShared(theirs, dir));
    ASSERT_TRUE(theirs.goTo(4) && theirs.rlock());
    const std::string held = get(dir / "SHARED.DBF");
    tamo::app::recoverTableSets(dir.string());
    EXPECT_TRUE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
    EXPECT_EQ(get(dir / "SHARED.DBF"), held);
    theirs.unlock();
    tamo::app::recoverTable((dir / "SHARED.DBF").string());
    EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
    EXPECT_EQ(found(theirs, "bob"), 2u);
    EXPECT_EQ(found(theirs, "bea"), 0u);
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

// Cut off after it learnt more of its files, a change takes those back too.
TEST(TableSet, FilesAddedToARunningChangeGoBackWithTheRest) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    {
        TableSetChange set;
        ASSERT_TRUE(set.begin(dir.string(), {"KXSET.DBF"}));
        put(dir / "KXSET.DBF", "new");
        ASSERT_TRUE(set.extend({}, {"3__"}));
        put(dir / "3__A.DBF", "half");
        put(dir / "3__C.DBF", "added");
        // Another recovery leaves the running change alone after the marker
        // was replaced.
        tamo::app::recoverTableSets(dir.string());
        EXPECT_EQ(get(dir / "3__C.DBF"), "added");
    }
    EXPECT_EQ(get(dir / "KXSET.DBF"), std::string(2000, 's'));
    EXPECT_EQ(get(dir / "3__A.DBF"), std::string(4000, 'a'));
    EXPECT_FALSE(stdfs::exists(dir / "3__C.DBF"));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

// A file the change made under one of its prefixes, named again later (a
// save that joins the running change): it is still the change's own and
// goes, rather than come back as it was when named.
TEST(TableSet, AFileMadeUnderAPrefixAndNamedLaterGoesBackToNone) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    {
        TableSetChange set;
        ASSERT_TRUE(set.begin(dir.string(), {"KXSET.DBF"}, {"3__"}));
        put(dir / "3__C.DBF", "made");
        ASSERT_TRUE(set.extend({"3__C.DBF", "3__C.DBT"}));
        put(dir / "3__C.DBF", "made and saved");
    }
    EXPECT_FALSE(stdfs::exists(dir / "3__C.DBF"));
    EXPECT_FALSE(stdfs::exists(dir / "3__C.DBT"));
    EXPECT_EQ(get(dir / "3__A.DBF"), std::string(4000, 'a'));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

// Tables named for the opener's handles: a handle opened on any of them
// while the change runs is journaled, so each goes back when it fails.
TEST(TableSet, EveryTableNamedForTheOpenersHandlesGoesBack) {
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    const std::vector<std::string> names{"ONE.DBF", "TWO.DBF", "THREE.DBF"};
    for (const std::string& n : names) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create((dir / n).string(), {{"NAME", 'C', 10, 0}}));
        ASSERT_TRUE(t.appendBlank() && t.putString("NAME", "old") && t.commit());
    }
    {
        TableSetChange set;
        ASSERT_TRUE(set.begin(dir.string(), {}, {}, {}, names));
        for (const std::string& n : names) {
            tamo::dbf::Table h;
            ASSERT_TRUE(h.open((dir / n).string(), tamo::dbf::Share::Shared));
            tamo::app::attachTableSetJournal(h);
            ASSERT_TRUE(h.flock());
            ASSERT_TRUE(h.goTo(1) && h.putString("NAME", "new") && h.commit()) << n;
            h.unlock();
        }
    }
    for (const std::string& n : names) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((dir / n).string()));
        ASSERT_TRUE(t.goTo(1));
        EXPECT_EQ(t.getString("NAME", true), "old") << n;
    }
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

// The one recovery entry runs both recoveries: a cut-off change of several
// tables of the folder first, then the interrupted rebuild of the table.
// A change of A.DBF cut off after its write, and a rebuild of T.DBF cut off
// after the new table took the old one's name.
void cutOff(const stdfs::path& dir) {
    put(dir / "A.DBF", "changed");
    put(dir / tamo::app::tableSetCopyName("A.DBF"), "kept");
    put(tamo::app::tableSetMarker(dir.string()), "K A.DBF\nEND\n");
    put(dir / "T.DBF", "rebuilt half");
    put(tamo::app::rebuildBackupName((dir / "T.DBF").string()), "before the rebuild");
}

void expectRecovered(const stdfs::path& dir) {
    EXPECT_EQ(get(dir / "A.DBF"), "kept");
    EXPECT_EQ(get(dir / "T.DBF"), "before the rebuild");
    EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

TEST(TableRecovery, BeforeATableOpensBothCutOffChangesAreUndone) {
    tamo::testsupport::TempFolder work;
    cutOff(work.path());
    tamo::app::recoverTable((work.path() / "T.DBF").string());
    expectRecovered(work.path());
}

TEST(TableRecovery, AFolderComingIntoUseIsSweptOfBoth) {
    tamo::testsupport::TempFolder work;
    cutOff(work.path());
    tamo::app::recoverFolder(work.path().string());
    expectRecovered(work.path());
}

// Opening another project sweeps its folder before its tables are read.
TEST(TableRecovery, AProjectOpenedSweepsItsFolder) {
    tamo::testsupport::TempFolder before, work;
    std::string was = tamo::app::currentProjectDirectory();  // a copy: the folder changes below
    tamo::app::setCurrentProjectDirectory(before.path().string());
    cutOff(work.path());
    tamo::app::setCurrentProjectDirectory(work.path().string());
    expectRecovered(work.path());
    tamo::app::setCurrentProjectDirectory(std::move(was));
}

}  // namespace

namespace {

// A change cut off in a child process after it wrote "bea" over "bob"
// (record 2) of the shared table, and "dot" over "dan" (record 4) when
// `both`: its marker stays, no process holds it.
void cutOffChange(const stdfs::path& dir, bool both) {
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        tamo::dbf::Table mine;
        TableSetChange set;
        bool ok = openShared(mine, dir) && set.begin(dir.string(), {}, {}, {&mine}) && mine.flock();
        ok = ok && mine.goTo(2) && mine.putString("NAME", "bea") && mine.commit();
        if (both) ok = ok && mine.goTo(4) && mine.putString("NAME", "dot") && mine.commit();
        ::_exit(ok ? 0 : 1);  // no commit, no rollback: as if killed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut-off change did not run";
    ASSERT_TRUE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
}

// What a reader of the table gets through the program's opener: "" when it
// does not open, else the names of records 2 and 4.
std::string readThroughOpener(const stdfs::path& dir) {
    tamo::app::OXDBSERVERPTR db;
    if (!tamo::app::OOPEN_DBF((dir / "SHARED.DBF").string(), "", true, db, true)) return "";
    std::string seen;
    for (std::uint32_t r : {2u, 4u}) seen += (db->goTo(r) ? db->getString("NAME", true) : "?") + " ";
    return seen;
}

}  // namespace

// Another workstation holds a record lock longer than the recovery waits:
// the cut-off change cannot be undone, so the table does not open at all
// (its dead bytes are read by nobody) until the lock ends; the next opening
// then undoes it.
TEST(TableSet, WhileACutOffChangeCannotBeUndoneNoReaderSeesItsBytes) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tamo::testsupport::TempFolder work;
        const stdfs::path& dir = work.path();
        sharedTable(dir);
        cutOffChange(dir, round % 2 == 1);
        int go[2], back[2];
        ASSERT_TRUE(::pipe(go) == 0 && ::pipe(back) == 0);
        const pid_t other = tamo::testsupport::forkWithTimeLimit();
        if (other == 0) {
            ::close(go[1]);
            ::close(back[0]);
            // The other workstation locks a record the change did not write, or one it did.
            tamo::dbf::Table theirs;
            const bool locked = openShared(theirs, dir) && theirs.goTo(round % 3 == 0 ? 4 : 5) && theirs.rlock();
            char c = locked ? 'l' : 'e';
            (void)!::write(back[1], &c, 1);
            (void)!::read(go[0], &c, 1);
            theirs.unlock();
            ::_exit(locked ? 0 : 1);
        }
        ::close(go[0]);
        ::close(back[1]);
        char c = 0;
        ASSERT_TRUE(::read(back[0], &c, 1) == 1 && c == 'l') << "the other workstation took no lock";
        EXPECT_EQ(readThroughOpener(dir), "");
        EXPECT_EQ(tamo::app::lastOpenFailure().cause, tamo::dbf::Cause::TableLocked);
        EXPECT_TRUE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
        (void)!::write(go[1], "x", 1);
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(go[1]);
        ::close(back[0]);
        // The lock ended: the next opening undoes the change and reads the table as it was.
        EXPECT_EQ(readThroughOpener(dir), "bob dan ");
        EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
    }
}

// A folder on a read-only mount (a reader in a mount namespace of its own):
// the change cannot be undone there, and the table is not read; where the
// folder is writable again the next opening undoes it.
TEST(TableSet, OnAReadOnlyMountACutOffChangeIsNotRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "a read-only bind mount needs root";
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tamo::testsupport::TempFolder work;
        const stdfs::path& dir = work.path();
        sharedTable(dir);
        cutOffChange(dir, round % 2 == 1);
        int back[2];
        ASSERT_EQ(::pipe(back), 0);
        const pid_t reader = tamo::testsupport::forkWithTimeLimit();
        if (reader == 0) {
            ::close(back[0]);
            std::string seen = "mount";
            if (tamo::testsupport::privateMounts() && tamo::testsupport::mountReadOnly(dir.string())) {
                seen = readThroughOpener(dir);
                if (seen.empty() && tamo::app::lastOpenFailure().cause != tamo::dbf::Cause::FolderReadOnly)
                    seen = "another cause";
            }
            (void)!::write(back[1], seen.data(), seen.size());
            ::_exit(0);
        }
        ::close(back[1]);
        std::string seen;
        char buf[64];
        for (ssize_t n; (n = ::read(back[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<std::size_t>(n));
        ::close(back[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(reader, &status, 0), reader);
        if (seen == "mount") GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(seen, "") << "a reader on the read-only mount read the table";
        EXPECT_EQ(readThroughOpener(dir), "bob dan ");
        EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
    }
}

// A table of the set that cannot be read (a bad sector: here a file whose
// every read fails with EIO) refuses the change, with no copy left beside
// the tables; an empty copy would later put an empty table back.
TEST(TableSet, ATableThatCannotBeReadRefusesTheChange) {
    if (::geteuid() != 0) GTEST_SKIP() << "a bind mount needs root";
    tamo::testsupport::TempFolder work;
    const stdfs::path& dir = work.path();
    prepare(dir);
    const pid_t child = tamo::testsupport::forkWithTimeLimit();
    if (child == 0) {
        const std::string bad = (dir / "3__A.DBT").string();
        if (!tamo::testsupport::privateMounts() || ::mount("/proc/self/mem", bad.c_str(), nullptr, MS_BIND, nullptr))
            ::_exit(2);
        char c;
        const int fd = ::open(bad.c_str(), O_RDONLY);
        if (fd < 0 || ::read(fd, &c, 1) >= 0) ::_exit(2);
        ::close(fd);
        TableSetChange set;
        if (set.begin(dir.string(), {"KXSET.DBF"}, {"3__"})) ::_exit(1);
        ::_exit(tamo::testsupport::leftoverFiles(dir).empty() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace here";
    EXPECT_NE(WEXITSTATUS(status), 1) << "the change began on an empty copy";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "copies were left beside the tables";
    EXPECT_EQ(get(dir / "3__A.DBT"), std::string(3000, 'm'));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}
