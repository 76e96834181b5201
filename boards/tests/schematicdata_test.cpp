// The schematic data under the boards: phases, settings, the symbol key,
// terminal material, attribute definitions and attribute lists in their
// text forms, symbol names and the cross-reference method.
#include "boards/tests/board_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/ui/oxlv.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/oxm.h"
#include "results/oxstkl.h"

using namespace tamo;
using namespace tamo::boards;
using board_test::attDef;
using board_test::writeAttDefs;

namespace {

namespace drv = tamo::gui::test;
namespace stdfs = std::filesystem;

// Wraps one control in a minimal dialog. The text must be a complete resource line with its line
// end, and the test fetches the control by the name given in it.
std::shared_ptr<gui::DialogResource> testResource(const std::string& control) {
    return std::make_shared<gui::DialogResource>(gui::parseDialogResource(
        "DIALOG ATTTEST 0 0 300 160 \"t\"\nFONT \"MS Sans Serif\" 8\n" + control, "ATTTEST.dlg"));
}

// With one pole the phase moves on in a ring, L1 to L2 to L3 and back to L1; an empty or
// three-phase predecessor starts again at L1. With two or three poles the result is "L1L2L3"
// whatever came before.
TEST(Phases, PromptsAndSwitching) {
    struct Case {
        const char* previous;
        int poles;
        const char* next;
    };
    for (const Case& c : {Case{"L1", 1, "L2"}, Case{"L2", 1, "L3"}, Case{"L3", 1, "L1"}, Case{"", 1, "L1"},
                          Case{"L1L2L3", 1, "L1"}, Case{"L1", 3, "L1L2L3"}, Case{"L2", 2, "L1L2L3"}})
        EXPECT_EQ(OXVPHASEN::SWITCHPHASE(c.previous, c.poles), c.next) << c.previous << " " << c.poles;
    // The prompt differs from the stored value just for three phases, which get commas. "N" and
    // the empty value have no prompt.
    for (const auto& [value, prompt] : std::vector<std::pair<std::string, std::string>>{
             {"L1", "L1"}, {"L2", "L2"}, {"L3", "L3"}, {"L1L2L3", "L1,L2,L3"}, {"N", ""}, {"", ""}})
        EXPECT_EQ(OXVPHASEN::GETPHASENPROMPT(value), prompt) << value;
}

// FILLLB takes either a phase or a number of poles with the previous phase. The two forms have
// different arguments, so each case names its call and the chain of ifs makes it.
TEST(Phases, FillTheList) {
    struct Case {
        const char* how;
        std::vector<std::string> items;
        std::string selected;
    };
    // All cases fill the same combo box, so they also show that FILLLB empties it first. If it
    // appended, the second case would find four entries instead of one.
    gui::Dialog dlg(nullptr, testResource("100 COMBOBOX CBPHASE \"\" 2 2 60 60\n"));
    auto& cb = dlg.get<gui::ComboBox>("CBPHASE");
    auto items = [&] {
        std::vector<std::string> out;
        // The entries of the box count from 1.
        for (int i = 1; i <= cb.itemCount(); ++i) out.push_back(cb.itemText(i));
        return out;
    };
    const std::vector<std::string> three = {"L1", "L2", "L3"};
    for (const Case& c :
         {Case{"phase L2", three, "L2"}, Case{"phase L1L2L3", {"L1,L2,L3"}, "L1L2L3"}, Case{"phase N", three, "L1"},
          Case{"3 poles", {"L1,L2,L3"}, "L1L2L3"}, Case{"1 pole L3", three, "L3"}, Case{"1 pole L1L2L3", three, "L1"},
          Case{"1 pole none", three, "L1"}}) {
        const std::string how = c.how;
        if (how == "phase L2") OXVPHASEN::FILLLB("L2", cb);
        if (how == "phase L1L2L3") OXVPHASEN::FILLLB("L1L2L3", cb);
        if (how == "phase N") OXVPHASEN::FILLLB("N", cb);
        // Three poles override the phase handed in: "L2" is passed, yet "L1L2L3" is selected.
        if (how == "3 poles") OXVPHASEN::FILLLB(3, cb, "L2");
        if (how == "1 pole L3") OXVPHASEN::FILLLB(1, cb, "L3");
        // A three-phase value cannot be kept on one pole, so the selection falls back to L1.
        if (how == "1 pole L1L2L3") OXVPHASEN::FILLLB(1, cb, "L1L2L3");
        if (how == "1 pole none") OXVPHASEN::FILLLB(1, cb, "");
        EXPECT_EQ(items(), c.items) << how;
        // The value is compared, not the text: the entry shown as "L1,L2,L3" has the value
        // "L1L2L3".
        EXPECT_EQ(cb.currentValue(), c.selected) << how;
    }
}

// The size is the number after the last "x", in either case and with comma or point: "NYM-J
// 3x1,5x2" gives 2, not 1.5. Reading stops at a slash, so "4x95/50" gives 95. A text without a
// size gives -1, which no real cross-section can be.
TEST(TerminalMaterial, CrossSectionOfACableText) {
    for (const auto& [cable, size] : std::vector<std::pair<std::string, double>>{{"NYM-J 5x2,5", 2.5},
                                                                                 {"5x2.5", 2.5},
                                                                                 {"NYY-J 4x95/50", 95},
                                                                                 {"NYM-J 3 X 1,5", 1.5},
                                                                                 {"NYM-J 3x1,5x2", 2},
                                                                                 {"NYM-J", -1},
                                                                                 {"", -1}})
        EXPECT_DOUBLE_EQ(OXVMATKL::GETDIMFROMCABLESTRING(cable), size) << cable;
}

TEST(TerminalMaterial, RowsGiveMaterialAndDesign) {
    // The second number of a row is the largest cross-section it serves, and the first row that is
    // large enough wins. So 1.5 falls to the row of 2.5, 6 to the row of 10, and 16 finds none.
    const OXVMATKL rules({{0, 2.5, OXVMATKL::KTYPESTANDARD, "4"}, {0, 10, OXVMATKL::KTYPESPECIAL, "Sonderklemme 10"}},
                         1015, 1017, 1014);
    OXATTDEF def = attDef(1030, "Klemme", true, false);
    def._XCMATDESCR = "Reihenklemme";
    const OXATTDEFS defs({def});
    struct Case {
        const char* cable;
        bool found;
        const char* material;
        const char* design;
    };
    // A standard row keeps the material of the attribute's definition and puts its own text into
    // the design. A special row puts its text in place of the material and leaves the design
    // empty. Without a matching row both stay empty.
    for (const Case& c :
         {Case{"NYM-J 5x1,5", true, "Reihenklemme", "4"}, Case{"NYM-J 5x6", true, "Sonderklemme 10", ""},
          Case{"NYM-J 5x16", false, "", ""}, Case{"NYM-J", false, "", ""}}) {
        // The definition has to be attached before SETMATDESCR runs, as the material
        // "Reihenklemme" comes from it.
        OXATTRIB a("1030", "");
        defs.SETATTDEF(a);
        EXPECT_EQ(rules.SETMATDESCR(a, c.cable), c.found) << c.cable;
        EXPECT_EQ(a._XUCARGO.first, c.material) << c.cable;
        EXPECT_EQ(a._XUCARGO.second, c.design) << c.cable;
    }
    // The limit belongs to its row: exactly 2.5 still finds the first one. A size above the last
    // limit gives a null pointer, so callers must check before they use the result.
    EXPECT_EQ(rules.GETDIMOBJECT(2.5)->_XCDIM, "4");
    EXPECT_EQ(rules.GETDIMOBJECT(10.5), nullptr);
}

// The key's parts stand between bars in fixed order: phase, circuit number, busbar. CTAG writes
// them back in full form, so "|L2|7|" without a busbar returns as "|L2|7||". An empty text is the
// failing case, with code -1 and an empty tag.
TEST(SymbolKey, ReadByPosition) {
    struct Case {
        const char* text;
        std::int16_t rc;
        const char* phase;
        int circuit;
        const char* busbar;
        const char* tag;
    };
    for (const Case& c :
         {Case{"|L1|3|SV1|", 0, "L1", 3, "SV1", "|L1|3|SV1|"}, Case{"|L2|7|", 0, "L2", 7, "", "|L2|7||"},
          Case{"||-1||", 0, "", -1, "", "||-1||"}, Case{"", -1, "", 0, "", ""}}) {
        const OXVEED key(c.text);
        EXPECT_EQ(key._XSIRC, c.rc) << c.text;
        EXPECT_EQ(key._XCPHASE, c.phase) << c.text;
        EXPECT_EQ(key._XISTRKRNR, c.circuit) << c.text;
        EXPECT_EQ(key._XCSS, c.busbar) << c.text;
        EXPECT_EQ(key.CTAG(), c.tag) << c.text;
    }
    // A key built without text is not the same as one read from an empty text: it gives a full tag
    // with circuit 0.
    EXPECT_EQ(OXVEED().CTAG(), "||0||");
    EXPECT_EQ(std::string(OXVEED::KSEP), "|");
}

// The text alternates between a line with the code and a line with its value. The list of codes,
// not the text, decides which attributes arise and in which order.
TEST(Attributes, CircuitTextForm) {
    auto defs = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{attDef(1000, "Stromkreis", false, true)});
    OXATTRIBS list(defs);
    list.READFROMUVDB({1070, 1000, 1075}, "1000\r\n3\r\n1070\r\n3F1\r\n9999\r\nx\r\n");
    ASSERT_EQ(list.count(), 3);
    // 1070 comes first although the text has 1000 first. 9999 was not asked for and is dropped;
    // 1075 was asked for but is not in the text, so it is written with an empty value.
    EXPECT_EQ(list.ATTS2UVDBSTRING(), "1070\r\n3F1\r\n1000\r\n3\r\n1075\r\n\r\n");
    EXPECT_EQ(list.GETATTRIB(1000)->_XOATTDEF->_XCATTDESCR, "Stromkreis");
    // No definition exists for 1070, so a placeholder with the code in its description stands in
    // and _XOATTDEF can still be followed.
    EXPECT_EQ(list.GETATTRIB(1070)->_XOATTDEF->_XCATTDESCR, "<<Undefiniertes Attribut : 1070>>");
    // The item index is the position in the list, counted from 1.
    EXPECT_EQ(list.GETATTRIB(1075)->_XSIITEMINDEX, 3);
    // A repeated code takes the next value of its tag.
    list.READFROMUVDB({1001, 1001}, "1001\r\nA\r\n1001\r\nB\r\n");
    EXPECT_EQ(list.SEEKATTRIBS(1001).size(), 2u);
    EXPECT_EQ(list.GETATTRIBBYINDEX(2)->_XCVALUE, "B");
    // The last two arguments are append and skip. 1001 is already there and is passed over, 1002
    // is added, so two attributes become three and the new one is at position 3.
    list.READFROMUVDB({1001, 1002}, "", true, true);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.SEEKATTRIB(1002), 3);
}

