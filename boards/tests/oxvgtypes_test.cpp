// Consumer classes and protective devices of "OXV.INI", and the connected
// load of a placed device through the program's own classes.
#include <gtest/gtest.h>

#include "app/values/oyinifile.h"
#include "board_fixture.h"
#include "boards/oxvgtypes.h"
#include "cables/vgenrecs.h"
#include "objects/getload.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace {

using namespace tamo::boards;
using tamo::app::OYINIFILE;

// An unreadable fixture gives "<missing>" instead of an exception, so the tests fail at their
// first count or value check.
std::string classesFixture() {
    return tamo::fs::readFile(std::string(TAMO_SOURCE_DIR) + "/boards/tests/fixtures/OXV_CLASSES.INI")
        .value_or("<missing>");
}

// Each test starts with the base ini plus the four classes of the fixture. Tests that need another
// file write it again before they construct an OXVGTYPES, because the constructor does the
// reading.
class ConsumerClasses : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        writeOxvIni(std::string(board_test::kOxvIni) + classesFixture());
    }
};

TEST_F(ConsumerClasses, ReadsTheClassesWithTheirDefaults) {
    OXVGTYPES t;
    EXPECT_EQ(t._XCDESCR, "Klasse:");
    ASSERT_EQ(t.types().size(), 4u);
    const auto& a = *t.types()[0];
    EXPECT_EQ(a._XSIID, 1);
    EXPECT_EQ(a._XCDESCR, "Beleuchtung");
    EXPECT_EQ(a._XSIPRIO, 10);
    EXPECT_EQ(a._XSISCHUTZ, 1);
    EXPECT_TRUE(a._XLLUM);
    EXPECT_EQ(a._XICALCCODE, 7);
    EXPECT_EQ(a._XCCALCCODE, "BEL");
    EXPECT_EQ(a._XCBREAKER, "B16");
    EXPECT_DOUBLE_EQ(a._XFFACTOR1, 0.5);
    EXPECT_DOUBLE_EQ(a._XFFACTOR3, 1.0);  // missing: 1.0
    EXPECT_TRUE(a._XLCM);                 // missing: shown in the cable manager
    const auto& d = *t.types()[3];
    EXPECT_EQ(d._XSIID, 4);
    EXPECT_EQ(d._XSISCHUTZ, 0);
    EXPECT_TRUE(t._XLFACTOR1);
    EXPECT_FALSE(t._XLFACTOR2);
    EXPECT_TRUE(t._XLFACTOR3CALC);
    EXPECT_EQ(t._XCFACTOR3, "Anlauf");

    // The ids just outside the valid range 1 to 4, and a negative one. An unknown id gives a null
    // class, and the three flag queries answer false for it instead of failing.
    for (int id : {0, -1, 5}) {
        EXPECT_EQ(t.GETTYPEBYID(id), nullptr) << id;
        EXPECT_FALSE(t.ISTYPELUM(id) || t.ISTYPECM(id) || t.ISTYPESWITCH(id)) << id;
    }
    EXPECT_TRUE(t.ISTYPELUM(1));
    EXPECT_TRUE(t.ISTYPESWITCH(2));
    // A missing entry would mean true here, so this false has to come from the file.
    EXPECT_FALSE(t.ISTYPECM(2));
}

TEST_F(ConsumerClasses, MissingFileGivesNoClassesAndTheDefaults) {
    writeOxvIni(board_test::kOxvIni);
    OXVGTYPES t;
    EXPECT_TRUE(t.types().empty());
    EXPECT_EQ(t._XCDESCR, "Verbraucherklasse Starkstrom:");
    EXPECT_FALSE(t._XLFACTOR1 || t._XLFACTOR2 || t._XLFACTOR3);
}

// The count is a claim of the file: the classes end before the first one
// without its name, with a message naming file and entry.
TEST_F(ConsumerClasses, TypesBeyondThePresentKeysEndTheListWithAMessage) {
    // One count slightly above the four classes present and one huge count. Reading has to stop at
    // the first gap; a loop or an allocation that followed the huge count would not finish in
    // reasonable time or memory.
    for (const char* count : {"Types=6", "Types=2000000000"}) {
        std::string text = classesFixture();
        text.replace(text.find("Types=4"), 7, count);
        writeOxvIni(std::string(board_test::kOxvIni) + text);
        // The reset comes in each pass so that shownBoxes() counts the boxes of that pass alone.
        // The answer is queued before the constructor runs, because the message appears during
        // construction.
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        OXVGTYPES t;
        EXPECT_EQ(t.types().size(), 4u) << count;
        ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u) << count;
        // Classes 1 to 4 have names, so the entry reported as missing is number 5 for both counts.
        EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find(": [UVGEN] Type5_Name"), std::string::npos)
            << tamo::gui::test::shownBoxes()[0].text;
    }
}

