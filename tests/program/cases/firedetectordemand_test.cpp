// The detector demand dialog (service 25) on the demo building: a narrow
// room with outline and height, the detector symbol named in the project's
// defaults, OK hands the count form and the symbol's insertion data back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/values/appvalues.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/firedetectorcases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using namespace fdcase;

// "Büro 1" (3.00 m high in the demo) becomes a corridor of 2.50 by 8.00 m:
// the CAD side stores the drawn outline by the room's code (service 729).
bool fdcCorridorRoom(Program& p, const cadsim::ProjectSync& drawing) {
    testsupport::writeAll(std::filesystem::path(p.layout().temp()) / "OXRP.RP",
                          "[OBJECT]\r\n010202\r\n\r\n\r\n[REGION]\r\n" +
                              objects::OXREGIONDATA(fdcOutline(2500, 8000)).GETREGION() +
                              "[ENDREGION]\r\n[ENDOBJECT]\r\n");
    return p.cad().writeRequest("CALL_INITIAL", {}, drawing) && p.service(729);
}

TEST(ProgramFireDetectors, DemandDialogHandsTheCorridorLayoutToCad) {
    Program p("firedetectors");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/OXDEFAULTS.INI",
                              "not yet through the program: a setting in OXDEFAULTS.INI");
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(fdcDefaultSymbol(demo));
    p.setScript(std::string(kChooseDemo) +
                "dialog VDSBDIALOG\n"
                "  press PBOK\n"
                "dialog OXSLPICKLAYERDIALOG\n"
                "  press PBOK\n");
    p.allowFile("VDSB.CAD");
    p.allowFile("OXRP.RP");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(fdcCorridorRoom(p, drawing)) << dump(p);
    const auto p3 = [](double a, double b) { return common::OXGPOINT3D(a, b, 0).ASSTRING(); };
    ASSERT_TRUE(p.cad().writeRequest(
        "CALL_INITIAL", {"2.50", "8.00", "010202", p3(0, 0), p3(2500, 0), p3(2500, 8000), p3(0, 8000)}, drawing));
    ASSERT_TRUE(p.service(25)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    ASSERT_GT(a.parameters.size(), 8u) << dump(p);
    EXPECT_EQ(std::vector<std::string>(a.parameters.begin(), a.parameters.begin() + 8),
              (std::vector<std::string>{"1", "1", "1", "2", "2", "0", "1", "3.00"}));
    EXPECT_NE(std::find(a.parameters.begin(), a.parameters.end(), "00201010001"), a.parameters.end()) << dump(p);
    EXPECT_EQ(fdcRead(demo + "/VDSB.CAD"), "CANCEL\r\n");
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
