/*
 * Keeps a project's link to its IGL file in an INI file and derives from it the base path on which
 * the catalogue names its files.
 */
#include "editions/zuv/iglsettings.h"

#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::editions::zuv {

namespace {

// What a missing key reads as.
constexpr const char* kIglPathMissing = "TAMO_NIL";

}  // namespace

ZUVSETTINGS::ZUVSETTINGS(const std::string& folder) { INIT(folder); }

std::string ZUVSETTINGS::iniFile(const std::string& folder) { return folder + "/OXZUV.INI"; }

void ZUVSETTINGS::INIT(const std::string& folder) {
    _XCIGLFILE.clear();
    // The default stands for a missing key; it and an empty entry both mean that no file is
    // linked.
    const std::string path = profile::getString(iniFile(folder), "IGL", "Path", kIglPathMissing, 256);
    if (path != kIglPathMissing && !path.empty()) {
        // The settings may name the file in the Windows form.
        const std::string file = fs::normalizeSeparators(path);
        std::error_code ec;
        // A linked file that no longer exists counts as not linked, while the INI entry stays as
        // it is.
        if (std::filesystem::is_regular_file(fs::resolvePath(file), ec)) _XCIGLFILE = fs::resolvePath(file).string();
    }
    SETIGLCADFILE();
}

// The path is stored as given, without the existence test of INIT.
bool ZUVSETTINGS::SETIGLFILE(const std::string& folder, const std::string& file) {
    if (!profile::writeString(iniFile(folder), "IGL", "Path", file)) return false;
    _XCIGLFILE = file;
    SETIGLCADFILE();
    return true;
}

// Must run after every change of _XCIGLFILE; without a file the base path becomes empty. The slash
// is added only where the folder lacks one.
void ZUVSETTINGS::SETIGLCADFILE() {
    _XCIGLCADFILE.clear();
    if (_XCIGLFILE.empty()) return;
    const std::string file = fs::normalizeSeparators(_XCIGLFILE);
    std::string folder = fs::folderOf(file);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    _XCIGLCADFILE = folder + fs::baseNameOf(file) + "CAD";
}

std::string ZUVSETTINGS::CIGLFILEDBF() const { return fs::withExtension(_XCIGLFILE, "") + "CAD.TMP"; }

}  // namespace tamo::editions::zuv
