#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

namespace fsys = std::filesystem;
using namespace tamo::registry;

namespace {
class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override { setStorePath(dir_ / "cfg" / "registry.txt"); }
    void TearDown() override { setStorePath({}); }
    tamo::testsupport::TempFolder folder_{"reg"};
    const fsys::path dir_ = folder_.path();
};
}  // namespace

TEST_F(RegistryStore, KeysAndTypedValuesSurviveTheStoreFile) {
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Software\\Tamo"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Tamo", "cls"), ERROR_SUCCESS);
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "software\\TAMO"), ERROR_SUCCESS);
    EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\Tamo"), ERROR_FILE_NOT_FOUND);
    const std::string bin("\x00\x01 %\n\xff", 6);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Software\\Tamo", "a b%", REG_BINARY, bin), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Software\\Tamo", "", REG_SZ, std::string("def\0", 4)), ERROR_SUCCESS);
    RegValue v;
    ASSERT_EQ(queryValue(HKEY_CURRENT_USER, "Software\\Tamo", "A B%", v), ERROR_SUCCESS);
    EXPECT_EQ(v.type, REG_BINARY);
    EXPECT_EQ(v.data, bin);
    ASSERT_EQ(queryValue(HKEY_CURRENT_USER, "Software\\Tamo", "", v), ERROR_SUCCESS);
    EXPECT_EQ(v.data, std::string("def\0", 4));
    EXPECT_EQ(queryValue(HKEY_CURRENT_USER, "Software\\Tamo", "nope", v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(setValue(0x1234, "x", "y", REG_SZ, "z"), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryStore, EnumerationAndDeletion) {
    createKey(HKEY_USERS, "K\\b", "");
    createKey(HKEY_USERS, "K\\A\\deep", "");
    setValue(HKEY_USERS, "K", "second", REG_SZ, std::string(3000, 'x'));
    setValue(HKEY_USERS, "K", "first", REG_DWORD, std::string("\1\0\0\0", 4));
    std::string name;
    ASSERT_EQ(enumKey(HKEY_USERS, "K", 0, name), ERROR_SUCCESS);
    EXPECT_EQ(name, "A");
    ASSERT_EQ(enumKey(HKEY_USERS, "K", 1, name), ERROR_SUCCESS);
    EXPECT_EQ(name, "b");
    EXPECT_EQ(enumKey(HKEY_USERS, "K", 2, name), ERROR_NO_MORE_ITEMS);
    RegValue v;
    EXPECT_EQ(enumValue(HKEY_USERS, "K", 0, v), ERROR_MORE_DATA);  // 3000 bytes do not fit 2048
    EXPECT_EQ(v.name, "second");
    EXPECT_EQ(enumValue(HKEY_USERS, "K", 1, v), ERROR_SUCCESS);
    EXPECT_EQ(v.name, "first");
    EXPECT_EQ(enumValue(HKEY_USERS, "K", 2, v), ERROR_NO_MORE_ITEMS);

    EXPECT_EQ(deleteKey(HKEY_USERS, "K\\A"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(deleteKey(HKEY_USERS, "K\\A\\deep"), ERROR_SUCCESS);
    EXPECT_EQ(deleteKey(HKEY_USERS, "K\\A"), ERROR_SUCCESS);
    EXPECT_EQ(deleteKey(HKEY_USERS, "K\\A"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(deleteValue(HKEY_USERS, "K", "FIRST"), ERROR_SUCCESS);
    EXPECT_EQ(deleteValue(HKEY_USERS, "K", "first"), ERROR_FILE_NOT_FOUND);
}

// Enumerating and querying only read: they do not wait for another reader of
// the store (a second program listing the same keys).
TEST_F(RegistryStore, EnumeratingWhileAnotherReaderHoldsTheStore) {
    ASSERT_EQ(createKey(HKEY_USERS, "K\\sub", ""), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_USERS, "K", "v", REG_SZ, "x"), ERROR_SUCCESS);
    const int reader = ::open((storePath().string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::flock(reader, LOCK_SH), 0);
    const pid_t child = tamo::testsupport::forkWithTimeLimit(10);
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string name;
        RegValue v;
        const bool ok = enumKey(HKEY_USERS, "K", 0, name) == ERROR_SUCCESS && name == "sub" &&
                        enumValue(HKEY_USERS, "K", 0, v) == ERROR_SUCCESS && v.name == "v" &&
                        queryValue(HKEY_USERS, "K", "V", v) == ERROR_SUCCESS && v.data == "x";
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tamo::testsupport::childEnd(status);
}

TEST_F(RegistryStore, AStoreThatCannotBeWrittenReportsIt) {
    createKey(HKEY_CURRENT_USER, "K", "");
    // the store's folder becomes a regular file: no write can succeed, root included
    setStorePath(dir_ / "file" / "registry.txt");
    { std::ofstream(dir_ / "file") << "x"; }
    EXPECT_NE(createKey(HKEY_CURRENT_USER, "K", ""), ERROR_SUCCESS);
}

// Names with blanks, control characters, "%" and DEL are escaped in the
// store file and read back as they were, the empty name and a lone "%" too.
TEST_F(RegistryStore, EveryNameReadsBackAsItWasWritten) {
    const std::vector<std::string> names = {"tab\there", "new\nline", "100%41", "%", "del\x7f", "a=b", "ü"};
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Names", ""), ERROR_SUCCESS);
    for (const auto& n : names) ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Names", n, REG_SZ, n), ERROR_SUCCESS) << n;
    for (const auto& n : names) ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Names\\" + n, ""), ERROR_SUCCESS) << n;
    std::vector<std::string> values, keys;
    RegValue v;
    for (uint32_t i = 0; enumValue(HKEY_CURRENT_USER, "Names", i, v) == ERROR_SUCCESS; ++i) {
        EXPECT_EQ(v.data, v.name);
        values.push_back(v.name);
    }
    std::string k;
    for (uint32_t i = 0; enumKey(HKEY_CURRENT_USER, "Names", i, k) == ERROR_SUCCESS; ++i) keys.push_back(k);
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(values), sorted(names));
    EXPECT_EQ(sorted(keys), sorted(names));
}

// Every byte of a binary value, and of a name, comes back from the store file.
TEST_F(RegistryStore, EveryByteReadsBackAsItWasWritten) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Bytes", ""), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Bytes", "all", REG_BINARY, all), ERROR_SUCCESS);
    const std::string name = all.substr(1);  // every character a name can hold
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Bytes", name, REG_SZ, "x"), ERROR_SUCCESS);
    RegValue v;
    ASSERT_EQ(queryValue(HKEY_CURRENT_USER, "Bytes", "all", v), ERROR_SUCCESS);
    EXPECT_EQ(v.data, all);
    ASSERT_EQ(enumValue(HKEY_CURRENT_USER, "Bytes", 1, v), ERROR_SUCCESS);
    EXPECT_EQ(v.name, name);
}

// A store file whose lines end in CR LF (copied over from Windows) reads as
// one with LF.
TEST_F(RegistryStore, AStoreFileWithCrLfLinesReads) {
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Tamo", "cls"), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Software\\Tamo", "Pfad", REG_SZ, "C:\\x"), ERROR_SUCCESS);
    const fsys::path file = dir_ / "cfg" / "registry.txt";
    std::string text = tamo::testsupport::readAll(file), crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    { std::ofstream(file, std::ios::binary) << crlf << "\r\n"; }
    RegValue v;
    ASSERT_EQ(queryValue(HKEY_CURRENT_USER, "Software\\Tamo", "Pfad", v), ERROR_SUCCESS);
    EXPECT_EQ(v.data, "C:\\x");
}

