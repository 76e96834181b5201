// The Luxoma round trip on the program's side as the CAD side opens it: the
// rooms and existing luminaires gathered from the drawing, the tree with its
// marks, "Vis One", the export that starts the converter and the import
// through the luminaire match dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "data/tablechecks.h"
#include "lighting/luxomadialog.h"
#include "lighting/tests/lightingfixture.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/registry/registry.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

namespace lighting_test {

using objects::OXI;
using objects::OXIOBJECT;
namespace gt = tamo::gui::test;

namespace {

// Symbols whose OZ starts with the lighting group belong to the lighting exchange.
class LuxomaGroups : public cadlink::CadSymbolLibrary {
public:
    bool usable() override { return true; }
    // The three answers matter: true or false for a known group, and no value for a group the
    // library does not know. "00201010001" begins with 0020101 and is true for application "005"
    // alone, "00202010001" is known but belongs to no application, and "00901010001" gives no
    // value. The luminaire checks below use all three.
    std::optional<bool> groupAppDefined(const std::string& oz, const std::string& application) override {
        if (oz.rfind("0020101", 0) == 0) return application == "005";
        return oz.rfind("0020201", 0) == 0 ? std::optional<bool>(false) : std::nullopt;
    }
};

// Walks the rectangle from its lower corner and repeats the first point to close it, so an outline
// holds five points for four corners. For (-2000, -1000, 4000, 3000) the points are -2000,-1000,
// then 2000,-1000, then 2000,2000, then -2000,2000 and again -2000,-1000.
std::string luxomaRegion(double x, double y, double w, double h) {
    auto p = [](double a, double b) { return common::OXGPOINT3D(a, b, 0).ASSTRING(); };
    return "[REGION]\r\n0.00\r\n" + p(x, y) + "\r\n" + p(x + w, y) + "\r\n" + p(x + w, y + h) + "\r\n" + p(x, y + h) +
           "\r\n" + p(x, y) + "\r\n[ENDREGION]\r\n";
}

// Binary mode keeps the \r\n line ends as given. The stream is a temporary, so the file is flushed
// and closed before the function returns and the dialog or converter can read it at once. An
// existing file is replaced.
void luxomaWrite(const std::string& file, const std::string& text) {
    stdfs::create_directories(stdfs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

class LuxomaTest : public LightingTest {
protected:
    // The library gets a pointer to a member of this fixture, and the registry store lies in the
    // test's own folder. Both are global settings, so TearDown has to take them back before the
    // fixture is destroyed.
    void SetUp() override {
        LightingTest::SetUp();
        gt::reset();
        gt::setActive(true);
        cadlink::setCadSymbolLibrary(&groups_);
        registry::setStorePath(dir_ / "registry.txt");
        makeBuilding();
    }
    void TearDown() override {
        registry::setStorePath({});
        cadlink::setCadSymbolLibrary(nullptr);
        gt::reset();
        LightingTest::TearDown();
    }

    std::string temp(const std::string& name) const { return (fs::exchangeFolder() / name).string(); }

    // A house with two storeys: EG with two rooms with outline (one with a
    // shortcut) and one without, OG with one room; a second house without rooms.
    void makeBuilding() {
        // The numbers in the table carry a leading "001" that the tree does not show: record
        // 001010101 is the room the tests call "010101". Each further pair of digits is one level
        // down, from house to storey to room.
        const std::string file = project() + "/OXOBS.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        // Büro and Flur share the edge at x = 2000 and together span x from -2000 to 4000 and y
        // from -1000 to 2000; the expected offsets and the luminaire positions in the tests follow
        // from these numbers. Saal overlaps both in plan but lies on the other storey.
        const std::vector<std::array<std::string, 4>> recs = {
            {"00101", "Haus", "", ""},
            {"0010101", "EG", "", ""},
            {"001010101", "Büro", "B1", luxomaRegion(-2000, -1000, 4000, 3000)},
            {"001010102", "Flur", "", luxomaRegion(2000, -1000, 2000, 3000)},
            {"001010103", "Lager", "", ""},
            {"0010102", "OG", "", ""},
            {"001010201", "Saal", "", luxomaRegion(0, 0, 5000, 5000)},
            {"00102", "Halle", "", ""},
        };
        for (const auto& r : recs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r[0]));
            EXPECT_TRUE(t.putString("DESCR", r[1]));
            EXPECT_TRUE(t.putString("SHORTCUT", r[2]));
            EXPECT_TRUE(t.putMemo("DATA", r[3]));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }

    // The current drawing, linked to a building item, with its settings.
    void openDrawing(const std::string& link) {
        // The document has to be open before the settings are saved, as they go into the current
        // drawing. A failing ASSERT in this helper leaves the helper alone; the calling test
        // carries on.
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "1");
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        // The link chooses the building the dialog shows: "01" is Haus, while "09" matches no
        // record and serves the case without room data.
        settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, link);
        settings.SETPROPVALUE(OXI::KPROPSETTINGS3DLEVELHEIGHT, "3000");
        // The floor level is taken off a luminaire's height on export: a symbol at z = 2800 goes
        // out at 2800 - 500 = 2300. The level height above appears unchanged as the room's HEIGHT.
        settings.SETPROPVALUE(OXI::KPROPSETTINGS3DFLOORLEVEL, "500");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }

