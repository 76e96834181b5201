// Service routines run for the CAD side: the simulator writes the object and
// exchange files and calls the service numbers; a small drawing database and
// cable table stand for the project.
#include "cadlink/cadroutines.h"

#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cables/cableroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/projectsync.h"
#include "cadlink/tamocadole.h"
#include "data/tablechecks.h"
#include "objects/objectroutines.h"
#include "objects/oxidoc.h"
#include "platform/automation/window.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/faultloop.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace tamo;
using namespace tamo::cadlink;
using objects::OXI;
namespace stdfs = std::filesystem;

namespace {

// Holds at most one drawing, and a null doc stands for no drawing open, which is the state each
// test starts in until openDrawing runs.
class OneDrawing : public CadDocManager {
public:
    objects::OXIDOC* current() override { return doc.get(); }
    // The drawing goes only when the file name matches the one it was opened with. The rebuild
    // test sees a null doc after a failed recreate because the routine closes the drawing through
    // here.
    void CLOSEDOC(const std::string& drawing) override {
        if (doc && doc->_XCFILENAME == drawing) doc.reset();
    }
    void RESETROUTINGOBJECT() override { ++resets; }
    void SEEKREGION() override { ++regionSearches; }
    std::unique_ptr<objects::OXIDOC> doc;
    int resets = 0, regionSearches = 0;
};

// Knows a single symbol, 1.02.003, reached by the block STD_SD in LIB1. Any other number gives an
// empty result, so a test takes the not-found path simply by asking for something like 9.99.
class FakeLibrary : public CadSymbolLibrary {
public:
    bool usable() override { return true; }
    std::string currentLibraryOz() override { return "LIB1"; }
    std::string SEEKDWG(const std::string& lib, const std::string& block) override {
        return lib == "LIB1" && block == "STD_SD" ? "1.02.003" : std::string();
    }
    std::optional<Symbol> GETSYM(const std::string& oz) override {
        if (oz != "1.02.003") return std::nullopt;
        return Symbol{oz, "Steckdose 2-fach", "Installation"};
    }
    std::optional<Layer> GETINSLAYER(const std::string& oz) override {
        // The lock flag is recorded at the moment of the pick, because by the time the service has
        // returned it is off again and a test could no longer see that it was held.
        lockedWhilePicking = app::appObject()->_XLLOCKNTFYCAD;
        if (cancelLayer) return std::nullopt;
        return Layer{"E-STECKD", "3"};
    }
    // Supplies the first three answer parameters: number, layer and colour. The two methods below
    // append to the same list, so the order of the service's calls shows in the order of the
    // parameters.
    std::vector<std::string> SAVE2RESULTS(const std::string& oz, const std::string& type, const Layer& l,
                                          double height) override {
        gotType = type;
        gotHeight = height;
        return {oz, l.layer, l.color};
    }
    void SAVEVIS2RESULTS(const std::string&, std::vector<std::string>& d) override { d.push_back("VIS"); }
    void SAVEUDAS2RESULTS(const std::string&, const std::string&, std::vector<std::string>& d) override {
        d.push_back("UDAs");
    }
    // Three outcomes: no value for an unknown symbol, true for one the application defines, false
    // for a known symbol of another application. The filter test uses all three, and only true
    // keeps a symbol.
    std::optional<bool> groupAppDefined(const std::string& oz, const std::string& application) override {
        if (oz != "1.02.003") return std::nullopt;
        return application == "DIALUX";
    }
    bool hasSystemLayer(const std::string& name) override { return name == "E-STECKD"; }
    // The pick flag becomes a suffix of the recorded name, so one string comparison checks both
    // arguments.
    void GETLAYER(const std::string& systemLayer, bool pick) override {
        layersAsked.push_back(systemLayer + (pick ? "|pick" : "|list"));
    }
    std::string defaultLayerColor() override { return "7"; }
    bool cancelLayer = false, lockedWhilePicking = false;
    std::vector<std::string> layersAsked;
    std::string gotType;
    // Starts at a height no request uses, so a height that was never handed over cannot pass for a
    // parsed one.
    double gotHeight = -1;
};

class FakeRooms : public CadBuildingStructure {
public:
    std::string SEEKOB(const std::string& oz) override { return oz == "1.01" ? "item-1.01" : std::string(); }
    // Finds the first room whose name begins with the text given, so "Buero" leads to "Buero 1".
    // "Keller" begins neither name and gives an empty item.
    std::string SEEKLITERALSOFT(const std::string& name) override {
        for (const char* room : {"Buero 1", "Flur"})
            if (std::string(room).rfind(name, 0) == 0) return std::string("item-") + room;
        return {};
    }
    // A later outline replaces an earlier one in the map while sets counts both, so a test can
    // tell an overwritten outline from one that was never handed over.
    void SETREGION(const std::string& item, const std::string& region) override {
        regions[item] = region;
        ++sets;
    }
    // Counts the attempt before answering, so a failed save shows in saves too.
    bool SAVE2DB() override {
        ++saves;
        return saveWorks;
    }
    // The mode is recorded even when the answer is false, so the failing case can still check
    // which mode the service asked for.
    bool writeRoomPolygons(bool levelMode) override {
        polygonModes.push_back(levelMode);
        return polygonsWritten;
    }
    std::map<std::string, std::string> regions;
    int sets = 0, saves = 0;
    bool saveWorks = true;
    std::vector<bool> polygonModes;
    bool polygonsWritten = true;
};

// The check count tells the rebuild tests whether a rebuild got through: it rises with a
// successful one and stays put when the object file is missing or broken or the recreate fails.
class CheckingShell : public CadShell {
public:
    bool CADCHECK_DATABASES() override {
        ++checks;
        return true;
    }
    int checks = 0;
};

// Reports itself active and notes each lock as prefix and database name, so both the number of
// locks and their target can be compared.
class RunningLocks : public CadLockManager {
public:
    bool active() override { return true; }
    void lockDrawingDatabase(objects::OXIDOC& doc, const std::string& prefix) override {
        locked.push_back(prefix + "|" + doc._XCDBNAME);
    }
    std::vector<std::string> locked;
};

using Props = cadsim::ObjectProperties;

// The fakes are members of the fixture and are registered by address, so each test gets fresh
// counters, and the registrations must be gone before the fixture is destroyed.
class CadRoutinesTest : public testsupport::InstalledProgramCadTest {
protected:
    // The order matters: install provides the directory and the program object, the files the
    // services read are put there next, and only then does the CAD side start and the routines and
    // fakes get registered.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(install("croutines"));
        // Fixes the directory that the loop below writes to, so the INI files land in this test's
        // own master data.
        ASSERT_EQ(ole_->CSOFT2(), (dir_ / "data/METADATA").string());
        // The cable engine needs the transition system of the master data.
        for (const char* name : {"OXI.INI", "OXI.INI.R4.3"})
            std::ofstream(stdfs::path(ole_->CSOFT2()) / name, std::ios::binary)
                << "[OSYSTEMDEF]\r\nHowMany=4\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\n"
                   "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\n[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\n"
                   "OZMask=11\r\n[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\n";
        ASSERT_TRUE(data::CHECKKXOBS((dir_ / "proj/CMLINKS.DBF").string()));
        ASSERT_NO_FATAL_FAILURE(startCad());
        registerCadRoutines();
        objects::installObjectRoutines();
        cables::installCableRoutines();
        setCadDocManager(&docs_);
        setCadSymbolLibrary(&library_);
        setCadBuildingStructure(&rooms_);
        setCadShell(&shell_);
        setCadLockManager(&locks_);
    }
    // The drawing is closed while its project is still installed. The take-over and the project
    // data are cleared here as well, although single tests set them: a test that stops at a failed
    // ASSERT skips its own clearing, and a pointer to its dead local object would stay registered.
    void TearDown() override {
        docs_.doc.reset();
        setCadDocManager(nullptr);
        setCadSymbolLibrary(nullptr);
        setCadBuildingStructure(nullptr);
        setCadShell(nullptr);
        setCadLockManager(nullptr);
        setCadTakeOver(nullptr);
        setCadProjectData(nullptr);
        uninstall();
    }

