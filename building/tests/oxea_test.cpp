// The load map: colour list, level choice, the run over a drawing, the
// project file "OXEA.DAT" and its two dialogs.
#include "building/oxea.h"
#include "building/oxeadialogs.h"
#include "platform/gui/testdriver.h"

#include <fstream>
#include <iterator>

#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "building/buildingstructure.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

#include <QDialog>

namespace tamo::building {
namespace {

using namespace docman_test;
namespace gt = tamo::gui::test;

// Binary mode keeps the "\r\n" line ends, which the exact comparisons further down depend on. A
// file that cannot be opened reads as an empty string, so a lost file shows up as a failed
// comparison.
std::string oxeaText(const sfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Seven colours; the fourth has its name alone.
const char* kOxeaColours =
    "[Colors]\r\nHowMany=7\r\n"
    "Color1Descr=Gruen\r\nColor1CAD=3\r\nColor1XLS=10\r\n"
    "Color2Descr=Gelb\r\nColor2CAD=2\r\nColor2XLS=6\r\n"
    "Color3Descr=Orange\r\nColor3CAD=30\r\nColor3XLS=46\r\n"
    "Color4Descr=?\r\n"
    "Color5Descr=Rot\r\nColor5CAD=1\r\nColor5XLS=3\r\n"
    "Color6Descr=Magenta\r\nColor6CAD=6\r\nColor6XLS=7\r\n"
    "Color7Descr=Blau\r\nColor7CAD=5\r\nColor7XLS=5\r\n";

// The mask "112233" gives each level two places: 01 is a building, 0101 a storey, 010101 a room.
// ZONE_OZ points at 02, and its children 0201 and 0202 become the two zone entries of the dialog's
// type list.
const char* kOxeaSystems =
    "[OSYSTEMDEF]\r\nHowMany=4\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31,32\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
    "DATAOZ1=02\r\nDATADESCR1=Zonen\r\nDATAOZ2=0201\r\nDATADESCR2=Brandabschnitte\r\n"
    "DATAOZ3=0202\r\nDATADESCR3=Nutzungen\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=02\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Tags\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\nOZMask=111\r\nDescr=Typen\r\n"
    "[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\nDescr=Uebergaenge\r\n";

// Gives each test its own settings, master files, rooms and open drawing below dir_. The drawing's
// settings record is not part of it: tests that run the map call storeSettings() first, and
// DialogWithoutSettingsRecordCancels depends on its absence.
class OxeaTest : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        // The two directories are process-wide, so they are read before the first change;
        // TearDown() puts exactly these values back.
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        // Checked before SETUP() runs: if the path lies outside the temporary folder, the
        // assertion leaves SetUp() here.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        app::setAppObject(setup_.get());
        // Both master files must be in place before an OXEA is built, because its constructor
        // already reads the colour list.
        writeMasterIni("OXI.INI", kOxeaSystems);
        writeMasterIni("oxEA.INI", kOxeaColours);
        links_.makeLibrary = [this] { return makeLibrary(); };
        installBuildingStructure();
        makeRooms();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    }
    // The application was given a raw pointer to setup_, so that pointer is cleared before the
    // object goes. The base class is taken down last, after everything that was built on top of
    // it.
    void TearDown() override {
        uninstallBuildingStructure();
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        DocManTest::TearDown();
    }

