#pragma once
// The profile (INI file) functions with the behaviour programs written for
// Windows expect: names compare without regard to case, values come back
// trimmed and without one pair of surrounding quotes, a missing file reads
// as empty, a write changes only its own line. Files are cp1252 on disk
// (a line cp1252 cannot hold is UTF-8, see lineToDisk), texts are UTF-8 here. Paths may use backslashes and any letter case.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamo::profile {

using Path = std::filesystem::path;

// The value, or `def` (trailing blanks removed) when the section or key is
// missing. At most bufferSize - 1 characters come back, as a caller's
// buffer of that size would hold.
std::string getString(const Path& file, std::string_view section, std::string_view key, std::string_view def,
                      std::size_t bufferSize = 512);

// The value's leading integer (sign, decimal or 0x hex); `def` when the key
// is missing or its value empty; 0 when the value does not begin with a number.
int getInt(const Path& file, std::string_view section, std::string_view key, int def);

// Writes key=value, creating file and section as needed.
[[nodiscard]] bool writeString(const Path& file, std::string_view section, std::string_view key,
                               std::string_view value);

// One key=value of a batch (writeStrings).
struct Entry {
    std::string section;
    std::string key;
    std::string value;
};

// Writes the entries in their order with one read and one replacement of the
// file: it ends byte for byte as the same writeString calls one after the
// other would leave it. False when an entry was refused (blank section or
// key; the others are written) or the file could not be written.
// `ansiOnly` for files of outside programs that read cp1252 alone: a
// character cp1252 lacks becomes "?" there, never a line in UTF-8.
[[nodiscard]] bool writeStrings(const Path& file, const std::vector<Entry>& entries, bool ansiOnly = false);
// As writeStrings, but the file holds these entries alone afterwards: for a
// file another program reads as one answer (made anew and put in place
// whole; a failure is noted for the file itself).
[[nodiscard]] bool replaceStrings(const Path& file, const std::vector<Entry>& entries, bool ansiOnly = false);

// Removes one key / a whole section (true also when there was nothing to remove).
[[nodiscard]] bool deleteKey(const Path& file, std::string_view section, std::string_view key);
[[nodiscard]] bool deleteSection(const Path& file, std::string_view section);

// Names of all sections, in file order.
std::vector<std::string> sections(const Path& file);
// Names of the keys of a section, in file order.
std::vector<std::string> keys(const Path& file, std::string_view section);
// The whole section as (key, value) pairs, in file order, values as getString gives them.
std::vector<std::pair<std::string, std::string>> section(const Path& file, std::string_view section);

// One reading of a file, held: every value as the file was when the reading
// was taken, with the rules of getString / getInt, whatever other processes
// do to the file afterwards. A reader of thousands of values looks at the
// file once, and never mixes two versions of a file rewritten meanwhile. A
// missing or unreadable file reads as empty.
class Snapshot {
public:
    explicit Snapshot(const Path& file);
    std::string getString(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t bufferSize = 512) const;
    int getInt(std::string_view section, std::string_view key, int def) const;
    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;

private:
    std::shared_ptr<const void> parsed_;
};

// One line of an INI file as it goes to disk and as it comes back: cp1252
// where cp1252 holds the line, else UTF-8 (the rule is written down in
// profile.cpp). For writers of INI-style files of their own (exchange and
// start-up files), so that their lines read back here as written.
std::string lineToDisk(std::string_view utf8);
std::string lineFromDisk(std::string_view bytes);
// A whole text of lines, each line by the rule above; the line ends stay.
std::string textToDisk(std::string_view utf8);

// Drops the cache of parsed files (tests; the cache checks files on every read).
void clearCache();

}  // namespace tamo::profile
