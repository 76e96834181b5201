// The 3D export in the running program: the CAD side selects the symbols of
// the demo drawing and calls service 756; the job in "OXIPC.SEQ" carries the
// body of the demo library symbol and the CAD window gets control back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/oxi.h"
#include "platform/dbf/dbf.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The body text of a symbol of the demo library.
bool vis3dSetLibraryBody(const demo::Layout& l, const std::string& oz, const std::string& body) {
    dbf::Table t;
    if (!t.open(l.data() + "/METADATA/OXSL.DBF")) return false;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.getString("OZ", true) != oz) continue;
        return t.putString("VIS", body) && t.commit();
    }
    return false;
}

// The symbols stored in the demo drawing, as the CAD side hands them over.
std::vector<cadsim::ObjectProperties> vis3dDemoSymbols(const demo::Layout& l) {
    std::vector<cadsim::ObjectProperties> out;
    withDemoDrawing(l, [&](objects::OXIDOC& doc) {
        doc.ITERATEDB(
            [&](objects::OXIOBJECT& o) {
                if (o._XCTYPE != objects::OXI::KOBJECTTYPESYM) return false;
                out.push_back({{1, o._XCTYPE},
                               {2, o.GETPROPVALUE(objects::OXI::KPROPCADHANDLE)},
                               {3, o.GETPROPVALUE(objects::OXI::KPROPSYMOZ)},
                               {9, o.GETPROPVALUE(objects::OXI::KPROPCADCOORD3D)}});
                return false;
            },
            true, true);
        return true;
    });
    return out;
}

TEST(ProgramVis3dExport, Service756WritesTheBodiesOfTheDemoSymbols) {
    Program p("vis3d");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart(
        "data/METADATA/OXSL.DBF",
        "a 3D body for the ceiling light of the protected demo library, whose symbols the symbol manager "
        "keeps read-only; the demo ships no body for it");
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(vis3dSetLibraryBody(p.layout(), "00201010001", "CU;0.600;0.400;0.100;1;0.000;0.000;0"));
    const auto symbols = vis3dDemoSymbols(p.layout());
    ASSERT_FALSE(symbols.empty());
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXIPC.SEQ");
    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", symbols));
    const std::size_t from = cad.windowRecord().size();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(756)) << dump(p);
    const std::vector<std::string> job = cad.readSequentialAnswer();
    ASSERT_GE(job.size(), 2u) << dump(p);
    EXPECT_EQ(job[0], "JOB");
    EXPECT_EQ(job[1], std::to_string(job.size() - 2));
    // Each demo symbol of that library symbol: its cuboid record, then four
    // hanger entries.
    int lamps = 0;
    for (std::size_t at = 2; at < job.size(); ++at) {
        if (job[at] != "3DSYMBOL" || at + 18 >= job.size() || job[at + 2].find("OXVISRECT1") == std::string::npos)
            continue;
        ++lamps;
        const cadsim::ObjectProperties* object = nullptr;
        for (const auto& o : symbols)
            if (o[1].second == job[at + 1]) object = &o;
        ASSERT_TRUE(object) << job[at + 1];
        EXPECT_EQ((*object)[2].second, "00201010001");
        EXPECT_EQ(
            std::vector<std::string>(job.begin() + static_cast<long>(at) + 3, job.begin() + static_cast<long>(at) + 19),
            (std::vector<std::string>{(*object)[3].second, "0.600", "0.400", "0.100", "FROMSYM", "CLEARANCE", "0",
                                      "0,0,0", "0,0,0", "0", "0,0,0", "0,0,0", "NONE", "NONE", "NONE", "NONE"}))
            << job[at + 1];
    }
    EXPECT_GT(lamps, 0) << dump(p);
    ASSERT_TRUE(cad.waitForWindowCall("Raise", from)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
