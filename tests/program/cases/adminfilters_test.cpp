// Company filters in the running program: the room import of the tools
// command stores rooms with their outlines in the demo building; the
// handheld export and import carry actual quantities back per group.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/buildingcases.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The room manager's explorer gives two items of the demo building the
// shortcuts the room file names: the ground floor "EG" and its entrance hall "H1".
const std::string kAdminRoomShortcuts = buildingcase::bmExplorerScript(
    "box 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\n"
    "dialog OSYSTEMDIALOG\n"
    "  set TVOSYSTEM \"[ 1. 2]  Erdgeschoss\"\n"
    "  press PBEDIT\n"
    "  set TVOSYSTEM \"[ 1. 2. 1]  Eingangshalle | Halle\"\n"
    "  press PBEDIT\n"
    "  press PBOK\n"
    "dialog OBEDITDIALOG\n"
    "  set SLESHORTCUT EG\n"
    "  press PBOK\n"
    "dialog OXBMUDADIALOG\n"
    "  set SLESHORTCUT H1\n"
    "  press PBOK\n");

// The shortcuts given in the room manager's explorer; tools, "Raumpolygone
// einlesen" with a file of two rooms, Yes to the question: both rooms stand
// in the building table with their region blocks.
TEST(ProgramAdminFilters, RoomImportStoresTwoRoomsOfTheDemoBuilding) {
    Program p("adminfilters-rooms", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/RAEUME.TXT", "an exchange file the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string file = p.layout().projects() + "/RAEUME.TXT";
    ASSERT_TRUE(fs::writeFileAtomic(file,
                                    "Raum 12\r\nEG.H1.012\r\n0,0,0\r\n4000,0,0\r\n4000,3000,0\r\n[END]\r\n"
                                    "Raum 13\r\nEG.H1.013\r\n0,3000,0\r\n4000,3000,0\r\n4000,6000,0\r\n[END]\r\n",
                                    false));
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"Raumpolygone einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(file) +
                "\n"
                "  press PBOK\n"
                "box 6 Raumdaten\n" +
                kAdminRoomShortcuts);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p)) << dump(p);
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    p.keepPictures();

    std::map<std::string, std::string> rooms;
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXOBS.DBF"));
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
        if (t.goTo(r) && !t.deleted() && t.getString("OZ", true).rfind("001301", 0) == 0)
            rooms[t.getString("OZ", true)] = t.getMemo("DATA");
    // Under the demo's three levels the storey has no level-4 part.
    EXPECT_EQ(rooms,
              (std::map<std::string, std::string>{
                  {"00130101012", "[REGION]\r\n180.0\r\n0,0,0\r\n4000,0,0\r\n4000,3000,0\r\n[ENDREGION]\r\n"},
                  {"00130101013", "[REGION]\r\n180.0\r\n0,3000,0\r\n4000,3000,0\r\n4000,6000,0\r\n[ENDREGION]\r\n"}}))
        << dump(p);
}

// "term|OZ|quantity" of every live record in table order.
std::vector<std::string> adminHandheldRows(const std::string& demo) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(demo + "/1__KXMA.DBF")) return {"unreadable"};
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
        if (t.goTo(r) && !t.deleted())
            out.push_back(t.getString("OBOZ1", true) + "|" + t.getString("OZ", true) + "|" +
                          std::to_string(static_cast<int>(t.getNumber("MENGE"))));
    return out;
}

