/*
 * Maps loosely spelled paths to what is on disk, then reads, replaces, dates, locks and renames
 * files there. The reading, atomic writing, timestamp and locking calls first pass their path
 * through resolvePath, which falls back to findNoCase for a component that does not exist as
 * spelled; writeTarget, createFileOnly and renameNoReplace take the path as given. Folder listings
 * are kept between lookups under gListingsMutex. The private folders created here are recorded
 * under gMadeMutex, so that removeMadeFolders can undo them. Failures come back as false, nullopt
 * or an errno value.
 */
#include "platform/fs/fs.h"

#include "platform/fs/fault.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/codepage/codepage.h"

namespace tamo::fs {
namespace {

// Adding 32 turns A-Z and the Latin-1 capitals into their small letters, e.g. Ä 0xC4 into ä 0xE4.
// 0xD7 is the multiplication sign, which would otherwise fold into the division sign 0xF7. ß
// (0xDF) lies outside the range and stays itself, so it never equals "ss".
char32_t foldChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

// stat follows links, so a link whose target is gone counts as missing, as does a path that may
// not be looked at. Folders count as existing.
bool pathExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// Listings of folders for the lookup without regard to case, so that a
// project folder of thousands of files is not read again for every name.
// A listing stays in use while its folder's identity and modification time
// stay. A name found in it is checked on disk before it is given out. A name
// it lacks is believed only when the folder had last changed well before the
// listing was read: a file created in the same clock tick as the listing
// would leave the time as it was (FAT keeps it to two seconds). Folders on
// file systems whose times are not known to be kept that way (network and
// user-space ones) are read every time.
constexpr long kSettleSeconds = 3;
// Limit on folders kept at once; findNoCase empties the whole map when one more would exceed it.
constexpr std::size_t kListingsKept = 16;

// One folder's names as read at one moment. dev, ino and mtime are those seen before the reading
// began, and the listing is usable only while the folder still shows the same three. settled says
// whether a name's absence from it may be believed.
struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime {};
    bool settled = false;
    std::unordered_map<std::string, std::string> names;  // folded -> as stored (the first in folder order)
};

// Guards gListings. It is held for work on the map only, not while a folder is read or an entry is
// checked on disk, so a slow folder does not block other lookups.
std::mutex gListingsMutex;
std::unordered_map<std::string, Listing> gListings;

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// An unknown file system type or a failing statfs answers false, which leaves the listing
// unsettled: names it lacks then cost a new reading each time.
bool timesKept(const std::string& folder) {
    struct statfs sf {};
    if (::statfs(folder.c_str(), &sf) != 0) return false;
    switch (static_cast<unsigned long>(sf.f_type)) {
    case 0xEF53UL:      // ext2/3/4
    case 0x58465342UL:  // XFS
    case 0x9123683EUL:  // Btrfs
    case 0x01021994UL:  // tmpfs
    case 0x794C7630UL:  // overlayfs
    case 0x2FC12FC1UL:  // ZFS
    case 0xF2F52010UL:  // F2FS
    case 0x4D44UL:      // FAT
    case 0x2011BAB0UL:  // exFAT
    case 0x7366746EUL:  // NTFS
        return true;
    default: return false;
    }
}

// Reads the folder. `settled` tells whether a name missing from it may be
// believed later; false when the folder changed while it was read.
std::optional<Listing> readListing(const std::string& folder, const struct stat& before) {
    // The clock is read before the folder, so the age worked out below is the folder's age when
    // the reading began, however long it takes.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    Listing l;
    l.dev = before.st_dev;
    l.ino = before.st_ino;
    // The earlier time is kept on purpose: if the folder changes during the reading, the next
    // lookup sees a different time and reads again.
    l.mtime = before.st_mtim;
    while (dirent* e = ::readdir(dir)) l.names.emplace(foldCase(e->d_name), e->d_name);
    ::closedir(dir);
    // A second look after the reading shows whether entries may have come or gone while readdir
    // was under way.
    struct stat after {};
    const bool unchanged = ::stat(folder.c_str(), &after) == 0 && after.st_dev == l.dev && after.st_ino == l.ino &&
                           sameTime(after.st_mtim, l.mtime);
    // The comparison is strict: with a folder time of 100, a reading begun at 103 is not settled
    // and one begun at 104 is. timesKept comes last so that its system call is made only when the
    // other two conditions hold.
    l.settled = unchanged && l.mtime.tv_sec + kSettleSeconds < now.tv_sec && timesKept(folder);
    return l;
}

// The entry of `folder` whose name equals `name` without regard to case.
std::optional<std::string> findNoCase(const std::string& folderIn, const std::string& name) {
    // An empty folder means a relative path's first component, looked up in the current folder.
    // The map key is then "." whatever that folder is; after a change of directory the device and
    // inode comparison rejects the old listing.
    const std::string folder = folderIn.empty() ? "." : folderIn;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    const std::string folded = foldCase(name);
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    {
        std::unique_lock<std::mutex> lock(gListingsMutex);
        auto it = gListings.find(folder);
        if (it != gListings.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
            sameTime(it->second.mtime, st.st_mtim)) {
            auto hit = it->second.names.find(folded);
            if (hit == it->second.names.end()) {
                // An unsettled listing proves nothing about a missing name, so control leaves the
                // block, which gives up the lock, and reads the folder again.
                if (it->second.settled) return std::nullopt;
            } else {
                // Copied before unlocking, because another thread may replace or clear the
                // listings once the lock is gone.
                std::string stored = hit->second;
                lock.unlock();
                struct stat entry {};
                // lstat accepts the entry itself, even a link whose target is gone. When the entry
                // has vanished, the stale listing is passed over and the folder is read anew.
                if (::lstat((prefix + stored).c_str(), &entry) == 0) return stored;
            }
        }
    }
    std::optional<Listing> l = readListing(folder, st);
    if (!l) return std::nullopt;
    std::optional<std::string> found;
    // Taken out before the listing is moved into the map below. Where several names fold alike,
    // this is the one readdir gave first.
    if (auto hit = l->names.find(folded); hit != l->names.end()) found = hit->second;
    std::lock_guard<std::mutex> lock(gListingsMutex);
    // Refreshing a folder already in the map adds no entry, so it does not trigger the clearing.
    if (gListings.size() >= kListingsKept && gListings.find(folder) == gListings.end()) gListings.clear();
    gListings[folder] = std::move(*l);
    return found;
}

// Separators unified, runs of them collapsed, a trailing one dropped (not the root).
std::string canonicalText(std::string_view p) {
    std::string out;
    out.reserve(p.size());
    for (char c : p) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::size_t lastSeparator(std::string_view p) { return p.find_last_of("/\\"); }

// The folders this process made, for a failed start to take back.
std::mutex gMadeMutex;
std::vector<std::string> gMadeFolders;
// The value provideRuntimeFolder put into the environment, empty until then. desktopRuntimeFolder
// compares against it to tell our own folder from the desktop's. Guarded by gMadeMutex.
std::string gOwnRuntimeFolder;

void noteMade(const std::string& folder) {
    std::lock_guard lock(gMadeMutex);
    if (std::find(gMadeFolders.begin(), gMadeFolders.end(), folder) == gMadeFolders.end())
        gMadeFolders.push_back(folder);
}

// Creates the last level only, so the parent must exist. A folder is noted as made only when mkdir
// really created it; one that was already there passes through the same checks but is never put up
// for removal.
bool ensurePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0)
        noteMade(folder);
    else if (errno != EEXIST)
        return false;
    struct stat st;
    // lstat, not stat: a link to a folder of ours must show up as a link and be refused.
    if (::lstat(folder.c_str(), &st) != 0) return false;
    // Someone else's folder or a planted link must not become our exchange folder.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // Reached only for a real folder owned by this user, whose mode is narrowed if it is anything
    // but 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

// Shared by all threads, so that two writes of the same file at once get different temporary
// names.
std::atomic<unsigned> gTempCounter{0};

}  // namespace