    // A symbol of the drawing: handle, symbol OZ, 3D and 2D points, angle, type.
    static objects::OXIOBJECTPTR placed(const std::string& handle, const std::string& oz, const std::string& at,
                                        const std::string& angle = "0", const std::string& type = "") {
        // The 3D and the 2D point start out equal; a test that has to tell them apart overwrites
        // one afterwards. An empty position gives a symbol without usable points, and the type
        // property is left unset when no type is passed.
        auto o = std::make_shared<OXIOBJECT>();
        o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        o->SETPROPVALUE(OXI::KPROPSYMOZ, oz);
        o->SETPROPVALUE(OXI::KPROPCADCOORD3D, at);
        o->SETPROPVALUE(OXI::KPROPCADCOORD1, at);
        o->SETPROPVALUE(OXI::KPROPTRANGLE, angle);
        if (!type.empty()) o->SETPROPVALUE(OXI::KPROPTYPE, type);
        return o;
    }

    // The type item's attribute values as the match dialog stores them.
    void setTypeAttributes(const std::string& typeOz, const std::vector<std::pair<std::string, std::string>>& values) {
        auto item = library()._XOTYPES->SEEKOB(typeOz);
        ASSERT_TRUE(item) << typeOz;
        OXIOBJECT carrier;
        // Names and values alternate in consecutive property ids from 3001 on. For SCHED7 and
        // index 12, 3001 holds "LUMSCHED", 3002 "SCHED7", 3003 "LUMSCHED_INDEX" and 3004 "12". The
        // order of the pairs therefore decides the ids.
        int id = 3001;
        for (const auto& [name, value] : values) {
            carrier.SETPROPVALUE(id++, name);
            carrier.SETPROPVALUE(id++, value);
        }
        item->_XUDATA = Value(carrier.CPROPS());
    }

