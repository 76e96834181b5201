// The symbol chooser in the running program: the CAD side opens it with
// its insertion services and receives the chosen symbol's insertion data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using List = std::vector<std::string>;

// Plain insertion (702) and insertion with a rotation (794) of a symbol of
// the demo library's "Deckenleuchten", a group with one layer: no layer
// question, the answer is "TERMINATE" with the insertion data, and 794
// puts the rotation right after the 3D record.
TEST(SymbolChooser, InsertionServicesAnswerTheChosenSymbol) {
    Program p("symbolchooser");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string choose =
        "dialog OXSLPICKDIALOG\n"
        "  set TVOBS 0020101\n"
        "  set LVSYMS Deckenleuchte\n"
        "  press PBOK\n";
    p.setScript(std::string(kChooseDemo) + choose);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(702)) << dump(p);
    const auto plain = p.cad().readAnswer();
    EXPECT_EQ(plain.status, "TERMINATE") << dump(p);
    ASSERT_GE(plain.parameters.size(), 17u) << dump(p);
    EXPECT_TRUE(plain.parameters[0].ends_with("DL1")) << plain.parameters[0];
    EXPECT_EQ((List{plain.parameters[1], plain.parameters[2], plain.parameters[3]}), (List{"1", "E-LICHT", "2"}));
    EXPECT_EQ(plain.parameters[6], "00201010001");
    const auto record3d = std::find(plain.parameters.begin(), plain.parameters.end(), "3DSYMBOL");
    ASSERT_NE(record3d, plain.parameters.end()) << dump(p);

    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(794)) << dump(p);
    const auto pick = p.cad().readAnswer();
    EXPECT_EQ(pick.status, "TERMINATE") << dump(p);
    ASSERT_EQ(pick.parameters.size(), plain.parameters.size() + 1) << dump(p);
    // The one added element is the rotation, after the 3D record.
    std::size_t at = 0;
    while (at < plain.parameters.size() && plain.parameters[at] == pick.parameters[at]) ++at;
    List without = pick.parameters;
    without.erase(without.begin() + static_cast<long>(at));
    EXPECT_EQ(without, plain.parameters);
    EXPECT_GT(at, static_cast<std::size_t>(record3d - plain.parameters.begin()));
    EXPECT_EQ(pick.parameters[at], "0");

    EXPECT_EQ(classes(p), (List{"OXSLPICKDIALOG", "OXSLPICKDIALOG"})) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The height pick: the chooser hands the CAD side the job, the CAD side
// takes a height from the drawing and calls again; the chooser shows it at
// the symbol chosen before, and the insertion carries it.
TEST(SymbolChooser, HeightPickComesBackWithTheHeight) {
    Program p("symbolheight");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXSLPICKDIALOG\n"
                "  set TVOBS 0020101\n"
                "  set LVSYMS Einbauleuchte\n"
                "  press PBHEIGHT\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(702)) << dump(p);
    const auto job = p.cad().readAnswer();
    EXPECT_EQ(job.status, "JOB") << dump(p);
    EXPECT_EQ(job.parameters, List{"PICK_HEIGHT"});

    // The chooser called back is answered by a script of its own.
    p.setScript(
        "dialog OXSLPICKDIALOG\n"
        "  show SLEHEIGHT\n"
        "  press PBOK\n");
    auto again = p.cad().answerHeightPick(702);
    ASSERT_TRUE(again.wait(10000)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    ASSERT_GE(a.parameters.size(), 8u) << dump(p);
    EXPECT_EQ(a.parameters[6], "00201010002");
    EXPECT_EQ(a.parameters[7], cadsim::CadSim::kCannedHeight);
    std::string height;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "SLEHEIGHT") height = c[3];
    EXPECT_EQ(height, cadsim::CadSim::kCannedHeight) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