TEST(Attributes, CircuitTextFormRoundTripAndEdges) {
    auto defs = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{});
    OXATTRIBS list(defs);
    list.READFROMUVDB({1000, 1070}, "1000\r\n3\r\n1070\r\n3F1\r\n");
    const std::string text = list.ATTS2UVDBSTRING();
    EXPECT_EQ(text, "1000\r\n3\r\n1070\r\n3F1\r\n");
    // Reading the list's own output with the codes swapped moves each value along with its code,
    // which shows that values are found by tag and not by position.
    list.READFROMUVDB({1070, 1000}, text);
    EXPECT_EQ(list.ATTS2UVDBSTRING(), "1070\r\n3F1\r\n1000\r\n3\r\n");
    // A tag as the last line has no value.
    list.READFROMUVDB({1000, 1070}, "1000\r\n3\r\n1070");
    EXPECT_EQ(list.GETATTRIB(1070)->_XCVALUE, "");
    // Append keeps what is there; with skip a present code is not added again.
    list.READFROMUVDB({1000}, "1000\r\n5\r\n");
    list.READFROMUVDB({1000, 1001}, "1000\r\n6\r\n1001\r\nQ1\r\n", true);
    EXPECT_EQ(list.ATTS2UVDBSTRING(), "1000\r\n5\r\n1000\r\n6\r\n1001\r\nQ1\r\n");
    // Without the append argument a read replaces the list. This brings it back to the single 1000
    // with value 5, so the next call differs from the one above just in skip.
    list.READFROMUVDB({1000}, "1000\r\n5\r\n");
    list.READFROMUVDB({1000, 1001}, "1000\r\n6\r\n1001\r\nQ1\r\n", true, true);
    EXPECT_EQ(list.ATTS2UVDBSTRING(), "1000\r\n5\r\n1001\r\nQ1\r\n");
}

