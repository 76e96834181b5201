// The fitting generator in the running program: service 781 creates the
// program-wide engine on the demo installation (its device table in the
// master data as shipped, the project's generator settings) and runs it; a
// second call runs the same engine; the program then ends cleanly with it.
// (A missing device table, which the engine creates, is the engine's own
// test's.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/racewaycases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

using namespace racewaycase;

namespace stdfs = std::filesystem;

TEST(ProgramFittingGenerator, Service781CreatesTheEngineOnceAndReusesIt) {
    Program p("fittinggenerator");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string master = p.layout().data() + "/METADATA";
    const std::string demo = p.layout().projects() + "/Demo";
    std::map<std::string, std::string> shipped;
    for (const char* f : {"/RACEWAY.DBF", "/RACEWAY.DBT", "/RACEWAY.IX1", "/RACEWAY.IX2", "/RACEWAY.IX3"}) {
        ASSERT_TRUE(stdfs::exists(master + f)) << f;
        shipped[f] = testsupport::readAll(master + f);
    }
    ASSERT_FALSE(stdfs::exists(demo + "/CSSGEN.INI"));
    p.setScript(kRacewayChooseDemo);
    // Every run leaves its result file for the CAD side.
    p.allowFile("CSSGEN.DB");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    ASSERT_TRUE(p.service(781)) << dump(p);
    // The engine read the shipped device table with its three indexes as
    // it is, its parts in it, and gave the project its copy of the
    // generator settings.
    for (const auto& [f, bytes] : shipped) EXPECT_EQ(testsupport::readAll(master + f), bytes) << f;
    dbf::Table table;
    ASSERT_TRUE(table.open(master + "/RACEWAY.DBF", dbf::Share::Shared));
    EXPECT_GT(table.fieldPos("DEV_GROUP"), 0);
    EXPECT_GT(table.fieldPos("IDSTRING"), 0);
    EXPECT_GT(table.lastRec(), 0);
    table.close();
    ASSERT_TRUE(stdfs::exists(demo + "/CSSGEN.INI")) << dump(p);

    // A second call runs the same engine: a new one would copy the settings again.
    stdfs::remove(demo + "/CSSGEN.INI");
    ASSERT_TRUE(p.service(781)) << dump(p);
    EXPECT_FALSE(stdfs::exists(demo + "/CSSGEN.INI"));

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
