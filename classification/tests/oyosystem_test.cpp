/*
 * Writes small INI definitions to files, builds OYOSYSTEMS from them and checks the systems,
 * levels, masks, data entries and app data that come out. Later tests put such systems into a list
 * box and a list view of a dialog and read the rows back. Message boxes are scripted: an answer is
 * queued before the constructor that opens one, and the recorded boxes are checked afterwards. The
 * classification links and the app object are shared by the whole process, so tests that replace
 * them set them back once the calls that need them are done.
 */
#include "classification/oyosystem.h"

#include <any>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "class_fixture.h"
#include "classification/classlinks.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"

namespace tamo::classification {
namespace {

using classif_test::ClassTest;

class DefinitionTest : public ClassTest {};

// The gaps are deliberate: HowMany promises a second section that is not there, DATAOZ3 is left
// out between 2 and 4, and LEVEL1ClassID has empty entries between its commas. Filling one of them
// in takes away the case that the first test checks.
const char* kGapDefinition =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Gebaeude\r\nUVOZ=U1\r\nXLIMPOZ=X1\r\n"
    "LEVEL1Descr=Haus\r\nLEVEL1ClassID=,22,,25\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=30,31\r\n"
    "DATAOZ1=01\r\nDATADESCR1=Eins\r\nDATAOZ2=0101\r\nDATADESCR2=Zwei\r\nDATAOZ4=0102\r\nDATADESCR4=Vier\r\n"
    "APPDATACOUNT=2\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=1\r\nAPPDATA2KEY=KX_PRINTOBDESCR\r\nAPPDATA2VAL=0\r\n";

TEST_F(DefinitionTest, SectionsKeysAndDefaults) {
    // The constructor itself opens the box about the missing section, so the answer must be
    // waiting before it runs.
    gui::test::queueAnswer(gui::IDOK);
    OYOSYSTEMS systems(writeFile("DEF.INI", kGapDefinition));
    // HowMany 2 with only [OSYSTEM1]: the list ends before the missing section.
    ASSERT_EQ(systems.IHOWMANY(), 1);
    // Exactly one box also shows that the gap in DATAOZ ends that list silently, while a missing
    // section is reported.
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("[OSYSTEM2]"), std::string::npos);

    const auto first = systems.GETOSYSTEMBYINDEX(1);
    EXPECT_EQ(first->_XCOZ, "001");
    EXPECT_EQ(first->_XCDESCR, "Gebaeude");
    EXPECT_EQ(first->_XCUVOZ, "U1");
    EXPECT_EQ(first->_XCXLIMPOZ, "X1");
    // No key in the section supplies this name. It carries the number of the system: OBOZ1 here,
    // and OBOZ2 for the second system of PLAIN.INI, whose section is empty.
    EXPECT_EQ(first->_XCDBFIELD, "OBOZ1");
    EXPECT_EQ(first->_XSILEVELS, 2);
    EXPECT_EQ(first->ALEVELINTVALS(), (std::vector<int>{1, 2}));
    // A gap in DATAOZ ends the list.
    ASSERT_EQ(first->IHOWMANYDATA(), 2);
    // Index 2 is the last entry. DATAOZ4 stands in the file but is never reached behind the gap.
    EXPECT_EQ(first->GETDATABYINDEX(2)._XCOZ, "0101");
    EXPECT_EQ(first->GETDATABYINDEX(2)._XCDESCR, "Zwei");
    EXPECT_EQ(first->GETAPPDATA("USPANEL"), "1");
    // Keys are compared with their case, and an unknown key answers an empty string. A caller
    // therefore cannot tell a missing key from one with an empty value by this answer alone.
    EXPECT_EQ(first->GETAPPDATA("usPanel"), "");
    EXPECT_EQ(first->GETAPPDATA("NOSUCH"), "");
    // ",22,,25": no empty entries.
    EXPECT_EQ(first->GETLEVEL(1)->_ACLASSID, (std::vector<int>{22, 25}));
    // Without an argument the first class id answers. With an OZ part, its number picks the entry
    // counted from 1: of 30,31 the part "02" gives 31. A number outside the list, such as "07" or
    // "00", falls back to the first entry.
    EXPECT_EQ(first->GETLEVEL(1)->GETCLASSID(), 22);
    EXPECT_EQ(first->GETLEVEL(2)->GETCLASSID("02"), 31);
    EXPECT_EQ(first->GETLEVEL(2)->GETCLASSID("01"), 30);
    EXPECT_EQ(first->GETLEVEL(2)->GETCLASSID("07"), 30);
    EXPECT_EQ(first->GETLEVEL(2)->GETCLASSID("00"), 30);
    // Levels count from 1, so both 0 and the number after the last level give null.
    EXPECT_EQ(first->GETLEVEL(0), nullptr);
    EXPECT_EQ(first->GETLEVEL(3), nullptr);