// The quantities counted on site under the demo's ordering terms 01
// "Untergeschoss" and 02 "Erdgeschoss", as the handheld hands them over:
// position 2.0.20 in each group. Import command, handheld import; export
// command, handheld export; the actual quantity 7 filled in on the second
// group's line of 2.0.20; import again: only the record of that group
// changes.
TEST(ProgramAdminFilters, HandheldRoundTripBooksUnderTheSecondGroup) {
    Program p("adminfilters-handheld", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string file = p.layout().projects() + "/PALM.CSV";
    const std::string import =
        "  set LBFILTERS \"Ist-Massen vom Handheld einlesen\"\n"
        "  set SLEFILE " +
        scriptWord(file) +
        "\n"
        "  press PBOK\n";
    p.setScript(std::string(kChooseDemo) + "dialog KXFILTERDIALOG\n" + import +
                "  next\n"
                "  set LBFILTERS \"Massen für Handheld ausgeben\"\n"
                "  set SLEFILE " +
                scriptWord(file) +
                "\n"
                "  press PBOK\n"
                "  next\n" +
                import);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(fs::writeFileAtomic(file,
                                    "Untergeschoss\r\nKURZTEXT,IST,SOLL,OZ,1\r\n"
                                    "Einbauleuchte LED 1x,1,0.00,1.0.10\r\nSerienschalter,2,0.00,2.0.20\r\n---\r\n"
                                    "Erdgeschoss\r\nKURZTEXT,IST,SOLL,OZ,2\r\n"
                                    "Schutzkontaktsteckdo,3,0.00,2.0.10\r\nSerienschalter,4,0.00,2.0.20\r\n---\r\n",
                                    false));
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    ASSERT_EQ(adminHandheldRows(demo),
              (std::vector<std::string>{"01|01  0010|1", "01|02  0020|2", "02|02  0010|3", "02|02  0020|4"}))
        << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    const auto exported = fs::readFile(file);
    ASSERT_TRUE(exported) << dump(p);
    EXPECT_EQ(*exported,
              "Untergeschoss\r\nKURZTEXT,IST,SOLL,OZ,1\r\n"
              "Einbauleuchte LED 1x,,1.00,1.0.10\r\nSerienschalter,,2.00,2.0.20\r\n---\r\n"
              "Erdgeschoss\r\nKURZTEXT,IST,SOLL,OZ,2\r\n"
              "Schutzkontaktsteckdo,,3.00,2.0.10\r\nSerienschalter,,4.00,2.0.20\r\n---\r\n");
    std::string edited = *exported;
    const std::string line = "Serienschalter,,4.00,2.0.20";
    const auto at = edited.find(line);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, line.size(), "Serienschalter,7,4.00,2.0.20");
    ASSERT_TRUE(fs::writeFileAtomic(file, edited, false));
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(adminHandheldRows(demo),
              (std::vector<std::string>{"01|01  0010|1", "01|02  0020|2", "02|02  0010|3", "02|02  0020|7"}))
        << dump(p);
}

// Tools, "OZ-Maske des Projekts ändern", the new mask 12PPPPPPI and two Yes:
// the demo's positions and titles take the new widths, the project the mask.
class ProgramAdminFiltersMask : public ::testing::TestWithParam<std::string> {};
// The German user opens the tools from the VELSK-ST edition's menu; no
// English edition's menu offers them, so the UK and US runs give the command.
INSTANTIATE_TEST_SUITE_P(Editions, ProgramAdminFiltersMask, ::testing::Values("VELSK-ST", "UK", "US"),
                         [](const auto& info) { return editionParamName(info.param); });

TEST_P(ProgramAdminFiltersMask, MaskChangeRewritesTheDemoRevision) {
    Program p(GetParam() == "VELSK-ST" ? "adminfilters-mask" : editionRun("adminfilters-mask", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS " +
                scriptWord(p.dataText("OZ-Maske des Projekts ändern")) +
                "\n"
                "  press PBOK\n"
                "dialog ATCHANGEOZMASKEDIALOG\n"
                "  set SLEOZMASKENEW 12PPPPPPI\n"
                "  press PBOK\n"
                "box 6 " +
                scriptWord(p.uiText("OZ-Änderung für ganzes Projekt jetzt durchführen ?")) +
                "\n"
                "box 6 " +
                scriptWord(p.uiText("Sind Sie sicher ?")) + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    p.keepPictures();

    const auto column = [](const std::string& table, const char* field) {
        std::string out;
        dbf::Table t;
        if (!t.open(table)) return std::string("unreadable");
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
            if (t.goTo(r) && !t.deleted()) out += (out.empty() ? "" : " ") + t.getString(field, true);
        return out;
    };
    // The English editions keep the project data in their own table.
    EXPECT_EQ(column(demo + (p.edition() == "VELSK-ST" ? "/KXSET.DBF" : "/PROJECT.DBF"), "OZMASKE"), "12PPPPPPI")
        << dump(p);
    EXPECT_EQ(column(demo + "/1__KXLVTITEL.DBF", "OZ"), "1 2") << dump(p);
    EXPECT_EQ(column(demo + "/1__KXLVPOS.DBF", "OZ"), "10000010 10000020 20000010 20000020 20000030") << dump(p);
}

}  // namespace
}  // namespace tamo::harness
