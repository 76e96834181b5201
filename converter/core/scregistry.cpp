#include "converter/core/scregistry.h"

#include <cstring>

#include "converter/core/dom.h"
#include "platform/codepage/codepage.h"
#include "platform/registry/registry.h"

namespace vlt {

namespace reg = tamo::registry;

namespace {

std::string addKeySeparator(const std::string& part) {
    if (part.empty() || part.back() == '\\') return part;
    return part + "\\";
}

std::string ansi(const std::string& utf8) { return tamo::cp::fromUtf8(utf8, tamo::cp::CodePage::CP1252); }
std::string fromAnsi(const std::string& bytes) { return tamo::cp::toUtf8(bytes, tamo::cp::CodePage::CP1252); }

}  // namespace

void sclass_Registry::ClearError() {
    error_ = 0;
    description_.clear();
    source_.clear();
}

// The first error since the last clearing is the one kept.
void sclass_Registry::SetError(std::int32_t number, const std::string& source, const std::string& description) {
    if (error_ != 0) return;
    error_ = number;
    source_ = source;
    description_ = description;
}

std::string sclass_Registry::BuildKeyPath(const std::string& app, const std::string& version,
                                          const std::string& section) const {
    std::string path = addKeySeparator(RegKeyPrefix) + addKeySeparator(app) + addKeySeparator(version) + section;
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

RegVariant sclass_Registry::RegSettingGet(const std::string& app, const std::string& version,
                                          const std::string& section, const std::string& valueName,
                                          const RegVariant& def) {
    ClearError();
    RegVariant v = KeyQueryValue(BuildKeyPath(app, version, section), valueName);
    return std::holds_alternative<std::monostate>(v) ? def : v;
}

void sclass_Registry::RegSettingSave(const std::string& app, const std::string& version, const std::string& section,
                                     const std::string& valueName, const RegVariant& setting) {
    ClearError();
    std::uint32_t type = reg::REG_SZ;
    if (std::holds_alternative<std::int16_t>(setting) || std::holds_alternative<std::int32_t>(setting) ||
        std::holds_alternative<std::uint8_t>(setting))
        type = reg::REG_DWORD;
    else if (std::holds_alternative<std::vector<std::uint8_t>>(setting))
        type = reg::REG_BINARY;
    KeySetValue(BuildKeyPath(app, version, section), valueName, setting, type);
}

void sclass_Registry::RegSettingDelete(const std::string& app, const std::string& version, const std::string& section,
                                       const std::string& valueName) {
    ClearError();
    const std::string source = "sclass_Registry.RegSettingDelete";
    std::string parent, child;
    if (!valueName.empty()) {
        parent = BuildKeyPath(app, version, section);
    } else if (!section.empty()) {
        parent = BuildKeyPath(app, version, ""), child = section;
    } else if (!version.empty()) {
        parent = BuildKeyPath(app, "", ""), child = version;
    } else if (!app.empty()) {
        parent = BuildKeyPath("", "", ""), child = app;
    } else {
        return;
    }
    const long open = reg::openKey(RegRoot, parent);
    if (open != reg::ERROR_SUCCESS) {
        SetError(kErrorBase + 1, source, "Unable to open key. RegOpenKeyEx returns " + std::to_string(open));
        return;
    }
    if (!valueName.empty()) {
        const long rc = reg::deleteValue(RegRoot, parent, valueName);
        if (rc != reg::ERROR_SUCCESS)
            SetError(kErrorBase + 4, source, "Unable to delete value. RegDeleteValue returns " + std::to_string(rc));
        return;
    }
    const long rc = reg::deleteKey(RegRoot, parent.empty() ? child : parent + "\\" + child);
    if (rc != reg::ERROR_SUCCESS)
        SetError(kErrorBase + 4, source, "Unable to delete key. RegDeleteKey returns " + std::to_string(rc));
}

RegVariant sclass_Registry::KeyQueryValue(const std::string& key, const std::string& valueName) {
    const long rc = reg::openKey(RegRoot, key);
    if (rc == reg::ERROR_FILE_NOT_FOUND) {
        SetError(kErrorBase + 5, "sclass_Registry.KeyQueryValue", "Key not found.");
        return {};
    }
    if (rc != reg::ERROR_SUCCESS) {
        SetError(kErrorBase + 1, "sclass_Registry.KeyQueryValue",
                 "Unable to open key " + key + ". RegOpenKeyEx returns " + std::to_string(rc));
        return {};
    }
    return KeyQueryValueEx(key, valueName);
}

RegVariant sclass_Registry::KeyQueryValueEx(const std::string& key, const std::string& valueName) {
    const std::string source = "sclass_Registry.KeyQueryValueEx";
    const std::string what = "Unable to query value " + valueName + ". ";
    reg::RegValue v;
    const long rc = reg::queryValue(RegRoot, key, valueName, v);
    if (rc == reg::ERROR_FILE_NOT_FOUND) {
        SetError(kErrorBase + 5, source, what + "Value not found.");
        return {};
    }
    if (rc != reg::ERROR_SUCCESS) {
        SetError(kErrorBase + 2, source, what + "RegQueryValueEx returns " + std::to_string(rc));
        return {};
    }
    switch (v.type) {
    case reg::REG_SZ: {
        std::string text = v.data;
        const auto zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        return fromAnsi(text);
    }
    case reg::REG_BINARY: return std::vector<std::uint8_t>(v.data.begin(), v.data.end());
    case reg::REG_DWORD: {
        std::int32_t n = 0;
        std::memcpy(&n, v.data.data(), std::min<std::size_t>(4, v.data.size()));
        return n;
    }
    default: SetError(kErrorBase + 3, source, what + "Unsupported Data Type"); return {};
    }
}

void sclass_Registry::KeySetValue(const std::string& key, const std::string& valueName, const RegVariant& value,
                                  std::uint32_t type) {
    const long rc = reg::createKey(RegRoot, key, "");
    if (rc != reg::ERROR_SUCCESS) {
        SetError(kErrorBase + 1, "sclass_Registry.KeySetValue",
                 "Unable to open key " + key + ". RegCreateKeyEx returns " + std::to_string(rc));
        return;
    }
    KeySetValueEx(key, valueName, value, type);
}

void sclass_Registry::KeySetValueEx(const std::string& key, const std::string& valueName, const RegVariant& value,
                                    std::uint32_t type) {
    const std::string source = "sclass_Registry.KeySetValueEx";
    std::string data;
    if (type == reg::REG_SZ) {
        std::string text;
        if (const auto* s = std::get_if<std::string>(&value))
            text = *s;
        else if (const auto* d = std::get_if<double>(&value))
            text = ValueToXmlText(*d);
        data = ansi(text) + '\0';
    } else if (type == reg::REG_BINARY) {
        const auto* b = std::get_if<std::vector<std::uint8_t>>(&value);
        if (b) data.assign(b->begin(), b->end());
    } else if (type == reg::REG_DWORD) {
        std::int32_t n = 0;
        if (const auto* a = std::get_if<std::int16_t>(&value))
            n = *a;
        else if (const auto* b = std::get_if<std::int32_t>(&value))
            n = *b;
        else if (const auto* c = std::get_if<std::uint8_t>(&value))
            n = *c;
        data.assign(reinterpret_cast<const char*>(&n), 4);
    } else {
        SetError(kErrorBase, source, "Unable to set value " + valueName + ". Unexpected Error 0\r\n");
        return;
    }
    const long rc = reg::setValue(RegRoot, key, valueName, type, data);
    if (rc != reg::ERROR_SUCCESS)
        SetError(kErrorBase + 2, source,
                 "Unable to set value " + valueName + ". RegSetValueEx returns " + std::to_string(rc));
}

std::vector<std::string> sclass_Registry::EnumSubKeys(const std::string& key) {
    std::vector<std::string> out;
    std::string name;
    for (std::uint32_t i = 0; reg::enumKey(RegRoot, key, i, name) == reg::ERROR_SUCCESS; ++i) out.push_back(name);
    return out;
}

std::vector<std::pair<std::string, RegVariant>> sclass_Registry::EnumValues(const std::string& key) {
    std::vector<std::pair<std::string, RegVariant>> out;
    reg::RegValue v;
    for (std::uint32_t i = 0; reg::enumValue(RegRoot, key, i, v, 2048, 1 << 20) == reg::ERROR_SUCCESS; ++i) {
        RegVariant data;
        if (v.type == reg::REG_SZ) {
            std::string text = v.data;
            const auto zero = text.find('\0');
            if (zero != std::string::npos) text.resize(zero);
            data = fromAnsi(text);
        } else if (v.type == reg::REG_DWORD && v.data.size() >= 4) {
            std::int32_t n;
            std::memcpy(&n, v.data.data(), 4);
            data = n;
        }
        out.emplace_back(v.name, data);
    }
    return out;
}

}  // namespace vlt