    EXPECT_EQ(systems.GETOSYSTEMBYOZ("001"), first);
    // The OZ is compared as text, not as a number: "01" does not find "001".
    EXPECT_EQ(systems.GETOSYSTEMBYOZ("01"), nullptr);
    EXPECT_EQ(systems.GETOSYSTEMBYINDEX(2), nullptr);
}

// A level without class ids, or with only empty entries, gives class 0 for any item.
TEST_F(DefinitionTest, ALevelWithoutClassIdsGivesClassZero) {
    OYOSYSTEMS systems(writeFile("NOCLASS.INI",
                                 "[OSYSTEMDEF]\r\nHowMany=1\r\n"
                                 "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Gebaeude\r\n"
                                 "LEVEL1Descr=Haus\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=,,\r\n"));
    ASSERT_EQ(systems.IHOWMANY(), 1);
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    for (const int level : {1, 2}) {
        ASSERT_NE(system->GETLEVEL(level), nullptr) << level;
        EXPECT_TRUE(system->GETLEVEL(level)->_ACLASSID.empty()) << level;
        // The part makes no difference here. With an empty list there is no first entry to fall
        // back on, so the answer has to be 0 even for "01", which would otherwise pick entry 1.
        for (const char* part : {"", "01", "02"}) EXPECT_EQ(system->GETLEVEL(level)->GETCLASSID(part), 0) << level;
    }
}

TEST_F(DefinitionTest, CountsAreBoundedByWhatTheFileHolds) {
    // A system without keys of its own is still a system ("002", nothing else).
    OYOSYSTEMS plain(writeFile("PLAIN.INI", "[OSYSTEMDEF]\r\nHowMany=2\r\n[OSYSTEM1]\r\nOZ=001\r\n[OSYSTEM2]\r\n"));
    ASSERT_EQ(plain.IHOWMANY(), 2);
    const auto second = plain.GETOSYSTEMBYINDEX(2);
    // Without an OZ key the number comes from the place in the list, filled up to three digits.
    EXPECT_EQ(second->_XCOZ, "002");
    EXPECT_EQ(second->_XSILEVELS, 0);
    EXPECT_TRUE(second->_XCDESCR.empty());
    EXPECT_FALSE(second->HASDATAOZS());
    EXPECT_EQ(second->_XCDBFIELD, "OBOZ2");
    EXPECT_TRUE(gui::test::shownBoxes().empty());

    // Counts far beyond the entries: the list ends at the first missing one, with a message each.
    gui::test::queueAnswer(gui::IDOK);
    // Two boxes will open, one for the list of systems and one for the app data of the first
    // system, so two answers are queued.
    gui::test::queueAnswer(gui::IDOK);
    // Both counts are far too large to be worked through, so reading must stop at the first gap.
    // OSYSTEM4 and APPDATA3 stand behind such gaps and must not turn up, although they are
    // complete.
    OYOSYSTEMS huge(writeFile("HUGE.INI",
                              "[OSYSTEMDEF]\r\nHowMany=2000000000\r\n"
                              "[OSYSTEM1]\r\nOZ=001\r\nAPPDATACOUNT=2000000000\r\n"
                              "APPDATA1KEY=USPANEL\r\nAPPDATA1VAL=1\r\nAPPDATA3KEY=X\r\nAPPDATA3VAL=3\r\n"
                              "[OSYSTEM2]\r\nOZ=002\r\n[OSYSTEM4]\r\nOZ=004\r\n"));
    ASSERT_EQ(huge.IHOWMANY(), 2);
    EXPECT_EQ(huge.GETOSYSTEMBYINDEX(1)->GETAPPDATA("USPANEL"), "1");
    EXPECT_EQ(huge.GETOSYSTEMBYINDEX(1)->GETAPPDATA("X"), "");
    // The list of systems is measured before its systems are read.
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("[OSYSTEM3]"), std::string::npos);
    EXPECT_NE(gui::test::shownBoxes()[1].text.find("[OSYSTEM1] APPDATA2KEY"), std::string::npos);
}

