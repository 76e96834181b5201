// The raceway router of the running program on the demo catalogue and the
// demo device table: service 792 opens it, a part placed with "START" and
// the next continued with "INSERT", a variable straight, an undo, a 90
// degree bend built from its tag; while the
// CAD side holds control, service 796 inserts the current part at a point
// and 793 generates fittings as 781 does; "Abbruch" answers "CANCEL".
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "raceways/tests/lshapegraph.h"
#include "raceways/tests/resultcompare.h"
#include "tests/program/cases/racewaycases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

using namespace racewaycase;

namespace stdfs = std::filesystem;

// The router's actions for its next modal turn.
std::string routerStep(const std::string& actions, const std::string& more = {}) {
    return std::string(kRacewayChooseDemo) + "dialog RWDIALOG\n" + actions + more;
}

// A part record: 41 fields and seven per info line.
void expectPartRecord(const std::vector<std::string>& record, const std::string& drawing) {
    ASSERT_GE(record.size(), 41u);
    EXPECT_EQ(record[0], drawing);
    for (std::size_t part : {7u, 14u}) {
        EXPECT_EQ(record[part], "NONE");
        EXPECT_EQ(record[part + 6], "VLT_NIL");
    }
    const int lines = std::stoi(record[40]);
    EXPECT_GT(lines, 0);
    EXPECT_EQ(record.size(), 41u + 7u * static_cast<std::size_t>(lines));
}

// Service 792 is the CAD side's; the case gives heights and points in metres,
// as the German and UK editions' drawings hold them, in the US edition in
// decimal feet, the height typed in feet and inches, against the catalogue's
// inches (300 mm = 11.81 in, 200 mm = 7.87 in).
class ProgramRacewayRouterIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRacewayRouterIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramRacewayRouterIn, Service792LaysPartsAndServesTheCadSide) {
    const bool us = GetParam() == "US";
    Program p(editionRun("racewayrouter", GetParam()), GetParam());
    // A catalogue text as a word of the answer script.
    const auto data = [&p](const std::string& german) { return scriptWord(p.dataText(german)); };
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const stdfs::path temp = p.layout().temp();
    for (const char* f : {"CSSGEN.CAD", "CSSGEN.DB"}) p.allowFile(f);

    // Opening, then a joint placed at a new start point.
    p.setScript(
        routerStep("  show CBSYSTEM\n"
                   "  show CBFITTING\n"
                   "  show SLESTATUS\n"
                   "  show PBINSERT\n"
                   "  set CBSYSTEM " +
                       data("Kabelrinnen") +
                       "\n"
                       "  set CBPRODUCT " +
                       data("Kabelrinne RKS 60") +
                       "\n"
                       "  set CBVARIANT " +
                       data("RKS 60 x 300") +
                       "\n"
                       "  set CBFITTING " +
                       data("Stoßstelle") +
                       "\n"
                       "  set SLEHEIGHT " +
                       (us ? "8:3" : "2.5") +
                       "\n"
                       "  press PBINSERT\n",
                   "dialog RWINSERTOPTIONSDIALOG\n"
                   "  press PBROT90\n"
                   "  check RBINS 1\n"
                   "  press PBOK\n"));
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(792)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    ASSERT_EQ(a.parameters.size(), 13u) << dump(p);
    EXPECT_EQ(a.parameters[0], "START");
    // The CAD side gets decimal feet.
    EXPECT_EQ(a.parameters[2], us ? "8.250000" : "2.5");
    EXPECT_EQ(a.parameters[4], "RKS60_300_J");
    EXPECT_EQ(a.parameters[6], "1.0");
    EXPECT_EQ(a.parameters[7], us ? "0,0,8.25" : "0,0,2.5");
    EXPECT_EQ(a.parameters[9], "90");
    EXPECT_EQ(a.parameters[10], "-1");
    EXPECT_EQ(a.parameters[11], "0,0,0");
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    const std::string none = p.uiText("<ohne>");
    EXPECT_EQ(unescape(shown["CBSYSTEM"].at(3)),
              none + "|" + p.dataText("Kabelrinnen") + "|" + p.dataText("Kabelkanäle"))
        << dump(p);
    EXPECT_EQ(unescape(shown["CBFITTING"].at(3)), none) << dump(p);
    EXPECT_EQ(unescape(shown["SLESTATUS"].at(3)), "H: 0.00 | V: 0.00") << dump(p);
    EXPECT_EQ(shown["PBINSERT"].back(), "disabled") << dump(p);