// The parameters are the symbol name, the key and then pairs of code and value. The first set ends
// in the code 1070 without a value; it is dropped, so both sets give one attribute.
TEST(Attributes, CadParameters) {
    auto defs = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{});
    for (const auto& p : std::vector<std::vector<std::string>>{{"\\Abgang\\LS1", "|L1|3|SV1|", "1000", "3", "1070"},
                                                               {"\\Abgang\\LS1", "|L1|3|SV1|", "1000", "3"}}) {
        OXATTRIBS list(defs);
        list.READFROMPARAMETERS(p);
        ASSERT_EQ(list.count(), 1) << p.size();
        EXPECT_EQ(list.GETATTRIB(1000)->_XCVALUE, "3");
        EXPECT_EQ(list._XOEED._XCSS, "SV1");
        // BUILDPARAMETERS writes the key from _XOEED as it stands now, so the changed phase
        // appears in the result. The symbol name is not part of what it returns, which starts with
        // the key.
        list._XOEED._XCPHASE = "L2";
        EXPECT_EQ(list.BUILDPARAMETERS(), (std::vector<std::string>{"|L2|3|SV1|", "1000", "3"}));
    }
}

// Two blocks; the second is cut off by the end of the file.
std::string masFixture(const std::string& longValue) {
    // A block is a header, the symbol, the position "x,y", the key and then "#code" lines each
    // followed by a value, up to "**END". The blanks around the first symbol and the missing comma
    // in the second position are intended; MassFileBlocks checks both.
    return "HEADER 1\r\n \\Abgang\\LS1 \r\n1250.5,300\r\n|L1|7|SV1|\r\n"
           "#1000\r\n7\r\n#1030\r\n" +
           longValue +
           "\r\n**END\r\n"
           "HEADER 2\r\n\\Abgang\\LS3\r\n1400\r\n|L1L2L3|8|SV1|\r\n#1031\r\nQ1\r\n#1032";
}

class Settings : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        // The settings look for a project copy of "OXV.INI" in this folder, the same one
        // writeProjectCopy writes to. Without this call such a copy would not be found.
        app::appObject()->_XODEFAULTS->TPXSET(proj);
    }
    // The project's copy of "OXV.INI" under the name the settings file resolves.
    void writeProjectCopy(const std::string& text) {
        // The suffix for the program version goes behind the whole name, after ".INI".
        const std::string name = "OXV.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING());
        lang_test::writeAll(stdfs::path(proj) / name, text);
    }
    std::string attribsKey(const std::string& file, const char* key) {
        return profile::getString(file, "Attribs", key, "<none>");
    }
};

