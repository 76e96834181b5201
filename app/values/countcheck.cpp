/*
 * Checks the length a file states for a list against what the file holds. CHECKCOUNT first limits
 * the count by the file's size and then looks the entries up one by one until one is absent;
 * COUNTEDENTRIES adds a message for the user. LINEBOUNDCOUNT only counts lines, for lists that may
 * have gaps.
 */
#include "app/values/countcheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/values/settingslinks.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"

namespace tamo::app {

namespace {

std::string describe(const COUNTEDENTRY& e) {
    return e.key.empty() ? "[" + e.section + "]" : "[" + e.section + "] " + e.key;
}

// The fewest bytes an entry named like `e` takes in the file: "[name]" or
// "name" on a line of its own.
long long leastBytes(const COUNTEDENTRY& e) {
    // "[EDGE_3]" takes 8 bytes and its line end 1, together 9; the key "EDGE_2" takes 7. The
    // result is at least 2, so it can be used as a divisor.
    const std::size_t name = e.key.empty() ? e.section.size() + 2 : e.key.size();
    return static_cast<long long>(std::max<std::size_t>(name, 1)) + 1;
}

// Which sections and keys the file holds, names folded; each section's keys
// are looked up once.
class Presence {
public:
    // Reads the file's names when first asked and keeps them, so later changes to the file are not
    // seen. Each object serves one check.
    explicit Presence(std::string file) : file_(std::move(file)) {}

    bool has(const COUNTEDENTRY& e) {
        if (e.key.empty()) return sections().count(fs::foldCase(e.section)) != 0;
        const std::string folded = fs::foldCase(e.section);
        auto it = keys_.find(folded);
        if (it == keys_.end()) {
            std::set<std::string> names;
            for (const std::string& k : profile::keys(file_, e.section)) names.insert(fs::foldCase(k));
            // A section without keys is kept as an empty set too, so it is not read again for the
            // next entry.
            it = keys_.emplace(folded, std::move(names)).first;
        }
        return it->second.count(fs::foldCase(e.key)) != 0;
    }

private:
    const std::set<std::string>& sections() {
        if (!sectionsRead_) {
            for (const std::string& s : profile::sections(file_)) sections_.insert(fs::foldCase(s));
            sectionsRead_ = true;
        }
        return sections_;
    }

    std::string file_;
    bool sectionsRead_ = false;
    std::set<std::string> sections_;
    std::map<std::string, std::set<std::string>> keys_;
};

// A missing path, a folder or a read error gives 0, which makes the bound 0 and the first entry
// the missing one.
long long fileSize(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path path = fs::resolvePath(file);
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return 0;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<long long>(size);
}

}  // namespace

COUNTCHECK CHECKCOUNT(const std::string& file, long long stated, const COUNTEDENTRYOF& entry) {
    COUNTCHECK check;
    // Leaves missing empty, so a stated 0 or -1 brings no message.
    if (stated <= 0) return check;
    // What the file can hold at most: each entry takes at least its name on a line.
    const long long bound = fileSize(file) / leastBytes(entry(1));
    // A file of 900 bytes with entries like "[EDGE_1]" can hold 900 / 9 = 100, so a stated 1000000
    // costs at most 100 lookups.
    const long long limit = std::min(stated, bound);
    Presence present(file);
    while (check.count < limit && present.has(entry(check.count + 1))) ++check.count;
    // With 5 stated and only EDGE_1 to EDGE_3 present, count is 3 and missing is "[EDGE_4]".
    if (check.count < stated) check.missing = describe(entry(check.count + 1));
    return check;
}

int COUNTEDENTRIES(const std::string& file, long long stated, const COUNTEDENTRYOF& entry,
                   std::string_view incomplete) {
    const COUNTCHECK check = CHECKCOUNT(file, stated, entry);
    // An empty text means the list is complete; the count is returned either way, so the caller
    // can still read the entries before the gap.
    if (!check.missing.empty()) {
        const std::string first = incomplete.empty() ? std::string(kListIncomplete) : std::string(incomplete);
        SettingsLinks& links = settingsLinks();
        links.showMessage(links.translateIn(first) + "\r\n" + file + ": " + check.missing,
                          links.translateIn("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
    }
    return check.count;
}

int LINEBOUNDCOUNT(const std::string& file, long long stated) {
    if (stated <= 0) return 0;
    std::error_code ec;
    const std::filesystem::path path = fs::resolvePath(file);
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return 0;
    std::ifstream in(path, std::ios::binary);
    // Reading stops at the stated count, so a long file is not read to its end. With 10 stated and
    // 4 lines the result is 4; a last line without a line end counts too.
    long long lines = 0;
    std::string line;
    while (lines < stated && std::getline(in, line)) ++lines;
    return static_cast<int>(std::min<long long>(lines, stated));
}

}  // namespace tamo::app
