/*
 * Runs FINDFILE on a real temporary folder and checks both its answer and the line it writes to
 * the installed debug output. The first test goes through a table of names and wildcard patterns;
 * the second puts in a collecting function and takes it out again.
 */
#include "common/debuglinks.h"
#include "common/findfile.h"
#include "testsupport/testsupport.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace fsys = std::filesystem;
using tamo::common::FINDFILE;

TEST(ZebFindFile, NamesAndPatterns) {
    const tamo::testsupport::TempFolder folder("findfile");
    const fsys::path& dir = folder.path();
    fsys::create_directories(dir / "Sub");
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // first query.
    std::ofstream(dir / "Sub" / "plan_lis.dbf") << "x";
    const std::string d = dir.string();
    struct Case {
        std::string query;
        bool found;
    };
    const Case cases[] = {
        {d + "/Sub/plan_lis.dbf", true},
        {d + "/SUB/PLAN_LIS.DBF", true},    // any letter case
        {d + "\\sub\\plan_lis.dbf", true},  // backslashes from outside
        {d + "/Sub/*.DBF", true},
        {d + "/Sub/plan_???.dbf", true},
        {d + "/Sub/*.ntx", false},
        {d + "/Sub", true},  // a folder counts
        {d + "/*", true},
        {d + "/Sub/none.dbf", false},
        {d + "/None/*.dbf", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FINDFILE(c.query), c.found) << c.query;
}

// Each search leaves its line in the debug output the program installed, and
// only there.
TEST(ZebFindFile, EachSearchTellsTheInstalledDebugOutput) {
    const tamo::testsupport::TempFolder folder("findfile");
    std::ofstream(folder.path() / "a.dbf") << "x";
    std::vector<std::string> lines;
    tamo::common::setDebugOutput([&](const std::string& line) { lines.push_back(line); });
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(FINDFILE((folder.path() / "*.DBF").string()));
    EXPECT_FALSE(FINDFILE((folder.path() / "*.NTX").string()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The collector refers to the local lines vector, so it is taken out before that vector goes
    // away.
    tamo::common::setDebugOutput(nullptr);
    // A hit reports 1 and a miss -1, in the order of the two searches.
    EXPECT_EQ(lines, (std::vector<std::string>{"FindFile() | ptrHandle = 1", "FindFile() | ptrHandle = -1"}));
    EXPECT_EQ(err, "");
}
