// The outline save, pick and import dialogs of the CAD side on a small
// building: enabling by class, the overwrite question, answers, the import
// of the region file.
#include "building/roomoutlinedialogs.h"
#include "building/roommanager.h"

#include <deque>

#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "classification/osystemdialog.h"
#include "classification/osystemlater.h"
#include "common/strings.h"
#include "objects/oxregiondata.h"
#include "objects/tests/docman_fixture.h"
#include "objects/uda.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "testsupport/programcad.h"
#include "testsupport/testsupport.h"

namespace tamo::building {
namespace {

using namespace docman_test;
namespace gt = tamo::gui::test;

// Tests the outline dialogs and the room manager on one small building kept in a real table. The
// fixture writes settings and definitions, fills the table and opens the drawing; a test then
// stores the drawing's settings, which must be there before a dialog is built, or it does not
// open. Parameters go in by OXCDPUTPARAMETERS as from the CAD side, and outcomes are read from the
// dialog, from the parameters it left, and from the table by stored(). During CADCALLBACK the room
// manager shows itself again, and the queue steps_ says what happens in that showing.
const char* kRoomSystems =
    "[OSYSTEMDEF]\r\nHowMany=4\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31,32\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
    "DATAOZ1=02\r\nDATADESCR1=Zonen\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=02\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Tags\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\nOZMask=111\r\nDescr=Typen\r\n"
    "[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\nDescr=Uebergaenge\r\n";

// The set Room lists both attributes, and the enabling test expects two rows in the attribute list
// of a room.
const char* kRoomUda =
    "[UDA]\r\nHowMany=2\r\n"
    "Att1Name=LPD_MAX\r\nAtt1DspName=Leistungsdichte\r\nAtt1Type=N\r\nAtt1Dec=2\r\nAtt1Max=1000\r\n"
    "Att1Class=CLASS_VAL\r\nAtt1AllowEmpty=1\r\n"
    "Att2Name=Room_Height\r\nAtt2DspName=Raumhoehe\r\nAtt2Type=N\r\nAtt2Dec=2\r\nAtt2Max=100\r\n"
    "Att2Class=CLASS_VAL\r\nAtt2AllowEmpty=1\r\n"
    "[UDA_SET]\r\nHowMany=1\r\nSet1Name=Room\r\nSet1UDAs=1,2\r\n";

// A closed ring of 4 by 5: the last point repeats the first. It differs from kSquare, so a test
// can tell the old outline from a newly stored one.
const char* kOldOutline = "[REGION]\r\n0.00\r\n0,0\r\n4,0\r\n4,5\r\n0,5\r\n0,0\r\n[ENDREGION]";

// A test that lets the manager reappear must fill steps_ with one entry for each showing, and the
// last entry has to close it.
class RoomOutlineTest : public DocManTest {
protected:
    // The order matters: folders and setup object come first, then the definition files and the
    // table, and the drawing is opened last. The settings record is left to the tests, because
    // some of them check what happens without it.
    void SetUp() override {
        DocManTest::SetUp();
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        // Checked before SETUP runs, so a path outside this run's folder stops the test before
        // SETUP can work on it.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        app::setAppObject(setup_.get());
        writeMasterIni("OXI.INI", kRoomSystems);
        writeMasterIni("BM_UDA.INI", kRoomUda);
        makeRooms();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        // The room manager shows itself again when the CAD side calls back.
        gt::onDialog("BMDIALOG", [this](gui::Dialog& d) {
            // A showing that no step was planned for is a failure, not a hang or a silent pass.
            // The step is copied and taken off the queue before it runs, so the queue then begins
            // with the next showing's step.
            ASSERT_FALSE(steps_.empty());
            auto step = steps_.front();
            steps_.pop_front();
            step(static_cast<BMDIALOG&>(d));
        });
    }
    // The app object is a plain pointer to setup_, so it is withdrawn before setup_ is destroyed.
    // The folders saved in SetUp are put back for the tests that follow in this process.
    void TearDown() override {
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        DocManTest::TearDown();
    }

