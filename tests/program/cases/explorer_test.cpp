// The classification explorer in the running program: the room manager the
// CAD side opens shows it on the project's building structure, and an item
// created there is in the structure's table when it opens again.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/buildingcases.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

const char* kExplorerChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "box 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\n";

std::vector<std::string> explorerTableTexts(const std::string& file) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(file, dbf::Share::Shared, std::nullopt, true)) return out;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        if (!t.deleted()) out.push_back(t.getString("OZ", true) + " " + t.getString("DESCR", true));
    }
    return out;
}

TEST(ProgramExplorer, BuildingManagerAddsAnItemThatIsStored) {
    Program p("explorer", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // New below the selected building: the next storey number, then OK.
    p.setScript(std::string(kExplorerChooseDemo) + buildingcase::bmExplorerScript("dialog OSYSTEMDIALOG\n"
                                                                                  "  set TVOSYSTEM 00101\n"
                                                                                  "  show TVOSYSTEM\n"
                                                                                  "  press PBNEW\n"
                                                                                  "  press PBOK\n"
                                                                                  "dialog OBNEWDIALOG\n"
                                                                                  "  show SLEOZ\n"
                                                                                  "  set SLEDESCR Dachgeschoss\n"
                                                                                  "  press PBOK\n"));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p)) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OSYSTEMDIALOG"), 1) << dump(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OBNEWDIALOG"), 1) << dump(p);
    const std::string table = p.layout().projects() + "/Demo/OXOBS.DBF";
    const auto texts = explorerTableTexts(table);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0010104 Dachgeschoss"), texts.end()) << dump(p);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "001010302 Büro 3"), texts.end()) << dump(p);

    // Opened again: the new storey is listed below the building.
    p.setScript(std::string(kExplorerChooseDemo) + buildingcase::bmExplorerScript("dialog OSYSTEMDIALOG\n"
                                                                                  "  show LVOBS\n"
                                                                                  "  escape\n"));
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p)) << dump(p);
    const auto lists = p.shown("control");
    ASSERT_FALSE(lists.empty()) << dump(p);
    EXPECT_NE(lists.back().at(3).find("Dachgeschoss"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The riser matrix: the riser structure's call-backs shape and check the
// creation dialog, and the new storey lands in the riser table.
TEST(ProgramExplorer, RiserStoreyThroughTheStructuresCallBacks) {
    Program p("explorer-risers", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Query\nbox 6 Einrichten\nbox 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The storey is the first of the riser table: the user deletes the demo's storeys.
    ASSERT_EQ(cablecase::ccEnterRisers(p, {}), "") << dump(p);
    // The first OK is refused by the structure's check (no storey), the second passes.
    p.setScript(cablecase::ccManagerScript(p, cablecase::CcExplorer::Risers) +
                "dialog OSYSTEMDIALOG\n  press PBNEW\n  press PBOK\n"
                "dialog OBNEWDIALOG\n  show CBTEXT\n  press PBOK\n  show ERRMSG\n"
                "  set SLEDESCR Erdgeschoss\n  set SLESHORTCUT 3.5\n  press PBOK\n");
    ASSERT_TRUE(cablecase::ccOpenCableManager(p)) << dump(p);
    const auto shown = p.shown("control");
    ASSERT_EQ(shown.size(), 2u) << dump(p);
    EXPECT_NE(shown[0].at(3).find("Geschoss:"), std::string::npos) << dump(p);
    EXPECT_NE(shown[1].at(3).find("Kein Geschoss angegeben."), std::string::npos) << dump(p);
    const auto texts = explorerTableTexts(p.layout().projects() + "/Demo/CMLINKS.DBF");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "00401 Erdgeschoss"), texts.end()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The cable manager's structure explorer keeps the cable table with the structure:
// a line deleted takes its cables along, a line given another number takes
// them to it, and the other lines' cables stay as they were.
TEST(ProgramExplorer, CableExplorerCarriesTheLinesCablesAlong) {
    Program p("explorer-cables", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kExplorerChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::string log;
    ASSERT_EQ(cablecase::ccRunExplorer(p, cablecase::CcExplorer::Cabling,
                                       "dialog OSYSTEMDIALOG\n  set TVOSYSTEM 0102\n  press PBDEL\n"
                                       "  set TVOSYSTEM 0101\n  press PBEDIT\n  press PBOK\n"
                                       "dialog OBEDITDIALOG\n  set SLEOZ 05\n  press PBOK\n",
                                       log),
              "");
    std::vector<std::string> lines;
    for (const auto& r : cablecase::ccRawRows(p.layout().projects() + "/Demo/CMDATA.DBF"))
        lines.push_back(r.at("DWG") + "/" + r.at("SYSNR") + "/" + r.at("LINENR") + "/" + r.at("KNR"));
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"IN-0001/010/0103/0001", "IN-0001/010/0105/0001", "IN-0001/010/0105/0002",
                                        "IN-0001/010/0105/0003", "IN-0001/010/0105/0004", "IN-0001/020/01001/0001",
                                        "IN-0001/020/01001/0002", "IN-0002/010/0103/0001", "IN-0002/010/0201/0001",
                                        "IN-0002/010/0201/0002"}))
        << log;
    EXPECT_EQ(cablecase::ccCablingItems(p),
              (std::vector<std::string>{"01001 UV-EG", "0100103 Zuleitung UV-OG", "0100105 Beleuchtung EG L1",
                                        "01002 UV-OG", "0100201 Beleuchtung OG L1"}))
        << log;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
