#include "app/values/cpmap.h"

#include <algorithm>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "platform/fs/fs.h"

namespace tamo::app {

namespace {

std::string g_rememberedDisplayPath;
CP* g_pathMapping = nullptr;

constexpr std::size_t kDbFolderLen = 6;  // separator + "_mvlt"

// The separator a path uses: a backslash only when it has no slash.
char cpSeparatorOf(const std::string& path) {
    return path.find('/') == std::string::npos && path.find('\\') != std::string::npos ? '\\' : '/';
}

bool cpEndsWithSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// Name and extension of a file path, as they are on disk.
std::string cpFileName(const std::string& path) { return fs::fileNameOf(path); }

}  // namespace

const std::string& rememberedDisplayPath() { return g_rememberedDisplayPath; }
void setRememberedDisplayPath(std::string path) { g_rememberedDisplayPath = std::move(path); }
CP* pathMapping() { return g_pathMapping; }
void setPathMapping(CP* mapping) { g_pathMapping = mapping; }

CP::CP() {
    const OYSETUP* app = appObject();
    OYINIFILE ini(app ? app->CINIFILE() : _INIFILE("MVLT.INI"));
    _XLACTIVE = ini.GETBOOLVALUE("MVLT Settings", "DBSep");
}

std::string CP::DSP2DB(const std::string& path) const {
    if (!_XLACTIVE) return path;
    const std::string& dms = dmsDatabaseDirectory();
    if (!dms.empty()) {
        setRememberedDisplayPath(path);
        return dms;
    }
    if (cpEndsWithSeparator(path)) return path + "_mvlt";
    return path + cpSeparatorOf(path) + "_mvlt";
}

std::string CP::DB2DSP(const std::string& path) const {
    if (!_XLACTIVE) return path;
    if (!dmsDatabaseDirectory().empty()) return rememberedDisplayPath();
    return path.size() > kDbFolderLen ? path.substr(0, path.size() - kDbFolderLen) : std::string();
}

std::string CP::DSP2DBFILE(const std::string& path) const {
    if (!_XLACTIVE) return path;
    const std::string& dms = dmsDatabaseDirectory();
    if (!dms.empty()) return dms + cpFileName(path);
    const auto pos = path.find_last_of("/\\");
    if (pos == std::string::npos) return path;
    return path.substr(0, pos + 1) + "_mvlt" + path[pos] + path.substr(pos + 1);
}

std::string CP::DB2DSPFILE(const std::string& path) const {
    if (!_XLACTIVE) return path;
    if (!dmsDatabaseDirectory().empty()) return rememberedDisplayPath() + cpFileName(path);
    // The last "_MVLT", in any case, goes together with the separator after it.
    for (std::size_t i = path.size() >= 5 ? path.size() - 4 : 0; i-- > 0;) {
        if (fs::equalNoCase(std::string_view(path).substr(i, 5), "_MVLT"))
            return path.substr(0, i) + path.substr(std::min(path.size(), i + 6));
    }
    return path;
}

}  // namespace tamo::app