    // Building 01, storey 0101 with rooms 1 (outline), 2 and 3; zone root 02 with area 0201.
    void makeRooms() {
        const std::string file = project() + "/OXOBS.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        // The key in the table is the number of the system followed by the OZ: "001010102" is
        // system 001 and OZ 010102. The tree, the dialogs and stored() use the OZ without the 001.
        const std::vector<std::array<std::string, 3>> recs = {
            {"00101", "Haus", ""},
            {"0010101", "EG", ""},
            {"001010101", "Raum 1", kOldOutline},
            {"001010102", "Raum 2", ""},
            {"001010103", "Raum 3", ""},
            {"00102", "Zonen", ""},
            {"0010201", "Brandabschnitt", ""},
        };
        for (const auto& r : recs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r[0]));
            EXPECT_TRUE(t.putString("DESCR", r[1]));
            EXPECT_TRUE(t.putMemo("DATA", r[2]));
            EXPECT_TRUE(t.commit());
        }
        // Gives up the exclusive hold before the drawing and the dialogs need the table.
        t.close();
    }
    // Meant for a drawing that has no settings record yet. Tests that loop over several settings
    // on the same drawing change the existing record instead.
    void storeSettings(const std::string& link = "01", const std::string& automatic = "1") {
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, link);
        settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3AUTO, automatic);
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }
    // The table's state of an item.
    OYOBPTR stored(const std::string& oz) {
        // Opens the table anew at each call, so the item shows what was written, not what a dialog
        // holds in memory. The tree stays in a member to outlive the call; the next call replaces
        // it.
        stored_ = std::make_unique<OYOBS>(project() + "/OXOBS.DBF", system(1));
        return stored_->SEEKOB(oz);
    }
    // Gives "?" for a missing item or for data that is not text, so that neither passes for a room
    // with empty data, which gives "".
    static std::string data(const OYOBPTR& item) {
        return item && item->_XUDATA.isText() ? item->_XUDATA.text() : std::string("?");
    }
    // The handler is called by hand so that the dialog takes over the item and sets its buttons. A
    // failed ASSERT here leaves this helper but not the calling test.
    static void select(OB3MANSAVEREGIONDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.tv().selectItem(oz)) << oz;
        d.TREEVIEWSELECTIONCHANGED();
    }
    static void select(BMDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.tv().selectItem(oz)) << oz;
        d.TREEVIEWSELECTIONCHANGED();
    }
    // Reads the status that a dialog left for the CAD side, from the same exchange that
    // OXCDPUTPARAMETERS fills in the other direction.
    static std::string answerStatus() {
        std::string status;
        std::vector<std::string> p;
        app::OXCDGETPARAMETERS(status, p);
        return status;
    }
    static std::vector<std::string> answerParameters() {
        std::string status;
        std::vector<std::string> p;
        app::OXCDGETPARAMETERS(status, p);
        return p;
    }
    static bool okEnabled(OB3MANSAVEREGIONDIALOG& d) { return d.control("PBOK")->isEnabled(); }
    // The pictures of all tests land in one folder of the build tree, so two tests must not use
    // the same name.
    void savePng(gui::Dialog& d, const std::string& name) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        sfs::create_directories(sfs::path(png).parent_path());
        EXPECT_TRUE(d.savePng(png));
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::unique_ptr<OYOBS> stored_;
    std::deque<std::function<void(BMDIALOG&)>> steps_;
    std::string oldIni_, oldPrefs_;
};

// The same form as the lines between [REGION] and [ENDREGION]: one value, then a closed ring of
// five points. Stored and read back, each line ends with a line break.
const std::vector<std::string> kSquare = {"0.00", "0,0", "10,0", "10,10", "0,10", "0,0"};

TEST_F(RoomOutlineTest, SaveEnablesOkForRoomsAndAreasOnly) {
    storeSettings();
    // Handed over before the dialog is built, as the dialog has them in receivedParameters() once
    // it is open.
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("", kSquare));
    OB3MANSAVEREGIONDIALOG d(nullptr, true);
    // 2 is the value of an open dialog that has not been answered; -1 would mean that it did not
    // open.
    ASSERT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d.receivedParameters(), kSquare);
    // The depth in the tree does not decide: storey 0101 and area 0201 both lie on the second
    // level, yet the area takes an outline and the storey does not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"01", false}, {"0101", false}, {"010102", true}, {"02", false}, {"0201", true}};
    for (const auto& [oz, ok] : cases) {
        select(d, oz);
        EXPECT_EQ(okEnabled(d), ok) << oz;
    }
    select(d, "0101");
    // A double click acts like OK, so it must not get past the disabled button.
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();
    EXPECT_FALSE(d.isEnded());
    savePng(d, "OB3MANSAVEREGIONWIN");
}

TEST_F(RoomOutlineTest, SaveStoresTheOutlineAndAnswersTheItem) {
    storeSettings();
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("", kSquare));
    OB3MANSAVEREGIONDIALOG d(nullptr, true);
    select(d, "010102");
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(d.statusToSend(), "JOB");
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"010102", "Raum 2"}));
    // Read from the table, not from the dialog. Room 2 had no outline before, which is why no
    // question came up.
    EXPECT_EQ(objects::OXREGIONDATA(data(stored("010102"))).GETREGION(),
              "0.00\r\n0,0\r\n10,0\r\n10,10\r\n0,10\r\n0,0\r\n");
}

