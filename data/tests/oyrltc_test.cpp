// The workstation lock manager across processes: each station is a process
// of its own with its own name, over one lock table.
#include "data/oyrltc.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <QDialog>
#include "common/zebconfigfile.h"
#include "data/oyrltcdlg.h"
#include "data/tests/projects_testenv.h"

#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::data;
using namespace projects_test;
namespace drv = tamo::gui::test;

namespace {

// The lock table of a child process (kept outside the function it runs in).
std::unique_ptr<OYRLTC> g_childRltc;

// Fixture in which the test process is station A and iniB holds the settings of a second station
// B. Tests build resources with drawing(), lock them through an OYRLTC over the shared table in
// master, and check the result by reading that table directly. Competing stations and crashes are
// played by forked child processes.
class Rltc : public ProjectsEnv {
protected:
    void SetUp() override {
        ProjectsEnv::SetUp();
        // Many tests expect a refusal, so the wait for a busy lock is cut from 3000 to 200. The
        // setting is static and outlives the test, which is why TearDown puts 3000 back.
        OYRLTC::setLockPatience(200);
        setIni("RLTC", "IsActive", "1");
        setIni("Login", "StationID", "A");
        iniB = root / "iniB";
        writeAll(iniB / "MVLT.INI", "[Login]\r\nStationID=B\r\n[RLTC]\r\nIsActive=1\r\n");
        // Created once before any station process starts.
        OYRLTC first(master.string());
        ASSERT_EQ(first._XSIRC, 0);
    }
    void TearDown() override {
        OYRLTC::setLockPatience(3000);
        ProjectsEnv::TearDown();
    }
    // Makes this process station B (in a child).
    void becomeB() {
        // The INI directory applies to the whole process. Values already read from station A's
        // file may still be cached, so the cache is cleared after the switch; otherwise the
        // station could still call itself A.
        app::setIniDirectory(iniB.string());
        profile::clearCache();
    }
    // Only describes the resource; nothing is locked until LOCKRES gets it. Two calls with the
    // same name give separate objects for the same lock, which the tests use to play a second
    // request.
    OYRLTCRESPTR drawing(OYRLTC& r, const std::string& name, const std::string& type = OYRLTC::KFILELOCKNONPERSISTENT) {
        return r.BUILDRESFROMDOCOBJECT((projects / "4711" / (name + ".DB")).string(), name, {}, type);
    }
    // Used records of the lock table: {LOCKEDBY, RESID} per record.
    std::vector<std::pair<std::string, std::string>> usedRecords() {
        // Opens the table separately from the manager under test, so it sees what really was
        // written. Without an index the walk follows the record numbers, and the expected lists
        // depend on that order. A table that cannot be opened gives an empty list.
        dbf::Table t;
        std::vector<std::pair<std::string, std::string>> out;
        if (!t.open((master / "OYRLTC.DBF").string())) return out;
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.getString("RESUSED") == "1")
                out.emplace_back(t.getString("LOCKEDBY", true), t.getString("RESID", true));
        return out;
    }
    // Counts freed records too, since freeing only clears the used mark. Compared with
    // usedRecords(), it tells whether a record was reused or a new one appended.
    std::uint32_t recordCount() {
        dbf::Table t;
        return t.open((master / "OYRLTC.DBF").string()) ? t.lastRec() : 0;
    }
    // A child that runs as station B, locks the named drawing and holds it
    // until released; answers 'y' when the lock was granted.
    std::unique_ptr<testsupport::HoldingChild> heldByB(const std::string& name) {
        // The manager lives in the global so that it stays open after this function returns in the
        // child. The resource object may go, as the lock is kept in the table. Callers have to
        // read answer() before they go on, or the lock may not be there yet.
        return std::make_unique<testsupport::HoldingChild>([this, name] {
            becomeB();
            g_childRltc = std::make_unique<OYRLTC>(master.string());
            auto res = drawing(*g_childRltc, name);
            return g_childRltc->LOCKRES(*res) ? 'y' : 'n';
        });
    }
    stdfs::path iniB;
};

}  // namespace

