// Symbols in a row (service 722) in the running program of the US edition:
// the heights button opens the project's standard installation heights,
// the chosen height comes back in feet and inches, and the hand-over sends
// lengths and heights as decimal feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(PlacementRows, HeightFromTheStandardListAndTheHandOverInDecimalFeet) {
    Program p("placementrows", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog OXREIHEDIALOG\n"
                "  show SLEHEIGHT\n"
                "  press PBLEVEL\n"
                "  show SLEHEIGHT\n"
                "  press PBOK\n"
                "dialog OXHEIGHTDIALOG\n"
                "  show LVHEIGHT\n"
                "  set LVHEIGHT 4:6\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"00201010001"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(722)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXREIHEDIALOG", "OXHEIGHTDIALOG"})) << dump(p);
    const auto dialogs = p.shown("dialog");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].at(2), "Symbols in a row / centred") << dump(p);
    std::vector<std::string> heights;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "SLEHEIGHT") heights.push_back(c[3]);
    EXPECT_EQ(heights, (std::vector<std::string>{"0:0", "4:6"})) << dump(p);
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    ASSERT_GT(a.parameters.size(), 12u) << dump(p);
    EXPECT_EQ(std::vector<std::string>(a.parameters.begin(), a.parameters.begin() + 6),
              (std::vector<std::string>{"0", "1", "0", "1", "0.000000", "4.500000"}))
        << dump(p);
    EXPECT_EQ(a.parameters[12], "00201010001") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
