#pragma once
// Registry values below a key prefix under one root. No operation raises:
// the first error of each call is kept in Error, ErrorDescription and
// ErrorSource.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vlt {

// A value as the settings operations take and give it: nothing, a text, a
// 16-bit, 32-bit or byte number, a byte array, or another number (kept as text).
using RegVariant = std::variant<std::monostate, std::string, std::int16_t, std::int32_t, std::uint8_t,
                                std::vector<std::uint8_t>, double>;

class sclass_Registry {
public:
    static constexpr std::int32_t kErrorBase = -2147221504 + 1000;

    std::string RegKeyPrefix;
    std::uint32_t RegRoot = 0x80000002u;  // HKEY_LOCAL_MACHINE

    std::int32_t Error() const { return error_; }
    const std::string& ErrorDescription() const { return description_; }
    const std::string& ErrorSource() const { return source_; }

    std::string BuildKeyPath(const std::string& app, const std::string& version, const std::string& section) const;
    RegVariant RegSettingGet(const std::string& app, const std::string& version, const std::string& section,
                             const std::string& valueName, const RegVariant& def);
    void RegSettingSave(const std::string& app, const std::string& version, const std::string& section,
                        const std::string& valueName, const RegVariant& setting);
    void RegSettingDelete(const std::string& app, const std::string& version, const std::string& section,
                          const std::string& valueName);

    RegVariant KeyQueryValue(const std::string& key, const std::string& valueName);
    void KeySetValue(const std::string& key, const std::string& valueName, const RegVariant& value, std::uint32_t type);
    std::vector<std::string> EnumSubKeys(const std::string& key);
    std::vector<std::pair<std::string, RegVariant>> EnumValues(const std::string& key);

private:
    RegVariant KeyQueryValueEx(const std::string& key, const std::string& valueName);
    void KeySetValueEx(const std::string& key, const std::string& valueName, const RegVariant& value,
                       std::uint32_t type);
    void ClearError();
    void SetError(std::int32_t number, const std::string& source, const std::string& description);

    std::int32_t error_ = 0;
    std::string description_;
    std::string source_;
};

}  // namespace vlt