TEST_F(Settings, MassFileBlocks) {
    OXVSETTINGS settings;
    // Names the attribute that holds the circuit number. CSTRKRNR therefore returns the value of
    // "#1000", which is "7" in the first block.
    settings._XSISTRKRDEFAULT = 1000;
    auto defs = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{});
    OXATTRIBS list(defs);
    // A line of 121 characters.
    std::istringstream in(masFixture(std::string(120, 'A') + "R"));
    // Each call reads one block from where the stream stands, so the calls below depend on their
    // order.
    ASSERT_TRUE(list.READFROMMASFILE(in, settings));
    // The blanks around the symbol in the file are gone.
    EXPECT_EQ(list.CSYMBOL(), "\\Abgang\\LS1");
    EXPECT_EQ(list.CEED(), "|L1|7|SV1|");
    EXPECT_DOUBLE_EQ(list._XFX, 1250.5);
    EXPECT_EQ(list.CSTRKRNR(), "7");
    ASSERT_EQ(list.count(), 2);
    // The line beyond 120 characters loses its rest; it is not the next line.
    EXPECT_EQ(list.GETATTRIB(1030)->_XCVALUE, std::string(120, 'A'));

    ASSERT_TRUE(list.READFROMMASFILE(in, settings));
    EXPECT_EQ(list.CSYMBOL(), "\\Abgang\\LS3");
    // The position "1400" has no comma and gives 0; the 1250.5 of the block before does not
    // remain.
    EXPECT_DOUBLE_EQ(list._XFX, 0);
    EXPECT_EQ(list.CSTRKRNR(), "7");  // kept: the block has no circuit attribute
    ASSERT_EQ(list.count(), 1);       // the tag cut off by the end is dropped
    EXPECT_EQ(list.GETATTRIB(1031)->_XCVALUE, "Q1");
    // The second block ran to the end of the stream. A further read finds nothing and returns
    // false, which is how a caller's loop ends.
    EXPECT_FALSE(list.READFROMMASFILE(in, settings));
}

// A mass file's tag names its attribute by number; one no code can hold (a
// damaged file) names none.
TEST(AttributeTag, ItsCodeOrNoneBeyondTheRange) {
    // Blanks around the number do not matter. Text and numbers too large in either direction give
    // 0 rather than a wrapped value that could match a real code.
    const struct {
        const char* tag;
        int code;
    } cases[] = {{"1030", 1030},      {" 12 ", 12},
                 {"abc", 0},          {"99999999999", 0},
                 {"-99999999999", 0}, {"15555555555555555555555555555555555555555555555555555555550", 0}};
    for (const auto& c : cases) EXPECT_EQ(OXATTRIB(c.tag, "")._XSIATTCODE, c.code) << c.tag;
}

TEST_F(Settings, ReadFromTheMasterData) {
    // No project copy is written here, so the master data's file is the one in force.
    writeOxvIni(
        "[Symbols]\r\nSymL2=\\Phasen\\L2\r\n[Links]\r\nPagePrefix=Blatt\r\n"
        "[Attribs]\r\nAdjustPhase=0\r\n[UVMan]\r\nSLIDEOFFSET=5\r\n");
    OXVSETTINGS s;
    EXPECT_EQ(s._XCPAGEPREFIX, "Blatt");
    // Keys missing from the file take their defaults: dynamic links off, the adjusting of BMKZ on,
    // the slide factor 1. A phase without a symbol entry gives an empty name.
    EXPECT_FALSE(s._XLDYNAMICLINKS);
    EXPECT_FALSE(s._XLADJUSTPHASE);
    EXPECT_TRUE(s._XLADJUSTBMKZ);
    EXPECT_DOUBLE_EQ(s._XFSLIDEFACTOR, 1.0);
    EXPECT_EQ(s._XISLIDEOFFSET, 5);
    EXPECT_EQ(s.GETPHASENSYM("L2"), "\\Phasen\\L2");
    EXPECT_EQ(s.GETPHASENSYM("L1L2L3"), "");
    s._XLADJUSTBMKZ = false;
    EXPECT_TRUE(s.MAKEPERSISTENT());
    // A new object reads the file again, so this checks what was saved and not what s still holds.
    EXPECT_FALSE(OXVSETTINGS()._XLADJUSTBMKZ);
}

TEST_F(Settings, TheProjectCopyWins) {
    // Both files have the keys STRKRDEFAULT and 16 with different values, so each result shows
    // which file it came from: 1000 from the project, "2,5" from the master data.
    writeOxvIni("[Attribs]\r\nSTRKRDEFAULT=1\r\n[LQINTERN]\r\n16=2,5\r\n");
    writeProjectCopy(
        "[Attribs]\r\nSTRKRDEFAULT=1000\r\nKLEMMENBEZ=3\r\nGROUPSEP=.\r\nSTEUERKLEMMENPREFIX=X\r\n"
        "AdjustKlemmen=0\r\nAdjustSKlemmen=ja\r\n"
        "[Symbols]\r\nINSMINX=40\r\nINSMAXX=380\r\nSymL1=\\P\\L1\r\nSymL3=\\P\\L3\r\n"
        "InsRahmenX=12\r\nReserveZiel=Reserve\r\n"
        "[Links]\r\nDynamic=1\r\n[UVMan]\r\nSLIDEFACTOR=3\r\n"
        "[FrontPage]\r\nSym=\\Deckblatt\r\nTextInsY=250\r\n"
        "[LQINTERN]\r\n16=4\r\n");
    OXVSETTINGS s;
    // rfind from position 0 returns 0 just when the path begins with the project folder.
    EXPECT_EQ(s.file().rfind(proj, 0), 0u) << s.file();
    EXPECT_EQ(s._XSISTRKRDEFAULT, 1000);
    EXPECT_EQ(s._XSIKLEMMENBEZ, OXVSETTINGS::KKLEMMENBEZ_SIMPLE);
    EXPECT_EQ(s._XCGROUPSEP, ".");
    EXPECT_EQ(s._XCSTEUERKLEMMENPREFIX, "X");
    EXPECT_EQ(s._XSIMINX, 40);
    EXPECT_EQ(s._XSIMAXX, 380);
    EXPECT_EQ(s._XSIINSRAHMENX, 12);
    EXPECT_EQ(s._XCRESERVEDESCR, "Reserve");
    EXPECT_TRUE(s._XLDYNAMICLINKS);
    EXPECT_DOUBLE_EQ(s._XFSLIDEFACTOR, 3.0);
    EXPECT_EQ(s._XCFRONTPAGESYM, "\\Deckblatt");
    EXPECT_EQ(s._XSIINSFRONTPAGETEXTY, 250);
    EXPECT_EQ(s.GETPHASENSYM("L1"), "\\P\\L1");
    EXPECT_EQ(s.GETPHASENSYM("L3"), "\\P\\L3");
    EXPECT_EQ(s.GETPHASENSYM(""), "");
    // Flags: missing reads true and is written as 1; 0 stays; a word is false.
    EXPECT_TRUE(s._XLADJUSTPHASE);
    EXPECT_FALSE(s._XLADJUSTKLEMMEN);
    EXPECT_FALSE(s._XLADJUSTSKLEMMEN);
    // Reading the settings changes the file. The missing AdjustPhase was added as "1", and the
    // word "ja" in AdjustSKlemmen was replaced by "0".
    EXPECT_EQ(attribsKey(s.file(), "AdjustPhase"), "1");
    EXPECT_EQ(attribsKey(s.file(), "AdjustKlemmen"), "0");
    EXPECT_EQ(attribsKey(s.file(), "AdjustSKlemmen"), "0");
    // The internal cross-section always from the master data's file.
    EXPECT_EQ(s.GETLQINTERN("16"), "2,5");
    EXPECT_EQ(s.GETLQINTERN("25"), "");
    // A second object sees what the first wrote.
    s._XLADJUSTBMKZ = false;
    EXPECT_TRUE(s.MAKEPERSISTENT());
    EXPECT_FALSE(OXVSETTINGS()._XLADJUSTBMKZ);
}