TEST_F(RoomOutlineTest, SaveAsksBeforeOverwriting) {
    storeSettings();
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("", kSquare));
    OB3MANSAVEREGIONDIALOG d(nullptr, true);
    select(d, "010101");
    // Answers are queued before the button is pressed, because the box comes up and is answered
    // inside PBOK.
    gt::queueAnswer(gui::IDNO);
    d.PBOK();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Bestehende Raumabmessung überschreiben ?");
    // Yes is the preset button here, unlike in the question before an outline is deleted.
    EXPECT_EQ(gt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2, 0u);
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(data(stored("010101")), kOldOutline);
    gt::queueAnswer(gui::IDYES);
    // After No the dialog is still open and usable; pressing OK again asks again, and this time
    // the outline is replaced.
    d.PBOK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d.statusToSend(), "JOB");
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"010101", "Raum 1"}));
    EXPECT_EQ(objects::OXREGIONDATA(data(stored("010101"))).GETREGION(),
              "0.00\r\n0,0\r\n10,0\r\n10,10\r\n0,10\r\n0,0\r\n");
}

// A refused write leaves the dialog at the stored outline: nothing is
// answered, and a later save of another room does not store the refused one.
TEST_F(RoomOutlineTest, RefusedSaveKeepsTheStoredOutline) {
    storeSettings();
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("", kSquare));
    OB3MANSAVEREGIONDIALOG d(nullptr, true);
    select(d, "010101");
    {
        // The table is held exclusively until the end of this block. The answer 'o' confirms the
        // hold before OK is pressed; without it the save would go through and the test would show
        // nothing.
        dbf::Table held;
        testsupport::HoldingChild holder(
            [&] { return held.open(project() + "/OXOBS.DBF", dbf::Share::Exclusive) ? 'o' : 'x'; });
        ASSERT_EQ(holder.answer(), 'o');
        gt::queueAnswer(gui::IDYES);  // overwrite
        gt::queueAnswer(gui::IDNO);   // no retry of the open
        gt::queueAnswer(gui::IDOK);
        d.PBOK();
        EXPECT_FALSE(d.isEnded());
        // The status may turn to JOB only after a successful write, otherwise the CAD side would
        // take the outline as stored.
        EXPECT_EQ(d.statusToSend(), "CANCEL");
        ASSERT_FALSE(gt::shownBoxes().empty());
        EXPECT_NE(gt::shownBoxes().back().text.find("OXOBS.DBF"), std::string::npos) << gt::shownBoxes().back().text;
    }
    // Read after the block, when the table is free again.
    EXPECT_EQ(data(stored("010101")), kOldOutline);
    // The same dialog saves another room. Had the refused outline stayed in its tree, this write
    // could carry it into the table along with room 2.
    select(d, "010102");
    d.PBOK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(data(stored("010101")), kOldOutline);
    EXPECT_EQ(objects::OXREGIONDATA(data(stored("010102"))).GETREGION(),
              "0.00\r\n0,0\r\n10,0\r\n10,10\r\n0,10\r\n0,0\r\n");
}

TEST_F(RoomOutlineTest, PickAnswersADoubleClickedStorey) {
    storeSettings();
    OB3MANPICKDIALOG d(nullptr, true);
    select(d, "0101");
    EXPECT_FALSE(okEnabled(d));
    // For a storey the OK button is off and PBOK does nothing, but a double click does answer it.
    // The save dialog differs here: there a double click on a storey is ignored.
    d.PBOK();
    EXPECT_FALSE(d.isEnded());
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d.statusToSend(), "JOB");
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"0101", "EG"}));
}

TEST_F(RoomOutlineTest, ImportEnablesOkByTheChildLevel) {
    storeSettings();
    OB3MANIMPORTDIALOG d(nullptr, true);
    // OK depends on what lies below the item: storey 0101 can hold rooms and zone root 02 can hold
    // areas. Below building 01 come storeys, and below a room there is nothing.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0101", true}, {"01", false}, {"010101", false}, {"02", true}};
    for (const auto& [oz, ok] : cases) {
        select(d, oz);
        EXPECT_EQ(okEnabled(d), ok) << oz;
    }
    select(d, "010101");
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();
    EXPECT_FALSE(d.isEnded());
}

// Three kinds of block: one with the OZ of an existing room, a new name and a height; one without
// OZ, whose name carries a shortcut after _|_; and one with blanks around its values and no height
// line.
const char* kRegionFile =
    "[OBJECT]\r\n010101\r\nRaum 1 neu\r\n2.80\r\n[REGION]\r\n0.00\r\n1,1\r\n2,1\r\n2,2\r\n1,1\r\n[ENDREGION]\r\n"
    "[ENDOBJECT]\r\n"
    "[OBJECT]\r\n\r\nOffice_|_O1\r\n3.0\r\n[REGION]\r\n0.00\r\n5,5\r\n6,5\r\n6,6\r\n5,5\r\n[ENDREGION]\r\n"
    "[ENDOBJECT]\r\n"
    "[OBJECT]\r\n  \r\n Archive \r\n[REGION]\r\n  0.00\r\n7,7  \r\n8,7\r\n8,8\r\n7,7\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n";