// With standard input closed the store's lock may get descriptor 0: it is
// given back all the same, so the next write does not wait for ever.
TEST_F(RegistryStore, ALockOnDescriptorZeroIsGivenBack) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        ::close(0);
        const bool ok = createKey(HKEY_CURRENT_USER, "A", "") == ERROR_SUCCESS &&
                        createKey(HKEY_CURRENT_USER, "B", "") == ERROR_SUCCESS && ::fcntl(0, F_GETFD) < 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the second write hung";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a write failed or the lock stayed open";
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "B"), ERROR_SUCCESS);
}

// Two programs setting values of one key at the same time: each write
// takes the store for itself, so neither undoes the other's.
TEST_F(RegistryStore, TwoProcessesSettingValuesLoseNone) {
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Tamo", ""), ERROR_SUCCESS);
    constexpr int kEach = 150;
    std::vector<pid_t> children;
    for (const char* prefix : {"a", "b"}) {
        const pid_t child = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            for (int i = 0; i < kEach; ++i)
                ok = setValue(HKEY_CURRENT_USER, "Software\\Tamo", prefix + std::to_string(i), REG_SZ, "x") ==
                         ERROR_SUCCESS &&
                     ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    RegValue v;
    int found = 0;
    while (enumValue(HKEY_CURRENT_USER, "Software\\Tamo", static_cast<uint32_t>(found), v) == ERROR_SUCCESS) ++found;
    EXPECT_EQ(found, 2 * kEach) << "values lost";
}

// A key name needs room for its end as well, as the original's call says.
TEST_F(RegistryStore, AKeyNameLongerThanTheRoomGivenIsMoreData) {
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "K\\abc", ""), ERROR_SUCCESS);
    const struct {
        std::size_t room;
        long answer;
    } cases[] = {{2, ERROR_MORE_DATA}, {3, ERROR_MORE_DATA}, {4, ERROR_SUCCESS}};
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(enumKey(HKEY_CURRENT_USER, "K", 0, name, c.room), c.answer) << c.room;
    }
}

