// The route graph file read once (see oxtrgraphfile.h).
#include "raceways/oxtrgraphfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::raceways {

namespace {

// A section of more entries than this gets an index of its keys; a smaller
// one is walked.
constexpr std::size_t kWalkedEntries = 16;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Equal without regard to case, as the settings reader folds names. Plain
// ASCII names compare letter by letter; a name with other letters folds
// whole (a fold may change its length).
bool sameName(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < common; ++k) {
        const unsigned char x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
        if (x >= 0x80 || y >= 0x80) return fs::foldCase(a) == fs::foldCase(b);
        // Up to here both are ASCII and their folds line up letter by letter.
        if (lowerAscii(static_cast<char>(x)) != lowerAscii(static_cast<char>(y))) return false;
    }
    if (a.size() == b.size()) return true;
    // The longer one goes on: equal only if its rest folds to nothing.
    const std::string_view rest = a.size() > b.size() ? a.substr(common) : b.substr(common);
    return !isAscii(rest) && fs::foldCase(a) == fs::foldCase(b);
}

}  // namespace

RouteGraphFile::RouteGraphFile(const std::string& file) {
    // Found as the settings reader finds a file: the exact name, else the
    // name without regard to case; only a plain file is read.
    std::string path = file;
    struct stat st {};
    if (path.find('\\') != std::string::npos || ::stat(path.c_str(), &st) != 0) {
        path = fs::resolvePath(file).native();
        if (path.empty() || ::stat(path.c_str(), &st) != 0) return;
    }
    if (!S_ISREG(st.st_mode)) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    parse(bytes);
}

RouteGraphFile RouteGraphFile::fromBytes(std::string_view bytes) {
    RouteGraphFile graph;
    graph.parse(bytes);
    return graph;
}

void RouteGraphFile::parse(std::string_view bytes) {
    // Code page 1252 maps byte by byte and leaves every ASCII byte as it is,
    // so the whole text converts at once and splits as the bytes would.
    text_ = cp::toUtf8(bytes, cp::CodePage::CP1252);
    const std::string_view all(text_);
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t current = none;
    auto close = [&] {
        if (current != none) sections_[current].end = entries_.size();
    };
    for (std::size_t pos = 0; pos < all.size();) {
        const std::size_t nl = all.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? all.size() : nl;
        const std::string_view line = trimBlanks(all.substr(pos, end - pos));
        pos = nl == std::string_view::npos ? all.size() : nl + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t shut = line.rfind(']');
            const std::string_view inner = shut == std::string_view::npos || shut == 0 ? line.substr(1)
                                                                                       : line.substr(1, shut - 1);
            close();
            // Only the first section of a name counts.
            if (sectionByName_.emplace(fs::foldCase(trimBlanks(inner)), sections_.size()).second) {
                current = sections_.size();
                sections_.push_back({entries_.size(), entries_.size(), {}});
            } else {
                current = none;
            }
            continue;
        }
        if (current == none) continue;
        const std::size_t eq = line.find('=');
        const std::string_view name = eq == std::string_view::npos ? line : trimBlanks(line.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view()
                                                                    : trimBlanks(line.substr(eq + 1));
        if (name.empty()) continue;
        const auto at = [&](std::string_view piece) { return static_cast<std::size_t>(piece.data() - all.data()); };
        entries_.push_back({at(name), name.size(), value.empty() ? 0 : at(value), value.size()});
    }
    close();
    for (Section& s : sections_) {
        if (s.end - s.first <= kWalkedEntries) continue;
        s.keys.reserve(s.end - s.first);
        // The first key of a name counts.
        for (std::size_t k = s.first; k < s.end; ++k) s.keys.emplace(fs::foldCase(name(entries_[k])), k);
    }
}

const RouteGraphFile::Section* RouteGraphFile::section(std::string_view asked) const {
    if (lastSection_ < sections_.size() && asked == lastAsked_) return &sections_[lastSection_];
    const auto it = sectionByName_.find(fs::foldCase(asked));
    if (it == sectionByName_.end()) return nullptr;
    lastAsked_.assign(asked);
    lastSection_ = it->second;
    return &sections_[lastSection_];
}

const RouteGraphFile::Entry* RouteGraphFile::find(std::string_view sectionName, std::string_view key) const {
    const Section* found = section(sectionName);
    if (!found) return nullptr;
    const Section& s = *found;
    if (!s.keys.empty()) {
        const auto k = s.keys.find(fs::foldCase(key));
        return k == s.keys.end() ? nullptr : &entries_[k->second];
    }
    for (std::size_t k = s.first; k < s.end; ++k)
        if (sameName(name(entries_[k]), key)) return &entries_[k];
    return nullptr;
}

bool RouteGraphFile::stated(std::string_view section, std::string_view key, std::string& out) const {
    const Entry* e = find(section, key);
    if (!e) return false;
    std::string_view v = value(*e);
    // One pair of surrounding quotes comes off.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // What a buffer of 512 bytes receives, one kept for the terminator.
    out = cp::utf8Left(v, 511);
    return out != app::OYINIFILE::NIL_TOKEN();
}

std::string RouteGraphFile::text(std::string_view section, std::string_view key, std::string_view def) const {
    std::string out;
    return stated(section, key, out) ? out : std::string(def);
}

int RouteGraphFile::integer(std::string_view section, std::string_view key, int def) const {
    // A default reads back as itself.
    std::string t;
    const double v = stated(section, key, t) ? num::val(t) : static_cast<double>(def);
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

double RouteGraphFile::number(std::string_view section, std::string_view key, double def) const {
    std::string t;
    const double v = stated(section, key, t) ? num::val(t) : num::val(app::OYINIFILE::numberText(def));
    return std::isfinite(v) ? v : 0;
}

bool RouteGraphFile::hasSection(std::string_view section) const {
    return sectionByName_.find(fs::foldCase(section)) != sectionByName_.end();
}

bool RouteGraphFile::hasKey(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

}  // namespace tamo::raceways
