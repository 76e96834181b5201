// The built cadsim started by hand: its usage without a bus, and the warning
// when its exchange folder is not the program's.
#include <gtest/gtest.h>

#include "testsupport/runprogram.h"
#include "testsupport/testsupport.h"

namespace ts = tamo::testsupport;

namespace {

const std::string kProgram = std::string(TAMO_BINARY_DIR) + "/tools/cadsim/cadsim";
const char* kWarning = "cadsim: warning: no MVLT_STARTUP.INI in the exchange folder ";

class CadsimByHand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
        std::filesystem::create_directories(tmp.path() / "temp");
        // No session bus: the run ends at the bus, after what is checked here.
        env = {{"PATH", "/usr/bin:/bin"},
               {"HOME", tmp.path().string()},
               {"TEMP", (tmp.path() / "temp").string()},
               {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (tmp.path() / "nobus").string()}};
    }
    ts::TempFolder tmp{"tamo-cadsimcli"};
    std::map<std::string, std::string> env;
};

}  // namespace

TEST_F(CadsimByHand, HelpPrintsUsageWithoutABus) {
    const auto r = ts::runProgram(kProgram, {"--help"}, env, tmp.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: cadsim", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(CadsimByHand, WarnsOnlyWhenTheExchangeFolderHoldsNoStartupFile) {
    auto r = ts::runProgram(kProgram, {"rescue"}, env, tmp.path());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(kWarning + (tmp.path() / "temp").string()), std::string::npos) << r.err;
    ts::writeAll(tmp.path() / "temp/MVLT_STARTUP.INI", "[LOCALIZATION]\r\nMVLTVER=US\r\n");
    r = ts::runProgram(kProgram, {"rescue"}, env, tmp.path());
    EXPECT_EQ(r.err.find(kWarning), std::string::npos) << r.err;
}
