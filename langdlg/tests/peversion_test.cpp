// The file version of Windows files, read from the fixtures (made by
// fixtures/makepe.py) and from damaged copies of them.
#include "langdlg/peversion.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace tamo::oxuc;
using tamo::testsupport::readAll;

namespace {

std::string peFixture(const char* name) { return readAll(std::string(TAMO_FIXTURES_DIR) + "/" + name); }

}  // namespace

TEST(OxucPeVersion, ReadsTheFixedFileInformation) {
    const auto v = peFileVersionOfFile(std::string(TAMO_FIXTURES_DIR) + "/version2517.dll");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->major, 2);
    EXPECT_EQ(v->minor, 5);
    EXPECT_EQ(v->build, 1);
    EXPECT_EQ(v->revision, 7);
}

// Three data directories reach the resource directory, the third.
TEST(OxucPeVersion, ThreeDataDirectoriesAreEnough) {
    std::string bytes = peFixture("version2517.dll");
    ASSERT_EQ(bytes.size(), 1024u);
    const std::size_t countAt = 0x40 + 24 + 108;
    ASSERT_GT(static_cast<unsigned char>(bytes[countAt]), 3);
    bytes[countAt] = 3;
    const auto v = peFileVersion(bytes);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->major, 2);
    EXPECT_EQ(v->revision, 7);
}

// A library as linkers write it, its code in a section before the
// resources: the version is found in the section that holds its address.
TEST(OxucPeVersion, TheResourcesAreFoundInALaterSection) {
    std::string bytes = peFixture("version2517.dll");
    ASSERT_EQ(bytes.size(), 1024u);
    const std::size_t countAt = 0x40 + 4 + 2, sections = 0x40 + 24 + 240;
    ASSERT_EQ(bytes[countAt], 1);
    bytes[countAt] = 2;
    // The resource section moves one place on; a code section of 0x100
    // bytes at 0x400 comes first, its contents not in the file.
    bytes.replace(sections + 40, 40, bytes.substr(sections, 40));
    std::string code(40, '\0');
    std::memcpy(code.data(), ".text", 5);
    const std::uint32_t fields[] = {0x100, 0x400, 0, 0};
    std::memcpy(code.data() + 8, fields, sizeof fields);
    bytes.replace(sections, 40, code);
    const auto v = peFileVersion(bytes);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->major, 2);
    EXPECT_EQ(v->revision, 7);
}

// A section holds the addresses up to the larger of its virtual and its raw
// size; the version resource lies 0x58 to 0xB4 into it.
TEST(OxucPeVersion, ASectionReachesToTheLargerOfItsTwoSizes) {
    const std::string good = peFixture("version2517.dll");
    ASSERT_EQ(good.size(), 1024u);
    const std::size_t section = 0x40 + 24 + 240;
    struct Case {
        std::uint32_t virtualSize, rawSize;
        bool found;
    };
    const Case cases[] = {{0xB4, 0x40, true}, {0x40, 0x200, true}, {0x40, 0x40, false}};
    for (const auto& c : cases) {
        std::string bytes = good;
        std::memcpy(bytes.data() + section + 8, &c.virtualSize, 4);
        std::memcpy(bytes.data() + section + 16, &c.rawSize, 4);
        const auto v = peFileVersion(bytes);
        EXPECT_EQ(v.has_value(), c.found) << std::hex << c.virtualSize << "/" << c.rawSize;
        if (v && c.found) EXPECT_EQ(v->revision, 7);
    }
}

TEST(OxucPeVersion, FilesWithoutVersionGiveNothing) {
    EXPECT_FALSE(peFileVersionOfFile(std::string(TAMO_FIXTURES_DIR) + "/noversion.dll"));
    EXPECT_FALSE(peFileVersionOfFile(std::string(TAMO_FIXTURES_DIR) + "/missing.dll"));
    EXPECT_FALSE(peFileVersionOfFile(std::string(TAMO_FIXTURES_DIR)));  // a folder
    EXPECT_FALSE(peFileVersionOfFile(""));
    EXPECT_FALSE(peFileVersion(""));
    EXPECT_FALSE(peFileVersion("MZ"));
}

// Every cut of the file and each damaged field answers nothing, never reads
// past the end.
TEST(OxucPeVersion, DamagedFilesGiveNothing) {
    const std::string good = peFixture("version2517.dll");
    ASSERT_EQ(good.size(), 1024u);
    for (std::size_t n = 0; n < 0x200 + 0x58 + 92; ++n) EXPECT_FALSE(peFileVersion(good.substr(0, n))) << n;
    struct Damage {
        std::size_t at;
        char value;
    };
    const Damage damages[] = {
        {0x00, 'X'},           // no MZ
        {0x40, 'X'},           // no PE signature
        {0x58, 0x0C},          // optional header magic
        {0x40 + 24 + 108, 2},  // fewer than three data directories
        {0x210, 3},            // type is no version resource
        {0x258 + 2, 10},       // value too short for the fixed information
        {0x258 + 6, 'X'},      // key is not VS_VERSION_INFO
        {0x258 + 40, 0},       // signature of the fixed information
        {0x248, 0x7F},         // data entry points outside the sections
    };
    for (const auto& d : damages) {
        std::string bad = good;
        bad[d.at] = d.value;
        EXPECT_FALSE(peFileVersion(bad)) << std::hex << d.at;
    }
}
