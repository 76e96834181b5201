// The symbol manager in the running program: the CAD side opens it with
// service 701, the short text of a symbol of the demo's user library (the
// library a user may edit, beside the protected demo library) is changed,
// "Ende" answers "TERMINATE"; the next opening starts where the last one ended.
#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/symbollibrarycases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using List = std::vector<std::string>;
using namespace symbollibrarycase;

std::string storedText(const std::string& table, const std::string& oz) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return "<no table>";
    for (t.goTop(); !t.eof(); t.skip())
        if (t.getString("OZ").rfind(oz, 0) == 0) {
            std::string d = t.getString("DESCR");
            d.erase(d.find_last_not_of(' ') + 1);
            return d;
        }
    return "<no record>";
}

TEST(SymbolManager, Service701EditsTheUserLibraryAndRemembersTheGroup) {
    Program p("symbolmanager");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The project works on the user library: the manager starts there and
    // remembers the group within it.
    p.setScript(std::string(kChooseDemo) + chooseLibraryScript(kUserLibrary) +
                "dialog SYMMANDIALOG\n"
                "  set TVOBS 0030101\n"
                "  set LVSYMS Wandleuchte\n"
                "  set TABPROP SYMAN_SYM\n"
                "  set SLEDESCR \"Wandleuchte rund\"\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_NO_FATAL_FAILURE(chooseLibrary(p, "003"));

    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(701)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    const std::string table = p.layout().data() + "/METADATA/OXSL.DBF";
    EXPECT_EQ(storedText(table, "00301010002"), "Wandleuchte rund") << dump(p);
    EXPECT_EQ(storedText(table, "00201010002"), "Einbauleuchte") << "the protected library" << dump(p);

    // The next opening starts on the group it ended on, with its first symbol.
    p.setScript(
        "dialog SYMMANDIALOG\n"
        "  show TVOBS\n"
        "  show LVSYMS\n"
        "  show SLEBLOCK\n"
        "  press PBCLOSE\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(701)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    std::string rows, cell;
    for (const auto& c : p.shown("control")) {
        if (c.size() > 3 && c[2] == "LVSYMS") rows = c[3];
        if (c.size() > 3 && c[2] == "SLEBLOCK") cell = c[3];
    }
    EXPECT_NE(rows.find("Wandleuchte rund"), std::string::npos) << rows << dump(p);
    EXPECT_EQ(cell, "PL1") << "the group's first symbol" << dump(p);
    EXPECT_EQ(classes(p), (List{"OXISETTINGSDIALOG", "SYMMANDIALOG", "SYMMANDIALOG"})) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

std::string storedField(const std::string& table, const std::string& oz, const std::string& field) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return "<no table>";
    for (t.goTop(); !t.eof(); t.skip())
        if (t.getString("OZ").rfind(oz, 0) == 0) return t.getString(field, true);
    return "<no record>";
}

// "Edit ..." on the symbol page opens the 3D body dialog; its OK body and
// clearance are saved with the symbol.
TEST(SymbolManager, EditOpensTheBodyDialogAndSaveKeepsItsBody) {
    Program p("symbolbody");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + chooseLibraryScript(kUserLibrary) +
                "dialog SYMMANDIALOG\n"
                "  set TVOBS 0030101\n"
                "  set LVSYMS Wandleuchte\n"
                "  set TABPROP SYMAN_SYM\n"
                "  press PBEDIT\n"
                "  show SLETYPE\n"
                "  show SLESIZE\n"
                "  press PBSAVE\n"
                "  press PBCLOSE\n"
                "dialog OXSYMVISDIALOG\n"
                "  set CBTYPE Quader\n"
                "  set SLEX 0.6\n"
                "  set SLEY 0.4\n"
                "  set SLEZ 0.1\n"
                "  check CBCLEAR1 1\n"
                "  set SLEC1SIZEX 1\n"
                "  set SLEC1SIZEY 1\n"
                "  set SLEC1SIZEZ 2.5\n"
                "  show CBCLEARLOCAL\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_NO_FATAL_FAILURE(chooseLibrary(p, "003"));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(701)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    EXPECT_EQ(classes(p), (List{"OXISETTINGSDIALOG", "SYMMANDIALOG", "OXSYMVISDIALOG"})) << dump(p);
    std::string type, size, local;
    for (const auto& c : p.shown("control")) {
        if (c.size() > 3 && c[2] == "SLETYPE") type = c[3];
        if (c.size() > 3 && c[2] == "SLESIZE") size = c[3];
        if (c.size() > 2 && c[2] == "CBCLEARLOCAL") local = c.back();
    }
    EXPECT_EQ(type, "Quader") << dump(p);
    EXPECT_EQ(size, "0.600 x 0.400 x 0.100") << dump(p);
    EXPECT_EQ(local, "hidden") << dump(p);
    const std::string table = p.layout().data() + "/METADATA/OXSL.DBF";
    EXPECT_EQ(storedField(table, "00301010002", "VIS"), "CU;0.600;0.400;0.100;1;0.000;0.000;0") << dump(p);
    EXPECT_EQ(storedField(table, "00301010002", "CLEAR1"), "1;0;0;0;1;1;2.5") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The US edition's 3D body dialog works in feet and inches: its size
// labels say so, and the symbol page's summary of a body sized from its
// symbol gives the height in feet and inches too.
TEST(SymbolManager, UsBodyDialogIsInFeetAndInches) {
    Program p("symbolbody-us", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + chooseLibraryScript(kUserLibraryEnglish) +
                "dialog SYMMANDIALOG\n"
                "  set TVOBS 0030101\n"
                "  set LVSYMS \"Wall light\"\n"
                "  set TABPROP SYMAN_SYM\n"
                "  press PBEDIT\n"
                "  show SLESIZE\n"
                "  press PBCLOSE\n"
                "dialog OXSYMVISDIALOG\n"
                "  set CBTYPE Cuboid\n"
                "  show FTX\n"
                "  show FTY\n"
                "  show FTZ\n"
                "  check CBBOUNDINGBOX 1\n"
                "  set SLEZ 1:6\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_NO_FATAL_FAILURE(chooseLibrary(p, "003"));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(701)) << dump(p);
    EXPECT_EQ(classes(p), (List{"OXISETTINGSDIALOG", "SYMMANDIALOG", "OXSYMVISDIALOG"})) << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shown[c[2]] = unescape(c[3]);
    EXPECT_EQ(shown["FTX"], "X [ft:in]:") << dump(p);
    EXPECT_EQ(shown["FTY"], "Y [ft:in]:") << dump(p);
    EXPECT_EQ(shown["FTZ"], "Z [ft:in]:") << dump(p);
    EXPECT_EQ(shown["SLESIZE"], "x,y: from symbol, z:1:6") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The paste dialog as a user meets it: the symbol manager's group page
// defines the layers of a group of the user library; in the layer explorer
// the group's layer is copied and pasted, and the proposed OZ lies in the
// demo library's protected layer group: the dialog refuses it and stays
// until cancelled; nothing is inserted.
// The symbol manager is a service of the CAD side, which every edition serves.
class SymbolManagerPasteIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, SymbolManagerPasteIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(SymbolManagerPasteIn, PasteDialogRefusesAProtectedTarget) {
    Program p(editionRun("symbolpaste", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                chooseLibraryScript(GetParam() == "DE" ? kUserLibrary : kUserLibraryEnglish) +
                "dialog SYMMANDIALOG\n"
                "  set TVOBS 0030101\n"
                "  set TABPROP SYMAN_GROUP\n"
                "  press PBSTRUCTLAYER\n"
                "  press PBCLOSE\n"
                "dialog OSYSTEMDIALOG\n"
                "  show TVOSYSTEM\n"
                "  show PBCOPY\n"
                "  press PBCOPY\n"
                "  press PBPASTE\n"
                "  press PBCANCEL\n"
                "dialog OSYSTEMPASTEDIALOG\n"
                "  show SLEOZ\n"
                "  press PBOK\n"
                "  show ERRMSG\n"
                "  press PBCANCEL\n");
    const std::string table = p.layout().data() + "/METADATA/OXSLGR.DBF";
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_NO_FATAL_FAILURE(chooseLibrary(p, "003"));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(701)) << dump(p);
    (void)p.cad().readAnswer();
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "OSYSTEMPASTEDIALOG") shown[c[2]] = unescape(c[3]);
    EXPECT_EQ(shown["ERRMSG"], p.uiText("Diese Ordnungszahl ist schreibgeschützt.")) << dump(p);
    EXPECT_FALSE(shown["SLEOZ"].empty()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
