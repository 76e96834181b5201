#include "platform/profile/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::profile {
namespace {

constexpr auto kAnsi = cp::CodePage::CP1252;

enum class LineKind { Other, Section, Entry };

struct Line {
    std::string raw;  // bytes as on disk, without the line end
    std::string eol;  // "\r\n", "\n" or "" (last line without one)
    LineKind kind = LineKind::Other;
    std::string name;   // section or key name, UTF-8, trimmed
    std::string value;  // UTF-8, trimmed, quotes still on
};

// Names (sections, keys) found without regard to case in open-address
// tables: a slot holds the hash of the folded name and one more than the
// position of what it names, 0 when free. Positions are 32 bits: a file of
// four thousand million lines could not be held anyway.
struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t at = 0;
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The hash of a name's folded form, without building it for plain ASCII.
std::uint32_t nameHash(std::string_view name) {
    std::string folded;
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) {
            folded = fs::foldCase(name);
            break;
        }
    const std::string_view text = folded.empty() ? name : std::string_view(folded);
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
        h = (h ^ b) * 0x100000001b3ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

class NameTable {
public:
    // Room for n names without growing (no table at all for none).
    void reserve(std::size_t n) {
        if (n == 0) return;
        std::size_t size = 4;
        while (size < 2 * n) size *= 2;
        if (size > slots_.size()) regrow(size);
    }

    // The position stored under the name `same` recognises; kNone when none.
    template <class Same>
    std::size_t find(std::uint32_t hash, Same same) const {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot s = slots_[i];
            if (s.at == 0) return kNone;
            if (s.hash == hash && same(s.at - 1)) return s.at - 1;
        }
    }

    // Stores `at` unless the name is there already (the first one stays).
    // True when stored.
    template <class Same>
    bool addFirst(std::uint32_t hash, std::size_t at, Same same) {
        if (2 * (used_ + 1) > slots_.size()) regrow(slots_.empty() ? 4 : 2 * slots_.size());
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.at == 0) {
                s = Slot{hash, static_cast<std::uint32_t>(at + 1)};
                ++used_;
                return true;
            }
            if (s.hash == hash && same(s.at - 1)) return false;
        }
    }

private:
    void regrow(std::size_t size) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        const std::size_t mask = size - 1;
        for (const Slot& s : old) {
            if (s.at == 0) continue;
            std::size_t i = s.hash & mask;
            while (slots_[i].at != 0) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;  // empty or a power of two, at most half used
    std::size_t used_ = 0;
};

struct SectionSpan {
    std::string name;
    std::size_t header = 0;  // line of "[name]"
    std::size_t end = 0;     // one past its last line
    // The first key of each name, for the first section of its name (empty in later ones).
    NameTable keys;
};

