// The fitting generator engine: device table and local cache, the route
// graph file, rules and preferences, numbering and the program-wide engine.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <utility>

#include "app/tables/oopendbf.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/cadroutines.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/racewaydefaults.h"
#include "raceways/tests/rwfixture.h"
#include "shell/startup.h"
#include "testsupport/faultloop.h"
#include "testsupport/forklimit.h"

using namespace tamo;
using namespace tamo::raceways;
using raceway_test::fixtureFolder;
namespace stdfs = std::filesystem;

namespace {

// Keeps the defaults in a map in memory. Tests put entries straight into values, and the engine
// gets at them through the pointer that setRacewayDefaults() stores.
class GenDefaults : public RacewayDefaults {
public:
    // An unknown key gives back the caller's default and is not entered in the map.
    Value GETDEFAULT(const std::string& key, const Value& def) override {
        auto it = values.find(key);
        return it == values.end() ? def : it->second;
    }
    bool SETDEFAULT(const std::string& key, const Value& value) override {
        values[key] = value;
        return true;
    }
    std::map<std::string, Value> values;
};

// Gives each test separate master, project, cache and css folders. Tests describe a situation
// through the files they put there, create an engine on folders() and then look at the files and
// at the engine's public members.
class Generator : public raceway_test::RacewayEnv {
protected:
    // The base comes first, because folder_ is needed for every path below it.
    void SetUp() override {
        RacewayEnv::SetUp();
        master_ = folder_->path() / "master";
        project_ = folder_->path() / "project";
        cache_ = folder_->path() / "cache";
        css_ = folder_->path() / "css";
        for (const auto& d : {master_, project_, cache_, css_}) stdfs::create_directories(d);
        // The engine copies this file into the project folder, and a test compares the two, so the
        // master needs one from the start.
        testsupport::writeAll(master_ / "CSSGEN.INI", "[SETTINGS]\r\nDEBUG=0\r\n");
        setRacewayDefaults(&defaults_);
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture, so it is taken back before
        // the fixture is destroyed.
        setRacewayDefaults(nullptr);
        RacewayEnv::TearDown();
    }
    RwEngineFolders folders(bool us = false) const {
        return {master_.string(), project_.string(), temp_.string(), css_.string(), us};
    }
    // The text in more follows the settings directly. It can therefore hold further keys of
    // [Settings], as the cache folder test does, or begin sections of its own, as the preferences
    // test does.
    void masterIni(const std::string& settings, const std::string& more = {}) {
        testsupport::writeAll(master_ / "RACEWAY.INI", "[Settings]\r\n" + settings + more);
    }
    // A device table in `folder` with one record per OZ (DEV_GROUP 1, CONNECTS 2).
    static void table(const stdfs::path& folder, const std::vector<std::string>& ozs, const std::string& props = {}) {
        { OXTRDBGEN maker(RwEngineFolders{folder.string(), {}, {}, {}, false}); }
        dbf::Table t;
        ASSERT_TRUE(t.open((folder / "RACEWAY.DBF").string(), dbf::Share::Exclusive));
        for (const auto& oz : ozs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putNumber("DEV_GROUP", 1));
            EXPECT_TRUE(t.putNumber("CONNECTS", 2));
            // Without props the memo is not touched, so the record is left with the empty memo of
            // a blank record.
            if (!props.empty()) {
                EXPECT_TRUE(t.putMemo("PROPS", props));
            }
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }
    // Answers -1 when the table cannot be opened, so that a missing file is not mistaken for an
    // empty table, which gives 0.
    static long records(const stdfs::path& dbfFile) {
        dbf::Table t;
        if (!t.open(dbfFile.string(), dbf::Share::Shared)) return -1;
        return t.lastRec();
    }