TEST_F(RoomOutlineTest, ImportFillsExistingRoomsAndCreatesNewOnes) {
    storeSettings();
    testsupport::writeAll((fs::exchangeFolder() / "OXRP.RP").string(), kRegionFile);
    // Imports the same file twice to show that a block with an OZ meets its room again, while
    // blocks without one create new rooms in both runs.
    for (int run = 1; run <= 2; ++run) {
        OB3MANIMPORTDIALOG d(nullptr, true);
        select(d, "0101");
        d.PBOK();
        ASSERT_TRUE(d.isEnded());
        EXPECT_EQ(d._XSIRC, 0);
        EXPECT_EQ(d.statusToSend(), "CANCEL");
        EXPECT_TRUE(d.resultsToSend().empty());
    }
    // The existing room: the outline only.
    auto room1 = stored("010101");
    ASSERT_TRUE(room1);
    EXPECT_EQ(room1->_XCDESCR, "Raum 1");
    EXPECT_EQ(objects::OXREGIONDATA(data(room1)).GETREGION(), "0.00\r\n1,1\r\n2,1\r\n2,2\r\n1,1\r\n");
    // The block's name "Raum 1 neu" and its height 2.80 are left aside for a room that already
    // exists.
    EXPECT_EQ(objects::OXREGIONDATA(data(room1)).GETUDA(), "");
    // Sorted by the whole name: Archive before Office; the second run adds them again.
    const std::vector<std::array<std::string, 4>> expected = {
        {"010104", "Archive", "", ""},
        {"010105", "Office", "O1", "3.0"},
        {"010106", "Archive", "", ""},
        {"010107", "Office", "O1", "3.0"},
    };
    objects::ASHRAEUDAS list;
    // Rooms 1 to 3 exist, so the first run continues with 010104 and 010105 and the second with
    // 010106 and 010107. "Office_|_O1" is split into description and shortcut.
    for (const auto& [oz, descr, shortcut, height] : expected) {
        auto item = stored(oz);
        ASSERT_TRUE(item) << oz;
        EXPECT_EQ(item->_XCDESCR, descr) << oz;
        EXPECT_EQ(item->_XCSHORTCUT, shortcut) << oz;
        objects::OXREGIONDATA region(data(item));
        EXPECT_TRUE(region.HASREGION()) << oz;
        // A new room gets attribute data even if its block has no height; GETHEIGHT is then empty,
        // as for Archive.
        EXPECT_NE(region.GETUDA(), "") << oz;
        EXPECT_EQ(region.GETHEIGHT(&list), height) << oz;
    }
    // The block had blanks around "0.00" and "7,7"; they are gone in the stored outline.
    EXPECT_EQ(objects::OXREGIONDATA(data(stored("010104"))).GETREGION(), "0.00\r\n7,7\r\n8,7\r\n8,8\r\n7,7\r\n");
}

TEST_F(RoomOutlineTest, RegionFileEdgeCases) {
    const std::string file = (fs::exchangeFolder() / "OXRP.RP").string();
    EXPECT_TRUE(OB3MANIMPORTDIALOG::readRegionFile(file).empty());  // missing
    const std::string longName(100, 'x');
    // The first block has a name of 100 characters, no height line and no points; the second
    // breaks off before its end marks.
    testsupport::writeAll(file, "[OBJECT]\r\n\r\n" + longName +
                                    "\r\n[REGION]\r\n0.00\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n"
                                    "[OBJECT]\r\n\r\nOhne Ende\r\n[REGION]\r\n0.00\r\n1,1\r\n");
    const auto blocks = OB3MANIMPORTDIALOG::readRegionFile(file);
    // The block without an end is dropped, while the one without points is kept, its name cut from
    // 100 to 80 characters.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].name, std::string(80, 'x'));
    EXPECT_FALSE(blocks[0].hasHeight);
}

TEST_F(RoomOutlineTest, NoSettingsRecordShowsNoDialog) {
    for (int which = 0; which < 3; ++which) {
        // Clears the boxes of the round before, so that the count of 1 below belongs to this
        // dialog alone.
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDOK);
        std::unique_ptr<OB3MANSAVEREGIONDIALOG> d;
        if (which == 0) d = std::make_unique<OB3MANSAVEREGIONDIALOG>(nullptr, true);
        if (which == 1) d = std::make_unique<OB3MANIMPORTDIALOG>(nullptr, true);
        if (which == 2) d = std::make_unique<OB3MANPICKDIALOG>(nullptr, true);
        EXPECT_EQ(d->_XSIRC, -1) << which;
        EXPECT_EQ(gt::shownBoxes().size(), 1u) << which;
    }
}

