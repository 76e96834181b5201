// The built cadsim started by hand: its usage without a bus, and the warning
// when its exchange folder is not the program's.
#include <gtest/gtest.h>

#include "testsupport/runprogram.h"
#include "testsupport/testsupport.h"

namespace ts = tamo::testsupport;

namespace {

// Runs the built cadsim as a child process with a small fixed environment and checks its exit
// status and its output streams. The fixture gives each test a new temporary folder with an
// exchange folder in it, and a bus address where nothing listens. The two tests of refused input
// also check that the exchange folder is still empty, so a refusal has to come before anything is
// written there.
const std::string kProgram = std::string(TAMO_BINARY_DIR) + "/tools/cadsim/cadsim";
// The blank at the end belongs to the text: the folder's path follows it directly.
const char* kWarning = "cadsim: warning: no MVLT_STARTUP.INI in the exchange folder ";

class CadsimByHand : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a tool that was not built
        // shows up here and not as odd output later.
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
    // A search backwards from position 0 can match only at the very start, so this reads as
    // "begins with".
    EXPECT_EQ(r.out.rfind("usage: cadsim", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(CadsimByHand, WarnsOnlyWhenTheExchangeFolderHoldsNoStartupFile) {
    auto r = ts::runProgram(kProgram, {"rescue"}, env, tmp.path());
    // Past the warning the run still fails for want of a bus; which status that gives is not fixed
    // here.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(kWarning + (tmp.path() / "temp").string()), std::string::npos) << r.err;
    // The second run differs from the first by this file alone. Its error text still reports the
    // bus, so only the absence of the warning is checked.
    ts::writeAll(tmp.path() / "temp/MVLT_STARTUP.INI", "[LOCALIZATION]\r\nMVLTVER=US\r\n");
    r = ts::runProgram(kProgram, {"rescue"}, env, tmp.path());
    EXPECT_EQ(r.err.find(kWarning), std::string::npos) << r.err;
}

TEST_F(CadsimByHand, BadCommandLineIsRefusedOnOneLineBeforeTheBus) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"frobnicate"}, "unknown verb frobnicate"},
        {{"service"}, "service needs a service number"},
        {{"service", "x7"}, "service number expected, found x7"},
        {{"service", "708", "--bogus"}, "unknown option --bogus"},
        {{"service", "708", "--par"}, "--par needs a value"},
        {{"service", "708", "--on-job", "maybe"}, "--on-job takes callback, cancel or stop, not maybe"},
        {{"service", "708", "--drawing", "in-0001"}, "--drawing and --drawing-group need --project"},
        {{"service", "708", "--project", "p", "--drawing-group", "IN"}, "--drawing-group needs --drawing"},
        {{"service", "708", "--project", "p", "--drawing", "/abs/in-0001"},
         "--drawing names the drawing relative to the project folder, not /abs/in-0001"},
        {{"service", "708", "--par", "a\r\nSTATUS=X"}, "--par a\r\nSTATUS=X: a line break or a text that is not UTF-8"},
        {{"service", "708", "--job-answer", "\xFF"}, "--job-answer \xFF: a line break or a text that is not UTF-8"},
        {{"rescue", "--objects", "sel.txt"}, "--objects goes with service or dispatch"},
        {{"command"}, "command needs a name"},
        {{"command", "A", "B"}, "unexpected argument B"},
    };
    for (const auto& c : cases) {
        const auto r = ts::runProgram(kProgram, c.args, env, tmp.path());
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
        // The whole error text is compared. The exchange folder has no startup file here, so this
        // also shows that a bad command line is refused before that warning is printed.
        EXPECT_EQ(r.err, "cadsim: " + c.message + " (cadsim --help shows the usage)\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path() / "temp"));
}

TEST_F(CadsimByHand, BadObjectTextIsRefusedWithItsLine) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"0001=oxISym\n12=x\n", "line 2: expected TAG=value with a tag of four digits, found \"12=x\""},
        {"0001 = oxISym\n", "line 1: expected TAG=value with a tag of four digits, found \"0001 = oxISym\""},
        {"0001=oxISym\n00023=x\n", "line 2: expected TAG=value with a tag of four digits, found \"00023=x\""},
        {"# first\n0002=1A0\n", "line 2: an object begins with its type, tag 0001 (found 0002)"},
        {"0001=oxISym\n\n0003=x\n", "line 3: an object begins with its type, tag 0001 (found 0003)"},
        {"0001=oxISym\n0002=a\n0002=b\n", "line 3: tag 0002 is given twice in one object"},
        {"0001=oxISym\n0102=\xCE\xA9\n",
         "line 2: tag 0102: the value has a character the exchange file cannot hold (code page 1252)"},
        {"0001=oxISym\n0102=K\xFC"
         "che\n",
         "line 2: not UTF-8 text"},
    };
    for (const auto& c : cases) {
        ts::writeAll(tmp.path() / "sel.txt", c.text);
        // The relative name works because the child runs in the folder where the text was just
        // written.
        const auto r = ts::runProgram(kProgram, {"service", "815", "--objects", "sel.txt"}, env, tmp.path());
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, "cadsim: sel.txt " + c.message + " (cadsim --help shows the usage)\n");
    }
    const auto r = ts::runProgram(kProgram, {"dispatch", "815", "--job-objects", "missing.txt"}, env, tmp.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "cadsim: cannot read the object file missing.txt (cadsim --help shows the usage)\n");
    // Nothing reached the exchange folder.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path() / "temp"));
}
