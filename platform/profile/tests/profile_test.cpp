#include "platform/profile/profile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

namespace stdfs = std::filesystem;
using namespace tamo;

// A file system whose times are coarse (a share that keeps whole seconds):
// while armed, stat and fstat give the file named the same change and
// modification times, so that a rewrite of the same size keeps its stamp.
namespace coarse {
std::string file, real;  // as named, and as the kernel names it
}  // namespace coarse

namespace {
void coarsen(const char* path, struct stat* st) {
    if (coarse::file.empty() || (coarse::file != path && coarse::real != path)) return;
    st->st_mtim = st->st_ctim = timespec{1000000000, 0};
}
}  // namespace

extern "C" int stat(const char* path, struct stat* st) noexcept {
    using Real = int (*)(const char*, struct stat*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "stat"));
    const int r = real(path, st);
    if (r == 0) coarsen(path, st);
    return r;
}

extern "C" int fstat(int fd, struct stat* st) noexcept {
    using Real = int (*)(int, struct stat*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fstat"));
    const int r = real(fd, st);
    if (r == 0 && !coarse::file.empty()) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n > 0) {
            target[n] = '\0';
            coarsen(target, st);
        }
    }
    return r;
}

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { profile::clearCache(); }

    stdfs::path put(const std::string& name, const std::string& bytes) {
        stdfs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string bytesOf(const stdfs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    tamo::testsupport::TempFolder folder_{"profile_test"};
    const stdfs::path dir = folder_.path();
};

const char* const kSample =
    "; settings\r\n"
    "[General]\r\n"
    "Name = Plan 1  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "OneQuote=\"abc\r\n"
    "Empty=\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "Count=42\r\n"
    "Hex=0x1F\r\n"
    "Neg=-7\r\n"
    "Text=abc\r\n"
    "[general]\r\n"
    "Late=hidden\r\n";

// The lookup rules written out plainly, line by line: the first section of
// a name (case and blanks inside the brackets ignored), in it the first key
// of a name; the value trimmed, one pair of quotes off, cp1252 to UTF-8.
std::optional<std::string> plainLookup(const std::string& bytes, std::string_view section, std::string_view key) {
    const auto trim = [](std::string_view t) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
        while (!t.empty() && blank(t.front())) t.remove_prefix(1);
        while (!t.empty() && blank(t.back())) t.remove_suffix(1);
        return t;
    };
    const auto same = [](std::string_view diskName, std::string_view asked) {
        return fs::foldCase(cp::toUtf8(diskName, cp::CodePage::CP1252)) == fs::foldCase(asked);
    };
    bool seen = false, inside = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t nl = bytes.find('\n', pos);
        if (nl == std::string::npos) nl = bytes.size();
        const std::string_view t = trim(std::string_view(bytes).substr(pos, nl - pos));
        pos = nl + 1;
        if (t.empty() || t.front() == ';') continue;
        if (t.front() == '[') {
            if (inside) return std::nullopt;  // the first section of the name ended
            const std::size_t close = t.rfind(']');
            const std::string_view name = close == std::string_view::npos || close == 0 ? t.substr(1)
                                                                                        : t.substr(1, close - 1);
            inside = !seen && same(trim(name), section);
            seen = seen || inside;
            continue;
        }
        if (!inside) continue;
        const std::size_t eq = t.find('=');
        const std::string_view name = trim(t.substr(0, eq));
        if (name.empty() || !same(name, key)) continue;
        std::string v(eq == std::string_view::npos ? std::string_view() : trim(t.substr(eq + 1)));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return cp::toUtf8(v, cp::CodePage::CP1252);
    }
    return std::nullopt;
}

}  // namespace

