// The detector demand dialog (service 25) on the demo building: a narrow
// room with outline and height, the detector symbol picked in the dialog, OK
// hands the count form and the symbol's insertion data back; the next
// opening offers the symbol picked before. The detectors the CAD side then
// places are counted as smoke detectors in the bill of materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/tests/workbook_readback.h"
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
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog VDSBDIALOG\n"
                "  press PBSYM\n"
                "  press PBOK\n"
                "  next\n"
                "  press PBOK\n"
                "dialog OXSLPICKLAYERDIALOG\n"
                "  press PBOK\n" +
                fdcPickDetector());
    p.allowFile("VDSB.CAD");
    p.allowFile("OXRP.RP");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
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
    EXPECT_NE(std::find(a.parameters.begin(), a.parameters.end(), kFdcSymbol), a.parameters.end()) << dump(p);
    EXPECT_EQ(fdcRead(demo + "/VDSB.CAD"), "CANCEL\r\n");
    // The dialog remembers the symbol: OK alone hands the same layout of it.
    ASSERT_TRUE(p.cad().writeRequest(
        "CALL_INITIAL", {"2.50", "8.00", "010202", p3(0, 0), p3(2500, 0), p3(2500, 8000), p3(0, 8000)}, drawing));
    ASSERT_TRUE(p.service(25)) << dump(p);
    const auto again = p.cad().readAnswer();
    EXPECT_EQ(again.status, "TERMINATE") << dump(p);
    ASSERT_GT(again.parameters.size(), 8u) << dump(p);
    EXPECT_EQ(std::vector<std::string>(again.parameters.begin(), again.parameters.begin() + 8),
              std::vector<std::string>(a.parameters.begin(), a.parameters.begin() + 8));
    EXPECT_NE(std::find(again.parameters.begin(), again.parameters.end(), kFdcSymbol), again.parameters.end())
        << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramFireDetectors, PlacedDetectorsAreCountedAsDetectorsInTheBill) {
    Program p("firedetectorbill");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog VDSBDIALOG\n"
                "  press PBSYM\n"
                "  press PBOK\n"
                "dialog OXSLPICKLAYERDIALOG\n"
                "  press PBOK\n" +
                fdcPickDetector());
    p.allowFile("VDSB.CAD");
    p.allowFile("OXRP.RP");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(fdcCorridorRoom(p, drawing)) << dump(p);
    const auto p3 = [](double a, double b) { return common::OXGPOINT3D(a, b, 0).ASSTRING(); };
    ASSERT_TRUE(p.cad().writeRequest(
        "CALL_INITIAL", {"2.50", "8.00", "010202", p3(0, 0), p3(2500, 0), p3(2500, 8000), p3(0, 8000)}, drawing));
    ASSERT_TRUE(p.service(25)) << dump(p);
    const auto layout = p.cad().readAnswer();
    EXPECT_EQ(layout.status, "TERMINATE") << dump(p);
    EXPECT_NE(std::find(layout.parameters.begin(), layout.parameters.end(), kFdcSymbol), layout.parameters.end())
        << dump(p);

    // The CAD side places the two detectors of the layout in the room.
    std::vector<cadsim::ObjectProperties> placed;
    for (const auto& [handle, y] : {std::pair<const char*, double>{"1D0", 2.0}, {"1D1", 6.0}})
        placed.push_back(
            {{1, "oxISym"}, {2, handle}, {3, kFdcSymbol}, {5, p3(1.25, y)}, {8, "010202"}, {9, p3(1.25, y)}});
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", placed));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(995)) << dump(p);
    std::filesystem::remove(std::filesystem::path(p.layout().temp()) / "OXIDB.IPC");

    // The bill of materials of the drawing counts them under their symbol.
    p.setScript(std::string("box 6 Kabelmassen\n") + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXREPORTSDIALOG\n"
                "  set LBREPS Stückliste\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBSTKL\n");
    std::filesystem::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const auto out = readback::openpyxl(demo + "/Stueckliste.xlsx");
    ASSERT_EQ(out.status, 0) << out.out;
    std::string detectorRow;
    for (const auto& line : readback::lines(out.out, "cell "))
        if (line.find("Rauchmelder") != std::string::npos) detectorRow = line;
    EXPECT_FALSE(detectorRow.empty()) << out.out;
    EXPECT_EQ(out.out.find("Steckdose"), std::string::npos) << "no socket outlet was placed\n" << out.out;
    // Its one row of the detectors: the two of them, under the detector's name and type.
    const auto bill = tableRecords(demo + "/OXSTKL.DBF", {"DESCRSYM", "AUSF", "MENGE"}, true);
    EXPECT_EQ(
        std::count_if(bill.begin(), bill.end(), [](const std::string& r) { return r.rfind("Rauchmelder|", 0) == 0; }),
        1)
        << testing::PrintToString(bill);
    EXPECT_NE(
        std::find_if(bill.begin(), bill.end(),
                     [](const std::string& r) { return r.rfind("Rauchmelder|", 0) == 0 && r.ends_with("|2.00"); }),
        bill.end())
        << testing::PrintToString(bill);
}

}  // namespace
}  // namespace tamo::harness
