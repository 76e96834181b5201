/*
 * Adds, deletes and extracts zip entries through libzip, driven by parameter blocks that refer to
 * names by slot number in a NameBuffers table. ZipDllExec turns the names into a list of files or
 * entries, queues the changes on the open archive and lets zip_close write them. UnzDllExec picks
 * entries by name or wildcard, checks their declared sizes, then takes them through
 * safeExtractPath, createFoldersBelow and writeEntry. Both share one cached read handle, which
 * ZipDllExec drops before it changes an archive. Progress and problems reach the caller as
 * callback records; kEnd closes a job, except one that fails before its archive is open.
 */
#include "platform/zip/zipdll.h"

#include "platform/fs/fault.h"
#include "platform/zip/libzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>
#include <unordered_map>

namespace tamo::zip {

namespace fsys = std::filesystem;

// Slots count from 1: the first name added gets 1, the size after the push, which leaves 0 free to
// mean "no name". Text longer than kNameBufferSize - 1 bytes is cut, not refused.
uint32_t NameBuffers::add(std::string_view text) {
    NameBuffer b;
    const std::size_t n = std::min(text.size(), kNameBufferSize - 1);
    if (n > 0) std::memcpy(b.Text, text.data(), n);
    buffers_.push_back(b);
    return static_cast<uint32_t>(buffers_.size());
}

std::string NameBuffers::text(uint32_t slot) const {
    // Slot 0 and slots past the end read as an empty name, so a parameter block that names no
    // archive ends in ZipDllExec's "Kein Archivname".
    if (slot == 0 || slot > buffers_.size()) return {};
    const NameBuffer& b = buffers_[slot - 1];
    return std::string(b.Text, strnlen(b.Text, kNameBufferSize));
}

uint32_t GetZipDllVersion() { return 300; }
uint32_t GetUnzDllVersion() { return 300; }

namespace {

// Packs job messages into records for the callback. It holds the callback by reference, so the
// callback must outlive it; without a callback every send does nothing.
class Reporter {
public:
    Reporter(uint32_t handle, const Callback& cb) : handle_(handle), cb_(cb) {}
    void send(uint32_t action, std::string_view text = {}, int32_t code = 0, int32_t size = 0) const {
        if (!cb_) return;
        // The record is freed when the callback returns, so a receiver must copy whatever it wants
        // to keep.
        auto rec = std::make_unique<CallbackRecord>();
        rec->Handle = handle_;
        rec->Action = action;
        rec->MessageCode = code;
        rec->FileSize = size;
        // Longer text is cut so that at least one byte of Text stays unwritten by the copy.
        const std::size_t n = std::min(text.size(), sizeof(rec->Text) - 1);
        if (n > 0) std::memcpy(rec->Text, text.data(), n);
        cb_(*rec);
    }
    void message(int32_t code, const std::string& text) const { send(kMessage, text + "\r\n", code); }

private:
    uint32_t handle_;
    const Callback& cb_;
};

std::string slashes(std::string_view s) {
    std::string r(s);
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Case-insensitive glob: * any run (separators included), ? one character.
bool globMatch(std::string_view pat, std::string_view str) {
    // On a mismatch the search returns to the last star and lets it swallow one character more.
    // "*.txt" against "a.b.txt": the star first takes "a", the dot matches, "b" fails against "t",
    // so the star grows to "a.b" and the rest fits.
    std::size_t p = 0, s = 0, star = std::string_view::npos, mark = 0;
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    while (s < str.size()) {
        if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(str[s]))) {
            ++p;
            ++s;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = s;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    // Text is used up here, so only stars may remain in the pattern: "a*" matches "a", "a?" does
    // not.
    return p == pat.size();
}

bool entryMatches(const std::vector<std::string>& patterns, std::string_view entry) {
    const std::string e = slashes(entry);
    for (const auto& pat : patterns) {
        // "*.*" means every entry, even one without a dot such as "README", which globMatch would
        // turn down.
        if (pat == "*.*" || pat == "*") return true;
        if (globMatch(pat, e)) return true;
    }
    return false;
}

std::string lowered(std::string s) {
    // tolower is undefined for negative values other than EOF, so a char above 127 has to pass
    // through unsigned char first.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The names of an extract job: plain names are looked up, so that a job
// costs the same whatever number of names it carries; names with wildcards
// are matched one by one. Remembers which names found an entry.
class NameMatcher {
public:
    // Keeps a reference to the list, which must outlive the matcher. found_ runs parallel to it,
    // and both lookup structures store indexes into it.
    explicit NameMatcher(const std::vector<std::string>& names) : names_(names), found_(names.size(), false) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (hasWildcard(names[i]))
                patterns_.push_back(i);
            else
                plain_.emplace(lowered(names[i]), i);
        }
    }
    // Doesn't stop at the first hit: each name that fits the entry must be marked, or unmatched()
    // would report it as absent from the archive.
    bool matches(std::string_view entry) {
        const std::string e = slashes(entry);
        bool hit = false;
        auto range = plain_.equal_range(lowered(e));
        for (auto it = range.first; it != range.second; ++it) hit = found_[it->second] = true;
        for (std::size_t i : patterns_) {
            if (names_[i] == "*" || names_[i] == "*.*" || globMatch(names_[i], e)) hit = found_[i] = true;
        }
        return hit;
    }
    // With plain names only, the entries they name: looked up in the
    // archive's name table, in archive order.
    bool plainOnly() const { return patterns_.empty(); }
    // Both sides use lower-case keys with "/" separators, so the lookup ignores case, and entries
    // that differ only in case are all returned.
    std::vector<zip_uint64_t> lookUp(const std::unordered_multimap<std::string, zip_uint64_t>& byName) {
        std::vector<zip_uint64_t> hits;
        for (const auto& [key, index] : plain_) {
            auto range = byName.equal_range(key);
            for (auto it = range.first; it != range.second; ++it) {
                hits.push_back(it->second);
                found_[index] = true;
            }
        }
        // "A.txt" and "a.txt" in one job both find the same entry. Sorting puts the equal indexes
        // side by side for unique, which would otherwise miss some, and restores archive order
        // after the hash map's arbitrary one.
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        return hits;
    }
    // The names that matched no entry.
    std::vector<std::string> unmatched() const {
        std::vector<std::string> r;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (!found_[i]) r.push_back(names_[i]);
        return r;
    }

private:
    const std::vector<std::string>& names_;
    std::vector<bool> found_;
    std::unordered_multimap<std::string, std::size_t> plain_;
    std::vector<std::size_t> patterns_;
};

// Entry name of a file: its path without the root when folder names are kept,
// else its bare name.
std::string entryNameFor(const fsys::path& file, bool dirNames) {
    if (!dirNames) return file.filename().string();
    std::string r;
    // Normalizing first resolves the inner parts: "/src/sub/../b.txt" becomes "src/b.txt". A
    // leading ".." has nothing to cancel and survives that, so the loop drops it: "../b.txt"
    // becomes "b.txt".
    for (const auto& part : file.lexically_normal().relative_path()) {
        const std::string s = part.string();
        if (s.empty() || s == "." || s == "..") continue;
        if (!r.empty()) r += '/';
        r += s;
    }
    return r;
}

bool hidden(const fsys::path& p) {
    const std::string n = p.filename().string();
    return !n.empty() && n[0] == '.';
}

void collectDir(const fsys::path& dir, std::string_view pattern, bool recurse, bool system,
                std::vector<fsys::path>& out) {
    // Errors are not reported from here: a folder that can't be read adds nothing, and the caller
    // notices only if its name yielded no file at all.
    std::error_code ec;
    std::vector<fsys::path> found;
    for (fsys::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fsys::path p = it->path();
        if (!system && hidden(p)) continue;
        std::error_code e2;
        if (it->is_directory(e2)) {
            // Linked folders are not entered, which keeps a link to a parent folder from recursing
            // without end. The pattern is applied to file names, not to the folders on the way.
            if (recurse && !it->is_symlink(e2)) collectDir(p, pattern, recurse, system, found);
        } else if (it->is_regular_file(e2) && globMatch(pattern, p.filename().string())) {
            found.push_back(p);
        }
    }
    // Directory iteration has no defined order; sorting gives the same archive order on each run.
    // Files from subfolders are already in found and are sorted along with the rest.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

time_t fileTime(const fsys::path& p) {
    struct stat st {};
    // A file that can't be examined counts as time 0, older than practically anything it is
    // compared with.
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mtime;
}

std::string zipError(zip_t* z) {
    const char* m = z ? lz().zip_strerror(z) : nullptr;
    return m ? m : "unbekannter Fehler";
}

std::string openError(int code) {
    zip_error_t e;
    lz().zip_error_init_with_code(&e, code);
    // The message belongs to the error object and goes away with zip_error_fini, so it is copied
    // into a string first.
    std::string m = lz().zip_error_strerror(&e);
    lz().zip_error_fini(&e);
    return m;
}

bool isLinkEntry(zip_t* z, zip_uint64_t i) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    if (lz().zip_file_get_external_attributes(z, i, 0, &opsys, &attr) != 0) return false;
    // For entries made on Unix the upper 16 bits of the attributes hold the file mode: 0xA1FF0000
    // shifts to 0xA1FF, masks to 0xA000, and that is S_IFLNK.
    return opsys == ZIP_OPSYS_UNIX && ((attr >> 16) & S_IFMT) == S_IFLNK;
}

// True when the resolved path `p` is `root` or lies below it (both canonical).
bool isBelow(const fsys::path& root, const fsys::path& p) {
    // Compares whole path parts, not characters, so "/t/ab" is not taken to be below "/t/a".
    auto ri = root.begin(), ci = p.begin();
    for (; ri != root.end(); ++ri, ++ci) {
        if (ri->empty() && std::next(ri) == root.end()) break;  // trailing separator
        if (ci == p.end() || *ri != *ci) return false;
    }
    return true;
}

// The archive last opened for extracting stays open while its file is
// unchanged: a caller that extracts a few entries per job (one folder at a
// time) reads the directory once, not once per job.
struct ReadArchive {
    std::string path;
    struct stat st {};
    zip_t* z = nullptr;
    // A multimap, since an archive may hold names that are equal once lowered. The keys must be
    // built just as NameMatcher builds its own, or lookUp finds nothing.
    std::unordered_multimap<std::string, zip_uint64_t> byName;  // lower case, "/" separators
    ~ReadArchive() {
        if (z) lz().zip_discard(z);
    }
};

// The single slot owns the handle. A pointer from openForReading is good only until the slot is
// next reset or refilled.
std::unique_ptr<ReadArchive>& lastRead() {
    static std::unique_ptr<ReadArchive> archive;
    return archive;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    // The change time counts too: a file rewritten at the same size and with its modification time
    // set back still differs there.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

ReadArchive* openForReading(const std::string& archive, int& err) {
    auto& cached = lastRead();
    struct stat st {};
    // Taken before the open on purpose: if the file changes in between, the stored values are the
    // old ones, the next job's comparison fails and the archive is read again.
    const bool known = ::stat(archive.c_str(), &st) == 0;
    if (known && cached && cached->path == archive && sameFile(cached->st, st)) return cached.get();
    // The old handle goes before the new open, so a failed open leaves the slot empty rather than
    // holding another archive.
    cached.reset();
    zip_t* z = lz().zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!z) return nullptr;
    auto a = std::make_unique<ReadArchive>();
    a->path = archive;
    a->st = st;
    a->z = z;
    const zip_int64_t n = lz().zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = lz().zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (raw) a->byName.emplace(lowered(slashes(raw)), static_cast<zip_uint64_t>(i));
    }
    // Without a stat of its file (st left empty) it is never taken again.
    cached = std::move(a);
    return cached.get();
}

// TooLarge is kept apart from Failed because UnzDllExec ends the whole job on the first and goes
// on with the next entry after the second.
enum class WriteOutcome { Written, Failed, TooLarge };

// Writes beside the destination and renames; never more than `cap` bytes:
// beyond it the partial file is removed. `written` receives the bytes written.
// Every creation, write and rename asks the file layer's failure seam first,
// and a write that fails (a full disk, an I/O error) is noted with the
// destination and why, for the box that reports it.
WriteOutcome writeEntry(zip_t* z, zip_uint64_t index, const fsys::path& dest, time_t mtime, std::uint64_t cap,
                        std::uint64_t& written) {
    written = 0;
    const std::string tmpl = (dest.parent_path() / (".tamozip-XXXXXX")).string();
    // mkstemp writes the chosen name over the X characters, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = fs::injectedFault(dest.string()) ? -1 : ::mkstemp(name.data());
    if (fd < 0) {
        fs::noteWriteFailure(dest.string(), errno);
        return WriteOutcome::Failed;
    }
    bool ok = true;
    bool tooLarge = false;
    // Set only by failures on the writing side. An unreadable entry or a breached limit leaves it
    // 0 and is therefore not noted as a write failure.
    int error = 0;
    zip_file_t* zf = lz().zip_fopen_index(z, index, 0);
    if (!zf) ok = false;
    char buf[65536];
    while (ok) {
        const zip_int64_t n = lz().zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        // Tested before writing, and as a subtraction that can't go negative because written never
        // passes cap. With cap 100000 and 65536 bytes written, 34464 remain; a chunk of 40000 ends
        // the entry as TooLarge.
        if (static_cast<std::uint64_t>(n) > cap - written) {
            ok = false;
            tooLarge = true;
            break;
        }
        written += static_cast<std::uint64_t>(n);
        zip_int64_t off = 0;
        // write may take only part of the chunk, so the rest is offered again; an interrupted call
        // is simply repeated.
        while (off < n) {
            const ssize_t w = fs::injectedFault(fd) ? -1 : ::write(fd, buf + off, static_cast<size_t>(n - off));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // A write of 0 bytes sets no errno, so it is reported as a full disk.
                error = w < 0 ? errno : ENOSPC;
                ok = false;
                break;
            }
            off += w;
        }
    }
    if (zf) lz().zip_fclose(zf);
    ::fchmod(fd, 0644);
    // Some file systems report a failed write only at close. An earlier error keeps precedence,
    // since it is the cause.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok) {
        // The time is set while the file still has its temporary name, so the destination appears
        // complete with its final time, which later Freshen and Update jobs compare.
        struct timespec ts[2] = {{mtime, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, name.data(), ts, 0);
        // Being in the same folder, the rename swaps the file in one step. If the destination is a
        // symbolic link, the link itself is replaced and its target stays untouched.
        ok = !fs::injectedFault(dest.string()) && ::rename(name.data(), dest.c_str()) == 0;
        if (!ok) error = errno;
    }
    if (!ok) ::unlink(name.data());
    if (error != 0) fs::noteWriteFailure(dest.string(), error);
    if (tooLarge) return WriteOutcome::TooLarge;
    return ok ? WriteOutcome::Written : WriteOutcome::Failed;
}

}  // namespace

