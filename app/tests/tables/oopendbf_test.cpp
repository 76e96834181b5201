// Values written through the table layer land in the field's own type and
// read back so.
#include "app/tables/oopendbf.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/values/settingslinks.h"
#include "common/date.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::app;
namespace drv = tamo::gui::test;

TEST(TableLayerPut, ValuesAreConvertedToTheFieldsType) {
    drv::reset();
    drv::setActive(true);
    testsupport::TempFolder tmp("tableput");
    const std::string table = (tmp.path() / "FLAGS.DBF").string();
    {
        dbf::Table t;
        ASSERT_TRUE(
            t.create(table, {{"FLAG", 'L', 1, 0}, {"NUM", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"TEXT", 'C', 1, 0}}));
    }
    struct Case {
        std::string field;
        Value in;
        Value out;
    } cases[] = {
        {"FLAG", Value("T"), Value(true)},
        {"FLAG", Value("1"), Value(true)},
        {"FLAG", Value("F"), Value(false)},
        {"FLAG", Value("0"), Value(false)},
        {"FLAG", Value("t"), Value(false)},
        {"FLAG", Value(true), Value(true)},
        {"NUM", Value("12.5"), Value(12.5)},
        {"NUM", Value(3.0), Value(3.0)},
        {"TEXT", Value(true), Value("T")},
        {"DAY", Value(Date::fromYmd(2024, 2, 29)), Value(Date::fromYmd(2024, 2, 29))},
    };
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(table, "", false, db));
    for (const auto& c : cases) {
        ASSERT_TRUE(db->PUTDATA({{c.field, c.in}}, true)) << c.field;
        db->goTo(db->lastRec());
        EXPECT_EQ(db->FIELDGET(c.field), c.out) << c.field << " " << c.in.textOr("?");
    }
    EXPECT_TRUE(drv::shownBoxes().empty());
}

// Values that fit are written and read back; a missing field or a text
// longer than its field is refused, and what follows it is not written.
TEST(TableLayerPut, FittingValuesAreWrittenAndAMisfitIsRefused) {
    drv::reset();
    drv::setActive(true);
    testsupport::TempFolder tmp("tablefit");
    const std::string table = (tmp.path() / "FIT.DBF").string();
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(table, {{"CODE", 'C', 4, 0}, {"NUM", 'N', 8, 2}}));
        ASSERT_TRUE(t.appendBlank() && t.commit());
    }
    struct Case {
        std::vector<std::pair<std::string, Value>> values;
        bool written;
        std::string code;
        double num;
    } cases[] = {
        {{{"CODE", Value("AB")}, {"NUM", Value(2.5)}}, true, "AB  ", 2.5},
        {{{"CODE", Value("ÄÖÜß")}}, true, "ÄÖÜß", 0},
        {{{"NONE", Value("X")}, {"NUM", Value(7.0)}}, false, "    ", 0},
        {{{"CODE", Value("ABCDE")}, {"NUM", Value(7.0)}}, false, "    ", 0},
        {{{"NUM", Value(3.0)}, {"NONE", Value("X")}, {"CODE", Value("ZZ")}}, false, "    ", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + " " + std::to_string(c.num));
        OXDBSERVERPTR db;
        ASSERT_TRUE(OOPEN_DBF(table, "", false, db));
        db->goTo(1);
        ASSERT_TRUE(db->PUTDATA({{"CODE", Value("")}, {"NUM", Value(0.0)}}, false));
        EXPECT_EQ(db->PUTFITTING(c.values), c.written);
        ASSERT_TRUE(db->commit());
        db.reset();
        ASSERT_TRUE(OOPEN_DBF(table, "", false, db));
        db->goTo(1);
        EXPECT_EQ(db->FIELDGET("CODE").textOr(), c.code);
        EXPECT_EQ(db->FIELDGET("NUM").numberOr(-1), c.num);
    }
    EXPECT_TRUE(drv::shownBoxes().empty());
}

namespace {

// A folder with a table of three records and no index yet.
struct SmallTable {
    testsupport::TempFolder tmp{"tableopen"};
    std::string table = (tmp.path() / "PARTS.DBF").string();
    std::string index = (tmp.path() / "PARTS.NTX").string();
    SmallTable() {
        drv::reset();
        drv::setActive(true);
        dbf::Table t;
        EXPECT_TRUE(t.create(table, {{"NAME", 'C', 10, 0}}));
        for (const char* name : {"C", "A", "B"}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("NAME", name));
            EXPECT_TRUE(t.commit());
        }
    }
};

}  // namespace

