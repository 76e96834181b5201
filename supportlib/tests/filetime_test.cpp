#include "ox_c2.h"

#include "supportlib/tests/nomemory.h"
#include "supportlib/tests/support.h"

#include <sys/stat.h>
#include <utime.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

class FileTimeTest : public oxtest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        const char* tz = std::getenv("TZ");
        oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    void TearDown() override {
        if (oldTz_)
            ::setenv("TZ", oldTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        LibraryTest::TearDown();
    }
    // A file last written at the given local time.
    std::string fileAt(const std::string& name, int year, int month, int day, int h, int m, int s) {
        std::string file = path(name);
        std::ofstream(file) << "x";
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = h;
        t.tm_min = m;
        t.tm_sec = s;
        t.tm_isdst = -1;
        const std::time_t when = std::mktime(&t);
        utimbuf times{when, when};
        EXPECT_EQ(::utime(file.c_str(), &times), 0);
        return file;
    }
    std::optional<std::string> oldTz_;
};

struct Stamp {
    int16_t h = -1, mi = -1, s = -1, d = -1, mo = -1, y = -1;
    bool operator==(const Stamp&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Stamp& t) {
    return o << t.h << ":" << t.mi << ":" << t.s << " " << t.d << "." << t.mo << "." << t.y;
}

int16_t stampOf(const std::string& name, Stamp& t) {
    return CGetFileDateTime(name.c_str(), &t.h, &t.mi, &t.s, &t.d, &t.mo, &t.y);
}

TEST_F(FileTimeTest, LastDayOf1999) {
    const std::string file = fileAt("a.dat", 1999, 12, 31, 23, 59, 58);
    Stamp t;
    ASSERT_EQ(stampOf(file, t), 1);
    EXPECT_EQ(t, (Stamp{23, 59, 58, 31, 11, 99}));
}

TEST_F(FileTimeTest, YearsFrom2000LoseTheCentury) {
    Stamp t;
    ASSERT_EQ(stampOf(fileAt("b.dat", 2026, 1, 2, 0, 0, 1), t), 1);
    EXPECT_EQ(t, (Stamp{0, 0, 1, 2, 0, 26}));
    // summer time is local time too
    ASSERT_EQ(stampOf(fileAt("c.dat", 2000, 7, 15, 12, 30, 0), t), 1);
    EXPECT_EQ(t, (Stamp{12, 30, 0, 15, 6, 0}));
}

TEST_F(FileTimeTest, MissingFileLeavesTheNumbersAlone) {
    Stamp t;
    EXPECT_EQ(stampOf(path("none.dat"), t), 0);
    EXPECT_EQ(t, Stamp{});
    EXPECT_EQ(stampOf(path("*.none"), t), 0);
    // a folder that is not there, with and without wildcards
    EXPECT_EQ(stampOf(path("nofolder/a.dat"), t), 0);
    EXPECT_EQ(stampOf(path("nofolder/*.dat"), t), 0);
    EXPECT_EQ(CGetFileDateTime(nullptr, &t.h, &t.mi, &t.s, &t.d, &t.mo, &t.y), 0);
    EXPECT_EQ(t, Stamp{});
}

TEST_F(FileTimeTest, NameIsASearchWithoutRegardToCase) {
    fileAt("Plan_B.DWG", 2001, 3, 4, 5, 6, 7);
    fileAt("Plan_C.DWG", 2002, 3, 4, 5, 6, 7);
    Stamp t;
    ASSERT_EQ(stampOf(path("plan_b.dwg"), t), 1);
    EXPECT_EQ(t.y, 1);
    ASSERT_EQ(stampOf(path("PLAN_?.dwg"), t), 1);
    EXPECT_EQ(t.y, 1) << "the first match counts";
    ASSERT_EQ(stampOf(path("*_C.*"), t), 1);
    EXPECT_EQ(t.y, 2);
    // a backslash separates folders
    std::string windowsName = path("Plan_C.DWG");
    windowsName[windowsName.rfind('/')] = '\\';
    ASSERT_EQ(stampOf(windowsName, t), 1);
    EXPECT_EQ(t.y, 2);
}

// A name without wildcards that exists as written is that file, though a
// name differing only in case sorts before it.
TEST_F(FileTimeTest, TheExactNameWinsOverOneDifferingInCase) {
    fileAt("PLAN.DWG", 2003, 1, 1, 1, 1, 1);
    const std::string exact = fileAt("plan.dwg", 2004, 1, 1, 1, 1, 1);
    Stamp t;
    ASSERT_EQ(stampOf(exact, t), 1);
    EXPECT_EQ(t.y, 4);
}

TEST_F(FileTimeTest, NullOutputsAreSkipped) {
    const std::string file = fileAt("d.dat", 1999, 12, 31, 23, 59, 58);
    int16_t hour = -1;
    EXPECT_EQ(CGetFileDateTime(file.c_str(), &hour, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(hour, 23);
}

// A folder's name with no file part names no file, even where the folder is missing.
TEST_F(FileTimeTest, NameEndingInAFolderSeparatorIsNoFile) {
    Stamp t;
    EXPECT_EQ(stampOf(path("nofolder/"), t), 0);
    EXPECT_EQ(stampOf(path("nofolder") + "\\", t), 0);
    EXPECT_EQ(t, Stamp{});
}

// A search in a folder named relative to the working folder looks in that
// folder, one of a single letter too; a search at the root looks in the root.
TEST_F(FileTimeTest, ASearchLooksInTheFolderItNames) {
    std::filesystem::create_directories(path("q"));
    fileAt("q/Q1.TXT", 2005, 1, 1, 1, 1, 1);
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(path(""));
    Stamp inQ, inSlash;
    const int16_t inFolder = stampOf("q/q*.txt", inQ);
    const int16_t inRoot = stampOf("/*", inSlash);
    std::filesystem::current_path(before);
    EXPECT_EQ(inFolder, 1);
    EXPECT_EQ(inQ.y, 5);
    EXPECT_EQ(inRoot, 1);
    Stamp none;
    EXPECT_EQ(stampOf("/q*.none-such", none), 0);
}

TEST_F(FileTimeTest, WithoutMemoryTheFileIsNotFound) {
    const std::string file = fileAt("e.dat", 1999, 12, 31, 23, 59, 58);
    Stamp t;
    int16_t found = 1;
    {
        oxtest::NoMemory none;
        found = stampOf(file, t);
    }
    EXPECT_EQ(found, 0);
    EXPECT_EQ(t, Stamp{});
}

}  // namespace
