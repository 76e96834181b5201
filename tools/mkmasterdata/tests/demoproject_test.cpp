// The demo project's own settings: it works on the library its symbols live in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dbf/dbf.h"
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

// Each edition finds the bill of quantities' settings (the OZ mask above all)
// in the table it reads; the German currency stays out of the English ones.
struct SettingsCase {
    const char* edition;
    const char* table;
    const char* other;
    const char* currency;
};

class DemoProjectSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(DemoProjectSettings, LieInTheTableTheEditionReads) {
    const SettingsCase c = GetParam();
    tamo::testsupport::TempFolder dir("demoproject");
    const stdfs::path project = dir.path() / "Demo";
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string(), c.edition));
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((project / c.table).string(), tamo::dbf::Share::Shared));
    ASSERT_EQ(t.lastRec(), 1u);
    t.goTo(1);
    EXPECT_EQ(t.getString("OZMASKE", true), "1122PPPPI");
    EXPECT_EQ(t.getString("PBEZ", true), "Bürohaus");
    EXPECT_EQ(t.getString("CURBASE", true), c.currency);
    t.close();
    tamo::dbf::Table other;
    if (stdfs::exists(project / c.other)) {
        ASSERT_TRUE(other.open((project / c.other).string(), tamo::dbf::Share::Shared));
        EXPECT_EQ(other.lastRec(), 0u) << c.other;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, DemoProjectSettings,
                         ::testing::Values(SettingsCase{"DE", "KXSET.DBF", "PROJECT.DBF", "EUR"},
                                           SettingsCase{"US", "PROJECT.DBF", "KXSET.DBF", ""},
                                           SettingsCase{"UK", "PROJECT.DBF", "KXSET.DBF", ""}),
                         [](const ::testing::TestParamInfo<SettingsCase>& i) { return std::string(i.param.edition); });

}  // namespace
