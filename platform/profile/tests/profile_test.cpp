#include "platform/profile/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/testsupport.h"

namespace stdfs = std::filesystem;
using namespace tamo;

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
        const pid_t child = ::fork();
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
        children[c] = ::fork();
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
