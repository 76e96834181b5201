// The external connection point in the running program: the CAD side opens
// the dialog with service 805 on a symbol linked to point 2 of an external
// element, "> Aktualisieren" reloads the element's points, the stored point
// is chosen again, and OK hands the link and the point's load back in
// "OXICAD.IPC", stores them in the drawing database and answers "TERMINATE"
// with the point's coordinate.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The last shown value of a control of the dialog.
std::string extpShownValue(const Program& p, const std::string& control) {
    std::string value;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == control) value = unescape(c.at(3));
    return value;
}

// Properties 493-495 and 200 of a symbol in the demo drawing's database.
std::map<int, std::string> extpStoredSymbol(const demo::Layout& l, const std::string& handle) {
    std::map<int, std::string> out;
    withDemoDrawing(l, [&](objects::OXIDOC& doc) {
        doc.ITERATEDB(
            [&](objects::OXIOBJECT& o) {
                if (o.GETPROPVALUE(objects::OXI::KPROPCADHANDLE) != handle) return false;
                for (int id : {493, 494, 495, 200})
                    if (o.GETPROP(id)) out[id] = o.GETPROPVALUE(id);
                return false;
            },
            true, true);
        return true;
    });
    return out;
}

// Service 805 is the CAD side's: every edition answers it.
class ProgramExternalPointIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramExternalPointIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramExternalPointIn, ReloadChoosesTheStoredPointAndOkWritesTheLink) {
    const bool german = GetParam() == "DE";
    Program p(editionRun("externalpoint", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog CMEXTDEFDIALOG\n"
                "  show SLECAT\n"
                "  press PBUPDATE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();

    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC",
        {{{1, "oxISym"}, {2, "E1"}, {3, "S1"}, {493, "lueftung.ifc"}, {494, "AHU-7"}, {495, "2"}, {200, "9"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(805)) << dump(p);
    auto a = cad.readAnswer();
    ASSERT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"UPDATE", "0", "lueftung.ifc", "AHU-7"})) << dump(p);
    EXPECT_EQ(extpShownValue(p, "SLECAT"), "MVHK") << dump(p);

    // The element's two points come back; the stored point 2 is chosen again.
    p.setScript(std::string(kChooseDemo) +
                "dialog CMEXTDEFDIALOG\n"
                "  show SLECOORD\n"
                "  show SLELOAD\n"
                "  press PBOK\n");
    auto reloaded = cad.answerJob({"lueftung.ifc", "AHU-7", "-", "2", "1,2,0", "3.5", german ? "Vorlauf" : "Flow",
                                   "4,5,0", "2.0", german ? "Rücklauf" : "Return"});
    ASSERT_TRUE(reloaded.wait(10000)) << dump(p);
    a = cad.readAnswer();
    for (int i = 0; i < 100 && a.status != "TERMINATE"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        a = cad.readAnswer();
    }
    ASSERT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"1", "4,5,0"})) << dump(p);
    EXPECT_EQ(extpShownValue(p, "SLECOORD"), "4,5,0") << dump(p);
    EXPECT_EQ(extpShownValue(p, "SLELOAD"), "2.0") << dump(p);

    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written.has_value()) << dump(p);
    ASSERT_EQ(written->size(), 1u) << dump(p);
    std::map<int, std::string> props(written->front().begin(), written->front().end());
    EXPECT_EQ(props[493], "lueftung.ifc");
    EXPECT_EQ(props[494], "AHU-7");
    EXPECT_EQ(props[495], "2");
    EXPECT_EQ(props[200], "2.0");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    const auto stored = extpStoredSymbol(p.layout(), "E1");
    EXPECT_EQ(stored.count(494) ? stored.at(494) : "", "AHU-7");
    EXPECT_EQ(stored.count(200) ? stored.at(200) : "", "2.0");
}

}  // namespace
}  // namespace tamo::harness
