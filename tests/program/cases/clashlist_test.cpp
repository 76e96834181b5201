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

const char* kClashListReport =
    "NavisWorks Clash Report\r\n"
    "..........\r\n"
    "Clash Name: Leuchte gegen Rinne\r\n"
    "Found: 10:15 01.02.2026\r\n"
    "Item 1\r\n"
    "TAMOCAD OBJECT CLASS: Leuchte\r\n"
    "TAMOCAD OBJECT DESCRIPTION: Rasterleuchte\r\n"
    "TAMOCAD OBJECT OWNER: IN-00012A\r\n"
    "Item 2\r\n"
    "TAMOCAD OBJECT DESCRIPTION: Kabelrinne\r\n"
    "TAMOCAD OBJECT OWNER: IN-00012B\r\n"
    "..........\r\n"
    "Found: 10:20 01.02.2026\r\n"
    "Item 1\r\n"
    "TAMOCAD OBJECT DESCRIPTION: Dose\r\n"
    "TAMOCAD OBJECT OWNER: IN-00013C\r\n"
    "..........\r\n";

std::vector<std::string> clashListShown(const Program& p, const std::string& control) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == control) out.push_back(c[3]);
    return out;
}

TEST(ProgramClashList, ReportListedAndObjectHandedToTheVisualisation) {
    Program p("clashlist");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string report = p.layout().temp() + "/CLASHES.TXT";
    std::ofstream(report, std::ios::binary) << kClashListReport;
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
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("CLASHEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("CLASHEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"CADPNDIALOG", "OXCLASHDIALOG", "RVVISDIALOG"})) << dump(p);
    const auto files = p.shown("file");
    ASSERT_EQ(files.size(), 2u) << dump(p);
    EXPECT_EQ(files[0].at(1), "open") << dump(p);
    // The second dialog starts in the folder of the report chosen first.
    EXPECT_EQ(files[1].at(3), p.layout().temp() + "/") << dump(p);
    EXPECT_EQ(clashListShown(p, "LVCLASHES"),
              (std::vector<std::string>{"Leuchte gegen Rinne;Rasterleuchte, Kabelrinne;10:15 01.02.2026|"
                                        "Kollision 2;Dose;10:20 01.02.2026"}))
        << dump(p);
    EXPECT_EQ(clashListShown(p, "SLEDESCR1"), (std::vector<std::string>{"Rasterleuchte"})) << dump(p);
    EXPECT_EQ(clashListShown(p, "LVDWGS"), (std::vector<std::string>{"IN-0001;IN-0001;"})) << dump(p);
    EXPECT_EQ(clashListShown(p, "LVDATA"), (std::vector<std::string>{";Symbol;1"})) << dump(p);
    for (const auto& d : p.shown("dialog")) {
        if (d.at(1) == "RVVISDIALOG") {
            EXPECT_EQ(d.at(2), "Kollisionsprüfung / Gehe zu") << dump(p);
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
    std::ofstream(reports + "/CLASHES.TXT", std::ios::binary) << kClashListReport;
    p.setScript(std::string(kChooseDemo) + "file " + reports +
                "/CLASHES.TXT\n"
                "dialog OXCLASHDIALOG\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("CLASHEVENT")) << dump(p);
    ASSERT_TRUE(p.end()) << p.problem() << dump(p);

    p.setScript(std::string(kChooseDemo) + "file -\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("CLASHEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const auto files = p.shown("file");
    ASSERT_FALSE(files.empty()) << dump(p);
    EXPECT_EQ(files.back().at(3), reports + "/") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
