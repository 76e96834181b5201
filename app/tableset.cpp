/*
 * Makes a change to several files of one folder happen as a unit, using copies beside the files
 * and a marker file that lists them. `begin` first finishes what an earlier change left, then
 * copies the files and arms the marker; `extend` adds files to a running change. From then on
 * either `commit` takes the marker away and drops the copies, or `rollBack` uses the copies to
 * restore the old state. `recoverTableSets` reaches the same `rollBack` from the marker's text
 * alone, so everything needed to undo a change has to be on disk before the caller's first write.
 */
#include "app/tableset.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "app/tablerebuild.h"
#include "common/strings.h"

namespace tamo::app {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kMarker = "~TABLESET.LST";
constexpr const char* kMarkerTemp = "~TABLESET.TMP";
constexpr const char* kCopySuffix = ".~set";

std::string inFolder(const std::string& folder, const std::string& name) {
    return (stdfs::path(folder) / name).string();
}

// Looks at the name itself and does not follow links, so a symbolic link does not count as a
// regular file. A missing name or an error gives false too.
bool isRegularFile(const std::string& p) {
    std::error_code ec;
    return stdfs::is_regular_file(stdfs::symlink_status(p, ec));
}

void removeFile(const std::string& p) {
    std::error_code ec;
    if (isRegularFile(p)) stdfs::remove(p, ec);
}

// Puts renames and removals in the folder on disk; syncing a file alone does not secure its name.
// This is best effort: a failure is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction would wrap around for a name shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Names this mechanism uses itself. They are neither copied by `keepFiles` nor removed as
// strangers by a prefix in `rollBack`.
bool ownName(const std::string& name) {
    return name == kMarker || name == kMarkerTemp || endsWith(name, kCopySuffix);
}

// The rebuild's temporary and backup tables (and their memo files) beside a
// table; they belong to the change that was running.
bool rebuildLeftover(const std::string& name) {
    const std::string upper = common::upperAscii(name);
    return upper.find("~NEW.") != std::string::npos || upper.find("~OLD.") != std::string::npos;
}

// The names are gathered before they are returned, so callers may rename and delete files while
// they go through the list.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec)) names.push_back(it->path().filename().string());
    }
    return names;
}

// `rfind` from position 0 is a starts-with test: prefix "ab" matches "AB1.DBF" but not "XAB.DBF".
// An empty prefix would match every file and is skipped.
bool matchesPrefix(const std::string& name, const std::vector<std::string>& prefixes) {
    const std::string upper = common::upperAscii(name);
    for (const std::string& p : prefixes)
        if (!p.empty() && upper.rfind(common::upperAscii(p), 0) == 0) return true;
    return false;
}