TEST_F(Settings, SlideFactorIsAtLeastOne) {
    // Factors of 0, below 0 or missing become 1, larger ones stay. The settings are read when the
    // object is built, so every case writes the file first and then takes a new object.
    for (const auto& [text, factor] : std::vector<std::pair<std::string, double>>{
             {"SLIDEFACTOR=0\r\n", 1.0}, {"SLIDEFACTOR=-2\r\n", 1.0}, {"", 1.0}, {"SLIDEFACTOR=3\r\n", 3.0}}) {
        writeOxvIni("[UVMan]\r\n" + text);
        EXPECT_DOUBLE_EQ(OXVSETTINGS()._XFSLIDEFACTOR, factor) << text;
    }
}

TEST_F(Settings, TerminalRowsFromTheFile) {
    writeOxvIni(
        "[KLEMMEN]\r\nCABLE_ATTCODE=1015\r\nSCABLE_ATTCODE=1017\r\nSKL_ATTCODE=1014\r\nHowMany=2\r\n"
        "DIM1Val=2.5\r\nDIM1Type=1\r\nDIM1Dim=4\r\nDIM2Val=10\r\nDIM2Type=2\r\nDIM2Dim=Sonderklemme 10\r\n");
    // Built without arguments, the rules come from the settings file: HowMany rows, each from the
    // keys "DIM<n>Val", "DIM<n>Type" and "DIM<n>Dim" with n from 1.
    const OXVMATKL rules;
    EXPECT_EQ(rules._XSICABLEATT, 1015);
    EXPECT_EQ(rules._XSISCABLEATT, 1017);
    EXPECT_EQ(rules._XSISKLATT, 1014);
    ASSERT_EQ(rules.rows().size(), 2u);
    EXPECT_DOUBLE_EQ(rules.rows()[0]->_XFVAL, 2.5);
    EXPECT_EQ(rules.rows()[1]->_XSITYPE, OXVMATKL::KTYPESPECIAL);
    // 6 is above the first row's 2.5 and within the second row's 10.
    EXPECT_EQ(rules.GETDIMOBJECT(6)->_XCDIM, "Sonderklemme 10");
}