// The CAD side's services open the outline dialogs as its own: placed where
// it left them and the CAD window waiting while they are open.
class RoomOutlineService : public testsupport::ProgramCadTest<RoomOutlineTest> {
protected:
    // Program and CAD side must be running before the dialogs are installed; a fatal failure in
    // either start ends SetUp here.
    void SetUp() override {
        RoomOutlineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram("rooms"));
        ole_->SETUP();
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        installRoomManagerDialogs();
    }
    // Undoes SetUp in reverse order, so the dialogs are withdrawn while the program still runs.
    void TearDown() override {
        uninstallRoomManagerDialogs();
        stopProgram();
        RoomOutlineTest::TearDown();
    }
};

TEST_F(RoomOutlineService, TheCadSideOpensTheOutlineDialogsAsItsOwn) {
    storeSettings();
    const struct {
        int service;
        const char* dialog;
    } cases[] = {{705, "OB3MANSAVEREGIONDIALOG"}, {732, "OB3MANPICKDIALOG"}, {736, "OB3MANIMPORTDIALOG"}};
    for (const auto& c : cases) {
        bool shown = false, byCad = false;
        gt::onDialog(c.dialog, [&](gui::Dialog& d) {
            shown = true;
            byCad = static_cast<app::_OXBASEDIALOG&>(d).LCALLEDBYCAD();
            // Closes the dialog from within its own showing; otherwise the dispatch below would
            // keep waiting for an answer.
            d.pressEscape();
        });
        // Remembers where the record stands, so that a "Raise" from the case before is not taken
        // for this one.
        const std::size_t from = sim_->windowRecord().size();
        ole_->IPCDISPATCH(c.service);
        // The handler refers to variables of this round and must be gone before they are.
        gt::removeDialogHandler(c.dialog);
        EXPECT_TRUE(shown) << c.dialog;
        EXPECT_TRUE(byCad) << c.dialog;
        // Closed, it hands the CAD window back.
        automation::processEventsUntil(
            [&] {
                const auto& r = sim_->windowRecord();
                return std::find(r.begin() + static_cast<long>(from), r.end(), "Raise") != r.end();
            },
            5000);
        EXPECT_TRUE(sim_->window().enabled()) << c.dialog;
    }
}

// ---------------------------------------------------------------- room manager

// Enabled buttons of the room manager, in a fixed order.
std::string enabledButtons(BMDIALOG& d) {
    // Names are joined with single blanks in the order of the list, so that a whole state compares
    // as one string. PBSTRUCT and PBCLOSE are not covered.
    std::string out;
    for (const char* n : {"PBVIS", "PBCADREGION", "PBDEL", "PBPOLY", "PBLABEL1", "PBLABEL2"})
        if (d.control(n)->isEnabled()) out += std::string(out.empty() ? "" : " ") + n;
    return out;
}

// The room manager opens on the drawing's linked item, open and selected.
TEST_F(RoomOutlineTest, RoomManagerOpensOnTheLinkedItem) {
    for (const std::string link : {"01", "0101"}) {
        // The drawing stays open across the rounds: the first finds no record and stores one, the
        // second changes the link in it.
        if (auto settings = dm_._XODOC->GETSETTINGSOBJECT()) {
            settings->SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, link);
            ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*settings));
        } else {
            storeSettings(link);
        }
        BMDIALOG d(nullptr, true);
        ASSERT_EQ(d._XSIRC, 2) << link;
        EXPECT_EQ(d.tv().selectedItem(), link);
        EXPECT_TRUE(d.tv().isExpanded(link)) << link;
    }
}

TEST_F(RoomOutlineTest, RoomManagerEnabling) {
    struct Case {
        const char* name;
        std::string link, automatic, oz, enabled;
        int attributes;
    };
    // An outline adds PBVIS and PBDEL to what a room without data offers. With the automatic
    // setting at "0" the outline buttons PBVIS, PBCADREGION and PBDEL are off even for a room with
    // an outline, while PBPOLY and the labels stay. An empty link takes nothing away.
    const std::vector<Case> cases = {
        {"building", "01", "1", "01", "", 0},
        {"storey", "01", "1", "0101", "", 0},
        {"room with outline", "01", "1", "010101", "PBVIS PBCADREGION PBDEL PBPOLY PBLABEL1 PBLABEL2", 2},
        {"room without data", "01", "1", "010102", "PBCADREGION PBPOLY PBLABEL1 PBLABEL2", 2},
        {"room-automatic off", "01", "0", "010101", "PBPOLY PBLABEL1 PBLABEL2", 2},
        {"empty building link", "", "1", "010101", "PBVIS PBCADREGION PBDEL PBPOLY PBLABEL1 PBLABEL2", 2},
        {"zone root", "01", "1", "02", "", 0},
    };
    for (const auto& c : cases) {
        if (auto settings = dm_._XODOC->GETSETTINGSOBJECT()) {
            settings->SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, c.link);
            settings->SETPROPVALUE(OXI::KPROPSETTINGSOB3AUTO, c.automatic);
            ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*settings));
        } else {
            storeSettings(c.link, c.automatic);
        }
        BMDIALOG d(nullptr, true);
        ASSERT_EQ(d._XSIRC, 2) << c.name;
        select(d, c.oz);
        EXPECT_EQ(enabledButtons(d), c.enabled) << c.name;
        const auto& lv = d.get<gui::ListView>("LVATTS");
        EXPECT_EQ(lv.itemCount(), c.attributes) << c.name;
        // The attribute list is enabled exactly when it has rows.
        EXPECT_EQ(lv.isEnabled(), c.attributes > 0) << c.name;
    }
}

