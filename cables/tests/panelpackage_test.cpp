// The panel package's export: the information file, the item and cable
// tables of one board, the handles at the cable ends, and the archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cables/dialogs/oxpanelexport.h"
#include "cables/tests/enginefixture.h"
#include "common/oxzip.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"

namespace cables_test {
namespace {

using tamo::cables::PANELPACKAGE;

class PanelPackageExport : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rows({{"IN-0001", "005", "0101", "0001", "", "A1", "A2"},
              {"IN-0001", "005", "0101", "0002", "", "A2", ""},
              {"IN-0002", "005", "0101", "0003", "", "X1", "X2"},
              {"IN-0001", "005", "0102", "0001", "", "", ""},
              {"IN-0001", "005", "0201", "0001", "", "Z1", "Z2"}});
    }
    std::string work(const std::string& name) const { return PANELPACKAGE::workFolder() + "/" + name; }
    static std::vector<std::string> column(const std::string& table, const std::string& field) {
        dbf::Table t;
        std::vector<std::string> out;
        EXPECT_TRUE(t.open(table));
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString(field, true));
        return out;
    }
};

TEST_F(PanelPackageExport, OneBoardWithItsLinesAndTheCurrentDrawingsCables) {
    auto e = engine("IN-0001");
    e->_XOOBS(structure({{"01", "UV-EG", "U1"},
                         {"0101", "Licht"},
                         {"010101", "Leuchte"},
                         {"0102", "Steckdosen"},
                         {"02", "UV-OG"},
                         {"0201", "Licht OG"}}));
    PANELPACKAGE package;
    const auto handles = package.SAVEDATA(*e, *e->_XOOBS()->SEEKOB("01"));
    // A handle shared by two cables once, empty ones never.
    EXPECT_EQ(handles, (std::vector<std::string>{"A1", "A2"}));
    const std::string info = work("VLTPANEL.DAT");
    EXPECT_EQ(profile::getString(info, "Panel", "Name", "-"), "UV-EG");
    EXPECT_EQ(profile::getString(info, "Panel", "NameShort", "-"), "U1");
    EXPECT_EQ(profile::getString(info, "Panel", "SystemID", "-"), "005");
    EXPECT_EQ(profile::getString(info, "Panel", "SystemIDStructure", "-"), "112233");
    // The board and its lines; the device below a line is no line.
    EXPECT_EQ(column(work("VLTP_S.DBF"), "OZ"), (std::vector<std::string>{"00501", "0050101", "0050102"}));
    EXPECT_EQ(column(work("VLTP_D.DBF"), "KNR"), (std::vector<std::string>{"0001", "0002", "0001"}));
    EXPECT_EQ(column(work("VLTP_D.DBF"), "DWG"), (std::vector<std::string>{"IN-0001", "IN-0001", "IN-0001"}));

    // The CAD side's cell library from the seed, then the archive of the six files.
    sfs::create_directories(sfs::path(setup_->CDATA()) / "Seed");
    std::ofstream(sfs::path(setup_->CDATA()) / "Seed" / "mvltCellsSeed.cel", std::ios::binary) << "seed";
    ASSERT_TRUE(package.SETUPCELFILE());
    package._XCFILE = path("Paket");
    for (const auto& f : PANELPACKAGE::packageFiles()) EXPECT_TRUE(sfs::exists(work(f))) << f;
    ASSERT_TRUE(package.CREATEZIP(nullptr));
    for (const auto& f : PANELPACKAGE::packageFiles()) EXPECT_FALSE(sfs::exists(work(f))) << f;
    const sfs::path unpacked = dir_ / "unpacked";
    sfs::create_directories(unpacked);
    tamo::common::ZEBZIPOWNER zipOwner;
    auto entries = tamo::common::OXUNZIP(&zipOwner, path("Paket.VLTPANEL"), unpacked.string());
    std::sort(entries.begin(), entries.end());
    auto wanted = PANELPACKAGE::packageFiles();
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(entries, wanted);
}

TEST_F(PanelPackageExport, AMissingSeedIsReported) {
    gui::test::queueAnswer(gui::IDOK);
    PANELPACKAGE package;
    EXPECT_FALSE(package.SETUPCELFILE());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("VLTPANEL.CEL"), std::string::npos);
}

}  // namespace
}  // namespace cables_test
