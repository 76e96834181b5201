// The fitting generator's complete run in the running program on the demo
// installation's device table: the CAD side writes an L-shaped route graph,
// sends service 781 and reads "CSSGEN.DB": a bend and the straights along
// both runs, the last one cut. A second run writes the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "raceways/tests/lshapegraph.h"
#include "raceways/tests/resultcompare.h"
#include "tests/program/cases/racewaycases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

using namespace racewaycase;

namespace stdfs = std::filesystem;

TEST(ProgramFittingResult, Service781WritesTheResultFile) {
    Program p("fittingresult");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const stdfs::path temp = p.layout().temp();
    // On the demo's 300 wide raceway: a bend (offset 0.25) and straights of 3.
    testsupport::writeAll(temp / "CSSGEN.CAD", raceway_fixture::kLShapeGraph);
    testsupport::writeAll(temp / "CSSGEN.DB", "earlier result");
    const std::string golden = testsupport::readAll(stdfs::path(TAMO_SOURCE_DIR) /
                                                    "raceways/tests/fixtures/demo_lshape_cssgen.db");

    p.setScript(kRacewayChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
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