    // Room 1 measures 4 by 5 m at scale 1:1; room 2 has no outline.
    void makeRooms() {
        // Each key is the system's OZ "001" followed by the item's own, so the record 001010101 is
        // the room that the devices name as "010101".
        const std::string file = project() + "/OXOBS.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        const std::vector<std::array<std::string, 3>> recs = {
            {"00101", "Haus", ""},
            {"0010101", "EG", ""},
            {"001010101", "Raum 1", "[REGION]\r\n0.00\r\n0,0\r\n4000,0\r\n4000,5000\r\n0,5000\r\n0,0\r\n[ENDREGION]"},
            {"001010102", "Raum 2", ""},
        };
        for (const auto& r : recs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r[0]));
            EXPECT_TRUE(t.putString("DESCR", r[1]));
            EXPECT_TRUE(t.putMemo("DATA", r[2]));
            EXPECT_TRUE(t.commit());
        }
        // The table was opened exclusively and is released here, before SetUp() goes on to open
        // the drawing of the same project.
        t.close();
    }

    // "LUM" lies in a lighting group, "SOCK" in another; type "T58" carries the macro 58, "T0" none.
    std::unique_ptr<SymbolLibrary> makeLibrary() {
        auto lib = std::make_unique<FakeLibrary>();
        // The application "005" is what separates the lighting group from the other one;
        // PerObjectLoads depends on it when only lighting is counted.
        auto lighting = std::make_shared<SymbolGroup>();
        lighting->applications = {"005"};
        auto other = std::make_shared<SymbolGroup>();
        other->applications = {"001"};
        lib->groups["LUM"] = lighting;
        lib->groups["SOCK"] = other;
        // The last number is the symbol's own load. PerObjectLoads expects 40 and 75 where neither
        // the device nor its type supplies a load.
        lib->symbols["LUM"] = symbolRecord("LUM", "Leuchte", 0, 40);
        lib->symbols["SOCK"] = symbolRecord("SOCK", "Steckdose", 0, 75);
        lib->typeTree = std::make_unique<OYOBS>(std::string(), system(3));
        lib->typeTree->_XAOBLIST.push_back(std::make_shared<OYOB>(system(3), "003T58", "Typ 58", "", "58"));
        lib->typeTree->_XAOBLIST.push_back(std::make_shared<OYOB>(system(3), "003T0", "Typ leer", "", ""));
        return lib;
    }

    // The scale acts on both sides of an outline, so it enters the area squared: room 1 covers 20
    // m² with "1" and 20 * 0.1 * 0.1 = 0.2 m² with "0.1". The link "01" names the building that
    // holds both rooms.
    void storeSettings(const std::string& scale = "1") {
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, scale);
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, "01");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }

    // An empty room or load leaves the property unset instead of storing an empty text, which lets
    // a test tell a missing load from a load of "0".
    static OXIOBJECTPTR device(const std::string& handle, const std::string& room, const std::string& load,
                               const std::string& symOz = "SOCK", const std::string& type = "") {
        auto o = symbol(handle, symOz, type);
        if (!room.empty()) o->SETPROPVALUE(OXI::KPROPOB3OZ, room);
        if (!load.empty()) o->SETPROPVALUE(OXI::KPROPCONVAL, load);
        return o;
    }
    void saveDevice(const OXIOBJECTPTR& o) { ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*o)); }

    sfs::path datFile() const { return sfs::path(project()) / "OXEA.DAT"; }
    // Asks for the key first, so a key that was never stored gives an empty Value. storedText()
    // turns anything that is not text into "?", which no expected value equals.
    Value stored(const std::string& key) {
        return setup_->_XODEFAULTS->SEEKDEFAULT(key) ? setup_->_XODEFAULTS->GETDEFAULT(key, Value()) : Value();
    }
    std::string storedText(const std::string& key) {
        const Value v = stored(key);
        return v.isText() ? v.text() : std::string("?");
    }
    void savePng(gui::Dialog& d, const std::string& name) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        sfs::create_directories(sfs::path(png).parent_path());
        EXPECT_TRUE(d.savePng(png));
    }
    // Numbers the codes from 1, so "C5" or "X5" in a result names the fifth threshold directly.
    // The reset comes first because ADDLEVEL() appends, and a second call would otherwise extend
    // the old list.
    static void levels(OXEA& map, const std::vector<double>& thresholds) {
        map.RESETLEVELS();
        int k = 0;
        for (double t : thresholds) {
            ++k;
            map.ADDLEVEL(t, {"C" + std::to_string(k), "X" + std::to_string(k)});
        }
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_;
};