TEST_F(DefinitionTest, AMaskLevelBeyondEighteenDigitsIsRefusedWithAMessage) {
    gui::test::queueAnswer(gui::IDOK);
    OYOSYSTEMS systems(writeFile("LONG.INI",
                                 "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\n"
                                 "OZMask=11" +
                                     std::string(20, '2') + "\r\n"));
    // The refusal concerns the mask only: the system stays in the list, and its mask has no levels
    // even though the section says Levels=2.
    ASSERT_EQ(systems.IHOWMANY(), 1);
    EXPECT_EQ(systems.GETOSYSTEMBYINDEX(1)->_XOOZMASK->STUFIG(), 0);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    const std::string& text = gui::test::shownBoxes()[0].text;
    EXPECT_NE(text.find(OZMASKE::kPartTooLong), std::string::npos) << text;
    // The message names file, section and key, so that the faulty entry can be found in a
    // definition with many systems.
    EXPECT_NE(text.find("LONG.INI: [OSYSTEM1] OZMask"), std::string::npos) << text;
}

TEST_F(DefinitionTest, MissingDefinitionGivesNoSystems) {
    // A file that does not exist gives an empty list with return code 0, so callers have to look
    // at the count and not at the code.
    OYOSYSTEMS missing(path("NOSUCH.INI"));
    EXPECT_EQ(missing.IHOWMANY(), 0);
    EXPECT_EQ(missing._XSIRC, 0);
    // HowMany counts only in its own section; the 3 under [OTHER] creates nothing.
    OYOSYSTEMS noSection(writeFile("EMPTY.INI", "[OTHER]\r\nHowMany=3\r\n"));
    EXPECT_EQ(noSection.IHOWMANY(), 0);
}

TEST_F(DefinitionTest, MaskWidthsFromLevelCharacters) {
    struct Case {
        const char* mask;
        std::vector<int> widths;
        int titleSize;
        int rc;
    };
    // Each width is the number of characters of one level, and the title size is their sum:
    // 1222333 gives 1 + 3 + 3 = 7. The digits need be neither in order nor without gaps, as 2211
    // and 1133 show. In 1211 the second run of 1 adds neither a level nor any width. Twelve
    // characters are refused with -1, yet the widths are still worked out.
    const std::vector<Case> cases = {
        {"112233", {2, 2, 2}, 6, 0}, {"1222333", {1, 3, 3}, 7, 0},
        {"2211", {2, 2}, 4, 0},      {"1211", {1, 1}, 2, 0},
        {"1133", {2, 2}, 4, 0},      {"", {}, 0, 0},
        {"11PPPPI", {2}, 2, 0},      {"112233445566", {2, 2, 2, 2, 2, 2}, 12, -1},
    };
    for (const auto& c : cases) {
        OYOSYSTEMOZMASK mask(c.mask);
        EXPECT_EQ(mask.AOZMASKE().levels, c.widths) << c.mask;
        EXPECT_EQ(mask.SITITELSIZE(), c.titleSize) << c.mask;
        EXPECT_EQ(mask._XSIRC, c.rc) << c.mask;
        // A system mask describes levels only, so position and index stay 0 even for 11PPPPI,
        // which has places for both.
        EXPECT_EQ(mask.AOZMASKE().position, 0) << c.mask;
        EXPECT_EQ(mask.AOZMASKE().index, 0) << c.mask;
    }
    // A refused mask keeps its text; the widths stay in force.
    OYOSYSTEMOZMASK twelve("112233445566");
    EXPECT_EQ(twelve.COZMASKE(), "112233445566");
    // At two characters a level, twelve characters are level 6, and going up one level cuts off
    // the last two.
    EXPECT_EQ(twelve.THISTITELSTUFIG("010203040506"), 6);
    EXPECT_EQ(twelve.DECREASETITELLEVEL("010203040506"), "0102030405");
    EXPECT_EQ(OYOSYSTEMOZMASK("2211").COZMASKE(), "1122");
}

