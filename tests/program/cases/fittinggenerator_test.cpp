// The fitting generator in the running program: service 781 creates the
// program-wide engine on the demo installation (its device table in the
// master data, the project's generator settings) and runs it; a second call
// runs the same engine; the program then ends cleanly with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/racewaycases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using namespace racewaycase;

namespace stdfs = std::filesystem;

TEST(ProgramFittingGenerator, Service781CreatesTheEngineOnceAndReusesIt) {
    Program p("fittinggenerator");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("data/METADATA/RACEWAY.DBF", "not yet through the program: records of RACEWAY.DBF");
    p.allowWrittenBeforeStart("data/METADATA/RACEWAY.DBT", "not yet through the program: records of RACEWAY.DBT");
    p.allowWrittenBeforeStart("data/METADATA/RACEWAY.IX1", "not yet through the program: records of RACEWAY.IX1");
    p.allowWrittenBeforeStart("data/METADATA/RACEWAY.IX2", "not yet through the program: records of RACEWAY.IX2");
    p.allowWrittenBeforeStart("data/METADATA/RACEWAY.IX3", "not yet through the program: records of RACEWAY.IX3");
    const std::string master = p.layout().data() + "/METADATA";
    const std::string demo = p.layout().projects() + "/Demo";
    // The demo ships its device table; without one the engine creates it.
    for (const char* f : {"/RACEWAY.DBF", "/RACEWAY.DBT", "/RACEWAY.IX1", "/RACEWAY.IX2", "/RACEWAY.IX3"})
        stdfs::remove(master + f);
    ASSERT_FALSE(stdfs::exists(demo + "/CSSGEN.INI"));
    p.setScript(kRacewayChooseDemo);
    // Every run leaves its result file for the CAD side.
    p.allowFile("CSSGEN.DB");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);

    ASSERT_TRUE(p.service(781)) << dump(p);
    // The engine created its device table with the three indexes and gave
    // the project its copy of the generator settings.
    ASSERT_TRUE(stdfs::exists(master + "/RACEWAY.DBF")) << dump(p);
    for (const char* ix : {"/RACEWAY.IX1", "/RACEWAY.IX2", "/RACEWAY.IX3"})
        EXPECT_TRUE(stdfs::exists(master + ix)) << ix;
    dbf::Table table;
    ASSERT_TRUE(table.open(master + "/RACEWAY.DBF", dbf::Share::Shared));
    EXPECT_GT(table.fieldPos("DEV_GROUP"), 0);
    EXPECT_GT(table.fieldPos("IDSTRING"), 0);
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
