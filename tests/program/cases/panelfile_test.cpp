// "EDSA ..." of the cable manager on a panel of the US edition's power
// system: the panel model is read, laid out and calculated before the panel
// interchange file is written. Until the cable engine can collect a panel's
// circuits the calculation fails as on an open cable end, and no file goes
// to the power-analysis program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramPanelFile, EdsaOnTheDemoPanelWritesTheFileAndReportsTheMissingSizingProgram) {
    Program p("panelfile", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set CBSYSTEM Power\n"
                "  set TVSYSTEM 01\n"
                "  show PBCSV\n"
                "  press PBCSV\n"
                "  press PBCLOSE\n"
                "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    // The circuits are collected and the power interface file is written;
    // without the sizing program its box follows and the file stays.
    std::vector<std::string> boxes;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2) boxes.push_back(unescape(b.at(2)));
    EXPECT_EQ(boxes, std::vector<std::string>{"Failed to initialize the EDSA COM interface."}) << dump(p);
    EXPECT_TRUE(std::filesystem::exists(demo + "/MVLT.PXI")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
