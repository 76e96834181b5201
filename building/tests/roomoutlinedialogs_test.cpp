// The outline save, pick and import dialogs of the CAD side on a small
// building: enabling by class, the overwrite question, answers, the import
// of the region file.
#include "building/roomoutlinedialogs.h"

#include "app/oysetup.h"
#include "app/oytreeview.h"
#include "building/oxregiondata.h"
#include "cadlink/exchangefile.h"
#include "objects/tests/docman_fixture.h"
#include "objects/uda.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::building {
namespace {

using namespace docman_test;
namespace gt = tamo::gui::test;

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

const char* kRoomUda =
    "[UDA]\r\nHowMany=2\r\n"
    "Att1Name=LPD_MAX\r\nAtt1DspName=Leistungsdichte\r\nAtt1Type=N\r\nAtt1Dec=2\r\nAtt1Max=1000\r\n"
    "Att1Class=CLASS_VAL\r\nAtt1AllowEmpty=1\r\n"
    "Att2Name=Room_Height\r\nAtt2DspName=Raumhoehe\r\nAtt2Type=N\r\nAtt2Dec=2\r\nAtt2Max=100\r\n"
    "Att2Class=CLASS_VAL\r\nAtt2AllowEmpty=1\r\n"
    "[UDA_SET]\r\nHowMany=1\r\nSet1Name=Room\r\nSet1UDAs=1,2\r\n";

const char* kOldOutline = "[REGION]\r\n0.00\r\n0,0\r\n4,0\r\n4,5\r\n0,5\r\n0,0\r\n[ENDREGION]";

class RoomOutlineTest : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setIniDirectory(dir_.string());
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        setup_->SETUP();
        app::setAppObject(setup_.get());
        writeMasterIni("OXI.INI", kRoomSystems);
        writeMasterIni("BM_UDA.INI", kRoomUda);
        makeRooms();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    }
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
        const std::vector<std::array<std::string, 3>> recs = {
            {"00101", "Haus", ""},         {"0010101", "EG", ""},          {"001010101", "Raum 1", kOldOutline},
            {"001010102", "Raum 2", ""},   {"001010103", "Raum 3", ""},    {"00102", "Zonen", ""},
            {"0010201", "Brandabschnitt", ""},
        };
        for (const auto& r : recs) {
            t.appendBlank();
            t.putString("OZ", r[0]);
            t.putString("DESCR", r[1]);
            t.putMemo("DATA", r[2]);
            t.commit();
        }
        t.close();
    }
    void storeSettings(const std::string& link = "01") {
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, link);
        settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3AUTO, "1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }
    // The table's state of an item.
    OYOBPTR stored(const std::string& oz) {
        stored_ = std::make_unique<OYOBS>(project() + "/OXOBS.DBF", system(1));
        return stored_->SEEKOB(oz);
    }
    static std::string data(const OYOBPTR& item) {
        return item && item->_XUDATA.isText() ? item->_XUDATA.text() : std::string("?");
    }
    static void select(OB3MANSAVEREGIONDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.tv().selectItem(oz)) << oz;
        d.TREEVIEWSELECTIONCHANGED();
    }
    static bool okEnabled(OB3MANSAVEREGIONDIALOG& d) { return d.control("PBOK")->isEnabled(); }
    void savePng(gui::Dialog& d, const std::string& name) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        sfs::create_directories(sfs::path(png).parent_path());
        EXPECT_TRUE(d.savePng(png));
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::unique_ptr<OYOBS> stored_;
    std::string oldIni_, oldPrefs_;
};

const std::vector<std::string> kSquare = {"0.00", "0,0", "10,0", "10,10", "0,10", "0,0"};

TEST_F(RoomOutlineTest, SaveEnablesOkForRoomsAndAreasOnly) {
    storeSettings();
    cadlink::OXCDPUTPARAMETERS("", kSquare);
    OB3MANSAVEREGIONDIALOG d(nullptr, true);
    ASSERT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d.receivedParameters(), kSquare);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"01", false}, {"0101", false}, {"010102", true}, {"02", false}, {"0201", true}};
    for (const auto& [oz, ok] : cases) {
        select(d, oz);
        EXPECT_EQ(okEnabled(d), ok) << oz;
    }
    select(d, "0101");
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();
    EXPECT_FALSE(d.isEnded());
    savePng(d, "OB3MANSAVEREGIONWIN");
}

TEST_F(RoomOutlineTest, SaveStoresTheOutlineAndAnswersTheItem) {
    storeSettings();
    cadlink::OXCDPUTPARAMETERS("", kSquare);
    OB3MANSAVEREGIONDIALOG d(nullptr, true);
    select(d, "010102");
    d.TREEVIEWMOUSEBUTTONDOUBLECLICK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(d.statusToSend(), "JOB");
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"010102", "Raum 2"}));
    EXPECT_EQ(OXREGIONDATA(data(stored("010102"))).GETREGION(), "0.00\r\n0,0\r\n10,0\r\n10,10\r\n0,10\r\n0,0\r\n");
}

