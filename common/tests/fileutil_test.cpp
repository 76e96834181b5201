// The file and path helpers: splitting, copying, deleting and finding files.
#include "common/fileutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "testsupport/testsupport.h"

using namespace tamo::common;
namespace stdfs = std::filesystem;

namespace {
class FileUtil : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the next call looks at it.
    void touch(const std::string& name, const std::string& text = "x") { std::ofstream(path(name)) << text; }
    std::string read(const std::string& name) const {
        // A file that can't be opened reads as an empty text, not as an error.
        std::ifstream in(path(name));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Must be declared before dir, which is initialised from it; members are set up in the order
    // of their declaration.
    tamo::testsupport::TempFolder folder_{"fileutil"};
    const stdfs::path dir = folder_.path();
};
}  // namespace

// The four parts cover drive, folder with its closing separator, name and extension with its dot.
// A dot in a folder name starts no extension, a server path has no drive, and blanks at the end
// are dropped.
TEST(SplitPath, Parts) {
    const struct {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\PROJ\\PLAN.A\\X1.dwg", "C:", "\\PROJ\\PLAN.A\\", "X1", ".dwg"},
        {"/home/u/proj/plan.dwg", "", "/home/u/proj/", "plan", ".dwg"},
        {"PLAN.DBF", "", "", "PLAN", ".DBF"},
        {"C:\\", "C:", "\\", "", ""},
        {"/x.dwg", "", "/", "x", ".dwg"},
        {"\\\\server\\share\\a.txt", "", "\\\\server\\share\\", "a", ".txt"},
        {"/proj/plan.a/README  ", "", "/proj/plan.a/", "README", ""},
        {"/proj/name.ext  ", "", "/proj/", "name", ".ext"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The question marks show up any part the call leaves unset, also where an empty text is
        // expected.
        std::string drive = "?", dir = "?", name = "?", ext = "?";
        EXPECT_TRUE(OXSPLITPATH(c.path, drive, dir, name, ext));
        EXPECT_EQ(drive, c.drive);
        EXPECT_EQ(dir, c.dir);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(ext, c.ext);
    }
    // Only the last dot separates the extension, so "plan.x.dwg" keeps ".x" in its name.
    EXPECT_EQ(FILENAMEONLY("/a/b/plan.x.dwg"), "plan.x");
    EXPECT_EQ(FILENAMEWITHOUTEXTENSION("/a/b.c/plan"), "/a/b");
    EXPECT_EQ(FILENAMEWITHOUTEXTENSION("/a/b/plan"), "/a/b/plan");
}

// Each entry is the path down to one more folder and ends in a slash, so the list can be walked
// from the top. Backslashes come back as slashes.
TEST(SplitPath, PathParts) {
    EXPECT_EQ(GETPATHPARTS("/proj/a/b"), (std::vector<std::string>{"/proj/", "/proj/a/", "/proj/a/b/"}));
    EXPECT_EQ(GETPATHPARTS("C:\\PROJ\\A"), (std::vector<std::string>{"C:/", "C:/PROJ/", "C:/PROJ/A/"}));
    EXPECT_EQ(GETPATHPARTS("/proj/"), (std::vector<std::string>{"/proj/", "/proj//"}));
}

// The steps build on each other: the folders, "plain" and both text files made early on are used
// again by the later checks.
TEST_F(FileUtil, MakeCopyDelete) {
    const std::string deep = path("one/two/three");
    EXPECT_TRUE(OXDIRMAKE(deep));
    EXPECT_TRUE(stdfs::is_directory(deep));
    EXPECT_TRUE(ISDIR(deep));
    EXPECT_FALSE(ISDIR(path("one/nothing")));
    // Below a regular file nothing can be created, and still TRUE.
    touch("plain");
    EXPECT_TRUE(OXDIRMAKE(path("plain/sub/dir")));
    EXPECT_FALSE(stdfs::exists(path("plain/sub")));

    touch("src.txt", "source");
    touch("dst.txt", "target");
    EXPECT_FALSE(COPYFILE32(path("missing.txt"), path("dst.txt"), false));
    // The third argument true forbids replacing an existing target, so the copy fails and the old
    // text stays; with false, further down, it is replaced.
    EXPECT_FALSE(COPYFILE32(path("src.txt"), path("dst.txt"), true));
    EXPECT_EQ(read("dst.txt"), "target");
    // A source that cannot be read (here a folder) leaves the target whole.
    EXPECT_FALSE(COPYFILE32(path("one"), path("dst.txt"), false));
    EXPECT_EQ(read("dst.txt"), "target");
    // The source is named in capitals but was created in small letters, so it must be found
    // without regard to case.
    EXPECT_TRUE(COPYFILE32(path("SRC.TXT"), path("dst.txt"), false));
    EXPECT_EQ(read("dst.txt"), "source");

    EXPECT_TRUE(DELETE_IF_EXIST(path("DST.TXT")));
    EXPECT_FALSE(stdfs::exists(path("dst.txt")));
    // The file is already gone, and deleting nothing is reported as false.
    EXPECT_FALSE(DELETE_IF_EXIST(path("dst.txt")));
    EXPECT_FALSE(DELETE_IF_EXIST(path("one")));  // folders are not files
    EXPECT_TRUE(stdfs::exists(path("one")));

    EXPECT_TRUE(VALID_FILENAME(path("src.txt")));
    // A name that is not in use yet is valid when a file could be created there; the check after
    // it makes sure none is left behind.
    EXPECT_TRUE(VALID_FILENAME(path("new name.txt")));
    EXPECT_FALSE(stdfs::exists(path("new name.txt")));
    // "plain" is a regular file, so nothing can be created below it.
    EXPECT_FALSE(VALID_FILENAME(path("plain/x.txt")));
}

// Patterns and plain names match whatever the case, and an existing folder counts as found.
TEST_F(FileUtil, FindByPatternAndRealName) {
    touch("Plan_Lis.Dbf");
    EXPECT_TRUE(FINDFILE(path("*.DBF")));
    EXPECT_TRUE(FINDFILE(path("plan_lis.dbf")));
    EXPECT_TRUE(FINDFILE(dir.string()));
    EXPECT_FALSE(FINDFILE(path("*.NTX")));
    // Returns the name as it is spelled on disk, without its folder. A pattern gives the matching
    // file, and a name that is not found comes back as it was given, also without the folder.
    EXPECT_EQ(GETREALFILENAMEOLD(path("PLAN_LIS.DBF")), "Plan_Lis.Dbf");
    EXPECT_EQ(GETREALFILENAMEOLD(path("P*.DBF")), "Plan_Lis.Dbf");
    EXPECT_EQ(GETREALFILENAMEOLD(path("other.dbf")), "other.dbf");
    EXPECT_EQ(GETUNCPATH("/proj/a.dwg"), "/proj/a.dwg");
}