    // Without this call the dialog finds no installation, which other tests rely on. It takes both
    // the registry entry and a file at the place the entry leads to; the file may be empty because
    // it is never run here.
    void installLuxoma() {
        const char* key = "Software\\Brightmoor\\Luxoma\\2.0";
        registry::createKey(registry::HKEY_LOCAL_MACHINE, key, "");
        const std::string install = (dir_ / "Luxoma").string();
        registry::setValue(registry::HKEY_LOCAL_MACHINE, key, "InstallPath", registry::REG_SZ, install + '\0');
        luxomaWrite(install + "/Program/LuxomaMain.exe", "");
    }
    // The converter of the server binaries folder: notes its arguments.
    std::string installConverter() {
        // The folder is written to the startup file first and SETUP then reads the settings again;
        // CBIN25 below is asked after that, so that the script lands where the program will look
        // for its converter.
        app::OYINIFILE(app::OYSETUP::startupFile())
            .SETSTRINGVALUE(setup_->directorySection(), "BIN", (dir_ / "prog").string());
        setup_->SETUP();
        const std::string program = setup_->CBIN25() + "/LuxomaVLT";
        std::string record = (dir_ / "converter.txt").string();
        // The script writes its arguments, one per line, to a .tmp file and then renames it. A
        // reader polling for the record thus sees either no file or the complete one, never a
        // half-written list.
        luxomaWrite(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + testsupport::shellWord(record + ".tmp") + "\nmv " +
                                 testsupport::shellWord(record + ".tmp") + " " + testsupport::shellWord(record) + "\n");
        stdfs::permissions(program, stdfs::perms::owner_all);
        return record;
    }
    // The converter runs as a process of its own, so its record may appear after the export has
    // returned. The wait ends as soon as the file exists, or after 250 pauses of 20 ms, about five
    // seconds.
    static std::string waitFor(const std::string& file) {
        for (int i = 0; i < 250 && !stdfs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return tamo::testsupport::readAll(file);
    }

    // The selection handler is called by hand after the move, so that the dialog has dealt with
    // the new selection before a test presses a button or checks which ones are enabled.
    static void select(LUXOMADIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.tv().selectItem(oz)) << oz;
        d.TREEVIEWSELECTIONCHANGED();
    }
    // The marks of the tree in pre-order, "OZ:state".
    static std::string marks(LUXOMADIALOG& d) {
        // Collects the items below the root first and then reads each one's state: 0 is unmarked,
        // 1 marked and 2 partly marked. Comparing the whole string also catches a mark that
        // changed somewhere else in the tree.
        std::vector<gui::TreeViewItem> items;
        app::ENUMTV(d.tv(), d.tv().firstChild(""), true, items);
        std::string out;
        for (const auto& it : items)
            out += (out.empty() ? "" : " ") + it.name + ":" + std::to_string(LUXOMADIALOG::markOf(d.tv(), it.name));
        return out;
    }
    static bool enabled(LUXOMADIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
    // Reads back what the dialog last left for the CAD side; the status is handed out on request.
    static std::vector<std::string> answerParameters(std::string* status = nullptr) {
        std::string s;
        std::vector<std::string> p;
        app::OXCDGETPARAMETERS(s, p);
        if (status) *status = s;
        return p;
    }
    std::string defaultText(const std::string& tag) {
        // The "-" stands for a default that is not stored. A number is turned into text without
        // decimals, so a default kept as 1 or as "1" compares the same.
        const Value v = setup_->_XODEFAULTS->GETDEFAULT(tag, Value(std::string("-")));
        return v.isText() ? v.text() : num::toText(v.number(), 0);
    }

    LuxomaGroups groups_;
};

// ---------------------------------------------------------------- the drawing's side of the interchange

TEST_F(LuxomaTest, RoomsFromItemsAndTheLuminairesInsideThem) {
    openDrawing("01");
    auto* tree = dm_.GETESOBS(false);
    ASSERT_TRUE(tree);
    LXI2 lxi;
    lxi.INIT();
    // The order of the items given here fixes the indexes used below: 0 is the office and 1 the
    // corridor.
    ASSERT_TRUE(lxi.SETOBS({tree->SEEKOB("010101"), tree->SEEKOB("010102")}));
    ASSERT_EQ(lxi._XAOBS.size(), 2u);
    EXPECT_EQ(lxi._XAOBS[0].description, "Büro");
    EXPECT_EQ(lxi._XAOBS[0].shortcut, "B1");
    EXPECT_EQ(lxi._XAOBS[1].shortcut, "");
    ASSERT_EQ(lxi._XAOBS[0].outline.size(), 5u);
    EXPECT_EQ(lxi._XAOBS[0].outline.front().X(), -2000);
    // Moves all rooms together so that their smallest x and y become zero. The office corner at
    // -2000,-1000 gives the offsets 2000 and 1000, which are added to the luminaires as well.
    ASSERT_TRUE(lxi.NORMOBS());
    EXPECT_EQ(lxi._XFOFFSETX, 2000);
    EXPECT_EQ(lxi._XFOFFSETY, 1000);

    // The schedule must be in place before the objects are checked, because recording the typed
    // luminaire copies it to the exchange folder with the prefix MVLT_.
    luxomaWrite(IESFOLDER() + "/SCHED7.vsc", "kept schedule");
    setTypeAttributes("001001", {{"LUMSCHED", "SCHED7"}, {"LUMSCHED_INDEX", "12"}});
    setTypeAttributes("001002", {{"LUMSCHED", "../SCHED7"}, {"LUMSCHED_INDEX", "3"}});
    struct Case {
        const char* what;
        objects::OXIOBJECTPTR object;
        bool recorded;
        int room;
        const char* calcId;
    };
    // The positions are still in the drawing's coordinates although the rooms have been shifted
    // already; -1000,0 is inside the office because the offsets are applied before the comparison
    // or come to the same thing.
    const Case cases[] = {
        {"in the office, typed", placed("1A", "00201010001", "-1000,0,2800", "45", "001001"), true, 0, "12"},
        {"in the corridor, untyped", placed("1B", "00201010002", "3000,500,2800", "180"), true, 1, "LXI_NIL"},
        {"schedule name leading out", placed("1C", "00201010001", "3500,500,2800", "0", "001002"), true, 1, "LXI_NIL"},
        {"outside every room", placed("1D", "00201010001", "9000,9000,2800"), false, -1, ""},
        {"without a 3D point (the office holds the origin)", placed("1G", "00201010001", ""), false, -1, ""},
        {"a socket's group", placed("1E", "00202010001", "0,0,300"), false, -1, ""},
        {"a symbol outside every group", placed("1F", "00901010001", "0,0,300"), false, -1, ""},
    };
    // The calls build up the rooms' luminaire lists and the handle list in the order of the table,
    // so the indexes and handles expected below depend on that order.
    for (const auto& c : cases) EXPECT_EQ(lxi.CHECKEXISTINGOBJECT(*c.object), c.recorded) << c.what;
    // A symbol without points is turned down by the deleted test too, and 1H is accordingly
    // missing from the handles below.
    EXPECT_FALSE(lxi.CHECKDELETEDOBJECT(*placed("1H", "00201010001", "")));
    EXPECT_EQ(lxi._XAHANDLES, (std::vector<std::string>{"1A", "1B", "1C"}));
    ASSERT_EQ(lxi._XAOBS[0].lums.size(), 1u);
    ASSERT_EQ(lxi._XAOBS[1].lums.size(), 2u);
    const auto& office = *lxi._XAOBS[0].lums[0];
    EXPECT_EQ(office._XCCALCID, "12");
    EXPECT_EQ(office._XCCALCSCHEDULE, temp("MVLT_SCHED7.vsc"));
    EXPECT_EQ(tamo::testsupport::readAll(temp("MVLT_SCHED7.vsc")), "kept schedule");
    // The recorded rotation is the symbol's angle less 90 degrees: 45 gives -45 here, 180 gives 90
    // for the corridor's first luminaire, and 90 gives 0 in the export test.
    EXPECT_EQ(office._XFROTATION, -45);
    EXPECT_EQ(office._XOPOINT.X(), 1000);  // shifted with the rooms
    EXPECT_EQ(office._XOPOINT.Y(), 1000);
    EXPECT_EQ(lxi._XAOBS[1].lums[0]->_XFROTATION, 90);
    // The luminaire whose schedule name leads out of the folder is still recorded, but without a
    // schedule; the name is dropped, not the luminaire.
    EXPECT_EQ(lxi._XAOBS[1].lums[1]->_XCCALCSCHEDULE, "");
    EXPECT_FALSE(stdfs::exists(fs::exchangeFolder() / "MVLT_..")) << "nothing written outside";
}

TEST_F(LuxomaTest, ExistingLuminairesOfTheDrawingAndTheDeletedTest) {
    openDrawing("01");
    auto* tree = dm_.GETESOBS(false);
    LXI2 lxi;
    // The corridor alone is set and the rooms are not shifted here, so the points below compare
    // directly with its range of x from 2000 to 4000 and y from -1000 to 2000.
    lxi.SETOBS({tree->SEEKOB("010102")});
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*placed("2A", "00201010001", "3000,0,2800")));
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*placed("2B", "00201010001", "-1000,0,2800")));  // another room
    // The leftover handle shows that the search starts with an empty list instead of adding to the
    // last one. 2B lies in the office, which is not among the set rooms.
    lxi._XAHANDLES = {"stale"};
    ASSERT_TRUE(lxi.GETEXISTINGLUMS());
    EXPECT_EQ(lxi._XAHANDLES, (std::vector<std::string>{"2A"}));

    // The deleted test reads the 2D insertion point and records the handle alone.
    auto moved = placed("2C", "00201010001", "9000,9000,0");
    // The 3D point stays at 9000,9000, outside the corridor, while the 2D point moves to 3000,0
    // inside it. A true answer is thus possible only through the 2D point.
    moved->SETPROPVALUE(OXI::KPROPCADCOORD1, "3000,0");
    EXPECT_TRUE(lxi.CHECKDELETEDOBJECT(*moved));
    EXPECT_FALSE(lxi.CHECKDELETEDOBJECT(*placed("2D", "00201010001", "-5000,0,0")));
    EXPECT_FALSE(lxi.CHECKDELETEDOBJECT(*placed("2E", "00202010001", "3000,0,0")));
    EXPECT_EQ(lxi._XAHANDLES, (std::vector<std::string>{"2A", "2C"}));
    // The one luminaire is 2A from the search above; accepting 2C added its handle but no
    // luminaire.
    EXPECT_EQ(lxi._XAOBS[0].lums.size(), 1u);
}