TEST_F(DefinitionTest, SystemWithTwelveCharacterMaskGoesOn) {
    OYOSYSTEMS systems(writeFile("SIX.INI",
                                 "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=6\r\n"
                                 "OZMask=112233445566\r\nLEVEL6Descr=Sechs\r\n"));
    ASSERT_EQ(systems.IHOWMANY(), 1);
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    // Code -1 does not stop the system from working: its six levels are counted, and the item
    // below finds its level through them.
    EXPECT_EQ(system->_XOOZMASK->_XSIRC, -1);
    EXPECT_EQ(system->_XOOZMASK->STUFIG(), 6);
    // The OZ of an item starts with the three characters of its system, here 005. Only the rest,
    // 010203040506, is measured against the mask.
    OYOB item(system, "005010203040506", "Tief");
    EXPECT_EQ(item.levelNumber(), 6);
    ASSERT_NE(item._XOLEVEL, nullptr);
    EXPECT_EQ(item._XOLEVEL->_XCDESCR, "Sechs");
}

TEST_F(DefinitionTest, FewerLevelsThanTheMask) {
    OYOSYSTEMS systems(
        writeFile("L2.INI", "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=112233\r\n"));
    OYOB item(systems.GETOSYSTEMBYINDEX(1), "001010203", "Drei");
    // The level number comes from the mask, the level object from the levels the system defines.
    // With Levels=2 and a mask of three levels an item can have number 3 and no object, so code
    // that uses _XOLEVEL must allow for null.
    EXPECT_EQ(item.levelNumber(), 3);
    EXPECT_EQ(item._XOLEVEL, nullptr);
}

TEST_F(DefinitionTest, Zones) {
    OYOSYSTEMS systems(writeFile("Z.INI",
                                 "[OSYSTEMDEF]\r\nHowMany=2\r\n[OSYSTEM1]\r\nOZMask=1122\r\n"
                                 "DATAOZ1=01\r\nDATADESCR1=Zonen\r\nDATAOZ2=0101\r\nDATADESCR2=Zone A\r\n"
                                 "DATAOZ3=0102\r\nDATADESCR3=Zone B\r\nDATAOZ4=02\r\nDATADESCR4=Andere\r\n"
                                 "APPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=01\r\n"
                                 "[OSYSTEM2]\r\nDATAOZ1=01\r\n"));
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    EXPECT_EQ(system->_XCOZ, "001");
    // ZONE_OZ names the parent entry 01, and the zones are the entries below it. The parent itself
    // and its neighbour 02 are left out. The second system has data too but no ZONE_OZ, and so has
    // no zones.
    EXPECT_EQ(system->GETZONEOZS(), (std::vector<std::string>{"0101", "0102"}));
    EXPECT_EQ(system->GETZONES(), (std::vector<std::string>{"Zone A", "Zone B"}));
    EXPECT_TRUE(systems.GETOSYSTEMBYINDEX(2)->GETZONES().empty());
}

// A dialog with a list box and a list view for the fillers.
class ListFillerTest : public ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        // SetUp runs for each test, but the registration outlasts a single test, so a static flag
        // limits it to the first run.
        static bool registered = false;
        if (!registered) {
            registered = true;
            gui::registerDialogResource(
                gui::parseDialogResource("DIALOG CLASSIFLISTWIN 0 0 300 200 \"Listen\"\n"
                                         "FONT \"MS Sans Serif\" 8\n"
                                         "100 LISTBOX LBSYSTEMS \"\" 2 2 140 80\n"
                                         "101 LISTVIEW LVSYSTEMS \"\" 150 2 140 80\n",
                                         "CLASSIFLISTWIN.dlg"));
        }
        // The dialog is looked up by its resource name, so the registration has to come first.
        dlg_ = std::make_unique<gui::Dialog>(nullptr, "CLASSIFLISTWIN");
    }
    void TearDown() override {
        // The window goes before the base fixture is taken down, in the reverse order of SetUp.
        dlg_.reset();
        ClassTest::TearDown();
    }
    // The casts here and in listView rely on the control types in the resource text above;
    // changing a type there means changing it here too.
    gui::ListBox& listBox() { return *static_cast<gui::ListBox*>(dlg_->control("LBSYSTEMS")); }
    gui::ListView& listView() { return *static_cast<gui::ListView*>(dlg_->control("LVSYSTEMS")); }

    std::unique_ptr<gui::Dialog> dlg_;
};

// Stands in for the links: it notes each key it is asked for and answers 2 for keys that contain
// _Panels_. Other keys get the caller's default back, so the two systems of the filter test can be
// told apart.
class FakeSystemLinks : public ClassificationLinks {
public:
    std::string workstationName() override { return "WS1"; }
    Value getDefault(const std::string& key, const Value& def) override {
        asked.push_back(key);
        return key.find("_Panels_") != std::string::npos ? Value(2) : def;
    }
    std::vector<std::string> asked;
};

