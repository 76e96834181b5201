// The segments of a cable in the running program: the cable manager window
// (service 506) on the demo project's first installation drawing, which gets
// three connected raceways T1, T2, T3; "> Routing " answered with T1 and T3
// finds the route through T2 in the real routing model and stores it; "Vis"
// answered "KILL" closes the window a second later.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "objects/oxi.h"
#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;
using namespace cablecase;

// Three raceways in a row along x, 1000 units each.
std::vector<objects::OXIOBJECT> segRaceways() {
    std::vector<objects::OXIOBJECT> out;
    for (int i = 0; i < 3; ++i) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(objects::OXI::KOBJECTTYPETR).SETUPPROPS();
        o.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, "T" + std::to_string(i + 1));
        o.SETPROPVALUE(objects::OXI::KPROPCADCOORD1, std::to_string(1000 * i) + ",0,0");
        o.SETPROPVALUE(objects::OXI::KPROPCADCOORD2, std::to_string(1000 * (i + 1)) + ",0,0");
        o.SETPROPVALUE(objects::OXI::KPROPCADLENGTH, "1000");
        out.push_back(o);
    }
    return out;
}

std::vector<CcItem> segStructure() { return {{"01", "UV 1"}, {"0101", "Linie 1"}}; }

bool segCable(const std::string& demo) {
    {
        dbf::Table t;
        if (!t.open(demo + "/CMDATA.DBF", dbf::Share::Exclusive)) return false;
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("DWG", "IN-0001"));
        EXPECT_TRUE(t.putString("SYSNR", "010"));
        EXPECT_TRUE(t.putString("LINENR", "0101"));
        EXPECT_TRUE(t.putString("KNR", "001"));
        EXPECT_TRUE(t.putString("HFROM", "2A1"));
        EXPECT_TRUE(t.putString("HTO", "2A2"));
        if (!t.commit()) return false;
    }
    ccDropCableIndexes(demo);
    return true;
}

// The TR memo of the cable of line 0101 read straight from the table and
// its dBASE memo file: the record's block number, then the text up to the
// end mark in 512-byte blocks.
std::string segStoredTr(const std::string& demo) {
    for (const auto& row : ccRawRows(demo + "/CMDATA.DBF")) {
        const auto line = row.find("LINENR");
        const auto tr = row.find("TR");
        if (line == row.end() || tr == row.end()) return "<no fields>";
        if (line->second != "0101") continue;
        if (tr->second.empty()) return "";
        const std::string m = tamo::testsupport::readAll(demo + "/CMDATA.DBT");
        const std::size_t p = std::stoul(tr->second) * 512;
        if (p >= m.size()) return "<block past the end>";
        return m.substr(p, m.find('\x1A', p) - p);
    }
    return "<no cable>";
}

TEST(ProgramCableSegments, RoutingStoresTheRouteAndKillClosesAfterVis) {
    Program p("cablesegments");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    auto objects = segRaceways();
    p.allowFile("OXIDB.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0101\n"
                "  press PBTRROUTING\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, segStructure()), "") << dump(p);
    ASSERT_EQ(saveThroughCad(p, objects), "") << dump(p);
    ASSERT_TRUE(segCable(demo));
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    auto a = cad.readAnswer();
    ASSERT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"ROUTING", "0"})) << dump(p);

    // The user picks T1, then T3: the route T1, T2, T3 is the cable's.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxITr"}, {2, "T1"}}, {{1, "oxITr"}, {2, "T3"}}}));
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  show LVTR\n"
                "  check CBZOOM 0\n"
                "  press PBCVIS\n");
    auto back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = cad.readAnswer();
    ASSERT_EQ(a.status, "JOB") << dump(p);
    // The ends come as the table keeps them, padded to the field.
    for (auto& h : a.parameters) h.erase(h.find_last_not_of(' ') + 1);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"VIS", "0", "0", "5", "2A1", "2A2", "T1", "T2", "T3"}))
        << dump(p);
    EXPECT_EQ(segStoredTr(demo), "T1\r\nT2\r\nT3\r\n") << dump(p);

    // The CAD side closes: the window ends a second later with "TERMINATE".
    auto killed = cad.answerJob({}, "KILL");
    ASSERT_TRUE(killed.wait(10000)) << dump(p);
    std::string status = cad.readAnswer().status;
    for (int i = 0; i < 100 && status != "TERMINATE"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        status = cad.readAnswer().status;
    }
    EXPECT_EQ(status, "TERMINATE") << dump(p);
    std::string shownTr;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LVTR") shownTr = unescape(c.at(3));
    EXPECT_EQ(std::count(shownTr.begin(), shownTr.end(), '|'), 2) << shownTr << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
