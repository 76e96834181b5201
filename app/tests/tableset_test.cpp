// A change of several tables as one unit: rolled back when it fails or is cut
// off, left alone while it runs, and nothing of it left behind.
#include "app/tableset.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/tablerebuild.h"
#include "platform/fs/fs.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

namespace {

namespace stdfs = std::filesystem;
using tamo::app::TableSetChange;

// Truncates and rewrites the file in place, and the temporary stream closes it before the next
// statement. An existing file stays the same file for handles already open on it.
void put(const stdfs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A file that cannot be opened reads as an empty string, so the tests ask for a missing file with
// exists() instead.
std::string get(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Plain bytes stand in for tables, since the unit is tested on whole files here. KXSET.DBT is left
// out on purpose: a unit that names it must remove it again when it rolls back.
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
    // KXSET.DBT does not exist yet but is named, so its creation can be undone. The prefix "3__"
    // does the same for files whose names are not known yet, such as 3__B.DBF.
    if (!set.begin(dir.string(), {"KXSET.DBF", "KXSET.DBT"}, {"3__"})) return false;
    // The pauses widen the gaps between steps so that a kill can land in them; the 40 blocks alone
    // take at least 12 ms.
    const auto slow = [] { std::this_thread::sleep_for(std::chrono::microseconds(300)); };
    {
        // Opening with in and out keeps the old content. The 40 blocks of 100 bytes cover the 4000
        // bytes exactly, and each is flushed, so a kill after block 10 leaves 1000 bytes "A"
        // before 3000 bytes "a".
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
    // From here until the second rename no KXSET.DBF exists under its own name; a kill in between
    // leaves only the backup and the new file.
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
    // A run that ends mixed counts in neither number, so a single one brings the sum down to 39.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 40);
}

// Covers the four ways a file can change: overwritten, created under a listed name, created under
// the prefix, and removed.
TEST(TableSet, AChangeThatFailsPutsEveryFileBackAndRemovesWhatItAdded) {
    tamo::testsupport::TempFolder work;
    const stdfs::path dir = work.path();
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
    const stdfs::path dir = work.path();
    prepare(dir);
    TableSetChange set;
    ASSERT_TRUE(set.begin(dir.string(), {"KXSET.DBF"}, {"3__"}));
    put(dir / "3__A.DBF", "new");
    ASSERT_TRUE(set.commit());
    // The unit is still in scope here, so the copies must have been removed by commit() and not by
    // the destructor.
    EXPECT_EQ(get(dir / "3__A.DBF"), "new");
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

TEST(TableSet, ARunningChangeIsLeftAloneAndASecondOneIsRefused) {
    tamo::testsupport::TempFolder work;
    const stdfs::path dir = work.path();
    prepare(dir);
    TableSetChange set;
    ASSERT_TRUE(set.begin(dir.string(), {}, {"3__"}));
    put(dir / "3__A.DBF", "being written");
    // Both ways into recovery are tried while the unit is open; either would put the old 3__A.DBF
    // back if it took the marker for one left by a dead change.
    tamo::app::recoverTableSets(dir.string());
    tamo::app::recoverInterruptedRebuild((dir / "3__A.DBF").string());
    EXPECT_EQ(get(dir / "3__A.DBF"), "being written");
    TableSetChange second;
    // Refused although KXSET.DBF is not among the first unit's files: a folder takes one change at
    // a time. The refusal must not disturb the first unit, which still commits below.
    EXPECT_FALSE(second.begin(dir.string(), {"KXSET.DBF"}));
    ASSERT_TRUE(set.commit());
    EXPECT_EQ(get(dir / "3__A.DBF"), "being written");
}

TEST(TableSet, OpeningATableOfTheFolderFinishesACutOffChange) {
    tamo::testsupport::TempFolder work;
    const stdfs::path dir = work.path();
    prepare(dir);
    put(dir / tamo::app::tableSetCopyName("3__A.DBF"), "old");
    put(dir / "3__B.DBF", "added");
    // Builds by hand what a cut-off change leaves. The K line names a file whose copy is put back;
    // 3__B.DBF matches the P prefix but has no K line, so it counts as added and is removed.
    put(tamo::app::tableSetMarker(dir.string()), "P 3__\nK 3__A.DBF\nEND\n");
    // OTHER.DBF has no part in the change, which shows that recovery goes by the folder and not by
    // the table being opened.
    tamo::app::recoverInterruptedRebuild((dir / "OTHER.DBF").string());
    EXPECT_EQ(get(dir / "3__A.DBF"), "old");
    EXPECT_FALSE(stdfs::exists(dir / "3__B.DBF"));
    EXPECT_FALSE(stdfs::exists(tamo::app::tableSetMarker(dir.string())));
}

TEST(TableSet, AMarkerCutWhileItWasWrittenChangesNothingAndGoes) {
    tamo::testsupport::TempFolder work;
    const stdfs::path dir = work.path();
    prepare(dir);
    put(dir / tamo::app::tableSetCopyName("3__A.DBF"), "old");
    // Without the END line the list cannot be relied on, here cut in the middle of a name. The
    // copy is therefore dropped, not put back, and 3__A.DBF keeps its 4000 bytes.
    put(tamo::app::tableSetMarker(dir.string()), "P 3__\nK 3__A");
    tamo::app::recoverTableSets(dir.string());
    EXPECT_EQ(get(dir / "3__A.DBF"), std::string(4000, 'a'));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

TEST(TableSet, TemporaryFilesOfAnAtomicWriteGoOnlyWhenTheirProcessIsGone) {
    tamo::testsupport::TempFolder work;
    const stdfs::path dir = work.path();
    const pid_t gone = ::fork();
    // The child leaves through _exit so that it runs no destructors, which would delete the
    // parent's test folder. The parent then reaps it, as an unreaped child would still hold its
    // process number.
    if (gone == 0) ::_exit(0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    const std::string mine = ".GAEBIN.DAT.tmp" + std::to_string(::getpid()) + "-0";
    const std::string dead = ".GAEBIN.DAT.tmp" + std::to_string(gone) + "-3";
    put(dir / mine, "x");
    put(dir / dead, "x");
    // No process number follows ".tmp" here, so the name does not fit the pattern and the file
    // must stay.
    put(dir / ".notes.tmpabc-1", "x");
    tamo::app::recoverTableSets(dir.string());
    EXPECT_TRUE(stdfs::exists(dir / mine));
    EXPECT_FALSE(stdfs::exists(dir / dead));
    EXPECT_TRUE(stdfs::exists(dir / ".notes.tmpabc-1"));
}

// A handle another workstation keeps open on a shared table reads the old
// bytes after the rollback: they are written back into the same file.
TEST(TableSet, ASharedTableGoesBackIntoTheFileEveryOpenHandleReads) {
    tamo::testsupport::TempFolder work;
    const stdfs::path dir = work.path();
    prepare(dir);
    // Opened before the change, this descriptor stays tied to the file itself. If the rollback
    // renamed a copy over the name, it would go on reading the changed bytes.
    const int other = ::open((dir / "OTHER.DBF").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    {
        TableSetChange set;
        ASSERT_TRUE(set.begin(dir.string(), {"KXSET.DBF"}, {}, {"OTHER.DBF"}));
        // These 29 bytes replace 9, so the rollback must also shorten the file; otherwise 20 bytes
        // of the new text would remain behind "untouched".
        put(dir / "OTHER.DBF", "written by the change, longer");
        put(dir / "KXSET.DBF", "new");
    }
    char bytes[64] = {};
    const ssize_t n = ::pread(other, bytes, sizeof bytes, 0);
    ::close(other);
    // A failed read gives -1 and is turned into an empty string, which fails the comparison.
    EXPECT_EQ(std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0), "untouched");
    EXPECT_EQ(get(dir / "KXSET.DBF"), std::string(2000, 's'));
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir), "");
}

// Cut off after it learnt more of its files, a change takes those back too.
TEST(TableSet, FilesAddedToARunningChangeGoBackWithTheRest) {
    tamo::testsupport::TempFolder work;
    const stdfs::path dir = work.path();
    prepare(dir);
    {
        TableSetChange set;
        ASSERT_TRUE(set.begin(dir.string(), {"KXSET.DBF"}));
        put(dir / "KXSET.DBF", "new");
        // Called before any 3__ file is touched, because the copies have to hold the old content.
        // KXSET.DBF is already changed by then and must still go back to its state at begin().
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

}  // namespace
