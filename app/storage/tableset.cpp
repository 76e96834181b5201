#include "app/storage/tableset.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/storage/rebuildrecovery.h"
#include "common/strings.h"
#include "platform/fs/fault.h"

namespace tamo::app {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kMarker = "~TABLESET.LST";
constexpr const char* kMarkerTemp = "~TABLESET.TMP";
constexpr const char* kCopySuffix = ".~set";
constexpr const char* kJournal = "~TABLESET.JNL";

std::string inFolder(const std::string& folder, const std::string& name) {
    return (stdfs::path(folder) / name).string();
}

bool isRegularFile(const std::string& p) {
    std::error_code ec;
    return stdfs::is_regular_file(stdfs::symlink_status(p, ec));
}

void removeFile(const std::string& p) {
    std::error_code ec;
    if (isRegularFile(p)) stdfs::remove(p, ec);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool ownName(const std::string& name) {
    return name == kMarker || name == kMarkerTemp || name == kJournal || endsWith(name, kCopySuffix);
}

// The rebuild's temporary and backup tables (and their memo files) beside a
// table; they belong to the change that was running.
bool rebuildLeftover(const std::string& name) {
    const std::string upper = common::upperAscii(name);
    return upper.find("~NEW.") != std::string::npos || upper.find("~OLD.") != std::string::npos;
}

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec)) names.push_back(it->path().filename().string());
    }
    return names;
}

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
    // The copy is a file of our own: a link in its place is never followed.
    const int out = fs::injectedFault(to)
                        ? -1
                        : ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        fs::noteWriteFailure(to, errno);
        ::close(in);
        return false;
    }
    int error = 0;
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
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = fs::injectedFault(to) ? -1 : ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                error = errno;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (ok && (fs::injectedFault(to) || ::fsync(out) != 0)) {
        error = errno;
        ok = false;
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(to.c_str());
        if (error != 0) fs::noteWriteFailure(to, error);
    }
    return ok;
}

// Writes the bytes of `from` over `to` in place (same file, same inode) and
// cuts `to` to their length, on disk before it returns.
bool copyInPlace(const std::string& from, const std::string& to) {
    const std::optional<std::string> bytes = fs::readFile(from);
    if (!bytes) return false;
    // Through a link only where writers may (fs::writeTarget).
    const auto target = fs::writeTarget(to);
    if (!target) return false;
    const int out = ::open(target->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes->size();) {
        const ssize_t w = ::pwrite(out, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(w);
    }
    ok = ok && ::ftruncate(out, static_cast<off_t>(bytes->size())) == 0 && ::fsync(out) == 0;
    return ::close(out) == 0 && ok;
}

using SharedTable = TableSetChange::SharedTable;

struct Listing {
    // Kept files go back by renaming their copies over them; the files of
    // shared tables (`inPlace`: every file of `shared`) are put back in
    // place, as a whole or record by record.
    std::vector<std::string> kept, missing, prefixes, inPlace;
    std::vector<SharedTable> shared;
};

std::vector<std::string> filesOf(const std::vector<SharedTable>& shared) {
    std::vector<std::string> out;
    for (const SharedTable& t : shared) {
        out.push_back(t.table);
        if (!t.memo.empty()) out.push_back(t.memo);
        out.insert(out.end(), t.indexes.begin(), t.indexes.end());
    }
    return out;
}

std::string markerText(const Listing& l) {
    std::string text;
    for (const std::string& p : l.prefixes) text += "P " + p + "\n";
    for (const std::string& k : l.kept) text += "K " + k + "\n";
    for (const std::string& m : l.missing) text += "M " + m + "\n";
    for (const SharedTable& t : l.shared) {
        text += "S " + t.table + "\n";
        if (!t.memo.empty()) text += "D " + t.memo + "\n";
        for (const std::string& i : t.indexes) text += "I " + i + "\n";
    }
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
        if (line.size() < 3 || line[1] != ' ') return false;
        const std::string name = line.substr(2);
        if (name.find('/') != std::string::npos || name == "." || name == "..") return false;
        if (line[0] == 'P')
            l.prefixes.push_back(name);
        else if (line[0] == 'K')
            l.kept.push_back(name);
        else if (line[0] == 'M')
            l.missing.push_back(name);
        else if (line[0] == 'S')
            l.shared.push_back({name, {}, {}});
        else if (line[0] == 'D' && !l.shared.empty())
            l.shared.back().memo = name;
        else if (line[0] == 'I' && !l.shared.empty())
            l.shared.back().indexes.push_back(name);
        else
            return false;
    }
    l.inPlace = filesOf(l.shared);
    return complete;
}