    stdfs::path master_, project_, cache_, css_;
    GenDefaults defaults_;
};

// ---- engine -------------------------------------------------------------------------------

TEST_F(Generator, ScaleSettingsCopyAndUnitFactor) {
    masterIni("LocalCache=0\r\n");
    {
        OXTRDBGEN us(folders(true));
        // The factor is 1/12 cut to seven places. EXPECT_DOUBLE_EQ would not accept the exact 1/12
        // here.
        EXPECT_DOUBLE_EQ(us.FSCALEFACTOR(), 0.0833333);
    }
    // The first engine has already made the project's copy. It is removed so that the comparison
    // below sees the copy made by the second one.
    stdfs::remove(project_ / "CSSGEN.INI");
    OXTRDBGEN engine(folders());
    EXPECT_DOUBLE_EQ(engine.FSCALEFACTOR(), 0.001);
    EXPECT_EQ(engine._XSIRC, 0);
    EXPECT_EQ(testsupport::readAll(project_ / "CSSGEN.INI"), testsupport::readAll(master_ / "CSSGEN.INI"));
    // SIZE leaves a value alone until SETFACTORMILLIMETER is called; after that 250 becomes 250 *
    // 0.001 = 0.25.
    EXPECT_DOUBLE_EQ(engine.SIZE(250), 250);
    engine.SETFACTORMILLIMETER();
    EXPECT_DOUBLE_EQ(engine.SIZE(250), 0.25);
    // Only the extension of the file name is replaced; the dot in the folder name a.b must not be
    // taken for it.
    EXPECT_EQ(OXTRDBGEN::INDEXFILE("/a.b/RACEWAY.DBF", 2), "/a.b/RACEWAY.IX2");

    // A project that has its own copy keeps it.
    testsupport::writeAll(project_ / "CSSGEN.INI", "[DEFAULTS]\r\n0200=0007\r\n");
    OXTRDBGEN again(folders());
    EXPECT_EQ(testsupport::readAll(project_ / "CSSGEN.INI"), "[DEFAULTS]\r\n0200=0007\r\n");
    // Model 0 asks for the project's default: key 0200 holds 0007, and the two groups of four
    // digits together give 02000007. This also proves that the project's copy is the one being
    // read.
    EXPECT_EQ(again.BUILDOZ(200, 0), "02000007");
}

TEST_F(Generator, CreatedTableReadsBackWithAllFieldsAndIndexes) {
    masterIni("LocalCache=0\r\n");
    OXTRDBGEN engine(folders());
    ASSERT_EQ(engine._XSIRC, 0);
    EXPECT_EQ(engine.CDBDEVICES(), (master_ / "RACEWAY.DBF").string());
    engine.DESTROY();
    EXPECT_EQ(engine._XODBDEVICES, nullptr);
    dbf::Table t;
    ASSERT_TRUE(t.open((master_ / "RACEWAY.DBF").string(), dbf::Share::Shared));
    std::string names;
    // Fields are numbered from 1, so the loop includes fieldCount() itself.
    for (int k = 1; k <= t.fieldCount(); ++k) names += t.field(k).name + t.field(k).type + " ";
    EXPECT_EQ(names,
              "OZC DESCRC DRAWINGM CONNECTSN STRUCTUREM METRICSM DRAWING_2DM DEV_GROUPN PROPSM IDSTRINGC ILINESM "
              "PROD_CODEC UNITC QUANTN ATTRIBSM TYPEC ");
    EXPECT_EQ(t.field(1).length, 20);
    // The same read straight from the file's header, without the table engine.
    const std::string bytes = testsupport::readAll(master_ / "RACEWAY.DBF");
    std::string raw;
    // A field descriptor takes 32 bytes, the first at byte 32, and a 0x0D ends the list. Within a
    // descriptor the name starts at 0 and ends at a NUL, which c_str() + at relies on; the type is
    // at 11, the length at 16 and the decimals at 17. The casts to unsigned char keep a length
    // above 127 from turning negative.
    for (std::size_t at = 32; at + 32 <= bytes.size() && bytes[at] != '\x0d'; at += 32)
        raw += std::string(bytes.c_str() + at) + bytes[at + 11] +
               std::to_string(static_cast<unsigned char>(bytes[at + 16])) + "." +
               std::to_string(static_cast<unsigned char>(bytes[at + 17])) + " ";
    EXPECT_EQ(raw,
              "OZC20.0 DESCRC50.0 DRAWINGM10.0 CONNECTSN2.0 STRUCTUREM10.0 METRICSM10.0 DRAWING_2DM10.0 DEV_GROUPN2.0 "
              "PROPSM10.0 IDSTRINGC40.0 ILINESM10.0 PROD_CODEC40.0 UNITC10.0 QUANTN12.3 ATTRIBSM10.0 TYPEC40.0 ");
    EXPECT_EQ(bytes.at(0) & 0x80, 0x80);  // with its memo file
    EXPECT_TRUE(stdfs::exists(master_ / "RACEWAY.DBT"));
    EXPECT_EQ(t.codePage(), dbf::CodePage::CP850);
    for (const char* ix : {"RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"}) EXPECT_TRUE(stdfs::exists(master_ / ix)) << ix;
}

// ---- local cache --------------------------------------------------------------------------

TEST_F(Generator, CacheUpToDateCopiesNothingAndKeepsIndexes) {
    table(master_, {"02000001001", "02000001002"});
    masterIni("LocalCache=1\r\nLocalCacheVersion=1\r\nLocalCacheFolder=" + cache_.string() + "\r\n");
    // The cache gets one record against the master's two and another OZ, so a copy made in spite
    // of equal versions would show in the count.
    table(cache_, {"01000001001"});
    testsupport::writeAll(cache_ / "RACEWAY.INI", "[Settings]\r\nLocalCacheVersion=1\r\n");
    { OXTRDBGEN first(RwEngineFolders{cache_.string(), {}, {}, {}, false}); }  // builds the cache indexes
    // Taken after the first engine has built the indexes; an equal time later means that the
    // second engine did not write them again.
    const auto stamp = stdfs::last_write_time(cache_ / "RACEWAY.IX1");
    OXTRDBGEN engine(folders());
    EXPECT_EQ(engine.CDBDEVICES(), (cache_ / "RACEWAY.DBF").string());
    EXPECT_EQ(records(cache_ / "RACEWAY.DBF"), 1);
    EXPECT_EQ(stdfs::last_write_time(cache_ / "RACEWAY.IX1"), stamp);
}

TEST_F(Generator, NewerMasterVersionRefreshesTheCache) {
    // The props put text into the memo file, so that comparing the two DBT files below has
    // something to find.
    table(master_, {"02000001001", "02000001002"}, "90,100,60,0");
    masterIni("LocalCache=1\r\nLocalCacheVersion=2\r\nLocalCacheFolder=" + cache_.string() + "\r\n");
    testsupport::writeAll(css_ / "VLTCELLS.CEL", "cells v2");
    table(cache_, {"01000001001"});
    testsupport::writeAll(cache_ / "RACEWAY.INI", "[Settings]\r\nLocalCacheVersion=1\r\n");
    // Text that is no index at all: an engine that kept these files could not find the copied
    // records through them.
    for (const char* ix : {"RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"}) testsupport::writeAll(cache_ / ix, "stale");

    OXTRDBGEN engine(folders());
    ASSERT_EQ(engine._XSIRC, 0);
    EXPECT_EQ(testsupport::readAll(cache_ / "RACEWAY.INI"), testsupport::readAll(master_ / "RACEWAY.INI"));
    EXPECT_EQ(testsupport::readAll(cache_ / "VLTCELLS.CEL"), "cells v2");
    EXPECT_EQ(testsupport::readAll(cache_ / "RACEWAY.DBT"), testsupport::readAll(master_ / "RACEWAY.DBT"));
    EXPECT_EQ(records(cache_ / "RACEWAY.DBF"), 2);
    // The indexes were built anew on opening: a seek finds the copied records.
    for (const char* ix : {"RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"})
        EXPECT_NE(testsupport::readAll(cache_ / ix), "stale") << ix;
    // The key holds more than the OZ, so this seek finds the record by the beginning of its key.
    EXPECT_TRUE(engine._XODBDEVICES->seek("02000001002"));
    // No partly copied file may stay behind in the cache once the refresh has gone through.
    for (const auto& e : stdfs::directory_iterator(cache_)) EXPECT_NE(e.path().extension(), ".part");
}

TEST_F(Generator, RefreshCutShortBeforeTheIniIsDoneAgain) {
    table(master_, {"02000001001", "02000001002"});
    masterIni("LocalCache=1\r\nLocalCacheVersion=2\r\nLocalCacheFolder=" + cache_.string() + "\r\n");
    // The table of version 2 arrived, the INI (the version) did not.
    stdfs::copy_file(master_ / "RACEWAY.DBF", cache_ / "RACEWAY.DBF");
    testsupport::writeAll(cache_ / "RACEWAY.DBT", "old memo");
    testsupport::writeAll(cache_ / "RACEWAY.INI", "[Settings]\r\nLocalCacheVersion=1\r\n");
    OXTRDBGEN engine(folders());
    EXPECT_EQ(testsupport::readAll(cache_ / "RACEWAY.DBT"), testsupport::readAll(master_ / "RACEWAY.DBT"));
    EXPECT_EQ(testsupport::readAll(cache_ / "RACEWAY.INI"), testsupport::readAll(master_ / "RACEWAY.INI"));
}

TEST_F(Generator, CacheFolderKeyMissingOrNotADirectoryGivesTheUserFolder) {
    table(master_, {"02000001001"});
    // The first round has no LocalCacheFolder key, the second a path that is no directory here.
    // Both must end in temp_ without an error code.
    for (const std::string& key : {std::string(), std::string("LocalCacheFolder=Z:\\VLT\\CACHE\r\n")}) {
        SCOPED_TRACE(key);
        masterIni("LocalCache=1\r\nLocalCacheVersion=1\r\n", key);
        const std::string before = testsupport::readAll(master_ / "RACEWAY.INI");
        OXTRDBGEN engine(folders());
        EXPECT_EQ(engine.CDBDEVICES(), (temp_ / "RACEWAY.DBF").string());
        EXPECT_EQ(engine._XSIRC, 0);
        EXPECT_EQ(testsupport::readAll(master_ / "RACEWAY.INI"), before);  // the shared file unchanged
        engine.DESTROY();
        // The first round left an INI with version 1 in temp_. Without removing it the second
        // round would find an up-to-date cache there and would not have to copy.
        stdfs::remove(temp_ / "RACEWAY.INI");
    }
}

// ---- numbering and maintenance ------------------------------------------------------------

TEST_F(Generator, BuildOzsNumbersNewRecordsAndTheIndexesFollow) {
    masterIni("LocalCache=0\r\n");
    // One record is numbered already, two have the short OZ of the same kind and two have none, so
    // both continuing a count and starting one are covered.
    table(master_, {"02000001002", "02000001", "02000001", "", ""});
    OXTRDBGEN engine(folders());
    // Numbering is part of taking the table exclusively; there is no separate call for it.
    ASSERT_TRUE(engine.OPENDBEXCLUSIVE());
    std::vector<std::string> ozs;
    dbf::Table t;
    ASSERT_TRUE(t.open((master_ / "RACEWAY.DBF").string(), dbf::Share::Shared));
    for (t.goTop(); !t.eof(); t.skip()) ozs.push_back(t.getString("OZ", true));
    // The kind 02000001 continues after its highest number, so 002 is followed by 003 and 004. The
    // records without an OZ count as a kind of their own and start at 001. Records get their
    // numbers in table order.
    EXPECT_EQ(ozs, (std::vector<std::string>{"02000001002", "02000001003", "02000001004", "001", "002"}));
    auto& db = *engine._XODBDEVICES;
    for (std::size_t k = 0; k < ozs.size(); ++k) {
        std::string key = ozs[k];
        // The index key is the OZ padded to its field width of 20, followed by DEV_GROUP and
        // CONNECTS in two places each, here " 1" and " 2". Without the padding the seek would
        // miss.
        key.resize(20, ' ');
        EXPECT_TRUE(db.seek(key + " 1 2")) << ozs[k];
        // Record numbers start at 1 and k at 0. Checking the number as well shows that the key
        // leads to its own record and not just to some record.
        EXPECT_EQ(db.recNo(), k + 1);
    }
}

// The indexes rebuilt after the numbering on a disk that fills up, and with
// one I/O error, from each call on: where one cannot be built a box names it
// and the reason, and no index of the old keys is left for the next opening.
TEST_F(Generator, IndexesThatCannotBeRebuiltAreSaidAndNoneOfTheOldKeysStays) {
    masterIni("LocalCache=0\r\n");
    gui::test::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexBoxes = 0;
        // Each round moves the fault one call further. The loop ends through the break once n lies
        // behind the last call; 2000 is only a limit in case that never happens.
        for (long n = 1; n < 2000; ++n) {
            // Table, memo and indexes of the round before go away, the INI with its LocalCache=0
            // stays. Otherwise table() would add its records to the ones already numbered.
            for (const auto& e : stdfs::directory_iterator(master_))
                if (e.path().stem() == "RACEWAY" && e.path().extension() != ".INI") stdfs::remove(e.path());
            table(master_, {"02000001002", "02000001", "02000001"});
            {
                // The indexes of the keys before the numbering.
                OXTRDBGEN before(folders());
                ASSERT_TRUE(before.OPENDBS());
            }
            // Clears the boxes of the preparation, so that those collected below belong to the
            // faulty run. The driver is then set up again.
            gui::test::reset();
            gui::test::setActive(true);
            gui::test::setFailureHandler([](const std::string&) {});
            // How many boxes a run shows depends on the call that fails, so more answers are
            // queued than one run is expected to use.
            for (int i = 0; i < 8; ++i) gui::test::queueAnswer(gui::IDNO);
            fs::clearWriteFailure();
            bool ok = false;
            {
                OXTRDBGEN engine(folders());
                // Armed after the constructor, so the count of calls starts with OPENDBEXCLUSIVE.
                // The last argument is -1 for a fault that stays, as on a full disk, and 1 for a
                // single failing call.
                fs::failCalls(error, n, onwards ? -1 : 1);
                try {
                    ok = engine.OPENDBEXCLUSIVE();
                } catch (const tamo::Error&) {
                }
            }
            // Read after the engine's destructor has run with the fault still armed, so calls made
            // while closing are counted too.
            const long injected = fs::faultsInjected();
            fs::clearFault();
            const std::string boxes = testsupport::boxesSince(0);
            if (injected != 0) ++failed;
            if (!ok && boxes.find("RACEWAY.IX") != std::string::npos) {
                ++indexBoxes;
                EXPECT_NE(boxes.find(master_.string()), std::string::npos) << boxes;
                EXPECT_NE(boxes.find(reason), std::string::npos) << boxes;
            }
            // The next opening finds every record by its key as it now is.
            gui::test::reset();
            gui::test::setActive(true);
            gui::test::setFailureHandler([](const std::string&) {});
            for (int i = 0; i < 8; ++i) gui::test::queueAnswer(gui::IDNO);
            // The keys are taken from the table itself and not from a fixed list, because the
            // fault may have struck before, during or after the numbering.
            std::vector<std::string> ozs;
            {
                dbf::Table t;
                ASSERT_TRUE(t.open((master_ / "RACEWAY.DBF").string(), dbf::Share::Shared));
                for (t.goTop(); !t.eof(); t.skip()) ozs.push_back(t.getString("OZ", true));
            }
            OXTRDBGEN again(folders());
            // If this opening fails there is nothing to seek in, and the round passes. What must
            // not happen is that it succeeds on indexes that still hold the old keys.
            if (again.OPENDBS()) {
                auto& db = *again._XODBDEVICES;
                for (std::string key : ozs) {
                    key.resize(20, ' ');
                    EXPECT_TRUE(db.seek(key + " 1 2")) << "call " << n << ": " << key;
                }
            }
            // No fault was met, so n is past the last call: this run has to succeed, and the mode
            // is finished.
            if (injected == 0) {
                EXPECT_TRUE(ok) << boxes;
                break;
            }
        }
        // Guards the loop itself. If the faults stopped reaching the calls, every round would
        // succeed and the test would pass without having tried anything.
        EXPECT_GT(failed, 5);
        EXPECT_GT(indexBoxes, 0) << "no run said the index it could not build";
    }
}

