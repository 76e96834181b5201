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

TEST(ProgramPanelFile, EdsaOnTheDemoPanelStopsAtTheOpenEndAndWritesNoFile) {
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
                "box 1\n"
                "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    // The circuit collection's notice, then the open end; nothing else.
    std::vector<std::string> boxes;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2) boxes.push_back(unescape(b.at(2)));
    ASSERT_GE(boxes.size(), 2u) << dump(p);
    EXPECT_EQ(std::vector<std::string>(boxes.end() - 2, boxes.end()),
              (std::vector<std::string>{"This step is not available yet.",
                                        "Error in cable connection (open cable end)."}))
        << dump(p);
    EXPECT_FALSE(std::filesystem::exists(demo + "/MVLT.PXI")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
