#include "data/oopendbf.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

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
        dir = stdfs::path(::testing::TempDir()) /
              ("tablelayer-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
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
    void TearDown() override { stdfs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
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
    const auto before = stdfs::last_write_time(path("A.NTX"));
    {
        OXDBSERVERPTR db;
        ASSERT_TRUE(OPENDBSHARED(table, idx, false, db));
        EXPECT_TRUE(stdfs::exists(path("B.NTX")));
        EXPECT_EQ(db->order(), 1);
        db->goTop();
        EXPECT_EQ(db->getString("NAME", true), "Ax");
    }
    EXPECT_GE(stdfs::last_write_time(path("A.NTX")), before);
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST_F(TableLayer, MissingTableAsksThenGivesUp) {
    OXDBSERVERPTR db;
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OOPEN_DBF(path("NOPE.DBF"), "", true, db));
    EXPECT_EQ(db, nullptr);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Datenbank " + path("NOPE.DBF") + "\r\nnicht gefunden, Wiederholen ?");
    EXPECT_EQ(drv::shownBoxes()[0].caption, "Anfrage");
    // Silent: nothing shown.
    EXPECT_FALSE(OOPEN_DBF(path("NOPE.DBF"), "", true, db, true));
    EXPECT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(EMPTYDB(table), 5);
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
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        dbf::Table t;
        char c = 'x';
        if (t.open(table, dbf::Share::Shared) && t.goTo(3) && t.rlock()) c = 'L';
        (void)!::write(toParent[1], &c, 1);
        (void)!::read(toChild[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');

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

    (void)!::write(toChild[1], &c, 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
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
    EXPECT_EQ(drv::shownBoxes()[0].caption, "Info");
}