// ------------------------------------------------------------ journal

// One record a shared handle wrote: its number, the bytes before (none for
// a record the write added) and the bytes written.
struct JournalEntry {
    std::uint32_t recno = 0;
    std::optional<std::string> before;
    std::string after;
};

// "R <table>\t<recno>\t<before length or ->\t<after length>\n" and the
// bytes, then "\n". An entry cut off at the end was never followed by its
// write and is left out.
std::string journalEntryText(const std::string& table, std::uint32_t recno, std::optional<std::string_view> before,
                             std::string_view after) {
    std::string e = "R " + table + "\t" + std::to_string(recno) + "\t" +
                    (before ? std::to_string(before->size()) : std::string("-")) + "\t" + std::to_string(after.size()) +
                    "\n";
    if (before) e.append(*before);
    e.append(after);
    e += "\n";
    return e;
}

std::map<std::string, std::vector<JournalEntry>> readJournal(const std::string& folder) {
    std::map<std::string, std::vector<JournalEntry>> out;
    const std::optional<std::string> text = fs::readFile(inFolder(folder, kJournal));
    if (!text) return out;
    const std::string& t = *text;
    std::size_t at = 0;
    while (at < t.size()) {
        const std::size_t eol = t.find('\n', at);
        if (eol == std::string::npos || t.compare(at, 2, "R ") != 0) break;
        const std::string head = t.substr(at + 2, eol - at - 2);
        std::vector<std::string> parts;
        for (std::size_t from = 0;;) {
            const std::size_t tab = head.find('\t', from);
            parts.push_back(head.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (parts.size() != 4) break;
        JournalEntry e;
        std::size_t beforeLen = 0, afterLen = 0;
        try {
            e.recno = static_cast<std::uint32_t>(std::stoul(parts[1]));
            if (parts[2] != "-") beforeLen = std::stoul(parts[2]);
            afterLen = std::stoul(parts[3]);
        } catch (...) {
            break;
        }
        std::size_t body = eol + 1;
        if (body + beforeLen + afterLen + 1 > t.size() || t[body + beforeLen + afterLen] != '\n') break;
        if (parts[2] != "-") e.before = t.substr(body, beforeLen);
        e.after = t.substr(body + beforeLen, afterLen);
        out[parts[0]].push_back(std::move(e));
        at = body + beforeLen + afterLen + 1;
    }
    return out;
}

std::uint32_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t le32(const std::string& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// True when the table `now` holds exactly what the change left in it: the
// kept table with the first j journaled writes made, for some j (the last
// journaled write may not have happened), and nobody else's.
bool leftAsTheChangeWroteIt(const std::string& kept, const std::string& now, const std::vector<JournalEntry>& entries) {
    if (kept.size() < 32 || now.size() < 32) return false;
    const std::size_t hdr = le16(kept, 8), len = le16(kept, 10);
    if (len == 0 || hdr < 32 || le16(now, 8) != hdr || le16(now, 10) != len) return false;
    const std::uint32_t count0 = le32(kept, 4), count = le32(now, 4);
    if (kept.size() < hdr + std::size_t{count0} * len || now.size() < hdr + std::size_t{count} * len) return false;
    if (count < count0) return false;
    // The header but for the date of the last change and the record count.
    if (kept.compare(0, 1, now, 0, 1) != 0 || kept.compare(8, hdr - 8, now, 8, hdr - 8) != 0) return false;
    const auto record = [&](const std::string& b, std::uint32_t r) {
        return std::string_view(b).substr(hdr + (r - 1) * len, len);
    };
    std::set<std::uint32_t> touched;
    for (const JournalEntry& e : entries) touched.insert(e.recno);
    for (std::uint32_t r = 1; r <= count; ++r) {
        if (touched.count(r)) continue;
        if (r > count0 || record(kept, r) != record(now, r)) return false;
    }
    for (std::size_t j = entries.size() + 1; j-- > 0;) {
        std::map<std::uint32_t, std::optional<std::string_view>> state;
        for (const std::uint32_t r : touched)
            state[r] = r <= count0 ? std::optional<std::string_view>(record(kept, r)) : std::nullopt;
        for (std::size_t i = 0; i < j; ++i) state[entries[i].recno] = std::string_view(entries[i].after);
        bool same = true;
        for (const auto& [r, value] : state)
            if (r <= count && (!value || *value != record(now, r))) same = false;
        if (same) return true;
    }
    return false;
}

// Takes the whole table lock, waiting up to `tries` times 20 ms for other
// workstations' record locks to end.
bool lockWhole(dbf::Table& t, int tries) {
    for (int i = 0; i < tries; ++i) {
        if (t.flock()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Undoes what the change wrote into one shared table (see the header),
// through `attached` (the change's own handle, which holds its locks) or a
// handle of its own. False when the table lock cannot be had or a write
// fails; repeating it later finishes the work.
bool putBackShared(const std::string& folder, const SharedTable& st, const std::vector<JournalEntry>& entries,
                   dbf::Table* attached) {
    const std::string path = inFolder(folder, st.table);
    const std::string copy = inFolder(folder, tableSetCopyName(st.table));
    if (!isRegularFile(path)) return true;
    dbf::Table own;
    dbf::Table* t = attached;
    if (!t) {
        if (!own.open(path, dbf::Share::Shared)) return false;
        for (const std::string& i : st.indexes)
            if (isRegularFile(inFolder(folder, i))) (void)own.openIndex(inFolder(folder, i), true);
        t = &own;
    }
    // The change that fails waits for it; a recovery run from a table's
    // opening only briefly, and the next opening tries again.
    if (!lockWhole(*t, attached ? 250 : 10)) return false;
    bool ok = true;
    const std::optional<std::string> kept = fs::readFile(copy);
    const std::optional<std::string> now = isRegularFile(copy) ? fs::readFile(path) : std::nullopt;
    if (kept && now && leftAsTheChangeWroteIt(*kept, *now, entries)) {
        // Nobody else wrote since: the kept files go back whole.
        ok = copyInPlace(copy, path);
        const std::string memoCopy = inFolder(folder, tableSetCopyName(st.memo));
        if (ok && !st.memo.empty() && isRegularFile(memoCopy)) ok = copyInPlace(memoCopy, inFolder(folder, st.memo));
        for (const std::string& i : st.indexes) {
            const std::optional<std::string> bytes = fs::readFile(inFolder(folder, tableSetCopyName(i)));
            if (ok && bytes) ok = dbf::restoreIndexFile(inFolder(folder, i), *bytes);
        }
        // The handle reads its record and the count anew.
        if (attached && ok) (void)t->goTo(std::min(t->recNo(), t->lastRec()));
    } else {
        // Record by record: only what still holds the change's bytes. The
        // last journaled write may not have happened (the journal goes to
        // disk first), so its record may still hold the bytes it had before
        // that write; every other record holds its last journaled bytes.
        struct Images {
            std::optional<std::string> first;  // before the change
            std::string last;                  // the change's last write
            std::optional<std::string> beforeLast;
        };
        std::map<std::uint32_t, Images> records;
        for (const JournalEntry& e : entries) {
            auto [it, first] = records.try_emplace(e.recno, Images{e.before, e.after, e.before});
            if (!first) {
                it->second.beforeLast = it->second.last;
                it->second.last = e.after;
            }
        }
        const std::uint32_t lastWritten = entries.empty() ? 0 : entries.back().recno;
        for (const auto& [r, images] : records) {
            if (!t->goTo(r) || t->eof() || t->recNo() != r) continue;
            const std::string current = t->rawRecord();
            const bool changes = current == images.last ||
                                 (r == lastWritten && images.beforeLast && current == *images.beforeLast);
            if (!changes) continue;
            std::string back;
            if (images.first)
                back = *images.first;
            else {
                back.assign(current.size(), ' ');
                back[0] = '*';
            }
            if (back == current) continue;
            // A key that cannot be taken out (the change was cut off before
            // it went in) is mended below; the record counts.
            if (!t->putRawRecord(back)) ok = false;
            (void)t->commit();
            if (!t->goTo(r) || t->rawRecord() != back) ok = false;
        }
        ok = t->flush() && ok;
        // A record the change added may have no key yet, or a key of its
        // bytes may be left: such an index is built anew, under the table
        // lock, with its update counter moved on.
        for (int order = 1; order <= t->indexCount(); ++order)
            if (!t->verifyIndex(order)) ok = t->rebuildIndex(order) && ok;
    }
    // The change's own handle ends its locks with the change.
    t->unlock();
    if (!attached) own.close();
    return ok;
}

// Puts the kept files back, removes what the change added, then the marker.
// Each step can be repeated: a recovery cut off is finished by the next one.
// False (the marker left) when a shared table could not be undone yet.
bool rollBack(const std::string& folder, const Listing& l, const std::map<std::string, dbf::Table*>& attached = {}) {
    // A shared table not yet undone keeps the marker, and the next recovery
    // finishes it; the tables held exclusively go back now all the same, so
    // that no half-written one stays beside it.
    bool sharedDone = true;
    if (!l.shared.empty()) {
        const auto journal = readJournal(folder);
        static const std::vector<JournalEntry> none;
        for (const SharedTable& st : l.shared) {
            const auto j = journal.find(st.table);
            const auto h = attached.find(st.table);
            if (!putBackShared(folder, st, j == journal.end() ? none : j->second,
                               h == attached.end() ? nullptr : h->second))
                sharedDone = false;
        }
    }
    std::set<std::string> kept(l.kept.begin(), l.kept.end());
    kept.insert(l.inPlace.begin(), l.inPlace.end());
    for (const std::string& k : l.kept) {
        const std::string copy = inFolder(folder, tableSetCopyName(k));
        if (!isRegularFile(copy)) continue;
        const std::string path = inFolder(folder, k);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            // Writers went through the link only where they may follow it
            // (fs::writeTarget): the old bytes go back to where it leads. A
            // link they refuse was never written through and stays.
            const auto target = fs::writeTarget(path);
            if (target)
                (void)::rename(copy.c_str(), target->c_str());
            else
                removeFile(copy);
            continue;
        }
        (void)::rename(copy.c_str(), path.c_str());
    }
    for (const std::string& m : l.missing) removeFile(inFolder(folder, m));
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
    if (!l.prefixes.empty())
        for (const std::string& n : folderNames(folder))
            if (!ownName(n) && !kept.count(n) && matchesPrefix(n, l.prefixes)) removeFile(inFolder(folder, n));
    syncFolder(folder);
    if (!sharedDone) return false;
    removeFile(inFolder(folder, kMarker));
    syncFolder(folder);
    // The shared tables' copies and the journal are needed until the marker
    // is gone.
    for (const std::string& i : l.inPlace) removeFile(inFolder(folder, tableSetCopyName(i)));
    removeFile(inFolder(folder, kJournal));
    return true;
}

}  // namespace

// The journal file of a running change; entries go to disk before the
// record they tell of. Closed when the change ends: later writes of
// handles still told to it are no longer the change's.
struct TableSetJournal {
    int fd = -1;
    std::string path;
    std::mutex lock;
    bool noted(int error) const {
        fs::noteWriteFailure(path, error);
        return false;
    }
    ~TableSetJournal() { close(); }
    void close() {
        std::lock_guard<std::mutex> g(lock);
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    bool append(const std::string& table, std::uint32_t recno, std::optional<std::string_view> before,
                std::string_view after) {
        std::lock_guard<std::mutex> g(lock);
        if (fd < 0) return true;
        const std::string entry = journalEntryText(table, recno, before, after);
        for (std::size_t done = 0; done < entry.size();) {
            const ssize_t w = fs::injectedFault(path) ? -1 : ::write(fd, entry.data() + done, entry.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return noted(w < 0 ? errno : ENOSPC);
            done += static_cast<std::size_t>(w);
        }
        if (fs::injectedFault(path) || ::fdatasync(fd) != 0) return noted(errno);
        return true;
    }
};

namespace {

dbf::RecordWriteHook journalHook(const std::shared_ptr<TableSetJournal>& journal, const std::string& table) {
    return [weak = std::weak_ptr<TableSetJournal>(journal),
            table](std::uint32_t recno, std::optional<std::string_view> before, std::string_view after) {
        const std::shared_ptr<TableSetJournal> j = weak.lock();
        return !j || j->append(table, recno, before, after);
    };
}

// Tables named in `sharedFiles` of the running changes of this process.
struct Journaled {
    std::string path, table;
    std::weak_ptr<TableSetJournal> journal;
};
std::mutex gJournaledLock;
std::vector<Journaled> gJournaled;

bool processGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// ".NAME.tmp<pid>-<n>": the atomic write's temporary file.
bool staleAtomicTemp(const std::string& name) {
    if (name.empty() || name[0] != '.') return false;
    const std::size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return false;
    const std::size_t dash = name.find('-', at + 4);
    if (dash == std::string::npos || dash == at + 4) return false;
    if (dash - at - 4 > 9) return false;
    for (std::size_t i = at + 4; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return false;
    return processGone(std::stol(name.substr(at + 4, dash - at - 4)));
}

}  // namespace

std::string tableSetMarker(const std::string& folder) { return inFolder(folder, kMarker); }
std::string tableSetCopyName(const std::string& file) { return file + kCopySuffix; }
std::string tableSetJournal(const std::string& folder) { return inFolder(folder, kJournal); }

void attachTableSetJournal(dbf::Table& table) {
    if (!table.isOpen() || !table.isShared() || table.isReadOnly()) return;
    const std::string path = fs::resolvePath(table.path()).string();
    std::lock_guard<std::mutex> g(gJournaledLock);
    for (const Journaled& j : gJournaled)
        if (j.path == path)
            if (const std::shared_ptr<TableSetJournal> journal = j.journal.lock()) {
                table.setRecordWriteHook(journalHook(journal, j.table));
                return;
            }
}

void recoverTableSets(const std::string& folder, bool sweep) {
    if (folder.empty()) return;
    const std::string marker = tableSetMarker(folder);
    bool found = false;
    if (isRegularFile(marker)) {
        // A change still running (here or on another workstation) holds it.
        fs::FileInUse guard(marker, true);
        if (!guard.held()) return;
        found = true;
        Listing l;
        const std::optional<std::string> text = fs::readFile(marker);
        if (text && parseMarker(*text, l)) {
            // A shared table still locked elsewhere: the next recovery.
            if (!rollBack(folder, l)) return;
        } else {
            removeFile(marker);
        }
    }
    if (!found && !sweep) return;
    for (const std::string& n : folderNames(folder)) {
        const std::string p = inFolder(folder, n);
        if (endsWith(n, kCopySuffix) || n == kMarkerTemp || n == kJournal || staleAtomicTemp(n)) {
            if (!fs::isFileInUse(p)) removeFile(p);
        } else if (rebuildLeftover(n)) {
            // The rebuild's own recovery restores or removes these.
            const std::string upper = common::upperAscii(n);
            std::size_t at = upper.find("~NEW.");
            if (at == std::string::npos) at = upper.find("~OLD.");
            recoverInterruptedRebuild(inFolder(folder, n.substr(0, at) + n.substr(at + 4)));
        }
    }
}

namespace {

// Whether a change that runs holds the marker (here or on another
// workstation), asked without taking it: a read-only folder lets nobody
// take it, yet tells whether anybody holds it.
bool markerHeld(const std::string& marker) {
    const int fd = ::open(marker.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &fl) == 0;
    ::close(fd);
    return !asked || fl.l_type != F_UNLCK;
}

bool namedIn(const Listing& l, const std::string& file) {
    const std::string upper = common::upperAscii(file);
    const auto in = [&](const std::vector<std::string>& names) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return common::upperAscii(n) == upper; });
    };
    if (in(l.kept) || in(l.missing) || in(l.inPlace) || matchesPrefix(file, l.prefixes)) return true;
    return std::any_of(l.shared.begin(), l.shared.end(), [&](const SharedTable& t) {
        return common::upperAscii(t.table) == upper || common::upperAscii(t.memo) == upper || in(t.indexes);
    });
}

}  // namespace

TableSetLeft tableSetLeftUndone(const std::string& folderIn, const std::string& file) {
    const std::string folder = folderIn.empty() ? std::string(".") : folderIn;
    const std::string marker = tableSetMarker(folder);
    if (!isRegularFile(marker) || markerHeld(marker)) return TableSetLeft::None;
    Listing l;
    const std::optional<std::string> text = fs::readFile(marker);
    // A marker that cannot be read names nothing: the recovery removes it.
    if (!text || !parseMarker(*text, l) || !namedIn(l, fs::fileNameOf(file))) return TableSetLeft::None;
    return ::access(folder.c_str(), W_OK) == 0 ? TableSetLeft::LockedElsewhere : TableSetLeft::FolderReadOnly;
}

namespace {

std::mutex gRunningLock;
std::map<std::string, TableSetChange*> gRunning;

std::string runningKey(const std::string& folder) {
    return fs::resolvePath(stdfs::path(folder.empty() ? std::string(".") : folder)).lexically_normal().string();
}

void setRunning(const std::string& folder, TableSetChange* change) {
    std::lock_guard<std::mutex> g(gRunningLock);
    const std::string key = runningKey(folder);
    if (change)
        gRunning[key] = change;
    else
        gRunning.erase(key);
}

}  // namespace

TableSetChange* runningTableSetChange(const std::string& folder) {
    std::lock_guard<std::mutex> g(gRunningLock);
    const auto it = gRunning.find(runningKey(folder));
    return it == gRunning.end() || !it->second->active() ? nullptr : it->second;
}

TableSetChange::~TableSetChange() {
    if (active_) rollback();
    detach();
}

namespace {

// Adds the present state of the files and of the prefixes' files not yet in
// `l` to it, copies made; false (and the copies of this call gone) when one
// cannot be made.
bool keepFiles(const std::string& folder, Listing& l, const std::vector<std::string>& files,
               const std::vector<std::string>& prefixes, const std::vector<SharedTable>& sharedTables) {
    const std::vector<std::string> inPlace = filesOf(sharedTables);
    // A file under a prefix the change already takes is the change's since
    // it began (made by it, or kept then): its state now is not the old one.
    const std::vector<std::string> coveredPrefixes = l.prefixes;
    std::set<std::string> seen(l.kept.begin(), l.kept.end());
    seen.insert(l.missing.begin(), l.missing.end());
    seen.insert(l.inPlace.begin(), l.inPlace.end());
    std::vector<std::string> copied;
    const auto keep = [&](const std::string& name, bool shared) {
        if (ownName(name) || rebuildLeftover(name) || matchesPrefix(name, coveredPrefixes) || !seen.insert(name).second)
            return true;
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
            if (isRegularFile(found.string()))
                ok = ok && keep(found.filename().string(), shared);
            else if (!matchesPrefix(name, coveredPrefixes) && seen.insert(name).second)
                l.missing.push_back(name);
        }
    };
    named(inPlace, true);
    for (const SharedTable& t : sharedTables) l.shared.push_back(t);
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
    const int fd = fs::injectedFault(temp)
                       ? -1
                       : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    if (ok) {
        ok = !fs::injectedFault(temp) && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
             !fs::injectedFault(temp) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
    }
    if (!ok) fs::noteWriteFailure(temp, errno);
    fs::FileInUse newHold;
    if (ok) {
        newHold = fs::FileInUse(temp, true);
        const std::string marker = tableSetMarker(folder);
        ok = newHold.held() && !fs::injectedFault(marker) &&
             (replace ? ::rename(temp.c_str(), marker.c_str()) == 0 : fs::renameNoReplace(temp, marker));
        if (!ok) fs::noteWriteFailure(marker, errno);
    }
    if (!ok) {
        newHold.release();
        removeFile(temp);
        return false;
    }
    syncFolder(folder);
    hold = std::move(newHold);
    return true;
}

}  // namespace

bool TableSetChange::begin(const std::string& folderIn, const std::vector<std::string>& filesIn,
                           const std::vector<std::string>& prefixes, const std::vector<dbf::Table*>& shared,
                           const std::vector<std::string>& sharedFiles) {
    if (active_) return false;
    const std::string folder = folderIn.empty() ? std::string(".") : folderIn;
    recoverTableSets(folder);
    if (isRegularFile(tableSetMarker(folder))) return false;  // another change is running
    std::vector<SharedTable> tables;
    for (dbf::Table* h : shared) {
        if (!h || !h->isOpen() || !h->isShared() || h->isReadOnly()) return false;
        SharedTable t{fs::fileNameOf(h->path()), {}, {}};
        if (!h->memoPath().empty() && isRegularFile(h->memoPath())) t.memo = fs::fileNameOf(h->memoPath());
        for (int order = 1; order <= h->indexCount(); ++order) t.indexes.push_back(fs::fileNameOf(h->indexFile(order)));
        tables.push_back(std::move(t));
    }
    // A shared table not there yet is one the change may make: it goes if
    // the change is undone.
    std::vector<std::string> files = filesIn;
    for (const std::string& f : sharedFiles) {
        const stdfs::path p = fs::resolvePath(stdfs::path(folder) / fs::fileNameOf(f));
        if (!isRegularFile(p.string())) {
            files.push_back(f);
            continue;
        }
        SharedTable t{p.filename().string(), {}, {}};
        const std::string memo = memoNameFor(p.string());
        if (isRegularFile(memo)) t.memo = fs::fileNameOf(memo);
        tables.push_back(std::move(t));
    }
    Listing l;
    if (!keepFiles(folder, l, files, prefixes, tables)) return false;
    const auto dropCopies = [&] {
        for (const auto* list : {&l.kept, &l.inPlace})
            for (const std::string& k : *list) removeFile(inFolder(folder, tableSetCopyName(k)));
    };
    // The journal is there, empty, before the marker names the tables.
    std::shared_ptr<TableSetJournal> journal;
    if (!tables.empty()) {
        const std::string path = inFolder(folder, kJournal);
        journal = std::make_shared<TableSetJournal>();
        journal->path = path;
        journal->fd = fs::injectedFault(path)
                          ? -1
                          : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                                   0666);
        if (journal->fd < 0 || fs::injectedFault(path) || ::fsync(journal->fd) != 0) {
            fs::noteWriteFailure(path, errno);
            journal->close();
            removeFile(path);
            dropCopies();
            return false;
        }
    }
    fs::FileInUse hold;
    if (!armMarker(folder, l, hold, false)) {
        if (journal) {
            journal->close();
            removeFile(inFolder(folder, kJournal));
        }
        dropCopies();
        return false;
    }
    folder_ = folder;
    kept_ = std::move(l.kept);
    missing_ = std::move(l.missing);
    prefixes_ = std::move(l.prefixes);
    inPlace_ = std::move(l.inPlace);
    shared_ = std::move(l.shared);
    journal_ = journal;
    hold_ = std::move(hold);
    handles_ = shared;
    for (std::size_t i = 0; i < handles_.size(); ++i)
        handles_[i]->setRecordWriteHook(journalHook(journal_, shared_[i].table));
    {
        std::lock_guard<std::mutex> g(gJournaledLock);
        for (std::size_t i = handles_.size(); i < shared_.size(); ++i)
            gJournaled.push_back(
                {fs::resolvePath(inFolder(folder_, shared_[i].table)).string(), shared_[i].table, journal_});
    }
    active_ = true;
    setRunning(folder_, this);
    return true;
}

void TableSetChange::detach() {
    for (dbf::Table* h : handles_) h->setRecordWriteHook({});
    handles_.clear();
    if (journal_) {
        journal_->close();
        std::lock_guard<std::mutex> g(gJournaledLock);
        gJournaled.erase(std::remove_if(gJournaled.begin(), gJournaled.end(),
                                        [&](const Journaled& j) {
                                            const auto p = j.journal.lock();
                                            return !p || p == journal_;
                                        }),
                         gJournaled.end());
    }
    journal_.reset();
}

bool TableSetChange::extend(const std::vector<std::string>& files, const std::vector<std::string>& prefixes) {
    if (!active_) return false;
    Listing l{kept_, missing_, prefixes_, inPlace_, shared_};
    const std::size_t keptBefore = l.kept.size();
    if (!keepFiles(folder_, l, files, prefixes, {})) return false;
    if (!armMarker(folder_, l, hold_, true)) {
        for (std::size_t i = keptBefore; i < l.kept.size(); ++i)
            removeFile(inFolder(folder_, tableSetCopyName(l.kept[i])));
        return false;
    }
    kept_ = std::move(l.kept);
    missing_ = std::move(l.missing);
    prefixes_ = std::move(l.prefixes);
    return true;
}

bool TableSetChange::commit() {
    if (!active_) return false;
    // What the change wrote is on disk before the marker goes.
    for (dbf::Table* h : handles_)
        if (!h->flush()) {
            rollback();
            return false;
        }
    std::set<std::string> named(kept_.begin(), kept_.end());
    named.insert(inPlace_.begin(), inPlace_.end());
    named.insert(missing_.begin(), missing_.end());
    // A file whose data the disk could not keep (an I/O error on the sync)
    // is no change done: the unit goes back.
    bool synced = true;
    for (const std::string& n : folderNames(folder_)) {
        if (ownName(n) || (!named.count(n) && !matchesPrefix(n, prefixes_))) continue;
        const std::string file = inFolder(folder_, n);
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            if (synced && (fs::injectedFault(file) || ::fsync(fd) != 0)) {
                fs::noteWriteFailure(file, errno);
                synced = false;
            }
            ::close(fd);
        }
    }
    if (!synced) {
        rollback();
        return false;
    }
    syncFolder(folder_);
    const std::string marker = tableSetMarker(folder_);
    if (fs::injectedFault(marker) || ::unlink(marker.c_str()) != 0) {
        fs::noteWriteFailure(marker, errno);
        rollback();
        return false;
    }
    syncFolder(folder_);
    detach();
    hold_.release();
    active_ = false;
    setRunning(folder_, nullptr);
    for (const auto* list : {&kept_, &inPlace_})
        for (const std::string& k : *list) removeFile(inFolder(folder_, tableSetCopyName(k)));
    removeFile(inFolder(folder_, kJournal));
    return true;
}

void TableSetChange::rollback() {
    if (!active_) return;
    // The box that follows names the write that failed, not one of the
    // undoing that fails as well.
    const auto failed = fs::lastWriteFailure();
    std::map<std::string, dbf::Table*> attached;
    for (std::size_t i = 0; i < handles_.size() && i < shared_.size(); ++i) attached[shared_[i].table] = handles_[i];
    // The undoing writes nothing into the journal, and a record whose write
    // failed is not written later behind it.
    for (dbf::Table* h : handles_) {
        h->setRecordWriteHook({});
        h->dropChange();
    }
    if (journal_) journal_->close();
    // Left undone (a shared table locked elsewhere), the marker stays for
    // the next recovery, which runs once the hold is gone.
    (void)rollBack(folder_, Listing{kept_, missing_, prefixes_, inPlace_, shared_}, attached);
    detach();
    hold_.release();
    active_ = false;
    setRunning(folder_, nullptr);
    if (failed) {
        fs::clearWriteFailure();
        fs::noteWriteFailure(failed->file, failed->error);
    }
}

}  // namespace tamo::app
