// The cable pulling cards in the running program: the result manager's
// "Kabelzugliste ..." on the German demo writes the cable run list, the
// output dialog offers the cards (id 45), the format file is chosen in the
// master data, and "CPC.xlsx" in the project holds one card per cable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/cases/runlistcases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramPullingCards, ReportDialogWritesOneCardPerCable) {
    Program p("pullingcards", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string master = p.layout().data() + "/METADATA";
    std::filesystem::remove(demo + "/CPC.xlsx");
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  show LBREPS\n  set LBREPS Kabelzugkarten\n  press PBOK\n") +
                kChooseDemo + "file " + demo + "/IN-0001.TDB\n" + "file " + master + "/KZK.CPC\n" +
                "dialog OXMKABZLDIALOG\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBKABZL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, runListItems()), "") << dump(p);
    ASSERT_EQ(runListDrawing(p), "") << dump(p);
    runListCable(demo);
    std::filesystem::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    // The output dialog offered the cards beside the run list.
    bool offered = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LBREPS" && c.at(3).find("Kabelzugkarten") != std::string::npos) offered = true;
    EXPECT_TRUE(offered) << dump(p);
    // The format file was asked for in the master data.
    bool asked = false;
    for (const auto& f : p.shown("file"))
        if (f.size() > 3 && f.at(2) == "Formatdatei waehlen" &&
            std::filesystem::path(f.at(3)) == std::filesystem::path(master))
            asked = true;
    EXPECT_TRUE(asked) << dump(p);

    const std::string book = demo + "/CPC.xlsx";
    ASSERT_TRUE(std::filesystem::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    // One sheet for the demo line's one cable; the form's labels stay.
    EXPECT_EQ(readback::lines(out.out, "sheet "), std::vector<std::string>{"sheet CPC1_Linie 1_001"}) << out.out;
    EXPECT_NE(out.out.find("cell A4|s|Kabel-Nr.|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell B4|s|Linie 1-001|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell B6|s|J-Y(St)Y 2x2x0,8|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell B7|s|J-Y(St)Y|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell B8|s|2x2x0,8|"), std::string::npos) << out.out;
    // The diameter of the master data; the sheet takes it as a number.
    EXPECT_NE(out.out.find("cell B9|n|5|"), std::string::npos) << out.out;
    // A cable without raceways: the form's info text.
    EXPECT_NE(out.out.find("cell A19|s|keine Trasse|"), std::string::npos) << out.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