// Three digits hold 999 records of a kind: the next one keeps its short OZ.
TEST_F(Generator, BuildOzsStopsAKindAt999) {
    masterIni("LocalCache=0\r\n");
    // After 999 the next number would be 1000, which needs a fourth digit, so the second record
    // keeps 02000001. The full kind must not stop the others: 03000001 still gets its 001.
    table(master_, {"02000001999", "02000001", "03000001"});
    OXTRDBGEN engine(folders());
    ASSERT_TRUE(engine.OPENDBEXCLUSIVE());
    dbf::Table t;
    ASSERT_TRUE(t.open((master_ / "RACEWAY.DBF").string(), dbf::Share::Shared));
    std::vector<std::string> ozs;
    for (t.goTop(); !t.eof(); t.skip()) ozs.push_back(t.getString("OZ", true));
    EXPECT_EQ(ozs, (std::vector<std::string>{"02000001999", "02000001", "03000001001"}));
}

TEST_F(Generator, ConvertToFeetKeepsTheSlopeAndSnapsWidths) {
    masterIni("LocalCache=0\r\n");
    // In a row of group 1 the first value, 90, and the fifth, the slope 10, are angles and stay.
    // The rest is divided by 0.3048: 60 gives 196.85 and 150 gives 492.13. The width 229 would
    // give 751.31 and is snapped to 750.00.
    table(master_, {"02000001001"}, "90,229,60,150,10\r\n");
    {
        dbf::Table t;
        ASSERT_TRUE(t.open((master_ / "RACEWAY.DBF").string(), dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "02000002001"));
        EXPECT_TRUE(t.putNumber("DEV_GROUP", 2));
        // A row of group 2 has no angle in front, so all three values are converted: 1000 / 0.3048
        // = 3280.84 and 3000 / 0.3048 = 9842.52. Treating it like group 1 would leave the 1000 as
        // it is.
        EXPECT_TRUE(t.putMemo("PROPS", "1000,60,3000\r\n"));
        EXPECT_TRUE(t.commit());
    }
    OXTRDBGEN engine(folders());
    engine.CONVERT2FEET();
    ASSERT_NE(engine._XODBDEVICES, nullptr);  // open again after the pass
    dbf::Table t;
    ASSERT_TRUE(t.open((master_ / "RACEWAY.DBF").string(), dbf::Share::Shared));
    t.goTo(1);
    EXPECT_EQ(t.getMemo("PROPS"), "90,750.00,196.85,492.13,10\r\n");
    t.goTo(2);
    EXPECT_EQ(t.getMemo("PROPS"), "3280.84,196.85,9842.52\r\n");
}

