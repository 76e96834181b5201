// The cable standards table: reading "OXSTDMAN.INI", finding a cable's entry,
// the length for a load and the largest load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cables/oxcmcable.h"
#include "cables/oxcmstdman.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

using namespace tamo;
using namespace tamo::cables;
namespace stdfs = std::filesystem;

namespace {

class CableStandards : public ::testing::Test {
protected:
    void SetUp() override {
        dir = stdfs::path(TAMO_BINARY_DIR) / "stdman-test";
        stdfs::create_directories(dir);
        file = (dir / "OXSTDMAN.INI").string();
        std::ofstream(file, std::ios::binary)
            << "[1P]\r\nHOWMANY=4\r\n"
               "D1=1.5\r\nD1_M1=30\r\nD1_W1=2000\r\n"
               "D2=2.5\r\nD2_M1=100\r\nD2_W1=3000\r\n"
               "D3=4\r\nD3_M1=0\r\nD3_W1=9000\r\n"
               "D4=2.5\r\nD4_M1=77\r\nD4_W1=1000\r\n"
               "[3P]\r\nHOWMANY=1\r\n"
               "D1=2.5\r\nD1_M1=120\r\nD1_W1=5000\r\nD1_M2=80\r\nD1_W2=8000\r\nD1_M3=50\r\nD1_W3=12000\r\n";
    }
    static cables::OXCMCABLE cable(const std::string& dimension) {
        cables::OXCMCABLE c;
        c._XCKABELDIM = dimension;
        return c;
    }
    stdfs::path dir;
    std::string file;
};

TEST_F(CableStandards, ReadsSingleThenThreePhaseEntries) {
    OXCMSTDMAN table(file);
    ASSERT_EQ(table._XASTDS.size(), 5u);
    EXPECT_FALSE(table._XASTDS[0]._XL3P);
    EXPECT_TRUE(table._XASTDS[4]._XL3P);
    EXPECT_EQ(table._XASTDS[4]._XALENGTH, (std::vector<double>{120, 80, 50}));
    EXPECT_EQ(table._XASTDS[4]._XALOAD, (std::vector<double>{5000, 8000, 12000}));
    // A first length of 0 ends the list at once.
    EXPECT_TRUE(table._XASTDS[2]._XALENGTH.empty());
    EXPECT_EQ(table._XASTDS[2].GETMAXLENGTH(100), 0);
    EXPECT_EQ(table._XASTDS[2].FMAXLOAD(), 0);
}

// A count beyond the entries of a phase: those present, and a message naming
// file and entry; the other phase is read as usual.
TEST_F(CableStandards, ACountBeyondTheEntriesEndsThePhaseWithAMessage) {
    std::ofstream(file, std::ios::binary) << "[1P]\r\nHOWMANY=2000000000\r\nD1=1.5\r\nD1_M1=30\r\nD1_W1=2000\r\n"
                                             "[3P]\r\nHOWMANY=1\r\nD1=2.5\r\n";
    tamo::profile::clearCache();
    tamo::gui::test::reset();
    tamo::gui::test::setActive(true);
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    OXCMSTDMAN table(file);
    ASSERT_EQ(table._XASTDS.size(), 2u);
    EXPECT_TRUE(table._XASTDS[1]._XL3P);
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find(file + ": [1P] D2"), std::string::npos)
        << tamo::gui::test::shownBoxes()[0].text;
}

TEST_F(CableStandards, LengthForLoadOfAThreePhaseCable) {
    OXCMSTDMAN table(file);
    ASSERT_TRUE(table.SETCABLE(cable("NYM-J 5x2.5")));
    EXPECT_TRUE(table._XL3P);
    const struct {
        double load, length;
    } cases[] = {{0, 120}, {4000, 120}, {5000, 80}, {7999, 80}, {8000, 50}, {11000, 50}, {20000, 50}, {-5, 50}};
    for (const auto& c : cases) EXPECT_EQ(table.GETMAXLENGTH(c.load), c.length) << c.load;
    EXPECT_EQ(table.GETMAXLOAD(), 12000);
}

TEST_F(CableStandards, SeekingByPhaseAndSize) {
    OXCMSTDMAN table(file);
    // Three cores seek the single-phase entries; of two of one size the first wins.
    ASSERT_TRUE(table.SETCABLE(cable("3x2.5")));
    EXPECT_EQ(table.GETMAXLENGTH(10), 100);
    EXPECT_EQ(table.GETMAXLOAD(), 3000);
    // A size only listed three-phase is not found single-phase; the entry stays.
    EXPECT_FALSE(table.SETCABLE(cable("3x6")));
    EXPECT_EQ(table.GETMAXLOAD(), 3000);
    // A reduced neutral: the size before the "/".
    ASSERT_TRUE(table.SETCABLE(cable("5x2.5/2.5")));
    EXPECT_EQ(table._XFCONDUCTORSIZE, 2.5);
    EXPECT_EQ(table.GETMAXLOAD(), 12000);
    // No size at all: false without a search.
    EXPECT_FALSE(table.SETCABLE(cable("NYM")));
    EXPECT_EQ(table._XFCONDUCTORSIZE, 0);
}

TEST_F(CableStandards, MissingFileHasNoEntries) {
    OXCMSTDMAN table((dir / "NONE.INI").string());
    EXPECT_TRUE(table._XASTDS.empty());
    EXPECT_FALSE(table.SETCABLE(cable("5x2.5")));
    EXPECT_EQ(table.GETMAXLOAD(), 0);
}

}  // namespace