TEST_F(Rltc, TableIsCreatedWithItsSixFieldsAndIndex) {
    EXPECT_TRUE(stdfs::exists(master / "OYRLTC.IX1"));
    dbf::Table t;
    ASSERT_TRUE(t.open((master / "OYRLTC.DBF").string()));
    std::vector<std::string> names;
    for (int i = 1; i <= t.fieldCount(); ++i)
        names.push_back(t.field(i).name + ":" + std::to_string(t.field(i).length));
    // Each entry is name:length. The lengths 20 of RESID and 220 of RESPATH are also the limits at
    // which long ids and paths are cut.
    EXPECT_EQ(names, (std::vector<std::string>{"RESUSED:1", "LOCKEDBY:20", "LOCKTYPE:3", "RESID:20", "RESDESCR:30",
                                               "RESPATH:220"}));
    EXPECT_EQ(t.codePage(), cp::CodePage::CP850);
}

TEST_F(Rltc, WithoutIsActiveLockingIsOffAndTheKeyIsWritten) {
    EXPECT_TRUE(profile::deleteKey(mainIni(), "RLTC", "IsActive"));
    // SetUp has already created the table with locking on. It is removed here so that the last
    // check can show that a manager with locking off does not create it again.
    stdfs::remove(master / "OYRLTC.DBF");
    stdfs::remove(master / "OYRLTC.IX1");
    OYRLTC r(master.string());
    EXPECT_FALSE(r.LINIT());
    EXPECT_EQ(getIni("RLTC", "IsActive"), "0");
    auto res = drawing(r, "IN-0001");
    // Set on purpose, so that the false expected below proves that LOCKRES resets the mark even
    // when locking is off.
    res->_XLDENIED = true;
    EXPECT_TRUE(r.LOCKRES(*res));
    EXPECT_FALSE(res->_XLDENIED);
    EXPECT_TRUE(r.UNLOCKRES(*res));
    EXPECT_FALSE(stdfs::exists(master / "OYRLTC.DBF"));
}

TEST_F(Rltc, RefusedLockNamesTheHolder) {
    auto b = heldByB("IN-0001");
    ASSERT_EQ(b->answer(), 'y');
    OYRLTC a(master.string());
    auto res = drawing(a, "IN-0001");
    EXPECT_FALSE(a.LOCKRES(*res));
    EXPECT_TRUE(res->_XLDENIED);
    EXPECT_EQ(res->_XCUSEDBY, "B");
    // The same drawing addressed in other case is the same lock.
    auto other = a.BUILDRESFROMDOCOBJECT((projects / "4711" / "in-0001.db").string(), "IN-0001", {});
    EXPECT_EQ(other->_XCPATH, res->_XCPATH);
    EXPECT_FALSE(a.LOCKRES(*other));
    // A free drawing is granted.
    auto free = drawing(a, "IN-0002");
    EXPECT_TRUE(a.LOCKRES(*free));
    // A granted lock carries the number of its record; 0 stands for no record.
    EXPECT_NE(free->_XIREC, 0u);
}

TEST_F(Rltc, OwnLockRefusesAgainUnlessThisStationDoesNotLock) {
    OYRLTC a(master.string());
    auto first = drawing(a, "IN-0001");
    ASSERT_TRUE(a.LOCKRES(*first));
    auto again = drawing(a, "IN-0001");
    EXPECT_FALSE(a.LOCKRES(*again));
    EXPECT_EQ(again->_XCUSEDBY, "A");
    auto evaluation = drawing(a, "IN-0001");
    // With this flag the request passes although the station's own lock exists, and it takes no
    // record. Its release therefore also succeeds without touching the record of the first lock.
    evaluation->_XLTHISSTATIONDOESNOTLOCK = true;
    EXPECT_TRUE(a.LOCKRES(*evaluation));
    EXPECT_TRUE(a.UNLOCKRES(*evaluation));
    // The drawing's own lock is still there.
    EXPECT_EQ(usedRecords(), (std::vector<std::pair<std::string, std::string>>{{"A", "IN-0001"}}));
}