TEST_F(Settings, AttributeDefinitionsFromTheTable) {
    writeAttDefs({});
    EXPECT_EQ(OXATTDEFS().IHOWMANY(), 0);

    // Code 1000 occurs twice on purpose. Both rows are kept, so the count is 4; a search by code
    // finds the first, and the second can be had by its index.
    writeAttDefs({{1000, "  Stromkreis", true},
                  {1070, "BMK", false},
                  {1000, "Stromkreis zwei", true},
                  {1030, "Klemme", true, true, false, true, "Reihenklemme  ", 2}});
    const OXATTDEFS defs;
    ASSERT_EQ(defs._XSIRC, 0);
    ASSERT_EQ(defs.IHOWMANY(), 4);
    EXPECT_EQ(defs.SEEKATTDEF(1000)->_XCATTDESCR, "Stromkreis");
    EXPECT_EQ(defs.GETATTDEFBYINDEX(3)->_XCATTDESCR, "Stromkreis zwei");
    // The 12 characters of the word and 48 blanks make the full 60 of the field. The material text
    // is not trimmed, unlike the description, whose leading blanks are gone. A comparison has to
    // allow for that.
    EXPECT_EQ(defs.GETATTDEFBYINDEX(4)->_XCMATDESCR, "Reihenklemme" + std::string(48, ' '));  // as stored
    EXPECT_EQ(defs.GETATTDEFBYINDEX(4)->_XSIMATMETHOD, 2);
    // Indexes count from 1, and one past the end gives a null pointer.
    EXPECT_EQ(defs.GETATTDEFBYINDEX(5), nullptr);
    OXATTRIB a("1000", "3");
    defs.SETATTDEF(a);
    // The attribute points to the very object in the list, not to a copy of it.
    EXPECT_EQ(a._XOATTDEF, defs.GETATTDEFBYINDEX(1));
    OXATTRIB b("1234", "");
    defs.SETATTDEF(b);
    ASSERT_NE(b._XOATTDEF, nullptr);
    EXPECT_EQ(b._XOATTDEF->_XCATTDESCR, "<<Undefiniertes Attribut : 1234>>");
    // The placeholder counts as displayed and as material, so an attribute with an unknown code is
    // not dropped for want of a definition; the remaining flags are off.
    EXPECT_TRUE(b._XOATTDEF->_XLINTERDSP && b._XOATTDEF->_XLGENDSP && b._XOATTDEF->_XLMATERIAL);
    EXPECT_FALSE(b._XOATTDEF->_XLVISIBLE || b._XOATTDEF->_XLINPDEF || b._XOATTDEF->_XLAUTOOVWR);
    EXPECT_EQ(b._XOATTDEF->_XSIMATMETHOD, 0);
    EXPECT_EQ(defs.IHOWMANY(), 4);  // the placeholder is not listed

    gui::Dialog dlg(nullptr, testResource("100 LISTBOX LBDEFS \"\" 2 2 170 140 NOTIFY VSCROLL\n"));
    auto& lb = dlg.get<gui::ListBox>("LBDEFS");
    struct Case {
        bool filter, visible;
        std::vector<std::string> texts;
    };
    // With the filter off the visible argument has no effect and all four rows appear. With it on,
    // just the definitions whose flag equals the argument do. The same list box serves all cases,
    // so it must be emptied on each call.
    for (const Case& c : {Case{false, false, {"Stromkreis", "BMK", "Stromkreis zwei", "Klemme"}},
                          Case{true, false, {"BMK"}}, Case{true, true, {"Stromkreis", "Stromkreis zwei", "Klemme"}}}) {
        EXPECT_TRUE(defs.ATTDEFS2LB(lb, c.filter, c.visible));
        std::vector<std::string> texts;
        for (int i = 1; i <= lb.itemCount(); ++i) texts.push_back(lb.itemText(i));
        EXPECT_EQ(texts, c.texts) << c.filter << c.visible;
    }
}

TEST_F(Settings, MissingDefinitionTableAsksAndGivesUp) {
    const std::string dir = app::appObject()->_XODEFAULTS->TPXGETV_DB();
    stdfs::remove(dir + "/OXATTS.DBF");
    // The answer is queued beforehand because the constructor itself shows the question. No ends
    // the attempts, leaving -1 in _XSIRC; one box in total shows that it is not asked again.
    drv::queueAnswer(gui::IDNO);
    const OXATTDEFS defs;
    EXPECT_EQ(defs._XSIRC, -1);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("OXATTS.DBF"), std::string::npos);
    EXPECT_NE(drv::shownBoxes()[0].text.find("Wiederholen ?"), std::string::npos);
}

// Rows of a table through python3-dbfread: "SORTNR|MATERIAL|PCODE|AUSF|MENGE".
std::vector<std::string> readRows(const std::string& table) {
    // Another reader checks the file, so a mistake shared by the program's own writing and reading
    // would show. An empty PCODE may arrive as None and is printed as empty text, and %g prints a
    // quantity of 3.00 as "3".
    std::vector<std::string> out = readback::pythonLines(
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1]):\n"
        "  print('%s|%s|%s|%s|%g' % (r['SORTNR'], r['MATERIAL'], r['PCODE'] or '', r['AUSF'], "
        "r['MENGE']))\n",
        {table}, false);
    return out;
}

