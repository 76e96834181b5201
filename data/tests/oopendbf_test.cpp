#include "app/tables/oopendbf.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/ui/errorhandler.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/error.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::app;
namespace stdfs = std::filesystem;
namespace drv = tamo::gui::test;

namespace {

class TableLayer : public ::testing::Test {
protected:
    void SetUp() override {
        drv::reset();
        drv::setActive(true);
        tmp = std::make_unique<testsupport::TempFolder>("tablelayer");
        dir = tmp->path();
        table = (dir / "PARTS.DBF").string();
        dbf::Table t;
        ASSERT_TRUE(t.create(table, {{"NAME", 'C', 10, 0}, {"NUM", 'N', 5, 0}, {"NOTE", 'M', 10, 0}}));
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("NAME", std::string(1, char('E' - i)) + "x"));
            EXPECT_TRUE(t.putNumber("NUM", i));
            EXPECT_TRUE(t.commit());
        }
        t.goTo(2);
        EXPECT_TRUE(t.deleteRecord());
        t.close();
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::unique_ptr<testsupport::TempFolder> tmp;
    stdfs::path dir;
    std::string table;
};

}  // namespace

TEST_F(TableLayer, MissingSecondIndexRebuildsAllThreeWithOrderOne) {
    const std::vector<IndexSpec> idx = {
        {path("A.NTX"), "NAME"}, {path("B.NTX"), "STR(NUM,5)"}, {path("C.NTX"), "UPPER(NAME)"}};
    {
        OXDBSERVERPTR db;
        ASSERT_TRUE(OPENDBSHARED(table, idx, true, db));
        EXPECT_EQ(db->lastRec(), 4u);  // packed while rebuilding
        EXPECT_EQ(db->order(), 1);
        EXPECT_EQ(db->indexCount(), 3);
    }
    // With every index present nothing is packed.
    {
        OXDBSERVERPTR db;
        ASSERT_TRUE(OOPEN_DBF(table, "", true, db));
        db->goTo(1);
        EXPECT_TRUE(db->deleteRecord());
    }
    {
        OXDBSERVERPTR db;
        ASSERT_TRUE(OPENDBSHARED(table, idx, true, db));
        EXPECT_EQ(db->lastRec(), 4u);
    }
    stdfs::remove(path("B.NTX"));
    // Old stamps on the two present indexes show whether they were built anew.
    const auto old = stdfs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    stdfs::last_write_time(path("A.NTX"), old);
    stdfs::last_write_time(path("C.NTX"), old);
    {
        OXDBSERVERPTR db;
        ASSERT_TRUE(OPENDBSHARED(table, idx, false, db));
        EXPECT_TRUE(stdfs::exists(path("B.NTX")));
        EXPECT_EQ(db->order(), 1);
        db->goTop();
        EXPECT_EQ(db->getString("NAME", true), "Ax");
    }
    EXPECT_GT(stdfs::last_write_time(path("A.NTX")), old);
    EXPECT_GT(stdfs::last_write_time(path("C.NTX")), old);
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST_F(TableLayer, MissingTableAsksThenGivesUp) {
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OOPEN_DBF(path("NOPE.DBF"), "", true, db));
    EXPECT_EQ(db, nullptr);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Datenbank " + path("NOPE.DBF") + "\r\nnicht gefunden, Wiederholen ?\r\nDie Datei fehlt.");
    EXPECT_EQ(lastOpenFailure().cause, dbf::Cause::Missing);
    EXPECT_EQ(drv::shownBoxes()[0].caption, "MVLT Database Server Anfrage");
    // Silent: nothing shown.
    EXPECT_FALSE(OOPEN_DBF(path("NOPE.DBF"), "", true, db, true));
    EXPECT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(EMPTYDB(table), 5);
    drv::queueAnswer(gui::IDNO);
    EXPECT_EQ(EMPTYDB(path("NOPE.DBF")), -1);
    EXPECT_EQ(drv::shownBoxes().size(), 2u);
}

const std::string kDamagedAdvice =
    "\r\nDie Tabelle bleibt unverändert. Ersetzen Sie die Datei aus einer Datensicherung und antworten Sie dann "
    "mit Ja; Nein bricht ab.";

TEST_F(TableLayer, DamagedTableAsksCannotOpen) {
    std::ofstream(path("BAD.DBF"), std::ios::binary) << "this is no table";
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OOPEN_DBF(path("BAD.DBF"), "", true, db));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Kann Datenbank " + path("BAD.DBF") +
                  "\r\nnicht öffnen, Wiederholen ?\r\nDer Dateikopf der Tabelle ist beschädigt." + kDamagedAdvice);
}