// ---------------------------------------------------------------- the dialog

TEST_F(LuxomaTest, NotShownWithoutDrawingSettings) {
    // The document is opened directly rather than through openDrawing, which would save the
    // settings this test needs to be absent.
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    LUXOMADIALOG d(nullptr, true);
    // The value -1 marks a dialog that was not set up, against 2 in the tests where it opens. It
    // gives up quietly, without a message box.
    EXPECT_EQ(d._XSIRC, -1);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(LuxomaTest, NoRoomDataLeavesOnlyClosing) {
    // The drawing names a building the structure does not hold.
    openDrawing("09");
    LUXOMADIALOG d(nullptr, true);
    // Missing rooms do not keep the dialog from opening: it comes up with an empty tree and a
    // message, and all that works on rooms is switched off.
    ASSERT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d.tv().count(), 0);
    EXPECT_EQ(d.control("ERRMSG")->caption(), "No room data found.");
    for (const char* name : {"TVOBS", "PBEXPORT", "PBIMPORT", "PBOBMARK", "PBOBUNMARK", "PBOBMARKALL", "PBOBUNMARKALL",
                             "CBDELETEEXISTING", "PBVIS"})
        EXPECT_FALSE(enabled(d, name)) << name;
    EXPECT_TRUE(enabled(d, "PBCANCEL"));
}

TEST_F(LuxomaTest, OpeningRemovesTheLastRoundTripAndShowsTheDrawingsBuilding) {
    // The first four names are remains of an earlier run and have to go, with the MVLT files
    // matched in either case. The last two must survive, which shows that the clearing goes by
    // name and does not take every .VSC file.
    for (const char* name :
         {"CAD-IMPORT.LXI", "SCHEDULE.VSC", "MVLT_A.vsc", "mvlt{1}.VSC", "CAD-EXPORT.LXI", "OTHER.VSC"})
        luxomaWrite(temp(name), "old");
    // Stored before the dialog is built, since the check box takes its state from this default on
    // opening.
    setup_->_XODEFAULTS->SETDEFAULT("LightingLuxoma_DeleteExisting", Value("1"));
    openDrawing("01");
    LUXOMADIALOG d(nullptr, true);
    ASSERT_EQ(d._XSIRC, 2);
    for (const char* name : {"CAD-IMPORT.LXI", "SCHEDULE.VSC", "MVLT_A.vsc", "mvlt{1}.VSC"})
        EXPECT_FALSE(stdfs::exists(temp(name))) << name;
    EXPECT_TRUE(stdfs::exists(temp("CAD-EXPORT.LXI")));
    EXPECT_TRUE(stdfs::exists(temp("OTHER.VSC")));
    EXPECT_TRUE(d.get<gui::CheckBox>("CBDELETEEXISTING").isChecked());
    // The drawing's building only, selected and open; nothing marked.
    EXPECT_EQ(marks(d), "01:0 0101:0 010101:0 010102:0 010103:0 0102:0 010201:0");
    EXPECT_EQ(d.tv().selectedItem(), "01");
    EXPECT_FALSE(enabled(d, "PBEXPORT"));
    EXPECT_FALSE(enabled(d, "PBIMPORT"));
    EXPECT_FALSE(enabled(d, "PBVIS"));
    EXPECT_FALSE(d.control("ERRMSG")->isVisible());
    EXPECT_EQ(d.caption(), "Luxoma Lighting Interface");
    // No installation was set up in this test, so the dialog reports none.
    EXPECT_FALSE(d._XLLUXOMA());

    d.TRANSLATE();
    select(d, "0101");
    d.tv().expand("0101");
    d.PBOBMARK();
    // The picture goes to the build folder, not to the test's temporary folder. A storey is opened
    // and marked first so that it shows marks.
    const std::string png = std::string(TAMO_BINARY_DIR) + "/screenshots/LuxomaWIN.png";
    stdfs::create_directories(stdfs::path(png).parent_path());
    EXPECT_TRUE(d.savePng(png));
}