struct Parsed {
    std::vector<Line> lines;
    std::vector<SectionSpan> sections;
    // Each section name -> its first span in `sections`.
    NameTable sectionAt;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimView(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool hasHighByte(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

// The charset of a line. The original's files are cp1252 and stay so: a line
// cp1252 holds is written in cp1252. A line it cannot hold (a folder named
// "Łódź" or "Ørsted—Ω" in a path value) is written whole in UTF-8, with no
// mark, so that the file stays readable line by line for every other reader.
//
// A line reads as UTF-8 when it is valid UTF-8, holds at least one multi-byte
// sequence and none that begins with the bytes of "Ö", "Ü" or "ß"; any other
// line reads as cp1252. Read as cp1252, a multi-byte sequence is one of
// "ÂÃÄ...ß" or "àá...ô" followed at once by one to three of the signs
// €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡...¿: no word of a German or Western text, and
// exactly what a UTF-8 text shown as cp1252 looks like ("Ã¼", "Ã©"). The
// exception is a German text with "Ö", "Ü" or "ß" before a quote, a dash or a
// sign ("Maß“", "Strauß’", "Ö»"); as UTF-8 those bytes would be Hebrew
// points, Syriac or NKo, which no name here holds, so they stay cp1252.
//
// Every text written here reads back as it was: a text whose cp1252 bytes
// would read as UTF-8 ("Ä±", mojibake typed on purpose) goes out as UTF-8
// too. Only a text cp1252 cannot hold that itself holds those Hebrew,
// Syriac or NKo characters cannot be written faithfully; it reads back as
// cp1252.
namespace {
bool readsAsUtf8(std::string_view bytes) {
    if (!hasHighByte(bytes) || !cp::isValidUtf8(bytes)) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0xD6 || b == 0xDC || b == 0xDF) return false;
    }
    return true;
}
}  // namespace

std::string lineFromDisk(std::string_view bytes) {
    if (readsAsUtf8(bytes)) return std::string(bytes);
    return cp::toUtf8(bytes, kAnsi);
}

std::string lineToDisk(std::string_view utf8) {
    // A line break inside a name or value would make a line of its own.
    std::string clean(utf8);
    for (char& ch : clean)
        if (ch == '\r' || ch == '\n') ch = ' ';
    std::string ansi = cp::fromUtf8(clean, kAnsi);
    // Not UTF-8 inside (bytes of some other source): as cp1252, as ever.
    if (!cp::isValidUtf8(clean)) return ansi;
    if (!readsAsUtf8(ansi) && cp::toUtf8(ansi, kAnsi) == clean) return ansi;
    return clean;
}

std::string textToDisk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t end = utf8.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = utf8.size();
        out += lineToDisk(utf8.substr(pos, end - pos));
        pos = end;
        while (pos < utf8.size() && (utf8[pos] == '\r' || utf8[pos] == '\n')) out += utf8[pos++];
    }
    return out;
}

namespace {

void classify(Line& line) {
    const std::string text = lineFromDisk(line.raw);
    const std::string_view t = trimView(text);
    line.kind = LineKind::Other;
    line.name.clear();
    line.value.clear();
    if (t.empty() || t.front() == ';') return;
    if (t.front() == '[') {
        const std::size_t close = t.rfind(']');
        const std::string_view inner = close == std::string_view::npos || close == 0 ? t.substr(1)
                                                                                     : t.substr(1, close - 1);
        line.kind = LineKind::Section;
        line.name = std::string(trimView(inner));
        return;
    }
    line.kind = LineKind::Entry;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        line.name = std::string(t);
        return;
    }
    line.name = std::string(trimView(t.substr(0, eq)));
    line.value = std::string(trimView(t.substr(eq + 1)));
}

bool addSection(Parsed& p, std::size_t at) {
    const std::string& name = p.sections[at].name;
    return p.sectionAt.addFirst(nameHash(name), at,
                                [&](std::size_t other) { return fs::equalNoCase(p.sections[other].name, name); });
}

void addKey(Parsed& p, SectionSpan& s, std::size_t line) {
    const std::string& name = p.lines[line].name;
    s.keys.addFirst(nameHash(name), line,
                    [&](std::size_t other) { return fs::equalNoCase(p.lines[other].name, name); });
}

void buildIndex(Parsed& p) {
    p.sections.clear();
    p.sectionAt = NameTable();
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        const Line& l = p.lines[i];
        if (l.kind == LineKind::Section) {
            if (!p.sections.empty()) p.sections.back().end = i;
            p.sections.push_back(SectionSpan{l.name, i, p.lines.size(), {}});
        }
    }
    p.sectionAt.reserve(p.sections.size());
    // Only the first section of a name counts, and in it only the first key of a name.
    for (std::size_t si = 0; si < p.sections.size(); ++si) {
        if (!addSection(p, si)) continue;
        SectionSpan& s = p.sections[si];
        std::size_t entries = 0;
        for (std::size_t i = s.header + 1; i < s.end; ++i)
            if (p.lines[i].kind == LineKind::Entry && !p.lines[i].name.empty()) ++entries;
        s.keys.reserve(entries);
        for (std::size_t i = s.header + 1; i < s.end; ++i)
            if (p.lines[i].kind == LineKind::Entry && !p.lines[i].name.empty()) addKey(p, s, i);
    }
}

