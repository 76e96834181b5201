// The device list workbooks in the running program: the result manager's
// "Geräteliste ..." on the demo project builds the device tables from the
// demo's cables and opens the output dialog of group 9; the device list
// (id 9) writes "Geraeteliste.xlsx" with both sheets, the phase loading in
// amperes (id 27) asks for the voltages first and writes
// "Board Schedule L_P.xlsx".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

std::string deviceListRun(const std::string& demo, const std::string& listEntry, const std::string& extra) {
    return "dialog OXREPORTSDIALOG\n  show LBREPS\n  set LBREPS \"" + listEntry + "\"\n  press PBOK\n" + extra +
           kChooseDemo + "file " + demo +
           "/IN-0001.TDB\n"
           "dialog OXMKABZLDIALOG\n"
           "  press PBOK\n"
           "dialog OXMDIALOG\n"
           "  press PBADD\n"
           "  press PBGL\n";
}

TEST(ProgramDeviceListOutput, DeviceListAndPhaseLoadingFromTheResultManager) {
    Program p("devicelistoutput", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(deviceListRun(demo, "Geräteliste", ""));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    // The group's list offers both entries; the device list has two sheets.
    bool offered = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LBREPS" && c.at(3).find("Geräteliste") != std::string::npos &&
            c.at(3).find("Phasenbelegung [A]") != std::string::npos)
            offered = true;
    EXPECT_TRUE(offered) << dump(p);
    const std::string list = demo + "/Geraeteliste.xlsx";
    ASSERT_TRUE(stdfs::exists(list)) << dump(p);
    auto out = readback::openpyxl(list);
    ASSERT_EQ(out.status, 0) << out.out;
    EXPECT_EQ(readback::lines(out.out, "sheet "), (std::vector<std::string>{"sheet Tabelle1", "sheet Stromkreise"}))
        << out.out;
    const auto sheet2 = out.out.find("sheet Stromkreise");
    ASSERT_NE(sheet2, std::string::npos);
    // Devices from the first data row on, and the summary's totals.
    EXPECT_LT(out.out.find("cell A5|s|UV-EG|"), sheet2) << out.out;
    EXPECT_LT(out.out.find("cell G5|s|Deckenleuchte|"), sheet2) << out.out;
    EXPECT_LT(out.out.find("cell H5|n|58|"), sheet2) << out.out;
    // The summary holds the demo's two ceiling lights of 58 W in one row.
    EXPECT_NE(out.out.find("cell E5|n|116|", sheet2), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("|Gesamt|", sheet2), std::string::npos) << out.out;

    // The phase loading in amperes: the voltage dialog first.
    p.setScript(deviceListRun(demo, "Phasenbelegung [A]",
                              "dialog VOLTAGEDIALOG\n"
                              "  show SLE1PVOLTAGE\n"
                              "  set SLE1PVOLTAGE 230\n"
                              "  set SLE3PVOLTAGE 400\n"
                              "  set SLE3PCOSPHI 0.85\n"
                              "  press PBOK\n"));
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "VOLTAGEDIALOG"), 1) << dump(p);
    bool defaultShown = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "SLE1PVOLTAGE" && c.at(3) == "230") defaultShown = true;
    EXPECT_TRUE(defaultShown) << dump(p);
    const std::string phases = demo + "/Board Schedule L_P.xlsx";
    ASSERT_TRUE(stdfs::exists(phases)) << dump(p);
    out = readback::openpyxl(phases);
    ASSERT_EQ(out.status, 0) << out.out;
    EXPECT_EQ(readback::lines(out.out, "sheet ").size(), 1u) << out.out;
    EXPECT_NE(out.out.find("|Phasenbelegung [%]|"), std::string::npos) << out.out;
    // The same lights as a current: the demo's lighting line is on L1 (its
    // name ends so): 116 W / 230 V = 0.504 A; the line (116 + 20 + 58 W)
    // 0.843 A, all of it on L1.
    EXPECT_NE(out.out.find("cell E5|n|0.504348|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell E8|n|0.843478|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell J8|n|0.843478|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell K8|n|0|"), std::string::npos) << out.out;
    // The upper floor's board on its feeder: its lights' 78 W on three phases.
    EXPECT_NE(out.out.find("cell E13|n|0.132451|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell J16|f|=SUM(J5:J15)|"), std::string::npos) << out.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
