// The batch plot on the ZUV demo as shipped: "Serien&plots" of the ZUV menu,
// a drawing of the demo project added, the installation's plot formats
// offered under their first lines; "Start" on the first writes the plot script of the
// chosen format, hands the drawing list and the script to the CAD side and
// starts the CAD host's batch plot command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

TEST(ProgramBatchPlot, ZuvDemoPlotsItsDrawingWithAShippedFormat) {
    Program p("batchplot", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog ZUVBATCHPLOTDIALOG\n"
                "  press PBADD\n"
                "  show LBDWGS\n"
                "  press PBPLOT\n"
                "  press PBCANCEL\n"
                "file " +
                scriptWord(demo + "/in-0001.dwg") +
                "\n"
                "dialog SERIENPLOTDIALOG\n"
                "  show LBSCRIPTS\n"
                "  press PBSTART\n");
    p.allowFile("OXIPC.DAT");
    // The customer's CAD host is a running AutoCAD, which gets the batch plot command.
    p.setCadTitle("AutoCAD 2004 - [Zeichnung1.dwg]");
    ASSERT_TRUE(p.start()) << p.problem();
    for (const char* service : {"AutoCAD.r15.DDE", "AutoCAD.r16.DDE"})
        ASSERT_TRUE(p.serveDde(service, "System")) << dump(p);
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("ZUVSERIENPLOTEVENT")) << dump(p);

    std::vector<std::string> formats;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LBSCRIPTS") formats.push_back(c.at(3));
    ASSERT_EQ(formats.size(), 1u) << dump(p);
    // Each under its first line as the work table's field holds it; the first is chosen.
    const std::string a3 = "DIN A3 quer, Ausdehnung eingepasst (PDF)", a1 = "DIN A1 quer, Ausdehnung eingepasst (PDF)";
    EXPECT_EQ(formats[0], a3 + std::string(60 - a3.size(), ' ') + "|" + a1 + std::string(60 - a1.size(), ' '))
        << dump(p);
    // One drawing: "_PLOT" answered by the format's lines, then the closing line.
    EXPECT_EQ(testsupport::readAll(demo + "/PLOTJOB.SCR"),
              "_PLOT\r\n_Y\r\nModel\r\nDWG To PDF.pc3\r\nISO full bleed A3 (420.00 x 297.00 MM)\r\n_M\r\n_L\r\n_N\r\n"
              "_E\r\n_F\r\n_C\r\n_Y\r\nmonochrome.ctb\r\n_Y\r\n_A\r\n\r\n_N\r\n_Y\r\n_FILEDIA 1\r\n")
        << dump(p);
    const auto answer = p.cad().readAnswer();
    EXPECT_EQ(answer.status, "CALL_INITIAL") << dump(p);
    ASSERT_EQ(answer.parameters.size(), 3u) << dump(p);
    EXPECT_EQ(answer.parameters[0], "_SPLOT");
    EXPECT_EQ(answer.parameters[1], demo + "/PLOTJOB.SCR");
    EXPECT_NE(answer.parameters[2].find("IN-0001.DWG"), std::string::npos) << answer.parameters[2];
    bool plot = false;
    for (const auto& command : p.cad().ddeCommands()) plot = plot || command.find("oxMDISPlot") != std::string::npos;
    EXPECT_TRUE(plot) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