    // Runs a service and waits for its end, so the files and answers can be read straight
    // afterwards. A failed ASSERT in here leaves only this function, and a caller that must stop
    // too wraps the call in ASSERT_NO_FATAL_FAILURE.
    void call(int service) {
        auto c = sim_->service(service);
        ASSERT_TRUE(c.wait(5000)) << "service " << service;
        ASSERT_FALSE(c.isError()) << c.errorText();
    }

    // The drawing E01 with the objects given.
    void openDrawing(const std::vector<Props>& objects) {
        // The logical name E01 matches the DWG field of the cable rows, which is how the cable
        // tests tell this drawing's cables from those of E02.
        docs_.doc = std::make_unique<objects::OXIDOC>((dir_ / "proj/E01").string());
        ASSERT_EQ(docs_.doc->_XSIRC, 0);
        docs_.doc->_XCLOGICALNAME = "E01";
        for (const auto& props : objects) {
            objects::OXIOBJECT o;
            for (const auto& [id, value] : props) {
                // The type is not set like a plain value but sets the object up. The property
                // lists therefore begin with it, so that the other values go into an object that
                // already has its type.
                if (id == OXI::KPROPOBJECTTYPE)
                    o.SETUPOBJECT(value);
                else
                    o.SETPROPVALUE(id, value);
            }
            ASSERT_TRUE(docs_.doc->SAVEOBJECT(o));
        }
    }
    // Type, handle and the other properties of every stored object, by handle.
    std::map<std::string, std::map<int, std::string>> stored() {
        std::map<std::string, std::map<int, std::string>> out;
        auto& db = *docs_.doc->_XODB;
        db.setOrder(0);
        for (db.goTop(); !db.eof(); db.skip()) {
            // Deleting a DBF record only marks it, so marked records would otherwise still show up
            // as stored objects.
            if (db.deleted()) continue;
            objects::OXIOBJECT o;
            o.READFROMDB(*docs_.doc);
            std::map<int, std::string> props;
            for (const auto& p : o._XAPROPS) props[std::atoi(p->_XCTAG.c_str())] = p->_XCVALUE;
            // The key is type and handle, for example "oxISym:B1". Two records sharing both would
            // fall together into one entry, so the size of the map counts distinct objects, not
            // records.
            out[o._XCTYPE + ":" + o.GETPROPVALUE(OXI::KPROPCADHANDLE)] = props;
        }
        // This is the drawing's own open table, not a second one, so it is left on order 1 for the
        // services that go on using it.
        db.setOrder(1);
        return out;
    }

    // The part of a cable row the tests compare: the drawing, the handles at both ends, and in tr
    // the handles of the routes the cable runs along, one to a line with "\r\n" after each.
    struct Cable {
        std::string dwg, hfrom, hto, tr;
    };
    // Writes the cable table in the order given, numbering KNR from 1, and closes it so that the
    // service finds the rows complete in the file. Call it before the service that is to change
    // them.
    void makeCables(const std::vector<Cable>& cables) {
        dbf::Table t;
        ASSERT_TRUE(t.create((dir_ / "proj/CMDATA.DBF").string(), data::layouts::cmdataCreated()));
        int nr = 0;
        for (const auto& c : cables) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", c.dwg));
            EXPECT_TRUE(t.putString("KNR", std::to_string(++nr)));
            EXPECT_TRUE(t.putString("HFROM", c.hfrom));
            EXPECT_TRUE(t.putString("HTO", c.hto));
            EXPECT_TRUE(t.putMemo("TR", c.tr));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }
    // Reads the table afresh from the file, so only what the service has written there counts.
    // Rows come in table order, so c[0] is the first cable given to makeCables.
    std::vector<Cable> cables() {
        dbf::Table t;
        std::vector<Cable> out;
        EXPECT_TRUE(t.open((dir_ / "proj/CMDATA.DBF").string()));
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back(
                {t.getString("DWG", true), t.getString("HFROM", true), t.getString("HTO", true), t.getMemo("TR")});
        return out;
    }
    // The "<missing>" text keeps an absent file apart from an empty one, which is a valid answer
    // in the block name test.
    std::string exchangeText(const char* name) { return fs::readFile(dir_ / "temp" / name).value_or("<missing>"); }