TEST_F(Rltc, TransactionManagerAndContinueButton) {
    auto b = heldByB("IN-0001");
    ASSERT_EQ(b->answer(), 'y');
    OYRLTC a(master.string());
    setProgramRltc(&a);

    struct Case {
        bool denyIfNotComplete;
        std::vector<std::string> drawings;
        bool continueEnabled;
    };
    // The Continue button needs both: the transaction accepts an incomplete set, and at least one
    // resource is free. The third case accepts an incomplete set too, but its single drawing is
    // refused, so nothing would be left to go on with.
    const Case cases[] = {
        {true, {"IN-0001", "IN-0002"}, false},  // default: any refused blocks
        {false, {"IN-0001", "IN-0002"}, true},  // may go on with the free one
        {false, {"IN-0001"}, false},            // every resource refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawings.size());
        OYRLTCTRANS trans;
        trans._XLDENYIFNOTCOMPLETE = c.denyIfNotComplete;
        for (const auto& d : c.drawings) trans.ADDRES(drawing(a, d));
        bool enabled = true;
        std::vector<std::string> rows;
        // The handler runs inside REGISTERTRANSACTION, while the dialog is open. It copies the
        // button state and the rows out, because the dialog is gone when the checks below run.
        drv::onDialog("TRANSMANDIALOG", [&](gui::Dialog& dlg) {
            enabled = dlg.control("PBOK")->isEnabled();
            auto& lv = dlg.get<gui::ListView>("LVRES");
            for (int i = 1; i <= lv.itemCount(); ++i)
                rows.push_back(lv.text(i, "RES_STATUS") + "/" + lv.text(i, "RES_LOCKEDBY") + "/" +
                               lv.text(i, "RES_DESCR"));
            dlg.press("PBCANCEL");
        });
        EXPECT_FALSE(a.REGISTERTRANSACTION(trans));
        EXPECT_EQ(enabled, c.continueEnabled);
        // Rows read status/holder/description. A free resource has no holder, hence the two
        // slashes in "frei//IN-0002".
        EXPECT_EQ(rows.front(), "gesperrt/B/IN-0001");
        if (rows.size() > 1) {
            EXPECT_EQ(rows[1], "frei//IN-0002");
        }
        EXPECT_TRUE(trans._XLDENIED);
        // Cancelled: none of its resources stays locked.
        EXPECT_EQ(usedRecords().size(), 1u);
    }
    // Continue: the free drawing stays locked, the refused one is marked.
    OYRLTCTRANS trans;
    trans._XLDENYIFNOTCOMPLETE = false;
    trans.ADDRES(drawing(a, "IN-0001")).ADDRES(drawing(a, "IN-0002"));
    drv::onDialog("TRANSMANDIALOG", [](gui::Dialog& dlg) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/TRANSMANDIALOG.png";
        stdfs::create_directories(stdfs::path(png).parent_path());
        EXPECT_TRUE(dlg.savePng(png));
        dlg.press("PBOK");
    });
    // Continuing makes the registration succeed as a whole, so a caller has to look at _XLDENIED
    // of each resource to learn which ones it really holds.
    EXPECT_TRUE(a.REGISTERTRANSACTION(trans));
    EXPECT_TRUE(trans.GETRESBYINDEX(1)->_XLDENIED);
    EXPECT_FALSE(trans.GETRESBYINDEX(2)->_XLDENIED);
    // One record is B's IN-0001, the other is this station's IN-0002.
    EXPECT_EQ(usedRecords().size(), 2u);
    // All free: no dialog.
    OYRLTCTRANS quiet;
    quiet.ADDRES(drawing(a, "IN-0003"));
    drv::removeDialogHandler("TRANSMANDIALOG");
    EXPECT_TRUE(a.REGISTERTRANSACTION(quiet));
    EXPECT_TRUE(a.UNREGISTERTRANSACTION(quiet));
    // IN-0003 came and went; the two locks from before are untouched by the release of another
    // transaction.
    EXPECT_EQ(usedRecords().size(), 2u);
}

TEST_F(Rltc, MissingDrawingShowsAsDeletedWithUnknownHolder) {
    OYRLTC a(master.string());
    setProgramRltc(&a);
    // No such drawing file is ever written, so the builder itself marks the resource as refused
    // before any lock is tried.
    RLTCDWG gone;
    gone._XCLOGICALNAME = "EG";
    gone._XCPHYSICALNAME = "IN-0001";
    gone._XCPATH = (projects / "4711").string();
    gone._XCDWGWITHOUTEXTENSION = (projects / "4711" / "IN-0001").string();
    OYRLTCTRANS trans;
    trans._XLDENYIFNOTCOMPLETE = false;
    trans.ADDRES(a.BUILDRESFROMDWGOBJECT(gone, OYRLTC::KFILELOCKNONPERSISTENT, true, "Zeichnungs-Manager"));
    std::string row;
    drv::onDialog("TRANSMANDIALOG", [&](gui::Dialog& dlg) {
        auto& lv = dlg.get<gui::ListView>("LVRES");
        row = lv.text(1, "RES_STATUS") + "/" + lv.text(1, "RES_LOCKEDBY") + "/" + lv.text(1, "RES_DESCR");
        EXPECT_FALSE(dlg.control("PBOK")->isEnabled());  // every resource refused
        dlg.pressEscape();
    });
    EXPECT_FALSE(a.REGISTERTRANSACTION(trans));
    // The prefix is "AutoCAD" although "Zeichnungs-Manager" was passed: for a missing file the
    // given prefix is not used.
    EXPECT_EQ(row, "gelöscht/<unbekannt>/AutoCAD | IN-0001");
    // A resource refused by the builder never reaches the lock table, so not even an empty record
    // is appended.
    EXPECT_EQ(recordCount(), 0u);
}