TEST_F(OxeaTest, ColourListFromTheSettingsFile) {
    OXEA map;
    // Seven colours from the file plus the fixed entry "<ohne>" at index 0, so colour n of the
    // file sits at index n.
    ASSERT_EQ(map._XACOLORLIST.size(), 8u);
    EXPECT_EQ(map._XACOLORLIST[0].descr, "<ohne>");
    EXPECT_EQ(map._XACOLORLIST[0].codes, (OXEA::CodePair{"-1", "-1"}));
    EXPECT_EQ(map._XACOLORLIST[1].descr, "Gruen");
    EXPECT_EQ(map._XACOLORLIST[1].codes, (OXEA::CodePair{"3", "10"}));
    // Colour 4 has neither a CAD nor an XLS key; both codes then fall back to "1".
    // DialogOkStoresRunsAndAnswers meets this same "1" in the project file.
    EXPECT_EQ(map._XACOLORLIST[4].descr, "?");
    EXPECT_EQ(map._XACOLORLIST[4].codes, (OXEA::CodePair{"1", "1"}));

    sfs::remove(dir_ / "master" / "oxEA.INI");
    // The name is compared by its beginning, so files that carry "oxEA.INI" with something
    // appended are removed as well. Without the settings file the list shrinks to "<ohne>" alone.
    for (const auto& e : sfs::directory_iterator(dir_ / "master"))
        if (e.path().filename().string().rfind("oxEA.INI", 0) == 0) sfs::remove(e.path());
    OXEA none;
    ASSERT_EQ(none._XACOLORLIST.size(), 1u);
    EXPECT_EQ(none._XACOLORLIST[0].descr, "<ohne>");

    // A count beyond the colours the file holds ends the list with a message.
    writeMasterIni("oxEA.INI", "[Colors]\r\nHowMany=2000000000\r\nColor1Descr=Gruen\r\nColor2Descr=Gelb\r\n");
    // The constructor itself shows the message, so the answer has to be queued before the object
    // is built. Reading stops at the first missing description, Color3Descr, and leaves "<ohne>",
    // "Gruen" and "Gelb": three entries despite the huge count.
    gui::test::queueAnswer(gui::IDOK);
    OXEA shortList;
    EXPECT_EQ(shortList._XACOLORLIST.size(), 3u);
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_NE(gui::test::shownBoxes().back().text.find("oxEA.INI: [Colors] Color3Descr"), std::string::npos)
        << gui::test::shownBoxes().back().text;
}

// A value belongs to the highest threshold it reaches: 1.99 stays in level 2 and 2 enters level 3.
// Below the lowest threshold the cases differ: with {5, 10}, the value 0 gets level 1 but 2 gets
// level 2, the last one. Without levels there is no level and an empty colour code.
TEST_F(OxeaTest, LevelChoice) {
    struct Case {
        std::vector<double> thresholds;
        double value;
        int level;  // 1-based, 0: none
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 5, 10}, 2, 3},
        {{0, 1, 2, 3, 5, 10}, 1.99, 2},
        {{0, 1, 2, 3, 5, 10}, 10, 6},
        {{0, 1, 2, 3, 5, 10}, 250, 6},
        {{0, 1, 2, 3, 5, 10}, 0, 1},
        {{5, 10}, 0, 1},
        {{5, 10}, 2, 2},
        {{5, 10}, 7, 1},
        {{4}, 0, 1},
        {{4}, 1, 1},
        {{4}, 99, 1},
        {{}, 3, 0},
    };
    for (const auto& c : cases) {
        OXEA map;
        levels(map, c.thresholds);
        // levelOf() counts from 0 and answers -1 for none; adding 1 brings it to the table's
        // counting, where 0 means none.
        EXPECT_EQ(map.levelOf(c.value) + 1, c.level) << c.value << " with " << c.thresholds.size() << " levels";
        EXPECT_EQ(map.GETCOLORCODEXLS(c.value), c.level ? "X" + std::to_string(c.level) : std::string());
    }
}

// The names must match exactly, including case: OB_Z1 to OB_Z5 give 343 plus their digit, and
// everything else gives 8 without zone mode. One map serves all cases, so OB_Z6 right after OB_Z5
// also shows that an earlier zone mode is taken back.
TEST_F(OxeaTest, AreaKind) {
    const std::vector<std::tuple<std::string, long, bool>> cases = {
        {"OB_R", 8, false},   {"OB_Z1", 344, true}, {"OB_Z2", 345, true}, {"OB_Z3", 346, true}, {"OB_Z4", 347, true},
        {"OB_Z5", 348, true}, {"OB_Z6", 8, false},  {"ob_z1", 8, false},  {"OB_Z10", 8, false}, {"", 8, false},
    };
    OXEA map;
    for (const auto& [kind, prop, zone] : cases) {
        map.SETAREAPROP(kind);
        EXPECT_EQ(map._XIAREAPROP, prop) << kind;
        EXPECT_EQ(map._XLZONEMODE, zone) << kind;
    }
}

