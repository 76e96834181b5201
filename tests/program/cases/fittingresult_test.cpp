// The fitting generator's complete run in the running program on the demo
// installation's device table: the CAD side writes an L-shaped route graph,
// sends service 781 and reads "CSSGEN.DB": a bend and the straights along
// both runs, the last one cut. A second run writes the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "raceways/tests/resultcompare.h"
#include "testsupport/testsupport.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

const char* kResultChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "dialog OXSLPICKLAYERDIALOG\n"
    "  press PBOK\n";

// 6.25 east, then 2.25 north: the demo's 300 wide raceway (bend offset
// 0.25, straights of 3).
const char* kResultGraph =
    "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=2\r\n"
    "[EDGE_1]\r\nINDEX=1\r\nTYPE=1\r\nMODEL=1\r\nFROM=0,0,0\r\nTO=6.25,0,0\r\nOFFSET1=150\r\nOFFSET2=150\r\n"
    "HANDLE=1F\r\n"
    "[EDGE_2]\r\nINDEX=2\r\nTYPE=1\r\nMODEL=1\r\nFROM=6.25,0,0\r\nTO=6.25,2.25,0\r\nOFFSET1=150\r\n"
    "OFFSET2=150\r\nHANDLE=2F\r\n"
    "[NODES]\r\nHowMany=3\r\n"
    "[NODE_1]\r\nCoordinate=0,0,0\r\nHowMany=1\r\nEDGE_1=1\r\n"
    "[NODE_2]\r\nCoordinate=6.25,0,0\r\nHowMany=2\r\nEDGE_1=1\r\nEDGE_2=2\r\n"
    "[NODE_3]\r\nCoordinate=6.25,2.25,0\r\nHowMany=1\r\nEDGE_1=2\r\n";

TEST(ProgramFittingResult, Service781WritesTheResultFile) {
    Program p("fittingresult");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    testsupport::writeAll(stdfs::path(demo) / "CSSGEN.INI", "[SETTINGS]\r\nDEBUG=0\r\n");
    const stdfs::path temp = p.layout().temp();
    testsupport::writeAll(temp / "CSSGEN.CAD", kResultGraph);
    testsupport::writeAll(temp / "CSSGEN.DB", "earlier result");
    const std::string golden =
        testsupport::readAll(stdfs::path(TAMO_SOURCE_DIR) / "raceways/tests/fixtures/demo_lshape_cssgen.db");

    p.setScript(kResultChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(p.service(781)) << dump(p);
    result_compare::expectSameResult(testsupport::readAll(temp / "CSSGEN.DB"), golden, "first run");
    ASSERT_TRUE(p.service(781)) << dump(p);
    result_compare::expectSameResult(testsupport::readAll(temp / "CSSGEN.DB"), golden, "second run");
    EXPECT_FALSE(stdfs::exists(temp / "IN-0001.scr"));

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