TEST_F(Rltc, FreedRecordIsReusedAndNeverHandedOutTwice) {
    OYRLTC a(master.string());
    auto d1 = drawing(a, "IN-0001");
    auto d2 = drawing(a, "IN-0002", OYRLTC::KDBSHAREDLOCKOS);
    ASSERT_TRUE(a.LOCKRES(*d1));
    ASSERT_TRUE(a.LOCKRES(*d2));
    // Traced through: IN-0001 gets record 1 and IN-0002 record 2. Freeing the first puts 1 on the
    // free list, IN-0003 takes it from there, and IN-0004 finds the list empty and is appended as
    // record 3. That gives three records, all in use.
    const std::uint32_t r1 = d1->_XIREC;
    EXPECT_TRUE(a.UNLOCKRES(*d1));
    // A second release must fail without adding the record to the free list again, or two later
    // locks would be given the same record.
    EXPECT_FALSE(a.UNLOCKRES(*d1));  // once
    EXPECT_EQ(a.freeList(), std::vector<std::uint32_t>{r1});
    // UNLOCKCAD passes the record already free and the other lock type.
    EXPECT_TRUE(a.UNLOCKCAD());
    EXPECT_EQ(a.freeList(), std::vector<std::uint32_t>{r1});
    auto d3 = drawing(a, "IN-0003");
    auto d4 = drawing(a, "IN-0004");
    ASSERT_TRUE(a.LOCKRES(*d3));
    ASSERT_TRUE(a.LOCKRES(*d4));
    EXPECT_EQ(d3->_XIREC, r1);
    EXPECT_NE(d4->_XIREC, r1);
    EXPECT_EQ(recordCount(), 3u);
    EXPECT_EQ(usedRecords().size(), 3u);
}

// A record this station freed and another process of the station took
// again meanwhile (a second program run collecting the free records) is not
// handed out a second time: both locks stay, each on its own record.
TEST_F(Rltc, AFreedRecordTakenMeanwhileByAnotherRunIsNotReused) {
    OYRLTC a(master.string());
    auto d1 = drawing(a, "IN-0001");
    ASSERT_TRUE(a.LOCKRES(*d1));
    ASSERT_TRUE(a.UNLOCKRES(*d1));
    ASSERT_EQ(a.freeList(), std::vector<std::uint32_t>{d1->_XIREC});
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        // The child does not call becomeB(), so it is a second run of station A. Its
        // UNLOCKSTATION(true) collects the freed record 1 and its lock takes it, while the
        // parent's free list still names that record.
        OYRLTC other(master.string());
        auto d = drawing(other, "IN-0005");
        const bool ok = other.UNLOCKSTATION(true) && other.LOCKRES(*d) && d->_XIREC == 1;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // The parent may go on only after the child has finished; the case needs record 1 to be taken
    // before IN-0006 is locked.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto d6 = drawing(a, "IN-0006");
    ASSERT_TRUE(a.LOCKRES(*d6));
    EXPECT_NE(d6->_XIREC, d1->_XIREC);
    // Record 1 keeps the other run's IN-0005, and IN-0006 stands behind it in a record of its own.
    EXPECT_EQ(usedRecords(), (std::vector<std::pair<std::string, std::string>>{{"A", "IN-0005"}, {"A", "IN-0006"}}));
}