// The load is looked up in steps: the device's own number, then the macro of its type, then the
// symbol's load. H2 has "0" of its own and gets 58 from T58; H3 finds nothing in T0 and gets the
// socket's 75; H4 holds "viel", which is no number, and gets 40.
TEST_F(OxeaTest, PerObjectLoads) {
    struct Case {
        const char* name;
        OXIOBJECTPTR object;
        bool lightingOnly, devices;
        bool counted;
        double roomLoad;  // -1: no room sum
        std::vector<double> deviceLoads;
    };
    const std::vector<Case> cases = {
        {"own load", device("H1", "R1", "100"), false, false, true, 100, {}},
        {"macro of the type", device("H2", "R1", "0", "SOCK", "T58"), false, false, true, 58, {}},
        {"no macro: the symbol's load", device("H3", "R1", "", "SOCK", "T0"), false, false, true, 75, {}},
        {"text that is no number", device("H4", "R1", "viel", "LUM"), false, false, true, 40, {}},
        {"lighting only passes a socket", device("H5", "R1", "100", "SOCK"), true, true, false, -1, {}},
        {"lighting only counts a luminaire", device("H6", "R1", "30", "LUM"), true, true, true, 30, {}},
        {"device at the minimum", device("H7", "R1", "100"), false, true, true, 100, {100}},
        {"device below the minimum", device("H8", "R1", "99.9"), false, true, true, 99.9, {}},
        {"no room without devices", device("H9", "", "500"), false, false, false, -1, {}},
        {"no room with devices", device("H10", "", "500"), false, true, true, -1, {500}},
        {"zero load stays a room", device("H11", "R1", "0", "NONE"), false, false, true, 0, {}},
    };
    for (const auto& c : cases) {
        // A new map for each case, as the room sums and the device list grow from one PROCESSSYM()
        // call to the next.
        OXEA map;
        map._XLLUMONLY = c.lightingOnly;
        map._XLDEVICES = c.devices;
        map._XFDEVICEMINLOAD = 100;
        // The answer is true as soon as the object went into a room sum or the device list. H10
        // has no room but is listed as a device, so it counts; H9 reaches neither.
        EXPECT_EQ(map.PROCESSSYM(*c.object), c.counted) << c.name;
        if (c.roomLoad < 0) {
            EXPECT_TRUE(map._XAROOMSUMS.empty()) << c.name;
        } else {
            ASSERT_EQ(map._XAROOMSUMS.size(), 1u) << c.name;
            EXPECT_EQ(map._XAROOMSUMS[0].key, "R1");
            EXPECT_DOUBLE_EQ(map._XAROOMSUMS[0].load, c.roomLoad) << c.name;
        }
        // The minimum is inclusive: 100 is listed and 99.9 is not, while the room sum takes both.
        std::vector<double> loads;
        for (const auto& d : map._XADEVICELIST) loads.push_back(d.load);
        EXPECT_EQ(loads, c.deviceLoads) << c.name;
    }
}