TEST_F(ProfileTest, ReadsWithWindowsRules) {
    const auto f = put("s.ini", kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"General", "Name", "Plan 1"},        // trimmed both sides
        {"GENERAL", "name", "Plan 1"},        // names ignore case
        {"General", "Quoted", "  spaced  "},  // one pair of quotes off, inside kept
        {"General", "Single", "x"},
        {"General", "OneQuote", "\"abc"},  // unmatched quote stays
        {"General", "Empty", ""},          // present but empty: not the default
        {"General", "Dup", "first"},       // first key wins
        {"General", "Missing", "DEF"},     // missing key: default
        {"General", "Late", "DEF"},        // only the first section of a name counts
        {"other", "Count", "42"},          // blanks inside brackets ignored
        {"Nowhere", "Name", "DEF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::getString(f, c.section, c.key, "DEF"), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(profile::getString(f, "General", "Missing", "def  "), "def");  // default right-trimmed
}

TEST_F(ProfileTest, ReadsIntegers) {
    const auto f = put("s.ini", kSample);
    EXPECT_EQ(profile::getInt(f, "Other", "Count", 5), 42);
    EXPECT_EQ(profile::getInt(f, "Other", "Hex", 5), 31);
    EXPECT_EQ(profile::getInt(f, "Other", "Neg", 5), -7);
    EXPECT_EQ(profile::getInt(f, "Other", "Text", 5), 0);
    EXPECT_EQ(profile::getInt(f, "Other", "None", 5), 5);
    EXPECT_EQ(profile::getInt(f, "General", "Empty", 5), 5);
    // Blanks the quotes kept before the number are passed over.
    const auto q = put("q.ini", "[N]\nA=\" 12\"\nB=\"\t-7\"\nC=\" \t 0x1F\"\nD=\"  \"\n");
    const std::pair<const char*, int> cases[] = {{"A", 12}, {"B", -7}, {"C", 31}, {"D", 0}};
    for (const auto& [key, value] : cases) EXPECT_EQ(profile::getInt(q, "N", key, 5), value) << key;
}

TEST_F(ProfileTest, CutsToCallersBuffer) {
    const std::string longValue(600, 'v');
    const auto f = put("s.ini", "[S]\nK=" + longValue + "\nU=" + std::string(300, '\xE4') + "\n");
    EXPECT_EQ(profile::getString(f, "S", "K", "").size(), 511u);
    EXPECT_EQ(profile::getString(f, "S", "K", "", 256).size(), 255u);
    EXPECT_EQ(profile::getString(f, "S", "K", "", 80).size(), 79u);
    EXPECT_EQ(profile::getString(f, "S", "K", "", 1), "");
    EXPECT_EQ(profile::getString(f, "S", "none", std::string(100, 'd'), 80).size(), 79u);
    // Characters, not UTF-8 bytes: 255 umlauts.
    const std::string u = profile::getString(f, "S", "U", "", 256);
    EXPECT_EQ(u.size(), 255u * 2);
    EXPECT_EQ(u.substr(0, 2), "ä");
}

// A program started without standard input opens the file on descriptor 0:
// it reads as any other and is not left open.
TEST_F(ProfileTest, ReadsAFileOpenedOnDescriptorZero) {
    const auto f = put("zero.ini", "[A]\r\nB=seen\r\n");
    const int saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    ::close(0);
    const std::string value = profile::getString(f, "A", "B", "none");
    const bool zeroFree = ::fcntl(0, F_GETFD) == -1;
    if (saved >= 0) {
        (void)::dup2(saved, 0);
        ::close(saved);
    }
    EXPECT_EQ(value, "seen");
    EXPECT_TRUE(zeroFree) << "the file stayed open";
}

TEST_F(ProfileTest, MissingFileReadsEmptyAndWriteCreatesIt) {
    const auto f = dir / "new.ini";
    EXPECT_EQ(profile::getString(f, "A", "B", "none"), "none");
    EXPECT_TRUE(profile::sections(f).empty());
    EXPECT_TRUE(profile::deleteKey(f, "A", "B"));
    EXPECT_FALSE(stdfs::exists(f));
    ASSERT_TRUE(profile::writeString(f, "A", "B", "1"));
    EXPECT_EQ(bytesOf(f), "[A]\r\nB=1\r\n");
    EXPECT_EQ(profile::getString(f, "a", "b", ""), "1");
}

TEST_F(ProfileTest, WriteKeepsEverythingElse) {
    const auto f = put("s.ini", kSample);
    ASSERT_TRUE(profile::writeString(f, "general", "NAME", "Plan 2"));  // replace, spelling of file kept
    ASSERT_TRUE(profile::writeString(f, "Other", "New", "n"));          // new key at end of section
    ASSERT_TRUE(profile::writeString(f, "Third", "K", "v"));            // new section at end
    std::string expected = kSample;
    expected.replace(expected.find("Name = Plan 1  "), 15, "Name=Plan 2");
    expected.replace(expected.find("Text=abc\r\n") + 10, 0, "New=n\r\n");
    expected += "[Third]\r\nK=v\r\n";
    EXPECT_EQ(bytesOf(f), expected);
}

TEST_F(ProfileTest, WriteKeepsUnixLineEndsAndAddsMissingFinalNewline) {
    const auto f = put("s.ini", "# top\n[A]\nx=1\n;c\n[B]\ny=2");
    ASSERT_TRUE(profile::writeString(f, "B", "z", "3"));
    ASSERT_TRUE(profile::writeString(f, "A", "w", "4"));
    EXPECT_EQ(bytesOf(f), "# top\n[A]\nx=1\nw=4\n;c\n[B]\ny=2\nz=3\n");
}

TEST_F(ProfileTest, DeletesKeyAndSection) {
    const auto f = put("s.ini", "[A]\r\nx=1\r\ny=2\r\n[B]\r\n;b comment\r\nz=3\r\n[C]\r\nq=4\r\n");
    ASSERT_TRUE(profile::deleteKey(f, "a", "X"));
    EXPECT_EQ(profile::getString(f, "A", "x", "gone"), "gone");
    ASSERT_TRUE(profile::deleteSection(f, "b"));
    EXPECT_EQ(bytesOf(f), "[A]\r\ny=2\r\n[C]\r\nq=4\r\n");
    EXPECT_TRUE(profile::deleteSection(f, "nothing"));
    EXPECT_EQ(profile::sections(f), (std::vector<std::string>{"A", "C"}));
}

// A file made anew from a batch holds that batch alone; on a disk that fails
// at any call it stays as it was, and the failure names the file itself.
TEST_F(ProfileTest, ReplacedStringsAreTheWholeFileOrNothingChanged) {
    const std::string old = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";
    const auto f = put("r.ini", old);
    const std::vector<profile::Entry> batch = {{"B", "z", "3"}, {"C", "w", "4"}};
    for (const int error : {ENOSPC, EIO}) {
        for (long n = 1;; ++n) {
            fs::clearWriteFailure();
            fs::failCalls(error, n, 1);
            const bool ok = profile::replaceStrings(f, batch);
            const long injected = fs::faultsInjected();
            fs::clearFault();
            if (injected == 0) {
                ASSERT_TRUE(ok);
                break;
            }
            EXPECT_FALSE(ok) << n;
            EXPECT_EQ(bytesOf(f), old) << n;
            const auto failure = fs::takeWriteFailure();
            ASSERT_TRUE(failure) << n;
            EXPECT_TRUE(fs::equalPaths(failure->file, f.string())) << failure->file;
            ASSERT_LT(n, 50);
        }
        EXPECT_EQ(bytesOf(f), "[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
        EXPECT_EQ(profile::getString(f, "A", "x", "gone"), "gone");
        ASSERT_TRUE(fs::writeFileAtomic(f.string(), old, false));
    }
    // Nothing valid to write: the file made anew holds nothing.
    EXPECT_FALSE(profile::replaceStrings(f, {{"", "k", "v"}}));
    EXPECT_EQ(bytesOf(f), "");
    for (const auto& e : stdfs::directory_iterator(f.parent_path()))
        EXPECT_EQ(e.path().filename(), f.filename()) << "left: " << e.path();
}

// Deleting what is not there changes nothing: the file keeps its bytes and
// its inode, and the call succeeds even on a disk that takes no write.
TEST_F(ProfileTest, DeletingWhatIsNotThereLeavesTheFileAlone) {
    const std::string bytes = "[A]\nx=1";  // no final newline: a rewrite would add one
    const auto f = put("s.ini", bytes);
    struct stat before {};
    ASSERT_EQ(::stat(f.c_str(), &before), 0);
    fs::failCalls(ENOSPC, 1, -1);
    EXPECT_TRUE(profile::deleteKey(f, "A", "nope"));
    EXPECT_TRUE(profile::deleteKey(f, "Z", "x"));
    EXPECT_TRUE(profile::deleteSection(f, "nothing"));
    const long injected = fs::faultsInjected();
    fs::clearFault();
    EXPECT_EQ(injected, 0);
    struct stat after {};
    ASSERT_EQ(::stat(f.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(bytesOf(f), bytes);
    EXPECT_EQ(profile::getString(f, "A", "x", ""), "1");
}

// The cache knows a file by its stamp: where a rewrite keeps it (coarse
// times, the same size), clearing the cache makes the next read see the file
// as it is now.
TEST_F(ProfileTest, ClearingTheCacheReadsTheFileAnew) {
    const auto f = put("s.ini", "[A]\nk=1\n");
    coarse::file = f.string();
    coarse::real = stdfs::canonical(f).string();
    EXPECT_EQ(profile::getInt(f, "A", "k", 0), 1);
    { std::ofstream(f, std::ios::binary | std::ios::trunc) << "[A]\nk=2\n"; }
    profile::clearCache();
    const int read = profile::getInt(f, "A", "k", 0);
    coarse::file.clear();
    EXPECT_EQ(read, 2);
}

TEST_F(ProfileTest, ListsSectionsKeysAndWholeSection) {
    const auto f = put("s.ini", kSample);
    EXPECT_EQ(profile::sections(f), (std::vector<std::string>{"General", "Other", "general"}));
    EXPECT_EQ(profile::keys(f, "OTHER"), (std::vector<std::string>{"Count", "Hex", "Neg", "Text"}));
    const auto s = profile::section(f, "General");
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0], (std::pair<std::string, std::string>{"Name", "Plan 1"}));
    EXPECT_EQ(s[1].second, "  spaced  ");
    EXPECT_TRUE(profile::section(f, "none").empty());
}

// "Key51431" and "Key123269" share the 32-bit hash the name tables keep: each
// name still finds its own section or key, read and written.
TEST_F(ProfileTest, NamesOfTheSameHashAreKeptApart) {
    const auto f = put("s.ini", "[Key51431]\r\nKey51431=1\r\nKey123269=2\r\n[Key123269]\r\nKey51431=3\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Key51431", "Key51431", "1"},
        {"Key51431", "Key123269", "2"},
        {"KEY123269", "key51431", "3"},
        {"Key123269", "Key123269", "none"},  // its namesake of the same hash is in the other section
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::getString(f, c.section, c.key, "none"), c.expected) << c.section << "/" << c.key;
    ASSERT_TRUE(profile::writeString(f, "Key123269", "Key123269", "4"));
    ASSERT_TRUE(profile::writeString(f, "Key51431", "Key123269", "5"));
    EXPECT_EQ(bytesOf(f), "[Key51431]\r\nKey51431=1\r\nKey123269=5\r\n[Key123269]\r\nKey51431=3\r\nKey123269=4\r\n");
}

TEST_F(ProfileTest, UmlautsAreCp1252OnDisk) {
    const auto f = put("s.ini", "[W\xE4hrung]\r\nK\xFCrzel=\xDF\x80\r\n");
    EXPECT_EQ(profile::getString(f, "WÄHRUNG", "kürzel", ""), "ß€");
    ASSERT_TRUE(profile::writeString(f, "Währung", "Größe", "Müller"));
    EXPECT_EQ(bytesOf(f),
              "[W\xE4hrung]\r\nK\xFCrzel=\xDF\x80\r\nGr\xF6\xDF"
              "e=M\xFCller\r\n");
    EXPECT_EQ(profile::getString(f, "währung", "GRÖSSE", "x"), "x");  // no fold of ß
    EXPECT_EQ(profile::getString(f, "währung", "größe", "x"), "Müller");
}

// A line cp1252 holds goes to disk in cp1252, any other line whole in
// UTF-8; a line reads as UTF-8 only when it is plausible UTF-8.
TEST_F(ProfileTest, EachLineIsCp1252WhereItCanBeElseUtf8) {
    struct Case {
        const char* what;
        std::string value;  // UTF-8 text written
        std::string disk;   // the value's bytes on disk
    };
    const std::vector<Case> cases = {
        {"ascii", "/opt/tamo/bin", "/opt/tamo/bin"},
        {"umlauts in cp1252", "/home/jürgen/Müller & Söhne", "/home/j\xFCrgen/M\xFCller & S\xF6hne"},
        {"blank and quote", "/home/Jürgen's \"Büro\"", "/home/J\xFCrgen's \"B\xFCro\""},
        {"euro and dash", "€ – ß", "\x80 \x96 \xDF"},
        {"beyond Latin-1", "/home/Jürgen's Łódź Projekte",
         "/home/J\xC3\xBCrgen's \xC5\x81\xC3\xB3\x64\xC5\xBA Projekte"},
        {"Latin-1 and beyond", "Ørsted—Ω", "\xC3\x98rsted\xE2\x80\x94\xCE\xA9"},
        {"cyrillic", "Проект", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"},
        {"cp1252 bytes that read as UTF-8", "Ä±", "\xC3\x84\xC2\xB1"},
        {"mojibake typed on purpose", "Ã¼", "\xC3\x83\xC2\xBC"},
        {"sharp s before a quote stays cp1252", "Maß“", "Ma\xDF\x93"},
        {"Ü before a sign stays cp1252", "Ü»", "\xDC\xBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto f = dir / "w.ini";
        stdfs::remove(f);
        ASSERT_TRUE(profile::writeString(f, "Pfade", "BIN", c.value));
        EXPECT_EQ(bytesOf(f), "[Pfade]\r\nBIN=" + c.disk + "\r\n");
        profile::clearCache();
        EXPECT_EQ(profile::getString(f, "Pfade", "BIN", ""), c.value);
        EXPECT_EQ(profile::lineFromDisk("BIN=" + c.disk), "BIN=" + c.value);
        EXPECT_EQ(profile::lineToDisk("BIN=" + c.value), "BIN=" + c.disk);
    }
}

// What the original's installations hold, and what other writers put there.
TEST_F(ProfileTest, ReadsCp1252AndUtf8LinesOfOneFile) {
    struct Case {
        const char* what;
        std::string line;  // bytes on disk
        std::string text;  // as read
    };
    const std::vector<Case> cases = {
        {"cp1252 umlauts", "K\xFCrzel=\xDF\x80", "Kürzel=ß€"},
        {"cp1252 diameter sign", "\xD8 20 mm", "Ø 20 mm"},
        {"UTF-8 path", "BIN=/home/j\xC3\xBCrgen/bin", "BIN=/home/jürgen/bin"},
        {"UTF-8 beyond Latin-1", "DATA=/d/\xC5\x81\xC3\xB3\x64\xC5\xBA", "DATA=/d/Łódź"},
        {"cp1252 and UTF-8 mixed: not UTF-8",
         "Gr\xF6\xDF"
         "e=\xC3\xBC",
         "Größe=Ã¼"},
        {"a cut UTF-8 sequence", "X=\xC5", "X=Å"},
        {"cp1252 quote after ß", "T=Strau\xDF\x92", "T=Strauß’"},
    };
    std::string bytes = "[S]\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(profile::lineFromDisk(c.line), c.text);
        bytes += c.line + "\r\n";
    }
    const auto f = put("mixed.ini", bytes);
    EXPECT_EQ(profile::getString(f, "S", "kürzel", ""), "ß€");
    EXPECT_EQ(profile::getString(f, "S", "BIN", ""), "/home/jürgen/bin");
    EXPECT_EQ(profile::getString(f, "S", "DATA", ""), "/d/Łódź");
    // A write elsewhere leaves every other line's bytes as they were.
    ASSERT_TRUE(profile::writeString(f, "S", "NEU", "Łódź"));
    EXPECT_EQ(bytesOf(f), bytes + "NEU=\xC5\x81\xC3\xB3\x64\xC5\xBA\r\n");
    EXPECT_EQ(profile::getString(f, "S", "BIN", ""), "/home/jürgen/bin");
    // Names beyond cp1252 are found as well.
    ASSERT_TRUE(profile::writeString(f, "Łódź", "Größe", "Ω"));
    EXPECT_EQ(profile::getString(f, "Łódź", "GRÖSSE", "x"), "x");
    EXPECT_EQ(profile::getString(f, "Łódź", "GRÖßE", "x"), "Ω");
    EXPECT_EQ(profile::textToDisk("[A]\r\nP=Ł\nQ=ü\r\n"), "[A]\r\nP=\xC5\x81\nQ=\xFC\r\n");
}

TEST_F(ProfileTest, PathsIgnoreCaseAndBackslashes) {
    stdfs::create_directories(dir / "sub");
    put("sub/file.ini", "[A]\nk=v\n");
    EXPECT_EQ(profile::getString((dir / "SUB\\FILE.INI").string(), "A", "k", ""), "v");
    ASSERT_TRUE(profile::writeString((dir / "Sub\\File.Ini").string(), "A", "k", "w"));
    EXPECT_EQ(bytesOf(dir / "sub/file.ini"), "[A]\nk=w\n");
    EXPECT_FALSE(stdfs::exists(dir / "Sub"));
}

TEST_F(ProfileTest, SeesChangesOfOtherWriters) {
    const auto f = put("s.ini", "[A]\nk=1\n");
    EXPECT_EQ(profile::getString(f, "A", "k", ""), "1");
    // Same size, rewritten in place by some other program.
    { std::ofstream(f, std::ios::binary) << "[A]\nk=2\n"; }
    struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
    ::utimensat(AT_FDCWD, f.c_str(), times, 0);
    EXPECT_EQ(profile::getString(f, "A", "k", ""), "2");
    // Rewritten again with its time put back, as a copy keeping times does:
    // only the change time tells.
    struct stat before {};
    ASSERT_EQ(::stat(f.c_str(), &before), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the file system's clock tick
    { std::ofstream(f, std::ios::binary) << "[A]\nk=3\n"; }
    struct timespec kept[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), kept, 0), 0);
    EXPECT_EQ(profile::getString(f, "A", "k", ""), "3");
}

TEST_F(ProfileTest, ValueWithLineBreakStaysOneLine) {
    const auto f = dir / "s.ini";
    ASSERT_TRUE(profile::writeString(f, "A", "k", "x\r\n[Evil]\r\ny=1"));
    EXPECT_EQ(profile::sections(f), (std::vector<std::string>{"A"}));
    EXPECT_EQ(profile::getString(f, "A", "k", ""), "x  [Evil]  y=1");
}

TEST_F(ProfileTest, BadInputReadsWithoutCrash) {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xFF);
    const auto g = put("garbage.ini", garbage + "\n[A]\nk=v");  // no final newline
    EXPECT_EQ(profile::getString(g, "A", "k", ""), "v");
    profile::sections(g);
    profile::section(g, "A");
    ASSERT_TRUE(profile::writeString(g, "A", "k2", "w"));
    EXPECT_EQ(profile::getString(g, "A", "k2", ""), "w");
    EXPECT_EQ(bytesOf(g).substr(0, garbage.size()), garbage);  // garbage kept as it was

    const std::string longLine(1 << 20, 'x');
    const auto l = put("long.ini", "[A]\nk=" + longLine + "\n" + longLine + "\n[B]\nj=1");
    EXPECT_EQ(profile::getString(l, "A", "k", "").size(), 511u);
    EXPECT_EQ(profile::getInt(l, "b", "J", 0), 1);

    EXPECT_EQ(profile::getString(dir, "A", "k", "d"), "d");  // a folder is no INI file
    EXPECT_FALSE(profile::writeString(dir, "A", "k", "v"));
}

