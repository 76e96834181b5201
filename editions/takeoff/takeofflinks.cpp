/*
 * Finds a project's IGL file from its settings and holds the exchangeable links through which the
 * take-off gets its register and settings. Until links are installed, takeoffLinks answers the
 * built-in ones.
 */
#include "editions/takeoff/takeofflinks.h"

#include <filesystem>

#include "drawings/registers/zl.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::editions {

namespace {

TakeoffLinks g_builtinTakeoffLinks;
// Borrowed, not owned: installed links must outlive their use.
TakeoffLinks* g_takeoffLinks = nullptr;

constexpr const char* kZuvIniMissing = "TAMO_NIL";

}  // namespace

TakeOffSettings::TakeOffSettings(const std::string& folder) {
    const std::string path = profile::getString(folder + "/OXZUV.INI", "IGL", "Path", kZuvIniMissing);
    if (path == kZuvIniMissing || path.empty()) return;
    // The settings may name the file in the Windows form.
    const std::string file = fs::resolvePath(fs::normalizeSeparators(path)).string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) _XCIGLFILE = file;
}

std::string TakeOffSettings::CIGLFILEDBF() const {
    if (_XCIGLFILE.empty()) return {};
    std::filesystem::path p(_XCIGLFILE);
    // "/p/ROOM.IGL" becomes "/p/ROOMCAD.TMP".
    return (p.parent_path() / p.stem()).string() + "CAD.TMP";
}

TakeoffLinks& takeoffLinks() { return g_takeoffLinks ? *g_takeoffLinks : g_builtinTakeoffLinks; }

void setTakeoffLinks(TakeoffLinks* links) { g_takeoffLinks = links; }

namespace {

// Replaces only the register; the settings still come from the base class.
class RegisterTakeoffLinks : public TakeoffLinks {
public:
    std::unique_ptr<drawings::ZV> makeZl(const std::string&) override { return std::make_unique<drawings::ZL>(); }
};

}  // namespace

void installTakeoffRegister() {
    // Static because setTakeoffLinks keeps just the address.
    static RegisterTakeoffLinks links;
    setTakeoffLinks(&links);
}

}  // namespace tamo::editions