    OneDrawing docs_;
    FakeLibrary library_;
    FakeRooms rooms_;
    CheckingShell shell_;
    RunningLocks locks_;
};

const std::string kTr = "oxITr", kSym = "oxISym";

}  // namespace

// One file carries a notification of each kind in property 500: 01 changes a handle, with the old
// one in 501, 02 removes an object, 03 stores a copy or replaces what is there, 04 adds one, and
// 99 is unknown and must leave no trace.
TEST_F(CadRoutinesTest, NotificationsKeepDrawingAndCablesInStep) {
    openDrawing({
        {{1, kTr}, {2, "A1"}, {13, "A1"}},
        {{1, kSym}, {2, "B1"}, {13, "B1"}, {3, "1.02.003"}},
        {{1, kSym}, {2, "C1"}, {13, "C1"}},
    });
    // Two cables start at A1 so that the test shows only the first of them being renamed. The
    // third ends there and also runs along A1, and the last has the same handles but belongs to
    // another drawing.
    makeCables({
        {"E01", "A1", "S1", ""},
        {"E01", "A1", "S2", ""},
        {"E01", "S3", "A1", "A1\r\nB2\r\n"},
        {"E02", "A1", "A1", "A1\r\n"},
    });
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {
                                                      // the route got a new handle
                                                      {{1, kTr}, {2, "A9"}, {13, "A1"}, {500, "01"}, {501, "A1"}},
                                                      // a handle change of an element the database does not hold
                                                      {{1, kSym}, {2, "Z2"}, {500, "01"}, {501, "ZZ"}},
                                                      {{1, kSym}, {2, "C1"}, {500, "02"}},
                                                      // a copy of the route: its cables run along the copy too
                                                      {{1, kTr}, {2, "N5"}, {13, "A1"}, {500, "03"}},
                                                      {{1, kSym}, {2, "B1"}, {13, "B1"}, {3, "1.02.004"}, {500, "03"}},
                                                      {{1, kSym}, {2, "D4"}, {500, "04"}},
                                                      {{1, kSym}, {2, "E5"}, {500, "99"}},
                                                  }));
    const std::size_t from = sim_->windowRecord().size();
    call(715);

    const auto db = stored();
    std::vector<std::string> keys;
    keys.reserve(db.size());
    for (const auto& [k, v] : db) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"oxISym:B1", "oxISym:D4", "oxITr:A9", "oxITr:N5"}));
    // Properties 500 and 501 describe the change, not the object, so they must not reach the
    // database.
    EXPECT_EQ(db.at("oxITr:A9").count(500), 0u);
    EXPECT_EQ(db.at("oxITr:A9").count(501), 0u);
    // Property 13 ends up as the object's own handle. The copy N5 arrived with 13 still naming A1,
    // the route it was copied from, and D4 arrived with no 13 at all.
    EXPECT_EQ(db.at("oxITr:N5").at(13), "N5");
    EXPECT_EQ(db.at("oxISym:B1").at(3), "1.02.004");
    EXPECT_EQ(db.at("oxISym:D4").at(13), "D4");
    EXPECT_EQ(db.at("oxISym:D4").count(500), 0u);
    EXPECT_GE(docs_.resets, 1);

    const auto c = cables();
    ASSERT_EQ(c.size(), 4u);
    // The first cable starting and the first ending at the old handle take the new one.
    EXPECT_EQ(c[0].hfrom, "A9");
    EXPECT_EQ(c[1].hfrom, "A1");
    EXPECT_EQ(c[2].hto, "A9");
    // N5 is put in directly after the A1 it was copied from, and the rest of the list keeps its
    // order. The rename to A9 reaches the cable's end but not this list.
    EXPECT_EQ(c[2].tr, "A1\r\nN5\r\nB2\r\n");
    // Another drawing's cables stay.
    EXPECT_EQ(c[3].hfrom, "A1");
    EXPECT_EQ(c[3].tr, "A1\r\n");

    // No hand-back after the notifications.
    automation::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(sim_->windowRecord().size(), from);
}

TEST_F(CadRoutinesTest, NotificationsWithoutDrawingDoNothing) {
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, kSym}, {2, "D4"}, {500, "04"}}}));
    // Called directly, since the false return is what is checked and a service call does not show
    // it.
    EXPECT_FALSE(cables::OXNTFY());
}