TEST_F(ProfileTest, WriteThatCannotSucceedLeavesNothing) {
    const auto blocker = put("plain", "not a folder");
    const auto f = blocker / "s.ini";
    EXPECT_FALSE(profile::writeString(f, "A", "k", "v"));
    EXPECT_EQ(bytesOf(blocker), "not a folder");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir), stdfs::directory_iterator()), 1);
}

// A file that cannot be read (a bad sector) is not written: the write
// answers false, and what the file held stays.
TEST_F(ProfileTest, AWriteToAFileThatCannotBeReadFails) {
    const auto f = put("s.ini", "[A]\r\nalt=1\r\n");
    const pid_t pid = tamo::testsupport::forkWithTimeLimit(20);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        profile::clearCache();
        struct sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pread64, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        struct sock_fprog prog = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
            ::_exit(2);
        char byte = 0;
        if (::pread(::open(f.c_str(), O_RDONLY), &byte, 1, 0) != -1 || errno != EIO) ::_exit(3);
        ::_exit(profile::writeString(f, "A", "neu", "2") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tamo::testsupport::childEnd(status);
    EXPECT_EQ(bytesOf(f), "[A]\r\nalt=1\r\n");
}

// A signal that interrupted an earlier call leaves EINTR behind in errno;
// the write reads the file to its end all the same and keeps every key.
TEST_F(ProfileTest, AWriteAfterAnInterruptedCallEnds) {
    const auto f = put("s.ini", "[A]\r\nalt=1\r\n");
    const pid_t pid = tamo::testsupport::forkWithTimeLimit(20);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        profile::clearCache();
        errno = EINTR;
        ::_exit(profile::writeString(f, "A", "neu", "2") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tamo::testsupport::childEnd(status);
    EXPECT_EQ(bytesOf(f), "[A]\r\nalt=1\r\nneu=2\r\n");
}

// A held reading answers as the single reads do, and keeps the version it
// read while another process rewrites the file (also shorter, also removed);
// a new reading sees the new version.
TEST_F(ProfileTest, SnapshotKeepsTheVersionItReadWhileAnotherProcessRewritesTheFile) {
    const auto f = put("graph.ini", kSample);
    const profile::Snapshot held(f);
    const std::pair<const char*, const char*> keys[] = {{"General", "Name"}, {"General", "Quoted"},
                                                        {"general", "dup"},  {"Other", "Count"},
                                                        {"General", "Late"}, {"Missing", "Name"}};
    for (const auto& [section, key] : keys) {
        EXPECT_EQ(held.getString(section, key, "def "), profile::getString(f, section, key, "def ")) << key;
        EXPECT_EQ(held.getInt(section, key, -3), profile::getInt(f, section, key, -3)) << key;
    }
    EXPECT_EQ(held.getString("General", "Name", "", 5), "Plan");
    EXPECT_EQ(held.getInt("other", "hex", 0), 31);
    EXPECT_TRUE(held.hasSection("OTHER"));
    EXPECT_FALSE(held.hasSection("Missing"));
    EXPECT_TRUE(held.hasKey("General", "empty"));
    EXPECT_FALSE(held.hasKey("General", "Late"));

    for (const bool removed : {false, true}) {
        const pid_t child = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (removed) ::_exit(::unlink(f.c_str()) == 0 ? 0 : 1);
            ::_exit(profile::writeString(f, "Other", "Count", "7") && profile::deleteSection(f, "General") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(held.getInt("Other", "Count", 0), 42);
        EXPECT_EQ(held.getString("General", "Name", ""), "Plan 1");
        EXPECT_EQ(profile::Snapshot(f).getInt("Other", "Count", 0), removed ? 0 : 7);
        // The first "General" went: the second one of that name now answers.
        EXPECT_EQ(profile::Snapshot(f).getString("General", "Late", ""), removed ? "" : "hidden");
        EXPECT_EQ(held.getString("General", "Late", ""), "");
    }
}

TEST_F(ProfileTest, TwoProcessesLoseNoKeys) {
    const auto f = dir / "shared.ini";
    constexpr int kWrites = 500;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            bool ok = true;
            for (int i = 0; i < kWrites; ++i)
                ok = profile::writeString(f, "S", "p" + std::to_string(c) + "_" + std::to_string(i),
                                          std::to_string(i)) &&
                     ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto k = profile::keys(f, "S");
    EXPECT_EQ(k.size(), 2u * kWrites);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; i += 37)
            EXPECT_EQ(profile::getString(f, "S", "p" + std::to_string(c) + "_" + std::to_string(i), ""),
                      std::to_string(i));
}

// A batch leaves every file byte for byte as the same writes one by one do,
// whatever the file held before and whatever the names look like.
TEST_F(ProfileTest, ABatchWritesWhatSingleWritesWrite) {
    using E = profile::Entry;
    struct Case {
        const char* name;
        std::string before;  // "<none>": no file
        std::vector<E> writes;
    };
    const std::vector<E> fresh = {{"General", "Version", "0.90"}, {"General", "Rooms", "1"},
                                  {"ROOM", "NAME", "Büro"},       {"ROOM", "Lums", "2"},
                                  {"ROOM", "Lum1ID", "A"},        {"room", "LUMS", "3"},
                                  {"CALCZONE", "Name", "x"},      {"General", "CalcZones", "1"}};
    const std::vector<Case> cases = {
        {"new file", "<none>", fresh},
        {"over a sample", kSample, fresh},
        {"no line end at the end", "[General]\nVersion=1", fresh},
        {"comment and blank after the last entry", "[General]\r\nA=1\r\n; note\r\n\r\n[Other]\r\nB=2\r\n", fresh},
        {"a section twice",
         "[General]\r\nA=1\r\n[X]\r\n[general]\r\nRooms=9\r\n",
         {{"General", "Rooms", "2"}, {"General", "B", "3"}, {" General ", "C", "4"}}},
        {"odd names",
         "",
         {{"S", "[K", "1"},
          {"S", ";K", "2"},
          {"S", "K=L", "3"},
          {"S", " K ", "4"},
          {"S", "K", "5"},
          {"[S]", "A", "6"},
          {"S]x", "A", "7"},
          {"S", "L", "line\r\nbreak"},
          {"S", "[K", "8"}}},
        // The key's line reads as a section header: later entries of the
        // batch find that section, as a single write reading the file would.
        {"a key that reads as a section, in a new section", "", {{"S", "[K", "1"}, {"K=1", "x", "9"}}},
        {"a key that reads as a section, in the last section",
         "[S]\r\nA=1\r\n",
         {{"S", "[T", "1"}, {"T=1", "x", "9"}, {"S", "B", "2"}}},
        {"refused entries in between",
         "[A]\r\nX=1\r\n",
         {{"A", "Y", "2"}, {" ", "Z", "3"}, {"A", "", "4"}, {"B", "Z", "5"}}},
        {"only refused", "<none>", {{"", "K", "1"}}},
    };
    for (const Case& c : cases) {
        const stdfs::path one = dir / "one.ini", batch = dir / "batch.ini";
        stdfs::remove(one);
        stdfs::remove(batch);
        if (c.before != "<none>") {
            put("one.ini", c.before);
            put("batch.ini", c.before);
        }
        bool singles = true;
        for (const E& e : c.writes) singles = profile::writeString(one, e.section, e.key, e.value) && singles;
        EXPECT_EQ(profile::writeStrings(batch, c.writes), singles) << c.name;
        EXPECT_EQ(stdfs::exists(batch), stdfs::exists(one)) << c.name;
        EXPECT_EQ(bytesOf(batch), bytesOf(one)) << c.name;
    }
}

// Which line answers a name: a table of the cases that matter, each against
// the plain rules, through single reads and a held reading.
TEST_F(ProfileTest, NamesResolveAsThePlainRulesSay) {
    struct Case {
        const char* file;
        const char* section;
        const char* key;
    };
    const Case cases[] = {
        {"[A]\r\nk=1\r\nK=2\r\n", "a", "K"},      // first key of a name, any case
        {"[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "j"},  // a later section of the name is never read
        {"[A]\nk=1\n[B]\nk=2\n[A]\nk=3\n", "B", "k"},
        {"k=0\n[A]\nk=1\n", "A", "k"},   // keys before any section belong nowhere
        {"[ A ]\n k = 1 \n", "A", "k"},  // blanks around names
        {"[A]\n k = 1 \n", " A", "k"},   // ... but not around the asked name
        {"[A]\n k = 1 \n", "A", "k "},
        {"[A]\nk\n", "A", "k"},       // a key without "=" reads empty
        {"[A]\n=v\nk=1\n", "A", ""},  // no empty key name
        {"[]\nk=1\n", "", "k"},       // an empty section name is a name
        {"[A\nk=1\n", "A", "k"},      // unclosed bracket
        {"[A]]\nk=1\n", "A]", "k"},   // the last bracket closes
        {"[A];x\nk=1\n", "A", "k"},
        {"[A]\n;k=1\nk=2\n", "A", "k"},  // comments are no keys
        {"[A]\nk=1=2\n", "A", "k"},      // the first "=" splits
        {"[\xC4rger]\n\xDC"
         "ber=1\n",
         "\xC3\xA4RGER",
         "\xC3\xBC"
         "ber"},                                            // Latin-1 letters fold
        {"[S\x01T]\nk=1\n[S]\nT\x01k=2\n", "S", "T\x01k"},  // no name runs into the next
        {"[S\x01T]\nk=1\n[S]\nT\x01k=2\n", "S\x01T", "k"},
        {"[A]\r\nk=\"q\"\r\n", "A", "k"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto f = put("case" + std::to_string(n++) + ".ini", c.file);
        const std::optional<std::string> want = plainLookup(c.file, c.section, c.key);
        const profile::Snapshot held(f);
        const std::string where = std::string(c.file) + " / " + c.section + " / " + c.key;
        EXPECT_EQ(profile::getString(f, c.section, c.key, "<none>"), want.value_or("<none>")) << where;
        EXPECT_EQ(held.getString(c.section, c.key, "<none>"), want.value_or("<none>")) << where;
        EXPECT_EQ(held.hasKey(c.section, c.key), want.has_value()) << where;
    }
}

// Generated files full of names that differ only in case, blanks, umlauts,
// duplicates and odd lines: every name asked answers as the plain rules
// say, and a batch of writes leaves the file as the same single writes do.
TEST_F(ProfileTest, GeneratedFilesAnswerAsThePlainRulesSay) {
    const std::vector<std::string> sectionNames = {"Pos1", "pos1", "POS1", " Pos1 ", "Pos10",   "Pos2",
                                                   "\xC4", "\xE4", "",     "Titel1", "titel1 ", "S;x"};
    const std::vector<std::string> keyNames = {"OZ",        "oz",       "Oz ",      "Menge", "MENGE", "Kurztext1",
                                               "KurzText1", "K\xFCrze", "K\xDCRZE", "k",     " k",    "Pos1"};
    const std::vector<std::string> askSections = {"Pos1",     "POS1", " Pos1",  "Pos10", "Pos2", "\xC3\x84",
                                                  "\xC3\xA4", "",     "Titel1", "S;x",   "Pos3", "Pos11"};
    const std::vector<std::string> askKeys = {"OZ",           "oz", "Oz ", "menge", "kurztext1", "K\xC3\xBCrze",
                                              "k\xC3\x9Crze", "k",  " k",  "Pos1",  "none",      ""};
    std::mt19937 rng(238);
    const auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    for (int round = 0; round < 36; ++round) {
        const std::string eol = rng() % 2 ? "\r\n" : "\n";
        std::string bytes;
        const int lines = round < 32 ? static_cast<int>(rng() % 60) : 2000 + static_cast<int>(rng() % 1000);
        for (int i = 0; i < lines; ++i) {
            const unsigned kind = rng() % 16;
            const std::string value = "v" + std::to_string(i) + (kind == 7 ? std::string(600, 'x') : "");
            if (kind < 3)
                bytes += "[" + pick(sectionNames) + "]";
            else if (kind == 3)
                bytes += "; " + pick(keyNames) + "=c";
            else if (kind == 4)
                bytes += "";
            else if (kind == 5)
                bytes += pick(keyNames);
            else if (kind == 6)
                bytes += "=" + value;
            else if (kind == 8)
                bytes += pick(keyNames) + " = \"" + value + "\" ";
            else
                bytes += pick(keyNames) + "=" + value;
            bytes += eol;
        }
        const auto f = put("gen.ini", bytes);
        const profile::Snapshot held(f);
        for (const std::string& sec : askSections) {
            for (const std::string& key : askKeys) {
                const std::optional<std::string> want = plainLookup(bytes, sec, key);
                const std::string got = profile::getString(f, sec, key, "<none>", 4096);
                EXPECT_EQ(got, want.value_or("<none>")) << "round " << round << " [" << sec << "] " << key;
                EXPECT_EQ(held.getString(sec, key, "<none>", 4096), got) << "round " << round;
            }
        }
        // Writes: many into a few sections, so that each batch finds keys
        // it wrote itself and adds to sections at and before the end.
        std::vector<profile::Entry> writes;
        writes.reserve(30);
        for (int i = 0; i < 30; ++i) writes.push_back({pick(askSections), pick(askKeys), "w" + std::to_string(i)});
        const auto one = put("one.ini", bytes), batch = put("batch.ini", bytes);
        bool singles = true;
        for (const auto& e : writes) singles = profile::writeString(one, e.section, e.key, e.value) && singles;
        EXPECT_EQ(profile::writeStrings(batch, writes), singles) << "round " << round;
        EXPECT_EQ(bytesOf(batch), bytesOf(one)) << "round " << round;
    }
}

// Another process keeps changing the file under the readers: replaced whole
// (a version put in by rename, then rewritten by the settings writer), cut
// in place inside a line, removed, and at last killed wherever it is. Each
// held reading gives one version (whole, or the first lines of the cut one)
// or nothing, each single read a value of one of them: never a mix, never a
// crash. Once the writer is gone, reads see the file as it now is.
TEST_F(ProfileTest, AFileChangedCutOrReplacedUnderReadersGivesOneVersion) {
    const auto f = dir / "changing.ini";
    std::vector<std::pair<std::string, std::string>> names;
    for (int s = 0; s < 40; ++s)
        for (const char* k : {"OZ", "Menge", "Text"}) names.emplace_back("Pos" + std::to_string(s), k);
    const auto valueOf = [](char v, const std::pair<std::string, std::string>& name) {
        return std::string(1, v) + "-" + name.first + "-" + name.second;
    };
    const auto version = [&](char v) {
        std::string out, last;
        for (const auto& name : names) {
            if (name.first != last) out += "[" + name.first + "]\r\n";
            last = name.first;
            out += name.second + "=" + valueOf(v, name) + "\r\n";
        }
        return out;
    };
    const std::string a = version('a'), b = version('b');
    // Cut inside the name of Pos25's "Menge": what stays of that line names no key asked.
    const std::size_t cut = b.find("Menge=b-Pos25-") + 2;
    const std::size_t keptByCut = 25 * 3 + 1;
    std::vector<profile::Entry> toB;
    toB.reserve(names.size());
    for (const auto& name : names) toB.push_back({name.first, name.second, valueOf('b', name)});
    ASSERT_TRUE(fs::writeFileAtomic(f.string(), a, false));

    const pid_t writer = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        for (;;) {
            const bool ok = fs::writeFileAtomic(f.string(), a, false) && profile::writeStrings(f, toB) &&
                            ::truncate(f.c_str(), static_cast<off_t>(cut)) == 0 && ::unlink(f.c_str()) == 0;
            if (!ok) ::_exit(1);
        }
    }
    // Stopped also when a check below gives up early.
    struct Stop {
        pid_t pid;
        int status = 0;
        void now() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            pid = -1;
        }
        ~Stop() { now(); }
    } stop{writer};
    const std::size_t n = names.size();
    const std::vector<std::string> allowed = {std::string(n, 'a'), std::string(n, 'b'),
                                              std::string(keptByCut, 'b') + std::string(n - keptByCut, '-'),
                                              std::string(n, '-')};
    const auto versionsIn = [&](const auto& read) {
        std::string versions;
        for (const auto& name : names) {
            const std::string v = read(name.first, name.second);
            versions += v == "-" ? '-' : v == valueOf('a', name) ? 'a' : v == valueOf('b', name) ? 'b' : '?';
        }
        return versions;
    };
    int seen[4] = {0, 0, 0, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int round = 0;
         round < 300 || (std::chrono::steady_clock::now() < until && (seen[0] == 0 || seen[1] == 0 || seen[2] == 0));
         ++round) {
        const profile::Snapshot held(f);
        const std::string versions = versionsIn(
            [&](const std::string& s, const std::string& k) { return held.getString(s, k, "-"); });
        const auto kind = std::find(allowed.begin(), allowed.end(), versions);
        ASSERT_NE(kind, allowed.end()) << "round " << round << ": " << versions;
        ++seen[kind - allowed.begin()];
        const std::string single = versionsIn(
            [&](const std::string& s, const std::string& k) { return profile::getString(f, s, k, "-"); });
        ASSERT_EQ(single.find('?'), std::string::npos) << "round " << round << ": " << single;
    }
    stop.now();
    EXPECT_TRUE(WIFSIGNALED(stop.status)) << "the writer failed";
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    std::printf("whole a %d, whole b %d, cut %d, none %d\n", seen[0], seen[1], seen[2], seen[3]);

    const profile::Snapshot left(f);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), versionsIn([&](const std::string& s, const std::string& k) {
                            return left.getString(s, k, "-");
                        })),
              allowed.end());
    ASSERT_TRUE(fs::writeFileAtomic(f.string(), b, false));
    EXPECT_EQ(versionsIn([&](const std::string& s, const std::string& k) { return profile::getString(f, s, k, "-"); }),
              allowed[1]);
}

