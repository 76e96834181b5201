// The page drawings of a board schematic in the drawing list: "> CAD" of the
// distribution manager enters every page; what the user sets for the first
// page in the drawing manager's dialog (scale, an index entry) the pages
// after it take over, in the drawing list and in the title-block file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

struct PageEntry {
    std::string scale, index;
    int sheet = 0, of = 0;
};

// The drawing list's entries of the demo board's pages, by file name.
std::map<std::string, PageEntry> boardPages(const std::string& project) {
    std::map<std::string, PageEntry> out;
    dbf::Table t;
    if (!t.open(project + "/PLAN_LIS.DBF", dbf::Share::Shared)) return out;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        const std::string name = t.getString("FNAME", true);
        if (name.rfind("UV-EG Erdgeschoss_1P_", 0) != 0) continue;
        out[name] = {t.getString("ZVSCALE", true), t.getMemo("ZVINDEX"), static_cast<int>(t.getNumber("IST")),
                     static_cast<int>(t.getNumber("VON"))};
    }
    return out;
}

TEST(ProgramSchematicPages, PagesAfterTheFirstTakeItsScaleAndIndex) {
    Program p("schematicpages");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowFile("ZV.CAD");
    p.allowFile("OXSTART.SCR");
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Einrichten\n"
        "box 6 CAD-Generierung\n"
        "box 6 Anfrage\nbox 6 Query\n"
        "dialog DWGXMANSETINDEXDIALOG\n"
        "  set SLESCALE 1:50\n"
        "  press PBSAVE\n"
        "  set TABINPUT INDEX\n"
        "  press PBINDEXNEW\n"
        "  press PBCLOSE\n"
        "dialog DWGXMANINDEXDIALOG\n"
        "  set SLEINDEX B\n"
        "  set SLENOTE \"Neue Abgänge\"\n"
        "  press PBOK\n"
        "dialog UVMANDIALOG\n  press PBCAD\n  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(p.cad().command("UVMANEVENT1P")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    const auto pages = boardPages(demo);
    ASSERT_EQ(pages.size(), 2u) << dump(p);
    const auto& first = pages.at("UV-EG Erdgeschoss_1P_0001");
    const auto& second = pages.at("UV-EG Erdgeschoss_1P_0002");
    EXPECT_EQ(first.scale, "1:50");
    EXPECT_NE(first.index.find("Neue Abgänge"), std::string::npos) << first.index;
    EXPECT_EQ(second.scale, "1:50");
    EXPECT_EQ(second.index, first.index);
    EXPECT_EQ((std::pair{first.sheet, first.of}), (std::pair{1, 2}));
    EXPECT_EQ((std::pair{second.sheet, second.of}), (std::pair{2, 2}));
    // The title-block file holds the second page with its scale, sheet and index.
    const std::string zv = testsupport::readAll(p.layout().temp() + "/ZV.CAD");
    const auto at = zv.find("[1P-0002]");
    ASSERT_NE(at, std::string::npos) << zv;
    const std::string section = zv.substr(at, zv.find("\n[", at + 1) - at);
    EXPECT_NE(section.find("MASS=1:50\r\n"), std::string::npos) << section;
    EXPECT_NE(section.find("IST=2\r\nVON=2\r\n"), std::string::npos) << section;
    EXPECT_NE(section.find("\r\nINDEX=B\r\n"), std::string::npos) << section;
}

}  // namespace
}  // namespace tamo::harness
