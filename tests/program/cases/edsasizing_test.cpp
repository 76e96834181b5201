// "EDSA ..." of the cable manager in the running program of the US edition
// on the demo's board of the installation bus: the CAD side opens the window
// with service 506, the board is selected, the circuit chooser is answered
// with OK by the script, the power interface file is written into the demo
// project and, with no sizing program on the bus, the program says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

// The file as python's configparser reads it: "section.key=value" lines.
std::vector<std::string> edsaPxiRead(const std::string& file) {
    return readback::pythonLines(
        "import configparser,sys\n"
        "c=configparser.ConfigParser(strict=True,interpolation=None)\nc.optionxform=str\n"
        "c.read(sys.argv[1],encoding='cp1252')\n"
        "[print(s+'.'+k+'='+v) for s in c.sections() for k,v in c[s].items()]",
        {file});
}

TEST(ProgramEdsaSizing, TheChooserWritesTheDemoBoardsFileAndTheMissingSizingProgramIsReported) {
    Program p("edsasizing", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    std::filesystem::remove(demo + "/MVLT.PXI");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 01\n"
                "  press PBCSV\n"
                "  press PBCLOSE\n"
                "dialog EDSADIALOG\n"
                "  press PBOK\n"
                "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "EDSADIALOG"), dialogs.end()) << dump(p);
    std::vector<std::string> boxes;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2) boxes.push_back(unescape(b.at(2)));
    EXPECT_EQ(boxes, std::vector<std::string>{"Failed to initialize the EDSA COM interface."}) << dump(p);
    // The three lines of the board (the feeder of UV-OG up the shaft among
    // them), each as one equivalent cable from the board.
    const auto file = edsaPxiRead(demo + "/MVLT.PXI");
    std::string all;
    for (const auto& l : file) all += l + "\n";
    ASSERT_GT(file.size(), 8u) << all;
    EXPECT_EQ(
        std::vector<std::string>(file.begin(), file.begin() + 8),
        (std::vector<std::string>{"General.Version=3.0", "General.IssuedBy=CAD", "General.Metric=0",
                                  "DISTRIBUTION.ID=01001", "DISTRIBUTION.Descr=DB-GF", "DISTRIBUTION.Voltage=110.00",
                                  "DISTRIBUTION.Rating=10.00", "DISTRIBUTION.Circuits=3"}))
        << all;
    for (const char* line : {"Circuit_1.ID=0100101", "Circuit_1.Cable_1_From=IN-0001_1C0",
                             "Circuit_1.Cable_1_To=IN-0001_1A0", "Circuit_1.Object_IN-0001_1C0_Distribution=1",
                             "Circuit_2.ID=0100102", "Circuit_2.Cable_1_Type=5x10", "Circuit_2.Cable_1_To=IN-0001_1C2",
                             // The feeder: its first cable ends at the shaft's transition; the
                             // circuit's length is 1.64 ft to the shaft, its riser of the ground
                             // floor's 9.84 ft and 1.64 ft on upstairs.
                             "Circuit_3.ID=0100103", "Circuit_3.Cable_1_From=IN-0001_1C0",
                             "Circuit_3.Cable_1_To=IN-0001_1T0", "Circuit_3.Length=13.123359895013124"})
        EXPECT_NE(std::find(file.begin(), file.end(), line), file.end()) << line << "\n" << all;
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
