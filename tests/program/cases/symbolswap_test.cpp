// The symbol swap in the running program: service 766 over objects of the
// demo drawing, the source symbol's data copied onto the others, and the
// choice to keep the source symbol remembered for the next swap.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Handle and the value of a tag of every object handed to the CAD side.
std::map<std::string, std::string> symbolSwapHandedBack(int tag) {
    std::map<std::string, std::string> out;
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    if (!handed) return {{"<missing>", ""}};
    for (const auto& o : *handed) {
        std::string handle, value;
        for (const auto& [id, v] : o) {
            if (id == 2) handle = v;
            if (id == tag) value = v;
        }
        out[handle] = value;
    }
    return out;
}

TEST(SymbolSwap, Service766CopiesTheSourceSymbolAndRemembersTheChoices) {
    Program p("symbolswap");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXSYMSWAPDIALOG\n"
                "  check CBERASE 0\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {3002, "eigen"}},
                                                   {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}, {3002, "eigen"}},
                                                   {{1, "oxISym"}, {2, "1A2"}, {3, "00201010002"}, {3001, "ROT"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(766)) << dump(p);
    auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"1", "0"})) << dump(p);
    using Values = std::map<std::string, std::string>;
    EXPECT_EQ(symbolSwapHandedBack(3001), (Values{{"1A0", "ROT"}, {"1A1", "ROT"}})) << dump(p);
    EXPECT_EQ(symbolSwapHandedBack(3002), (Values{{"1A0", ""}, {"1A1", ""}})) << dump(p);

    // The next swap opens with the source symbol kept; the source alone
    // changes nothing and still answers the job.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXSYMSWAPDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A2"}, {3, "00201010002"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(766)) << dump(p);
    a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"1", "0"})) << dump(p);
    EXPECT_TRUE(symbolSwapHandedBack(3001).empty()) << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
