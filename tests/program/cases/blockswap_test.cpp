// The block swap rules of the demo project in the running program: service
// 770 opens the dialog, the CAD side answers the picks of a new rule with a
// block and a symbol of the demo library, and OK writes the rule file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string blockSwapControl(const Program& p, const std::string& name) {
    std::string out = "<not shown>";
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == name) out = unescape(c[3]);
    return out;
}

TEST(BlockSwap, Service770PicksANewRuleAndOkWritesTheProjectsRuleFile) {
    Program p("blockswap");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXBLOCKSWAPDIALOG\n"
                "  show PBFIND\n"
                "  press PBNEW\n"
                "  press PBFIND\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(770)) << dump(p);
    auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"FIND", "0"})) << dump(p);

    // The block picked in the drawing, then the replacement.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXBLOCKSWAPDIALOG\n"
                "  press PBREPLACE\n");
    auto back = p.cad().answerJob({"BLOCK1", "1", "0"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"REPLACE", "0"})) << dump(p);

    p.setScript(std::string(kChooseDemo) +
                "dialog OXBLOCKSWAPDIALOG\n"
                "  show LVSWAP\n"
                "  press PBOK\n");
    back = p.cad().answerJob({"00201010003", "1", "90", "E-LICHT", "3"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);

    const std::string rows = blockSwapControl(p, "LVSWAP");
    EXPECT_NE(rows.find("BLOCK1"), std::string::npos) << rows << dump(p);
    EXPECT_NE(rows.find("LFL1 | Langfeldleuchte | 00201010003"), std::string::npos) << rows << dump(p);
    EXPECT_NE(rows.find("90.00000"), std::string::npos) << rows << dump(p);
    // Without a rule file the dialog opened with an empty list: no pick possible.
    bool findDisabled = false;
    for (const auto& c : p.shown("control"))
        if (c.size() > 4 && c[2] == "PBFIND") findDisabled = c[4] == "disabled";
    EXPECT_TRUE(findDisabled) << dump(p);

    const std::string file = demo + "/DEFAULT.OXBLOCKSWAP";
    EXPECT_EQ(profile::getString(file, "SWAPS", "HowMany", ""), "1");
    EXPECT_EQ(profile::getString(file, "SWAPS", "SWAP_1Find", ""), "BLOCK1");
    EXPECT_EQ(profile::getString(file, "SWAPS", "SWAP_1Replace", ""), "00201010003");
    const std::string block = profile::getString(file, "SWAPS", "SWAP_1ReplaceBlock", "");
    EXPECT_TRUE(block.starts_with(p.layout().root)) << block;
    EXPECT_TRUE(block.ends_with("/LFL1")) << block;
    EXPECT_EQ(profile::getString(file, "SWAPS", "SWAP_1ReplaceLayer", ""), "E-LICHT");
    EXPECT_EQ(profile::getString(file, "SWAPS", "SWAP_1ReplacelayerColor", ""), "3");

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