TEST_F(Settings, BillOfMaterialsRows) {
    // The four definitions differ in their material method, so that one list takes several ways to
    // a quantity and a design.
    OXATTDEF schuetz = attDef(1040, "Schütz", true, false);
    schuetz._XLMATERIAL = true;
    schuetz._XCMATDESCR = "Schütz";
    schuetz._XSIMATMETHOD = 1;
    OXATTDEF rail = attDef(1041, "Hutschiene", true, false);
    rail._XLMATERIAL = true;
    rail._XCMATDESCR = "Hutschiene";
    rail._XSIMATMETHOD = 3;
    OXATTDEF terminal = attDef(1030, "Klemme", true, false);
    terminal._XLMATERIAL = true;
    terminal._XCMATDESCR = "Reihenklemme";
    terminal._XSIMATMETHOD = 2;
    OXATTDEF control = attDef(1014, "Steuerklemme", true, false);
    control._XLMATERIAL = true;
    control._XCMATDESCR = "Steuerklemme";
    auto defs = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{schuetz, rail, terminal, control});
    const OXVMATKL rules({{0, 2.5, OXVMATKL::KTYPESTANDARD, "4"}, {0, 10, OXVMATKL::KTYPESTANDARD, "10"}}, 1015, 1017,
                         1014);
    OXATTRIBS list(defs);
    // The cables decide the terminals. 1015 holds "5x6", size 6, so the terminal 1030 gets design
    // "10"; 1017 holds "4x0,8", size 0.8, so the control terminal 1014 gets "4". Their own values
    // X1 and X2 do not appear in the rows. The two equal CT25 are added up to one row with
    // quantity 2.
    list.READFROMUVDB({1040, 1040, 1041, 1015, 1017, 1030, 1014},
                      "1040\r\nCT25\r\n1040\r\nCT25\r\n1041\r\nTS35\r\n1015\r\nNYM-J 5x6\r\n1017\r\nJY-ST 4x0,8\r\n"
                      "1030\r\nX1\r\n1014\r\nX2\r\n");

    const std::string file = proj + "/OXSTKL.DBF";
    {
        // The server lives just inside this block, so it is gone before the Python process opens
        // the same file.
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(results::RECREATEINTERMEDIATEDBF(file, results::stklLayout(), {proj + "/OXSTKL.IX1"}, db));
        ASSERT_TRUE(db->createIndex(proj + "/OXSTKL.IX1", results::kStklIndexKey));
        results::OXSTKLTABLE table(*db);
        EXPECT_TRUE(list.WRITE2STKL(table, rules, 128));
        ASSERT_TRUE(db->commit());
    }
    auto rows = readRows(file);
    // Sorting keeps the comparison independent of the order in which the rows were stored.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"0004|Hutschiene||TS35|3", "0004|Reihenklemme||10|1",
                                              "0004|Schütz||CT25|2", "0004|Steuerklemme||4|1"}));

    // The quantity records of the pieces.
    dbf::Table q;
    ASSERT_TRUE(q.create(proj + "/MASS.DBF",
                         {{"DWG", 'C', 20, 0},
                          {"BLOCK", 'C', 10, 0},
                          {"BEZ_VERT", 'C', 20, 0},
                          {"STRKRNR", 'C', 10, 0},
                          {"KURZTEXT1", 'C', 60, 0},
                          {"KURZTEXT2", 'C', 60, 0},
                          {"MENGE", 'N', 10, 2},
                          {"EINHEIT", 'C', 4, 0},
                          {"ID", 'C', 10, 0}},
                         dbf::Share::Exclusive));
    // The table was created for exclusive use and has to be closed before OOPEN_DBF can open it
    // again.
    q.close();
    OXVSETTINGS settings;
    // The circuit number written below comes from this attribute, 1000.
    settings._XSISTRKRDEFAULT = 1000;
    OXATTRIBS block(defs);
    std::istringstream in(
        "H\r\n\\Abgang\\LS1\r\n10,20\r\n|L1|7|SV1|\r\n#1000\r\n7\r\n#1040\r\nCT25\r\n#1041\r\nTS35\r\n"
        "**END\r\n");
    ASSERT_TRUE(block.READFROMMASFILE(in, settings));
    app::OXDBSERVERPTR mass;
    ASSERT_TRUE(app::OOPEN_DBF(proj + "/MASS.DBF", "", false, mass, true));
    EXPECT_TRUE(block.WRITEMASSDB(*mass, "SCH-0001"));
    // One record arises from three attributes: the CT25 of 1040. Neither the circuit number nor
    // the rail 1041 gets a record of its own here.
    ASSERT_EQ(mass->lastRec(), 1u);
    mass->goTop();
    EXPECT_EQ(mass->getString("DWG", true), "SCH-0001");
    EXPECT_EQ(mass->getString("BLOCK", true), "OXV");
    EXPECT_EQ(mass->getString("BEZ_VERT", true), "<ohne>");
    // The circuit "7" is filled with zeros to three digits.
    EXPECT_EQ(mass->getString("STRKRNR", true), "007");
    EXPECT_EQ(mass->getString("KURZTEXT1", true), "Schütz");
    EXPECT_EQ(mass->getString("KURZTEXT2", true), "CT25");
    EXPECT_DOUBLE_EQ(mass->getNumber("MENGE"), 1);
    EXPECT_EQ(mass->getString("EINHEIT", true), "St");
    EXPECT_EQ(mass->getString("ID", true), "OXV");
}

TEST_F(Settings, AttributesInAListView) {
    OXATTDEF shown = attDef(1000, "Stromkreis", true, false);
    shown._XLGENDSP = true;
    OXATTDEF hidden = attDef(1001, "Intern", false, false);
    OXATTDEF interactive = attDef(1002, "Ziel", true, false);
    auto defs = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{shown, hidden, interactive});
    OXATTRIBS list(defs);
    // 1001 stands first in the list but is not displayed, so positions in the list and rows in the
    // view differ.
    list.READFROMUVDB({1001, 1000, 1002}, "1000\r\n3\r\n1001\r\nx\r\n1002\r\nM1\r\n");

    gui::Dialog dlg(nullptr, testResource("100 LISTVIEW LVATTS \"\" 2 2 266 130 GRIDLINES NOSORTHEADER\n"));
    auto& lv = dlg.adopt<app::OXLV>("LVATTS");
    // SETUPLV creates the two columns that the rows are later read by, so it comes before ATTS2LV.
    // It returns the list itself, which allows calls to be chained.
    EXPECT_EQ(&list.SETUPLV(lv), &list);
    ASSERT_EQ(lv.columnCount(), 2);
    EXPECT_EQ(lv.column(1).caption, "Attribut");
    EXPECT_EQ(lv.column(2).caption, "Wert");
    EXPECT_EQ(lv.column(2).alignment, 1);

    struct Case {
        bool generatedOnly;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{false, {"Stromkreis=3", "Ziel=M1"}}, Case{true, {"Stromkreis=3"}}}) {
        EXPECT_TRUE(list.ATTS2LV(lv, true, c.generatedOnly));
        std::vector<std::string> rows;
        for (int i = 1; i <= lv.itemCount(); ++i) rows.push_back(lv.text(i, "ATTDESCR") + "=" + lv.text(i, "ATTVAL"));
        EXPECT_EQ(rows, c.rows) << c.generatedOnly;
        EXPECT_EQ(lv.currentItemNo(), 1);
    }
    // The last case left one row in the view; this call with the default arguments brings back
    // both.
    list.ATTS2LV(lv);
    // Filling the view sets the item index to the row: 1002 is third in the list but stands in row
    // 2.
    EXPECT_EQ(list.GETATTRIB(1002)->_XSIITEMINDEX, 2);
    const auto* item = lv.itemRef(2);
    ASSERT_NE(item, nullptr);
    // The cell carries the shared pointer to the attribute, so a selected row leads back to the
    // object itself. The any_cast must name exactly this pointer type, or it throws.
    EXPECT_EQ(std::any_cast<OXATTRIBPTR>(*item->columnValue("ATTDESCR")), list.GETATTRIB(1002));
    list.ATTS2LV(lv, false);
    // With false as the second argument no row is selected after filling, and the current item is
    // 0 instead of 1.
    EXPECT_EQ(lv.currentItemNo(), 0);
}