std::string foldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // utf8Next moves pos past the character; start remembers where it began, so a character
        // without a fold is copied with its original bytes rather than encoded again.
        const char32_t c = cp::utf8Next(utf8, pos);
        const char32_t f = foldChar(c);
        if (f == c)
            out.append(utf8.substr(start, pos - start));
        else
            cp::appendUtf8(out, f);
    }
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    // Plain ASCII names are the common case: compare without building folded copies.
    bool ascii = a.size() == b.size();
    // Runs only for equal lengths. Differing lengths, or a byte of 0x80 and above, lead to the
    // comparison of folded copies at the end.
    for (std::size_t i = 0; ascii && i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) {
            ascii = false;
            break;
        }
        const int la = ca >= 'A' && ca <= 'Z' ? ca + 32 : ca;
        const int lb = cb >= 'A' && cb <= 'Z' ? cb + 32 : cb;
        // Everything before this point was ASCII and equal, so an ASCII mismatch here settles the
        // answer whatever follows.
        if (la != lb) return false;
    }
    if (ascii) return true;
    return foldCase(a) == foldCase(b);
}

std::string normalizeSeparators(std::string_view incoming) {
    std::string s(incoming);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Walks the path from the left, building the real spelling in cur. For "/d/PROJEKT/new/NEW.INI"
// with only "/d/Projekt" on disk, "PROJEKT" becomes "Projekt", "new" is not found and sets
// missing, and "NEW.INI" is appended unchecked, giving "/d/Projekt/new/NEW.INI".
Path resolvePath(const Path& incoming) {
    const std::string s = normalizeSeparators(incoming.native());
    // A path that exists as spelled is taken without any listing, so of two names differing only
    // in case the exact one wins.
    if (s.empty() || pathExists(s)) return Path(s);
    const Path given(s);
    std::string cur;
    bool missing = false;
    bool first = true;
    for (const auto& part : given) {
        const std::string comp = part.string();
        std::string next;
        // The root is set directly, since it has no parent folder to be looked up in.
        if (first && given.has_root_directory() && comp == "/") {
            cur = "/";
            first = false;
            continue;
        }
        first = false;
        if (cur.empty())
            next = comp;
        else if (cur.back() == '/')
            next = cur + comp;
        else
            next = cur + "/" + comp;
        // After the first missing component nothing below it can exist, so lookups stop. "." and
        // ".." are passed on unchanged, as is the empty component that a trailing separator
        // yields.
        if (!missing && !comp.empty() && comp != "." && comp != ".." && !pathExists(next)) {
            if (auto found = findNoCase(cur, comp))
                next = cur.empty() ? *found : (cur.back() == '/' ? cur + *found : cur + "/" + *found);
            else
                missing = true;
        }
        cur = std::move(next);
    }
    return Path(cur);
}

// Answers true for folders as well as files.
bool fileExists(const Path& incoming) {
    const Path p = resolvePath(incoming);
    return !p.empty() && pathExists(p.native());
}

bool insideFolder(const Path& path, const Path& folder) {
    std::error_code ec;
    // canonical requires the folder to exist, while weakly_canonical below also accepts a path
    // whose tail is still missing.
    const Path root = std::filesystem::canonical(resolvePath(folder), ec);
    if (ec || root.empty()) return false;
    // Resolved from the file system down: a link's target counts, not its name.
    const Path real = std::filesystem::weakly_canonical(resolvePath(path), ec);
    if (ec || real.empty()) return false;
    // Compares whole components, not text: against "/d/Projekt", the path "/d/Projekt10/x" gives
    // "../Projekt10/x" and is outside. The folder itself gives ".".
    const Path rel = real.lexically_relative(root);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

bool equalPaths(const Path& a, const Path& b) {
    return equalNoCase(canonicalText(a.native()), canonicalText(b.native()));
}

std::string folderOf(std::string_view path) {
    const std::size_t sep = lastSeparator(path);
    if (sep == std::string_view::npos) return std::string();
    // The separator is the root here and must stay: "/top.tar.gz" gives "/", not an empty text,
    // which would mean no folder at all.
    if (sep == 0) return std::string(path.substr(0, 1));
    return std::string(path.substr(0, sep));
}

std::string fileNameOf(std::string_view path) {
    const std::size_t sep = lastSeparator(path);
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string extensionOf(std::string_view path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden name, not an extension: ".hidden" has none. Only the last dot
    // counts, so "top.tar.gz" gives ".gz".
    if (dot == std::string::npos || dot == 0) return std::string();
    return name.substr(dot);
}

std::string baseNameOf(std::string_view path) {
    std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::string withExtension(std::string_view path, std::string_view ext) {
    const std::string oldExt = extensionOf(path);
    // The old extension is the tail of the path, so cutting its length is enough: "a/b.dbf" has 7
    // characters, less 4 leaves "a/b", and "NTX" then makes "a/b.NTX".
    std::string out(path.substr(0, path.size() - oldExt.size()));
    if (!ext.empty()) {
        if (ext.front() != '.') out += '.';
        out += ext;
    }
    return out;
}

Path join(const Path& folder, std::string_view name) {
    const std::string n = normalizeSeparators(name);
    if (folder.empty()) return Path(n);
    // The path operator drops the folder when the name is absolute, so a name beginning with
    // either separator yields that name alone.
    return folder / Path(n);
}

Path exchangeFolder() {
    for (const char* var : {"TEMP", "TMP"}) {
        const char* v = std::getenv(var);
        // A variable set to an empty text counts as unset. The folder named here is returned
        // without being created or checked.
        if (v && *v) return Path(normalizeSeparators(v));
    }
    if (const std::string xdg = desktopRuntimeFolder(); !xdg.empty()) {
        const std::string folder = xdg + "/tamocad";
        if (ensurePrivateFolder(folder)) return Path(folder);
    }
    const std::string folder = "/tmp/tamocad-" + std::to_string(::getuid());
    if (ensurePrivateFolder(folder)) return Path(folder);
    // The usual name is taken by someone else: a fresh private folder for this process.
    static const std::string fallback = [] {
        std::string tmpl = "/tmp/tamocad-" + std::to_string(::getuid()) + "-XXXXXX";
        // mkdtemp replaces the X characters in place, so tmpl holds the real name afterwards.
        if (::mkdtemp(tmpl.data())) {
            noteMade(tmpl);
            return tmpl;
        }
        return std::string("/tmp");
    }();
    return Path(fallback);
}

std::string desktopRuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (!xdg || !*xdg) return {};
    std::lock_guard lock(gMadeMutex);
    // Hiding our own folder keeps exchangeFolder's choice the same before and after
    // provideRuntimeFolder has set the variable.
    return gOwnRuntimeFolder == xdg ? std::string() : std::string(xdg);
}

std::string provideRuntimeFolder() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) return {};
    std::string folder = "/tmp/tamocad-runtime-" + std::to_string(::getuid());
    // Called before gMadeMutex is taken: noteMade locks the same mutex, which is not recursive.
    if (!ensurePrivateFolder(folder)) return {};
    {
        std::lock_guard lock(gMadeMutex);
        // Recorded before the variable is set, so that desktopRuntimeFolder does not take our
        // folder for the desktop's in between.
        gOwnRuntimeFolder = folder;
    }
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    return folder;
}

std::vector<std::string> madeFolders() {
    std::lock_guard lock(gMadeMutex);
    return gMadeFolders;
}

void removeMadeFolders() {
    std::vector<std::string> folders;
    {
        std::lock_guard lock(gMadeMutex);
        // The swap empties the list under the lock, so a second call does not try the same folders
        // again.
        folders.swap(gMadeFolders);
    }
    // Newest first; a folder something was left in stays (rmdir refuses it).
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) ::rmdir(it->c_str());
}