TEST_F(LuxomaTest, MarkRules) {
    openDrawing("01");
    LUXOMADIALOG d(nullptr, true);
    ASSERT_EQ(d._XSIRC, 2);
    struct Step {
        const char* select;
        void (LUXOMADIALOG::*press)();
        const char* marks;
        bool exportOn;
    };
    // The steps run on one dialog and each starts from the marks the previous one left, so adding,
    // removing or swapping a step changes the expected strings after it. The export is enabled
    // exactly in the rows with a marked room.
    const Step steps[] = {
        // A room without outline is never marked.
        {"010103", &LUXOMADIALOG::PBOBMARK, "01:0 0101:0 010101:0 010102:0 010103:0 0102:0 010201:0", false},
        // Its level: the other rooms; the level marked, the house partly.
        {"0101", &LUXOMADIALOG::PBOBMARK, "01:2 0101:1 010101:1 010102:1 010103:0 0102:0 010201:0", true},
        {"010101", &LUXOMADIALOG::PBOBUNMARK, "01:2 0101:2 010101:0 010102:1 010103:0 0102:0 010201:0", true},
        {"010102", &LUXOMADIALOG::PBOBUNMARK, "01:0 0101:0 010101:0 010102:0 010103:0 0102:0 010201:0", false},
        // One room of a level of one room: the level is marked.
        {"010201", &LUXOMADIALOG::PBOBMARK, "01:2 0101:0 010101:0 010102:0 010103:0 0102:1 010201:1", true},
        // All: the room without outline keeps the house partly marked.
        {"010201", &LUXOMADIALOG::PBOBMARKALL, "01:2 0101:1 010101:1 010102:1 010103:0 0102:1 010201:1", true},
        {"010201", &LUXOMADIALOG::PBOBUNMARKALL, "01:0 0101:0 010101:0 010102:0 010103:0 0102:0 010201:0", false},
        {"010101", &LUXOMADIALOG::PBOBMARK, "01:2 0101:2 010101:1 010102:0 010103:0 0102:0 010201:0", true},
    };
    for (const auto& s : steps) {
        select(d, s.select);
        (d.*s.press)();
        EXPECT_EQ(marks(d), s.marks) << s.select;
        EXPECT_EQ(enabled(d, "PBEXPORT"), s.exportOn) << s.select;
    }
    // Marked levels and the house count for nothing: only marked rooms go out.
    select(d, "0102");
    // Marks the level of Saal on top of the last step. The tree now has 01, 0101 and 0102 marked
    // or partly marked as well, yet the two rooms alone are returned.
    d.PBOBMARK();
    std::vector<std::string> rooms;
    for (const auto& r : d.markedRooms()) rooms.push_back(r->_XCOZ);
    EXPECT_EQ(rooms, (std::vector<std::string>{"010101", "010201"}));
}

TEST_F(LuxomaTest, VisOneOnRoomsOnlyAndTheCallbackStaysOpen) {
    openDrawing("01");
    LUXOMADIALOG d(nullptr, true);
    ASSERT_EQ(d._XSIRC, 2);
    // A storey has no region to show, so the button is off for it and comes on with a room.
    select(d, "0101");
    EXPECT_FALSE(enabled(d, "PBVIS"));
    select(d, "010102");
    EXPECT_TRUE(enabled(d, "PBVIS"));
    d.PBVIS();
    std::string status;
    // After the room's number and description come the lines of its region without the enclosing
    // tags: the 0.00 line and the five points, in the drawing's own coordinates and not shifted as
    // for the export.
    EXPECT_EQ(answerParameters(&status),
              (std::vector<std::string>{"VISREGION", "0", "010102", "Flur", "0.00", "2000,-1000,0", "4000,-1000,0",
                                        "4000,2000,0", "2000,2000,0", "2000,-1000,0"}));
    EXPECT_EQ(status, "JOB");
    // The CAD side's call back: the dialog is open again with "CANCEL" as
    // its answer; there a room without outline sends its number and
    // description alone.
    int reopened = 0;
    // The handler has to be registered before the call back, because the dialog opens inside that
    // call. It stands in for the user and presses "Vis One" a second time.
    gt::onDialog("LUXOMADIALOG", [&](gui::Dialog& dlg) {
        auto& again = dynamic_cast<LUXOMADIALOG&>(dlg);
        ++reopened;
        EXPECT_FALSE(again.isEnded());
        EXPECT_EQ(again.statusToSend(), "CANCEL");
        EXPECT_TRUE(again.resultsToSend().empty());
        select(again, "010103");
        EXPECT_TRUE(enabled(again, "PBVIS"));
        again.PBVIS();
    });
    // Replaces the first answer with an empty one, so the parameters read at the end can have come
    // only from the press inside the handler.
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {}));
    d.CADCALLBACK();
    // The checks in the handler would be skipped silently if the dialog did not open again; the
    // counter rules that out.
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(answerParameters(), (std::vector<std::string>{"VISREGION", "0", "010103", "Lager"}));
}

