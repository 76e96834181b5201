// The cable engine in the running program: the cable check of service 716,
// and services 715 and 765 keeping the cable table in step with the drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

const std::string kCableDemo = std::string(kChooseDemo) + "box 1\n";

struct CableRow {
    std::string dwg, hfrom, hto, tr;
};

void writeCables(const std::string& project, const std::vector<CableRow>& rows) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(project + "/CMDATA.DBF", dbf::Share::Exclusive));
        int nr = 0;
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", r.dwg));
            EXPECT_TRUE(t.putString("SYSNR", "010"));
            EXPECT_TRUE(t.putString("LINENR", "0101"));
            EXPECT_TRUE(t.putString("KNR", "000" + std::to_string(++nr)));
            EXPECT_TRUE(t.putString("HFROM", r.hfrom));
            EXPECT_TRUE(t.putString("HTO", r.hto));
            EXPECT_TRUE(t.putMemo("TR", r.tr));
            ASSERT_TRUE(t.commit());
        }
    }
    // Rows written beside the engine: its next open builds the indexes anew.
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"}) stdfs::remove(project + "/" + ix);
}

std::vector<CableRow> readCables(const std::string& project) {
    std::vector<CableRow> out;
    dbf::Table t;
    if (!t.open(project + "/CMDATA.DBF", dbf::Share::Shared)) return out;
    // The cabling system's cables; the demo's power circuit keeps its two.
    std::size_t others = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        if (t.getString("SYSNR", true) != "010") {
            ++others;
            continue;
        }
        out.push_back(
            {t.getString("DWG", true), t.getString("HFROM", true), t.getString("HTO", true), t.getMemo("TR")});
    }
    EXPECT_EQ(others, 2u);
    return out;
}

TEST(ProgramCableEngine, CableCheckAndNotificationsRunOnTheEngine) {
    Program p("cableengine");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kCableDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The case's own cables, in place of the demo's: its boards go with their cables.
    ASSERT_EQ(cablecase::ccEnterCabling(p, {}), "") << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(stdfs::exists(demo + "/CMDATA.DBF")) << dump(p);
    const cadsim::ProjectSync first{demo, "in-0001", "IN"};

    // A new installation drawing without its CAD settings yet: no cables there.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0003", "IN"}));
    ASSERT_TRUE(p.service(716)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);

    // The CAD side rebuilds the drawing's database with its settings, a route and two symbols.
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}, {1000, "1"}, {1003, "1"}},
                                                   {{1, "oxITr"}, {2, "A1"}, {13, "A1"}},
                                                   {{1, "oxISym"}, {2, "1A0"}, {13, "1A0"}, {3, "00201010001"}},
                                                   {{1, "oxISym"}, {2, "1A1"}, {13, "1A1"}, {3, "00201010001"}}}));
    p.allowFile("OXIDB.IPC");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, first));
    ASSERT_TRUE(p.service(718)) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, first));
    ASSERT_TRUE(p.service(716)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);

    // A drawing that is no installation drawing: no cable engine for it.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "so-0001", "IN"}));
    ASSERT_TRUE(p.service(716)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);

    // Route copies and handle changes reach the cables of the drawing.
    writeCables(
        demo,
        {{"IN-0001", "A1", "1A0", "A1\r\nB2\r\n"}, {"IN-0001", "1A0", "1A1", ""}, {"IN-0002", "A1", "1A0", "A1\r\n"}});
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxITr"}, {2, "N5"}, {13, "A1"}, {500, "03"}},
                                                   {{1, "oxITr"}, {2, "A9"}, {13, "A1"}, {500, "01"}, {501, "A1"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, first));
    ASSERT_TRUE(p.service(715)) << dump(p);
    auto c = readCables(demo);
    ASSERT_EQ(c.size(), 3u) << dump(p);
    EXPECT_EQ(c[0].tr, "A1\r\nN5\r\nB2\r\n");
    EXPECT_EQ(c[0].hfrom, "A9");
    EXPECT_EQ(c[2].tr, "A1\r\n");  // another drawing's cable stays
    EXPECT_EQ(c[2].hfrom, "A1");

    // A swapped symbol: the cables at the old one now end at its replacement.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIJOB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}},
                                                            {{1, "oxISym"}, {2, "1B0"}, {3, "00201010002"}}}));
    p.allowFile("OXIJOB.IPC");
    p.allowFile("OXICAD.IPC");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, first));
    ASSERT_TRUE(p.service(765)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    c = readCables(demo);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].hto, "1B0");
    EXPECT_EQ(c[1].hfrom, "1B0");
    EXPECT_EQ(c[2].hto, "1A0");

    // The cable manager's structure button opens the explorer on the
    // engine's cabling system.
    auto notices = [&p] {
        std::size_t n = 0;
        for (const auto& b : p.shown("box")) n += b.at(2).find("noch nicht freigeschaltet") != std::string::npos;
        return n;
    };
    const auto before = notices();
    p.setScript(kCableDemo + cablecase::ccManagerScript(p, cablecase::CcExplorer::Cabling) +
                "dialog OSYSTEMDIALOG\n  escape\n");
    ASSERT_TRUE(cablecase::ccOpenCableManager(p)) << dump(p);
    EXPECT_EQ(notices(), before) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OSYSTEMDIALOG"), 1) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