std::shared_ptr<Parsed> parse(std::string_view bytes) {
    auto p = std::make_shared<Parsed>();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t nl = bytes.find('\n', pos);
        Line line;
        if (nl == std::string_view::npos) {
            line.raw.assign(bytes.substr(pos));
            pos = bytes.size();
        } else {
            std::size_t end = nl;
            line.eol = "\n";
            if (end > pos && bytes[end - 1] == '\r') {
                --end;
                line.eol = "\r\n";
            }
            line.raw.assign(bytes.substr(pos, end - pos));
            pos = nl + 1;
        }
        classify(line);
        p->lines.push_back(std::move(line));
    }
    buildIndex(*p);
    return p;
}

// The position in `sections` of the first section of the name; kNone when none.
std::size_t sectionIndex(const Parsed& p, std::string_view name) {
    return p.sectionAt.find(nameHash(name),
                            [&](std::size_t other) { return fs::equalNoCase(p.sections[other].name, name); });
}

const SectionSpan* findSection(const Parsed& p, std::string_view name) {
    const std::size_t at = sectionIndex(p, name);
    return at == kNone ? nullptr : &p.sections[at];
}

const Line* findEntry(const Parsed& p, std::string_view section, std::string_view key) {
    const SectionSpan* s = findSection(p, section);
    if (!s) return nullptr;
    const std::size_t at = s->keys.find(nameHash(key),
                                        [&](std::size_t other) { return fs::equalNoCase(p.lines[other].name, key); });
    return at == kNone ? nullptr : &p.lines[at];
}

// One pair of matching surrounding quotes removed, as the read call does.
std::string unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// What a caller's buffer of `bufferSize` bytes (one kept for the terminator) receives.
std::string cutToBuffer(std::string_view text, std::size_t bufferSize) {
    if (bufferSize == 0) return std::string();
    return cp::utf8Left(text, bufferSize - 1);
}

// ---- cache of parsed files ----

struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return s;
}

struct CacheEntry {
    FileStamp stamp;
    std::shared_ptr<const Parsed> parsed;
};

struct ProfileCache {
    std::mutex mutex;
    std::unordered_map<std::string, CacheEntry> entries;
};

ProfileCache& cache() {
    static ProfileCache c;
    return c;
}

constexpr std::size_t kCacheLimit = 256;

// The file as it exists on disk (found without regard to case).
std::string diskPath(const Path& file) {
    const std::string& given = file.native();
    if (given.find('\\') == std::string::npos) {
        struct stat st;
        if (::stat(given.c_str(), &st) == 0) return given;
    }
    return fs::resolvePath(given).native();
}

const Parsed& emptyParsed() {
    static const Parsed empty;
    return empty;
}

// How often a read is tried again while the file changes under it.
constexpr int kSteadyReadAttempts = 20;

