// Small helpers the symbol-library files share.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"

namespace tamo::symbols::util {

// Character width of the dialog font, for list-view columns.
inline constexpr int kCharWidth = 6;

inline std::string joinPath(const std::string& a, const std::string& b) {
    return (std::filesystem::path(a) / b).string();
}

// A name in a folder by the file layer's rules (a backslash from outside is
// a separator too).
inline std::string joinFolder(const std::string& folder, const std::string& name) {
    return fs::join(folder, name).string();
}

inline bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A list view keeps a pointer to its image list; the list lives here.
inline std::map<const gui::ListView*, std::unique_ptr<gui::ImageList>>& imageLists() {
    static std::map<const gui::ListView*, std::unique_ptr<gui::ImageList>> lists;
    return lists;
}
inline gui::ImageList* keepImageList(const gui::ListView& view, std::unique_ptr<gui::ImageList> list) {
    auto& slot = imageLists()[&view];
    slot = std::move(list);
    return slot.get();
}

// Replaces an INI file by the entries: the whole file is written beside the
// old one and then takes its place, so a failed write leaves the former
// file as it was. FALSE when it could not be written.
[[nodiscard]] inline bool replaceIniFile(const std::string& path, const std::vector<profile::Entry>& entries) {
    const std::filesystem::path target = fs::resolvePath(path);
    const std::filesystem::path fresh = target.string() + ".new";
    std::error_code ec;
    std::filesystem::remove(fresh, ec);
    if (!profile::writeStrings(fresh, entries)) {
        std::filesystem::remove(fresh, ec);
        return false;
    }
    std::filesystem::rename(fresh, target, ec);
    if (ec) {
        std::filesystem::remove(fresh, ec);
        return false;
    }
    return true;
}

}  // namespace tamo::symbols::util