// The CAD side's release frees only this station's drawing locks; leaving
// the station frees the shared table locks too; another station's lock stays.
TEST_F(Rltc, CadReleaseFreesOnlyTheDrawingLocksOfThisStation) {
    auto b = heldByB("IN-0009");
    ASSERT_EQ(b->answer(), 'y');
    OYRLTC a(master.string());
    auto dwg = drawing(a, "IN-0001");
    // The lock type, not the name, makes this a table lock. UNLOCKCAD selects by type, so it
    // passes this one by and only UNLOCKSTATION frees it.
    auto table = drawing(a, "IN-0002", OYRLTC::KDBSHAREDLOCKOS);
    ASSERT_TRUE(a.LOCKRES(*dwg));
    ASSERT_TRUE(a.LOCKRES(*table));
    using Records = std::vector<std::pair<std::string, std::string>>;
    EXPECT_TRUE(a.UNLOCKCAD());
    // The records are B's in 1, the drawing in 2 and the table lock in 3; record 2 is the one that
    // drops out and enters the free list.
    EXPECT_EQ(usedRecords(), (Records{{"B", "IN-0009"}, {"A", "IN-0002"}}));
    EXPECT_EQ(a.freeList(), std::vector<std::uint32_t>{dwg->_XIREC});
    EXPECT_TRUE(a.UNLOCKSTATION(false));
    EXPECT_EQ(usedRecords(), (Records{{"B", "IN-0009"}}));
}

TEST_F(Rltc, RestartedStationFreesItsCrashedLocksOthersStay) {
    // B holds a drawing in a live process.
    auto b = heldByB("IN-0009");
    ASSERT_EQ(b->answer(), 'y');
    // A locks two drawings and dies without releasing them.
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        OYRLTC crashed(master.string());
        auto d1 = drawing(crashed, "IN-0001");
        auto d2 = drawing(crashed, "IN-0002");
        // Leaving through _exit skips the destructor of the manager as well as the fixture's
        // teardown, so both records stay marked as used, just as after a crash.
        const bool ok = crashed.LOCKRES(*d1) && crashed.LOCKRES(*d2);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(usedRecords().size(), 3u);

    OYRLTC restarted(master.string());
    // The new manager knows nothing of the crashed one's resources. It finds them by the station
    // name in the table, which is why B's record stays, and the two it frees fill its empty free
    // list.
    EXPECT_TRUE(restarted.UNLOCKSTATION(true));
    EXPECT_EQ(usedRecords(), (std::vector<std::pair<std::string, std::string>>{{"B", "IN-0009"}}));
    EXPECT_EQ(restarted.freeList().size(), 2u);
    // The collected records are used again, no new ones appended.
    auto d = drawing(restarted, "IN-0005");
    ASSERT_TRUE(restarted.LOCKRES(*d));
    // Still the three records from before: IN-0005 went into one of the two collected ones.
    EXPECT_EQ(recordCount(), 3u);
}