TEST_F(TableLayer, MissingIndexAsks) {
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OOPEN_DBF(table, path("X.NTX"), true, db));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Index-Datei " + path("X.NTX") + "\r\nnicht gefunden, Wiederholen ?\r\nDie Datei fehlt.");
    EXPECT_FALSE(OOPEN_DBF(table, path("X.NTX"), true, db, true));
    EXPECT_TRUE(OOPEN_DBF(table, "   ", true, db, true));  // a blank index means none
}

TEST_F(TableLayer, RecordHeldElsewhereGivesTheLockPrompt) {
    dbf::Table held;  // opened only in the child, which keeps it until released
    testsupport::HoldingChild holder(
        [&] { return (held.open(table, dbf::Share::Shared) && held.goTo(3) && held.rlock()) ? 'L' : 'x'; });
    ASSERT_EQ(holder.answer(), 'L');

    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(table, "", true, db));
    db->goTo(3);
    // PUTDATA fails at once, without asking.
    EXPECT_FALSE(db->PUTDATA({{std::string("NAME"), Value("zz")}}, false));
    EXPECT_TRUE(drv::shownBoxes().empty());
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(db->LOCKREC("4711"));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Datenbank: " + db->path() + ":\r\nDatensatz '4711' z.Z. gesperrt.\r\nWiederholen ?");
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(db->LOCKREC());
    EXPECT_EQ(drv::shownBoxes()[1].text,
              "Datenbank: " + db->path() + ":\r\nDatensatz  z.Z. gesperrt.\r\nWiederholen ?");

    // Giving up the lock deletes nothing.
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(db->DELETEWITHLOCK());
    EXPECT_FALSE(db->deleted());
    EXPECT_EQ(drv::shownBoxes().size(), 3u);

    holder.release();
    db->goTo(3);
    EXPECT_TRUE(db->PUTDATA({{std::string("NAME"), Value("zz")}, {2, Value(42)}}, false));
    EXPECT_EQ(db->getString("NAME", true), "zz");
    EXPECT_EQ(db->getNumber("NUM"), 42);
    EXPECT_TRUE(db->PUTDATA({{std::string("NOTE"), Value("memo text")}}, true));
    EXPECT_EQ(db->lastRec(), 6u);
    EXPECT_EQ(db->getMemo("NOTE"), "memo text");
}

TEST_F(TableLayer, PutdataAnswersFalseWhenAValueDoesNotFit) {
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(table, "", true, db));
    db->goTo(2);
    const double number = db->getNumber("NUM");
    // NUM holds five digits: the number is refused, the name beside it is still written.
    EXPECT_FALSE(db->PUTDATA({{std::string("NUM"), Value(1234567)}, {std::string("NAME"), Value("kept")}}, false));
    db->goTo(2);
    EXPECT_EQ(db->getString("NAME", true), "kept");
    EXPECT_EQ(db->getNumber("NUM"), number);
    // A field the table does not have is a failed write as well.
    EXPECT_FALSE(db->PUTDATA({{std::string("NOSUCH"), Value("x")}}, false));
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST_F(TableLayer, CloseAndDirectoryChecks) {
    EXPECT_FALSE(CLOSEDB(nullptr));
    EXPECT_FALSE(CHECK_DIR_READONLY(dir.string(), true));
    EXPECT_FALSE(stdfs::exists(dir / "Check.dat"));
    // A "folder" that is a regular file cannot take the probe, even for root.
    std::ofstream(path("plainfile")) << "x";
    drv::queueAnswer(gui::IDOK);
    EXPECT_TRUE(CHECK_DIR_READONLY(path("plainfile"), false));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].caption, "MVLT Database Server Info");
}