// The parsed file for reading; an empty one when the file is missing or unreadable.
std::shared_ptr<const Parsed> load(const Path& file) {
    std::string path = file.native();
    struct stat st;
    // The common case costs one stat: the name is exact.
    if (path.find('\\') != std::string::npos || ::stat(path.c_str(), &st) != 0) {
        path = fs::resolvePath(file).native();
        if (path.empty() || ::stat(path.c_str(), &st) != 0)
            return std::shared_ptr<const Parsed>(std::shared_ptr<const Parsed>(), &emptyParsed());
    }
    if (!S_ISREG(st.st_mode)) return std::shared_ptr<const Parsed>(std::shared_ptr<const Parsed>(), &emptyParsed());
    const FileStamp stamp = stampOf(st);
    {
        auto& c = cache();
        std::lock_guard lock(c.mutex);
        const auto it = c.entries.find(path);
        if (it != c.entries.end() && it->second.stamp == stamp) return it->second.parsed;
    }
    // Another program may cut or rewrite the file in place while it is
    // read (a backup restored, a sync tool): the kernel then hands out a
    // torn mix of both. A read counts only when the file's stamp is the
    // same after it as before and every byte was read; else it is read
    // again, and a file that never holds still reads as missing.
    std::string bytes;
    struct stat fst;
    bool ok = false;
    for (int attempt = 0; attempt < kSteadyReadAttempts && !ok; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::shared_ptr<const Parsed>(std::shared_ptr<const Parsed>(), &emptyParsed());
        bytes.clear();
        bool read = ::fstat(fd, &fst) == 0;
        char buf[65536];
        while (read) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) read = false;
            if (n <= 0) break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
        struct stat after;
        ok = read && ::fstat(fd, &after) == 0 && stampOf(after) == stampOf(fst) &&
             bytes.size() == static_cast<std::size_t>(fst.st_size);
        ::close(fd);
    }
    if (!ok) return std::shared_ptr<const Parsed>(std::shared_ptr<const Parsed>(), &emptyParsed());
    std::shared_ptr<const Parsed> parsed = parse(bytes);
    // Cache under the stamp of what was actually read; a file that changed
    // meanwhile simply misses next time.
    if (ok) {
        auto& c = cache();
        std::lock_guard lock(c.mutex);
        if (c.entries.size() >= kCacheLimit) c.entries.clear();
        c.entries[path] = CacheEntry{stampOf(fst), parsed};
    }
    return parsed;
}

void forget(const std::string& path) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.entries.erase(path);
}

// ---- writing ----

std::string serialize(const Parsed& p) {
    std::string out;
    std::size_t total = 0;
    for (const Line& l : p.lines) total += l.raw.size() + l.eol.size();
    out.reserve(total);
    for (const Line& l : p.lines) {
        out += l.raw;
        out += l.eol;
    }
    return out;
}

std::string lineEndOf(const Parsed& p) {
    for (const Line& l : p.lines)
        if (!l.eol.empty()) return l.eol;
    return "\r\n";
}

Line makeLine(std::string raw, const std::string& eol) {
    Line l;
    l.raw = std::move(raw);
    l.eol = eol;
    classify(l);
    return l;
}

// Runs `change` on the file's lines under an exclusive lock on the file, and
// writes the result atomically when it answers true. Other processes doing
// the same wait for the lock; whoever finds the file replaced meanwhile
// starts over on the new one, so no change is lost.
template <class Change>
bool modify(const Path& file, bool createIfMissing, Change change) {
    const std::string path = diskPath(file);
    if (path.empty()) return false;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        bool created = false;
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            if (!createIfMissing) return true;
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST) continue;
            created = fd >= 0;
        }
        if (fd < 0) return false;
        int rc;
        do rc = ::flock(fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        struct stat held, now;
        if (rc != 0 || ::fstat(fd, &held) != 0) {
            ::close(fd);
            return false;
        }
        if (::stat(path.c_str(), &now) != 0 || now.st_ino != held.st_ino || now.st_dev != held.st_dev) {
            ::close(fd);  // replaced or removed while we waited
            continue;
        }
        if (!S_ISREG(held.st_mode)) {
            ::close(fd);
            return false;
        }
        std::string bytes;
        char buf[65536];
        off_t off = 0;
        bool ok = true;
        for (;;) {
            const ssize_t n = ::pread(fd, buf, sizeof buf, off);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            bytes.append(buf, static_cast<std::size_t>(n));
            off += n;
        }
        bool result = ok;
        if (ok) {
            std::shared_ptr<Parsed> p = parse(bytes);
            // No sync per key: settings are written key by key, often dozens in a
            // row; the rename alone keeps the file whole for every reader.
            if (change(*p)) result = fs::writeFileAtomic(path, serialize(*p), false);
        }
        if (!result && created) ::unlink(path.c_str());
        forget(path);
        ::close(fd);
        return result;
    }
    return false;
}

}  // namespace