bool createFoldersBelow(const std::string& targetDir, const std::string& folder) {
    const fsys::path root = fsys::path(slashes(targetDir)).lexically_normal();
    // The folder must be the target or lie under it. For target "/t", "/t/a/b" gives "a/b", "/t"
    // gives "." and succeeds with nothing to make, and "/x" gives "../x", which the loop refuses.
    const fsys::path rel = fsys::path(slashes(folder)).lexically_normal().lexically_relative(root);
    if (rel.empty()) return false;
    std::error_code ec;
    // The target itself is the caller's choice: it is made when missing.
    fsys::create_directories(root, ec);
    // This also catches a target that couldn't be made: canonical fails on a missing path. isBelow
    // needs the resolved form, as the target may itself be reached through a link.
    const fsys::path realRoot = fsys::canonical(root, ec);
    if (ec || !fsys::is_directory(realRoot, ec)) return false;
    // Each part is looked at before the next one is made: a link may lead
    // elsewhere inside the target, never out of it.
    fsys::path current = root;
    for (const auto& part : rel) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return false;
        current /= part;
        struct stat st {};
        // lstat looks at the link itself, where stat would silently follow it and hide that this
        // part is one.
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            // EEXIST means something else created the name in the meantime; the second lstat then
            // shows what it really is.
            if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
            if (::lstat(current.c_str(), &st) != 0) return false;
        }
        if (S_ISLNK(st.st_mode)) {
            const fsys::path real = fsys::canonical(current, ec);
            if (ec || !isBelow(realRoot, real) || !fsys::is_directory(real, ec)) return false;
        } else if (!S_ISDIR(st.st_mode)) {
            return false;
        }
    }
    return true;
}