// The CAD side calls back: the room manager shows itself again and each
// step of the test must hand the next job or close it.
TEST_F(RoomOutlineTest, RoomManagerCapturesAnOutline) {
    storeSettings();
    BMDIALOG d(nullptr, true);
    EXPECT_EQ(d.caption(), "Gebaeude");
    select(d, "010102");
    d.PBPOLY();
    EXPECT_EQ(answerStatus(), "JOB");
    EXPECT_EQ(answerParameters(), (std::vector<std::string>{"GETPOLY", "0"}));
    // Filled before the first callback, as the manager reappears inside it. The first callback
    // uses up the first step, the second callback the other.
    steps_ = {
        [&](BMDIALOG& d) {
            // Another status changes nothing but the status.
            EXPECT_EQ(d.statusToSend(), "CANCEL");
            // Points came along with the status CANCEL, and still nothing was stored: the status
            // decides, not the points.
            EXPECT_EQ(data(stored("010102")), "");
            d.PBCADREGION();
        },
        [&](BMDIALOG& d) {
            EXPECT_EQ(d.statusToSend(), "CANCEL");
            EXPECT_EQ(objects::OXREGIONDATA(data(stored("010102"))).GETREGION(),
                      "0.00\r\n0,0\r\n10,0\r\n10,10\r\n0,10\r\n0,0\r\n");
            // The neighbouring room is read as well, to see that the write met only the chosen
            // one.
            EXPECT_EQ(stored("010101")->_XCDESCR, "Raum 1");
            EXPECT_EQ(enabledButtons(d), "PBVIS PBCADREGION PBDEL PBPOLY PBLABEL1 PBLABEL2");
            savePng(d, "OB3MANWIN");
            d.PBCLOSE();
        },
    };
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("CANCEL", kSquare));
    d.CADCALLBACK();
    // The request comes from the first step: PBCADREGION, pressed while the manager was shown
    // again, left it for the CAD side.
    EXPECT_EQ(answerParameters(), (std::vector<std::string>{"GETREGION", "0"}));
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", kSquare));
    d.CADCALLBACK();
    EXPECT_TRUE(steps_.empty());
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
}

// An outline the building table cannot take (a full disk) is said, with
// the table and the reason; the stored outline stays as it was.
TEST_F(RoomOutlineTest, RoomManagerSaysAnOutlineItCannotStore) {
    storeSettings();
    BMDIALOG d(nullptr, true);
    select(d, "010102");
    d.PBCADREGION();
    std::vector<std::string> boxes;
    steps_ = {[&](BMDIALOG& d) {
        // Collected as soon as the manager is back, so the message must have come before that, not
        // at closing.
        for (const auto& b : gt::shownBoxes()) boxes.push_back(b.text);
        d.PBCLOSE();
    }};
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", kSquare));
    const std::string table = project() + "/OXOBS.DBF";
    // The whole file is kept as bytes, so that a half-written record would be noticed too, not
    // just a changed outline.
    const std::string before = testsupport::readAll(table);
    gt::queueAnswer(gui::IDOK);
    // The project folder's disk fills up; the exchange folder has room.
    const std::string trigger = project() + "/.full";
    testsupport::writeAll(trigger, "");
    ASSERT_TRUE(tamo::fs::armFault("ENOSPC:1+@" + trigger));
    tamo::fs::faultRequestBoundary();
    // Lifts the fault even if the callback throws, so it cannot reach later tests. The plain call
    // after the callback lifts it earlier, for the checks that follow.
    struct Room {
        ~Room() { tamo::fs::clearFault(); }
    } room;
    d.CADCALLBACK();
    tamo::fs::clearFault();
    std::filesystem::remove(trigger);
    EXPECT_EQ(testsupport::readAll(table), before);
    EXPECT_EQ(data(stored("010102")), "");
    bool said = false;
    // One box must name both the table and the reason; two boxes with half of it each do not
    // count.
    for (const auto& b : boxes)
        said = said ||
               (b.find("OXOBS.DBF") != std::string::npos && b.find("Der Datenträger ist voll.") != std::string::npos);
    EXPECT_TRUE(said) << ::testing::PrintToString(boxes);
}

