// The symbol library's services for the CAD side in the running program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "symbols/tests/libfixture.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixture library of the symbol tests as the installation's library.
void installLibrary(const Program& p) {
    struct Builder : symbols::testing::LibraryTest {
        void TestBody() override {}
        using LibraryTest::buildLibrary;
    } builder;
    builder.buildLibrary(p.layout().data() + "/METADATA");
}

TEST(SymbolLibrary, Service738WritesTheOverviewIntoTheExchangeFolder) {
    Program p("doclib");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    installLibrary(p);
    p.allowFile("doclib");
    ASSERT_TRUE(p.start()) << p.problem();
    const std::string file = p.layout().temp() + "/doclib/DOCLIB.DAT";
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(p.service(738)) << p.errorOutput();
        const std::string text = readAll(file);
        // Twice gives the same file: it is replaced, never appended to.
        EXPECT_EQ(text.rfind("G;Standard\r\nG;Elektro\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("D;Deckenleuchte\r\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("G;Standard", 1), std::string::npos) << text;
    }
    EXPECT_TRUE(p.end()) << p.problem();
}

}  // namespace
}  // namespace tamo::harness