TEST_F(ListFillerTest, SystemsIntoListBox) {
    OYOSYSTEMS systems(
        writeFile("LB.INI",
                  "[OSYSTEMDEF]\r\nHowMany=3\r\n[OSYSTEM1]\r\nDescr=Gebaeude\r\n"
                  "[OSYSTEM2]\r\nDescr=Panels\r\nAPPDATACOUNT=1\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=1\r\n"
                  "[OSYSTEM3]\r\nDescr=Null\r\nAPPDATACOUNT=1\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=0\r\n"));
    auto& lb = listBox();
    // Three systems give four rows, because true puts "<ohne>" with an empty value in front. The 2
    // makes row 2 current, which is then the first system.
    ASSERT_TRUE(systems.OSYSTEMS2LB(lb, 2, true));
    ASSERT_EQ(lb.itemCount(), 4);
    EXPECT_EQ(lb.itemText(1), "<ohne>");
    EXPECT_EQ(lb.itemValue(1), "");
    EXPECT_EQ(lb.itemText(2), "Gebaeude");
    EXPECT_EQ(lb.currentItemNo(), 2);
    EXPECT_EQ(systems.systemOfEntryValue(lb.itemValue(3)), systems.GETOSYSTEMBYINDEX(2));
    // The value of the "<ohne>" row is no error: it leads to no system, which callers receive as
    // null.
    EXPECT_EQ(systems.systemOfEntryValue(lb.itemValue(1)), nullptr);

    // The last argument keeps only systems whose USPANEL is 1; a value of 0 drops out like a
    // missing key. The count of 1 also shows that a new fill clears the rows of the one before.
    ASSERT_TRUE(systems.OSYSTEMS2LB(lb, 1, false, true));
    ASSERT_EQ(lb.itemCount(), 1);
    EXPECT_EQ(lb.itemText(1), "Panels");

    // This system has no levels. The list still has to be cleared, or Panels would be left from
    // the fill above.
    systems.GETOSYSTEMBYINDEX(1)->LEVELS2LB(lb);
    EXPECT_EQ(lb.itemCount(), 0);
}

TEST_F(ListFillerTest, FilterListShowsMarkedSystems) {
    FakeSystemLinks links;
    // The links are a local object behind a process-wide pointer, so the pointer is cleared again
    // below, before the object goes out of scope.
    setClassificationLinks(&links);
    OYOSYSTEMS systems(writeFile("LV.INI",
                                 "[OSYSTEMDEF]\r\nHowMany=2\r\n[OSYSTEM1]\r\nDescr=Gebaeude\r\n"
                                 "[OSYSTEM2]\r\nOZ=007\r\nDescr=Panels\r\n"));
    auto& lv = listView();
    // The columns have to exist before the rows are filled, as the rows put their texts and values
    // into them.
    ASSERT_TRUE(OYOSYSTEMS::SETUPFILTERLV(lv));
    EXPECT_EQ(lv.columnNo("OBFILTER_SYM"), 1);
    EXPECT_EQ(lv.columnNo("OBFILTER_OSYSTEM"), 2);
    ASSERT_TRUE(systems.OSYSTEMS2LV(lv, 2));
    setClassificationLinks(nullptr);
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.text(1, "OBFILTER_OSYSTEM"), "Gebaeude");
    EXPECT_EQ(lv.itemRef(1)->image, 1);
    EXPECT_EQ(lv.itemRef(2)->image, 2);
    // The cell shows the description but holds the system pointer itself, so the chosen system is
    // found without searching by text.
    EXPECT_EQ(std::any_cast<OYOSYSTEMPTR>(*lv.itemRef(2)->columnValue("OBFILTER_OSYSTEM")),
              systems.GETOSYSTEMBYINDEX(2));
    // One question is asked for each system, in list order. The key joins workstation, description
    // and OZ, so a renamed or renumbered system asks under another key.
    EXPECT_EQ(links.asked,
              (std::vector<std::string>{"OBFilter_WS1_Gebaeude_001_HowMany", "OBFilter_WS1_Panels_007_HowMany"}));
    EXPECT_EQ(lv.currentItemNo(), 2);
}