// The test file goes through the file layer: a full disk or a failing
// device there counts as a folder that takes no files (the information box
// as asked), while a table that cannot be made for a full disk or an I/O
// error is not said to lie in a read-only folder.
TEST_F(TableLayer, AFolderThatTakesNoTestFile) {
    struct Case {
        int error;
        dbf::Cause missingTable;
    } cases[] = {{ENOSPC, dbf::Cause::DiskFull},
                 {EDQUOT, dbf::Cause::DiskFull},
                 {EIO, dbf::Cause::IoFailure},
                 {EACCES, dbf::Cause::FolderReadOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        drv::reset();
        drv::setActive(true);
        fs::failCalls(c.error, 1, -1);
        EXPECT_EQ(dirProbeError(dir.string()), c.error);
        drv::queueAnswer(gui::IDOK);
        EXPECT_TRUE(CHECK_DIR_READONLY(dir.string(), false));
        EXPECT_GT(fs::faultsInjected(), 0);
        ASSERT_EQ(drv::shownBoxes().size(), 1u);
        EXPECT_EQ(drv::shownBoxes()[0].text,
                  "Stammverzeichnis ist schreibgeschuetzt. Sie haben keine Berechtigung fuer dieses Tool.");
        OXDBSERVERPTR db;
        EXPECT_FALSE(OOPEN_DBF(path("NEW.DBF"), "", true, db, true));
        EXPECT_EQ(lastOpenFailure().cause, c.missingTable);
        fs::clearFault();
        EXPECT_FALSE(stdfs::exists(dir / "Check.dat"));
    }
    EXPECT_EQ(dirProbeError(dir.string()), 0);
    EXPECT_FALSE(stdfs::exists(dir / "Check.dat"));
    // Missing indexes of a shared open on a disk that fails once: built in
    // the folder (or said), never kept privately as for a read-only folder.
    drv::reset();
    drv::setActive(true);
    drv::setFailureHandler([](const std::string&) {});
    for (int i = 0; i < 4; ++i) drv::queueAnswer(gui::IDNO);
    fs::failCalls(ENOSPC, 1, 1);
    OXDBSERVERPTR db;
    bool opened = true;
    try {
        opened = OPENDBSHARED(table, {{path("A.NTX"), "NAME"}}, false, db);
    } catch (const tamo::Error&) {
        opened = false;
    }
    EXPECT_EQ(fs::faultsInjected(), 1);
    fs::clearFault();
    EXPECT_EQ(opened, stdfs::exists(dir / "A.NTX"));
    EXPECT_EQ(opened, db != nullptr);
}

TEST_F(TableLayer, ManagedWorkspaceCheck) {
    EXPECT_FALSE(CHECK_MANAGED_WORKSPACE(false));
    app::OXDSETUP ws((dir / "none.ini").string());
    app::setWorkspaceSetup(&ws);
    EXPECT_FALSE(CHECK_MANAGED_WORKSPACE(false));
    ws._XLACTIVE = true;
    EXPECT_TRUE(CHECK_MANAGED_WORKSPACE(true));
    EXPECT_TRUE(drv::shownBoxes().empty());
    drv::queueAnswer(gui::IDOK);
    EXPECT_TRUE(CHECK_MANAGED_WORKSPACE(false));
    app::setWorkspaceSetup(nullptr);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Dieses Tool wird im managed workspace mode nicht unterstuetzt.");
    EXPECT_EQ(drv::shownBoxes()[0].flags, gui::MB_OK | gui::MB_ICONWARNING | gui::MB_TASKMODAL);
}

TEST_F(TableLayer, DamageFoundWhileReadingReachesTheErrorHandler) {
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(table, "", true, db));
    db->goTo(1);
    ASSERT_TRUE(db->LOCKREC());
    ASSERT_TRUE(db->NOIVARPUT("NOTE", Value(std::string(3000, 'm'))));
    ASSERT_TRUE(db->commit());
    db.reset();
    // The memo file loses its blocks: the pointer of record 1 now leads nowhere.
    stdfs::resize_file(path("PARTS.DBT"), 512);
    ASSERT_TRUE(OOPEN_DBF(table, "", true, db));
    db->goTo(1);
    // Logged as what it is: a damaged memo.
    try {
        db->FIELDGET(std::string("NOTE"));
        ADD_FAILURE() << "no error raised";
    } catch (const tamo::Error& e) {
        const std::string logged = app::ErrorRecord::fromError(e).description;
        EXPECT_EQ(logged.rfind("Die Memodatei ist beschädigt.", 0), 0u) << logged;
    }
    EXPECT_EQ(db->FIELDGET(std::string("NAME")).text(), "Ex        ");
}

TEST_F(TableLayer, DeleteWithLockByCondition) {
    dbf::setDeletedHidden(true);
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(table, "", true, db));
    db->goTo(4);
    // FOR alone covers the whole table.
    EXPECT_TRUE(db->DELETEWITHLOCK([&] { return db->getNumber("NUM") >= 3; }));
    db->unlock();
    std::vector<std::string> left;
    for (db->goTop(); !db->eof(); db->skip(1)) left.push_back(db->getString("NAME", true));
    EXPECT_EQ(left, (std::vector<std::string>{"Ex", "Cx"}));  // Dx was deleted before
    // A count from the current record.
    db->goTop();
    EXPECT_TRUE(db->DELETEWITHLOCK({}, {}, 1L));
    db->unlock();
    db->goTop();
    EXPECT_EQ(db->getString("NAME", true), "Cx");
}