// Turns an entry name into a path under the target, or an empty string when the name is refused.
// It works on text alone; links on disk are createFoldersBelow's concern.
std::string safeExtractPath(const std::string& targetDir, std::string_view entryName, bool withDirs) {
    const std::string n = slashes(entryName);
    if (n.empty() || n[0] == '/') return {};
    if (n.size() >= 2 && n[1] == ':') return {};
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The "<=" gives "a/" a last, empty part, which is skipped like the one in "a//b".
    while (start <= n.size()) {
        std::size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        const std::string part = n.substr(start, end - start);
        // Refused outright, even where it would stay inside, as in "a/../b".
        if (part == "..") return {};
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    // Names such as "." or "./" leave no part to extract to.
    if (parts.empty()) return {};
    const fsys::path root = fsys::path(slashes(targetDir)).lexically_normal();
    fsys::path result = root;
    if (withDirs) {
        for (const auto& p : parts) result /= p;
    } else {
        // Without folder names "sub/a.txt" lands directly in the target as "a.txt".
        result /= parts.back();
    }
    result = result.lexically_normal();
    const fsys::path rel = result.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return {};
    return result.string();
}

ExecResult ZipDllExec(const ZipParams& params, const NameBuffers& names, const Callback& callback) {
    ExecResult res;
    Reporter rep(params.Handle, callback);
    const std::string archive = slashes(names.text(params.ArchiveName));
    if (archive.empty()) {
        rep.message(1, "Kein Archivname");
        res.Failed = true;
        return res;
    }
    std::vector<std::string> list;
    for (uint32_t i = 0; i < params.NameCount && i < kMaxNames; ++i)
        list.push_back(slashes(names.text(params.Names[i])));

    if (!loadLibZip()) {
        rep.message(1, libZipError());
        res.Failed = true;
        return res;
    }
    const bool deleting = params.DeleteEntries == 1;
    lastRead().reset();  // the archive is about to change
    int err = 0;
    // Only adding may create the archive; deleting from a missing one is reported as an error.
    zip_t* z = lz().zip_open(archive.c_str(), deleting ? 0 : ZIP_CREATE, &err);
    if (!z) {
        rep.message(err, "Archiv " + archive + " nicht zu öffnen: " + openError(err));
        res.Failed = true;
        return res;
    }

    uint32_t count = 0;
    std::vector<fsys::path> moved;
    time_t newest = 0;
    if (deleting) {
        const zip_int64_t n = lz().zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* en = lz().zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            if (!en || !entryMatches(list, en)) continue;
            // Only marks the entry. Indexes don't shift until the archive is closed, so the loop
            // can go on counting up to n.
            if (lz().zip_delete(z, static_cast<zip_uint64_t>(i)) == 0) {
                rep.send(kNewFile, en);
                ++count;
            }
        }
    } else {
        const bool dirNames = params.DropDirNames == 0;
        const bool recurse = params.RecurseDirs == 1;
        const bool system = params.System == 1;
        std::vector<fsys::path> files;
        for (const auto& name : list) {
            const fsys::path p(name);
            // Comparing the count afterwards tells whether this name produced any file, whichever
            // branch handled it.
            const std::size_t before = files.size();
            std::error_code ec;
            if (hasWildcard(p.filename().string())) {
                // A bare "*.txt" has no folder part and searches the current folder. Wildcards
                // work in the last part only; the folder part is taken literally.
                const fsys::path dir = p.has_parent_path() ? p.parent_path() : fsys::path(".");
                collectDir(dir, p.filename().string(), recurse, system, files);
            } else if (fsys::is_directory(p, ec)) {
                collectDir(p, "*", recurse, system, files);
            } else if (fsys::is_regular_file(p, ec)) {
                files.push_back(p);
            }
            if (files.size() == before) rep.message(11, "Nicht gefunden: " + name);
        }
        for (const auto& f : files) {
            std::string entry = entryNameFor(f, dirNames);
            if (params.ForceDos == 1) {
                // 8.3 names, upper case
                std::string out, part;
                auto flush = [&](bool last) {
                    std::string stem = part, ext;
                    // "Langer.Name.txt" splits at its last dot into "Langer.Name" and "txt"; the
                    // stem loses its dot, is cut to eight characters and gives "LANGERNA.TXT". In
                    // ".profil" the dot is at 0, so there is no extension and the result is
                    // "PROFIL".
                    const auto dot = part.rfind('.');
                    if (dot != std::string::npos && dot > 0) {
                        stem = part.substr(0, dot);
                        ext = part.substr(dot + 1);
                    }
                    stem.erase(std::remove(stem.begin(), stem.end(), '.'), stem.end());
                    std::string s = stem.substr(0, 8) + (ext.empty() ? "" : "." + ext.substr(0, 3));
                    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    out += s;
                    if (!last) out += '/';
                    part.clear();
                };
                for (char c : entry) {
                    if (c == '/')
                        flush(false);
                    else
                        part += c;
                }
                // The loop flushes only at a "/", so the file name after the last one is still
                // pending here.
                flush(true);
                entry = out;
            }
            const time_t mt = fileTime(f);
            const zip_int64_t existing = lz().zip_name_locate(z, entry.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
            // Freshen replaces entries that are already there and adds no new ones.
            if (params.Freshen == 1 && existing < 0) continue;
            if ((params.Freshen == 1 || params.Update == 1) && existing >= 0) {
                zip_stat_t st;
                lz().zip_stat_init(&st);
                // The zip DOS time moves in two-second steps, so one second of slack is allowed: a
                // file of time 1001 stored as 1000 counts as current, one changed at 1002 is added
                // again.
                if (lz().zip_stat_index(z, static_cast<zip_uint64_t>(existing), 0, &st) == 0 &&
                    (st.valid & ZIP_STAT_MTIME) && st.mtime >= mt - 1)
                    continue;
            }
            // This only names the file as a source; its contents are read when zip_close writes
            // the archive, so the file must stay in place until then.
            zip_source_t* src = lz().zip_source_file(z, f.c_str(), 0, -1);
            if (!src) {
                rep.message(2, "Datei nicht lesbar: " + f.string());
                continue;
            }
            const zip_int64_t idx = lz().zip_file_add(z, entry.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
            // The archive takes over the source only when the add succeeds; after a failure it
            // still belongs to this code and must be freed.
            if (idx < 0) {
                lz().zip_source_free(src);
                rep.message(3, "Eintrag " + entry + ": " + zipError(z));
                continue;
            }
            const uint32_t level = std::min<uint32_t>(params.Level, 9);
            lz().zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                          level);
            lz().zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), mt, 0);
            newest = std::max(newest, mt);
            std::error_code sizeError;
            const std::uintmax_t bytes = fsys::file_size(f, sizeError);
            // The record's size field is 32 bits wide: a 3 GB file is reported as 2147483647. The
            // record means the file is queued, not yet written.
            rep.send(kNewFile, entry, 0,
                     sizeError ? 0 : static_cast<int32_t>(std::min<std::uintmax_t>(bytes, INT32_MAX)));
            if (params.Move == 1) moved.push_back(f);
            ++count;
        }
    }
    // All queued work happens here. A failed close leaves the handle open, hence the discard, and
    // returning now keeps the source files of a Move job.
    if (lz().zip_close(z) != 0) {
        rep.message(4, "Archiv " + archive + " nicht zu schreiben: " + zipError(z));
        lz().zip_discard(z);
        res.Failed = true;
        rep.send(kEnd);
        return res;
    }
    // Sources may go only now that their data is in the written archive.
    for (const auto& f : moved) {
        std::error_code ec;
        fsys::remove(f, ec);
    }
    // newest stays 0 when nothing was added, as in a delete job, and the archive then keeps the
    // time it has.
    if (params.ZipTime == 1 && newest != 0) {
        struct timespec ts[2] = {{newest, 0}, {newest, 0}};
        ::utimensat(AT_FDCWD, archive.c_str(), ts, 0);
    }
    rep.send(kEnd);
    res.Operated = count;
    return res;
}