TEST_F(LuxomaTest, ExportWritesTheRequestAndStartsTheConverter) {
    openDrawing("01");
    installLuxoma();
    const std::string record = installConverter();
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*placed("3A", "00201010001", "-1000,0,2800", "90")));
    LUXOMADIALOG d(nullptr, true);
    ASSERT_EQ(d._XSIRC, 2);
    // Pressed before any export, so there is no answer to read and the dialog has to say so
    // instead of failing.
    d.PBIMPORT();
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Es liegen keine Berechnungsergenisse vor.");

    select(d, "010101");
    d.PBOBMARK();
    // An answer of an earlier run must not be read after this export.
    luxomaWrite(temp("CAD-IMPORT.LXI"), "[General]\r\nRooms=1\r\n");
    d.PBEXPORT();
    // Waiting for the record also proves that the converter was started; it holds one line, the
    // request's path, as the single argument.
    EXPECT_EQ(waitFor(record), temp("CAD-EXPORT.LXI") + "\n");
    EXPECT_FALSE(stdfs::exists(temp("CAD-IMPORT.LXI")));
    EXPECT_TRUE(enabled(d, "PBIMPORT"));
    EXPECT_FALSE(d.control("ERRMSG")->isVisible());
    app::OYINIFILE request(temp("CAD-EXPORT.LXI"));
    EXPECT_EQ(request.GETSTRINGVALUE("General", "Version"), "3.2");
    EXPECT_EQ(request.GETINTVALUE("General", "Rooms"), 1);
    EXPECT_EQ(request.GETSTRINGVALUE("ROOM", "Name"), "Büro|B1");
    EXPECT_EQ(request.GETFLOATVALUE("ROOM", "HEIGHT"), 3000);
    EXPECT_EQ(request.GETSTRINGVALUE("ROOM", "POINT1"), "0,0,0");
    EXPECT_EQ(request.GETINTVALUE("ROOM", "Lums"), 1);
    // The drawing's -1000,0,2800 becomes 1000,1000,2300: the offsets 2000 and 1000 are added and
    // the floor level 500 is taken off.
    EXPECT_EQ(request.GETSTRINGVALUE("ROOM", "Lum1Coordinate"), "1000,1000,2300");
    EXPECT_EQ(request.GETFLOATVALUE("ROOM", "Lum1Rot3Angle"), 0);
    EXPECT_EQ(d.interchange()._XAHANDLES, (std::vector<std::string>{"3A"}));
    // The script standing in for the converter writes no answer, so after the export the import
    // still finds none.
    d.PBIMPORT();
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Es liegen keine Berechnungsergenisse vor.");
}

TEST_F(LuxomaTest, NotInstalledWritesNothing) {
    openDrawing("01");
    // The converter is in place but the Luxoma installation is not, so the missing installation is
    // the one reason left for nothing to start.
    const std::string record = installConverter();
    LUXOMADIALOG d(nullptr, true);
    select(d, "010101");
    d.PBOBMARK();
    // The answer must be queued before the export, which asks its question in a message box during
    // the call.
    gt::queueAnswer(gui::IDNO);
    d.PBEXPORT();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Unable to find the required version of Luxoma Pro."), std::string::npos);
    EXPECT_FALSE(stdfs::exists(temp("CAD-EXPORT.LXI")));
    EXPECT_FALSE(enabled(d, "PBIMPORT"));
    // A converter started by mistake would write its record a little later; the pause gives it
    // time to show up before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(stdfs::exists(record));
}