namespace {

const std::string kFaults = std::string(TAMO_FIXTURES_DIR) + "/faults";

void copyFault(const std::string& fault, const stdfs::path& to, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        stdfs::copy_file(kFaults + "/" + fault + "/" + n, to / n, stdfs::copy_options::overwrite_existing);
        stdfs::permissions(to / n, stdfs::perms::owner_read | stdfs::perms::owner_write);
    }
}

void patchFile(const stdfs::path& file, long offset, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The prompt as the table layer always showed it, and the engine's reason
// on the line after it.
TEST_F(TableLayer, FailedOpensNameTheirCause) {
    const struct {
        const char* what;
        std::function<void(const stdfs::path&)> damage;
        const char* cause;
        dbf::Cause kind;
    } cases[] = {
        {"truncated", [](const stdfs::path& t) { stdfs::resize_file(t, stdfs::file_size(t) - 20); },
         "Die Tabellendatei ist abgeschnitten.", dbf::Cause::Truncated},
        {"field list", [](const stdfs::path& t) { patchFile(t, 32 + 32 + 11, "X"); },
         "Die Feldliste der Tabelle ist beschädigt.", dbf::Cause::DamagedFieldList},
        {"memo file", [](const stdfs::path& t) { stdfs::remove(stdfs::path(t).replace_extension(".DBT")); },
         "Die Memodatei fehlt.", dbf::Cause::MemoMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tmp.reset();
        SetUp();
        c.damage(table);
        OXDBSERVERPTR db;
        drv::queueAnswer(gui::IDNO);
        EXPECT_FALSE(OOPEN_DBF(table, "", true, db));
        ASSERT_EQ(drv::shownBoxes().size(), 1u);
        // A damaged file: what to do about it.
        EXPECT_EQ(drv::shownBoxes()[0].text,
                  "Kann Datenbank " + table + "\r\nnicht öffnen, Wiederholen ?\r\n" + c.cause + kDamagedAdvice);
        EXPECT_EQ(lastOpenFailure().cause, c.kind);
        EXPECT_EQ(lastOpenFailure().file, table);
        EXPECT_FALSE(lastOpenFailure().detail.empty());
    }
}

// What a process killed while building an index leaves is rebuilt like a
// missing index.
TEST_F(TableLayer, IndexWithoutHeaderIsRebuiltOnOpen) {
    copyFault("index-headerless-after-kill", dir, {"LEDGER.DBF", "ZEROHDR.NTX", "EMPTY.NTX"});
    for (const char* index : {"ZEROHDR.NTX", "EMPTY.NTX"}) {
        SCOPED_TRACE(index);
        OXDBSERVERPTR db;
        ASSERT_TRUE(OPENDBSHARED(path("LEDGER.DBF"), {{path(index), "NUM"}}, false, db));
        EXPECT_TRUE(db->verifyIndex(1)) << db->lastError();
        EXPECT_TRUE(db->seek(-12.5));
    }
    // OOPEN_DBF, which cannot rebuild, asks as for a missing index and says why.
    std::ofstream(path("ZERO2.NTX"), std::ios::binary) << std::string(2048, '\0');
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OOPEN_DBF(path("LEDGER.DBF"), path("ZERO2.NTX"), true, db));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text,
              "Index-Datei " + path("ZERO2.NTX") +
                  "\r\nnicht gefunden, Wiederholen ?\r\nDie Index-Datei hat keinen gültigen Dateikopf.");
    EXPECT_TRUE(drv::shownBoxes().size() == 1u);
}

