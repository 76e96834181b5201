// The Luxoma round trip in an installation: the converter program sits in the
// server binaries folder and runs from there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/program/harness.h"

using namespace tamo;
using tamo::harness::Program;

TEST(LuxomaRoundTrip, ConverterIsInstalledInTheServerBinaries) {
    Program p("luxomaconverter");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string converter = p.layout().program() + "/SERVERAPP/BIN/LuxomaVLT";
    ASSERT_TRUE(std::filesystem::is_regular_file(converter));

    // Without a request it answers with its box at the first check.
    const std::string log = p.layout().root + "/box.txt";
    const std::string command = "LUXOMAVLT_BOX_LOG='" + log + "' '" + converter + "' -x 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(log, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "Error -2147221404: VLT export file not found.\r\n\r\nmCommon.Main() Line 40\n");
}
