// Insertion data of library symbols on the fixture library: the 17 entries
// by insert mode, the size dialog, the tag data of the type, the 3D body and
// the attribute block, and the data-group update of placed objects.
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/gui/render.h"
#include "symbols/dialogs/oxsldimdialog.h"
#include "symbols/oxsymvis.h"
#include "symbols/tests/libfixture.h"

#include <QDialog>
#include <QDir>

namespace tamo::symbols::testing {
namespace {

namespace gt = gui::test;
namespace stdfs = std::filesystem;
using List = std::vector<std::string>;

class Insertion : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        lib_ = load();
        // Repeated for each test because SizeDialogIsNotAvailableUntilInstalled takes the links
        // away with a null pointer.
        installSymbolDialogs();
    }
    // Sets the type before SETTYPEATTTRIBS, which receives only the library and so must take the
    // type from the symbol. Without a second argument the type is emptied. An unknown OZ records a
    // failure and gives null.
    OXSLSYMPTR symbol(const std::string& oz, const std::string& type = {}) {
        auto s = lib_->_XOSYMS->GETSYM(oz);
        EXPECT_TRUE(s) << oz;
        if (!s) return nullptr;
        s->_XCTYPEOZ = type;
        s->SETTYPEATTTRIBS(lib_.get());
        return s;
    }
    std::string cell(const std::string& name) const { return settings_.symbols + "/002/" + name; }
    std::unique_ptr<OXSL> lib_;
};

TEST_F(Insertion, ModeOneListWithTypeTagsFamilyAndStyle) {
    auto s = symbol("00201010001", "001001");
    // Counted from 0, entries 4 and 5 are the size, 6 the OZ, 7 the 2.2 passed in, 8 the type, 9
    // to 11 the tag data, and 14 family, part and photometric file joined by semicolons, with NONE
    // for a missing one.
    List list = s->SAVE2RESULTS(nullptr, "E-LICHT-SYM", "2", nullptr, 2.2, false, false, 1, 1, lib_.get());
    EXPECT_EQ(list,
              (List{cell("LAMP1"), "1", "E-LICHT-SYM", "2", "1.5", "0.8", "00201010001", "2.2", "001001", "AB", "TYP",
                    "0007E-LICHT-TXT", "Deckenleuchten", "Deckenleuchte", "NONE;NONE;A.IES", "2.40      ", "2"}));
    s->SAVEVIS2RESULTS(list);
    s->SAVEUDAS2RESULTS(list, {}, lib_.get());
    // Both calls append, so their order fixes the layout: 17 to 21 hold the five body entries and
    // 22 to 32 the attribute block, whose paths and values alternate after UDAs.
    const List tail(list.begin() + 17, list.end());
    EXPECT_EQ(tail, (List{"3DSYMBOL", "NONE", "", "", "", "Aufbauleuchte", "Electrical", "UDAs",
                          // the set's path; IES (ID 2) is supplemental, ID 1 does not match a listed 12
                          "Lighting/Luminaire/@LUM_PRODUCT", "Lux 1", "Lighting/Extra/@IES", "A.IES",
                          "Lighting/Luminaire/@Circuit_ID", "K7",
                          // a set without a definition path keeps one path and one value entry
                          "/@LUM_PRODUCT", "Lux 1"}));
}

TEST_F(Insertion, NoAttributeSetsEndTheListAtTheClass) {
    auto s = symbol("00201010001", "001001");
    const auto tail = [&] {
        List list;
        s->SAVEUDAS2RESULTS(list, {}, lib_.get());
        return list;
    };
    const List full = tail();
    ASSERT_GE(full.size(), 3u);
    ASSERT_EQ(full[2], "UDAs");
    const List upToClass(full.begin(), full.begin() + 2);
    // The clear goes through the pointer that the reset below leaves null, so the two steps cannot
    // change places.
    lib_->_XOUDASETS->_XASETS.clear();
    EXPECT_EQ(tail(), upToClass) << "sets loaded, none in them";
    lib_->_XOUDASETS.reset();
    EXPECT_EQ(tail(), upToClass) << "no sets loaded";
}

