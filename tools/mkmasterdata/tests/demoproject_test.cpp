// The demo project's own settings: it works on the library its symbols live in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"
#include "tools/mkmasterdata/builder.h"

namespace {

namespace stdfs = std::filesystem;

const std::string kDemoSource = std::string(TAMO_SOURCE_DIR) + "/resources/masterdata";

TEST(DemoProject, WorksOnTheLibraryOfTheDemoSymbols) {
    tamo::testsupport::TempFolder dir("demoproject");
    const stdfs::path project = dir.path() / "Demo";
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string()));
    EXPECT_EQ(tamo::profile::getString(project / "MVLT.INI", "SymLib", "Current", ""), "002");
    // The library the project names is the one the shipped symbol groups belong to.
    std::ifstream groups(kDemoSource + "/symbols/oxslgr.tsv");
    std::string line;
    bool found = false;
    while (std::getline(groups, line)) found = found || line.rfind("001002\t", 0) == 0;
    EXPECT_TRUE(found);
}

TEST(DemoProject, KeepsALibraryTheProjectAlreadyChose) {
    tamo::testsupport::TempFolder dir("demoproject");
    const stdfs::path project = dir.path() / "Demo";
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::profile::writeString(project / "MVLT.INI", "SymLib", "Current", "003"));
    tamo::profile::clearCache();
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string()));
    tamo::profile::clearCache();
    EXPECT_EQ(tamo::profile::getString(project / "MVLT.INI", "SymLib", "Current", ""), "003");
}

}  // namespace