TEST_F(ConsumerClasses, SavingAfterDeletingClassTwoRenumbers) {
    OXVGTYPES t;
    // Gives each class its 1-based list position, 1 to 4, before one of them is handed to a method
    // of the list.
    for (std::size_t i = 0; i < t.types().size(); ++i) t.types()[i]->_XIINDEX = static_cast<int>(i + 1);
    t.DELTYPE(*t.types()[1]);
    // SAVE numbers the classes by their position in the list: of 1, 3 and 4 the last two become 2
    // and 3, and Types becomes 3. Symbol and Schutz are checked with the name because all keys of
    // a class have to move together.
    t.SAVE();
    OYINIFILE f((md / "OXV.INI").string());
    EXPECT_EQ(f.GETINTVALUE("UVGEN", "Types"), 3);
    EXPECT_EQ(f.GETSTRINGVALUE("UVGEN", "Type2_Name"), "Motoren");
    EXPECT_EQ(f.GETSTRINGVALUE("UVGEN", "Type2_Symbol_1P"), "\\V\\MOT");
    EXPECT_EQ(f.GETINTVALUE("UVGEN", "Type2_Schutz"), 2);
    EXPECT_EQ(f.GETSTRINGVALUE("UVGEN", "Type3_Name"), "Heizung");
    EXPECT_EQ(f.GETSTRINGVALUE("UVGEN", "Type1_Lum"), "1");
    EXPECT_EQ(f.GETSTRINGVALUE("UVGEN", "Type3_CM"), "1");
    // The former last class stays in the file, unread.
    EXPECT_EQ(f.GETSTRINGVALUE("UVGEN", "Type4_Name"), "Heizung");
    EXPECT_EQ(f.GETSTRINGVALUE("Factors", "F3Descr"), "Anlauf");
    // Reading back stops at the count of 3, so the leftover fourth name does not return as a
    // class. Factor 3 of "Motoren" has moved along to number 2.
    OXVGTYPES again;
    ASSERT_EQ(again.types().size(), 3u);
    EXPECT_EQ(again.types()[1]->_XCDESCR, "Motoren");
    EXPECT_DOUBLE_EQ(again.types()[1]->_XFFACTOR3, 3.0);
    EXPECT_EQ(again.types()[0]->_XCBREAKER, "B16");
}

TEST_F(ConsumerClasses, NameCheckIgnoresCaseAndBlanksButNotTheEditedClass) {
    OXVGTYPES t;
    for (std::size_t i = 0; i < t.types().size(); ++i) t.types()[i]->_XIINDEX = static_cast<int>(i + 1);
    // The edited class is number 2, "Steckdosen". Its own name is accepted for it, while the name
    // of class 3 is refused despite other case and added blanks.
    const auto& edited = *t.types()[1];
    EXPECT_TRUE(t.CHECKTYPENAME("Steckdosen", edited));
    EXPECT_FALSE(t.CHECKTYPENAME("  motoren ", edited));
    // A class outside the list has no entry of its own to be excused, so "Steckdosen" is now a
    // duplicate. An empty name passes this check.
    OXVGTYPE fresh;
    EXPECT_FALSE(t.CHECKTYPENAME("Steckdosen", fresh));
    EXPECT_TRUE(t.CHECKTYPENAME("", fresh));
}

TEST_F(ConsumerClasses, ProtectiveDevicesWithTheirPresets) {
    OXVGDEVICES d;
    ASSERT_EQ(d.devices.size(), 2u);
    auto ls = d.GETDEVICEBYID(1);
    // Stops the test before the pointer is used when the device is missing. Device 1 has one key
    // with one value for 1P and no key for 3P; id 3 lies beyond the two devices and gives null.
    ASSERT_TRUE(ls);
    EXPECT_EQ(ls->_XCSYMBOL1P3P, "\\Abgang\\LS3");
    EXPECT_EQ(ls->_XAKEYS1P, std::vector<std::string>{"1015"});
    EXPECT_EQ(ls->_XAVALS1P, std::vector<std::string>{"NYM-J"});
    EXPECT_TRUE(ls->_XAKEYS3P.empty());
    EXPECT_EQ(d.GETDEVICEBYID(3), nullptr);
}

