#include "app/values/oyinifile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "app/values/appvalues.h"
#include "app/values/countcheck.h"
#include "app/values/settingslinks.h"
#include "common/numtext.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::app {

namespace {

struct IniSubsystemFile {
    const char* name;
    bool releaseDependent;
};

constexpr IniSubsystemFile kIniSubsystemFiles[] = {
    {"OXCM.INI", true},   {"DWGMAN.INI", true},   {"OXM.INI", false},     {"OXV.INI", true},      {"OXADR.INI", false},
    {"OXAOK.INI", false}, {"AUTOADR.INI", false}, {"AUTOAOK.INI", false}, {"OXDIAG.INI", false},  {"OYOS.INI", false},
    {"OXI.INI", true},    {"KXREB.INI", false},   {"OXVS.INI", true},     {"OXSCHEM.INI", false},
};

std::string iniJoinDir(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string out = dir;
    if (out.back() != '/' && out.back() != '\\') out += '/';
    out += name;
    return out;
}

bool iniIsBareName(std::string_view name) {
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

int iniToInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

std::string _INIFILE(std::string_view name) { return iniJoinDir(iniDirectory(), name); }
std::string _USERINIFILE(std::string_view name) { return iniJoinDir(userPrefDirectory(), name); }

std::string OYINIFILE::numberText(double number) { return num::shortestText(number); }

std::string OYINIFILE::releaseSuffix(std::string_view version, bool withR45) {
    if (version == "4.2") return ".R4.2";
    if (version == "4.21") return ".R4.21";
    if (version == "4.3") return ".R4.3";
    if (withR45 && version == "4.5") return ".R4.5";
    return {};
}

std::string OYINIFILE::CHECKPROJECTINIFILE(const std::string& path, std::string_view subsystemName,
                                           bool releaseDependent) {
    // Names compare without regard to case; the path itself is never changed.
    if (fs::foldCase(path).find(fs::foldCase(subsystemName)) == std::string::npos) return path;
    std::string suffix;
    if (releaseDependent) suffix = releaseSuffix(projectDatabaseVersion());
    if (!noProjectOpen()) {
        std::string copy = iniJoinDir(currentProjectDirectory(), std::string(subsystemName) + suffix);
        if (fs::fileExists(copy)) return copy;
    }
    return path + suffix;
}

OYINIFILE::OYINIFILE(std::string_view fileOrPath) {
    std::string path = iniIsBareName(fileOrPath) ? _INIFILE(fileOrPath) : std::string(fileOrPath);
    file_ = path;
    for (const auto& sub : kIniSubsystemFiles) {
        std::string checked = CHECKPROJECTINIFILE(path, sub.name, sub.releaseDependent);
        if (checked != path) {
            file_ = std::move(checked);
            break;
        }
    }
}

Value OYINIFILE::GETDATA(std::string_view section, std::string_view key, const Value& def) {
    _XLNOSUCHENTRY = false;
    std::string text = look_.held ? look_.held->getString(section, key, NIL_TOKEN(), 512)
                                  : profile::getString(file_, section, key, NIL_TOKEN(), 512);
    if (text == NIL_TOKEN()) {
        _XLNOSUCHENTRY = true;
        return def;
    }
    return Value(std::move(text));
}

bool OYINIFILE::PUTDATA(std::string_view section, std::string_view key, std::string_view value) {
    look_.held.reset();
    return profile::writeString(file_, section, key, value);
}

std::string OYINIFILE::GETSTRINGVALUE(std::string_view section, std::string_view key, std::string_view def,
                                      bool writeBack) {
    const Value v = GETDATA(section, key, Value(def));
    std::string result = v.textOr(def);
    if (writeBack) SETSTRINGVALUE(section, key, result);
    return result;
}

std::string OYINIFILE::GETSTRINGVALUE(std::string_view section, long long key, std::string_view def, bool writeBack) {
    return GETSTRINGVALUE(section, std::to_string(key), def, writeBack);
}

int OYINIFILE::GETINTVALUE(std::string_view section, std::string_view key, int def, bool writeBack) {
    const Value v = GETDATA(section, key, Value(std::to_string(def)));
    const int result = iniToInt(num::val(v.textOr()));
    if (writeBack) SETNUMVALUE(section, key, result);
    return result;
}

double OYINIFILE::GETFLOATVALUE(std::string_view section, std::string_view key, double def, bool writeBack) {
    const Value v = GETDATA(section, key, Value(numberText(def)));
    double result = num::val(v.textOr());
    if (!std::isfinite(result)) result = 0;
    if (writeBack) SETNUMVALUE(section, key, result);
    return result;
}

double OYINIFILE::GETFLOATVALUE(std::string_view section, long long key, double def, bool writeBack) {
    return GETFLOATVALUE(section, std::to_string(key), def, writeBack);
}

bool OYINIFILE::GETBOOLVALUE(std::string_view section, std::string_view key, bool def) {
    const std::string text = GETDATA(section, key).textOr();
    if (text.empty()) return def;
    return num::val(text) == 1.0;
}

OYINIFILE& OYINIFILE::SETSTRINGVALUE(std::string_view section, std::string_view key, std::string_view text) {
    // A chained setter; a caller that must know whether the file took the
    // value uses PUTDATA.
    (void)PUTDATA(section, key, text);
    return *this;
}

OYINIFILE& OYINIFILE::SETNUMVALUE(std::string_view section, std::string_view key, double number) {
    (void)PUTDATA(section, key, numberText(number));  // chained, as SETSTRINGVALUE
    return *this;
}

bool OYINIFILE::SETBOOLVALUE(std::string_view section, std::string_view key, bool value) {
    return PUTDATA(section, key, value ? "1" : "0");
}

Value::Array OYINIFILE::GETCOLLECTION(std::string_view section, bool pairs, bool none) {
    Value::Array out;
    if (none) {
        std::string text = settingsLinks().translate("<ohne>");
        if (pairs)
            out.emplace_back(Value::Array{Value(std::move(text)), Value(0)});
        else
            out.emplace_back(std::move(text));
    }
    const std::string items(section);
    const int n = COUNTEDENTRIES(CFILE(), GETINTVALUE(section, "HowMany", 0), [&items](int i) {
        return COUNTEDENTRY{items, "Item" + std::to_string(i)};
    });
    for (int i = 1; i <= n; ++i) {
        std::string text = GETSTRINGVALUE(section, "Item" + std::to_string(i));
        if (pairs)
            out.emplace_back(Value::Array{Value(std::move(text)), Value(i)});
        else
            out.emplace_back(std::move(text));
    }
    return out;
}

bool OYINIFILE::DELETEKEY(std::string_view section, std::string_view key) {
    look_.held.reset();
    return profile::deleteKey(file_, section, key);
}

bool OYINIFILE::DELETESECTION(std::string_view section) {
    look_.held.reset();
    return profile::deleteSection(file_, section);
}

std::string projectDatabaseVersion(const std::string& projectDirArg) {
    const std::string projectDir = projectDirArg.empty() ? currentProjectDirectory() : projectDirArg;
    // Without a project there is no file to read or to complete (an empty
    // folder would put the file at the file system's root).
    if (projectDir == kUndefinedProject || projectDir.empty()) return "4.3";
    OYINIFILE ini(projectDir + "/MVLT.INI");
    std::string version = ini.GETSTRINGVALUE("Version", "Version", "4.3");
    // Completing the file is best effort: the version read stands either way.
    if (ini._XLNOSUCHENTRY) (void)ini.PUTDATA("Version", "Version", version);
    return version;
}

}  // namespace tamo::app
