// The fitting generator's graph steps in the running program: service 781
// reads a route graph whose runs are drawn beside the raceway and whose
// straight stretches are cut by pass-through nodes; the run moves the points
// and removes the joins without a fault or a message, leaves the CAD side's
// file as it was, and the program ends cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program/cases/racewaycases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

using namespace racewaycase;

// A bend, three joins in a row, a second bend; one run drawn at its left edge.
std::string stepsRouteGraph() {
    std::string g = "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=6\r\n";
    const char* ends[][2] = {{"0,1,0", "0,0,0"}, {"0,0,0", "1,0,0"}, {"1,0,0", "2,0,0"},
                             {"2,0,0", "3,0,0"}, {"3,0,0", "4,0,0"}, {"4,0,0", "4,1,0"}};
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        g += "[EDGE_" + n + "]\r\nINDEX=" + n + "\r\nTYPE=200\r\nMODEL=1\r\nFROM=" + ends[i][0] +
             "\r\nTO=" + ends[i][1] + "\r\nOFFSET1=" + (i == 0 ? "300" : "150") +
             "\r\nOFFSET2=" + (i == 0 ? "0" : "150") + "\r\nHANDLE=" + n + "F\r\n";
    }
    const char* points[] = {"0,1,0", "0,0,0", "1,0,0", "2,0,0", "3,0,0", "4,0,0", "4,1,0"};
    g += "[NODES]\r\nHowMany=7\r\n";
    for (int k = 0; k < 7; ++k) {
        const std::string n = std::to_string(k + 1);
        g += "[NODE_" + n + "]\r\nCoordinate=" + points[k] + "\r\n";
        if (k == 0)
            g += "HowMany=1\r\nEDGE_1=1\r\n";
        else if (k == 6)
            g += "HowMany=1\r\nEDGE_1=6\r\n";
        else
            g += "HowMany=2\r\nEDGE_1=" + std::to_string(k) + "\r\nEDGE_2=" + std::to_string(k + 1) + "\r\n";
    }
    return g;
}

TEST(ProgramFittingSteps, Service781RunsOffsetsAndJoinsOnTheRouteGraph) {
    Program p("fittingjoins");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::filesystem::path graph = std::filesystem::path(p.layout().temp()) / "CSSGEN.CAD";
    const std::string text = stepsRouteGraph();
    testsupport::writeAll(graph, text);
    p.setScript(kRacewayChooseDemo);
    // Every run leaves its result file for the CAD side.
    p.allowFile("CSSGEN.DB");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    ASSERT_TRUE(p.service(781)) << dump(p);
    ASSERT_TRUE(p.service(781)) << dump(p);
    EXPECT_EQ(testsupport::readAll(graph), text);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