// Fills the members directly, so the output is tested without a run over a drawing. Rooms keep the
// order of the list, here 02 before 01. 12.5 reaches the threshold 10 and gets colour 1, while 0
// stays in the first level with colour 3.
TEST_F(OxeaTest, GoldenProjectFile) {
    OXEA map;
    map._XAROOMSUMS = {{"001010102", 12.5}, {"001010101", 0}};
    map._XADEVICELIST = {{"2A", 150}, {"2B", 1000}};
    map._XLDEVICES = true;
    map._XFDEVICEMINLOAD = 100;
    map._XCDEVICECOLOR = "5";
    map._XLLEGEND = true;
    map.ADDLEVEL(0, {"3", "10"});
    map.ADDLEVEL(10, {"1", "3"});
    EXPECT_TRUE(map.SAVELEVELS());
    // Room and device loads are written without padding ("12.5"), legend loads with two decimals
    // ("10.00"). When the rating is not per area, Load repeats Load_inst and Area is 0.
    const std::string golden =
        "[Mode]\r\nLoadPerArea=0\r\n"
        "[Regions]\r\n"
        "001010102_Load_inst=12.5\r\n001010102=1\r\n001010102_Load=12.5\r\n001010102_Area=0\r\n"
        "001010101_Load_inst=0\r\n001010101=3\r\n001010101_Load=0\r\n001010101_Area=0\r\n"
        "[Devices]\r\nHowMany=2\r\n"
        "Device1=2A\r\nDevice1_Color=5\r\nDevice1_Load=150\r\n"
        "Device2=2B\r\nDevice2_Color=5\r\nDevice2_Load=1000\r\n"
        "[Legend]\r\nActive=1\r\nHowMany=2\r\n"
        "Level1_Color=3\r\nLevel1_Load=0.00\r\nLevel2_Color=1\r\nLevel2_Load=10.00\r\n"
        "Devices=1\r\nDevices_Load=100.00\r\nDevices_Color=5\r\n";
    EXPECT_EQ(oxeaText(datFile()), golden);

    // No objects, no levels, device row off.
    sfs::remove(datFile());
    OXEA empty;
    // With nothing to report, the [Regions] section disappears entirely, whereas [Devices] and
    // [Legend] stay with a count of 0. The load and colour of the device row are left out when
    // that row is off.
    EXPECT_TRUE(empty.SAVELEVELS());
    EXPECT_EQ(
        oxeaText(datFile()),
        "[Mode]\r\nLoadPerArea=0\r\n[Devices]\r\nHowMany=0\r\n[Legend]\r\nActive=0\r\nHowMany=0\r\nDevices=0\r\n");
}