TEST_F(CadRoutinesTest, RebuildReadsTheObjectFileFirst) {
    const std::vector<Props> before = {{{1, kSym}, {2, "B1"}}, {{1, "oxiMSpec"}, {3, "M1"}, {4, "T"}}};
    openDrawing(before);
    ASSERT_EQ(stored().size(), 2u);

    // Missing or unreadable: the database stays.
    call(718);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(shell_.checks, 0);
    // A directory under the file's name makes the path exist without being readable as a file. It
    // has to go again before the real object file can be written there.
    stdfs::create_directories(dir_ / "temp/OXIDB.IPC");
    call(718);
    EXPECT_EQ(stored().size(), 2u);
    stdfs::remove_all(dir_ / "temp/OXIDB.IPC");

    // Present: the database holds what the CAD side sent, plus the material lists (oxiMSpec).
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, kSym}, {2, "X7"}}}));
    call(718);
    auto db = stored();
    // Still two, but not the same two: X7 came from the file and the material list was carried
    // over, while B1, which the file does not name, is gone.
    EXPECT_EQ(db.size(), 2u);
    EXPECT_EQ(db.count("oxISym:X7"), 1u);
    EXPECT_EQ(db.count("oxISym:B1"), 0u);
    EXPECT_EQ(shell_.checks, 1);
    // The list covers the whole test, so this also shows that the two calls without a usable file
    // took no lock. The single entry is for the rebuilt database.
    EXPECT_EQ(locks_.locked, (std::vector<std::string>{"AutoCAD|" + docs_.doc->_XCDBNAME}));

    // Present but empty: a drawing without objects.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {}));
    call(718);
    db = stored();
    // An empty file is an answer, unlike a missing one: X7 goes and only the carried-over material
    // list remains.
    EXPECT_EQ(db.size(), 1u);
    EXPECT_EQ(db.begin()->first.rfind("oxiMSpec", 0), 0u);

    // No drawing open: nothing.
    docs_.doc.reset();
    // Nothing to rebuild counts as success here, unlike in OXNTFY, which returns false without a
    // drawing.
    EXPECT_TRUE(objects::OXREORG());
}

TEST_F(CadRoutinesTest, RebuildRefusesABrokenObjectFileAndReportsAFailedRecreate) {
    openDrawing({{{1, kSym}, {2, "B1"}}, {{1, kSym}, {2, "B2"}}});

    // A block without "[END]" before the next: no rebuild, the failure is the answer.
    ASSERT_TRUE(fs::writeFileAtomic(dir_ / "temp/OXIDB.IPC",
                                    "[OBJECT]\r\n0001|oxISym\r\n0002|B1\r\n"
                                    "[OBJECT]\r\n0001|oxISym\r\n0002|B2\r\n[END]\r\n"));
    // The answer must be queued before the call, because the box appears while the call is
    // running.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(objects::OXREORG());
    // Nothing is taken over from a broken file, not even its second block, which is complete.
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(shell_.checks, 0);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("OXIDB.IPC"), std::string::npos);

    // A database that cannot be reopened: reported, and no longer the current one.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, kSym}, {2, "X7"}}}));
    // The object file is good this time, so the failure can only come from the table file
    // overwritten here.
    std::ofstream(docs_.doc->_XCFILENAME + ".TDB", std::ios::binary | std::ios::trunc) << "not a table";
    gui::test::queueAnswer(gui::IDNO);  // no retry of the open
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(objects::OXREORG());
    EXPECT_EQ(docs_.doc, nullptr);
    EXPECT_EQ(shell_.checks, 0);
    // Boxes are counted from the start of the test: one for the broken file, then the retry
    // question and the report of the failure.
    EXPECT_EQ(gui::test::shownBoxes().size(), 3u);
}

TEST_F(CadRoutinesTest, PickedOutlinesGoToTheRooms) {
    // In each block the first line is the OZ and the second the room name. The first block finds
    // "Buero 1" by its beginning, the second goes by OZ, "Keller" is unknown, and the fourth names
    // "Buero 1" in full and replaces the first outline.
    const std::string rp =
        "[OBJECT]\r\n\r\nBuero\r\nx\r\n[REGION]\r\n 0,0 \r\n10,0\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n"
        "[OBJECT]\r\n  1.01 \t\r\n\r\nx\r\n[REGION]\r\n\t1,1  \r\n[ENDREGION]\r\n[ENDOBJECT]\r\n"
        "[OBJECT]\r\n\r\nKeller\r\nx\r\n[REGION]\r\n5,5\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n"
        "[OBJECT]\r\n\r\nBuero 1\r\nx\r\n[REGION]\r\n2,2\r\n3,3\r\n4,4\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n";
    ASSERT_TRUE(fs::writeFileAtomic(dir_ / "temp/OXRP.RP", rp));
    call(729);
    // By name when the OZ is empty; the second outline of a room wins; unknown rooms drop out;
    // blanks and tabs about a line go.
    EXPECT_EQ(rooms_.regions,
              (std::map<std::string, std::string>{{"item-Buero 1", "2,2\r\n3,3\r\n4,4"}, {"item-1.01", "1,1"}}));
    // Three hand-overs for two rooms, since "Buero 1" was set twice. All of them share one save at
    // the end.
    EXPECT_EQ(rooms_.sets, 3);
    EXPECT_EQ(rooms_.saves, 1);

    stdfs::remove(dir_ / "temp/OXRP.RP");
    // Without a file there are no outlines to set, but the save still runs and its result is the
    // answer.
    EXPECT_TRUE(OXRPSAVE());
    EXPECT_EQ(rooms_.sets, 3);
    EXPECT_EQ(rooms_.saves, 2);

    // A save that fails is reported as failed.
    rooms_.saveWorks = false;
    EXPECT_FALSE(OXRPSAVE());
    EXPECT_EQ(rooms_.saves, 3);
}

// The room outlines for the CAD side: by level (728) or all of them (762);
// the CAD side draws them on JOB, and nothing when they could not be written.
TEST_F(CadRoutinesTest, RoomOutlinesAreWrittenInTheServicesMode) {
    const struct {
        int service;
        bool written, mode;
        std::string status;
    } cases[] = {{728, true, true, "JOB"}, {762, true, false, "JOB"}, {762, false, false, "CANCEL"}};
    for (const auto& c : cases) {
        rooms_.polygonModes.clear();
        rooms_.polygonsWritten = c.written;
        call(c.service);
        EXPECT_EQ(rooms_.polygonModes, std::vector<bool>{c.mode}) << c.service;
        EXPECT_EQ(sim_->readAnswer().status, c.status) << c.service;
    }
}