TEST_F(Generator, Numbering) {
    masterIni("LocalCache=0\r\n");
    OXTRDBGEN engine(folders());
    EXPECT_EQ(engine.BUILDOZ(200, 1), "02000001");
    // Model 0 means the default model of the kind, which is 1 as long as the project's INI has no
    // entry for it.
    EXPECT_EQ(engine.BUILDOZ(200, 0), "02000001");
    // Written through a separate object while the engine is alive. The next BUILDOZ must already
    // see it, so the engine may not hold on to the value it found before.
    app::OYINIFILE((project_ / "CSSGEN.INI").string()).SETSTRINGVALUE("DEFAULTS", "0200", "0042");
    EXPECT_EQ(engine.BUILDOZ(200, 0), "02000042");
    OXTRNODE node;
    // The first four digits are the type, 0200 = 200, the next four the model, 0001 = 1. The
    // running number 999 is in neither of them.
    OXTRDBGEN::SPLITOZ("02000001999", node);
    EXPECT_EQ(node._XITYPE, 200);
    EXPECT_EQ(node._XIMODEL, 1);
    EXPECT_EQ(OXTRDBGEN::ARRAY2STRING({}), "");
    // A list with one empty entry gives a comma, so it can be told from an empty list. In the
    // longer list the entries are trimmed and no comma follows the last one.
    EXPECT_EQ(OXTRDBGEN::ARRAY2STRING({""}), ",");
    EXPECT_EQ(OXTRDBGEN::ARRAY2STRING({" A ", "B"}), "A,B");
}

// ---- route graph --------------------------------------------------------------------------

class RouteGraph : public Generator {
protected:
    void SetUp() override {
        Generator::SetUp();
        masterIni("LocalCache=0\r\n");
    }
    // Overwrites, because some tests replace a graph that was read or damaged before.
    void graph(const char* name, const stdfs::path& to) {
        stdfs::copy_file(stdfs::path(fixtureFolder()) / "routegraph" / name, to,
                         stdfs::copy_options::overwrite_existing);
    }
    // Rounds to three places so that whole lists can be compared with ==; an angle of 9.9999999
    // counts as 10. The flag picks the angle as drawn or the one relative to the node's first run.
    static std::vector<double> angles(const OXTRNODE& node, bool cad) {
        std::vector<double> a;
        for (const auto& e : node._XAEDGES) a.push_back(std::round((cad ? e._XFANGLECAD : e._XFANGLE) * 1000) / 1000);
        return a;
    }
};

