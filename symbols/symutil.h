// Small helpers the symbol-library files share.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::symbols::util {

// Character width of the dialog font, for list-view columns.
inline constexpr int kCharWidth = 6;

inline std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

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

}  // namespace tamo::symbols::util