TEST_F(ConsumerClasses, LuminaireByDeviceTypeBeforeTheSymbol) {
    OXLUMS lums;
    tamo::objects::OXIOBJECT o;
    o.SETUPOBJECT(tamo::objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
    // The object is never given a symbol in this test, so the device type decides: 1 is the
    // luminaire class, 0 stands for no class, and 3 is a class without the luminaire flag.
    o.SETPROPVALUE(tamo::objects::OXI::KPROPINDDEVICETYPE, "1");
    EXPECT_TRUE(lums.CHECKSYM(o));
    o.SETPROPVALUE(tamo::objects::OXI::KPROPINDDEVICETYPE, "0");
    EXPECT_FALSE(lums.CHECKSYM(o));
    o.SETPROPVALUE(tamo::objects::OXI::KPROPINDDEVICETYPE, "3");
    EXPECT_FALSE(lums.CHECKSYM(o));
}

TEST_F(ConsumerClasses, ConnectedLoadTakesTheFactorsOfTheInstalledClasses) {
    // Installs the board classes as the source for the load calculation and for the cable links.
    // Both are process-wide, so the test puts them back at its end; otherwise later tests would
    // work with these classes.
    installConsumerClasses();
    const auto viaDoor = tamo::cables::vgenLinks().types();
    ASSERT_EQ(viaDoor->_XATYPES.size(), 4u);
    EXPECT_EQ(viaDoor->GETTYPE(2)->_XSIPRIO, 20);
    tamo::objects::OXIOBJECT o;
    o.SETUPOBJECT(tamo::objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
    o.SETPROPVALUE(tamo::objects::OXI::KPROPCONVAL, "100");
    o.SETPROPVALUE(tamo::objects::OXI::KPROPINDDEVICETYPE, "3");
    // Filled by GETLOAD with the class it applied. It is a plain pointer, so the class belongs to
    // someone else and must not be deleted here.
    const tamo::objects::ConsumerClass* found = nullptr;
    // Class 3: factor 3 = 3 is enabled; factor 1 is enabled but 1.0.
    EXPECT_DOUBLE_EQ(tamo::objects::GETLOAD(o, nullptr, nullptr, found, true), 300.0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->_XSIID, 3);
    o.SETPROPVALUE(tamo::objects::OXI::KPROPINDDEVICETYPE, "1");
    // Class 1: factor 1 = 0.5 enabled, factor 2 = 2 is not.
    EXPECT_DOUBLE_EQ(tamo::objects::GETLOAD(o, nullptr, nullptr, found, true), 50.0);
    // Same object and class as before, but with the last argument false the factor is left out and
    // the stored 100 comes back instead of 50.
    EXPECT_DOUBLE_EQ(tamo::objects::GETLOAD(o, nullptr, nullptr, found, false), 100.0);
    // The property pages show the classes and factors by their names.
    const auto loaded = tamo::objects::loadConsumerClasses();
    // The vector counts from 0, so classes[2] below is class 3. The size check comes first because
    // an index beyond the end would be undefined.
    ASSERT_EQ(loaded.classes.size(), 4u);
    EXPECT_EQ(loaded.classes[2]._XCDESCR, "Motoren");
    EXPECT_EQ(loaded._XCFACTOR1, "Gleichzeitigkeit");
    EXPECT_EQ(loaded._XCFACTOR3, "Anlauf");
    tamo::objects::setConsumerClassesLoader({});
    tamo::cables::resetVgenLinks();
}

// The cable manager's generation names a spare outlet with the board
// settings' "ReserveZiel".
TEST_F(ConsumerClasses, TheCableGenerationTakesTheSpareTextOfTheBoardSettings) {
    std::string ini = board_test::kOxvIni;
    const std::string sym = "[Symbols]\r\n";
    // The search text includes the line break, so adding its length places the new key on the
    // first line inside the [Symbols] section and not behind the header.
    ini.insert(ini.find(sym) + sym.size(), "ReserveZiel=Freier Abgang\r\n");
    writeOxvIni(ini + classesFixture());
    installConsumerClasses();
    const auto& links = tamo::cables::vgenLinks();
    // reserveText is a callable that may be unset, so it is tested before it is called.
    ASSERT_TRUE(links.reserveText);
    EXPECT_EQ(links.reserveText(), "Freier Abgang");
    tamo::objects::setConsumerClassesLoader({});
    tamo::cables::resetVgenLinks();
}

}  // namespace
