/*
 * Reads and writes INI files by passing each call, with the path settled in the constructor, to
 * the profile functions. An object made with an empty path keeps it empty, and its writers and
 * deleters then do nothing. WRITEINT goes through WRITESTRING, and GETSECTION through GETENTRIES
 * and GETSTRING, so a subclass that overrides one of these changes both. Lists of names are cut to
 * what a 2048-byte buffer could carry.
 */
#include "common/zebinifile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::common {

namespace {
constexpr std::size_t kZebIniBuffer = 2048;

// A list of names as the 2048-byte buffer would hold it: whole names while
// they fit with their zero bytes and the closing zero; an empty name ends it.
std::vector<std::string> zebIniCutList(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    // Starts at 1 for the closing zero. Names of 9 characters take 10 bytes each, so 204 of them
    // fit (2041 bytes) and the next would need 2051.
    std::size_t used = 1;
    for (const auto& n : names) {
        // Stops instead of skipping, so shorter names after one that does not fit are left out
        // too.
        if (n.empty() || used + n.size() + 1 > kZebIniBuffer) break;
        used += n.size() + 1;
        out.push_back(n);
    }
    return out;
}
}  // namespace

std::string zebWindowsDirectory() {
    std::filesystem::path base;
    // A variable that is set but empty counts as not set.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::filesystem::path(h) / ".config";
    else
        base = tamo::fs::exchangeFolder();
    const auto dir = base / "tamocad" / "windows";
    std::error_code ec;
    // With the error code a failed creation does not throw; the path is returned all the same.
    std::filesystem::create_directories(dir, ec);  // callers expect the folder to be there
    return dir.string();
}

// The block must end with an empty text, since no length is passed: "a", zero, "b", zero, zero
// gives two texts.
std::vector<std::string> ZEBGETSTRINGARRAYINPSZ(const char* block) {
    std::vector<std::string> out;
    if (!block) return out;
    for (;;) {
        std::string s = ZEBGETSTRINGINPSZ(block);
        if (s.empty()) break;
        // Steps over the text and its zero byte, and must come before the move below, which may
        // empty s.
        block += s.size() + 1;
        out.push_back(std::move(s));
    }
    return out;
}

std::string ZEBGETSTRINGINPSZ(const char* text) { return text ? std::string(text) : std::string(); }

ZEBINIFILE::ZEBINIFILE(const std::string& path) {
    if (path.empty()) return;
    const std::string p = tamo::fs::normalizeSeparators(path);
    // Only a bare name goes to the Windows directory: "a.ini" does, while "/a.ini" stays where it
    // is.
    path_ = tamo::fs::folderOf(p).empty() && (p.empty() || p[0] != '/') ? zebWindowsDirectory() + "/" + p : p;
}

std::string ZEBINIFILE::GETSTRING(const std::string& section, const std::string& entry, const std::string& def) {
    return common::rtrimSpaces(tamo::profile::getString(path_, section, entry, def, kZebIniBuffer));
}

// The casts keep the bits: a default of 4294967295 goes in as -1, and an answer of -1 comes out as
// 4294967295.
uint32_t ZEBINIFILE::GETINT(const std::string& section, const std::string& entry, uint32_t def) {
    return static_cast<uint32_t>(tamo::profile::getInt(path_, section, entry, static_cast<int>(def)));
}

ZEBINIFILE& ZEBINIFILE::WRITESTRING(const std::string& section, const std::string& entry, const std::string& value) {
    // The stores' chained writers have no answer (as the base store's); a
    // caller that must know reads the value back.
    if (!path_.empty()) (void)tamo::profile::writeString(path_, section, entry, value);
    return *this;
}

ZEBINIFILE& ZEBINIFILE::WRITEINT(const std::string& section, const std::string& entry, long number) {
    return WRITESTRING(section, entry, std::to_string(number));
}

ZEBINIFILE& ZEBINIFILE::DELETEENTRY(const std::string& section, const std::string& entry) {
    if (!path_.empty()) (void)tamo::profile::deleteKey(path_, section, entry);  // chained, as WRITESTRING
    return *this;
}

ZEBINIFILE& ZEBINIFILE::DELETESECTION(const std::string& section) {
    if (!path_.empty()) (void)tamo::profile::deleteSection(path_, section);  // chained, as WRITESTRING
    return *this;
}

std::vector<std::string> ZEBINIFILE::GETENTRIES(const std::string& section) {
    return zebIniCutList(tamo::profile::keys(path_, section));
}

std::vector<std::string> ZEBINIFILE::GETSECTIONS() { return zebIniCutList(tamo::profile::sections(path_)); }

std::vector<std::pair<std::string, std::string>> ZEBINIFILE::GETSECTION(const std::string& section) {
    std::vector<std::pair<std::string, std::string>> out;
    // Values are looked up one by one, so a write by someone else in between can show in the later
    // ones.
    for (const auto& name : GETENTRIES(section)) out.emplace_back(name, GETSTRING(section, name));
    return out;
}

std::string ZEBINIFILE::FILENAME() const { return tamo::fs::fileNameOf(path_); }

ZEBWININIFILE::ZEBWININIFILE() : ZEBINIFILE(zebWindowsDirectory() + "/WIN.INI") {}

}  // namespace tamo::common