TEST(Attributes, TheCrossReferenceMethod) {
    auto defs = std::make_shared<OXATTDEFS>(
        std::vector<OXATTDEF>{attDef(1079, "", true, false), attDef(1082, "", true, false),
                              attDef(1083, "", true, false), attDef(1132, "", true, false)});
    OXATTRIBS list(defs);
    // Just 1000 has a value in the text. The other codes are created empty for the method to fill.
    list.READFROMUVDB({1000, 1079, 1080, 1082, 1083, 1132, 1133}, "1000\r\n5\r\n");
    OXAUTOATTSERVER::Values v;
    v.busbar = "SS 1";
    v.targetBusbar = "SS 2";
    v.pageTo = "4";
    v.page = "2";
    v.lastPage = "6";
    OXAUTOATTSERVER context(v, &list, nullptr, nullptr);
    OXAUTOATTMETHODLINKS method(context);
    // The constructor decides whether the method applies, by the attributes in the list; INVOKE
    // then writes into that same list through the context's pointer.
    EXPECT_TRUE(method._XLINVOKE);
    EXPECT_TRUE(method.INVOKE());
    // 1079 takes the target busbar and 1080 the busbar itself. The target page "4" is written as "
    // 4" with a leading blank, while the page and the last page stay as they are. 1082 gets no
    // value from what is set here, and 1000 keeps its 5.
    EXPECT_EQ(list.ATTS2UVDBSTRING(),
              "1000\r\n5\r\n1079\r\nSS 2\r\n1080\r\nSS 1\r\n1082\r\n\r\n1083\r\n 4\r\n1132\r\n2\r\n1133\r\n6\r\n");
    OXATTRIBS none(std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{attDef(1000, "", false, false)}));
    none.READFROMUVDB({1000}, "");
    OXAUTOATTSERVER idle(v, &none, nullptr, nullptr);
    // A list without cross-reference attributes gives the method nothing to do.
    EXPECT_FALSE(OXAUTOATTMETHODLINKS(idle)._XLINVOKE);
}

TEST(Symbols, NameRelativeToTheModeFolder) {
    // The library folder and the extension are cut off, and the rest is written with backslashes
    // and one in front.
    EXPECT_EQ(OXVSYMBOLNAME("1P", "/data/1P/Abgang/LS1.DWG", "/data/1P")._XCSYMBOLNAME, "\\Abgang\\LS1");
    // Upper and lower case, mixed separators and a closing slash on the folder make no difference.
    EXPECT_EQ(OXVSYMBOLNAME("1P", "/data/1p\\Abgang\\LS1.dwg", "/data/1P/")._XCSYMBOLNAME, "\\Abgang\\LS1");
    EXPECT_EQ(OXVSYMBOLNAME("1P", "LS1.DWG", "/data/1P")._XCSYMBOLNAME, "\\LS1");
    // A file outside the library folder keeps every folder of its path; cut
    // by the folder's length it would name another symbol ("\\ang\\LS1").
    EXPECT_EQ(OXVSYMBOLNAME("1P", "/other/Abgang/LS1.DWG", "/data/1P")._XCSYMBOLNAME, "\\other\\Abgang\\LS1");
    // A folder that only begins like the library's is outside it too.
    EXPECT_EQ(OXVSYMBOLNAME("1P", "/data/1PX/LS1.DWG", "/data/1P")._XCSYMBOLNAME, "\\data\\1PX\\LS1");
}

TEST_F(Settings, TheBuiltInKeepsNoHistoryAndKnowsNoSymbol) {
    // A null pointer puts the built-in data source in force, which the calls below then reach
    // through schematicData().
    setSchematicData(nullptr);
    auto data = schematicData().makeSymbolData("1P");
    EXPECT_EQ(data->_XSIRC, 0);
    EXPECT_EQ(data->GETSYMBOLDATA("\\Abgang\\LS1"), nullptr);
    EXPECT_FALSE(schematicData().makeAttVals()->STOREATTRIB(OXATTRIB("1000", "3")));
    EXPECT_EQ(schematicData().makeAttDefs()->IHOWMANY(), 0);
    EXPECT_TRUE(schematicData().makeTerminalRules()->rows().empty());
    OXAUTOATTSERVER context({}, nullptr, nullptr, nullptr);
    // An unknown method name gives a null pointer, so the caller has to check. The method for the
    // links can be made even from a context without an attribute list.
    EXPECT_EQ(schematicData().makeAutoAttMethod("OXAUTOATTMETHODKLEMMEN", context), nullptr);
    EXPECT_NE(schematicData().makeAutoAttMethod("OXAUTOATTMETHODLINKS", context), nullptr);
}

}  // namespace