TEST_F(RoomOutlineTest, RoomManagerShowsAnOutlineAndClosesOnKill) {
    storeSettings();
    BMDIALOG d(nullptr, true);
    select(d, "010101");
    d.PBVIS();
    // The request carries OZ and description of the room, then the stored lines without the
    // [REGION] frame.
    EXPECT_EQ(answerParameters(), (std::vector<std::string>{"VISREGION", "0", "010101", "Raum 1", "0.00", "0,0", "4,0",
                                                            "4,5", "0,5", "0,0"}));
    steps_ = {[&](BMDIALOG& d) {
        EXPECT_TRUE(d.closeTimerRunning());
        EXPECT_FALSE(d.isEnded());
        // After KILL the manager shows itself once more and closes by its timer. The tick is given
        // by hand, so the test need not wait for it.
        d.timer(1);
    }};
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("KILL", {}));
    d.CADCALLBACK();
    EXPECT_TRUE(steps_.empty());
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
}

// The structure button opens the explorer on the building with the room
// editors in place of the generic item dialogs.
TEST_F(RoomOutlineTest, RoomManagerStructureOpensTheExplorerWithTheRoomEditors) {
    storeSettings();
    BMDIALOG d(nullptr, true);
    select(d, "010101");
    std::vector<std::string> editors;
    bool flags = false;
    // Takes the place of the explorer's real opening. It refers to variables of this test, so it
    // is unregistered right after PBSTRUCT.
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        auto request = args.at(0).objectAs<classification::OSYSTEMREQUEST>();
        // If the request or its tree is missing, flags stays false and editors stays empty, so the
        // checks at the end fail.
        if (!request || !request->TREE()) return app::DialogOutcome{2, {}};
        flags = request->exportImport && request->buildingType && request->start &&
                common::trimSpaces(request->start->_XCOZ) == "010101";
        // The explorer is built but not shown: prepare puts the room editors in, and CHECKDIALOG
        // then tells which editor it would open. For the storey itself the name is empty.
        classification::OSYSTEMDIALOG explorer(nullptr, *request->TREE());
        if (request->prepare) request->prepare(explorer);
        // A room edited, a new room in the storey, the storey itself.
        for (const auto& [oz, forNew] : {std::pair{"010101", false}, {"0101", true}, {"0101", false}})
            editors.push_back(explorer.CHECKDIALOG(request->TREE()->SEEKOB(oz), forNew));
        return app::DialogOutcome{2, {}};
    });
    d.PBSTRUCT();
    app::unregisterLaterDialog("OSYSTEMDIALOG");
    EXPECT_TRUE(flags);
    EXPECT_EQ(editors, (std::vector<std::string>{"OXBMUDADIALOG", "OXBMNEWUDADIALOG", ""}));
}

// What the explorer changed shows in the manager's tree, on the item it
// answered.
TEST_F(RoomOutlineTest, RoomManagerShowsTheExplorersChangesOnTheItemItAnswered) {
    storeSettings();
    BMDIALOG d(nullptr, true);
    select(d, "010101");
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        auto request = args.at(0).objectAs<classification::OSYSTEMREQUEST>();
        if (!request || !request->TREE()) return app::DialogOutcome{2, {}};
        // Changes room 2 in the tree that the manager handed over and writes it to the table. The
        // display string is rebuilt after the description, since the tree shows that string.
        auto room = request->TREE()->SEEKOB("010102");
        if (!room) return app::DialogOutcome{2, {}};
        room->CDESCR("Kueche");
        room->BUILDDISPLAYSTRING();
        EXPECT_TRUE(request->TREE()->SAVEOB2DB(*room));
        // Outcome 0 with an OZ makes the manager move to that item: room 1 was selected before,
        // room 2 is afterwards.
        return app::DialogOutcome{0, {{"OZ", Value("010102")}}};
    });
    d.PBSTRUCT();
    app::unregisterLaterDialog("OSYSTEMDIALOG");
    EXPECT_EQ(d.tv().selectedItem(), "010102");
    const auto shown = d.tv().item("010102");
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->text.find("Kueche"), std::string::npos) << shown->text;
    EXPECT_EQ(stored("010102")->_XCDESCR, "Kueche");
}

TEST_F(RoomOutlineTest, RoomManagerEscapeAnswersTheCurrentStatus) {
    storeSettings();
    BMDIALOG d(nullptr, true);
    d.cancelRequested();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 2);
    // Escape leaves the status as it is, whereas PBCLOSE sends TERMINATE.
    EXPECT_EQ(d.statusToSend(), "CANCEL");
}

TEST_F(RoomOutlineTest, RoomManagerDeletesAnOutlineAfterAsking) {
    storeSettings();
    BMDIALOG d(nullptr, true);
    select(d, "010101");
    gt::queueAnswer(gui::IDNO);
    d.PBDEL();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie die Abmessungen dieses Raumes wirklich löschen ?");
    // The preset button is the second one, No, so that a hasty Enter does not delete the outline.
    EXPECT_NE(gt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2, 0u);
    EXPECT_EQ(data(stored("010101")), kOldOutline);
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    EXPECT_FALSE(objects::OXREGIONDATA(data(stored("010101"))).HASREGION());
    EXPECT_EQ(enabledButtons(d), "PBCADREGION PBPOLY PBLABEL1 PBLABEL2");
}

