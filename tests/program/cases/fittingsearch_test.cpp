// The fitting generator's device search in the running program: service 781
// runs over a route graph with a bend, two ends, a change of slope that no
// fitting serves (hinges wanted by the project's rules) and a kind of
// raceway the device table does not know, against a device table in the
// master data that also holds a record with a broken connector list. The
// run searches, places the hinges and completes the parts without a fault
// or a message, twice; it only reads the device table and leaves the CAD
// side's file as it was, and the program ends cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dbf/dbf.h"
#include "raceways/oxtrdbgen.h"
#include "tests/program/cases/racewaycases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

using namespace racewaycase;

namespace stdfs = std::filesystem;

struct SearchCaseRow {
    const char* oz;
    int group;
    int connects;
    const char* props;
    const char* id;
    const char* drawing;
};

// The master device table, created with the engine's own field list.
void searchWriteTable(const std::string& master) {
    { raceways::OXTRDBGEN maker(raceways::RwEngineFolders{master, {}, {}, {}, false}); }
    const SearchCaseRow rows[] = {
        {"02000001001", 1, 2, "0,300,60,150\r\n90,300,60,150\r\n", "BEND_90", "BEND"},
        {"02000001002", 1, 1, "0,300,60,0\r\n", "END", "CAP"},
        {"02000001003", 1, 2, "0,300,60,150\r\n\r\n180,300,60,150\r\n", "BROKEN", "BROKEN"},
        {"02000001004", 3, 2, "0,300,100,150\r\n180,300,100,150\r\n", "HINGE_VAR_1", "HINGE"},
    };
    dbf::Table t;
    ASSERT_TRUE(t.open(master + "/RACEWAY.DBF", dbf::Share::Exclusive));
    for (const auto& r : rows) {
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", r.oz));
        EXPECT_TRUE(t.putNumber("DEV_GROUP", r.group));
        EXPECT_TRUE(t.putNumber("CONNECTS", r.connects));
        EXPECT_TRUE(t.putMemo("PROPS", r.props));
        EXPECT_TRUE(t.putString("IDSTRING", r.id));
        EXPECT_TRUE(t.putMemo("DRAWING", r.drawing));
        ASSERT_TRUE(t.commit());
    }
    t.close();
    for (const char* ix : {"/RACEWAY.IX1", "/RACEWAY.IX2", "/RACEWAY.IX3"}) stdfs::remove(master + ix);
}

// An end, a bend, a level run that rises after the next node (no fitting
// there), an end; a separate run of a kind without records.
std::string searchRouteGraph() {
    struct E {
        const char* from;
        const char* to;
        int model;
    };
    const E edges[] = {{"0,0,0", "2,0,0", 1}, {"2,0,0", "2,2,0", 1}, {"2,2,0", "2,4,1", 1}, {"5,5,0", "6,5,0", 9}};
    std::string g = "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=4\r\n";
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        g += "[EDGE_" + n + "]\r\nINDEX=" + n + "\r\nTYPE=200\r\nMODEL=" + std::to_string(edges[i].model) +
             "\r\nFROM=" + edges[i].from + "\r\nTO=" + edges[i].to + "\r\nOFFSET1=150\r\nOFFSET2=150\r\nHANDLE=" + n +
             "F\r\n";
    }
    const char* points[] = {"0,0,0", "2,0,0", "2,2,0", "2,4,1", "5,5,0", "6,5,0"};
    const char* lists[] = {"1", "1,2", "2,3", "3", "4", "4"};
    g += "[NODES]\r\nHowMany=6\r\n";
    for (int k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k + 1);
        const std::string list = lists[k];
        g += "[NODE_" + n + "]\r\nCoordinate=" + points[k] + "\r\nHowMany=" + (list.size() > 1 ? "2" : "1") + "\r\n";
        g += "EDGE_1=" + list.substr(0, 1) + "\r\n";
        if (list.size() > 1) g += "EDGE_2=" + list.substr(2) + "\r\n";
    }
    return g;
}

TEST(ProgramFittingSearch, Service781SearchesDevicesAndPlacesHinges) {
    Program p("fittingsearch");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The program only reads a device table (the manufacturer's data
    // installs it) and has no dialog for the generator's rules.
    for (const char* f : {"RACEWAY.DBF", "RACEWAY.DBT", "RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"})
        p.allowWrittenBeforeStart(std::string("data/METADATA/") + f,
                                  "a manufacturer's device table with a hinge and a damaged record: the program only "
                                  "reads the table, none of its windows writes or imports one");
    p.allowWrittenBeforeStart("projects/Demo/CSSGEN.INI",
                              "the fitting generator's rules (hinges, unknown parts): no dialog writes them, a user "
                              "edits the project's file");
    const std::string master = p.layout().data() + "/METADATA";
    const std::string demo = p.layout().projects() + "/Demo";
    searchWriteTable(master);
    testsupport::writeAll(stdfs::path(demo) / "CSSGEN.INI",
                          "[SETTINGS]\r\nDEBUG=0\r\n[RULES]\r\nDRAWHINGES=1\r\nSHOWUNKNOWN=1\r\n");
    const std::string table = testsupport::readAll(stdfs::path(master) / "RACEWAY.DBF");
    const std::string memos = testsupport::readAll(stdfs::path(master) / "RACEWAY.DBT");
    const stdfs::path graph = stdfs::path(p.layout().temp()) / "CSSGEN.CAD";
    const std::string text = searchRouteGraph();
    testsupport::writeAll(graph, text);

    p.setScript(kRacewayChooseDemo);
    // Every run leaves its result file for the CAD side.
    p.allowFile("CSSGEN.DB");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(781)) << dump(p);
    ASSERT_TRUE(p.service(781)) << dump(p);

    // The change of slope gets the hinge of the device table in the result
    // for the CAD side: inserted as its drawing and tagged with its part.
    const std::string result = testsupport::readAll(stdfs::path(p.layout().temp()) / "CSSGEN.DB");
    EXPECT_NE(result.find("COMMAND=INSERT\r\nFILENAME=HINGE\r\n"), std::string::npos) << result;
    EXPECT_NE(result.find("PARTID=02000001004\r\n"), std::string::npos) << result;
    EXPECT_EQ(testsupport::readAll(graph), text);
    EXPECT_EQ(testsupport::readAll(stdfs::path(master) / "RACEWAY.DBF"), table);
    EXPECT_EQ(testsupport::readAll(stdfs::path(master) / "RACEWAY.DBT"), memos);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
