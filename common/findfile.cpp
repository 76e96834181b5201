#include "common/findfile.h"

#include <filesystem>
#include <system_error>

#include "common/debuglinks.h"
#include "platform/fs/fs.h"

namespace tamo::common {

namespace {

// Case-insensitive match of one name against * and ?.
bool findFileMatch(const std::string& pat, const std::string& name) {
    const std::string p = tamo::fs::foldCase(pat), s = tamo::fs::foldCase(name);
    std::size_t pi = 0, si = 0, star = std::string::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

std::string firstFileMatch(const std::string& nameOrPattern) {
    if (nameOrPattern.empty()) return {};
    const std::string path = tamo::fs::normalizeSeparators(nameOrPattern);
    const std::string name = tamo::fs::fileNameOf(path);
    std::error_code ec;
    if (name.find_first_of("*?") == std::string::npos) {
        const auto found = tamo::fs::resolvePath(std::string_view(path));
        if (!std::filesystem::exists(found, ec)) return {};
        return found.filename().string();
    }
    const std::string folder = tamo::fs::folderOf(path);
    const auto dir = folder.empty() && path.front() != '/'
                         ? std::filesystem::path(".")
                         : tamo::fs::resolvePath(folder.empty() ? std::string("/") : folder);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (findFileMatch(name, entry)) return entry;
    }
    return {};
}

bool FINDFILE(const std::string& nameOrPattern) {
    const bool found = !firstFileMatch(nameOrPattern).empty();
    // The trace names a search handle: a positive number, -1 when nothing was found.
    debugOutput(std::string("FindFile() | ptrHandle = ") + (found ? "1" : "-1"));
    return found;
}

}  // namespace tamo::common
