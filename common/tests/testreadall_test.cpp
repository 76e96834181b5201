// The tests' whole-file reader: what many tests compare stored bytes with.
#include "testsupport/foldersnapshot.h"
#include "testsupport/testsupport.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace rafs = std::filesystem;
using tamo::testsupport::readAll;

namespace {

// Every byte value, line ends and NULs included, over several read blocks.
std::string allBytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char((i * 7 + i / 256) & 0xff);
    return s;
}

}  // namespace

TEST(TestReadAll, BytesAsStored) {
    tamo::testsupport::TempFolder dir{"readall"};
    for (const std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(4095), std::size_t(65536),
                                std::size_t(65537), std::size_t(300001)}) {
        const auto file = dir.path() / ("f" + std::to_string(n));
        const std::string bytes = allBytes(n);
        std::ofstream(file, std::ios::binary) << bytes;
        const std::string got = readAll(file);
        EXPECT_EQ(got.size(), n);
        EXPECT_TRUE(got == bytes) << n;
    }
}

TEST(TestReadAll, EmptyWhenUnreadable) {
    tamo::testsupport::TempFolder dir{"readall"};
    EXPECT_EQ(readAll(dir.path() / "missing"), "");
    EXPECT_EQ(readAll(dir.path()), "");  // a folder
    EXPECT_EQ(readAll(""), "");
}

TEST(TestReadAll, FileWithoutSize) {
    // /proc reports a size of 0; the reader goes on to the end all the same.
    const std::string viaStream = tamo::testsupport::readAll("/proc/self/cmdline");
    ASSERT_FALSE(viaStream.empty());
    EXPECT_EQ(readAll("/proc/self/cmdline"), viaStream);
}

TEST(TestReadAll, SnapshotHoldsEveryFile) {
    tamo::testsupport::TempFolder dir{"readall"};
    rafs::create_directories(dir.path() / "sub");
    std::ofstream(dir.path() / "A.DBF", std::ios::binary) << allBytes(70000);
    std::ofstream(dir.path() / "sub" / "B.INI", std::ios::binary) << "[X]\r\n";
    tamo::testsupport::writeAll(dir.path() / "EMPTY", "");
    const auto snap = tamo::testsupport::folderSnapshot(dir.path());
    ASSERT_EQ(snap.size(), 3u);
    EXPECT_TRUE(snap.at("A.DBF") == allBytes(70000));
    EXPECT_EQ(snap.at("sub/B.INI"), "[X]\r\n");
    EXPECT_EQ(snap.at("EMPTY"), "");
}
