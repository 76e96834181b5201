#include "platform/fs/fs.h"
#include "platform/fs/fault.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <stddef.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

namespace stdfs = std::filesystem;
using namespace tamo;

namespace {

class FsTest : public ::testing::Test {
protected:
    stdfs::path put(const std::string& name, const std::string& bytes) {
        stdfs::path p = dir / name;
        stdfs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    tamo::testsupport::TempFolder folder_{"fs_test"};
    const stdfs::path dir = folder_.path();
};

// Sets or unsets environment variables for one scope.
class EnvGuard {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(FsTest, ResolvesExistingNamesWithoutRegardToCase) {
    put("plan_lis.dbf", "x");
    put("Projekt/Sub/file.ini", "y");
    put("Größe/Ä.txt", "z");
    struct Case {
        std::string incoming;
        stdfs::path expected;
    };
    const Case cases[] = {
        {(dir / "PLAN_LIS.DBF").string(), dir / "plan_lis.dbf"},
        {dir.string() + "\\projekt\\sub\\FILE.INI", dir / "Projekt/Sub/file.ini"},
        {dir.string() + "/GRÖSSE/ä.TXT", dir / "GRÖSSE/ä.TXT"},  // no such folder: kept as given
        {dir.string() + "/GRÖßE/ä.TXT", dir / "Größe/Ä.txt"},
        {dir.string() + "/PROJEKT/new/NEW.INI", dir / "Projekt/new/NEW.INI"},  // missing tail kept
        {dir.string() + "/plan_lis.dbf", dir / "plan_lis.dbf"},
    };
    for (const auto& c : cases) EXPECT_EQ(fs::resolvePath(c.incoming), c.expected) << c.incoming;
    EXPECT_TRUE(fs::fileExists(dir / "PLAN_LIS.DBF"));
    EXPECT_FALSE(fs::fileExists(dir / "PLAN_LIS.NTX"));
    EXPECT_EQ(fs::readFile(dir / "PLAN_LIS.DBF"), "x");
}

// A path named from outside lies in a folder only as the file system
// resolves it: "..", absolute paths and links that lead out are outside.
TEST_F(FsTest, InsideFolderResolvesDotsCaseAndLinks) {
    put("Projekt/in-0001.TDB", "x");
    put("Projekt/sub/in-0002.TDB", "x");
    put("outside/in-0009.TDB", "x");
    stdfs::create_directory_symlink(dir / "outside", dir / "Projekt" / "link");
    stdfs::create_directory_symlink(dir / "Projekt" / "sub", dir / "Projekt" / "inner");
    const stdfs::path project = dir / "Projekt";
    const struct {
        std::string path;
        bool inside;
    } cases[] = {
        {(project / "in-0001").string(), true},
        {(project / "fresh").string(), true},  // not there yet
        {(dir / "PROJEKT" / "in-0001").string(), true},
        {(project / "sub/../in-0001").string(), true},
        {(project / "inner/in-0002").string(), true},  // a link that stays inside
        {(project / "../outside/in-0009").string(), false},
        {(project / "../../outside/fresh").string(), false},
        {(project / "sub/../../outside/in-0009").string(), false},
        {(project / "link/in-0009").string(), false},  // a link that leads out
        {(project / "link/fresh").string(), false},
        {(dir / "outside/in-0009").string(), false},
        {(dir / "Projekt10/in-0001").string(), false},
        {project.string(), false},
        {(project / ".").string(), false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fs::insideFolder(c.path, project), c.inside) << c.path;
    EXPECT_FALSE(fs::insideFolder(project / "in-0001", dir / "missing"));
}

TEST_F(FsTest, ResolvesRelativeBackslashPaths) {
    put("sub/file.ini", "y");
    const auto old = stdfs::current_path();
    stdfs::current_path(dir);
    const auto resolved = fs::resolvePath("SUB\\File.INI");
    stdfs::current_path(old);
    EXPECT_EQ(resolved, stdfs::path("sub/file.ini"));
}

TEST(FsPaths, ComparesAndSplits) {
    EXPECT_TRUE(fs::equalPaths("/a/B/c.DBF", "/A/b/C.dbf"));
    EXPECT_TRUE(fs::equalPaths("/a/b/", "\\a\\b"));
    EXPECT_TRUE(fs::equalPaths("/a//b", "/a/b"));
    EXPECT_TRUE(fs::equalPaths("/Ärger", "/ärger"));
    EXPECT_FALSE(fs::equalPaths("/a/b", "/a/bc"));
    EXPECT_FALSE(fs::equalPaths("/p/ab", "/pa/b"));
    EXPECT_TRUE(fs::equalPaths("/", "/"));

    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
        const char* base;
    };
    const Case cases[] = {
        {"/p/x/PLAN.DBF", "/p/x", "PLAN.DBF", ".DBF", "PLAN"},
        {"sub\\file.ini", "sub", "file.ini", ".ini", "file"},
        {"name", "", "name", "", "name"},
        {"/top.tar.gz", "/", "top.tar.gz", ".gz", "top.tar"},
        {"/p/.hidden", "/p", ".hidden", "", ".hidden"},
        {"/p/dir/", "/p/dir", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(fs::fileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(fs::extensionOf(c.path), c.ext) << c.path;
        EXPECT_EQ(fs::baseNameOf(c.path), c.base) << c.path;
    }
    EXPECT_EQ(fs::withExtension("a/b.dbf", "NTX"), "a/b.NTX");
    EXPECT_EQ(fs::withExtension("a/b", ".ntx"), "a/b.ntx");
    EXPECT_EQ(fs::withExtension("a/b.dbf", ""), "a/b");
    EXPECT_EQ(fs::join("/p", "sub\\x.ini"), stdfs::path("/p/sub/x.ini"));
    EXPECT_EQ(fs::toUncPath("/srv/share/x"), "/srv/share/x");
}

// Names are often compared as parts of a longer text (a key of a line, a
// field of a record): what follows the part is no part of it.
TEST(FsPaths, NamesCompareWithoutRegardToCaseWithinTheirLength) {
    const std::string_view line = "Plan=1";
    const std::string_view other = "PLAN.DBF";
    const struct {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {line.substr(0, 4), other.substr(0, 4), true},
        {line.substr(0, 4), "plan", true},
        {"Ärger", "ärger", true},
        {"plan", "plan2", false},
        {"", "", true},
        {"plam", "PLAN", false},
        {"blan", "PLAN", false},
        {"Anlage", "ANLAGE", true},
        {"Anlage", "anlage", true},
        {"Zähler", "zÄhler", true},
        {"Àla", "àla", true},
        {"Þorn", "þorn", true},
        {"×", "÷", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fs::equalNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST_F(FsTest, ExchangeFolderFollowsTempThenTmpThenPrivateFolder) {
    EnvGuard env;
    env.set("TEMP", "/some/temp");
    env.set("TMP", "/some/tmp");
    EXPECT_EQ(fs::exchangeFolder(), stdfs::path("/some/temp"));
    env.set("TEMP", nullptr);
    EXPECT_EQ(fs::exchangeFolder(), stdfs::path("/some/tmp"));
    env.set("TMP", "");
    env.set("XDG_RUNTIME_DIR", dir.c_str());
    const auto runtime = fs::exchangeFolder();
    EXPECT_EQ(runtime, dir / "tamocad");

    env.set("TMP", nullptr);
    env.set("XDG_RUNTIME_DIR", nullptr);
    const auto priv = fs::exchangeFolder();
    EXPECT_EQ(priv, stdfs::path("/tmp/tamocad-" + std::to_string(::getuid())));
    for (const auto& folder : {runtime, priv}) {
        struct stat st;
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
}

TEST_F(FsTest, ExchangeFolderTightensLooseMode) {
    EnvGuard env;
    env.set("TEMP", nullptr);
    env.set("TMP", nullptr);
    env.set("XDG_RUNTIME_DIR", dir.c_str());
    ASSERT_EQ(::mkdir((dir / "tamocad").c_str(), 0777), 0);
    ::chmod((dir / "tamocad").c_str(), 0777);
    EXPECT_EQ(fs::exchangeFolder(), dir / "tamocad");
    struct stat st;
    ASSERT_EQ(::stat((dir / "tamocad").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // A planted link is not taken: the per-user folder under /tmp is used instead.
    stdfs::remove(dir / "tamocad");
    stdfs::create_directory_symlink("/", dir / "tamocad");
    EXPECT_NE(fs::exchangeFolder(), dir / "tamocad");
}

TEST_F(FsTest, AtomicWriteReplacesAndKeepsMode) {
    const auto f = put("a.dat", "old contents");
    ::chmod(f.c_str(), 0640);
    ASSERT_TRUE(fs::writeFileAtomic(f, "new"));
    EXPECT_EQ(fs::readFile(f), "new");
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The existing file is replaced under its own spelling.
    ASSERT_TRUE(fs::writeFileAtomic(dir / "A.DAT", "upper"));
    EXPECT_EQ(fs::readFile(f), "upper");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir), stdfs::directory_iterator()), 1);
}

TEST_F(FsTest, AtomicWriteThroughALinkKeepsTheLink) {
    const auto real = put("real.ini", "old");
    stdfs::create_symlink(real, dir / "link.ini");
    ASSERT_TRUE(fs::writeFileAtomic(dir / "link.ini", "new"));
    EXPECT_TRUE(stdfs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(fs::readFile(real), "new");
}

TEST_F(FsTest, AtomicWriteKeepsEveryByte) {
    for (const std::string& bytes : {std::string(), std::string("x"), std::string("ab"), std::string(200000, 'z')}) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(fs::writeFileAtomic(dir / "b.dat", bytes));
        EXPECT_EQ(fs::readFile(dir / "b.dat"), bytes);
    }
}

// A link is written through only where it stays within its own folder.
TEST_F(FsTest, AtomicWriteThroughALinkOutOfItsFolderIsRefused) {
    struct Case {
        const char* target;
        bool followed;
    };
    const Case cases[] = {
        {"proj/real.ini", true}, {"proj/sub/deeper/real.ini", true}, {"other/deep/er/real.ini", false},
        {"real.ini", false},     {"projx/a/b/real.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto real = put(c.target, "old");
        put("proj/.keep", "");
        stdfs::remove(dir / "proj" / "link.ini");
        stdfs::create_symlink(real, dir / "proj" / "link.ini");
        std::string why;
        const auto to = fs::writeTarget(dir / "proj" / "link.ini", &why);
        EXPECT_EQ(to.has_value(), c.followed) << why;
        EXPECT_EQ(fs::writeFileAtomic(dir / "proj" / "link.ini", "new"), c.followed);
        EXPECT_EQ(fs::readFile(real), c.followed ? "new" : "old");
        EXPECT_TRUE(stdfs::is_symlink(dir / "proj" / "link.ini"));
        if (!c.followed) {
            EXPECT_EQ(why, (dir / "proj" / "link.ini").string() + " is a symbolic link to " + real.string() +
                               ", a file outside its folder");
        }
    }
}

TEST_F(FsTest, AtomicWriteThatCannotSucceedLeavesNothing) {
    const auto blocker = put("plain", "file");
    EXPECT_FALSE(fs::writeFileAtomic(blocker / "x.dat", "data"));
    EXPECT_FALSE(fs::writeFileAtomic(dir, "data"));  // a folder is not replaced
    EXPECT_TRUE(stdfs::is_directory(dir));
    EXPECT_FALSE(fs::writeFileAtomic(dir / "missing/x.dat", "data"));
    EXPECT_EQ(fs::readFile(blocker), "file");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir), stdfs::directory_iterator()), 1);
    EXPECT_EQ(fs::readFile(dir / "none"), std::nullopt);
}

// A failure tied to a trigger file fails the writes in the trigger's folder
// only, not those of a folder whose name merely begins the same.
TEST_F(FsTest, ATriggerFileFailsTheWritesOfItsFolderOnly) {
    const std::string trigger = put("full/.full", "").string();
    put("full2/.keep", "");
    put("room/.keep", "");
    ASSERT_TRUE(fs::armFault("ENOSPC:1+@" + trigger));
    fs::faultRequestBoundary();
    EXPECT_FALSE(fs::writeFileAtomic((dir / "full" / "A.INI").string(), "x"));
    EXPECT_TRUE(fs::writeFileAtomic((dir / "full2" / "A.INI").string(), "x"));
    EXPECT_TRUE(fs::writeFileAtomic((dir / "room" / "A.INI").string(), "x"));
    fs::clearFault();
    EXPECT_FALSE(stdfs::exists(dir / "full" / "A.INI"));
    EXPECT_TRUE(fs::writeFileAtomic((dir / "full" / "A.INI").string(), "x"));
}

// The TAMO_FAULT texts: which calls of the file layer fail, counted from
// the arming (or the request that finds the trigger file), and how many
// failures the test that armed it is told of.
TEST_F(FsTest, ArmedFaultFailsTheCallsItNames) {
    const std::string trigger = put("full/.full", "").string();
    const std::string inFolder = (dir / "full" / "A.INI").string();
    const std::string elsewhere = (dir / "room" / "A.INI").string();
    const struct {
        std::string text;
        std::string file;
        const char* failing;  // of five calls
        int error;
    } cases[] = {
        {"EIO:1", elsewhere, "F....", EIO},
        {"ENOSPC:2", elsewhere, ".F...", ENOSPC},
        {"EDQUOT:4+", elsewhere, "...FF", EDQUOT},
        {"ENOSPC:2@" + trigger, inFolder, ".F...", ENOSPC},
        {"EIO:2+@" + trigger, inFolder, ".FFFF", EIO},
        {"ENOSPC:1+@" + trigger, elsewhere, ".....", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(fs::armFault(c.text));
        fs::faultRequestBoundary();
        std::string seen;
        for (int i = 0; i < 5; ++i) {
            errno = 0;
            const bool failed = fs::injectedFault(c.file);
            seen += failed ? 'F' : '.';
            if (failed) {
                EXPECT_EQ(errno, c.error);
            }
        }
        EXPECT_EQ(seen, c.failing);
        EXPECT_EQ(fs::faultsInjected(), static_cast<long>(std::count(seen.begin(), seen.end(), 'F')));
        fs::clearFault();
    }
    for (const char* bad : {"EPERM:1", "EIO:0", "EIO:", "EIO:1x", "EIO:1@relative", "EIO:1@/folder/"})
        EXPECT_FALSE(fs::armFault(bad)) << bad;
    EXPECT_FALSE(fs::injectedFault(elsewhere));
}

// An atomic write whose Nth call fails (open, write, sync, rename) answers
// false with the error and leaves the old file as it was, with no temporary.
TEST_F(FsTest, AnAtomicWriteFailingAtAnyCallKeepsTheOldFile) {
    const auto f = put("plan.ini", "old");
    const std::string big(200000, 'n');
    int failing = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        fs::failCalls(ENOSPC, n, 1);
        fs::clearWriteFailure();
        errno = 0;
        const bool written = fs::writeFileAtomic(f.string(), big);
        const int error = errno;
        const long injected = fs::faultsInjected();
        fs::clearFault();
        const auto note = fs::takeWriteFailure();
        if (injected == 0) {
            EXPECT_TRUE(written);
            EXPECT_FALSE(note);
            break;
        }
        ++failing;
        EXPECT_FALSE(written);
        EXPECT_EQ(error, ENOSPC);
        // The box of the refused save names the file and why.
        ASSERT_TRUE(note);
        EXPECT_EQ(note->file, f.string());
        EXPECT_EQ(note->error, ENOSPC);
        EXPECT_EQ(tamo::testsupport::readAll(f), "old");
        EXPECT_EQ(std::distance(stdfs::directory_iterator(dir), stdfs::directory_iterator()), 1);
        ASSERT_LT(n, 20);
    }
    EXPECT_GE(failing, 4);
    EXPECT_EQ(tamo::testsupport::readAll(f), big);
}

TEST_F(FsTest, FileTimeInLocalTime) {
    const auto f = put("t.dat", "x");
    const fs::FileTime when{2003, 7, 14, 9, 30, 15};
    ASSERT_TRUE(fs::setFileTime(dir / "T.DAT", when));
    const auto back = fs::fileTime(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->year, 2003);
    EXPECT_EQ(back->month, 7);
    EXPECT_EQ(back->day, 14);
    EXPECT_EQ(back->hour, 9);
    EXPECT_EQ(back->minute, 30);
    EXPECT_EQ(back->second, 15);
    ASSERT_TRUE(fs::setFileModified(f, 1000000000));
    EXPECT_EQ(fs::fileModified(f), std::time_t(1000000000));
    EXPECT_FALSE(fs::fileTime(dir / "none"));
    EXPECT_FALSE(fs::setFileTime(dir / "none", when));
}

TEST_F(FsTest, FileInUseIsSeenByOtherProcessesAndHandles) {
    const auto f = put("drawing.dwg", "x");
    EXPECT_FALSE(fs::isFileInUse(f));
    EXPECT_FALSE(fs::isFileInUse(dir / "none"));
    {
        fs::FileInUse hold(dir / "DRAWING.DWG");
        ASSERT_TRUE(hold.held());
        EXPECT_TRUE(fs::isFileInUse(f));
        // Another process sees it too.
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(fs::isFileInUse(f) ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // A second shared holder is fine, an exclusive one is not.
        EXPECT_TRUE(fs::FileInUse(f).held());
        EXPECT_FALSE(fs::FileInUse(f, true).held());
    }
    EXPECT_FALSE(fs::isFileInUse(f));
    fs::FileInUse exclusive(f, true);
    EXPECT_TRUE(exclusive.held());
    EXPECT_FALSE(fs::FileInUse(f).held());
    fs::FileInUse moved = std::move(exclusive);
    EXPECT_FALSE(exclusive.held());  // NOLINT(bugprone-use-after-move): a moved-from hold holds nothing
    EXPECT_TRUE(fs::isFileInUse(f));
    moved.release();
    EXPECT_FALSE(moved.held());
    EXPECT_FALSE(fs::isFileInUse(f));
}

// A hold released and then ended closes nothing else: descriptor 0 (standard
// input or a file opened on it) stays open.
TEST_F(FsTest, FileInUseReleasedClosesNothingElse) {
    const auto f = put("drawing.dwg", "x");
    const bool zeroOpen = ::fcntl(0, F_GETFD) != -1;
    {
        fs::FileInUse hold(f, true);
        ASSERT_TRUE(hold.held());
        hold.release();
        EXPECT_FALSE(hold.held());
        hold.release();
    }
    EXPECT_EQ(::fcntl(0, F_GETFD) != -1, zeroOpen);
}

// A failure noted without a reason keeps the one noted with its reason; one
// without a reason after another without a reason names the later file.
TEST(FsWriteFailure, NoteWithoutReasonKeepsTheReasonedOne) {
    const struct {
        int firstError, secondError;
        const char* file;
        int error;
    } cases[] = {
        {0, 0, "second", 0},     {EPERM, 0, "first", EPERM},        {ENOSPC, 0, "first", ENOSPC},
        {0, EIO, "second", EIO}, {ENOSPC, ESTALE, "first", ENOSPC}, {EACCES, ESTALE, "second", ESTALE},
    };
    for (const auto& c : cases) {
        fs::clearWriteFailure();
        fs::noteWriteFailure("first", c.firstError);
        fs::noteWriteFailure("second", c.secondError);
        const auto note = fs::takeWriteFailure();
        ASSERT_TRUE(note) << c.firstError << " " << c.secondError;
        EXPECT_EQ(note->file, c.file) << c.firstError << " " << c.secondError;
        EXPECT_EQ(note->error, c.error) << c.firstError << " " << c.secondError;
        EXPECT_FALSE(fs::lastWriteFailure());
    }
}

// A program started without standard input opens the file it looks at on
// descriptor 0: a file another handle holds is in use all the same.
TEST_F(FsTest, FileInUseOnDescriptorZero) {
    const auto f = put("drawing.dwg", "x");
    fs::FileInUse hold(f, true);
    ASSERT_TRUE(hold.held());
    const int saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);  // -1: there was none
    ::close(0);
    const bool inUse = fs::isFileInUse(f);
    const bool zeroFree = ::fcntl(0, F_GETFD) == -1;
    if (saved >= 0) {
        ASSERT_EQ(::dup2(saved, 0), 0);
        ::close(saved);
    }
    EXPECT_TRUE(inUse);
    EXPECT_TRUE(zeroFree) << "the look kept descriptor 0 open";
}

// ------------------------------------------------------------ folder listings
// Names looked up without regard to case come from a listing of the folder
// kept between lookups; these tests change the folder behind its back.

namespace {

struct timespec folderTime(const stdfs::path& dir) {
    struct stat st {};
    EXPECT_EQ(::stat(dir.c_str(), &st), 0);
    return st.st_mtim;
}

void setFolderTime(const stdfs::path& dir, const struct timespec& t) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

// The folder as one that last changed an hour ago: its listing is believed
// for names it lacks.
struct timespec settle(const stdfs::path& dir) {
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    t.tv_sec -= 3600;
    setFolderTime(dir, t);
    return t;
}

}  // namespace

TEST_F(FsTest, FileCreatedAfterTheListingIsFound) {
    put("a.txt", "a");
    settle(dir);
    EXPECT_EQ(fs::resolvePath(dir / "B.TXT"), dir / "B.TXT");  // missing: kept as given
    put("b.txt", "b");
    EXPECT_EQ(fs::resolvePath(dir / "B.TXT"), dir / "b.txt");
    EXPECT_TRUE(fs::fileExists(dir / "B.TXT"));
}

TEST_F(FsTest, FileCreatedInTheSameClockTickAsTheListingIsFound) {
    // A coarse clock (or FAT's two seconds) can leave the folder's time as
    // it was when the listing was read: a name the listing lacks is then
    // looked for again.
    put("a.txt", "a");
    const struct timespec before = folderTime(dir);
    EXPECT_FALSE(fs::fileExists(dir / "C.TXT"));
    put("c.txt", "c");
    setFolderTime(dir, before);
    EXPECT_EQ(fs::resolvePath(dir / "C.TXT"), dir / "c.txt");
}

TEST_F(FsTest, ASettledFolderIsNotReadAgainForANameItLacks) {
    // Lookups of names a folder lacks are many (every file a step may find):
    // a folder whose time has not moved since it settled serves them from its
    // listing, seen here by a file slipped in under the same time.
    put("a.txt", "a");
    const struct timespec settled = settle(dir);
    EXPECT_FALSE(fs::fileExists(dir / "C.TXT"));
    put("c.txt", "c");
    setFolderTime(dir, settled);
    EXPECT_EQ(fs::resolvePath(dir / "C.TXT"), dir / "C.TXT");
    // Its time moved: read again.
    settle(dir);
    EXPECT_EQ(fs::resolvePath(dir / "C.TXT"), dir / "c.txt");
}

// Another program changes the folder while its listing is read (after the
// look at its time, before the second one): a name the listing lacks is
// looked for again, even once the folder's time is put back.
TEST_F(FsTest, AFolderChangedWhileItIsReadIsReadAgainForANameItLacks) {
    // Enough entries that reading them outlasts the other program's change.
    for (int i = 0; i < 3000; ++i) put("f" + std::to_string(i), "");
    bool raceWon = false;
    for (int round = 0; round < 50 && !raceWon; ++round) {
        stdfs::remove(dir / "c.txt");
        const struct timespec settled = settle(dir);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            // The other program: it touches the folder once it is opened, and
            // exits 0 when that was done before the folder was closed again.
            const int in = ::inotify_init1(IN_CLOEXEC);
            if (in < 0 || ::inotify_add_watch(in, dir.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) < 0) _exit(2);
            if (::write(ready[1], "r", 1) != 1) _exit(2);
            alignas(inotify_event) char buf[4096];
            const auto events = [&](int timeoutMs) {
                std::uint32_t mask = 0;
                pollfd p{in, POLLIN, 0};
                if (::poll(&p, 1, timeoutMs) != 1) return mask;
                const ssize_t n = ::read(in, buf, sizeof buf);
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                    if (e->len == 0) mask |= e->mask;  // the folder itself, not a file in it
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
                return mask;
            };
            std::uint32_t seen = 0;
            while (!(seen & IN_OPEN))
                if (!(seen |= events(5000))) _exit(3);
            if (seen & IN_CLOSE_NOWRITE) _exit(1);
            struct timespec moved = settled;
            moved.tv_sec += 60;
            const struct timespec times[2] = {{0, UTIME_OMIT}, moved};
            if (::utimensat(AT_FDCWD, dir.c_str(), times, 0) != 0) _exit(2);
            _exit(events(0) & IN_CLOSE_NOWRITE ? 1 : 0);
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        EXPECT_FALSE(fs::fileExists(dir / "C.TXT"));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << tamo::testsupport::childEnd(status);
        if (WEXITSTATUS(status) != 0) continue;  // changed too late: another round
        raceWon = true;
        put("c.txt", "c");
        setFolderTime(dir, settled);
        EXPECT_EQ(fs::resolvePath(dir / "C.TXT"), dir / "c.txt");
    }
    EXPECT_TRUE(raceWon) << "the folder was never changed while it was read";
}

TEST_F(FsTest, RenamedFileIsFoundUnderItsNewNameOnly) {
    put("d.txt", "d");
    put("e.txt", "e");
    const struct timespec settled = settle(dir);
    EXPECT_EQ(fs::resolvePath(dir / "D.TXT"), dir / "d.txt");
    EXPECT_EQ(fs::resolvePath(dir / "E.TXT"), dir / "e.txt");
    stdfs::rename(dir / "d.txt", dir / "dx.txt");
    stdfs::rename(dir / "e.txt", dir / "E.txt");  // only the case changes
    // Even with the folder's time put back, no name from the old listing is given out.
    setFolderTime(dir, settled);
    EXPECT_EQ(fs::resolvePath(dir / "D.TXT"), dir / "D.TXT");
    EXPECT_FALSE(fs::fileExists(dir / "D.TXT"));
    EXPECT_EQ(fs::resolvePath(dir / "DX.TXT"), dir / "dx.txt");
    EXPECT_EQ(fs::resolvePath(dir / "e.TXT"), dir / "E.txt");
}

TEST_F(FsTest, CaseVariantsAndRemovedFiles) {
    put("Größe.dbf", "1");
    put("PLAN.dbf", "2");
    settle(dir);
    struct Case {
        std::string incoming;
        stdfs::path expected;
    };
    const Case cases[] = {
        {(dir / "GRÖSSE.DBF").string(), dir / "GRÖSSE.DBF"},  // ß is not ss
        {(dir / "GRÖßE.DBF").string(), dir / "Größe.dbf"},   {(dir / "größe.DBF").string(), dir / "Größe.dbf"},
        {(dir / "plan.DBF").string(), dir / "PLAN.dbf"},     {(dir / "Plan.Dbf").string(), dir / "PLAN.dbf"},
    };
    for (int round = 0; round < 2; ++round)  // the second from the kept listing
        for (const auto& c : cases) EXPECT_EQ(fs::resolvePath(c.incoming), c.expected) << c.incoming;
    stdfs::remove(dir / "PLAN.dbf");
    EXPECT_FALSE(fs::fileExists(dir / "plan.dbf"));
    // Two names that differ in case only: an exact name is taken as it is.
    put("Twin.txt", "1");
    put("TWIN.txt", "2");
    EXPECT_EQ(fs::resolvePath(dir / "Twin.txt"), dir / "Twin.txt");
    EXPECT_EQ(fs::resolvePath(dir / "TWIN.txt"), dir / "TWIN.txt");
    const stdfs::path other = fs::resolvePath(dir / "twin.TXT");
    EXPECT_TRUE(other == dir / "Twin.txt" || other == dir / "TWIN.txt") << other;
}

TEST_F(FsTest, FoldersInAPathAreListedAnewWhenTheyChange) {
    put("Sub/x.txt", "x");
    settle(dir / "Sub");
    settle(dir);
    EXPECT_EQ(fs::resolvePath(dir / "SUB/X.TXT"), dir / "Sub/x.txt");
    // The folder is replaced by another of the same name in other letters.
    stdfs::remove_all(dir / "Sub");
    put("SUB2/y.txt", "y");
    stdfs::rename(dir / "SUB2", dir / "sub");
    EXPECT_EQ(fs::resolvePath(dir / "SUB/Y.TXT"), dir / "sub/y.txt");
    EXPECT_FALSE(fs::fileExists(dir / "SUB/X.TXT"));
}

namespace {

std::string fsReadAll(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// A rename that must not replace: an existing target keeps its contents and
// the source its name; a free target takes the file.
TEST_F(FsTest, RenameNoReplaceRefusesAnExistingTarget) {
    const auto from = put("IN-0001.TDB", "alt");
    const auto taken = put("Erdgeschoss.TDB", "schon da");
    EXPECT_FALSE(fs::renameNoReplace(from, taken));
    EXPECT_EQ(fsReadAll(from), "alt");
    EXPECT_EQ(fsReadAll(taken), "schon da");
    EXPECT_TRUE(fs::renameNoReplace(from, dir / "Keller.TDB"));
    EXPECT_FALSE(stdfs::exists(from));
    EXPECT_EQ(fsReadAll(dir / "Keller.TDB"), "alt");
    // A missing source moves nothing.
    EXPECT_FALSE(fs::renameNoReplace(dir / "fehlt.TDB", dir / "neu.TDB"));
    EXPECT_FALSE(stdfs::exists(dir / "neu.TDB"));
}

// A file system without the no-replace rename (renameat2 answers EINVAL, as
// network and older ones do, ENOSYS or ENOTSUP): the file moves by a new link
// all the same, is never lost, and an existing target is still refused.
TEST_F(FsTest, RenameNoReplaceWithoutTheKernelsNoReplaceRename) {
    for (int answer : {EINVAL, ENOSYS, ENOTSUP}) {
        SCOPED_TRACE(std::strerror(answer));
        const auto from = put("IN-0001.TDB", "alt");
        const auto taken = put("Erdgeschoss.TDB", "schon da");
        stdfs::remove(dir / "Keller.TDB");
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            struct sock_filter filter[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(answer)),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            };
            struct sock_fprog prog = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
            if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
                ::_exit(2);
            if (::syscall(__NR_renameat2, AT_FDCWD, "a", AT_FDCWD, "b", 1) != -1 || errno != answer) ::_exit(3);
            int faults = 0;
            if (fs::renameNoReplace(from, taken)) faults |= 4;
            if (!fs::renameNoReplace(from, dir / "Keller.TDB")) faults |= 8;
            ::_exit(16 + faults);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << tamo::testsupport::childEnd(status);
        ASSERT_GE(WEXITSTATUS(status), 16) << "no filter: " << WEXITSTATUS(status);
        EXPECT_EQ(WEXITSTATUS(status) - 16, 0) << "4: an existing target replaced, 8: a free target refused";
        EXPECT_EQ(fsReadAll(taken), "schon da");
        EXPECT_FALSE(stdfs::exists(from));
        EXPECT_EQ(fsReadAll(dir / "Keller.TDB"), "alt");
    }
}