// The built-in links read the program's defaults; without a settings object
// or without its defaults store the caller's fallback is the answer.
TEST_F(ListFillerTest, BuiltInDefaultsFallBackWithoutAStore) {
    setClassificationLinks(nullptr);
    auto* const before = app::appObject();
    app::OYSETUP setup("MVLT.INI", "NET");
    ASSERT_TRUE(setup._XODEFAULTS->SETDEFAULT("OBFilter_Mark", Value(3)));
    const struct {
        bool withSetup, withStore;
        double answer;
    } cases[] = {{false, false, 7}, {true, false, 7}, {true, true, 3}};
    for (const auto& c : cases) {
        std::unique_ptr<app::OYDEFAULTS> store;
        // The store is moved out of the settings for this round and put back at its end. Otherwise
        // the last case, which expects the stored 3 instead of the fallback 7, would find no
        // store.
        if (!c.withStore) store = std::move(setup._XODEFAULTS);
        app::setAppObject(c.withSetup ? &setup : nullptr);
        EXPECT_EQ(classificationLinks().getDefault("OBFilter_Mark", Value(7)).numberOr(-1), c.answer)
            << c.withSetup << c.withStore;
        if (store) setup._XODEFAULTS = std::move(store);
    }
    // The settings object is local to the test, so the earlier object must be back before it is
    // destroyed.
    app::setAppObject(before);
}

TEST_F(ListFillerTest, LevelInfoRows) {
    OYOSYSTEMS systems(writeFile(
        "LI.INI",
        "[OSYSTEMDEF]\r\nHowMany=2\r\n"
        "[OSYSTEM1]\r\nLevels=3\r\nOZMask=112233\r\nLEVEL1Descr=Haus\r\nLEVEL1ClassID=30\r\n"
        "LEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\nLEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
        "[OSYSTEM2]\r\nLevels=2\r\nOZMask=1122\r\nLEVEL1Descr=Verteiler\r\nLEVEL2Descr=Stromkreis\r\n"
        "LEVEL2ClassID=22,25\r\nDATAOZ1=01\r\nDATADESCR1=UV\r\nDATAOZ2=0101\r\nDATADESCR2=tief\r\n"
        "DATAOZ3=02\r\nDATADESCR3=HV\r\nAPPDATACOUNT=1\r\nAPPDATA1KEY=IDSTRING_25\r\nAPPDATA1VAL=Abgang\r\n"));
    auto& lv = listView();
    // The 2 stops the list after the second of three levels.
    ASSERT_TRUE(systems.GETOSYSTEMBYINDEX(1)->LEVELINFO2LV(lv, 2));
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.text(1, "LEVEL_NR"), "01");
    EXPECT_EQ(lv.text(2, "LEVEL_DESCR"), "Geschoss");
    EXPECT_EQ(lv.itemRef(1)->image, 6);
    EXPECT_EQ(lv.itemRef(2)->image, 7);
    EXPECT_EQ(std::any_cast<std::string>(*lv.itemRef(2)->columnValue("LEVEL_DESCR")), "01");

    // Without a limit, and with data entries in the system, there is a group of rows for each top
    // entry. DATAOZ2 (0101) lies deeper and gets no group of its own.
    ASSERT_TRUE(systems.GETOSYSTEMBYINDEX(2)->LEVELINFO2LV(lv));
    EXPECT_EQ(lv.columnCount(), 3);
    // UV, its line level, a gap, HV and its line level.
    ASSERT_EQ(lv.itemCount(), 5);
    EXPECT_EQ(lv.text(1, "LEVEL_DESCR"), "UV");
    EXPECT_EQ(lv.text(1, "LEVEL_NR"), "00");
    EXPECT_EQ(lv.itemRef(1)->image, 0);
    EXPECT_EQ(lv.text(2, "LEVEL_DESCR"), "Stromkreis");
    EXPECT_EQ(lv.itemRef(2)->image, 11);
    EXPECT_EQ(lv.itemRef(3)->image, 16);
    // HV has OZ 02 and so picks the second class id, 25, whose IDSTRING_25 replaces the level's
    // description. UV has 01 and picks 22, for which there is no such key, so its row above keeps
    // Stromkreis.
    EXPECT_EQ(lv.text(5, "LEVEL_DESCR"), "Abgang");
    EXPECT_EQ(lv.itemRef(5)->image, 1);
}

}  // namespace
}  // namespace tamo::classification
