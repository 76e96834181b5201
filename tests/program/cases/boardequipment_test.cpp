// The central unit equipment in the running program: the result manager's
// "Geräteliste ..." on the demo project builds the devices by board with the
// device list, and its output dialog offers the equipment list, which writes
// each board's devices with their quantities and the board's connected value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

struct EquipmentEdition {
    const char* edition;
    const char* entry;     // the list's entry
    const char* workbook;  // in the project folder
    const char* total;     // the board total's label
    const char* board;     // the demo's board and ceiling light there
    const char* light;
};

class ProgramBoardEquipment : public ::testing::TestWithParam<EquipmentEdition> {};

TEST_P(ProgramBoardEquipment, DeviceListDialogWritesTheBoardsDevices) {
    const EquipmentEdition& e = GetParam();
    Program p(std::string("boardequipment-") + e.edition, e.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  show LBREPS\n  set LBREPS \"") + e.entry + "\"\n  press PBOK\n" +
                kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMKABZLDIALOG\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBGL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    const std::string book = demo + "/" + e.workbook;
    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    // The demo's lighting line on UV-EG: its two ceiling lights of 58 W
    // in one group (quantity 2 on its first row), each on a row of its own,
    // and the board's total under its devices.
    EXPECT_NE(out.out.find(std::string("cell A5|s|") + e.board + "|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find(std::string("cell B5|s|") + e.light + "|"), std::string::npos) << out.out;
    // The module is the device's address on the board.
    EXPECT_NE(out.out.find("cell E5|s|W1.01|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell E6|s|W1.02|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell C5|n|2|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell G5|n|58|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell G6|n|58|"), std::string::npos) << out.out;
    // The board's total: 2 x 58 W, 58 W, 20 W, the sub-board's 2000 W and
    // the upper floor's board's 78 W (its lights), both on their feeders.
    EXPECT_NE(out.out.find(std::string("cell F15|s|") + e.total + "|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell G15|n|2272|"), std::string::npos) << out.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, ProgramBoardEquipment,
    ::testing::Values(EquipmentEdition{"DE", "Zentralen-Bestückung", "Zentralen-Bestueckung.xlsx", "Gesamt", "UV-EG",
                                       "Deckenleuchte"},
                      EquipmentEdition{"US", "Central unit equipment", "Central unit equipment.xlsx", "Total", "DB-GF",
                                       "Ceiling light"},
                      EquipmentEdition{"UK", "Central unit equipment", "Central unit equipment.xlsx", "Total", "DB-GF",
                                       "Ceiling light"}),
    [](const auto& info) { return std::string(info.param.edition); });

}  // namespace
}  // namespace tamo::harness
