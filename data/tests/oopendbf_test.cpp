#include "data/oopendbf.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/appvalues.h"
#include "app/oysetup.h"
#include "common/error.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::data;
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
            t.appendBlank();
            t.putString("NAME", std::string(1, char('E' - i)) + "x");
            t.putNumber("NUM", i);
            t.commit();
        }
        t.goTo(2);
        t.deleteRecord();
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
        db->deleteRecord();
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
    EXPECT_EQ(drv::shownBoxes()[0].text, "Datenbank " + path("NOPE.DBF") + "\r\nnicht gefunden, Wiederholen ?");
    EXPECT_EQ(drv::shownBoxes()[0].caption, "MVLT Database Server Anfrage");
    // Silent: nothing shown.
    EXPECT_FALSE(OOPEN_DBF(path("NOPE.DBF"), "", true, db, true));
    EXPECT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(EMPTYDB(table), 5);
    drv::queueAnswer(gui::IDNO);
    EXPECT_EQ(EMPTYDB(path("NOPE.DBF")), -1);
    EXPECT_EQ(drv::shownBoxes().size(), 2u);
}

TEST_F(TableLayer, DamagedTableAsksCannotOpen) {
    std::ofstream(path("BAD.DBF"), std::ios::binary) << "this is no table";
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OOPEN_DBF(path("BAD.DBF"), "", true, db));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Kann Datenbank " + path("BAD.DBF") + "\r\nnicht öffnen, Wiederholen ?");
}

TEST_F(TableLayer, MissingIndexAsks) {
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OOPEN_DBF(table, path("X.NTX"), true, db));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Index-Datei " + path("X.NTX") + "\r\nnicht gefunden, Wiederholen ?");
    EXPECT_FALSE(OOPEN_DBF(table, path("X.NTX"), true, db, true));
    EXPECT_TRUE(OOPEN_DBF(table, "   ", true, db, true));  // a blank index means none
}

TEST_F(TableLayer, RecordHeldElsewhereGivesTheLockPrompt) {
    dbf::Table held;  // opened only in the child, which keeps it until released
    testsupport::HoldingChild holder([&] {
        return (held.open(table, dbf::Share::Shared) && held.goTo(3) && held.rlock()) ? 'L' : 'x';
    });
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
    EXPECT_EQ(drv::shownBoxes()[1].text, "Datenbank: " + db->path() + ":\r\nDatensatz  z.Z. gesperrt.\r\nWiederholen ?");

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
    EXPECT_THROW(db->FIELDGET(std::string("NOTE")), tamo::Error);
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