// A value's name needs room for its end as well; its data fits its room exactly.
TEST_F(RegistryStore, AValueLongerThanTheRoomGivenIsMoreData) {
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "K", ""), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "K", "abc", REG_SZ, "wxyz"), ERROR_SUCCESS);
    const struct {
        std::size_t nameRoom, dataRoom;
        long answer;
    } cases[] = {
        {3, 4, ERROR_MORE_DATA},
        {4, 4, ERROR_SUCCESS},
        {4, 3, ERROR_MORE_DATA},
        {4, 5, ERROR_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nameRoom) + " " + std::to_string(c.dataRoom));
        RegValue v;
        EXPECT_EQ(enumValue(HKEY_CURRENT_USER, "K", 0, v, c.nameRoom, c.dataRoom), c.answer);
        EXPECT_EQ(v.name, "abc");
        EXPECT_EQ(v.data, c.answer == ERROR_SUCCESS ? "wxyz" : "");
    }
}

// Where the store lives without a file named for it: the user's settings
// folder, else the exchange folder, never the folder the program runs in.
TEST(RegistryDefaultStore, FollowsTheUsersSettingsFolder) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    setStorePath({});
    const struct {
        const char* xdg;
        const char* home;
        fsys::path expected;
    } cases[] = {
        {"/x/cfg", "/h/user", "/x/cfg/tamocad/registry.txt"},
        {nullptr, "/h/user", "/h/user/.config/tamocad/registry.txt"},
        {"", "", fsys::path(tamo::fs::exchangeFolder()) / "tamocad" / "registry.txt"},
        {nullptr, nullptr, fsys::path(tamo::fs::exchangeFolder()) / "tamocad" / "registry.txt"},
    };
    for (const auto& c : cases) {
        c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(storePath(), c.expected);
        EXPECT_TRUE(storePath().is_absolute());
    }
    xdg ? ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    home ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

// A value written again takes the new type with the new data.
TEST_F(RegistryStore, AValueWrittenAgainTakesTheNewType) {
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Types", ""), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Types", "n", REG_SZ, "12"), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Types", "N", REG_DWORD, std::string("\x0c\0\0\0", 4)), ERROR_SUCCESS);
    RegValue v;
    ASSERT_EQ(queryValue(HKEY_CURRENT_USER, "Types", "n", v), ERROR_SUCCESS);
    EXPECT_EQ(v.type, REG_DWORD);
    EXPECT_EQ(v.data, std::string("\x0c\0\0\0", 4));
}

// A damaged hex digit in the store file ends the value's data there: no
// byte is made up from half a pair.
TEST_F(RegistryStore, DataEndsAtADamagedHexDigit) {
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Hex", ""), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Hex", "v", REG_BINARY, "ABC"), ERROR_SUCCESS);
    const fsys::path file = dir_ / "cfg" / "registry.txt";
    const std::string text = tamo::testsupport::readAll(file);
    ASSERT_NE(text.find("414243"), std::string::npos) << text;
    struct Case {
        const char* hex;
        const char* data;
    } cases[] = {{"41g243", "A"}, {"4142g3", "AB"}, {"g14243", ""}, {"41gg43", "A"}};
    for (const Case& c : cases) {
        std::string damaged = text;
        damaged.replace(damaged.find("414243"), 6, c.hex);
        { std::ofstream(file, std::ios::binary) << damaged; }
        RegValue v;
        ASSERT_EQ(queryValue(HKEY_CURRENT_USER, "Hex", "v", v), ERROR_SUCCESS) << c.hex;
        EXPECT_EQ(v.data, c.data) << c.hex;
    }
}

// Lines of the store file that are no value of a key read as nothing: the
// values of a key under a root that does not exist, a blank line, a comment
// or a line of another kind after a key.
TEST_F(RegistryStore, LinesThatAreNoValueOfAKeyAddNothing) {
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Tamo", ""), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, "Software\\Tamo", "Pfad", REG_SZ, "C:\\x"), ERROR_SUCCESS);
    const fsys::path file = dir_ / "cfg" / "registry.txt";
    const std::string text = tamo::testsupport::readAll(file);
    // A key of no known root takes the values that follow it, wherever it
    // stands: after our key's line as well.
    const auto at = text.find("Tamo\n");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string ourKey = text.substr(text.rfind('\n', at) + 1, at + 5 - text.rfind('\n', at) - 1);
    {
        std::ofstream(file, std::ios::binary)
            << "K 1234 Fremd\nV 1 Pfad 41\n"
            << text << ourKey << "K 1234 Fremd\nV 1 Name 43\n\n# Notiz\nX 1 Pfad 42\n";
    }
    RegValue v;
    ASSERT_EQ(queryValue(HKEY_CURRENT_USER, "Software\\Tamo", "Pfad", v), ERROR_SUCCESS);
    EXPECT_EQ(v.data, "C:\\x");
    ASSERT_EQ(enumValue(HKEY_CURRENT_USER, "Software\\Tamo", 0, v), ERROR_SUCCESS);
    EXPECT_EQ(v.name, "Pfad");
    EXPECT_EQ(enumValue(HKEY_CURRENT_USER, "Software\\Tamo", 1, v), ERROR_NO_MORE_ITEMS);
}