namespace {

std::string stringIn(const Parsed& p, std::string_view section, std::string_view key, std::string_view def,
                     std::size_t bufferSize) {
    if (const Line* l = findEntry(p, section, key)) return cutToBuffer(unquote(l->value), bufferSize);
    std::string_view d = def;
    while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.remove_suffix(1);
    return cutToBuffer(d, bufferSize);
}

int intIn(const Parsed& p, std::string_view section, std::string_view key, int def) {
    const Line* l = findEntry(p, section, key);
    if (!l) return def;
    const std::string v = unquote(l->value);
    if (v.empty()) return def;
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    unsigned base = 10;
    if (i + 1 < v.size() && v[i] == '0' && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    unsigned long long n = 0;
    for (; i < v.size(); ++i) {
        const char c = v[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        n = (n * base + d) & 0xFFFFFFFFull;  // wraps like the 32-bit original
    }
    const auto u = static_cast<unsigned>(n);
    return negative ? static_cast<int>(0u - u) : static_cast<int>(u);
}

}  // namespace

std::string getString(const Path& file, std::string_view section, std::string_view key, std::string_view def,
                      std::size_t bufferSize) {
    return stringIn(*load(file), section, key, def, bufferSize);
}

int getInt(const Path& file, std::string_view section, std::string_view key, int def) {
    return intIn(*load(file), section, key, def);
}

Snapshot::Snapshot(const Path& file) : parsed_(load(file)) {}

std::string Snapshot::getString(std::string_view section, std::string_view key, std::string_view def,
                                std::size_t bufferSize) const {
    return stringIn(*static_cast<const Parsed*>(parsed_.get()), section, key, def, bufferSize);
}

int Snapshot::getInt(std::string_view section, std::string_view key, int def) const {
    return intIn(*static_cast<const Parsed*>(parsed_.get()), section, key, def);
}

bool Snapshot::hasSection(std::string_view section) const {
    return findSection(*static_cast<const Parsed*>(parsed_.get()), section) != nullptr;
}

bool Snapshot::hasKey(std::string_view section, std::string_view key) const {
    return findEntry(*static_cast<const Parsed*>(parsed_.get()), section, key) != nullptr;
}

namespace {

// One key=value written into parsed lines, as one writeString does on disk.
// Sections and index stay current: cheaply where the line goes to the end
// of the file (every write of a file written from the start), else by
// indexing anew.
void applyWrite(Parsed& p, std::string_view section, std::string_view key, std::string_view value,
                bool ansiOnly = false) {
    const auto lineToDisk = [ansiOnly](std::string_view utf8) {
        if (!ansiOnly) return profile::lineToDisk(utf8);
        std::string clean(utf8);
        for (char& ch : clean)
            if (ch == '\r' || ch == '\n') ch = ' ';
        return cp::fromUtf8(clean, kAnsi);
    };
    const std::string eol = lineEndOf(p);
    std::string keyText(trimView(key));
    if (const Line* existing = findEntry(p, section, key)) {
        // Same name before "=": the line keeps its place in the index.
        const auto idx = static_cast<std::size_t>(existing - p.lines.data());
        Line& l = p.lines[idx];
        l.raw = lineToDisk(l.name + "=" + std::string(value));
        classify(l);
        return;
    }
    const Line entry = makeLine(lineToDisk(keyText + "=" + std::string(value)), eol);
    const bool plainEntry = entry.kind == LineKind::Entry && !entry.name.empty();
    if (const std::size_t si = sectionIndex(p, section); si != kNone) {
        SectionSpan& s = p.sections[si];
        // After the section's last entry (trailing comments and blank lines stay behind it).
        std::size_t after = s.header;
        for (std::size_t i = s.end; i > s.header + 1; --i)
            if (p.lines[i - 1].kind == LineKind::Entry) {
                after = i - 1;
                break;
            }
        if (p.lines[after].eol.empty()) p.lines[after].eol = eol;
        const std::size_t at = after + 1;
        const bool atEnd = at == p.lines.size();
        p.lines.insert(p.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        if (atEnd && plainEntry) {
            // Only the last section ends at the file's end.
            s.end = p.lines.size();
            addKey(p, s, at);
        } else {
            buildIndex(p);
        }
        return;
    }
    if (!p.lines.empty() && p.lines.back().eol.empty()) p.lines.back().eol = eol;
    Line header = makeLine(lineToDisk("[" + std::string(trimView(section)) + "]"), eol);
    const bool newName = header.kind == LineKind::Section && findSection(p, header.name) == nullptr;
    const std::string name = header.name;
    const std::size_t headerAt = p.lines.size();
    p.lines.push_back(std::move(header));
    p.lines.push_back(entry);
    if (newName && plainEntry) {
        if (!p.sections.empty()) p.sections.back().end = headerAt;
        p.sections.push_back(SectionSpan{name, headerAt, p.lines.size(), {}});
        addSection(p, p.sections.size() - 1);
        addKey(p, p.sections.back(), headerAt + 1);
    } else {
        buildIndex(p);
    }
}

}  // namespace

bool writeString(const Path& file, std::string_view section, std::string_view key, std::string_view value) {
    if (trimView(section).empty() || trimView(key).empty()) return false;
    return modify(file, true, [&](Parsed& p) {
        applyWrite(p, section, key, value);
        return true;
    });
}

namespace {
bool writeEntries(const Path& file, const std::vector<Entry>& entries, bool ansiOnly, bool fresh) {
    bool refused = false;
    std::size_t valid = 0;
    for (const Entry& e : entries) {
        if (trimView(e.section).empty() || trimView(e.key).empty())
            refused = true;
        else
            ++valid;
    }
    // Nothing to write: as many refused single writes, the file stays
    // untouched (a file made anew holds nothing then).
    if (valid == 0 && !fresh) return !refused;
    const bool written = modify(file, true, [&](Parsed& p) {
        if (fresh) p = *parse({});
        for (const Entry& e : entries)
            if (!trimView(e.section).empty() && !trimView(e.key).empty())
                applyWrite(p, e.section, e.key, e.value, ansiOnly);
        return true;
    });
    return written && !refused;
}
}  // namespace

bool writeStrings(const Path& file, const std::vector<Entry>& entries, bool ansiOnly) {
    return writeEntries(file, entries, ansiOnly, false);
}

bool replaceStrings(const Path& file, const std::vector<Entry>& entries, bool ansiOnly) {
    return writeEntries(file, entries, ansiOnly, true);
}

bool deleteKey(const Path& file, std::string_view section, std::string_view key) {
    return modify(file, false, [&](Parsed& p) {
        const Line* existing = findEntry(p, section, key);
        if (!existing) return false;
        const auto idx = existing - p.lines.data();
        p.lines.erase(p.lines.begin() + idx);
        return true;
    });
}

bool deleteSection(const Path& file, std::string_view section) {
    return modify(file, false, [&](Parsed& p) {
        const SectionSpan* s = findSection(p, section);
        if (!s) return false;
        p.lines.erase(p.lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                      p.lines.begin() + static_cast<std::ptrdiff_t>(s->end));
        return true;
    });
}

std::vector<std::string> sections(const Path& file) {
    const auto p = load(file);
    std::vector<std::string> out;
    for (const SectionSpan& s : p->sections) out.push_back(s.name);
    return out;
}

std::vector<std::string> keys(const Path& file, std::string_view section) {
    std::vector<std::string> out;
    for (auto& kv : profile::section(file, section)) out.push_back(std::move(kv.first));
    return out;
}

std::vector<std::pair<std::string, std::string>> section(const Path& file, std::string_view name) {
    const auto p = load(file);
    std::vector<std::pair<std::string, std::string>> out;
    const SectionSpan* s = findSection(*p, name);
    if (!s) return out;
    for (std::size_t i = s->header + 1; i < s->end; ++i) {
        const Line& l = p->lines[i];
        if (l.kind == LineKind::Entry && !l.name.empty()) out.emplace_back(l.name, unquote(l.value));
    }
    return out;
}

void clearCache() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.entries.clear();
}

}  // namespace tamo::profile