ExecResult UnzDllExec(const UnzipParams& params, const NameBuffers& names, const std::string& targetDir,
                      const Callback& callback, const UnpackLimits& limits) {
    ExecResult res;
    Reporter rep(params.Handle, callback);
    const std::string archive = slashes(names.text(params.ArchiveName));
    std::vector<std::string> list;
    for (uint32_t i = 0; i < params.NameCount && i < kMaxNames; ++i)
        list.push_back(slashes(names.text(params.Names[i])));

    if (!loadLibZip()) {
        rep.message(1, libZipError());
        res.Failed = true;
        return res;
    }
    int err = 0;
    ReadArchive* read = archive.empty() ? nullptr : openForReading(archive, err);
    if (!read) {
        rep.message(err, "Archiv " + archive + " nicht zu öffnen: " + openError(err));
        res.Failed = true;
        return res;
    }
    // Borrowed from the cache, which closes it; it must not be discarded here.
    zip_t* z = read->z;
    const fsys::path root = fsys::path(slashes(targetDir)).lexically_normal();
    const bool dirNames = params.DirNames == 1;
    NameMatcher matcher(list);
    // Plain names are looked up; wildcards go through every entry.
    std::vector<zip_uint64_t> indexes;
    // An empty list counts as plain and selects nothing; a job for the whole archive has to pass
    // "*".
    if (matcher.plainOnly()) {
        indexes = matcher.lookUp(read->byName);
    } else {
        const zip_int64_t n = lz().zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) indexes.push_back(static_cast<zip_uint64_t>(i));
    }
    // Declared sizes are checked before anything is written.
    std::uint64_t declared = 0;
    bool overLimit = false;
    for (const zip_uint64_t ui : indexes) {
        const char* raw = lz().zip_get_name(z, ui, ZIP_FL_ENC_RAW);
        // In a wildcard job indexes holds every entry, so both loops filter again. Matching twice
        // is harmless, as it only sets the same marks.
        if (!raw || (!matcher.plainOnly() && !matcher.matches(raw))) continue;
        zip_stat_t st;
        lz().zip_stat_init(&st);
        if (lz().zip_stat_index(z, ui, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;
        // A huge claimed size counts as total + 1, just enough to breach the limit: with a total
        // of 100, an entry claiming 2^64 - 1 bytes adds 101 instead of wrapping the sum around.
        declared += std::min<std::uint64_t>(st.size, limits.total + 1);
        if (st.size > limits.perEntry || declared > limits.total) overLimit = true;
    }
    const auto refuseTooLarge = [&] {
        // Appended in place: GCC 12 takes the temporary of a + chain for
        // an overrun (-Warray-bounds) once more is inlined into the lambda.
        std::string text(kUnpackTooLarge);
        text.append(" ").append(archive);
        rep.message(10, text);
        rep.send(kEnd);
        res.Failed = true;
        res.TooLarge = true;
        return res;
    };
    if (overLimit) return refuseTooLarge();
    // Only files that did not exist before are listed, so a breach does not delete one that was
    // already there and got overwritten.
    std::vector<fsys::path> made;  // files this job created, removed again on a breach
    std::uint64_t total = 0;
    uint32_t count = 0;
    for (const zip_uint64_t ui : indexes) {
        const char* raw = lz().zip_get_name(z, ui, ZIP_FL_ENC_RAW);
        if (!raw) {
            rep.message(5, "Eintrag " + std::to_string(ui + 1) + " ohne lesbaren Namen");
            continue;
        }
        const std::string name = raw;
        if (!matcher.plainOnly() && !matcher.matches(name)) continue;
        const bool dirEntry = !name.empty() && (name.back() == '/' || name.back() == '\\');
        const std::string dest = safeExtractPath(root.string(), name, dirNames);
        if (dest.empty() || isLinkEntry(z, ui)) {
            // With folder names off, a folder entry would write nothing anyway, so its refusal is
            // not reported.
            if (!(dirEntry && !dirNames)) rep.message(5, "Eintrag abgelehnt: " + name);
            continue;
        }
        const fsys::path dp(dest);
        std::error_code ec;
        if (dirEntry) {
            if (dirNames && !createFoldersBelow(root.string(), dp.string()))
                rep.message(5, "Eintrag abgelehnt: " + name);
            continue;
        }
        if (!createFoldersBelow(root.string(), dp.parent_path().string())) {
            rep.message(5, "Eintrag abgelehnt: " + name);
            continue;
        }
        zip_stat_t st;
        lz().zip_stat_init(&st);
        lz().zip_stat_index(z, ui, 0, &st);
        // An entry without a time counts as 0, so Freshen and Update treat an existing file as the
        // newer one and leave it.
        const time_t mt = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
        // The link itself is examined, so a dangling one still exists here and falls under the
        // overwrite rules.
        const auto status = fsys::symlink_status(dp, ec);
        const bool exists = fsys::exists(status);
        if (exists && fsys::is_directory(status)) {
            rep.message(6, "Ziel ist ein Ordner: " + dest);
            continue;
        }
        const bool fresh = params.Freshen == 1, upd = params.Update == 1;
        if (fresh && !exists) continue;
        // Equal times count as current. Freshen and Update replace older files by themselves; only
        // a job with neither of them needs Overwrite.
        if ((fresh || upd) && exists && fileTime(dp) >= mt) continue;
        if (exists && !fresh && !upd && params.Overwrite != 1) {
            rep.message(7, "Datei existiert: " + dest);
            continue;
        }
        std::uint64_t written = 0;
        // Declared sizes may be missing or untrue, so the bytes really written are limited too.
        // With a total of 100 and 60 used, the next entry gets at most 40; as each is held to what
        // remains, the subtraction can't go below zero.
        const std::uint64_t cap = std::min(limits.perEntry, limits.total - total);
        const WriteOutcome out = writeEntry(z, ui, dp, mt, cap, written);
        if (out == WriteOutcome::TooLarge) {
            for (const auto& f : made) fsys::remove(f, ec);
            return refuseTooLarge();
        }
        // One unwritable file marks the job as failed, yet the remaining entries are still
        // extracted.
        if (out == WriteOutcome::Failed) {
            rep.message(8, "Nicht zu schreiben: " + dest);
            res.Failed = true;
            continue;
        }
        total += written;
        if (!exists) made.push_back(dp);
        rep.send(kNewFile, name, 0,
                 static_cast<int32_t>((st.valid & ZIP_STAT_SIZE) ? std::min<zip_uint64_t>(st.size, INT32_MAX) : 0));
        ++count;
    }
    // A name counts as found once it fits an entry, even if that entry was then refused or
    // skipped.
    for (const auto& name : matcher.unmatched()) rep.message(9, "Nicht im Archiv: " + name);
    rep.send(kEnd);
    res.Operated = count;
    return res;
}

}  // namespace tamo::zip