// The search for the room at a point goes to the drawing's side, once a call.
TEST_F(CadRoutinesTest, TheRegionSearchIsTheDrawingManagers) {
    // The counter runs on over both rounds, so 1 and then 2 means exactly one search for each
    // call.
    for (const int expected : {1, 2}) {
        ASSERT_NO_FATAL_FAILURE(call(704));
        EXPECT_EQ(docs_.regionSearches, expected);
    }
}

TEST_F(CadRoutinesTest, BlockNamesAreAnsweredWithLibrarySymbols) {
    ASSERT_TRUE(fs::writeFileAtomic(dir_ / "temp/OXIMPORT.DB", "STD_SD\r\nFREMD\r\n"));
    call(712);
    // Each name gets five lines: the block, its OZ, the group, the symbol's name and a blank one.
    // An unknown block keeps its name and four empty lines, so the count per block stays the same
    // and a reader can step by five.
    EXPECT_EQ(exchangeText("OXIMPORT.CAD"),
              "STD_SD\r\n1.02.003\r\nInstallation\r\nSteckdose 2-fach\r\n\r\n"
              "FREMD\r\n\r\n\r\n\r\n\r\n");
    ASSERT_TRUE(fs::writeFileAtomic(dir_ / "temp/OXIMPORT.DB", ""));
    call(712);
    // No names give an empty file, not a missing one, and the earlier answer is overwritten.
    EXPECT_EQ(exchangeText("OXIMPORT.CAD"), "");
}

// Each write of the answer fails in turn, as a disk that fills there and as
// one I/O error: the box names the file and why, and no answer is left for
// the CAD side (neither the earlier call's nor a cut one), nothing beside it.
TEST_F(CadRoutinesTest, EveryWriteOfTheBlockAnswerFailsInTurnAndNoAnswerIsLeft) {
    const stdfs::path temp = dir_ / "temp";
    ASSERT_TRUE(fs::writeFileAtomic(temp / "OXIMPORT.DB", "STD_SD\r\nFREMD\r\n"));
    // An older answer lies there from the start, so a failed call that merely left it in place
    // would be noticed.
    ASSERT_TRUE(fs::writeFileAtomic(temp / "OXIMPORT.CAD", "the answer before\r\n"));
    gui::test::setActive(true);
    // Every failing call shows a box for which no answer is queued. The number of them is not
    // known beforehand, so the handler accepts what the driver reports instead of failing the
    // test.
    gui::test::setFailureHandler([](const std::string&) {});
    std::string left;
    // The answer is judged here: after a failure there is none.
    const auto withoutAnswer = [](std::map<std::string, std::string>& state) { state.erase("OXIMPORT.CAD"); };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            temp.string(), error, onwards,
            [&] {
                // Only boxes shown from here on belong to this run, and a run without one counts
                // as a success.
                const std::size_t shown = gui::test::shownBoxes().size();
                (void)OXBLOCKIMPORT();
                testsupport::RunAnswer a;
                a.box = testsupport::boxesSince(shown);
                a.ok = a.box.empty();
                const std::string answer = exchangeText("OXIMPORT.CAD");
                // Findings are gathered as text and compared with the empty string after the loop,
                // so a failure prints what was found.
                if (!a.ok && stdfs::exists(temp / "OXIMPORT.CAD")) left += "an answer after a failed call\n";
                if (a.ok && answer.rfind("STD_SD\r\n1.02.003", 0) != 0) left += "a wrong answer: " + answer + "\n";
                return a;
            },
            withoutAnswer);
        testsupport::printFaultLoop("block import answer", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop in which no fault ever struck, which would pass the other checks
        // without testing anything.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        EXPECT_EQ(left, "");
        for (const auto& e : stdfs::directory_iterator(temp))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST(CommandLine, ValuesRunToTheBlankBeforeTheNextKey) {
    // A value may hold blanks, as "Room A" does, because only a following key ends it. "T="
    // directly before "R=" gives the same empty text as the absent "X=", keys match by exact case,
    // and blanks at the end are dropped.
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"S=1.02.003 H=2,50 T= R=Room A", "S=", "1.02.003"},
        {"S=1.02.003 H=2,50 T= R=Room A", "H=", "2,50"},
        {"S=1.02.003 H=2,50 T= R=Room A", "T=", ""},
        {"S=1.02.003 H=2,50 T= R=Room A", "R=", "Room A"},
        {"S=1.02.003 H=2,50 T= R=Room A", "X=", ""},
        {"s=1.02.003", "S=", ""},
        {"s=1.02.003", "s=", "1.02.003"},
        {"R=a b c  ", "R=", "a b c"},
    };
    for (const auto& c : cases) EXPECT_EQ(CMDLINE_GETPARAMETER(c.line, c.key), c.value) << c.line << " " << c.key;
}

TEST_F(CadRoutinesTest, ToolboxInsertion) {
    // The empty "T=" leads to type "0", "2.50" is handed on as 2.5, and the room becomes the fifth
    // parameter, between what the two appending calls of the library add.
    sim_->writeRequest("CALL_INITIAL", {"S=1.02.003 H=2.50 T= R=Room A"});
    call(725);
    auto a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"1.02.003", "E-STECKD", "3", "VIS", "Room A", "UDAs"}));
    EXPECT_EQ(library_.gotType, "0");
    EXPECT_DOUBLE_EQ(library_.gotHeight, 2.5);
    EXPECT_TRUE(library_.lockedWhilePicking);
    EXPECT_FALSE(ole_->_XLLOCKNTFYCAD);

    // Lower-case keys work for the service although the parameter lookup itself minds the case.
    // With no room given, the fifth parameter is "NONE" and keeps its place.
    sim_->writeRequest("CALL_INITIAL", {"s=1.02.003 t=7"});
    call(725);
    a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters.at(4), "NONE");
    EXPECT_EQ(library_.gotType, "7");

    library_.cancelLayer = true;
    sim_->writeRequest("CALL_INITIAL", {"S=1.02.003"});
    call(725);
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    // The lock has to come off when the pick is cancelled as well, or the flag would stay set
    // after the call.
    EXPECT_FALSE(ole_->_XLLOCKNTFYCAD);

    gui::test::queueAnswer(gui::IDOK);
    sim_->writeRequest("CALL_INITIAL", {"S=9.99"});
    call(725);
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].caption, "Info");
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Symbol nicht verfügbar.\r\nKonfigurieren Sie den Werkzeugkasten ggf. neu.");
}

