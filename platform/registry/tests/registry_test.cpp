#include "platform/registry/registry.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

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

TEST_F(RegistryStore, AStoreThatCannotBeWrittenReportsIt) {
    createKey(HKEY_CURRENT_USER, "K", "");
    // the store's folder becomes a regular file: no write can succeed, root included
    setStorePath(dir_ / "file" / "registry.txt");
    { std::ofstream(dir_ / "file") << "x"; }
    EXPECT_NE(createKey(HKEY_CURRENT_USER, "K", ""), ERROR_SUCCESS);
}