// A key change cut off between the record and its index leaves the index
// marked unfinished: the next open rebuilds it before anyone reads it.
TEST_F(TableLayer, UnfinishedIndexIsRebuiltOnOpen) {
    copyFault("index-stale-after-update", dir, {"LEDGER.DBF", "LEDGNUM.NTX"});
    patchFile(path("LEDGNUM.NTX"), 1023, std::string("\x01", 1));
    OXDBSERVERPTR db;
    ASSERT_TRUE(OPENDBSHARED(path("LEDGER.DBF"), {{path("LEDGNUM.NTX"), "NUM"}}, false, db));
    EXPECT_TRUE(db->seek(99999.99));
    EXPECT_EQ(db->recNo(), 2u);
    db.reset();
    // OOPEN_DBF with the one index does the same.
    copyFault("index-stale-after-update", dir, {"LEDGNUM.NTX"});
    patchFile(path("LEDGNUM.NTX"), 1023, std::string("\x01", 1));
    ASSERT_TRUE(OOPEN_DBF(path("LEDGER.DBF"), path("LEDGNUM.NTX"), true, db));
    EXPECT_TRUE(db->seek(99999.99));
    EXPECT_EQ(db->recNo(), 2u);
    EXPECT_TRUE(drv::shownBoxes().empty());
}

// A damaged page met on a walk ends it with the error raised; the index is
// rebuilt, so the next walk sees every record.
TEST_F(TableLayer, DamagedIndexOnAWalkIsReportedAndRebuilt) {
    copyFault("dbf-index-endless-walk", dir, {"PARTS.DBF", "PARTS.DBT", "PARTNAME.NTX"});
    dbf::setDeletedHidden(true);
    OXDBSERVERPTR db;
    ASSERT_TRUE(OPENDBSHARED(path("PARTS.DBF"), {{path("PARTNAME.NTX"), "NAME"}}, false, db));
    int steps = 0;
    try {
        for (db->goTop(); !db->eof() && steps < 1000; db->skip()) ++steps;
        ADD_FAILURE() << "no error raised";
    } catch (const tamo::Error& e) {
        EXPECT_NE(std::string(e.description()).find("Die Index-Datei ist beschädigt."), std::string::npos);
        EXPECT_NE(std::string(e.description()).find("neu aufgebaut"), std::string::npos);
        EXPECT_EQ(e.argument(), path("PARTNAME.NTX"));
    }
    EXPECT_LT(steps, 1000);
    EXPECT_TRUE(db->verifyIndex(1)) << db->lastError();
    steps = 0;
    for (db->goTop(); !db->eof(); db->skip()) ++steps;
    EXPECT_EQ(steps, 43);
}

// The check goes with the handle: code that takes any table (a dbf::Table
// reference) walks it with the same report and rebuild.
TEST_F(TableLayer, DamagedIndexIsReportedThroughAnEngineReferenceToo) {
    copyFault("dbf-index-endless-walk", dir, {"PARTS.DBF", "PARTS.DBT", "PARTNAME.NTX"});
    dbf::setDeletedHidden(true);
    OXDBSERVERPTR db;
    ASSERT_TRUE(OPENDBSHARED(path("PARTS.DBF"), {{path("PARTNAME.NTX"), "NAME"}}, false, db));
    dbf::Table& any = *db;
    int steps = 0;
    EXPECT_THROW(
        {
            for (any.goTop(); !any.eof() && steps < 1000; any.skip()) ++steps;
        },
        tamo::Error);
    EXPECT_TRUE(db->verifyIndex(1)) << db->lastError();
    steps = 0;
    for (any.goTop(); !any.eof(); any.skip()) ++steps;
    EXPECT_EQ(steps, 43);
}

// Records after the header's count are taken in and reported once.
TEST_F(TableLayer, RecordsAfterTheCountAreReported) {
    patchFile(table, 4, std::string("\x02\x00\x00\x00", 4));
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDOK);
    ASSERT_TRUE(OOPEN_DBF(table, "", false, db));
    EXPECT_EQ(db->lastRec(), 5u);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("3 Datensätze hinter der Satzzahl"), std::string::npos);
    db.reset();
    ASSERT_TRUE(OOPEN_DBF(table, "", true, db));
    EXPECT_EQ(drv::shownBoxes().size(), 1u);
}

namespace {

std::uint32_t headerCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[8] = {};
    in.read(reinterpret_cast<char*>(h), 8);
    return h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<std::uint32_t>(h[7]) << 24);
}

TEST_F(TableLayer, CommitAllTablesWritesEveryOpenHandle) {
    OXDBSERVER a;
    ASSERT_TRUE(a.open(table, dbf::Share::Exclusive));
    const std::uint32_t before = headerCount(table);
    ASSERT_TRUE(a.appendBlank());
    EXPECT_TRUE(a.putString("NAME", "neu"));
    // A moved handle stays reachable; a closed one is passed over.
    OXDBSERVER b = std::move(a);
    OXDBSERVER closed;
    EXPECT_TRUE(COMMITALLTABLES());
    EXPECT_EQ(headerCount(table), before + 1);
}

}  // namespace