    // Placed: the reducer to 200 continues at the joint's end.
    p.setScript(
        routerStep("  show CBMODE\n"
                   "  show SLEHEIGHT\n"
                   "  set CBFITTING " +
                   data("Reduzierstück") +
                   "\n"
                   "  set CBNEWDIM " +
                   data("RKS 60 x 200") +
                   "\n"
                   "  press PBINSERT\n"));
    auto back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    ASSERT_GE(a.parameters.size(), 2u) << dump(p);
    EXPECT_EQ(a.parameters[0], "INSERT") << dump(p);
    expectPartRecord({a.parameters.begin() + 2, a.parameters.end()}, "RKS60_300_200_R");
    // The height on screen is the joint's end, in feet and inches in the US.
    EXPECT_EQ(unescape(p.shown("control").back().at(3)), us ? "8:3" : "2.50") << dump(p);
    // The US tag keeps the inches' hundredths.
    EXPECT_EQ(a.parameters.back(), us ? "RED_1_11.81_7.87" : "RED_1_300_200");

    // The reducer leads on at 200: a variable straight.
    p.setScript(
        routerStep("  show CBVARIANT\n"
                   "  set CBFITTING " +
                   data("Gerade") +
                   "\n"
                   "  check CBVARIABLE 1\n"
                   "  press PBINSERT\n"));
    back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = cad.readAnswer();
    ASSERT_EQ(a.parameters.size(), 12u) << dump(p);
    EXPECT_EQ(a.parameters[0], "VARIABLE");
    EXPECT_EQ(a.parameters[3], "90");
    EXPECT_EQ(a.parameters[4], us ? "8.250000" : "2.50");
    // Half of 200 mm or of 7.87 in, in the route records' unit.
    const std::string half = us ? "0.3279" : "0.1000";
    EXPECT_EQ(std::vector<std::string>(a.parameters.begin() + 5, a.parameters.end()),
              (std::vector<std::string>{"0", "1", "0001", "0", half, half, "STRAIGHT_VAR"}));
    const std::string straightStart = a.parameters[2];