// Copies with the data on disk before the copy counts.
bool copySynced(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // `write` may take fewer bytes than offered; the loop goes on behind those already
        // written.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (ok && ::fsync(out) != 0) ok = false;
    ::close(in);
    // A late write error may first show at `close`, so that counts as a failure as well, and a
    // copy that is not whole is unlinked.
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Writes the bytes of `from` over `to` in place (same file, same inode) and
// cuts `to` to their length, on disk before it returns.
bool copyInPlace(const std::string& from, const std::string& to) {
    // The bytes are read in full before the target is opened, so an unreadable copy leaves the
    // target as it is.
    const std::optional<std::string> bytes = fs::readFile(from);
    if (!bytes) return false;
    // Opened without O_TRUNC: the file is cut only after all bytes are written. O_CREAT brings it
    // back if the change removed it.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (out < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes->size();) {
        const ssize_t w = ::pwrite(out, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, or the loop would never end.
        if (w <= 0) ok = false;
        else done += static_cast<std::size_t>(w);
    }
    // If the change let the file grow from 100 to 150 bytes, the first 100 are overwritten above
    // and the tail is cut here.
    ok = ok && ::ftruncate(out, static_cast<off_t>(bytes->size())) == 0 && ::fsync(out) == 0;
    return ::close(out) == 0 && ok;
}

// The content of a marker. Names are plain file names without a folder; `missing` holds those that
// did not exist when they were listed, so a roll back removes them.
struct Listing {
    // Kept files go back by renaming their copies over them; files others
    // may hold open (`inPlace`) get their copies' bytes written back into
    // them, so that every open handle sees the old state again.
    std::vector<std::string> kept, missing, prefixes, inPlace;
};

// One letter, a blank and a name per line, for example "K A.DBF". END comes last, so a text cut
// short is recognised by its absence.
std::string markerText(const Listing& l) {
    std::string text;
    for (const std::string& p : l.prefixes) text += "P " + p + "\n";
    for (const std::string& k : l.kept) text += "K " + k + "\n";
    for (const std::string& m : l.missing) text += "M " + m + "\n";
    for (const std::string& i : l.inPlace) text += "S " + i + "\n";
    return text + "END\n";
}

// Nullopt-like: false when the marker is not whole (then it was never armed
// and nothing of the change has been written).
bool parseMarker(const std::string& text, Listing& l) {
    std::istringstream in(text);
    std::string line;
    bool complete = false;
    while (std::getline(in, line)) {
        if (line == "END") {
            complete = true;
            break;
        }
        // The shortest valid line has three characters, a letter, a blank and one character of
        // name; an empty name is refused.
        if (line.size() < 3 || line[1] != ' ') return false;
        const std::string name = line.substr(2);
        // Each name is later joined to the folder and renamed over or removed, so it must not lead
        // out of that folder.
        if (name.find('/') != std::string::npos || name == "." || name == "..") return false;
        if (line[0] == 'P') l.prefixes.push_back(name);
        else if (line[0] == 'K') l.kept.push_back(name);
        else if (line[0] == 'M') l.missing.push_back(name);
        else if (line[0] == 'S') l.inPlace.push_back(name);
        else return false;
    }
    return complete;
}

// Puts the kept files back, removes what the change added, then the marker.
// Each step can be repeated: a recovery cut off is finished by the next one.
void rollBack(const std::string& folder, const Listing& l) {
    // The prefix sweep further down must spare these names, as they existed before the change.
    std::set<std::string> kept(l.kept.begin(), l.kept.end());
    kept.insert(l.inPlace.begin(), l.inPlace.end());
    for (const std::string& k : l.kept) {
        const std::string copy = inFolder(folder, tableSetCopyName(k));
        // A copy that is no longer there was renamed back by an earlier recovery that was cut off;
        // its file is already the old one.
        if (isRegularFile(copy)) (void)::rename(copy.c_str(), inFolder(folder, k).c_str());
    }
    // A copy goes only once its bytes are back: cut off, the next recovery
    // writes them again.
    for (const std::string& i : l.inPlace) {
        const std::string copy = inFolder(folder, tableSetCopyName(i));
        if (isRegularFile(copy) && copyInPlace(copy, inFolder(folder, i))) removeFile(copy);
    }
    for (const std::string& m : l.missing) removeFile(inFolder(folder, m));
    // A rebuild cut off during the change may have left its new and backup files. A backup marks
    // an unfinished swap, but the table's old state comes from the copy here, so both pairs are
    // removed.
    std::vector<std::string> named = l.kept;
    named.insert(named.end(), l.missing.begin(), l.missing.end());
    named.insert(named.end(), l.inPlace.begin(), l.inPlace.end());
    for (const std::string& n : named) {
        const std::string p = inFolder(folder, n);
        for (const std::string& t : {rebuildNewName(p), rebuildBackupName(p)}) {
            removeFile(t);
            removeFile(memoNameFor(t));
        }
    }
    // A file with one of the prefixes that was not kept was added by the change.
    if (!l.prefixes.empty())
        for (const std::string& n : folderNames(folder))
            if (!ownName(n) && !kept.count(n) && matchesPrefix(n, l.prefixes)) removeFile(inFolder(folder, n));
    // The restored names must be on disk before the marker goes; otherwise a crash could leave a
    // half restored folder with nothing to tell of it.
    syncFolder(folder);
    removeFile(inFolder(folder, kMarker));
    syncFolder(folder);
}

// Signal 0 sends nothing and just checks the process. A refusal for lack of rights means it
// exists, so ESRCH alone counts as gone. Zero and negative numbers would address process groups.
bool processGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// ".NAME.tmp<pid>-<n>": the atomic write's temporary file.
bool staleAtomicTemp(const std::string& name) {
    if (name.empty() || name[0] != '.') return false;
    // In ".A.DBF.tmp123-4" the ".tmp" is at 6 and the dash at 13, which gives process 123.
    const std::size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return false;
    const std::size_t dash = name.find('-', at + 4);
    if (dash == std::string::npos || dash == at + 4) return false;
    // At most nine digits, so the number fits a 32-bit process id and `stol` cannot overflow.
    if (dash - at - 4 > 9) return false;
    for (std::size_t i = at + 4; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return false;
    return processGone(std::stol(name.substr(at + 4, dash - at - 4)));
}

}  // namespace

std::string tableSetMarker(const std::string& folder) { return inFolder(folder, kMarker); }
std::string tableSetCopyName(const std::string& file) { return file + kCopySuffix; }

void recoverTableSets(const std::string& folder, bool sweep) {
    if (folder.empty()) return;
    const std::string marker = tableSetMarker(folder);
    bool found = false;
    if (isRegularFile(marker)) {
        // A change still running (here or on another workstation) holds it.
        fs::FileInUse guard(marker, true);
        // Returning here also skips the sweep below, which would take away the copies the running
        // change still needs.
        if (!guard.held()) return;
        // A marker found turns the sweep on even when the caller did not ask for it.
        found = true;
        Listing l;
        const std::optional<std::string> text = fs::readFile(marker);
        if (text && parseMarker(*text, l)) rollBack(folder, l);
        else removeFile(marker);
    }
    if (!found && !sweep) return;
    for (const std::string& n : folderNames(folder)) {
        const std::string p = inFolder(folder, n);
        if (endsWith(n, kCopySuffix) || n == kMarkerTemp || staleAtomicTemp(n)) {
            if (!fs::isFileInUse(p)) removeFile(p);
        } else if (rebuildLeftover(n)) {
            // The rebuild's own recovery restores or removes these.
            const std::string upper = common::upperAscii(n);
            std::size_t at = upper.find("~NEW.");
            if (at == std::string::npos) at = upper.find("~OLD.");
            // Takes the four characters before the dot out to get the table's own name:
            // "ABC~NEW.DBF" has the mark at 3 and gives "ABC.DBF".
            recoverInterruptedRebuild(inFolder(folder, n.substr(0, at) + n.substr(at + 4)));
        }
    }
}

TableSetChange::~TableSetChange() {
    if (active_) rollback();
}

namespace {

// Adds the present state of the files and of the prefixes' files not yet in
// `l` to it, copies made; false (and the copies of this call gone) when one
// cannot be made.
bool keepFiles(const std::string& folder, Listing& l, const std::vector<std::string>& files,
               const std::vector<std::string>& prefixes, const std::vector<std::string>& inPlace) {
    // Names already listed are not copied again: in `extend` a second copy would replace the old
    // bytes with those the change has written since.
    std::set<std::string> seen(l.kept.begin(), l.kept.end());
    seen.insert(l.missing.begin(), l.missing.end());
    seen.insert(l.inPlace.begin(), l.inPlace.end());
    std::vector<std::string> copied;
    const auto keep = [&](const std::string& name, bool shared) {
        if (ownName(name) || rebuildLeftover(name) || !seen.insert(name).second) return true;
        // The name is listed only after its copy is on disk, so a listed file has a copy to go
        // back to.
        if (!copySynced(inFolder(folder, name), inFolder(folder, tableSetCopyName(name)))) return false;
        copied.push_back(name);
        (shared ? l.inPlace : l.kept).push_back(name);
        return true;
    };
    bool ok = true;
    const auto named = [&](const std::vector<std::string>& list, bool shared) {
        for (const std::string& f : list) {
            const std::string name = fs::fileNameOf(f);
            const stdfs::path found = fs::resolvePath(stdfs::path(folder) / name);
            // A file that exists is listed under the name of the resolved path, which `rollBack`
            // later uses as it stands.
            if (isRegularFile(found.string())) ok = ok && keep(found.filename().string(), shared);
            else if (seen.insert(name).second) l.missing.push_back(name);
        }
    };
    // Shared files go first. `seen` lets the first listing win, so a table named in both lists, or
    // matched by a prefix as well, is restored in place and not by a rename.
    named(inPlace, true);
    named(files, false);
    for (const std::string& p : prefixes)
        if (std::find(l.prefixes.begin(), l.prefixes.end(), p) == l.prefixes.end()) l.prefixes.push_back(p);
    if (!prefixes.empty())
        for (const std::string& n : folderNames(folder))
            if (ok && matchesPrefix(n, prefixes)) ok = keep(n, false);
    if (!ok)
        for (const std::string& c : copied) removeFile(inFolder(folder, tableSetCopyName(c)));
    return ok;
}

// Writes the marker whole under a temporary name, holds it and gives it the
// marker's name (replacing an earlier one of the same change); the hold
// comes before the name, so no recovery takes it for one cut off.
bool armMarker(const std::string& folder, const Listing& l, fs::FileInUse& hold, bool replace) {
    const std::string temp = inFolder(folder, kMarkerTemp);
    const std::string text = markerText(l);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    if (ok) {
        // A short write counts as a failure; the text is not continued.
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
    }
    fs::FileInUse newHold;
    if (ok) {
        newHold = fs::FileInUse(temp, true);
        const std::string marker = tableSetMarker(folder);
        // `begin` must not take the place of a marker another change has set meanwhile, hence
        // `renameNoReplace`. `extend` renames over its own marker, so at each moment either the
        // old or the new list is in force.
        ok = newHold.held() &&
             (replace ? ::rename(temp.c_str(), marker.c_str()) == 0 : fs::renameNoReplace(temp, marker));
    }
    if (!ok) {
        newHold.release();
        removeFile(temp);
        return false;
    }
    syncFolder(folder);
    // Handed over last: if `extend` fails before this, the caller still has its hold on the
    // earlier marker.
    hold = std::move(newHold);
    return true;
}

}  // namespace

bool TableSetChange::begin(const std::string& folderIn, const std::vector<std::string>& files,
                           const std::vector<std::string>& prefixes, const std::vector<std::string>& inPlace) {
    if (active_) return false;
    // `recoverTableSets` does nothing for an empty folder name, so the current folder is spelled
    // out.
    const std::string folder = folderIn.empty() ? std::string(".") : folderIn;
    // Must come before the copies are made; otherwise they would keep the half changed state of an
    // earlier change as the old one.
    recoverTableSets(folder);
    if (isRegularFile(tableSetMarker(folder))) return false;  // another change is running
    Listing l;
    if (!keepFiles(folder, l, files, prefixes, inPlace)) return false;
    fs::FileInUse hold;
    // Without a marker no recovery would use these copies, so they are removed again.
    if (!armMarker(folder, l, hold, false)) {
        for (const auto* list : {&l.kept, &l.inPlace})
            for (const std::string& k : *list) removeFile(inFolder(folder, tableSetCopyName(k)));
        return false;
    }
    // The members are set only once the marker is armed; after any failure above the object stays
    // inactive and can begin anew.
    folder_ = folder;
    kept_ = std::move(l.kept);
    missing_ = std::move(l.missing);
    prefixes_ = std::move(l.prefixes);
    inPlace_ = std::move(l.inPlace);
    hold_ = std::move(hold);
    active_ = true;
    return true;
}

// Must be called before the change writes the added files, since their state at this moment is
// what a roll back restores.
bool TableSetChange::extend(const std::vector<std::string>& files, const std::vector<std::string>& prefixes) {
    if (!active_) return false;
    // Works on copies of the lists, so a failure leaves the members in step with the marker that
    // is still armed.
    Listing l{kept_, missing_, prefixes_, inPlace_};
    const std::size_t keptBefore = l.kept.size();
    if (!keepFiles(folder_, l, files, prefixes, {})) return false;
    if (!armMarker(folder_, l, hold_, true)) {
        // `keepFiles` only appends: with 3 names before and 2 added, the copies of entries 3 and 4
        // are removed.
        for (std::size_t i = keptBefore; i < l.kept.size(); ++i)
            removeFile(inFolder(folder_, tableSetCopyName(l.kept[i])));
        return false;
    }
    // `inPlace_` needs no update, as `extend` passes no shared files.
    kept_ = std::move(l.kept);
    missing_ = std::move(l.missing);
    prefixes_ = std::move(l.prefixes);
    return true;
}

bool TableSetChange::commit() {
    if (!active_) return false;
    // What the change wrote is on disk before the marker goes.
    std::set<std::string> named(kept_.begin(), kept_.end());
    named.insert(inPlace_.begin(), inPlace_.end());
    // Missing names are included because the change may have created them.
    named.insert(missing_.begin(), missing_.end());
    for (const std::string& n : folderNames(folder_)) {
        if (ownName(n) || (!named.count(n) && !matchesPrefix(n, prefixes_))) continue;
        const int fd = ::open(inFolder(folder_, n).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            (void)::fsync(fd);
            ::close(fd);
        }
    }
    syncFolder(folder_);
    const std::string marker = tableSetMarker(folder_);
    // The turning point: cut off before this the change is undone, afterwards the new state
    // stands.
    if (::unlink(marker.c_str()) != 0) {
        rollback();
        return false;
    }
    // The marker's removal must be on disk before the copies go, or a crash could bring back a
    // marker whose copies are lost. Copies left by a crash after this are removed by a later
    // sweep.
    syncFolder(folder_);
    hold_.release();
    active_ = false;
    for (const auto* list : {&kept_, &inPlace_})
        for (const std::string& k : *list) removeFile(inFolder(folder_, tableSetCopyName(k)));
    return true;
}

void TableSetChange::rollback() {
    if (!active_) return;
    // The marker stays held until the files are back, so no other recovery of the folder starts in
    // between.
    rollBack(folder_, Listing{kept_, missing_, prefixes_, inPlace_});
    hold_.release();
    active_ = false;
}

}  // namespace tamo::app