TEST_F(OxeaTest, RunOverTheDrawingPerAreaAndPerLoad) {
    storeSettings();
    saveDevice(device("A1", "010101", "100"));
    saveDevice(device("A2", "010101", "60"));
    saveDevice(device("A3", "010102", "7"));
    // PROCESS() has to remove this leftover. In the second pass of the loop it meets the file that
    // the first pass saved, and that must go too.
    testsupport::writeAll(datFile().string(), "[Old]\r\nx=1\r\n");
    for (bool perArea : {true, false}) {
        OXEA map;
        map._XLLOADPERAREA = perArea;
        map.SETAREAPROP("OB_R");
        ASSERT_TRUE(map.PROCESS());
        EXPECT_FALSE(sfs::exists(datFile()));
        EXPECT_TRUE(sfs::exists(dir_ / "OXGM.RP"));
        // The levels may be set after the run, because colours are chosen only in SAVELEVELS().
        // Room 1 holds 100 + 60 = 160 on 20 m²: per area that is 8, which reaches 5 and gives C5;
        // as a plain load 160 reaches 10 and gives C6.
        levels(map, {0, 1, 2, 3, 5, 10});
        EXPECT_TRUE(map.SAVELEVELS());
        const std::string text = oxeaText(datFile());
        if (perArea)
            EXPECT_NE(text.find("010101_Load_inst=160\r\n010101=C5\r\n010101_Load=8\r\n010101_Area=20\r\n"),
                      std::string::npos)
                << text;
        else
            EXPECT_NE(text.find("010101_Load_inst=160\r\n010101=C6\r\n010101_Load=160\r\n010101_Area=0\r\n"),
                      std::string::npos)
                << text;
        // A room without an outline keeps its sum.
        EXPECT_NE(text.find("010102_Load=7\r\n010102_Area=0\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("LoadPerArea=" + std::string(perArea ? "1" : "0")), std::string::npos);
    }
}

// At scale 1:10 the room of 4 x 5 drawing metres covers 0.2 m²: the load per
// area grows above the room's sum.
TEST_F(OxeaTest, AnAreaBelowOneSquareMetreDividesTheLoad) {
    storeSettings("0.1");
    saveDevice(device("A1", "010101", "100"));
    saveDevice(device("A2", "010101", "60"));
    OXEA map;
    map._XLLOADPERAREA = true;
    map.SETAREAPROP("OB_R");
    ASSERT_TRUE(map.PROCESS());
    levels(map, {0, 1, 2, 3, 5, 10});
    EXPECT_TRUE(map.SAVELEVELS());
    const std::string text = oxeaText(datFile());
    // 160 / 0.2 gives 800. An undivided 160 would also end in C6, so it is the Load entry, not the
    // colour, that proves the division.
    EXPECT_NE(text.find("010101_Load_inst=160\r\n010101=C6\r\n010101_Load=800\r\n"), std::string::npos) << text;
}

// ---- the load map dialog

TEST_F(OxeaTest, DialogFirstOpeningDefaultsAndZones) {
    storeSettings();
    OXEADIALOG dlg(nullptr, false);
    // Items count from 1 and item 1 is "<ohne>", so row k starts with colour k at item k + 1. Row
    // 7 is the device row; its default of 10000 is a minimum load and not a level.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(dlg.get<gui::ComboBox>("CB" + std::to_string(k)).currentItemNo(), k + 1) << k;
    const std::vector<std::string> loads = {"0", "1", "2", "3", "5", "10", "10000"};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(dlg.get<gui::Edit>("SLELOAD" + std::to_string(k)).text(), loads[k - 1]);
    EXPECT_TRUE(dlg.get<gui::Button>("RBLOADAREA").isChecked());
    EXPECT_FALSE(dlg.get<gui::Button>("RBLOAD").isChecked());
    EXPECT_TRUE(dlg.get<gui::Button>("CBLIGHTING").isChecked());
    EXPECT_TRUE(dlg.get<gui::Button>("CBLEGEND").isChecked());
    auto& type = dlg.get<gui::ComboBox>("CBTYPE");
    ASSERT_EQ(type.itemCount(), 3);
    EXPECT_EQ(type.itemText(1), "Räume");
    EXPECT_EQ(type.itemValue(1), "OB_R");
    EXPECT_EQ(type.itemText(2), "Brandabschnitte");
    EXPECT_EQ(type.itemValue(3), "OB_Z2");
    EXPECT_EQ(type.currentItemNo(), 1);
    EXPECT_EQ(dlg.get<gui::ComboBox>("CB1").itemText(1), "<ohne>");
    // The two frames hold one group of rating buttons.
    dlg.get<gui::Button>("RBLOAD").press();
    EXPECT_FALSE(dlg.get<gui::Button>("RBLOADAREA").isChecked());
    savePng(dlg, "OXEADIALOG");
}

TEST_F(OxeaTest, DialogChecksColouredRowsOnly) {
    storeSettings();
    OXEADIALOG dlg(nullptr, false);
    auto setRow = [&](int k, const std::string& load, int colour) {
        dlg.get<gui::Edit>("SLELOAD" + std::to_string(k)).setCaption(load);
        dlg.get<gui::ComboBox>("CB" + std::to_string(k)).setCurrentItemNo(colour);
    };
    auto errorLine = [&] { return dlg.get<gui::FixedText>("ERRMSG").caption(); };
    // Rows 1 and 3 coloured with 5 and 5, row 2 uncoloured.
    for (int k = 1; k <= 6; ++k) setRow(k, "0", 1);
    setRow(1, "5", 2);
    setRow(2, "kein Wert", 1);
    setRow(3, "5", 3);
    EXPECT_FALSE(dlg.CHECKINPUT());
    EXPECT_EQ(errorLine(), "Werte fuer Leistungen muessen aufsteigend sein.");
    setRow(3, "6", 3);
    EXPECT_TRUE(dlg.CHECKINPUT()) << errorLine();
    // Both ends of the range are allowed, so the first refused number is 10000001. An empty or
    // blank edit is refused too, as long as its row has a colour.
    for (const std::string bad : {"10000001", "-1", "", "  "}) {
        setRow(3, bad, 3);
        EXPECT_FALSE(dlg.CHECKINPUT()) << bad;
        EXPECT_EQ(errorLine(), "Ungueltiger Wert (0-10.000.000)") << bad;
    }
    // Row 7 still holds 10000 and a colour, yet a larger value in row 3 passes: the device row
    // takes no part in the ascending order.
    setRow(3, "10000000", 3);
    EXPECT_TRUE(dlg.CHECKINPUT());
    // The device row is checked only when it has a colour.
    dlg.get<gui::Edit>("SLELOAD7").setCaption("x");
    EXPECT_FALSE(dlg.CHECKINPUT());
    dlg.get<gui::ComboBox>("CB7").setCurrentItemNo(1);
    EXPECT_TRUE(dlg.CHECKINPUT());
    // All rows "<ohne>".
    for (int k = 1; k <= 6; ++k) setRow(k, "", 1);
    EXPECT_TRUE(dlg.CHECKINPUT());
}

// Shown, the dialog puts the focus on the refused edit and stays open.
TEST_F(OxeaTest, DialogFocusesTheRefusedValue) {
    storeSettings();
    OXEADIALOG dlg(nullptr, false);
    bool focused = false, open = false;
    // SHOW() returns only after the dialog has ended, so the steps are registered beforehand and
    // run while it is open. Focus and state are copied out before the cancel, which is also what
    // lets SHOW() return.
    gt::onDialog("OXEADIALOG", [&](gui::Dialog& d) {
        d.get<gui::Edit>("SLELOAD4").setCaption("-1");
        d.press("PBOK");
        focused = d.window()->focusWidget() == d.get<gui::Edit>("SLELOAD4").widget();
        open = !d.isEnded();
        d.press("PBCANCEL");
    });
    dlg.SHOW();
    EXPECT_TRUE(open);
    EXPECT_TRUE(focused);
    EXPECT_EQ(dlg.statusToSend(), "CANCEL");
    EXPECT_FALSE(sfs::exists(datFile()));
}

TEST_F(OxeaTest, DialogOkStoresRunsAndAnswers) {
    storeSettings();
    saveDevice(device("A1", "010101", "100", "LUM"));
    saveDevice(device("A2", "010101", "60", "LUM"));
    // "Beleuchtung" stays ticked: the socket counts nowhere.
    saveDevice(device("A3", "010101", "40", "SOCK"));
    OXEADIALOG dlg(nullptr, false);
    dlg.get<gui::Edit>("SLELOAD2").setCaption(" 1.5 ");
    dlg.get<gui::ComboBox>("CB5").setCurrentItemNo(1);
    dlg.get<gui::Button>("CBLEGEND").setChecked(false);
    // The minimum of 60 is inclusive, so both luminaires, with 100 and 60, appear in the device
    // list.
    dlg.get<gui::Edit>("SLELOAD7").setCaption("60");
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 0);
    EXPECT_EQ(dlg.statusToSend(), "JOB");
    EXPECT_TRUE(dlg.resultsToSend().empty());
    EXPECT_EQ(storedText("OXEA_LOAD2"), "1.5");
    EXPECT_EQ(storedText("OXEA_COLOR5"), "1");
    // The settings keep the position in the list, here item 8, and not the colour code; the
    // project file shows the code of that entry, "5" for "Blau".
    EXPECT_EQ(storedText("OXEA_COLOR7"), "8");
    EXPECT_EQ(storedText("OXEA_LEGEND"), "0");
    EXPECT_EQ(storedText("OXEA_LOADPERAREA"), "1");
    const std::string text = oxeaText(datFile());
    // 160 in 20 m²: 8 lies in the level of threshold 3 (row 4, the colour without keys: CAD "1"),
    // as row 5 has no colour and row 6 starts at 10.
    EXPECT_NE(text.find("010101_Load_inst=160\r\n010101=1\r\n010101_Load=8\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Devices]\r\nHowMany=2\r\nDevice1=A1\r\nDevice1_Color=5\r\nDevice1_Load=100\r\n"),
              std::string::npos)
        << text;
    // Switching the legend off clears only its Active flag. The five coloured rows are still
    // written, with row 5 left out of the count.
    EXPECT_NE(text.find("Active=0\r\nHowMany=5\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Level2_Load=1.50\r\n"), std::string::npos) << text;
    EXPECT_TRUE(sfs::exists(dir_ / "OXGM.RP"));

    // The next opening shows what was stored.
    OXEADIALOG again(nullptr, false);
    EXPECT_EQ(again.get<gui::Edit>("SLELOAD2").text(), "1.5");
    EXPECT_EQ(again.get<gui::ComboBox>("CB5").currentItemNo(), 1);
    EXPECT_FALSE(again.get<gui::Button>("CBLEGEND").isChecked());
}

TEST_F(OxeaTest, DialogWithoutSettingsRecordCancels) {
    testsupport::writeAll(datFile().string(), "[Old]\r\nx=1\r\n");
    OXEADIALOG dlg(nullptr, false);
    // No settings record was stored, so the run fails with a message box whose answer must be
    // waiting before the button is pressed. The old project file is gone even though no new one
    // follows.
    gt::queueAnswer(gui::IDOK);
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "CANCEL");
    EXPECT_FALSE(sfs::exists(datFile()));
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_NE(gt::shownBoxes().back().text.find("Kann CAD-Voreinstellungen nicht finden."), std::string::npos);
    // The defaults were stored before the run.
    EXPECT_EQ(storedText("OXEA_LOAD1"), "0");
}