// The records a restart collects are handed out again in the table's own
// order, whatever their drawings are called.
TEST_F(Rltc, CollectedRecordsComeInTheTablesOrder) {
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        OYRLTC crashed(master.string());
        // Locked against the order of the names: IN-0002 lies in record 1 and IN-0001 in record 2.
        // A walk sorted by name would collect {2, 1}, so the expected {1, 2} tells the two orders
        // apart.
        auto d1 = drawing(crashed, "IN-0002");
        auto d2 = drawing(crashed, "IN-0001");
        const bool ok = crashed.LOCKRES(*d1) && crashed.LOCKRES(*d2);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    OYRLTC restarted(master.string());
    EXPECT_TRUE(restarted.UNLOCKSTATION(true));
    EXPECT_EQ(restarted.freeList(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(usedRecords().empty());
}

TEST_F(Rltc, StationBClosingADrawingKeepsStationAsLock) {
    testsupport::HoldingChild a([&] {
        g_childRltc = std::make_unique<OYRLTC>(master.string());
        auto res = drawing(*g_childRltc, "IN-0001");
        return g_childRltc->LOCKRES(*res) ? 'y' : 'n';
    });
    ASSERT_EQ(a.answer(), 'y');
    // Must come after the child has been started. The child inherits the settings of this process,
    // and it has to lock as station A.
    becomeB();
    OYRLTC b(master.string());
    ASSERT_EQ(b.CSTATIONID(), "B");
    // The CAD side's close report names only the drawing.
    auto closed = drawing(b, "IN-0001");
    // Naming a resource another station holds is a failed release, whereas the two sweeps below
    // succeed even when they find nothing of their own to free.
    EXPECT_FALSE(b.UNLOCKRES(*closed));
    EXPECT_TRUE(b.UNLOCKCAD());
    EXPECT_TRUE(b.UNLOCKSTATION(false));
    EXPECT_EQ(usedRecords(), (std::vector<std::pair<std::string, std::string>>{{"A", "IN-0001"}}));
    // A's record must not get onto B's free list, or B would later write its own lock over it.
    EXPECT_TRUE(b.freeList().empty());
}

TEST_F(Rltc, RefusedRecordLockAndDeclinedRetryWritesNothing) {
    OYRLTC a(master.string());
    auto d = drawing(a, "IN-0001");
    ASSERT_TRUE(a.LOCKRES(*d));
    const std::uint32_t rec = d->_XIREC;
    // Another program holds the record, then the whole table.
    testsupport::HoldingChild holder([&] {
        // Static, so that the table stays open and the record stays locked after this function
        // returns, until the child is released.
        static dbf::Table t;
        if (!t.open((master / "OYRLTC.DBF").string())) return 'n';
        return t.rlock(rec) ? 'y' : 'n';
    });
    ASSERT_EQ(holder.answer(), 'y');
    // Declines the question whether to try again. The single box expected below shows that it is
    // asked once and not repeated after the No.
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(a.UNLOCKRES(*d));
    EXPECT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(usedRecords().size(), 1u);
    // A record that could not be freed is still in use, so it must stay off the free list.
    EXPECT_TRUE(a.freeList().empty());
    // The record has to be let go first, so that the next child can lock the whole table.
    holder.release();

    testsupport::HoldingChild tableHolder([&] {
        static dbf::Table t;
        if (!t.open((master / "OYRLTC.DBF").string())) return 'n';
        return t.flock() ? 'y' : 'n';
    });
    ASSERT_EQ(tableHolder.answer(), 'y');
    // The free list is empty, so this lock would need a new record. With the table held by the
    // other process none can be added, and the count stays at 1.
    auto d2 = drawing(a, "IN-0002");
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(a.LOCKRES(*d2));
    EXPECT_TRUE(d2->_XLDENIED);
    EXPECT_EQ(d2->_XIREC, 0u);
    tableHolder.release();
    EXPECT_EQ(recordCount(), 1u);
}

TEST_F(Rltc, TwoStationsRacingForOneDrawingNeverBothHoldIt) {
    constexpr int kRounds = 200;
    // Counters shared by both processes. They lie in memory mapped as shared before the fork;
    // ordinary variables would be copied, and each process would count for itself.
    struct Shared {
        std::atomic<int> holders;
        std::atomic<int> overlaps;
        std::atomic<int> granted[2];
        std::atomic<int> errors;
        std::atomic<int> ready;
    };
    void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* shared = new (mem) Shared{};
    // One station's part of the race: lock the drawing, hold it briefly, release it, 200 times. It
    // runs in both processes, 0 being station A and 1 station B.
    auto race = [&](int station) {
        OYRLTC r(master.string());
        if (r._XSIRC != 0) {
            ++shared->errors;
            return;
        }
        // Both stations start together.
        ++shared->ready;
        while (shared->ready.load() < 2) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) {
            auto res = drawing(r, "IN-0001");
            if (r.LOCKRES(*res)) {
                // The count goes from 0 to 1 when the lock is exclusive. If the other station held
                // it as well, it would reach 2 and be noted as an overlap.
                if (++shared->holders > 1) ++shared->overlaps;
                ++shared->granted[station];
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                // Taken back before the release. After UNLOCKRES the other station may get the
                // lock at once and would find the count still at 1, which would look like an
                // overlap.
                --shared->holders;
                if (!r.UNLOCKRES(*res)) ++shared->errors;
            } else if (res->_XCUSEDBY != (station == 0 ? "B" : "A")) {
                // A refusal has to name the other station. An empty holder or the station's own
                // name counts as an error, even though the lock itself was rightly refused.
                ++shared->errors;
            }
            // A pause after every try, so that the rounds of both stations interleave.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    };
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        becomeB();
        // Assertions in the child do not reach the parent's test result. A failure therefore ends
        // the child with status 3, which the parent sees through waitpid.
        drv::setFailureHandler([](const std::string&) { ::_exit(3); });
        race(1);
        ::_exit(0);
    }
    race(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(shared->overlaps.load(), 0);
    EXPECT_EQ(shared->errors.load(), 0);
    // Both stations got the drawing at times, and each grant was exclusive.
    EXPECT_GT(shared->granted[0].load(), 0);
    EXPECT_GT(shared->granted[1].load(), 0);
    EXPECT_TRUE(usedRecords().empty());
    // Each station reuses its own freed record.
    EXPECT_LE(recordCount(), 2u);
    ::munmap(mem, sizeof(Shared));
}

TEST_F(Rltc, LongIdsAndPathsAreCutAlikeInTableAndSeekKey) {
    OYRLTC a(master.string());
    const std::string longId = "ZEICHNUNG-MIT-LANGEM-NAMEN";  // 26 characters
    // With 230 characters in one folder name the path exceeds the 220 of its field, as the id
    // exceeds its 20. If only the stored values were cut and not the search key, the second
    // request would miss the record and be granted.
    const std::string deep = (projects / std::string(230, 'x')).string();
    auto first = a.BUILDRESFROMDOCOBJECT(deep + "/A.DB", longId, {});
    ASSERT_TRUE(a.LOCKRES(*first));
    auto second = a.BUILDRESFROMDOCOBJECT(deep + "/A.DB", longId, {});
    EXPECT_FALSE(a.LOCKRES(*second));
    EXPECT_EQ(usedRecords().front().second, longId.substr(0, 20));
    // A path that merely begins like a locked one is another resource.
    auto prefix = a.BUILDRESFROMDOCOBJECT((projects / "4711" / "A.DB").string(), "X", {});
    auto longer = a.BUILDRESFROMDOCOBJECT((projects / "47110" / "A.DB").string(), "X", {});
    // The longer folder is locked first: 4711 is the beginning of 47110 and the ids are equal, so
    // a search that accepts a partial match would take the record for that of the shorter one.
    ASSERT_TRUE(a.LOCKRES(*longer));
    EXPECT_TRUE(a.LOCKRES(*prefix));
    // Both objects stand for the same lock, so it is enough that one of them can release it.
    EXPECT_TRUE(a.UNLOCKRES(*second) || a.UNLOCKRES(*first));
}

TEST_F(Rltc, DrawingBuilderTestsFileAndUse) {
    OYRLTC a(master.string());
    const stdfs::path dir = projects / "4711";
    stdfs::create_directories(dir);
    writeAll(dir / "IN-0002.DWG", "dwg");
    writeAll(dir / "IN-0003.DWG", "dwg");
    // The path is given without extension; the builder looks for the DWG file itself.
    auto dwg = [&](const std::string& phys, const std::string& logical) {
        RLTCDWG d;
        d._XCLOGICALNAME = logical;
        d._XCPHYSICALNAME = phys;
        d._XCPATH = dir.string();
        d._XCDWGWITHOUTEXTENSION = (dir / phys).string();
        return d;
    };
    // Missing file: refused, unknown holder, "gelöscht" in the dialog.
    auto missing = a.BUILDRESFROMDWGOBJECT(dwg("IN-0001", "EG"), OYRLTC::KFILELOCKNONPERSISTENT, true,
                                           "Zeichnungs-Manager");
    // The refusal is already set by the builder, without any call to LOCKRES.
    EXPECT_TRUE(missing->_XLDENIED);
    EXPECT_TRUE(missing->_XLNOFILE);
    EXPECT_EQ(missing->_XCUSEDBY, "<unbekannt>");
    EXPECT_EQ(missing->_XCRESDESCR, "AutoCAD | IN-0001");
    // Open in a CAD host (held in use by another process).
    testsupport::HoldingChild cad([&] {
        // Static, so that the file stays in use after the function has returned in the child.
        static fs::FileInUse held;
        held = fs::FileInUse(dir / "IN-0003.DWG");
        return held.held() ? 'y' : 'n';
    });
    ASSERT_EQ(cad.answer(), 'y');
    EXPECT_TRUE(a.BUILDRESFROMDWGOBJECT(dwg("IN-0003", "OG"))->_XLDENIED);
    auto free = a.BUILDRESFROMDWGOBJECT(dwg("IN-0002", "UG"), OYRLTC::KFILELOCKNONPERSISTENT, true,
                                        "Zeichnungs-Manager");
    EXPECT_FALSE(free->_XLDENIED);
    EXPECT_EQ(free->_XCRESDESCR, "Zeichnungs-Manager | IN-0002");
    // The lock names the drawing's folder as every workstation writes it: upper case.
    EXPECT_EQ(free->_XCPATH, common::zebUpper(dir.string()));
    // The drawing's document gives the same resource.
    auto doc = a.BUILDRESFROMDOCOBJECT((dir / "IN-0002").string(), "UG", {});
    EXPECT_EQ(doc->_XCRESID, free->_XCRESID);
    EXPECT_EQ(doc->_XCPATH, free->_XCPATH);
    ASSERT_TRUE(a.LOCKRES(*free));
    // Locked through one object and released through another, so the lock is found by its contents
    // and not by the object that took it.
    EXPECT_TRUE(a.UNLOCKRES(*doc));
}

TEST_F(Rltc, LockOverviewListsUsedRecordsOfAllStations) {
    testsupport::HoldingChild b([&] {
        becomeB();
        g_childRltc = std::make_unique<OYRLTC>(master.string());
        auto r1 = drawing(*g_childRltc, "IN-0007");
        auto r2 = g_childRltc->BUILDRESFROMDOCOBJECT((root / "Projekt B" / "OG-0001.DB").string(), "OG-0001", {},
                                                     OYRLTC::KFILELOCKNONPERSISTENT, "Zeichnungs-Manager");
        return g_childRltc->LOCKRES(*r1) && g_childRltc->LOCKRES(*r2) ? 'y' : 'n';
    });
    ASSERT_EQ(b.answer(), 'y');
    OYRLTC a(master.string());
    // The dialog gets no manager as an argument, so the program-wide one has to be set before the
    // dialog is built.
    setProgramRltc(&a);
    auto mine = drawing(a, "IN-0001");
    auto released = drawing(a, "IN-0002");
    ASSERT_TRUE(a.LOCKRES(*mine));
    ASSERT_TRUE(a.LOCKRES(*released));
    ASSERT_TRUE(a.UNLOCKRES(*released));

    LANMANDIALOG dlg(nullptr);
    auto& lv = dlg.LVRES;
    // Four locks were taken and one was released; its record still exists in the table but is not
    // listed.
    ASSERT_EQ(lv.itemCount(), 3);
    std::vector<std::string> rows;
    for (int i = 1; i <= 3; ++i) rows.push_back(lv.text(i, "RES_LOCKEDBY") + " " + lv.text(i, "RES_DESCR"));
    // Sorted by holder: B's locks were written first, yet A's row comes on top.
    EXPECT_EQ(rows, (std::vector<std::string>{"A IN-0001", "B IN-0007", "B Zeichnungs-Manager | OG-0001"}));
    EXPECT_EQ(lv.text(1, "RES_STATUS"), "gesperrt");
    EXPECT_EQ(lv.currentItemNo(), 1);
    EXPECT_FALSE(dlg.control("PBRELEASE")->isVisible());
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/LANMANDIALOG.png";
    stdfs::create_directories(stdfs::path(png).parent_path());
    dlg.show();
    dlg.window()->activateWindow();
    // Lets the window be laid out and painted before the picture is taken.
    gui::processEvents();
    EXPECT_TRUE(dlg.savePng(png));
    // OK closes through the cancel.
    drv::onDialog("LANMANDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    dlg.SHOW();
    // The cancel result, the same value the overview command returns when its dialog is left by
    // Escape.
    EXPECT_EQ(dlg._XSIRC, 2);
}

TEST_F(Rltc, LockOverviewCommandNeedsActiveLocking) {
    setProgramRltc(nullptr);
    drv::queueAnswer(gui::IDOK);
    // Without a manager the command shows a message, returns 0 and opens no dialog. The list of
    // shown dialogs at the end therefore holds just the one from the second call.
    EXPECT_EQ(SHOWLOCKOVERVIEW(nullptr), 0);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "RL/TC-Subsystem ist nicht aktiv.");
    OYRLTC a(master.string());
    setProgramRltc(&a);
    drv::onDialog("LANMANDIALOG", [](gui::Dialog& d) { d.pressEscape(); });
    EXPECT_EQ(SHOWLOCKOVERVIEW(nullptr), 2);
    EXPECT_EQ(drv::shownDialogs(), std::vector<std::string>{"LANMANDIALOG"});
}
