// Property pages of the running program that lean on other subsystems: the
// CAD side opens the object property dialog with the application code "023"
// for two drawing-transition symbols of the demo drawing, the script picks
// the raceway of the riser structure, and the answer file carries its OZ in
// 52 and its text in 50; then the single-property dialog with 95 (3D body)
// and with 201 (sub-addresses of a symbol that has none).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The services are the CAD side's: every edition answers them.
class SubsystemPagesIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, SubsystemPagesIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(SubsystemPagesIn, CableLinkBodyAndSubAddressPagesOnTheDemoDrawing) {
    const bool german = GetParam() == "DE";
    Program p(editionRun("subsystempages", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The raceway as its user names it; the page captions the CAD side gives
    // in its own edition's language.
    const std::string raceway = german ? "Trasse Nord" : "North route";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXPROPDIALOG\n"
                "  set TVLINKS " +
                scriptWord(raceway) +
                "\n"
                "  show TVLINKS\n"
                "  press PBOK\n"
                "dialog OXPROPGLOBALDIALOG\n"
                "  set CBTYPE " +
                scriptWord(p.uiText("Quader")) +
                "\n"
                "  set SLEX 12.345\n"
                "  set SLEY 1\n"
                "  set SLEZ 2\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The demo's riser structure gets a second raceway in the ground floor's shaft.
    ASSERT_EQ(cablecase::ccEnterRisers(p, {{"010102", raceway}}, true), "") << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"023"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}},
                                                           {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}}}));
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    ASSERT_TRUE(p.service(708)) << dump(p);

    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXPROPDIALOG"})) << dump(p);
    const auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_TRUE(answer.parameters.empty());
    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written.has_value()) << dump(p);
    ASSERT_EQ(written->size(), 2u) << dump(p);
    for (const auto& o : *written) {
        std::map<int, std::string> props(o.begin(), o.end());
        EXPECT_EQ(props[52], "010102") << dump(p);
        EXPECT_NE(props[50].find(raceway), std::string::npos) << props[50] << dump(p);
    }

    // Service 724 with 95: the 3D body page writes a cuboid on both symbols.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {german ? "3D-Körper" : "3D body", "95"},
                                 cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}},
                                                           {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}}}));
    ASSERT_TRUE(p.service(724)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    const auto bodies = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(bodies.has_value()) << dump(p);
    for (const auto& o : *bodies) {
        std::map<int, std::string> props(o.begin(), o.end());
        EXPECT_EQ(props[95].rfind("CU;12.345;", 0), 0u) << props[95] << dump(p);
    }
    // Saving runs the 3D export on both symbols.
    p.allowFile("OXIPC.SEQ");
    const auto job = cad.readSequentialAnswer();
    ASSERT_EQ(job.size(), 2u + 2 * 19) << dump(p);
    EXPECT_EQ(job[0], "JOB");
    for (std::size_t at : {std::size_t(2), std::size_t(21)}) {
        EXPECT_EQ(job[at], "3DSYMBOL");
        EXPECT_EQ(job[at + 4], "12.345");
    }
    EXPECT_EQ(job[3], "1A0");
    EXPECT_EQ(job[22], "1A1");
    // Service 724 with 201: the demo symbol has no sub-addresses, the page
    // says so and OK is disabled; the script's Cancel ends the dialog.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXPROPGLOBALDIALOG\n"
                "  show PBOK\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {german ? "Unteradressen" : "Sub-addresses", "201"},
                                 cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}}}));
    ASSERT_TRUE(p.service(724)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    const auto ok = p.shown("control");
    ASSERT_FALSE(ok.empty()) << dump(p);
    EXPECT_EQ(ok.back().back(), "disabled") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
