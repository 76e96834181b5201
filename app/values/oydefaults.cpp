#include "app/values/oydefaults.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::app {

namespace {

std::string defaultsJoin(const std::string& dir, std::string_view name) {
    std::string out = dir;
    out += '/';
    out += name;
    return out;
}

// "INT", "FLOAT", "STRING" or "" for values that are not saved.
const char* defaultsTypeOf(const Value& v) {
    if (v.isText()) return "STRING";
    if (v.isNumber()) {
        const double d = v.number();
        return std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15 ? "INT" : "FLOAT";
    }
    return "";
}

}  // namespace

bool isPlainPackageName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

OYDEFAULTS::OYDEFAULTS(const DefaultsOwner* owner) : owner_(owner) { _XOLANGMAN = settingsLinks().createLangManager(); }

int OYDEFAULTS::SEEKDEFAULT(std::string_view tag) const {
    const std::string t = common::upperAscii(common::trimSpaces(tag));
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]._XCTAG == t) return static_cast<int>(i + 1);
    return 0;
}

Value OYDEFAULTS::GETDEFAULT(std::string_view tag, const Value& def) {
    const int pos = SEEKDEFAULT(tag);
    if (pos > 0) return entries_[static_cast<std::size_t>(pos - 1)]._XUVALUE;
    SETDEFAULT(tag, def);
    return def;
}

bool OYDEFAULTS::SETDEFAULT(std::string_view tag, const Value& value) {
    const int pos = SEEKDEFAULT(tag);
    if (pos > 0)
        entries_[static_cast<std::size_t>(pos - 1)]._XUVALUE = value;
    else
        entries_.emplace_back(common::upperAscii(common::trimSpaces(tag)), value);
    return true;
}

std::string OYDEFAULTS::defaultsFile() const {
    const DefaultsOwner* s = owner_;
    const bool kalkumax = s != nullptr && s->CAPPLICATIONNAME().rfind("Kalkumax", 0) == 0;
    return defaultsJoin(currentProjectDirectory(), kalkumax ? "KXDEFAULTS.INI" : "OXDEFAULTS.INI");
}

bool OYDEFAULTS::MAKEPERSISTENT() {
    if (noProjectOpen()) return true;
    // One replacement of the whole file: a write that fails on the way leaves
    // the old file, never a count that does not match its entries.
    std::vector<profile::Entry> batch;
    int j = 0;
    for (const auto& e : entries_) {
        const char* type = defaultsTypeOf(e._XUVALUE);
        if (*type == '\0') continue;  // only numbers and texts outlive the run
        ++j;
        const std::string n = std::to_string(j);
        const std::string value = e._XUVALUE.isText() ? e._XUVALUE.text() : OYINIFILE::numberText(e._XUVALUE.number());
        batch.push_back({"Defaults", "DEFKEY" + n, e._XCTAG});
        batch.push_back({"Defaults", "DEFTYPE" + n, type});
        batch.push_back({"Defaults", "DEFVAL" + n, value});
    }
    batch.push_back({"General", "HowMany", std::to_string(j)});
    return profile::writeStrings(OYINIFILE(defaultsFile()).CFILE(), batch);
}

bool OYDEFAULTS::LOADFROMFILE(DocManagerLink* docManager) {
    entries_.clear();
    if (!noProjectOpen()) {
        OYINIFILE ini(defaultsFile());
        const int n = COUNTEDENTRIES(ini, "General", "HowMany", [](int j) {
            return COUNTEDENTRY{"Defaults", "DEFKEY" + std::to_string(j)};
        });
        for (int j = 1; j <= n; ++j) {
            const std::string k = std::to_string(j);
            const std::string tag = ini.GETSTRINGVALUE("Defaults", "DEFKEY" + k);
            const std::string type = ini.GETSTRINGVALUE("Defaults", "DEFTYPE" + k);
            const std::string text = ini.GETSTRINGVALUE("Defaults", "DEFVAL" + k);
            if (type == "STRING")
                SETDEFAULT(tag, Value(text));
            else
                SETDEFAULT(tag, Value(num::val(text)));
        }
    }
    if (_XOLANGMAN) _XOLANGMAN->LOADFROMCP();
    TPXSET(currentProjectDirectory(), docManager);
    return true;
}

bool OYDEFAULTS::TPXSET(const std::string& projectDirArg, DocManagerLink* docManager) {
    const std::string projectDir = projectDirArg.empty() ? currentProjectDirectory() : projectDirArg;
    const std::string previousIlib = ilib_;
    const DefaultsOwner* s = owner_;
    const std::string data = s ? s->CDATA() : std::string();
    const std::string soft2 = s ? s->CSOFT2() : std::string();
    const std::string packageRoot = defaultsJoin(data, "TPX");

    std::string ilibName, vertName, eibName, cableName;
    if (projectDir != kUndefinedProject) {
        OYINIFILE tpx(defaultsJoin(projectDir, "TPX.INI"));
        ilibName = tpx.GETSTRINGVALUE("TPX", "ILIB");
        vertName = tpx.GETSTRINGVALUE("TPX", "VERT");
        eibName = tpx.GETSTRINGVALUE("TPX", "EIB");
        cableName = tpx.GETSTRINGVALUE("TPX", "CABLE");
    }
    // A package set is a folder directly under the package folder; any other
    // name (a path, "..") falls back to the global master data.
    auto packageBase = [&](const std::string& name) -> std::string {
        if (!isPlainPackageName(name)) return {};
        std::string base = defaultsJoin(packageRoot, name);
        const auto root = std::filesystem::path(fs::normalizeSeparators(packageRoot)).lexically_normal();
        const auto full = std::filesystem::path(fs::normalizeSeparators(base)).lexically_normal();
        if (full.parent_path() != root) return {};
        return base;
    };

    if (const std::string base = packageBase(ilibName); !base.empty()) {
        ilibDb_ = defaultsJoin(base, "DB");
        ilib_ = defaultsJoin(base, "CAD_ILIB");
    } else {
        ilibDb_ = soft2;
        ilib_ = s ? s->CILIB() : std::string();
    }
    if (const std::string base = packageBase(vertName); !base.empty()) {
        vDb_ = defaultsJoin(base, "DB");
        v1p_ = defaultsJoin(base, "AC_Schaltbilder_1P");
        v3p_ = defaultsJoin(base, "AC_Schaltbilder_3P");
    } else {
        vDb_ = soft2;
        v1p_ = s ? s->C1P() : std::string();
        v3p_ = s ? s->C3P() : std::string();
    }
    const std::string eibBase = packageBase(eibName);
    eib_ = eibBase.empty() ? soft2 : defaultsJoin(eibBase, "DB");
    const std::string cableBase = packageBase(cableName);
    cable_ = cableBase.empty() ? soft2 : defaultsJoin(cableBase, "DB");

    if (docManager != nullptr && !fs::equalPaths(ilib_, previousIlib)) docManager->RESETSL();
    return true;
}

std::string OYDEFAULTS::GETVERSIONSTRING(const std::string& projectDir) { return projectDatabaseVersion(projectDir); }

bool OYDEFAULTS::SETVERSION(const std::string& projectDir, std::string_view version) {
    if (projectDir.empty() || projectDir == kUndefinedProject) return false;
    OYINIFILE ini(defaultsJoin(projectDir, "MVLT.INI"));
    return ini.PUTDATA("Version", "Version", version);
}

}  // namespace tamo::app
