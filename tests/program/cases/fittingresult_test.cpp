// The fitting generator's complete run in the running program: the CAD side
// writes an L-shaped route graph, sends service 781 and reads "CSSGEN.DB":
// a bend and the straights along both runs, the last one cut. A second run
// writes the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dbf/dbf.h"
#include "raceways/oxtrdbgen.h"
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

// The straight and the bend of the golden file, in the engine's own table.
void resultWriteTable(const std::string& master) {
    { raceways::OXTRDBGEN maker(raceways::RwEngineFolders{master, {}, {}, {}, false}); }
    dbf::Table t;
    ASSERT_TRUE(t.open(master + "/RACEWAY.DBF", dbf::Share::Exclusive));
    auto row = [&](const char* oz, int group, const char* props, const char* descr, const char* drawing,
                   const char* code) {
        ASSERT_TRUE(t.appendBlank());
        t.putString("OZ", oz);
        t.putNumber("DEV_GROUP", group);
        t.putNumber("CONNECTS", 2);
        t.putMemo("PROPS", props);
        t.putString("DESCR", descr);
        t.putMemo("DRAWING", drawing);
        t.putString("PROD_CODE", code);
        ASSERT_TRUE(t.commit());
    };
    row("02000001001", 2, "300,60,10000\r\n300,60,10000", "Straight 300", "C:\\CELLS\\STR300.DWG", "S-300");
    row("02000001002", 1, "0,300,60,150\r\n90,300,60,150\r\n", "Bend 300", "BEND300.dwg", "B-300");
    t.close();
    for (const char* ix : {"/RACEWAY.IX1", "/RACEWAY.IX2", "/RACEWAY.IX3"}) stdfs::remove(master + ix);
}

// 20.15 east, then 5.15 north.
const char* kResultGraph =
    "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=2\r\n"
    "[EDGE_1]\r\nINDEX=1\r\nTYPE=200\r\nMODEL=1\r\nFROM=0,0,0\r\nTO=20.15,0,0\r\nOFFSET1=150\r\nOFFSET2=150\r\n"
    "HANDLE=1F\r\n"
    "[EDGE_2]\r\nINDEX=2\r\nTYPE=200\r\nMODEL=1\r\nFROM=20.15,0,0\r\nTO=20.15,5.15,0\r\nOFFSET1=150\r\n"
    "OFFSET2=150\r\nHANDLE=2F\r\n"
    "[NODES]\r\nHowMany=3\r\n"
    "[NODE_1]\r\nCoordinate=0,0,0\r\nHowMany=1\r\nEDGE_1=1\r\n"
    "[NODE_2]\r\nCoordinate=20.15,0,0\r\nHowMany=2\r\nEDGE_1=1\r\nEDGE_2=2\r\n"
    "[NODE_3]\r\nCoordinate=20.15,5.15,0\r\nHowMany=1\r\nEDGE_1=2\r\n";

TEST(ProgramFittingResult, Service781WritesTheResultFile) {
    Program p("fittingresult");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string master = p.layout().data() + "/METADATA";
    const std::string demo = p.layout().projects() + "/Demo";
    resultWriteTable(master);
    testsupport::writeAll(stdfs::path(demo) / "CSSGEN.INI", "[SETTINGS]\r\nDEBUG=0\r\n");
    const stdfs::path temp = p.layout().temp();
    testsupport::writeAll(temp / "CSSGEN.CAD", kResultGraph);
    testsupport::writeAll(temp / "CSSGEN.DB", "earlier result");
    const std::string golden =
        testsupport::readAll(stdfs::path(TAMO_SOURCE_DIR) / "raceways/tests/fixtures/lshape_cssgen.db");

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