// The layer services answer TRUE only for a configured layer, which the
// library then offers; an unknown one is named and answered with the default colour.
TEST_F(CadRoutinesTest, ALayerIsOfferedOnlyWhenConfigured) {
    const struct {
        std::vector<std::string> request;
        bool pick, answer;
        const char* status;  // "" = the library answers
        std::vector<std::string> parameters, asked;
        const char* box;
    } cases[] = {
        {{"E-STECKD"}, true, true, "", {}, {"E-STECKD|pick"}, ""},
        {{"E-STECKD"}, false, true, "", {}, {"E-STECKD|list"}, ""},
        {{"E-LICHT"}, true, false, "TERMINATE", {"E-LICHT", "7"}, {}, "Layer nicht konfiguriert: E-LICHT"},
        {{}, true, false, "CANCEL", {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.empty() ? "no layer" : c.request.front());
        // Starts the box count of each case at zero and drops answers left from the case before.
        gui::test::reset();
        library_.layersAsked.clear();
        if (*c.box) gui::test::queueAnswer(gui::IDOK);
        sim_->writeRequest("CALL_INITIAL", c.request);
        EXPECT_EQ(OXLAYER(c.pick), c.answer);
        EXPECT_EQ(library_.layersAsked, c.asked);
        // With an empty status the answer is left to the library, and the fake only records the
        // call, so there is nothing to read.
        if (*c.status) {
            const auto a = sim_->readAnswer();
            EXPECT_EQ(a.status, c.status);
            EXPECT_EQ(a.parameters, c.parameters);
        }
        ASSERT_EQ(gui::test::shownBoxes().size(), *c.box ? 1u : 0u);
        if (*c.box) EXPECT_EQ(gui::test::shownBoxes()[0].text, c.box);
    }
}

// The insertion answers TRUE with the symbol's data, FALSE for a symbol the
// library lacks or when no layer was picked.
TEST_F(CadRoutinesTest, AnInsertionWithoutSymbolOrLayerAnswersFalse) {
    const struct {
        const char* request;
        bool cancelLayer, answer;
        const char* status;
        std::size_t boxes;
    } cases[] = {{"S=1.02.003", false, true, "JOB", 0},
                 {"S=1.02.003", true, false, "CANCEL", 0},
                 {"S=9.99", false, false, "CANCEL", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + (c.cancelLayer ? " layer cancelled" : ""));
        gui::test::reset();
        if (c.boxes) gui::test::queueAnswer(gui::IDOK);
        library_.cancelLayer = c.cancelLayer;
        sim_->writeRequest("CALL_INITIAL", {c.request});
        // Called directly because the service call does not show the return value. The check of
        // the lock below then covers all three ways out: inserted, cancelled and unknown symbol.
        EXPECT_EQ(OXTBINS(*ole_), c.answer);
        EXPECT_EQ(sim_->readAnswer().status, c.status);
        EXPECT_EQ(gui::test::shownBoxes().size(), c.boxes);
        EXPECT_FALSE(ole_->_XLLOCKNTFYCAD);
    }
}

// A rescue cancels the CAD side's job and hands the CAD window back, enabled
// and raised, whatever its number; without a window it only cancels.
TEST_F(CadRoutinesTest, ARescueHandsTheCadWindowBack) {
    // The ids 1 and 2 show that no fixed window number is expected. 0 stands for no CAD window:
    // window 3 is published under another program's title and must be left alone. Connection and
    // publisher end with each round, before the next window is published.
    for (const std::uint32_t id : {1u, 2u, 0u}) {
        SCOPED_TRACE(id);
        auto bus = automation::Bus::connect(bus_.address(), "rescue" + std::to_string(id));
        automation::WindowPublisher cad(bus, id ? id : 3u, id ? "Norvane MVLT 2004 - E01.dwg" : "Notepad", "CadFrame");
        ASSERT_TRUE(cad.publish());
        ASSERT_TRUE(ole_->RESCUECADSYSTEM());
        EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
        EXPECT_EQ(ole_->_XPTRCADWINDOW, id);
        if (id) {
            // The two requests reach the window over the bus after the call has returned, so their
            // arrival is waited for. Enable must come before Raise.
            automation::processEventsUntil([&] { return cad.record().size() >= 2; }, 3000);
            EXPECT_EQ(cad.record(), (std::vector<std::string>{"Enable", "Raise"}));
        } else {
            // Here nothing should arrive, so the full time is waited before the empty record means
            // anything.
            automation::processEventsUntil([] { return false; }, 200);
            EXPECT_TRUE(cad.record().empty());
        }
    }
}

TEST_F(CadRoutinesTest, AddressesOrPlantCodesAreRemoved) {
    openDrawing({});
    const std::vector<Props> objs = {{{1, kSym}, {2, "B1"}, {61, "A1"}, {71, "T1"}, {82, "AOK"}, {303, "L3"}}};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objs));
    call(752);
    auto out = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(out && out->size() == 1u);
    std::map<int, std::string> props(out->front().begin(), out->front().end());
    EXPECT_EQ(props.count(61), 1u);
    EXPECT_EQ(props.count(71), 1u);
    // This service drops 82 and 303 and keeps 61 and 71.
    EXPECT_EQ(props.count(82), 0u);
    EXPECT_EQ(props.count(303), 0u);
    EXPECT_EQ(sim_->readAnswer().status, "TERMINATE");

    // The second service reads the same OXIDB.IPC, not the first one's output: 82 is back, while
    // 61 and 71 are now the ones missing.
    call(743);
    out = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(out && out->size() == 1u);
    props = std::map<int, std::string>(out->front().begin(), out->front().end());
    EXPECT_EQ(props.count(61), 0u);
    EXPECT_EQ(props.count(71), 0u);
    EXPECT_EQ(props.count(82), 1u);
}