TEST_F(Insertion, TypeBodyFamilyAndUnknownType) {
    // A type with a body rule gives its cuboid; family and part without a photometric value.
    auto s = symbol("00201010004", "001002");
    List list = s->SAVE2RESULTS(nullptr, "L", "7", nullptr, 0, false, false, 1, 1, lib_.get());
    ASSERT_EQ(list.size(), 17u);
    EXPECT_EQ(list[4], "3");
    EXPECT_EQ(list[5], "0.25");
    EXPECT_EQ(list[7], "0");
    EXPECT_EQ(list[14], "F;P;NONE");
    s->SAVEVIS2RESULTS(list);
    EXPECT_EQ(List(list.begin() + 17, list.end()),
              (List{"3DSYMBOL", (stdfs::path(visFolder()) / "OXVISRECT2").string(), "0.500", "0.300", "1.200"}));

    // An unknown type: no short name, no photometric file, empty values.
    auto u = symbol("00201010001", "999999");
    List v = u->SAVE2RESULTS(nullptr, "L", "7", nullptr, 0, false, false, 1, 1, lib_.get());
    EXPECT_EQ(v[9], "");
    EXPECT_EQ(v[14], "NONE;NONE;NONE");
    List udas;
    u->SAVEUDAS2RESULTS(udas, {}, lib_.get());
    // The block keeps its length for an unknown type: three leading entries and four pairs of path
    // and value make 3 + 4 * 2 = 11.
    ASSERT_EQ(udas.size(), 11u);
    EXPECT_EQ(udas[0], "");
    EXPECT_EQ(udas[4], "");
    EXPECT_EQ(udas[6], "");
}

TEST_F(Insertion, ModeThreeAsksTheSizeOrTakesTheGivenOne) {
    // This default, keyed by OZ and _LENGTH, comes back as the proposed length 4; the width, for
    // which the test stores none, is proposed as 1.0.
    settings_.defaults["00201010002_LENGTH"] = Value("4");
    std::string proposed;
    // Registered before SAVE2RESULTS, because the handler presses the buttons while that call is
    // still waiting for the dialog.
    gt::onDialog("OXSLDIMDIALOG", [&](gui::Dialog& d) {
        proposed = d.get<gui::Edit>("SLELENGTH").text() + "x" + d.get<gui::Edit>("SLEWIDTH").text();
        d.get<gui::Edit>("SLEWIDTH").setCaption("1");
        const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
        QDir().mkpath(QString::fromStdString(dir));
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/OXSLDIMDIALOG.png"));
        d.press("PBOK");
    });
    auto s = symbol("00201010002");
    List list = s->SAVE2RESULTS(nullptr, "L", "7", nullptr, 0, false, true, 1, 1, lib_.get());
    EXPECT_EQ(proposed, "4x1.0");
    ASSERT_EQ(list.size(), 17u);
    // Length 4 times VX 0.5 and width 1 times VY 2 both give 2; the 1 x 1 call at the end shows
    // the bare factors.
    EXPECT_EQ(list[4], "2");
    EXPECT_EQ(list[5], "2");
    EXPECT_EQ(settings_.defaults["00201010002_WIDTH"].text(), "1");

    // A size that is no number keeps the dialog open with its message.
    std::string error;
    gt::onDialog("OXSLDIMDIALOG", [&](gui::Dialog& d) {
        d.get<gui::Edit>("SLELENGTH").setCaption("x");
        d.press("PBOK");
        error = d.get<gui::Control>("ERRMSG").caption();
        d.press("PBCANCEL");
    });
    // After the cancel this list holds OWN and entries 0 to 3, five in all, since the size would
    // have been entry 4.
    List given{"OWN"};
    EXPECT_TRUE(s->SAVE2RESULTS(nullptr, "L", "7", &given, 0, false, true, 1, 1, lib_.get()).empty());
    EXPECT_EQ(error, "Ungültiger Wert für Länge (0.001 - 999.999).");
    // The entries already appended to a given list stay there.
    EXPECT_EQ(given.size(), 5u);

    // Given size: 1 x VX and 1 x VY without a dialog.
    List quiet = s->SAVE2RESULTS(nullptr, "L", "7", nullptr, 0, true, false, 1, 1, lib_.get());
    EXPECT_EQ(quiet[4], "0.5");
    EXPECT_EQ(quiet[5], "2");
}

TEST_F(Insertion, SizeDialogIsNotAvailableUntilInstalled) {
    // SetUp has installed the links, so they are removed here. Without them the call gives the
    // same empty list as a cancelled dialog.
    setSymbolDialogLinks(nullptr);
    auto s = symbol("00201010002");
    EXPECT_TRUE(s->SAVE2RESULTS(nullptr, "L", "7", nullptr, 0, false, false, 1, 1, lib_.get()).empty());
}

TEST_F(Insertion, ModeZeroHasNoSizeEntries) {
    auto s = symbol("00201010003");
    List list = s->SAVE2RESULTS(nullptr, "L", "7", nullptr, 0, false, false, 1, 1, lib_.get());
    ASSERT_EQ(list.size(), 15u);
    // Without the two size entries everything behind them moves up by two: the OZ is at 4 instead
    // of 6 and the last entry at 14 instead of 16.
    EXPECT_EQ(list[4], "00201010003");
    EXPECT_EQ(list[14], "0");
}