TEST_F(RouteGraph, EmptyFileAndNoFile) {
    OXTRDBGEN engine(folders());
    engine.IMPORTCADDATA();
    EXPECT_EQ(engine.INODES(), 0);
    graph("EMPTY.CAD", temp_ / "CSSGEN.CAD");
    engine.IMPORTCADDATA();
    EXPECT_EQ(engine.INODES(), 0);
    EXPECT_EQ(engine.IEDGES(), 0);
    EXPECT_EQ(engine._XIGENMODE, 1);
    // An empty graph is a valid one: the run succeeds with an empty result. A damaged graph makes
    // GENDATA return false instead.
    EXPECT_TRUE(engine.GENDATA());
    EXPECT_TRUE(engine._XARESULT.empty());
}

// The counts of a graph the CAD side wrote are claims of the file: two
// thousand million edges in 71 bytes end the import at once with a message
// naming the file and the first missing entry, and nothing is built.
TEST_F(RouteGraph, ACountBeyondTheFileEndsTheImportWithAMessage) {
    struct Case {
        const char* name;
        std::string text;     // empty: the 71-byte fixture
        const char* missing;  // named in the message
    };
    const std::vector<Case> cases = {
        {"edges", "", "CSSGEN.CAD: [EDGE_1]"},
        {"nodes",
         "[EDGES]\r\nHowMany=1\r\n[EDGE_1]\r\nINDEX=1\r\nFROM=0,0,0\r\nTO=1,0,0\r\n"
         "[NODES]\r\nHowMany=2000000000\r\n[NODE_1]\r\nCoordinate=0,0,0\r\nHowMany=1\r\nEDGE_1=1\r\n",
         "CSSGEN.CAD: [NODE_2]"},
        {"edges of a node",
         "[EDGES]\r\nHowMany=1\r\n[EDGE_1]\r\nINDEX=1\r\nFROM=0,0,0\r\nTO=1,0,0\r\n"
         "[NODES]\r\nHowMany=1\r\n[NODE_1]\r\nCoordinate=0,0,0\r\nHowMany=2000000000\r\nEDGE_1=1\r\n",
         "CSSGEN.CAD: [NODE_1] EDGE_2"},
        // The first entry missing, the later ones there: the list still ends at once.
        {"first edge missing",
         "[EDGES]\r\nHowMany=2\r\n[EDGE_2]\r\nINDEX=2\r\nFROM=0,0,0\r\nTO=1,0,0\r\n[NODES]\r\nHowMany=0\r\n",
         "CSSGEN.CAD: [EDGE_1]"},
        {"first edge of a node missing",
         "[EDGES]\r\nHowMany=1\r\n[EDGE_1]\r\nINDEX=1\r\nFROM=0,0,0\r\nTO=1,0,0\r\n"
         "[NODES]\r\nHowMany=1\r\n[NODE_1]\r\nCoordinate=0,0,0\r\nHowMany=2\r\nEDGE_2=1\r\n",
         "CSSGEN.CAD: [NODE_1] EDGE_1"},
    };
    for (const Case& c : cases) {
        if (c.text.empty()) {
            graph("HUGECOUNT.CAD", temp_ / "CSSGEN.CAD");
            // Makes sure that the fixture is still the short file this case is about; a longer one
            // could satisfy part of its count.
            ASSERT_EQ(stdfs::file_size(temp_ / "CSSGEN.CAD"), 71u);
        } else {
            // Binary mode keeps the CRLF as written. The stream is a temporary and closes at the
            // end of the statement, so the file is complete before the engine reads it.
            std::ofstream(temp_ / "CSSGEN.CAD", std::ios::binary) << c.text;
        }
        // Each case starts with no boxes, since exactly one is expected from it.
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::queueAnswer(gui::IDOK);
        OXTRDBGEN engine(folders());
        EXPECT_FALSE(engine.IMPORTCADDATA()) << c.name;
        // Nothing may stay from the entries read before the gap: in the case "nodes" the one edge
        // is complete, and still no edge is left.
        EXPECT_EQ(engine.IEDGES(), 0) << c.name;
        EXPECT_EQ(engine.INODES(), 0) << c.name;
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u) << c.name;
        EXPECT_NE(gui::test::shownBoxes()[0].text.find(c.missing), std::string::npos)
            << c.name << ": " << gui::test::shownBoxes()[0].text;
        EXPECT_NE(gui::test::shownBoxes()[0].text.find(app::kListIncomplete), std::string::npos) << c.name;
    }
    // A run over the damaged graph answers nothing.
    gui::test::queueAnswer(gui::IDOK);
    // The file of the last case is still in place. GENDATA reads the graph itself, so the refused
    // import also has to end the run.
    OXTRDBGEN engine(folders());
    EXPECT_FALSE(engine.GENDATA());
    EXPECT_TRUE(engine._XARESULT.empty());
}