// Closed with OK after the pick the CAD side ends; closed with Escape it
// gets a cancel, never the line command again.
TEST_F(CadRoutinesTest, TestDialogShowsWhatTheCadSidePicked) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Escape");
        std::string result;
        int rounds = 0;
        // The dialog opens twice for one service call: round one starts the line command and
        // closes, and round two comes after the CAD side's answer and shows the text gathered so
        // far.
        gui::test::onDialog("R5TESTDIALOG", [&](gui::Dialog& d) {
            ++rounds;
            auto& dlg = static_cast<R5TESTDIALOG&>(d);
            if (rounds == 1) {
                d.press("PBDRAWLINE");
            } else {
                result = dlg.result();
                if (ok)
                    d.press("PBOK");
                else
                    dlg.PBCANCEL();
            }
        });
        sim_->writeRequest("CALL_INITIAL", {});
        call(775);
        auto a = sim_->readAnswer();
        EXPECT_EQ(a.status, "JOB");
        ASSERT_FALSE(a.parameters.empty());
        EXPECT_EQ(a.parameters.front(), "LINE");
        // The blanks around the handle are there on purpose: the text shown must be "4A2 PICKED."
        // without them.
        auto c = sim_->answerJob({"  4A2  "});
        ASSERT_TRUE(c.wait(5000));
        EXPECT_EQ(result, "LINE COMMAND STARTED.\r\n4A2 PICKED.\r\n");
        EXPECT_EQ(sim_->readAnswer().status, ok ? "TERMINATE" : "CANCEL");
    }
}

TEST_F(CadRoutinesTest, ReorganisationDialogOpensInItsMode) {
    std::vector<std::string> captions;
    // Both services open the same dialog class, so the caption is what tells the modes apart: 799
    // is for the project's databases and 800 for the master data.
    gui::test::onDialog("DBREORGDIALOG", [&](gui::Dialog& d) {
        captions.push_back(d.caption());
        d.press("PBCANCEL");
    });
    sim_->writeRequest("CALL_INITIAL", {});
    call(799);
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    call(800);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Projektdatenbanken reorganisieren", "Stammdatenbanken reorganisieren"}));
}

// Service 789 reorganises the drawing list; only a list that was
// reorganised is reported.
TEST_F(CadRoutinesTest, TheDrawingListIsReorganisedForItsService) {
    struct Drawings : CadProjectData {
        bool reorganiseDrawingList() override {
            ++calls;
            return done;
        }
        int calls = 0;
        bool done = false;
    };
    for (const bool done : {true, false}) {
        SCOPED_TRACE(done);
        // A new object each round starts the call count at zero, and it must be taken out again
        // before it goes out of scope at the end of the round.
        Drawings drawings;
        drawings.done = done;
        setCadProjectData(&drawings);
        gui::test::reset();
        gui::test::setActive(true);
        // An answer is queued only when a box is expected. The call itself is counted in both
        // rounds, so a list that could not be reorganised differs only in the missing report.
        if (done) gui::test::queueAnswer(gui::IDOK);
        sim_->writeRequest("CALL_INITIAL", {});
        call(789);
        setCadProjectData(nullptr);
        EXPECT_EQ(drawings.calls, 1);
        ASSERT_EQ(gui::test::shownBoxes().size(), done ? 1u : 0u);
        if (done) EXPECT_EQ(gui::test::shownBoxes()[0].text, "Zeichnungs-Datenbank reorganisiert.");
    }
}

// Service 788 opens the workstation-name dialog on the stored name, not the
// unknown-service box; Escape answers "CANCEL".
TEST_F(CadRoutinesTest, WorkstationNameDialogOpensForItsService) {
    // The name is stored before the call, so the text in the edit field can only have come from
    // the INI file.
    ASSERT_TRUE(profile::writeString(ole_->CINIFILE(), "Login", "StationID", "PLATZ 7"));
    std::vector<std::string> shown;
    gui::test::onDialog("STATIONIDEDITDIALOG", [&](gui::Dialog& d) {
        shown.push_back(d.caption());
        shown.push_back(d.get<gui::Edit>("SLESTATIONID").text());
        d.pressEscape();
    });
    sim_->writeRequest("CALL_INITIAL", {});
    call(788);
    EXPECT_EQ(shown, (std::vector<std::string>{"Arbeitsstations-Name", "PLATZ 7"}));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
}

TEST_F(CadRoutinesTest, SwappedSymbolsKeepTheirDataAndCables) {
    openDrawing({{{1, kSym}, {2, "B1"}}});
    makeCables({{"E01", "B1", "S1", ""}, {"E01", "B1", "B1", ""}, {"E02", "B1", "S1", ""}});
    // Objects count in pairs, the old symbol and then its replacement. B1 and F6 give one object
    // with the handle and number of F6 and the address ADR7 of B1, and Q9 at the end has no
    // partner and gives none.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIJOB.IPC", {{{1, kSym}, {2, "B1"}, {3, "1.02.003"}, {61, "ADR7"}},
                                                            {{1, kSym}, {2, "F6"}, {3, "1.02.009"}},
                                                            {{1, kSym}, {2, "Q9"}}}));  // no partner
    call(765);
    EXPECT_EQ(sim_->readAnswer().status, "JOB");
    const auto out = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(out && out->size() == 1u);
    std::map<int, std::string> props(out->front().begin(), out->front().end());
    EXPECT_EQ(props.at(2), "F6");
    EXPECT_EQ(props.at(3), "1.02.009");
    EXPECT_EQ(props.at(61), "ADR7");
    EXPECT_EQ(stored().count("oxISym:F6"), 1u);
    // Every cable of the drawing at the old symbol moves to the new one.
    const auto c = cables();
    // Unlike a handle change by notification, which renames only the first cable at each end, the
    // swap moves both cables that start at B1, and the second one at both of its ends.
    EXPECT_EQ(c[0].hfrom, "F6");
    EXPECT_EQ(c[1].hfrom, "F6");
    EXPECT_EQ(c[1].hto, "F6");
    EXPECT_EQ(c[2].hfrom, "B1");
}