TEST_F(RoomOutlineTest, RoomManagerTextsFromCad) {
    storeSettings();
    BMDIALOG d(nullptr, true);
    select(d, "010103");
    // Empties the description in the manager's tree alone; the table still has "Raum 3". That is
    // why the first label is set without a question.
    d.current()->CDESCR("");
    d.current()->_XCMACRO = "Raum ($N2)";
    d.PBLABEL1();
    EXPECT_EQ(answerParameters(), (std::vector<std::string>{"GETLABEL", "0"}));
    steps_ = {
        [&](BMDIALOG& d) {
            // No description: set without asking; the macro goes with the stored text.
            EXPECT_TRUE(gt::shownBoxes().empty());
            EXPECT_EQ(stored("010103")->_XCDESCR, "Buero");
            EXPECT_EQ(stored("010103")->_XCMACRO, "");
            // Queued for the next callback. No to overwriting does not drop the new text but
            // appends it: "Buero" and "Nord" become "Buero Nord".
            gt::queueAnswer(gui::IDNO);
            d.PBLABEL1();
        },
        [&](BMDIALOG& d) {
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_EQ(gt::shownBoxes()[0].text, "Bestehenden Text überschreiben ?");
            EXPECT_EQ(stored("010103")->_XCDESCR, "Buero Nord");
            // Several texts at once open the line dialog inside the next callback, so its answer
            // is set up now. OK with all lines marked gives "a b c", which PBLABEL2 stores as the
            // shortcut.
            gt::onDialog("OB3MANMTEXTDIALOG", [](gui::Dialog& dlg) { dlg.press("PBOK"); });
            d.PBLABEL2();
        },
        [&](BMDIALOG& d) {
            EXPECT_EQ(stored("010103")->_XCSHORTCUT, "a b c");
            d.PBCLOSE();
        },
    };
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"Buero"}));
    d.CADCALLBACK();
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"Nord"}));
    d.CADCALLBACK();
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"a", "b", "c"}));
    d.CADCALLBACK();
    EXPECT_TRUE(steps_.empty());
    EXPECT_TRUE(d.isEnded());
}

// An empty label leaves the item as it was, its designation macro included,
// also for a later save of the whole tree.
TEST_F(RoomOutlineTest, RoomManagerEmptyLabelKeepsTheMacro) {
    {
        // Puts a macro into room 1 directly in the table. The block closes the table before the
        // manager reads it, and the key again has the system number 001 in front.
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/OXOBS.DBF", dbf::Share::Exclusive));
        for (t.goTop(); !t.eof(); t.skip())
            if (common::trimSpaces(t.getString("OZ")) == "001010101") {
                EXPECT_TRUE(t.putString("MACRO", "Raum ($N2)"));
                EXPECT_TRUE(t.commit());
            }
    }
    storeSettings();
    BMDIALOG d(nullptr, true);
    select(d, "010101");
    ASSERT_EQ(d.current()->_XCMACRO, "Raum ($N2)");
    // Looks at the manager's own tree, where a change would show before it reaches the table.
    const auto unchanged = [&](BMDIALOG& d) {
        EXPECT_EQ(d.current()->_XCMACRO, "Raum ($N2)");
        EXPECT_EQ(d.current()->_XCDESCR, "Raum 1");
    };
    steps_ = {
        [&](BMDIALOG& d) {
            unchanged(d);
            // The first callback ended with OK and no marked line; the second one ends with
            // Abbruch. Both give an empty label.
            gt::onDialog("OB3MANMTEXTDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
            d.PBLABEL1();
        },
        [&](BMDIALOG& d) {
            unchanged(d);
            gt::queueAnswer(gui::IDYES);
            // Writing the whole tree would carry a macro lost in memory into the table, where the
            // checks at the end would find it.
            d.PBDEL();  // saves the whole tree
            d.PBCLOSE();
        },
    };
    gt::onDialog("OB3MANMTEXTDIALOG", [](gui::Dialog& dlg) {
        dlg.press("PBUNMARKALL");
        dlg.press("PBOK");
    });
    d.PBLABEL1();
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"a", "b"}));
    d.CADCALLBACK();
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"a", "b"}));
    d.CADCALLBACK();
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(stored("010101")->_XCMACRO, "Raum ($N2)");
    EXPECT_EQ(stored("010101")->_XCDESCR, "Raum 1");
}

// The fixture stores no settings record, so one box appears and the manager ends with -1, like the
// three outline dialogs.
TEST_F(RoomOutlineTest, RoomManagerWithoutSettingsIsNotShown) {
    gt::queueAnswer(gui::IDOK);
    BMDIALOG d(nullptr, true);
    EXPECT_EQ(d._XSIRC, -1);
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

}  // namespace
}  // namespace tamo::building