    // Drawn to its end; then back one step.
    p.setScript(
        routerStep("  show SLESTATUS\n"
                   "  press PBUNDO\n"));
    back = cad.answerJob({"5,5,2.5", "90"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"UNDO", "0", "1", "90", straightStart})) << dump(p);

    // A 90 degree bend to the left on the northward run: built from the
    // angle its tag names, so the run turns west.
    p.setScript(routerStep("  set CBFITTING " + data("Bogen 90°") +
                           "\n"
                           "  check RBFITTINGLEFT 1\n"
                           "  press PBINSERT\n"));
    back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = cad.readAnswer();
    ASSERT_GE(a.parameters.size(), 2u) << dump(p);
    EXPECT_EQ(a.parameters[0], "INSERT") << dump(p);
    const std::vector<std::string> bend(a.parameters.begin() + 2, a.parameters.end());
    expectPartRecord(bend, "RKS60_200_B90");
    ASSERT_GE(bend.size(), 23u);
    // Its connectors at 0 and 90 face west and south, where the run comes
    // from: the part is turned by 180, and the run leaves it westwards.
    EXPECT_EQ(bend[2], "180");
    EXPECT_EQ(bend[22], "180");
    EXPECT_EQ(a.parameters.back(), "BEND90_1");

    // Confirmed: a joint is the current part, and control goes to the CAD
    // window. A joint is never variable: its box stays off for the user.
    p.setScript(routerStep("  set CBFITTING " + data("Stoßstelle") +
                           "\n"
                           "  show CBVARIABLE\n"
                           "  press PBCAD\n"));
    back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"CAD", "0"})) << dump(p);
    const auto variable = p.shown("control").back();
    ASSERT_EQ(variable.at(2), "CBVARIABLE") << dump(p);
    EXPECT_EQ(variable.back(), "disabled") << dump(p);

    // 796: the joint at a point the CAD side gives.
    ASSERT_TRUE(cad.writeRequest("JOB", {"2,2,2.5", "0"}));
    ASSERT_TRUE(p.service(796)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    ASSERT_GE(a.parameters.size(), 2u) << dump(p);
    EXPECT_EQ(a.parameters[0], "CSSINSERTPART");
    EXPECT_EQ(a.parameters[1], "0");
    expectPartRecord({a.parameters.begin() + 2, a.parameters.end()}, "RKS60_200_J");

    // 793: the route graph the CAD side wrote, as service 781 generates it;
    // the graph and its result are metric.
    if (!us) {
        testsupport::writeAll(temp / "CSSGEN.CAD", raceway_fixture::kLShapeGraph);
        ASSERT_TRUE(p.service(793)) << dump(p);
        std::string golden = testsupport::readAll(stdfs::path(TAMO_SOURCE_DIR) /
                                                  "raceways/tests/fixtures/demo_lshape_cssgen.db");
        // The parts' group, named in the edition's language.
        const std::string group = "GROUP=Verlegesysteme", english = "GROUP=" + p.uiText("Verlegesysteme");
        for (auto at = golden.find(group); at != std::string::npos; at = golden.find(group, at + english.size()))
            golden.replace(at, group.size(), english);
        result_compare::expectSameResult(testsupport::readAll(temp / "CSSGEN.DB"), golden, "793");
    }

    // The CAD side calls back; "Abbruch" ends the run.
    p.setScript(routerStep("  press PBCANCEL\n"));
    back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // The choices are the project's defaults.
    const std::string defaults = testsupport::readAll(stdfs::path(demo) / "OXDEFAULTS.INI");
    EXPECT_NE(defaults.find("RWDEF_FITTING"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("JOIN_PSP_1"), std::string::npos) << defaults;
}

// 776 while the router waits for the CAD side: the choices are stored, and
// the next run starts with them.
TEST(ProgramRacewayRouter, Service776StoresTheChoicesForTheNextRun) {
    Program p("racewayrouter776");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(
        routerStep("  set CBSYSTEM Kabelrinnen\n"
                   "  set CBPRODUCT \"Kabelrinne RKS 60\"\n"
                   "  set CBVARIANT \"RKS 60 x 200\"\n"
                   "  set CBFITTING T-Stück\n"
                   "  set SLEHEIGHT 1.25\n"
                   "  press PBCAD\n"));
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(792)) << dump(p);
    EXPECT_EQ(cad.readAnswer().parameters, (std::vector<std::string>{"CAD", "0"})) << dump(p);

    auto cancel = cad.cancelJob();
    ASSERT_TRUE(cancel.wait(10000)) << dump(p);

    // Reopened: the stored product's fittings and the stored height; closing
    // at once stores the same fitting again, so it was the one selected.
    p.setScript(
        routerStep("  show CBFITTING\n"
                   "  show SLEHEIGHT\n"
                   "  press PBCANCEL\n"));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(792)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    EXPECT_NE(unescape(shown["CBFITTING"].at(3)).find("T-Stück"), std::string::npos) << dump(p);
    EXPECT_EQ(unescape(shown["SLEHEIGHT"].at(3)), "1.25") << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string defaults = testsupport::readAll(stdfs::path(demo) / "OXDEFAULTS.INI");
    EXPECT_NE(defaults.find("TEE_1"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("1.25"), std::string::npos) << defaults;
}

// Continuing from a picked connection point whose end stands upright: the
// CAD side names no horizontal angle, so the next step asks the direction
// first and sends the step with the chosen one.
TEST(ProgramRacewayRouter, AVerticalPickAsksTheDirectionOfTheNextStep) {
    for (const auto& [edition, system, product] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"DE", "Kabelrinnen", "Kabelrinne RKS 60"}, {"UK", "Cable trays", "Cable tray RKS 60"}}) {
        SCOPED_TRACE(edition);
        Program p("racewayrouter-vertical-" + edition, edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        p.allowFile("OXIDB.IPC");
        p.setScript(
            routerStep("  set CBSYSTEM \"" + system + "\"\n  set CBPRODUCT \"" + product + "\"\n  press PBCONTINUE\n"));
        ASSERT_TRUE(p.start()) << p.problem();
        auto& cad = p.cad();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        ASSERT_TRUE(p.service(792)) << dump(p);
        EXPECT_EQ(cad.readAnswer().parameters, (std::vector<std::string>{"CONTINUE", "0"})) << dump(p);

        // The picked part: a 200 wide tray whose end rises at 90 degrees.
        ASSERT_TRUE(cadsim::CadSim::writeObjects(
            "OXIDB.IPC", {{{1, "oxITr"}, {2, "1A"}, {102, "1"}, {432, "0001"}, {103, "0.1"}, {104, "0.1"}}}));
        p.setScript(
            routerStep("  show SLEVANGLE\n"
                       "  set SLEHEIGHT2 0.5\n"
                       "  press PBINSERT\n",
                       "dialog RWANGLEDIALOG\n"
                       "  press PBROT180\n"
                       "  press PBOK\n"));
        auto back = cad.answerJob({"2,3,1.5", "VERTICAL", "90"});
        ASSERT_TRUE(back.wait(10000)) << dump(p);
        const auto a = cad.readAnswer();
        EXPECT_EQ(a.status, "JOB") << dump(p);
        ASSERT_GE(a.parameters.size(), 4u) << dump(p);
        EXPECT_EQ(a.parameters[0], "SLOPE") << dump(p);
        EXPECT_EQ(a.parameters[2], "2,3,1.5") << dump(p);
        EXPECT_EQ(a.parameters[3], "180") << dump(p);
        std::map<std::string, std::string> shown;
        for (const auto& c : p.shown("control")) shown[c.at(2)] = unescape(c.at(3));
        EXPECT_EQ(shown["SLEVANGLE"], "-90.00") << dump(p);

        p.setScript(routerStep("  press PBCANCEL\n"));
        back = cad.answerJob({});
        ASSERT_TRUE(back.wait(10000)) << dump(p);
        EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        if (edition != "DE") EXPECT_EQ(germanInPictures(p.pictureDir()), std::vector<std::string>{});
        p.keepPictures();
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}
}  // namespace
}  // namespace tamo::harness