TEST_F(LuxomaTest, ImportThroughTheMatchDialog) {
    openDrawing("01");
    installLuxoma();
    installConverter();
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*placed("4A", "00201010001", "-1000,0,2800")));
    // The one luminaire lies at 1000,1000 in the shifted coordinates of the export. Taking off the
    // offsets 2000 and 1000 must bring it back to -1000,0, the place of 4A, while z stays at 2300.
    const std::string answer =
        "[General]\r\nVersion=3.2\r\nRooms=1\r\n[ROOM]\r\nLumTypes=1\r\nLumType1ID=T1\r\nLumType1ManuFacturer=Lux\r\n"
        "LumType1GeomType=0\r\nLumType1Dimension1=0.6\r\nLumType1Dimension2=1.2\r\nLums=1\r\nLUM1ID=T1\r\n"
        "LUM1Coordinate=1000,1000,2300\r\nLum1Rotations=1\r\nLum1Rot1Axis=2\r\nLum1Rot1Angle=-90\r\n";
    struct Case {
        bool deleteExisting;
        int matchResult;
        const char* howMany;
        const char* stored;
    };
    // A match result of 2 leaves the dialog open and writes nothing, shown by "-" twice. A result
    // of 0 completes the import: with the check box set one symbol is listed for erasing, without
    // it the file is still written, with a count of 0.
    const Case cases[] = {{true, 2, "-", "-"}, {true, 0, "1", "1"}, {false, 0, "0", "0"}};
    for (const auto& c : cases) {
        // The file and the default are reset for every case, so that a "-" found afterwards means
        // that this run wrote nothing rather than that an earlier one did.
        std::remove(temp("OXOBJECTSYNC.DAT").c_str());
        setup_->_XODEFAULTS->SETDEFAULT("LightingLuxoma_DeleteExisting", Value("-"));
        LUXOMADIALOG d(nullptr, true);
        ASSERT_EQ(d._XSIRC, 2);
        select(d, "010101");
        d.PBOBMARK();
        d.PBEXPORT();
        // The answer has to be written after the export, which removes an existing CAD-IMPORT.LXI.
        luxomaWrite(temp("CAD-IMPORT.LXI"), answer);
        luxomaWrite(temp("SCHEDULE.VSC"), "schedule");
        d.get<gui::CheckBox>("CBDELETEEXISTING").setChecked(c.deleteExisting);
        std::vector<std::string> given;
        gt::onDialog("DIALUXMATCHSYMDIALOG", [&](gui::Dialog& dlg) {
            auto& match = dynamic_cast<DIALUXMATCHSYMDIALOG&>(dlg);
            for (const auto& lum : match._XALUMS) given.push_back(lum->_XCMAN + "@" + lum->_XOPOINT.ASSTRING());
            given.push_back(match._XCSCHEDULE);
            match._XARESULTS = {"R1", "R2"};
            match.ENDDIALOG(c.matchResult);
        });
        d.PBIMPORT();
        // One entry for the luminaire and one for the schedule name; a handler that never ran
        // would leave the list empty.
        ASSERT_EQ(given.size(), 2u);
        // Back in the drawing's coordinates, with the kept schedule.
        EXPECT_EQ(given[0], "Lux@-1000,0,2300");
        EXPECT_EQ(given[1], d.interchange()._XCSCHEDULE);
        EXPECT_EQ(tamo::testsupport::readAll(IESFOLDER() + "/" + given[1] + ".VSC"), "schedule");
        EXPECT_EQ(d.isEnded(), c.matchResult == 0);
        EXPECT_EQ(defaultText("LightingLuxoma_DeleteExisting"), c.stored);
        const std::string howMany = stdfs::exists(temp("OXOBJECTSYNC.DAT"))
                                        ? app::OYINIFILE(temp("OXOBJECTSYNC.DAT")).GETSTRINGVALUE("ERASE", "HowMany")
                                        : "-";
        EXPECT_EQ(howMany, c.howMany);
        if (c.matchResult == 0) {
            EXPECT_EQ(d.statusToSend(), "TERMINATE");
            EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"R1", "R2"}));
            if (c.deleteExisting) {
                EXPECT_EQ(app::OYINIFILE(temp("OXOBJECTSYNC.DAT")).GETSTRINGVALUE("ERASE", "Item1"), "4A");
            }
        } else {
            EXPECT_EQ(d.statusToSend(), "CANCEL");
        }
        // The handler holds references to this pass's list and case, so it must be removed before
        // they go out of scope.
        gt::removeDialogHandler("DIALUXMATCHSYMDIALOG");
    }
}

