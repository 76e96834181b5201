#include "common/oxzip.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_map>

#include "platform/zip/zipdll.h"

namespace tamo::common {

namespace {

std::string zipBackslashed(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::string zipSlashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Entry names in archive order, "\" as separator; none when the directory
// could not be read to its end: an archive read in part would be taken as
// the whole of it.
std::vector<std::string> zipEntryNames(ZEBZIPFILE& archive) {
    std::vector<std::string> names;
    if (archive.CONTENTSREAD() != 0) return names;
    for (const Value& v : archive.CONTENTS().CONTENTS())
        if (auto entry = v.objectAs<ZEBZIPDIRENTRY>()) names.push_back(zipBackslashed(entry->FILENAME()));
    return names;
}

// The name a job asks for an entry by. Entry names and name buffers hold
// 255 bytes: a name that fills them may have been cut from a longer stored
// name, so it is asked for by its first 254 bytes and a wildcard.
std::string zipJobName(const std::string& name) {
    if (name.size() < tamo::zip::kNameBufferSize - 1) return name;
    // Appended in place: the optimiser warns of a bound it cannot see when
    // the cut name is moved out of a concatenation.
    std::string asked(name, 0, tamo::zip::kNameBufferSize - 2);
    asked.push_back('*');
    return asked;
}

// Extracts the named entries flat into an existing target folder, in jobs of
// at most as many names as one job record holds. A missing target would
// make the job fall back to the current folder, so it is not started. TRUE
// when every job extracted as many files as it named. A job stopped at the
// size limits ends the extraction.
bool zipExtractNames(ZEBZIPFILE& archive, const std::vector<std::string>& names, const std::string& target,
                     bool* tooLarge = nullptr) {
    if (names.empty() || !ZEBISDIR(target)) return false;
    bool ok = true;
    for (std::size_t i = 0; i < names.size(); i += tamo::zip::kMaxNames) {
        std::size_t end = std::min(names.size(), i + tamo::zip::kMaxNames);
        std::vector<std::string> job;
        for (std::size_t k = i; k < end; ++k) job.push_back(zipJobName(names[k]));
        archive.FILESARG(ZEBARRAY::fromTexts(job));
        archive.EXTRACTDIR(Value(target));
        ok = archive.EXTRACT() && archive.FILESOPERATED() >= job.size() && ok;
        if (archive.TOOLARGE()) {
            if (tooLarge) *tooLarge = true;
            return false;
        }
    }
    return ok;
}

// An entry name that may decide a folder: not absolute, no drive, no "..".
bool zipSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// How many leading characters of a packed folder's path the archive leaves
// out: the drive ("C:\") or the root "/".
std::size_t zipStrippedPrefix(const std::string& source) {
    if (source.size() >= 3 && std::isalpha(static_cast<unsigned char>(source[0])) && source[1] == ':' &&
        (source[2] == '\\' || source[2] == '/'))
        return 3;
    if (!source.empty() && (source[0] == '/' || source[0] == '\\')) return 1;
    return 0;
}

bool zipStaysBelow(const std::filesystem::path& root, const std::filesystem::path& path) {
    std::error_code ec;
    auto r = std::filesystem::weakly_canonical(root, ec);
    if (ec) return false;
    auto p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    auto ri = r.begin(), pi = p.begin();
    for (; ri != r.end(); ++ri, ++pi) {
        if (ri->empty() && std::next(ri) == r.end()) break;  // trailing separator of the root
        if (pi == p.end() || *ri != *pi) return false;
    }
    return true;
}

}  // namespace

bool OXZIP(ZEBZIPOWNER* owner, const std::string& archive, const std::vector<std::string>& files, bool storeFolders,
           bool recurse) {
    ZEBZIPFILE zip(archive, owner);
    zip.VERBOSE(Value(false));
    if (storeFolders) zip.ADDOPTIONS.DIRNAMES = true;
    if (recurse) zip.ADDOPTIONS.RECURSEDIRS = true;
    zip.FILESARG(ZEBARRAY::fromTexts(files));
    return zip.ADD();
}

std::vector<std::string> OXUNZIP(ZEBZIPOWNER* owner, const std::string& archive, const std::string& target,
                                 bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    ZEBZIPFILE zip(archive, owner);
    zip.VERBOSE(Value(false));
    std::vector<std::string> names = zipEntryNames(zip);
    zipExtractNames(zip, names, target, tooLarge);
    return names;
}

std::string OXZIPREFUSEDENTRY(const std::string& archive) {
    const ZEBZIPFILE zip(archive);
    return zip.CONTENTSREAD() != 0 ? zipBackslashed(zip.STOPPEDAT()) : std::string();
}

std::vector<std::string> OXUNZIPFILE(ZEBZIPOWNER* owner, const std::string& archive, const std::string& target,
                                     const std::string& entry, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    ZEBZIPFILE zip(archive, owner);
    zip.VERBOSE(Value(false));
    std::vector<std::string> names = zipEntryNames(zip);
    if (!entry.empty() && !names.empty()) zipExtractNames(zip, {entry}, target, tooLarge);
    return names;
}

std::string OXZIPSTOREDFOLDER(const std::string& folder) {
    return zipBackslashed(folder.substr(std::min(zipStrippedPrefix(folder), folder.size())));
}

OYZIP::OYZIP(ZEBZIPOWNER* owner, const std::string& archive)
    : _XOZIPOWNER(owner), _XCZIPFILE(archive), _XOZIPFILE(archive, owner) {
    _XOZIPFILE.VERBOSE(Value(false));
}

std::vector<std::string> OYZIP::UNZIP(const std::string& target) {
    std::vector<std::string> names = zipEntryNames(_XOZIPFILE);
    zipExtractNames(_XOZIPFILE, names, target);
    return names;
}

bool OYZIP::UNZIPFILE(const std::string& entry, const std::string& target) {
    if (entry.empty()) return false;
    return zipExtractNames(_XOZIPFILE, {entry}, target);
}

bool OYZIP::UNZIPDIR(const std::string& source, const std::string& target, bool skipRoot) {
    const std::string root = zipSlashed(target);
    const std::size_t prefix = zipStrippedPrefix(source);
    const std::size_t offset = source.size() > prefix ? source.size() - prefix : 0;
    // Re-reading the directory tells whether the archive is whole.
    bool ok = _XOZIPFILE.UPDATECONTENTS() == 0;
    // One job per folder with every entry that goes there, not one job per
    // entry: a job costs about what its names cost, so the whole extraction
    // grows with the number of entries.
    struct Folder {
        std::string path;
        bool made = false;
        std::vector<std::string> names;
        std::set<std::string> seen;
    };
    std::vector<Folder> folders;
    std::unordered_map<std::string, std::size_t> folderIndex;
    for (const std::string& name : zipEntryNames(_XOZIPFILE)) {
        std::size_t last = name.rfind('\\');
        if (skipRoot && last == std::string::npos) continue;
        if (!zipSafeEntryName(name)) {
            ok = false;
            continue;
        }
        std::string folder = last == std::string::npos ? std::string() : name.substr(0, last);
        // What follows the packed folder's own path; it begins with its own
        // separator when the entry lies deeper.
        std::string rest = offset < folder.size() ? folder.substr(offset) : std::string();
        std::filesystem::path directory = std::filesystem::path(root + "/" + zipSlashed(rest)).lexically_normal();
        auto [it, fresh] = folderIndex.try_emplace(directory.string(), folders.size());
        if (fresh) {
            Folder f;
            f.path = directory.string();
            // Every part is checked before it is made: nothing is created
            // outside the target, whatever links the target holds.
            f.made = zipStaysBelow(root, directory) && tamo::zip::createFoldersBelow(root, f.path);
            folders.push_back(std::move(f));
        }
        Folder& f = folders[it->second];
        if (!f.made) {
            ok = false;
            continue;
        }
        if (name.back() == '\\') continue;  // a folder entry: its folder is all there is
        if (f.seen.insert(name).second) f.names.push_back(name);
    }
    for (const Folder& f : folders) {
        if (f.made && !f.names.empty() && !zipExtractNames(_XOZIPFILE, f.names, f.path)) ok = false;
        if (_XOZIPFILE.TOOLARGE()) return false;
    }
    return ok;
}

}  // namespace tamo::common