TEST_F(RoomOutlineTest, SaveAsksBeforeOverwriting) {
    storeSettings();
    cadlink::OXCDPUTPARAMETERS("", kSquare);
    OB3MANSAVEREGIONDIALOG d(nullptr, true);
    select(d, "010101");
    gt::queueAnswer(gui::IDNO);
    d.PBOK();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Bestehende Raumabmessung überschreiben ?");
    EXPECT_EQ(gt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2, 0u);
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(data(stored("010101")), kOldOutline);
    gt::queueAnswer(gui::IDYES);
    d.PBOK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d.statusToSend(), "JOB");
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"010101", "Raum 1"}));
    EXPECT_EQ(OXREGIONDATA(data(stored("010101"))).GETREGION(), "0.00\r\n0,0\r\n10,0\r\n10,10\r\n0,10\r\n0,0\r\n");
}

TEST_F(RoomOutlineTest, PickAnswersADoubleClickedStorey) {
    storeSettings();
    OB3MANPICKDIALOG d(nullptr, true);
    select(d, "0101");
    EXPECT_FALSE(okEnabled(d));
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

const char* kRegionFile =
    "[OBJECT]\r\n010101\r\nRaum 1 neu\r\n2.80\r\n[REGION]\r\n0.00\r\n1,1\r\n2,1\r\n2,2\r\n1,1\r\n[ENDREGION]\r\n"
    "[ENDOBJECT]\r\n"
    "[OBJECT]\r\n\r\nOffice_|_O1\r\n3.0\r\n[REGION]\r\n0.00\r\n5,5\r\n6,5\r\n6,6\r\n5,5\r\n[ENDREGION]\r\n"
    "[ENDOBJECT]\r\n"
    "[OBJECT]\r\n  \r\n Archive \r\n[REGION]\r\n  0.00\r\n7,7  \r\n8,7\r\n8,8\r\n7,7\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n";

TEST_F(RoomOutlineTest, ImportFillsExistingRoomsAndCreatesNewOnes) {
    storeSettings();
    testsupport::writeAll((fs::exchangeFolder() / "OXRP.RP").string(), kRegionFile);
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
    EXPECT_EQ(OXREGIONDATA(data(room1)).GETREGION(), "0.00\r\n1,1\r\n2,1\r\n2,2\r\n1,1\r\n");
    EXPECT_EQ(OXREGIONDATA(data(room1)).GETUDA(), "");
    // Sorted by the whole name: Archive before Office; the second run adds them again.
    const std::vector<std::array<std::string, 4>> expected = {
        {"010104", "Archive", "", ""},
        {"010105", "Office", "O1", "3.0"},
        {"010106", "Archive", "", ""},
        {"010107", "Office", "O1", "3.0"},
    };
    objects::ASHRAEUDAS list;
    for (const auto& [oz, descr, shortcut, height] : expected) {
        auto item = stored(oz);
        ASSERT_TRUE(item) << oz;
        EXPECT_EQ(item->_XCDESCR, descr) << oz;
        EXPECT_EQ(item->_XCSHORTCUT, shortcut) << oz;
        OXREGIONDATA region(data(item));
        EXPECT_TRUE(region.HASREGION()) << oz;
        EXPECT_NE(region.GETUDA(), "") << oz;
        EXPECT_EQ(region.GETHEIGHT(&list), height) << oz;
    }
    EXPECT_EQ(OXREGIONDATA(data(stored("010104"))).GETREGION(), "0.00\r\n7,7\r\n8,7\r\n8,8\r\n7,7\r\n");
}

TEST_F(RoomOutlineTest, RegionFileEdgeCases) {
    const std::string file = (fs::exchangeFolder() / "OXRP.RP").string();
    EXPECT_TRUE(OB3MANIMPORTDIALOG::readRegionFile(file).empty());  // missing
    const std::string longName(100, 'x');
    testsupport::writeAll(file, "[OBJECT]\r\n\r\n" + longName +
                                    "\r\n[REGION]\r\n0.00\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n"
                                    "[OBJECT]\r\n\r\nOhne Ende\r\n[REGION]\r\n0.00\r\n1,1\r\n");
    const auto blocks = OB3MANIMPORTDIALOG::readRegionFile(file);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].name, std::string(80, 'x'));
    EXPECT_FALSE(blocks[0].hasHeight);
}

TEST_F(RoomOutlineTest, NoSettingsRecordShowsNoDialog) {
    for (int which = 0; which < 3; ++which) {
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

}  // namespace
}  // namespace tamo::building