TEST_F(CadRoutinesTest, FilterKeepsWhatTheApplicationDefinesAndRoutes) {
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC",
        {{{1, kSym}, {2, "B1"}, {3, "1.02.003"}}, {{1, kSym}, {2, "B2"}, {3, "9.99"}}, {{1, kTr}, {2, "T1"}}}));
    sim_->writeRequest("CALL_INITIAL", {"DIALUX"});
    call(707);
    EXPECT_EQ(sim_->readAnswer().status, "JOB");
    auto out = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), 2u);
    // The second property is the handle, because the objects were written as type, then handle. B2
    // dropped out because the library lacks 9.99, while T1 stays as a route although it has no
    // symbol number.
    EXPECT_EQ((*out)[0][1].second, "B1");
    EXPECT_EQ((*out)[1][1].second, "T1");

    EXPECT_TRUE(objects::OXOBJECTFILTER("RELUX"));
    out = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(out);
    // For another application B1 goes as well, since the library knows it but answers false.
    // Routes stay whatever the application.
    ASSERT_EQ(out->size(), 1u);
    EXPECT_EQ((*out)[0][1].second, "T1");
}

namespace {
// Stands for the source of a take-over. A revision of 0 means there is none, and opened keeps the
// revision the service asked for.
class FakeTakeOver : public CadTakeOver {
public:
    int revision() override { return rev; }
    bool open(int r) override {
        opened = r;
        return true;
    }
    // Returns everything from the first match to the end, not just the group asked for. With "R1"
    // the row E of R2 comes along, so the caller has to stop where the group changes.
    std::optional<std::vector<Quantity>> quantitiesFrom(const std::string& oboz1) override {
        std::vector<Quantity> all = {{"R0", "Z", "1.1", "", "", 1},   {"R1", "A ", "1.1", "", "", 3},
                                     {"R1", "B", "1.2", "", "", 2.5}, {"R1", "C", "9.9", "", "", 1},
                                     {"R1", "D", "1.3", "", "", 0.5}, {"R2", "E", "1.1", "", "", 1}};
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].oboz1 == oboz1) return std::vector<Quantity>(all.begin() + static_cast<long>(i), all.end());
        return std::nullopt;
    }
    // Some codes carry a blank at the end, as does the "A " above, so the expected values hold
    // only if the service trims both. 9.9 has no code and yields no symbol.
    std::string matcode(const std::string& oz, const std::string&, const std::string&) override {
        if (oz == "1.1" || oz == "1.3") return "1.02.003 ";
        if (oz == "1.2") return "1.02.003";
        return {};
    }
    int rev = 2, opened = 0;
};
}  // namespace

TEST_F(CadRoutinesTest, TakeOverPlacesOneSymbolPerWholeUnit) {
    openDrawing({});
    FakeTakeOver lv;
    setCadTakeOver(&lv);
    {
        // The extra scope closes this database before the service opens it.
        objects::OXIDOC dbcad((dir_ / "proj/__DBCAD").string());
        objects::OXIOBJECT mspec;
        mspec.SETUPOBJECT("oxiMSpec");
        mspec.SETPROPVALUE(3, "1.02.003");
        mspec.SETPROPVALUE(4, "A");
        mspec.SETPROPVALUE(600, "Spezifikation");
        ASSERT_TRUE(dbcad.SAVEOBJECT(mspec));
    }
    sim_->writeRequest("CALL_INITIAL", {"R1"});
    call(733);
    const auto a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    const std::vector<std::string> one = {"1.02.003", "E-STECKD", "3"};
    std::vector<std::string> expected;
    // A has 3 and gives three symbols, and B has 2.5 and gives two. C has no code, D with 0.5 does
    // not reach a whole unit, and E belongs to R2, which makes five symbols of four parameters
    // each.
    for (const char* oboz2 : {"A", "A", "A", "B", "B"}) {
        expected.insert(expected.end(), one.begin(), one.end());
        expected.push_back(oboz2);
    }
    EXPECT_EQ(a.parameters, expected);
    EXPECT_EQ(lv.opened, 2);
    // The material list (oxiMSpec) of the take-over went into the drawing.
    const auto db = stored();
    // Only the material list is stored. The symbols are merely sent to the CAD side as a job and
    // are not yet objects of the drawing.
    ASSERT_EQ(db.size(), 1u);
    EXPECT_EQ(db.begin()->second.at(600), "Spezifikation");

    sim_->writeRequest("CALL_INITIAL", {"R9"});
    call(733);
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");

    // With no revision the service stops at the box and leaves the request file as it was, so the
    // status read back is still that of the request.
    lv.rev = 0;
    gui::test::queueAnswer(gui::IDOK);
    sim_->writeRequest("CALL_INITIAL", {"R1"});
    call(733);
    EXPECT_EQ(sim_->readAnswer().status, "CALL_INITIAL");  // no status written
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Kein DB-CAD Bearbeitungsstand gefunden.");
    // The take-over object is local to this test, so it is unregistered before it goes out of
    // scope.
    setCadTakeOver(nullptr);
}
