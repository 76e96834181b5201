#pragma once
// The registry: keys below four roots, each key with subkeys and typed
// values. Kept in one store file under the user's config folder
// ($XDG_CONFIG_HOME, else ~/.config)/tamocad/registry.txt; every call reads
// and writes it under a lock, so several processes share it. Key and value
// names compare without regard to case. Calls answer Windows error codes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::registry {

using Root = uint32_t;
inline constexpr Root HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr Root HKEY_CURRENT_USER = 0x80000001u;
inline constexpr Root HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr Root HKEY_USERS = 0x80000003u;
bool isRoot(Root root);

enum ValueType : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
    REG_RESOURCE_LIST = 8,
    REG_FULL_RESOURCE_DESCRIPTOR = 9,
    REG_RESOURCE_REQUIREMENTS_LIST = 10,
    REG_QWORD = 11,
};

inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_WRITE_FAULT = 29;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_NO_MORE_ITEMS = 259;

struct RegValue {
    std::string name;
    uint32_t type = REG_NONE;
    std::string data;  // raw bytes
};

// The store file in use; tests point it elsewhere (empty: the default).
std::filesystem::path storePath();
void setStorePath(const std::filesystem::path& file);

// Paths use "\" between keys; an empty path is the root itself.
long openKey(Root root, std::string_view path);  // 0 when the key exists
long createKey(Root root, std::string_view path, std::string_view keyClass);
long queryValue(Root root, std::string_view path, std::string_view name, RegValue& out);
long setValue(Root root, std::string_view path, std::string_view name, uint32_t type, std::string_view data);
long deleteValue(Root root, std::string_view path, std::string_view name);
// Refuses a key that still has subkeys (ERROR_ACCESS_DENIED), as the
// registry has always done.
long deleteKey(Root root, std::string_view path);
// Item `index` of the key's values (creation order) or subkeys (name order);
// ERROR_NO_MORE_ITEMS past the end. maxData/maxName: buffer sizes, beyond
// which ERROR_MORE_DATA is answered with the name (and no data) filled.
long enumValue(Root root, std::string_view path, uint32_t index, RegValue& out, std::size_t maxName = 2048,
               std::size_t maxData = 2048);
long enumKey(Root root, std::string_view path, uint32_t index, std::string& name, std::size_t maxName = 2048);

}  // namespace tamo::registry