TEST_F(Insertion, GroupWithoutTagOneKeepsTheTagDataAndAMissingGroupGivesAnEmptyEntry) {
    auto s = symbol("00201020001", "001001");
    List list = s->SAVE2RESULTS(nullptr, "L", "7", nullptr, 0, false, false, 1, 1, lib_.get());
    EXPECT_EQ(List(list.begin() + 9, list.begin() + 13), (List{"", "", "", "Ohne Tag"}));
    OXSLSYM orphan("00209090001", lib_->_XOSYMS->OOZMASK());
    // The symbol exists only in memory, so its mode is set by hand to get the list with size
    // entries and its full 17.
    orphan._XSIINSMODE = 1;
    List o = orphan.SAVE2RESULTS(nullptr, "L", "7", nullptr, 0, false, false, 1, 1, lib_.get());
    ASSERT_EQ(o.size(), 17u);
    EXPECT_EQ(o[12], "");
}

TEST_F(Insertion, DataGroupUpdateOfPlacedObjects) {
    objects::OXIOBJECT placed, gone;
    placed.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    placed.SETPROPVALUE(objects::OXI::KPROPSYMOZ, "00201010002");
    placed.SETPROPVALUE(objects::OXI::KPROPTYPE, "001001");
    placed.SETPROPVALUE(objects::OXI::KPROPCMLINE1, " 3/1 ");
    gone.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    gone.SETPROPVALUE(objects::OXI::KPROPSYMOZ, "00299990001");
    List list;
    ASSERT_TRUE(lib_->_XOSYMS->ADDDGDATA(placed, list, *lib_));
    // 17 entries, 5 for the body and 11 for the attributes make 33. The circuit's path is at 17 +
    // 5 + 7 = 29, its value right behind it.
    ASSERT_EQ(list.size(), 17u + 5u + 11u);
    EXPECT_EQ(list[4], "0.5");  // given size, no dialog
    EXPECT_EQ(list[29], "Lighting/Luminaire/@Circuit_ID");
    EXPECT_EQ(list[30], "3/1");  // the object's circuit replaces the type's value
    list.clear();
    ASSERT_TRUE(lib_->_XOSYMS->ADDDGDATA(gone, list, *lib_));
    // A symbol missing from the table still gives true and 33 entries: 22 empty ones, then the
    // block of 11 with its class and paths but empty values.
    List expected(22, "");
    expected.insert(expected.end(),
                    {"", "Electrical", "UDAs", "Lighting/Luminaire/@LUM_PRODUCT", "", "Lighting/Extra/@IES", "",
                     "Lighting/Luminaire/@Circuit_ID", "", "/@LUM_PRODUCT", ""});
    EXPECT_EQ(list, expected);
}

TEST(SymVis, TextFormAndInsertionEntries) {
    struct Case {
        const char* text;
        const char* rebuilt;
    } cases[] = {
        {"", "NO"},
        {"XX;1", "NO"},
        {"CU;0.5;0.3;1.2;2;0;0;1", "CU;0.500;0.300;1.200;2;0.000;0.000;1"},
        {"CY;0.4;0;2;1;0.1;0.2;0", "CY;0.400;0;2.000;1;0.100;0.200;0"},
        {"LI", "NO"},
    };
    for (const auto& c : cases) {
        OXSYMVIS vis;
        vis.READFROMDATASTRING(c.text);
        EXPECT_EQ(vis.BUILDDATASTRING(), c.rebuilt) << c.text;
    }
    OXSYMVIS lib(true, true);
    // Read with the extra true, LI is kept, though the table above turns it into NO; written
    // without it, the result is empty.
    lib.READFROMDATASTRING("LI", true);
    EXPECT_EQ(lib.BUILDDATASTRING(true), "LI");
    EXPECT_EQ(lib.BUILDDATASTRING(), "");
    List list;
    lib.APPENDIPCDATA(list);
    EXPECT_EQ(list, (List{"3DSYMBOL", "NONE", "", "", ""}));
    OXSYMVIS cyl;
    cyl.READFROMDATASTRING("TU;0.4;0;2;3;0;0;1");
    list.clear();
    cyl.APPENDIPCDATA(list);
    // The sizes 0.4 and 0 are replaced by FROMSYM and FROMX, while the 2 goes in as a number.
    EXPECT_EQ(List(list.begin() + 2, list.end()), (List{"FROMSYM", "FROMX", "2.000"}));
}

}  // namespace
}  // namespace tamo::symbols::testing