std::optional<std::string> readFile(const Path& file) {
    const Path p = resolvePath(file);
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    struct stat st;
    // The size is only a hint for reserving memory. The loop below reads until the end, so a file
    // that grows, or one reporting size 0, is still read whole.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // An interrupted read is repeated. Any other error discards what was read so far, so a
        // caller never gets part of a file; a folder ends here too, since it can be opened but not
        // read.
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<Path> writeTarget(const Path& file, std::string* why) {
    struct stat lst;
    // Anything that is not a link, including a path that does not exist yet, is answered
    // unchanged.
    if (::lstat(file.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return file;
    std::error_code ec;
    const Path real = std::filesystem::weakly_canonical(file, ec);
    const Path folder = std::filesystem::weakly_canonical(file.has_parent_path() ? file.parent_path() : Path("."), ec);
    // weakly_canonical returns an empty path on failure, and the second call overwrites ec, so
    // emptiness is what is tested for both.
    bool inside = !real.empty() && !folder.empty();
    if (inside) {
        auto f = folder.begin();
        auto r = real.begin();
        for (; f != folder.end() && r != real.end() && *f == *r; ++f, ++r) {
        }
        // Inside means that every component of the folder matched and the target goes on below it.
        // With folder "/d/proj", "/d/proj/sub/real.ini" qualifies, while "/d/projx/real.ini"
        // already differs at the second name.
        inside = f == folder.end() && r != real.end();
    }
    // The owner checked is that of the link itself, since lst came from lstat.
    if (inside && lst.st_uid == ::geteuid()) return real;
    if (why) {
        std::error_code e2;
        const Path to = std::filesystem::read_symlink(file, e2);
        *why = file.string() + " is a symbolic link to " + (e2 ? std::string("?") : to.string()) +
               (inside ? " made by another user" : ", a file outside its folder");
    }
    // Set last, because the calls that build the message may change errno.
    errno = ELOOP;
    return std::nullopt;
}

bool writeFileAtomic(const Path& file, std::string_view bytes, bool sync) {
    // Resolving first makes "A.DAT" replace an existing "a.dat" instead of adding a second file
    // beside it.
    Path target = resolvePath(file);
    if (target.empty() || !target.has_filename()) return false;
    // A link this user made within its folder stays a link: the file it
    // points to is replaced. Any other link is refused.
    if (auto allowed = writeTarget(target))
        target = std::move(*allowed);
    else
        return false;
    const Path folder = target.has_parent_path() ? target.parent_path() : Path(".");
    // The temporary lies in the target's folder because rename cannot cross file systems. For
    // "plan.ini", process 1234 and counter 0 it is ".plan.ini.tmp1234-0".
    const std::string tempName = (folder / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) +
                                            "-" + std::to_string(gTempCounter++)))
                                     .native();
    // O_EXCL refuses a name already taken, a link included, so no other file is written to. An
    // injected fault skips the open and leaves its error in errno, just as a real failure does.
    const int fd = injectedFault(target.c_str())
                       ? -1
                       : ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        noteWriteFailure(target.string(), errno);
        return false;
    }
    bool ok = true;
    int error = 0;
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        // A target such as a folder is not replaced. error stays 0 on this route, so no write
        // failure is noted and the caller gets EINVAL.
        if (!S_ISREG(old.st_mode))
            ok = false;
        else
            ::fchmod(fd, old.st_mode & 07777);
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
        // write may take fewer bytes than asked; data and left then move on by what was accepted
        // and the loop writes the rest.
        const ssize_t n = injectedFault(fd) ? -1 : ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Saves errno at once, before the close and unlink that follow can overwrite it.
    const auto failed = [&] {
        error = errno;
        ok = false;
    };
    // Syncing comes before the rename, so that after a crash the final name does not stand for
    // contents that never reached the disk.
    if (ok && sync && (injectedFault(fd) || ::fsync(fd) != 0)) failed();
    // The descriptor is closed on every route, but an error from close counts only when nothing
    // failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && ok) failed();
    if (ok && (injectedFault(target.c_str()) || ::rename(tempName.c_str(), target.c_str()) != 0)) failed();
    if (!ok) {
        ::unlink(tempName.c_str());
        if (error != 0) noteWriteFailure(target.string(), error);
        // Restored after the clean-up calls, so the caller sees the error that stopped the write.
        errno = error != 0 ? error : EINVAL;
        return false;
    }
    if (!sync) return true;
    // Syncing the folder makes the rename itself durable. Its outcome does not alter the answer,
    // as the new file is already in place.
    if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::time_t> fileModified(const Path& file) {
    const Path p = resolvePath(file);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

bool setFileModified(const Path& file, std::time_t when) {
    const Path p = resolvePath(file);
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time untouched; tv_sec beside it is then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}

std::optional<FileTime> fileTime(const Path& file) {
    const auto t = fileModified(file);
    if (!t) return std::nullopt;
    std::tm tmv{};
    if (!::localtime_r(&*t, &tmv)) return std::nullopt;
    FileTime ft;
    // tm counts years from 1900 and months from 0: 103 and 6 stand for July 2003. setFileTime
    // applies the reverse.
    ft.year = tmv.tm_year + 1900;
    ft.month = tmv.tm_mon + 1;
    ft.day = tmv.tm_mday;
    ft.hour = tmv.tm_hour;
    ft.minute = tmv.tm_min;
    ft.second = tmv.tm_sec;
    return ft;
}

bool setFileTime(const Path& file, const FileTime& local) {
    std::tm tmv{};
    tmv.tm_year = local.year - 1900;
    tmv.tm_mon = local.month - 1;
    tmv.tm_mday = local.day;
    tmv.tm_hour = local.hour;
    tmv.tm_min = local.minute;
    tmv.tm_sec = local.second;
    // -1 lets mktime work out whether daylight saving time applies. With 0, a summer time would be
    // read as standard time and come back an hour later where clocks change. Fields out of range
    // are carried over: 32 January becomes 1 February.
    tmv.tm_isdst = -1;
    const std::time_t t = std::mktime(&tmv);
    if (t == static_cast<std::time_t>(-1)) return false;
    return setFileModified(file, t);
}

bool isFileInUse(const Path& file) {
    const Path p = resolvePath(file);
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    // Asks whether a write lock could be had, since that conflicts with shared and exclusive locks
    // alike; nothing is locked. The kernel sets l_type to F_UNLCK when no lock is in the way.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // Length 0 from offset 0 covers the file to its end, however far it grows.
    fl.l_len = 0;
    const bool inUse = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return inUse;
}

// Does not report failure: when the file cannot be opened or a conflicting lock exists, fd_ stays
// -1 and held() answers false. The attempt does not wait for the other holder.
FileInUse::FileInUse(const Path& file, bool exclusive) {
    const Path p = resolvePath(file);
    // A write lock needs a descriptor open for writing, so an exclusive hold fails on a file this
    // user may only read. O_CLOEXEC keeps programs started later from inheriting the descriptor
    // and prolonging the lock.
    int fd = ::open(p.c_str(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FileInUse::~FileInUse() { release(); }

// The source is left at -1, so its destructor does not close the descriptor that now belongs to
// this object.
FileInUse::FileInUse(FileInUse&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileInUse& FileInUse::operator=(FileInUse&& other) noexcept {
    // Without this check, assigning a hold to itself would release its lock.
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void FileInUse::release() {
    // 0 is a valid descriptor, so only negative values mean nothing is held. Resetting to -1 makes
    // a second release, or the destructor after it, do nothing.
    if (fd_ >= 0) {
        ::close(fd_);  // closing the description drops its lock
        fd_ = -1;
    }
}

std::string toUncPath(std::string_view path) { return std::string(path); }

int createFileOnly(const Path& file, bool seen) {
    const std::string path = file.string();
    if (seen && injectedFault(path.c_str())) return errno;
    // Without O_TRUNC or O_EXCL, an existing file opens with its contents kept and counts as
    // success.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

bool renameNoReplace(const Path& from, const Path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these errors mean that the no-replace rename is unavailable. Others, such as EEXIST for
    // a taken name, are the final answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without the no-replace rename: a new link refuses an
    // existing name just the same; the old name goes once the new one stands.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    // The file has both names until this succeeds. If the old name cannot be removed, the new one
    // is taken away again, so a refused move leaves the file under its old name.
    if (::unlink(from.c_str()) == 0) return true;
    (void)::unlink(to.c_str());
    return false;
}

}  // namespace tamo::fs