TEST_F(OxeaTest, StoredColourBeyondTheListCountsAsNone) {
    // The list has eight entries, so a stored position of 99 cannot be selected and the row falls
    // back to "<ohne>".
    setup_->_XODEFAULTS->SETDEFAULT("OXEA_COLOR2", Value("99"));
    OXEADIALOG dlg(nullptr, false);
    EXPECT_EQ(dlg.get<gui::ComboBox>("CB2").currentItemNo(), 1);
}

// ---- the print options, from a stand-in of the output lists' caller

TEST_F(OxeaTest, PrintOptionsSetTheLevels) {
    // The dialog works on the caller's map: OK fills its levels, and neither a run nor a settings
    // record is needed. Rows 4 and 5 lose their colour, so the thresholds 3 and 5 drop out and the
    // value 5 falls back to the level of 2.
    OXEA map;
    OXEAPRINTDIALOG dlg(nullptr, false, map);
    EXPECT_EQ(dlg.get<gui::ComboBox>("CB6").currentItemNo(), 7);
    EXPECT_EQ(dlg.get<gui::Edit>("SLELOAD6").text(), "10");
    savePng(dlg, "OXEAPRINTDIALOG");
    dlg.get<gui::ComboBox>("CB4").setCurrentItemNo(1);
    dlg.get<gui::ComboBox>("CB5").setCurrentItemNo(1);
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 0);
    std::vector<double> thresholds;
    for (const auto& l : map._XALEVELS) thresholds.push_back(l.threshold);
    EXPECT_EQ(thresholds, (std::vector<double>{0, 1, 2, 10}));
    EXPECT_EQ(map.GETCOLORCODEXLS(5), "46");  // level of 2: "Orange"
    EXPECT_EQ(storedText("OXEA_COLOR4"), "1");

    // The load map dialog shows the same rows.
    OXEADIALOG other(nullptr, false);
    // Both dialogs keep their rows under the same stored keys, so a change made in one appears in
    // the other.
    EXPECT_EQ(other.get<gui::ComboBox>("CB4").currentItemNo(), 1);
    EXPECT_EQ(other.get<gui::ComboBox>("CB3").currentItemNo(), 4);
}

TEST_F(OxeaTest, PrintOptionsRefuseAndCancel) {
    OXEA map;
    OXEAPRINTDIALOG dlg(nullptr, false, map);
    dlg.get<gui::Edit>("SLELOAD1").setCaption("3");
    dlg.get<gui::Edit>("SLELOAD2").setCaption("2");
    dlg.press("PBOK");
    EXPECT_FALSE(dlg.isEnded());
    EXPECT_EQ(dlg.get<gui::FixedText>("ERRMSG").caption(), "Werte fuer Leistungen muessen aufsteigend sein.");
    dlg.press("PBCANCEL");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 2);
    EXPECT_TRUE(map._XALEVELS.empty());
    // The refused "3" never reaches the stored settings. The key nevertheless holds the default
    // "0", although no OK went through.
    EXPECT_EQ(stored("OXEA_LOAD1").isText() ? stored("OXEA_LOAD1").text() : "", "0");
}

}  // namespace
}  // namespace tamo::building