// A file whose bytes never match the length it gives while it is read (as
// one rewritten under the reader) reads as missing, never as what a read
// happened to get. A kernel file stands for it: a thread's name in
// /proc/self/comm is given as 0 bytes long.
TEST_F(ProfileTest, AFileThatNeverMatchesItsLengthReadsAsMissing) {
    const std::string text = "[S]\nK=v";
    EXPECT_EQ(profile::getString(put("same.ini", text + "\n"), "S", "K", "-"), "v");
    const pid_t child = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::prctl(PR_SET_NAME, text.c_str()) != 0) ::_exit(2);
        ::_exit(profile::getString(stdfs::path("/proc/self/comm"), "S", "K", "-") == "-" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << tamo::testsupport::childEnd(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a read that did not match the file's length was taken";
}

// Files of outside programs that read cp1252 alone: each value is one line in
// cp1252, a character it lacks "?".
TEST_F(ProfileTest, AnAnsiOnlyBatchWritesCp1252Lines) {
    const auto f = dir / "ansi.ini";
    const struct {
        const char* value;
        std::string disk;
    } cases[] = {
        {"Müller", "M\xFCller"},
        {"Größe 5 €",
         "Gr\xF6\xDF"
         "e 5 \x80"},
        {"eins\r\nzwei", "eins  zwei"},
        {"日本", "??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        stdfs::remove(f);
        ASSERT_TRUE(profile::writeStrings(f, {{"Werte", "Name", c.value}}, true));
        EXPECT_EQ(bytesOf(f), "[Werte]\r\nName=" + c.disk + "\r\n");
    }
}