TEST(TableLayerOpen, AnIndexWithoutHeaderIsOfferedForRetryAndNotAttached) {
    SmallTable f;
    std::ofstream(f.index, std::ios::binary) << "not an index";
    drv::queueAnswer(gui::IDNO);
    OXDBSERVERPTR db;
    EXPECT_FALSE(OOPEN_DBF(f.table, f.index, true, db, false));
    EXPECT_FALSE(db);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("Index-Datei " + f.index), std::string::npos);
    EXPECT_EQ(lastOpenFailure().cause, dbf::Cause::IndexNoHeader);
    EXPECT_EQ(lastOpenFailure().file, f.index);
}

TEST(TableLayerOpen, AMissingIndexIsReportedAsNotFound) {
    SmallTable f;
    OXDBSERVERPTR db;
    EXPECT_FALSE(OOPEN_DBF(f.table, f.index, true, db, true));
    EXPECT_EQ(lastOpenFailure().cause, dbf::Cause::Missing);
    EXPECT_EQ(lastOpenFailure().detail, "file not found");
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST(TableLayerOpen, AFolderThatTakesNoFilesGetsPrivateIndexesWithoutABox) {
    SmallTable f;
    // The folder's write probe cannot be made, even by root: its name is a folder.
    std::filesystem::create_directory(f.tmp.path() / "Check.dat");
    OXDBSERVERPTR db;
    ASSERT_TRUE(OPENDBSHARED(f.table, {{f.index, "NAME"}}, false, db));
    EXPECT_TRUE(drv::shownBoxes().empty());
    EXPECT_FALSE(std::filesystem::exists(f.index));
    ASSERT_EQ(db->indexCount(), 1);
    db->goTop();
    EXPECT_EQ(db->getString("NAME", true), "A");
}

namespace {

// The table layer's debug lines, one per open of a table among them.
struct OpenCounter : SettingsLinks {
    OpenCounter() { setSettingsLinks(this); }
    ~OpenCounter() override { setSettingsLinks(nullptr); }
    void debugOutput(const std::string& line) override {
        if (line.rfind("FileOPEN: ", 0) == 0) ++opens;
    }
    int opens = 0;
};

}  // namespace

// While another workstation holds the table to build its missing index, the
// table is tried again at intervals, not as fast as the machine can, which
// would load the file server for the whole wait.
TEST(TableLayerOpen, WaitingForAnotherStationsIndexBuildTriesAtIntervals) {
    SmallTable f;
    static dbf::Table held;
    const std::string table = f.table;
    testsupport::HoldingChild holder([&table] { return held.open(table, dbf::Share::Exclusive) ? 'y' : 'n'; });
    ASSERT_EQ(holder.answer(), 'y');
    constexpr auto kWait = std::chrono::milliseconds(300);
    const auto before = setIndexBuildWait(kWait);
    for (int i = 0; i < 4; ++i) drv::queueAnswer(gui::IDNO);
    OpenCounter counter;
    OXDBSERVERPTR db;
    EXPECT_FALSE(OPENDBSHARED(f.table, {{f.index, "NAME"}}, false, db));
    setIndexBuildWait(before);
    EXPECT_GE(counter.opens, 2);
    // One try every 50 ms through the wait, and the last one that asks the user.
    EXPECT_LE(counter.opens, kWait / std::chrono::milliseconds(50) + 3);
}

// The box's advice to put back a copy stands only where the file itself is
// damaged: a table another workstation holds needs no restore.
TEST(TableLayerOpen, OnlyADamagedTableIsAdvisedToBeRestored) {
    const std::string advice = "Ersetzen Sie die Datei aus einer Datensicherung";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;  // on a table of three records
        bool advised;
    };
    const Case cases[] = {
        {"a field of no known type",
         [](const std::string& table) {
             std::fstream f(table, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(32 + 11);
             f.put('Z');
         },
         true},
        {"cut short", [](const std::string& table) { std::filesystem::resize_file(table, 32 + 32 + 1 + 11 + 3); },
         true},
        {"held exclusively elsewhere", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallTable f;
        static dbf::Table held;
        std::unique_ptr<testsupport::HoldingChild> holder;
        if (c.spoil) {
            c.spoil(f.table);
        } else {
            const std::string table = f.table;
            holder = std::make_unique<testsupport::HoldingChild>(
                [table] { return held.open(table, dbf::Share::Exclusive) ? 'y' : 'n'; });
            ASSERT_EQ(holder->answer(), 'y');
        }
        drv::queueAnswer(gui::IDNO);
        OXDBSERVERPTR db;
        EXPECT_FALSE(OOPEN_DBF(f.table, "", true, db));
        EXPECT_FALSE(db);
        ASSERT_EQ(drv::shownBoxes().size(), 1u);
        const std::string& text = drv::shownBoxes()[0].text;
        EXPECT_EQ(text.rfind("Kann Datenbank " + f.table, 0), 0u) << text;
        EXPECT_EQ(text.find(advice) != std::string::npos, c.advised) << text;
    }
}