// The converter's answer taken in on a failing disk (a full disk from the Nth
// call of the file layer on, or one I/O error there): the kept photometric
// file and the kept schedule are each whole, old or new, no temporary is
// left, and a failed run ends in a box naming the file and why instead of
// the answer to the CAD side.
TEST_F(LuxomaTest, ImportOnAFailingDisk) {
    namespace d = testsupport::faultloop_detail;
    openDrawing("01");
    installLuxoma();
    installConverter();
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*placed("4A", "00201010001", "-1000,0,2800")));
    const std::string ies = (dir_ / "answers/T1.ies").string();
    luxomaWrite(ies, "IESNA:LM-63-2002\r\n[LUMINAIRE] Neu\r\nTILT=NONE\r\n1 1 1 1 1 1 1 0.6 1.2 0.1\r\n");
    // An older file of the same name as the answer's photometric file, so that each run has to
    // replace something and the old content can be told from the new.
    luxomaWrite(IESFOLDER() + "/T1.IES", "kept before");
    const std::string answer =
        "[General]\r\nVersion=3.2\r\nRooms=1\r\n[ROOM]\r\nLumTypes=1\r\nLumType1ID=T1\r\nLumType1ManuFacturer=Lux\r\n"
        "LumType1IESFile=" +
        ies + "\r\nLums=1\r\nLUM1ID=T1\r\nLUM1Coordinate=1000,1000,2300\r\n";
    const std::string folders[] = {fs::exchangeFolder().string(), IESFOLDER()};
    // The files the import writes; each run keeps its schedule under a name of its own.
    const auto state = [&] {
        // Reduces both folders to what the import writes. The schedule's kept name differs from
        // run to run and is replaced by a fixed key, as two runs could not be compared otherwise.
        // In the photometric folder all files count, in the exchange folder just the named ones;
        // comparing addresses works because the loop variable is a reference into the array.
        std::vector<d::Files> out;
        for (const auto& f : folders) {
            d::Files files;
            for (auto& [name, bytes] : d::snapshot(f))
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".VSC") == 0)
                    files[name == "SCHEDULE.VSC" ? name : "kept schedule"] = bytes;
                else if (&f == &folders[1] || name == "CAD-IMPORT.LXI" || name == "OXOBJECTSYNC.DAT")
                    files[name] = bytes;
            out.push_back(files);
        }
        return out;
    };
    const auto same = [](const std::vector<d::Files>& a, const std::vector<d::Files>& b) {
        return d::sameFiles(a[0], b[0]) && d::sameFiles(a[1], b[1]);
    };
    // Builds text for the failure message: names that are new or changed in the first state, and
    // with a minus those found in the second alone.
    const auto diff = [](const std::vector<d::Files>& a, const std::vector<d::Files>& b) {
        std::string w;
        for (int i = 0; i < 2; ++i) {
            for (const auto& [name, bytes] : a[i])
                if (!b[i].count(name) || b[i].at(name) != bytes) w += " " + name;
            for (const auto& [name, bytes] : b[i])
                if (!a[i].count(name)) w += " -" + name;
        }
        return w;
    };
    // Names beginning with a dot are taken as temporaries here; any that remain after a run show
    // up with their full path.
    const auto leftOver = [&] {
        std::string found;
        for (const auto& f : folders)
            for (const auto& e : stdfs::directory_iterator(f))
                if (e.path().filename().string().rfind('.', 0) == 0) found += " " + e.path().string();
        return found;
    };
    const auto importOnce = [&](const std::function<void()>& arm) {
        LUXOMADIALOG dlg(nullptr, true);
        select(dlg, "010101");
        dlg.PBOBMARK();
        dlg.PBEXPORT();
        luxomaWrite(temp("CAD-IMPORT.LXI"), answer);
        luxomaWrite(temp("SCHEDULE.VSC"), "schedule");
        dlg.get<gui::CheckBox>("CBDELETEEXISTING").setChecked(true);
        gt::onDialog("DIALUXMATCHSYMDIALOG",
                     [](gui::Dialog& m) { dynamic_cast<DIALUXMATCHSYMDIALOG&>(m).ENDDIALOG(0); });
        // Boxes are counted after the preparations and the failure is armed right before the
        // import, so the counted calls belong to the import and not to the export or the test's
        // own files. Success needs all three: the dialog ended, TERMINATE as status and no new
        // box.
        const std::size_t boxes = gt::shownBoxes().size();
        arm();
        dlg.PBIMPORT();
        return dlg.isEnded() && dlg.statusToSend() == "TERMINATE" && gt::shownBoxes().size() == boxes;
    };
    std::vector<d::Files> old;
    for (const auto& f : folders) old.push_back(d::snapshot(f));
    const auto restore = [&] {
        for (std::size_t i = 0; i < 2; ++i) d::restore(folders[i], old[i]);
    };
    const auto oldState = state();
    // A run without a fault supplies the state that every completed import must match.
    ASSERT_TRUE(importOnce([] {}));
    const auto fresh = state();
    EXPECT_EQ(tamo::testsupport::readAll(IESFOLDER() + "/T1.IES"), tamo::testsupport::readAll(ies));
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long n = 1, failed = 0, asBefore = 0;
        // Each pass lets a later call fail, starting with the first. Both folders are put back
        // beforehand so that no pass builds on the result of another. The limit of 500 keeps a run
        // that never gets through from looping without end.
        for (; n < 500; ++n) {
            restore();
            const auto run = testsupport::runWithFailedCall(error, onwards, n, importOnce);
            const auto now = state();
            // No fault was hit, so n has gone past the last call the import makes; every call has
            // had its turn and the loop can end.
            if (!run.faulted) {
                EXPECT_TRUE(run.ok) << run.said;
                EXPECT_TRUE(same(now, fresh));
                break;
            }
            // A failed call may be harmless, but then the result must be complete: an import that
            // reports success has to leave the same files as the undisturbed run.
            if (run.ok) {
                EXPECT_TRUE(same(now, fresh))
                    << "call " << n << " failed and the import passed as done" << diff(now, fresh);
                continue;
            }
            ++failed;
            // The slash stands for a path in the message; the next check wants the reason that
            // belongs to this error.
            EXPECT_NE(run.said.find('/'), std::string::npos) << "call " << n << ": " << run.said;
            EXPECT_NE(run.said.find(reason), std::string::npos) << "call " << n << ": " << run.said;
            EXPECT_EQ(leftOver(), "") << "call " << n;
            const std::string kept = tamo::testsupport::readAll(IESFOLDER() + "/T1.IES");
            EXPECT_TRUE(kept == "kept before" || kept == tamo::testsupport::readAll(ies)) << "call " << n;
            if (kept == "kept before") ++asBefore;
            if (now[1].count("kept schedule")) EXPECT_EQ(now[1].at("kept schedule"), "schedule") << "call " << n;
        }
        EXPECT_LT(n, 500) << "the import never ran through";
        // At least one failure must have come before the photometric file was replaced; otherwise
        // the loop would not have shown that the old content survives.
        EXPECT_GT(asBefore, 0);
        std::printf("luxoma answer (%s): %ld calls failed in turn, %ld with the kept photometric file as before\n",
                    error == EIO ? "EIO" : "ENOSPC", failed, asBefore);
    }
    gt::removeDialogHandler("DIALUXMATCHSYMDIALOG");
    restore();
}

TEST_F(LuxomaTest, RegisteredForTheCadSide) {
    installLuxomaDialog();
    EXPECT_TRUE(cadlink::dialogClassRegistered("LUXOMADIALOG"));
    const auto* row = cadlink::findDispatchRow(816);
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->target, "LUXOMADIALOG");
    // The registration is global to the process and is taken back so that it does not reach tests
    // that run later.
    cadlink::unregisterDialogClass("LUXOMADIALOG");
}

}  // namespace lighting_test
