// The clash list reached from the main window: a clash report naming a demo
// drawing is chosen, listed, and object 1 of a clash handed to the CAD
// visualisation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The names a clash report gives, as the clash tool of a German or an
// English user's model writes them.
struct ClashNames {
    std::string clash, objectClass, luminaire, tray, box;
};
ClashNames clashNames(const std::string& edition) {
    if (edition == "DE") return {"Leuchte gegen Rinne", "Leuchte", "Rasterleuchte", "Kabelrinne", "Dose"};
    return {"Luminaire against tray", "Luminaire", "Louvre luminaire", "Cable tray", "Box"};
}

std::string clashListReport(const ClashNames& n) {
    return "NavisWorks Clash Report\r\n"
           "..........\r\n"
           "Clash Name: " +
           n.clash +
           "\r\n"
           "Found: 10:15 01.02.2026\r\n"
           "Item 1\r\n"
           "TAMOCAD OBJECT CLASS: " +
           n.objectClass +
           "\r\n"
           "TAMOCAD OBJECT DESCRIPTION: " +
           n.luminaire +
           "\r\n"
           "TAMOCAD OBJECT OWNER: IN-00012A\r\n"
           "Item 2\r\n"
           "TAMOCAD OBJECT DESCRIPTION: " +
           n.tray +
           "\r\n"
           "TAMOCAD OBJECT OWNER: IN-00012B\r\n"
           "..........\r\n"
           "Found: 10:20 01.02.2026\r\n"
           "Item 1\r\n"
           "TAMOCAD OBJECT DESCRIPTION: " +
           n.box +
           "\r\n"
           "TAMOCAD OBJECT OWNER: IN-00013C\r\n"
           "..........\r\n";
}

std::vector<std::string> clashListShown(const Program& p, const std::string& control) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == control) out.push_back(c[3]);
    return out;
}

// The clash command is in the German and UK menus (the US menu lacks CLASHEVENT).
class ProgramClashListIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramClashListIn, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramClashListIn, ReportListedAndObjectHandedToTheVisualisation) {
    Program p(editionRun("clashlist", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const ClashNames n = clashNames(GetParam());
    const std::string report = p.layout().temp() + "/CLASHES.TXT";
    std::ofstream(report, std::ios::binary) << clashListReport(n);
    // The second command's file dialog is cancelled: nothing else opens.
    p.setScript(std::string(kChooseDemo) + "file " + report +
                "\n"
                "file -\n"
                "dialog OXCLASHDIALOG\n"
                "  show LVCLASHES\n"
                "  show SLEDESCR1\n"
                "  press PBVIS1\n"
                "  press PBCLOSE\n"
                "dialog RVVISDIALOG\n"
                "  show LVDWGS\n"
                "  show LVDATA\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("CLASHEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("CLASHEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXCLASHDIALOG", "RVVISDIALOG"})) << dump(p);
    const auto files = p.shown("file");
    ASSERT_EQ(files.size(), 2u) << dump(p);
    EXPECT_EQ(files[0].at(1), "open") << dump(p);
    // The second dialog starts in the folder of the report chosen first.
    EXPECT_EQ(files[1].at(3), p.layout().temp() + "/") << dump(p);
    EXPECT_EQ(clashListShown(p, "LVCLASHES"),
              (std::vector<std::string>{n.clash + ";" + n.luminaire + ", " + n.tray + ";10:15 01.02.2026|" +
                                        p.uiText("Kollision") + " 2;" + n.box + ";10:20 01.02.2026"}))
        << dump(p);
    EXPECT_EQ(clashListShown(p, "SLEDESCR1"), (std::vector<std::string>{n.luminaire})) << dump(p);
    EXPECT_EQ(clashListShown(p, "LVDWGS"), (std::vector<std::string>{"IN-0001;IN-0001;"})) << dump(p);
    EXPECT_EQ(clashListShown(p, "LVDATA"), (std::vector<std::string>{";" + p.uiText("Symbol") + ";1"})) << dump(p);
    for (const auto& d : p.shown("dialog")) {
        if (d.at(1) == "RVVISDIALOG") {
            EXPECT_EQ(d.at(2), p.uiText("Kollisionsprüfung / Gehe zu")) << dump(p);
        }
    }
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The folder of the report chosen is kept in the user's settings: the next
// run's clash command opens its file dialog there.
TEST(ProgramClashList, NextRunStartsInTheReportFolderKept) {
    Program p("clashlistnextrun");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string reports = p.layout().temp() + "/reports";
    std::filesystem::create_directories(reports);
    std::ofstream(reports + "/CLASHES.TXT", std::ios::binary) << clashListReport(clashNames("DE"));
    p.setScript(std::string(kChooseDemo) + "file " + reports +
                "/CLASHES.TXT\n"
                "dialog OXCLASHDIALOG\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("CLASHEVENT")) << dump(p);
    ASSERT_TRUE(p.end()) << p.problem() << dump(p);

    p.setScript(std::string(kChooseDemo) + "file -\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("CLASHEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const auto files = p.shown("file");
    ASSERT_FALSE(files.empty()) << dump(p);
    EXPECT_EQ(files.back().at(3), reports + "/") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