// Another process cuts the graph in the middle of its edges: the next run
// names the first missing edge and builds nothing; the whole graph put back
// reads whole again.
TEST_F(RouteGraph, AGraphCutByAnotherProcessEndsTheImportWithAMessage) {
    graph("CSSGEN.CAD", temp_ / "CSSGEN.CAD");
    // The same engine does all three imports, so the failed one also has to clear the 15 edges of
    // the first.
    OXTRDBGEN engine(folders());
    ASSERT_TRUE(engine.IMPORTCADDATA());
    ASSERT_EQ(engine.IEDGES(), 15);
    const std::string file = (temp_ / "CSSGEN.CAD").string();
    const pid_t child = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the destructors and exit handlers it inherited;
    // they would otherwise act on the parent's files and test state. Its exit code reports whether
    // the cut worked.
    if (child == 0) ::_exit(::truncate(file.c_str(), 614) == 0 ? 0 : 1);  // just before [EDGE_8]
    int status = 0;
    // Waiting makes sure that the file is already cut when the next import begins.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    gui::test::reset();
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(engine.IMPORTCADDATA());
    // Seven edges are still whole in the file, but a partial graph must not be kept.
    EXPECT_EQ(engine.IEDGES(), 0);
    EXPECT_EQ(engine.INODES(), 0);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("CSSGEN.CAD: [EDGE_8]"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    graph("CSSGEN.CAD", temp_ / "CSSGEN.CAD");
    EXPECT_TRUE(engine.IMPORTCADDATA());
    EXPECT_EQ(engine.IEDGES(), 15);
}

TEST_F(RouteGraph, RowsNodesAndRuns) {
    graph("CSSGEN.CAD", temp_ / "CSSGEN.CAD");
    OXTRDBGEN engine(folders());
    // Set before the import, because the offsets are multiplied by the factor while the file is
    // read.
    engine.SETFACTORMILLIMETER();
    engine.IMPORTCADDATA();
    EXPECT_EQ(engine._XIGENMODE, 2);
    EXPECT_DOUBLE_EQ(engine._XFGENANGLE, 45);
    EXPECT_EQ(engine.IEDGES(), 15);
    EXPECT_DOUBLE_EQ(engine.GETEDGEBYINDEX(1).offset1, 50);  // times the unit factor
    // Node 2 (7 and 7) dropped; node 3 (7, 7, 8) kept as written.
    ASSERT_EQ(engine.INODES(), 7);
    // Indexes count from 1 over the nodes that were kept. With node 2 dropped, index 2 is the node
    // with id 3, so index and id must not be mixed up.
    EXPECT_EQ(engine.GETNODEBYINDEX(2).id, 3);
    EXPECT_EQ(engine.GETNODEBYINDEX(2).edges, "7,7,8");

    OXTRNODE n1;
    ASSERT_TRUE(engine.GETNODEDATABYINDEX(1, n1));
    // The runs are ordered by their drawn angle. The angles below are relative to the first of
    // them: 10, 90 and 350 less 10 give 0, 80 and 340.
    EXPECT_EQ(angles(n1, true), (std::vector<double>{10, 90, 350}));
    EXPECT_EQ(angles(n1, false), (std::vector<double>{0, 80, 340}));
    const OXTREDGE& inverted = n1._XAEDGES[0];  // edge 2, drawn towards the node
    EXPECT_EQ(inverted._XIINDEX, 2);
    EXPECT_TRUE(inverted._XLINVERTEDDIRECTION);
    // The end points are swapped for a run drawn towards the node, so that every run can be read
    // as starting there. Its from point is therefore the node's own.
    EXPECT_EQ(inverted._XCPOINTFROM, "0,0,0");
    EXPECT_FALSE(n1._XAEDGES[2]._XLINVERTEDDIRECTION);
    EXPECT_EQ(n1._XAEDGES[1]._XCIDSTRING, "straight_100");  // run and node
    EXPECT_EQ(n1._XCIDSTRING, "straight_100");
    EXPECT_EQ(n1._XCOZ, "02000001");
    EXPECT_EQ(n1._XODEVICE->_XCHANDLE, "2A");

    OXTRNODE n3;
    ASSERT_TRUE(engine.GETNODEDATABYINDEX(2, n3));
    EXPECT_EQ(n3._XCOZ, "03000002");  // the DEVICE of a run

    OXTRNODE level, rising;
    ASSERT_TRUE(engine.GETNODEDATABYINDEX(3, level));
    EXPECT_DOUBLE_EQ(level._XAEDGES[0]._XFSLOPE, 0);
    EXPECT_FALSE(level._XLHASSLOPE);
    ASSERT_TRUE(engine.GETNODEDATABYINDEX(4, rising));
    // The slope is calculated, so it is compared with a tolerance; the level run above has to give
    // exactly 0.
    EXPECT_NEAR(rising._XAEDGES[0]._XFSLOPE, 45, 1e-9);
    EXPECT_TRUE(rising._XLHASSLOPE);
    EXPECT_EQ(rising._XCIDSTRING, "BEND_90");
    EXPECT_EQ(rising._XAEDGES[0]._XCIDSTRING, "");

    // Vertical runs: a quarter turn off the first other run at a tee, half a turn at a bend.
    OXTRNODE tee, bend;
    ASSERT_TRUE(engine.GETNODEDATABYINDEX(5, tee));
    // A vertical run has no direction in plan, so it is given one: 0 + 90 at the tee, where
    // another run may have the same angle, and 0 + 180 at the bend.
    EXPECT_EQ(angles(tee, true), (std::vector<double>{0, 90, 90}));
    ASSERT_TRUE(engine.GETNODEDATABYINDEX(6, bend));
    EXPECT_EQ(angles(bend, true), (std::vector<double>{0, 180}));

    // A node naming no existing edge is skipped.
    OXTRNODE none;
    EXPECT_FALSE(engine.GETNODEDATABYINDEX(7, none));
    // The node just skipped does not make the run fail.
    EXPECT_TRUE(engine.GENDATA());

    // Reference edges compare full point texts.
    OXTREDGE e14, e15;
    engine.GETEDGEDATABYINDEX(13, e14);
    engine.GETEDGEDATABYINDEX(14, e15);
    EXPECT_TRUE(e14._XLREFERENCEEDGE);
    EXPECT_FALSE(e15._XLREFERENCEEDGE);
    ASSERT_EQ(engine._XAFITTINGHANDLES.size(), 1u);
    // Both edges belong to the same fitting handle, so there is one row that lists them both.
    EXPECT_EQ(engine._XAFITTINGHANDLES[0].edges, (std::vector<int>{14, 15}));
}

// An edge whose type the CAD side left out has none: it is not taken for
// a part of another type.
TEST_F(RouteGraph, AnEdgeWithoutATypeHasNone) {
    graph("CSSGEN.CAD", temp_ / "CSSGEN.CAD");
    std::string text = testsupport::readAll(temp_ / "CSSGEN.CAD");
    // The inner find makes the search start at the third edge, so the types before it stay. Should
    // that section be missing, the outer find starts at npos and fails too, and the ASSERT stops
    // the test. The text searched for has 9 characters with its line end, the number erased below.
    const auto at = text.find("TYPE=200\n", text.find("[EDGE_3]"));
    ASSERT_NE(at, std::string::npos);
    text.erase(at, 9);
    testsupport::writeAll(temp_ / "CSSGEN.CAD", text);
    OXTRDBGEN engine(folders());
    ASSERT_TRUE(engine.IMPORTCADDATA());
    OXTREDGE second, third;
    ASSERT_TRUE(engine.GETEDGEDATABYINDEX(2, second));
    ASSERT_TRUE(engine.GETEDGEDATABYINDEX(3, third));
    EXPECT_EQ(second._XITYPE, 200);
    // 0 and not 200: the type of the edge before must not carry over. The model is read
    // independently of it and stays 1.
    EXPECT_EQ(third._XITYPE, 0);
    EXPECT_EQ(third._XIMODEL, 1);
}

TEST_F(RouteGraph, ProjectGraphWhenTheExchangeFolderHasNone) {
    // The project's graph has another name, CGEN.CAD, and temp_ holds no graph, so the 7 nodes can
    // come from this file alone.
    graph("CSSGEN.CAD", project_ / "CGEN.CAD");
    OXTRDBGEN engine(folders());
    engine.IMPORTCADDATA();
    EXPECT_EQ(engine.INODES(), 7);
}

TEST_F(RouteGraph, EdgeMap) {
    OXTRDBGEN engine(folders());
    engine.ADDNODETOEDGEMAP(4, 1);
    engine.ADDNODETOEDGEMAP(4, 2);
    EXPECT_EQ(engine.GETEDGENODES(4), (std::vector<int>{1, 2}));
    // An edge has two ends. A third node takes the place of the second, and the first stays.
    engine.ADDNODETOEDGEMAP(4, 3);
    EXPECT_EQ(engine.GETEDGENODES(4), (std::vector<int>{1, 3}));
    EXPECT_TRUE(engine.GETEDGENODES(9).empty());

    // Edge 3 joins nodes 2 and 5, edge 4 joins nodes 5 and 6. Taking node 5 out merges them into
    // edge 3 from 2 to 6. In the node rows each 4 becomes 3, so "4,9" turns into "3,9" and the
    // removed node's own row into "3,3".
    engine._XAEDGEMAP = {{3, 2, 5}, {4, 5, 6}};
    engine._XANODEROWS = {{2, "", "3", ""}, {5, "", "3,4", ""}, {6, "", "4,9", ""}};
    engine.DELETENODEFROMEDGEMAP(5);
    ASSERT_EQ(engine._XAEDGEMAP.size(), 1u);
    EXPECT_EQ(engine._XAEDGEMAP[0].edge, 3);
    EXPECT_EQ(engine._XAEDGEMAP[0].first, 2);
    EXPECT_EQ(engine._XAEDGEMAP[0].second, 6);
    EXPECT_EQ(engine._XANODEROWS[0].edges, "3");
    EXPECT_EQ(engine._XANODEROWS[1].edges, "3,3");
    EXPECT_EQ(engine._XANODEROWS[2].edges, "3,9");
}

// ---- rules and preferences ----------------------------------------------------------------

TEST_F(Generator, Rules) {
    const auto ini = std::make_shared<app::OYINIFILE>((project_ / "RULES.INI").string());
    testsupport::writeAll(project_ / "RULES.INI",
                          "[RULES]\r\nDRAWHINGES=1\r\nHOWMANY=3\r\n"
                          "[RULE1]\r\nTYPE=3\r\n"
                          "[RULE2]\r\nTYPE=5\r\nDRAWHINGES=1\r\nMODELS=1\r\nMODEL1_ID=7\r\nMODEL1_DRAWHINGES=0\r\n"
                          "[RULE3]\r\nTYPE=5\r\nDRAWHINGES=2\r\n");
    OXTRDBGENRULES rules(ini);
    struct Case {
        int type, model;
        const char* value;
    };
    // Type 3 has a rule without the key and gets the caller's default 0, not the general 1, which
    // is for types without a rule such as 4. For type 5 two rules apply: the later one gives 2 for
    // model 8, but the entry made for model 7 wins over both and gives 0.
    for (const Case c : {Case{3, 1, "0"}, Case{4, 1, "1"}, Case{5, 7, "0"}, Case{5, 8, "2"}}) {
        OXTRNODE node;
        node._XITYPE = c.type;
        node._XIMODEL = c.model;
        EXPECT_EQ(rules.GETRULEVALUE("DRAWHINGES", "0", node), c.value) << c.type << "/" << c.model;
    }
}

// Damaged counts of the rules file are reported once for the file, not on
// every lookup; the rules read up to the first missing entry.
TEST_F(Generator, DamagedRuleCountsAreReportedOnce) {
    const auto ini = std::make_shared<app::OYINIFILE>((project_ / "RULES.INI").string());
    // Two counts are too high: only RULE1 of the many rules exists, and only one of its 9 models.
    testsupport::writeAll(project_ / "RULES.INI",
                          "[RULES]\r\nDRAWHINGES=1\r\nHOWMANY=2000000000\r\n"
                          "[RULE1]\r\nTYPE=5\r\nDRAWHINGES=2\r\nMODELS=9\r\nMODEL1_ID=7\r\nMODEL1_DRAWHINGES=0\r\n");
    gui::test::reset();
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    OXTRDBGENRULES rules(ini);
    // Nine lookups in all. Each gives the value of the entries that do exist, and together they
    // may show no more than the two boxes checked below.
    for (int round = 0; round < 3; ++round) {
        struct Case {
            int type, model;
            const char* value;
        };
        for (const Case c : {Case{5, 7, "0"}, Case{5, 8, "2"}, Case{4, 1, "1"}}) {
            OXTRNODE node;
            node._XITYPE = c.type;
            node._XIMODEL = c.model;
            EXPECT_EQ(rules.GETRULEVALUE("DRAWHINGES", "0", node), c.value) << c.type << "/" << c.model;
        }
    }
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("RULES.INI: [RULE2]"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    EXPECT_NE(gui::test::shownBoxes()[1].text.find("RULES.INI: [RULE1] MODEL2_ID"), std::string::npos)
        << gui::test::shownBoxes()[1].text;
}

TEST_F(Generator, Preferences) {
    masterIni("LocalCache=0\r\n",
              "[PREFERENCE_2]\r\nHOWMANY=1\r\nIDS=1,3\r\nPREF1_TAG=BEND\r\nPREF1_VALUE=R300\r\n"
              "[PREFERENCE_5]\r\nHOWMANY=1\r\nIDS=4,x\r\nPREF1_TAG=TEE\r\nPREF1_VALUE=T1\r\n"
              "[PREFERENCE_6]\r\nHOWMANY=1\r\nIDS=9,-2\r\nPREF1_TAG=TEE\r\nPREF1_VALUE=T9\r\n");
    // The x is no number, yet its place in the list is kept, so three entries are expected.
    defaults_.values["RWPREF_ACTIVE"] = Value(std::string("2,x,5"));
    OXTRDBGEN engine(folders());
    // A reference to the object held by the engine. It is used again after REFRESHPREFERENCES,
    // which therefore has to fill this object and not put another in its place.
    const OXTRPREFERENCES& prefs = *engine._XOPREFERENCES;
    ASSERT_EQ(prefs._XAPREFERENCES.size(), 3u);
    // "bend_90" is reduced to BEND, which matches the tag of a preference whose IDS contain 3; tag
    // and value joined give BEND_R300. An id that is not listed, like 2, or a tag that is not
    // there, like REDUCER, gives an empty string.
    EXPECT_EQ(prefs.GETIDSTRING(3, "bend_90"), "BEND_R300");
    EXPECT_EQ(prefs.GETIDSTRING(2, "bend_90"), "");
    EXPECT_EQ(prefs.GETIDSTRING(4, "tee_x"), "TEE_T1");
    EXPECT_EQ(prefs.GETIDSTRING(3, "REDUCER_200"), "");
    EXPECT_EQ(OXTRPREFERENCES::BUILDSEARCHSTRING("tee_x"), "TEE");
    // The text is cut at the first underscore, but not when it stands at the very beginning, as
    // nothing would be left to search for.
    EXPECT_EQ(OXTRPREFERENCES::BUILDSEARCHSTRING("_TEE"), "_TEE");
    EXPECT_EQ(OXTRPREFERENCES::BUILDSEARCHSTRING("TEE"), "TEE");

    defaults_.values["RWPREF_ACTIVE"] = Value(std::string("6"));
    // The active list is read anew only here; changing the default alone does not reach the
    // preferences already loaded.
    engine.REFRESHPREFERENCES();
    EXPECT_EQ(prefs.GETIDSTRING(9, "TEE_X"), "TEE_T9");
    // A whole number may carry its sign, in the active list and in the ids.
    defaults_.values["RWPREF_ACTIVE"] = Value(std::string(" +6"));
    engine.REFRESHPREFERENCES();
    EXPECT_EQ(prefs.GETIDSTRING(9, "TEE_X"), "TEE_T9");
    EXPECT_EQ(prefs.GETIDSTRING(-2, "TEE_X"), "TEE_T9");
}

TEST_F(Generator, FailedDeviceTableGivesAnEmptyResult) {
    // With no folder given the device table cannot be opened. The result still goes to temp_,
    // where the checks below look for it.
    OXTRDBGEN engine(RwEngineFolders{});
    EXPECT_EQ(engine._XSIRC, -1);
    // A result from before, so that an emptied file can be told from one that was never written.
    testsupport::writeAll(temp_ / "CSSGEN.DB", "earlier result");
    EXPECT_FALSE(engine.GENDATA());
    // Nothing of an earlier run is left for the CAD side to build.
    EXPECT_TRUE(stdfs::exists(temp_ / "CSSGEN.DB"));
    EXPECT_EQ(testsupport::readAll(temp_ / "CSSGEN.DB"), "");
    EXPECT_FALSE(engine.GENFITTINGDATA(RWFITTING{}));
    EXPECT_TRUE(engine._XARESULT.empty());
}

// ---- the program's own links --------------------------------------------------------------

TEST_F(Generator, ProgramWideEngineThroughService781AndTheExitRoutine) {
    const stdfs::path data = folder_->path() / "data";
    stdfs::create_directories(data / "METADATA");
    testsupport::writeAll(data / "METADATA" / "RACEWAY.INI", "[Settings]\r\nLocalCache=0\r\n");
    testsupport::writeAll(data / "METADATA" / "CSSGEN.INI", "[SETTINGS]\r\n");
    testsupport::writeAll(temp_ / "MVLT_STARTUP.INI", "[US_DIRECTORY_LOCAL]\r\nDATA=" + data.string() + "\r\n");
    // Copies: both are set anew below and put back at the end.
    std::string oldIni = app::iniDirectory(), oldProject = app::currentProjectDirectory();
    app::OYSETUP setup("MVLT.INI", "LOCAL");
    // The setup object points the settings at the program's folder, which
    // every test process shares: this run keeps its own.
    app::setIniDirectory(folder_->path().string());
    ASSERT_EQ(setup.CINIFILE(), (folder_->path() / "MVLT.INI").string());
    setup.CLICENSE("US");
    setup.SETUP();
    // The program now points to a local object, so the pointer has to be cleared before this test
    // returns.
    app::setAppObject(&setup);
    app::setCurrentProjectDirectory(project_.string());

    // An engine left from an earlier test would hide whether the call below creates one.
    DESTROYRWENGINEOBJECT();
    EXPECT_FALSE(rwEngineCreated());
    installFittingGenerator();
    cadlink::cadProjectData().generateFittings();
    ASSERT_TRUE(rwEngineCreated());
    // The address is kept to show that the second call works with the same engine and does not
    // build another.
    OXTRDBGEN* first = &GETRWENGINEOBJECT();
    EXPECT_EQ(first->_XSIRC, 0);
    EXPECT_TRUE(stdfs::exists(data / "METADATA" / "RACEWAY.IX3"));
    EXPECT_TRUE(stdfs::exists(project_ / "CSSGEN.INI"));
    cadlink::cadProjectData().generateFittings();
    EXPECT_EQ(&GETRWENGINEOBJECT(), first);
    // The exit routine's link destroys it; a second exit finds none and creates none.
    shell::setStartLinks(nullptr);
    shell::startLinks().destroyFittingGenerator();
    EXPECT_FALSE(rwEngineCreated());
    // Has to be harmless without an engine: a link that fetched it through GETRWENGINEOBJECT()
    // would create one just to destroy it.
    shell::startLinks().destroyFittingGenerator();
    EXPECT_FALSE(rwEngineCreated());

    // The installed link and the folders are program-wide, so they are put back for the tests that
    // follow.
    cadlink::setCadProjectData(nullptr);
    app::setCurrentProjectDirectory(oldProject);
    app::setIniDirectory(std::move(oldIni));
    app::setAppObject(nullptr);
}

}  // namespace
