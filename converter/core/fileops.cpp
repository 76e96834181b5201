/*
 * Splits Windows paths at character positions and joins them again; the existence check alone goes
 * to the disk. The two position helpers count from 1 and give 0 for "none", so a point belongs to
 * the file name exactly when its position is greater than the separator's. Changing an extension
 * is stripping followed by adding, and adding compares through the upper-cased extension.
 */
#include "converter/core/fileops.h"

#include <fnmatch.h>

#include <filesystem>
#include <system_error>

#include "platform/fs/fs.h"

namespace vlt {

namespace {

// 1-based position of the last separator, 0 when none.
std::size_t lastSeparator(std::string_view path) {
    const auto p = path.find_last_of("\\/");
    return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t lastPoint(std::string_view path) {
    const auto p = path.rfind('.');
    return p == std::string_view::npos ? 0 : p + 1;
}

// Only ASCII letters change; other bytes pass through, whatever the locale.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool ordinary(const std::filesystem::directory_entry& e, std::error_code& ec) {
    const std::string name = e.path().filename().string();
    return !name.empty() && name[0] != '.' && e.is_regular_file(ec);
}

}  // namespace

bool FileExists(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    const std::string normal = tamo::fs::normalizeSeparators(path);
    const std::filesystem::path p(normal);
    const std::string name = p.filename().string();
    // Wildcards count in the last path part only.
    if (name.find_first_of("*?") == std::string::npos) {
        const std::filesystem::directory_entry e(tamo::fs::resolvePath(p), ec);
        return !ec && ordinary(e, ec) && !ec;
    }
    // A wildcard name: any ordinary file of the folder that matches it.
    const std::filesystem::path folder = tamo::fs::resolvePath(p.parent_path().empty() ? "." : p.parent_path());
    // A folder that cannot be opened sets ec, so the loop never runs and the answer is false.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (::fnmatch(name.c_str(), candidate.c_str(), FNM_CASEFOLD) == 0 && ordinary(*it, ec) && !ec) return true;
    }
    return false;
}

std::string GetFolder(std::string_view path) {
    const std::size_t b = lastSeparator(path);
    if (!path.empty() && b > 1) return std::string(path.substr(0, b));
    return std::string(path);
}

std::string GetExtension(std::string_view path) {
    const std::size_t b = lastSeparator(path), d = lastPoint(path);
    // As d counts from 1, substr(d) starts just behind the point: "a.lxi" has d = 2 and gives
    // "LXI". In "x.y\a" the separator (4) lies behind the point (2), so there is no extension.
    if (d > 0 && d < path.size() && b < d) return upper(path.substr(d));
    return {};
}

std::string StripExtension(std::string_view path) {
    const std::size_t b = lastSeparator(path), d = lastPoint(path);
    // Unlike GetExtension this accepts a point at the very end: "room." becomes "room".
    if (d > 0 && d <= path.size() && b < d) return std::string(path.substr(0, d - 1));
    return std::string(path);
}

std::string AddExtension(std::string_view path, std::string_view extension) {
    // Must come first, since front() needs a non-empty text.
    if (extension.empty()) return std::string(path);
    if (extension.front() == '.') extension.remove_prefix(1);
    if (GetExtension(path) != upper(extension)) return std::string(path) + "." + std::string(extension);
    return std::string(path);
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
    // "room.lxi" with "lvx" goes through "room" to "room.lvx"; an empty extension only strips.
    return AddExtension(StripExtension(path), extension);
}

std::string AddBackslash(std::string_view path) {
    while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
    while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
    // A blank path ends here, which keeps back() below defined.
    if (path.empty()) return {};
    std::string out(path);
    if (out.back() != '\\') out += '\\';
    return out;
}

}  // namespace vlt
