#include "editions/takeoff/takeofflinks.h"

#include <filesystem>

#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::editions {

namespace {

TakeoffLinks g_builtinTakeoffLinks;
TakeoffLinks* g_takeoffLinks = nullptr;

constexpr const char* kZuvIniMissing = "TAMO_NIL";

}  // namespace

std::string ZL::BUILDHDL(const std::string& number) const {
    std::string out = "1 HDL ";
    if (!number.empty()) out += number.substr(0, 1);
    out += " ";
    if (number.size() > 1) out += number.substr(1, 1);
    out += " ";
    if (number.size() > 2) out += number.substr(2);
    return out;
}

ZUVSETTINGS::ZUVSETTINGS(const std::string& folder) {
    const std::string path = profile::getString(folder + "/OXZUV.INI", "IGL", "Path", kZuvIniMissing);
    if (path == kZuvIniMissing || path.empty()) return;
    // The settings may name the file in the Windows form.
    const std::string file = fs::resolvePath(fs::normalizeSeparators(path)).string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) _XCIGLFILE = file;
}

std::string ZUVSETTINGS::CIGLFILEDBF() const {
    if (_XCIGLFILE.empty()) return {};
    std::filesystem::path p(_XCIGLFILE);
    return (p.parent_path() / p.stem()).string() + "CAD.TMP";
}

TakeoffLinks& takeoffLinks() { return g_takeoffLinks ? *g_takeoffLinks : g_builtinTakeoffLinks; }

void setTakeoffLinks(TakeoffLinks* links) { g_takeoffLinks = links; }

}  // namespace tamo::editions
