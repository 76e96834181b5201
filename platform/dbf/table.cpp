#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>

#include "platform/codepage/asciicase.h"
#include "platform/dbf/blockcache.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/expr.h"
#include "platform/dbf/io.h"
#include "platform/dbf/ntx.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::dbf {

namespace {

std::atomic<bool> gDeletedHidden{false};
std::atomic<bool> gExact{false};
std::atomic<bool> gAnsi{true};

// Clipper lock offsets: the append lock at the base, record n at base + n,
// the file lock over the range above the base.
constexpr off_t kLockBase = 1000000000;
constexpr off_t kFileLockLen = 1000000000;
// Held by every open (read lock; exclusive opens take it for writing), so an
// exclusive open fails while the table is open anywhere else.
constexpr off_t kOpenMark = 2100000000;

constexpr int kMemoBlock = 512;
constexpr std::uint32_t kMemoReserve = 64;  // blocks

using detail::createFile;
using detail::Fd;
using detail::fileSystemType;
using detail::HeaderMap;
using detail::Ntx;
using detail::preadAll;
using detail::pwriteAll;
using detail::pwriteVector;
using detail::rd16;
using detail::rd32;
using detail::renameFile;
using detail::setLock;
using detail::truncateFile;
using detail::wr16;
using detail::wr32;

// Field names are ASCII: compared without regard to case.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The path as given when it exists, else as found without regard to case.
std::string findFile(const std::string& path) { return fs::resolvePath(path).string(); }

std::string memoPathFor(const std::string& table) {
    auto slash = table.find_last_of('/');
    auto dot = table.find_last_of('.');
    std::string stem = (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? table
                                                                                                 : table.substr(0, dot);
    std::string ext = table.substr(stem.size());
    bool lower = std::any_of(ext.begin(), ext.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
                 std::none_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return stem + (lower ? ".dbt" : ".DBT");
}

std::optional<CodePage> pageFromByte(std::uint8_t b) {
    switch (b) {
    case 0x01: return CodePage::CP437;
    case 0x02: return CodePage::CP850;
    case 0x03:
    case 0x57: return CodePage::CP1252;
    default: return std::nullopt;
    }
}

// The file a write open goes to (see fs::writeTarget): false, with `why`
// naming the link, where the path is a link that writers do not follow.
bool writePath(std::string& path, std::string& why) {
    const auto target = tamo::fs::writeTarget(path, &why);
    if (!target) return false;
    path = target->string();
    return true;
}

// Why a write, sync or truncation failed, as far as the user can act on it.
Cause writeCause(int err) {
    if (tamo::fs::diskFullError(err)) return Cause::DiskFull;
    if (err == EIO) return Cause::IoFailure;
    return Cause::Other;
}

Cause openCause(int err) {
    if (err == ENOENT || err == ENOTDIR) return Cause::Missing;
    if (err == EACCES || err == EPERM || err == EROFS) return Cause::NoPermission;
    if (err == ELOOP) return Cause::LinkRefused;
    return Cause::Other;
}

// Other xBase programs on this host lock the whole file with flock(), shared
// for a shared open and exclusive for an exclusive one; the same lock here
// keeps their exclusive opens and ours apart. Network file systems turn
// flock() into a byte-range lock over the whole file, which would collide
// with the record locks: there only the byte locks count.
bool wholeFileLock(int fd, bool shared, unsigned long fsType) {
    switch (fsType) {
    case 0x6969UL:      // NFS
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x517BUL:      // SMB
        return true;
    default: break;
    }
    while (::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno != EWOULDBLOCK;  // no flock() here at all: the byte locks decide
    }
    return true;
}

bool asciiOnly(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

namespace detail {
bool exactSwitch() { return gExact.load(std::memory_order_relaxed); }
}  // namespace detail

void setDeletedHidden(bool on) { gDeletedHidden = on; }
bool deletedHidden() { return gDeletedHidden; }
void setExact(bool on) { gExact = on; }
bool exact() { return gExact; }
void setAnsi(bool on) { gAnsi = on; }
bool ansi() { return gAnsi; }

bool indexFileValid(const std::string& file, std::string* why) { return detail::Ntx::headerValid(file, why); }
bool restoreIndexFile(const std::string& file, std::string_view bytes) { return detail::Ntx::putBack(file, bytes); }

std::uint8_t languageByte(CodePage page) {
    switch (page) {
    case CodePage::CP437: return 0x01;
    case CodePage::CP850: return 0x02;
    case CodePage::CP1252: break;
    }
    return 0x03;
}

std::string numericKeyText(std::string_view key, int decimals) {
    if (key.empty()) return "";
    bool neg = key[0] == ',';
    std::string num;
    if (neg) num += '-';
    for (char c : key) {
        if (c == '.')
            num += '.';
        else if (neg)
            num += static_cast<char>('0' + (0x2C - c));
        else
            num += c;
    }
    double v = detail::parseDecimal(num);
    std::string out;
    detail::formatNumber(v, 40, decimals, out);
    auto b = out.find_first_not_of(' ');
    return b == std::string::npos ? out : out.substr(b);
}

std::string strNumber(double value, int width, int decimals) {
    std::string out;
    detail::formatNumber(value, width, decimals, out);
    return out;
}

namespace {

// The date of the last change as the table header holds it (years since
// 1900, month, day). Every append writes it: the local date is worked out
// anew once a minute, not for every record.
void todayInHeader(unsigned char* b) {
    thread_local std::time_t until = 0;
    thread_local unsigned char ymd[3];
    const std::time_t t = std::time(nullptr);
    if (t >= until || t < until - 60) {
        std::tm tm{};
        localtime_r(&t, &tm);
        ymd[0] = static_cast<unsigned char>(tm.tm_year);
        ymd[1] = static_cast<unsigned char>(tm.tm_mon + 1);
        ymd[2] = static_cast<unsigned char>(tm.tm_mday);
        until = t + 60 - tm.tm_sec;  // the next minute: a new day starts with one
    }
    std::memcpy(b, ymd, 3);
}

}  // namespace

// ====================================================================== Impl

namespace detail {
struct OpenIndex {
    Ntx ntx;
    std::unique_ptr<Expr> expr;
    char type = 'C';
};
}  // namespace detail
using detail::OpenIndex;

struct Table::Impl {
    struct Opening;

    Fd fd, memoFd;
    std::string path, memoPath;
    bool shared = true, readOnly = false;
    CodePage page = kUnmarkedCodePage;
    std::uint8_t version = 0x03, lang = 0;
    int hdrLen = 0, recLen = 0;
    std::uint32_t count = 0;
    // Exclusive use: the count the table's header holds on disk. Without a
    // mapping it is written at the end of a run (flush, close), not after
    // every appended record: the records behind it are whole, nobody else
    // may look meanwhile, and an open after a kill takes them into the count.
    std::uint32_t headerCount = 0;
    std::vector<FieldDef> defs;
    std::vector<detail::FieldInfo> fields;
    std::vector<char> rec, orig;
    std::uint32_t recno = 0;
    bool eof = true, bof = true, found = false;
    bool dirty = false, isNew = false, written = false;
    std::vector<std::unique_ptr<OpenIndex>> indexes;
    int order = 0;
    // The records this handle holds locked, in the order they were taken.
    // A table locked row by row takes them in record order: then a look-up
    // is a binary search, not a walk over every lock held.
    struct RecordLocks {
        std::vector<std::uint32_t> taken;
        bool ascending = true;
        bool empty() const { return taken.empty(); }
        void clear() {
            taken.clear();
            ascending = true;
        }
        void push_back(std::uint32_t recno) {
            ascending = ascending && (taken.empty() || recno > taken.back());
            taken.push_back(recno);
        }
        void pop_back() { taken.pop_back(); }
        bool holds(std::uint32_t recno) const {
            return ascending ? std::binary_search(taken.begin(), taken.end(), recno)
                             : std::find(taken.begin(), taken.end(), recno) != taken.end();
        }
    };
    RecordLocks locks;
    bool flocked = false;
    Status st = Status::NotOpen;
    Cause why = Cause::None;
    std::string err = "table not open";
    std::uint32_t uncounted = 0;
    int damagedIx = 0;
    std::string key1, key2;
    std::uint32_t memoNext = 0;
    bool memoHeaderDirty = false;       // exclusive use: written before the record that needs it
    std::uint32_t memoOnDisk = 0;       // next free block as the memo header says
    std::uint32_t memoReservedEnd = 0;  // shared use: end of the blocks taken for our texts
    std::uint32_t memoHeaderSeen = 0;   // next free block as memoStillOurs last read it (0: not read)
    std::string memoScratch;            // the text a record's blocks hold, read to compare
    // Writable handles: a digest of each text this handle wrote or read, by
    // its first block (0: not known). A text whose digest differs from the
    // one its record points to is told from it without reading the memo
    // file; one that matches is still read and compared (see memoHolds).
    std::vector<std::uint64_t> memoKnown;
    // Equal texts have equal digests within the process; never 0.
    static std::uint64_t memoDigest(std::string_view b) { return std::hash<std::string_view>{}(b) | 1; }
    std::uint64_t knownDigest(std::uint32_t block) const { return block < memoKnown.size() ? memoKnown[block] : 0; }
    void noteMemo(std::uint32_t block, std::uint64_t digest) {
        if (readOnly) return;
        if (block >= memoKnown.size()) memoKnown.resize(std::max<std::size_t>(block + 1, memoKnown.size() * 3 / 2), 0);
        memoKnown[block] = digest;
    }
    // Where the memo file ends as far as we know (exclusive use), or where
    // our last text in the run ends (shared use); -1: not known.
    off_t memoEnd = -1;
    bool pendingAppend = false;  // exclusive use: the appended record is not on disk yet
    detail::BlockCache blocks;   // exclusive use: the table file as read and written by us
    // The first bytes of the table file, mapped where the file system lets
    // every process see them through one page cache: the record count and
    // the date of the last change are read and written there, else with
    // pread/pwrite. Our engine never cuts page 0 while the table is open
    // anywhere (only an exclusive ZAP shortens the file, to its header);
    // another program that does makes the mapping fail (see HeaderMap), and
    // the handle answers with errors from then on.
    HeaderMap header;
    static constexpr std::size_t kMappedHeader = 32;
    // The memo file's next free block, read before every text (writable
    // handles), mapped the same way.
    HeaderMap memoHeader;
    bool cut = false;  // the file was found cut or copied over under this handle
    // A write (a commit, a flush, an append) was refused because the files
    // were changed under the handle: its caller told the user so; and the
    // request of the program's peer it was refused in.
    bool refusedWrite = false;
    unsigned refusedIn = 0;
    void noteRefusal() {
        refusedWrite = true;
        refusedIn = requestNumber();
    }
    // When the table file (exclusive use) and the memo file were last looked
    // at or written (see IdleCheck).
    detail::IdleCheck tableIdle, memoIdle;
    // Shared use, headers not mapped: the record whose append read the table
    // header under the append lock, so that its first text need not read it
    // again (0: none). Any other text reads it anew.
    std::uint32_t headerSeenFor = 0;
    std::vector<char> appendBuf;  // shared use: a record and the blank one appended behind it
    RecordWriteHook hook;         // told of every record before it is written

    // Tells the hook of a record about to be written; `before` null for a
    // record the write adds.
    bool tell(std::uint32_t n, const char* before, const char* after) {
        if (!hook) return true;
        const std::size_t len = static_cast<std::size_t>(recLen);
        const bool told = hook(n,
                               before ? std::optional<std::string_view>(std::string_view(before, len)) : std::nullopt,
                               std::string_view(after, len));
        // Refused by the hook: the reason it noted is the write's, not that
        // of an earlier failed write of this thread.
        if (!told) {
            const auto note = tamo::fs::lastWriteFailure();
            detail::setLastWriteError(note ? note->error : 0);
        }
        return told;
    }

    bool fail(Status s, std::string msg, Cause c = Cause::Other) {
        if (s == Status::IoError) return failWrite(path, std::move(msg), c);
        st = s;
        why = c;
        err = std::move(msg);
        return false;
    }
    // A write, sync or truncation of `file` (the table, its memo or an
    // index) failed: the cause from its errno, and the failure noted for the
    // box that reports it.
    std::string failedFile;
    bool failWrite(const std::string& file, std::string msg, Cause c = Cause::Other, int error = 0) {
        if (error == 0) error = detail::lastWriteError();
        if (c == Cause::Other) c = writeCause(error);
        st = Status::IoError;
        why = c;
        err = std::move(msg);
        failedFile = file;
        tamo::fs::noteWriteFailure(file, error);
        // Callers that read errno after a failed call find the write's.
        if (error != 0) errno = error;
        return false;
    }
    void ok() {
        if (st != Status::Ok) {
            st = Status::Ok;
            why = Cause::None;
            err.clear();
        }
        damagedIx = 0;
    }
    bool need() {
        if (fd < 0) return fail(Status::NotOpen, "table not open");
        if (cut || header.failed()) return changedUnder();
        ok();
        return true;
    }
    // Another program cut the table's file or copied over it while it was
    // open here: this handle answers every call with an error until closed.
    bool changedUnder() {
        cut = true;
        return fail(Status::Damaged, "table file changed by another program while open: " + path, Cause::Truncated);
    }
    // A write refused because `file` (the table, its memo or an index) is no
    // longer the one the handle opened: noted, as a failed write is, so that
    // the box that reports the refused save names that file and why.
    bool refusedChanged(const std::string& file, bool result) {
        failedFile = file;
        tamo::fs::noteWriteFailure(file, ESTALE);
        return result;
    }
    // Before a write: the file must still be the one the handle opened. A
    // program that ignores our locks (cp, a backup restored, a sync tool) may
    // have cut it or copied another over it; a handle held exclusively reads
    // from its cache and would otherwise write into that file. Shared handles
    // read the count anew under their locks (refreshCount) and learn it there.
    // The count and lengths are compared through the mapped header at every
    // write (no system call; a cut page fails the mapping); the file's length,
    // and the header where it is not mapped, when the check is due (IdleCheck).
    // `now`: idleClock() as read for this write (0: read here), one read for every file.
    bool fileStillOurs(bool force = false, std::int64_t now = 0) {
        if (shared) return true;
        if (now == 0) now = detail::idleClock();
        // A record written while another program's file stands in place of
        // one of the indexes would be missing from the index once it is put
        // back: nothing is written then, keys or not.
        for (auto& ix : indexes)
            if (!ix->ntx.checkFile(force, now)) return refusedChanged(ix->ntx.path(), indexError(*ix));
        const bool due = tableIdle.due(now) || force;
        if (!header.mapped() && !due) return true;
        unsigned char b[12];
        if (header.mapped()) {
            std::memcpy(b, header.bytes(), sizeof b);
            if (header.failed()) return refusedChanged(path, changedUnder());
        } else if (!preadAll(fd, b, sizeof b, 0)) {
            return refusedChanged(path, changedUnder());
        }
        const std::uint32_t onDisk = count - (pendingAppend ? 1 : 0);
        if (rd32(b + 4) != headerCount || rd16(b + 8) != hdrLen || rd16(b + 10) != recLen)
            return refusedChanged(path, changedUnder());
        if (due && detail::fileSize(fd) < recOffset(onDisk + 1)) return refusedChanged(path, changedUnder());
        return true;
    }
    bool needWrite() {
        if (!need()) return false;
        if (readOnly) return fail(Status::ReadOnly, "table opened read-only: " + path);
        return true;
    }
    bool hidden() const { return gDeletedHidden.load(std::memory_order_relaxed) && rec[0] == '*'; }
    off_t recOffset(std::uint32_t n) const { return hdrLen + static_cast<off_t>(n - 1) * recLen; }

    // The count is one aligned word of the mapping, stored and loaded whole:
    // a reader without the append lock never sees half of a new count.
    std::uint32_t* mappedCount() const { return reinterpret_cast<std::uint32_t*>(header.bytes() + 4); }

    // False (the handle's error) when the count cannot be read: the file
    // was cut under the handle.
    // The header and record lengths beside it must be the ones the table
    // was opened with (no shared handle changes them): else another program
    // copied a different file over the table.
    bool refreshCount() {
        if (!shared || fd < 0) return true;
        if (cut) return changedUnder();
        unsigned char b[12];
        if (header.mapped()) {
            if (header.failed()) return changedUnder();
            const std::uint32_t word = std::atomic_ref<std::uint32_t>(*mappedCount()).load(std::memory_order_acquire);
            std::memcpy(b + 8, header.bytes() + 8, 4);
            if (header.failed()) return changedUnder();
            std::memcpy(b + 4, &word, 4);
        } else if (!preadAll(fd, b, 12, 0)) {
            return changedUnder();
        }
        if (rd16(b + 8) != hdrLen || rd16(b + 10) != recLen) return changedUnder();
        count = rd32(b + 4);
        return true;
    }

    void ghost() {
        std::fill(rec.begin(), rec.end(), ' ');
        orig = rec;
        recno = count + 1;
        eof = true;
    }

    bool readRecord(std::uint32_t n) {
        if (n < 1 || n > count) {
            refreshCount();
            if (n < 1 || n > count) {
                ghost();
                return false;
            }
        }
        const bool read = shared ? preadAll(fd, rec.data(), static_cast<std::size_t>(recLen), recOffset(n))
                                 : blocks.read(fd, recOffset(n), rec.data(), static_cast<std::size_t>(recLen));
        if (!read) {
            ghost();
            // Shared: the count was right when read, so the file was cut since.
            if (shared) return changedUnder();
            return fail(Status::Damaged, "table file is truncated: " + path, Cause::Truncated);
        }
        std::memcpy(orig.data(), rec.data(), static_cast<std::size_t>(recLen));
        recno = n;
        eof = false;
        return true;
    }

    // The date and the count (7 bytes at 1), to the table or to the file `to`.
    // Through the mapping the count is stored last, after the record that
    // it counts was written, as the one write did it.
    bool writeHeaderCount(int to = -1) {
        unsigned char b[8];
        todayInHeader(b);
        wr32(b + 3, count);
        if (to >= 0) return pwriteAll(to, b, 7, 1);
        unsigned char* h = header.writable();
        if (!h) {
            if (!writeAt(b, 7, 1)) return false;
            headerCount = count;
            return true;
        }
        std::memcpy(h + 1, b, 3);
        std::uint32_t word;
        std::memcpy(&word, b + 3, 4);
        std::atomic_ref<std::uint32_t>(*mappedCount()).store(word, std::memory_order_release);
        if (header.failed()) return changedUnder();
        if (!shared) blocks.wrote(1, b, 7);
        headerCount = count;
        return true;
    }

    // Writes to the table file; under exclusive use the cached blocks follow.
    bool writeAt(const void* data, std::size_t n, off_t off) {
        if (!pwriteAll(fd, data, n, off)) return false;
        if (!shared) blocks.wrote(off, data, n);
        return true;
    }

    void makeKey(OpenIndex& ix, const char* r, std::string& out) {
        ix.expr->key(r, ix.ntx.keyLen(), ix.ntx.keyDec(), out);
    }

    int orderOf(const OpenIndex& ix) const {
        for (std::size_t i = 0; i < indexes.size(); ++i)
            if (indexes[i].get() == &ix) return static_cast<int>(i) + 1;
        return 0;
    }

    bool indexError(OpenIndex& ix) {
        std::string e = ix.ntx.error();
        const bool corrupt = ix.ntx.corrupt();
        const int written = ix.ntx.writeError();
        ix.ntx.clearError();
        if (written != 0) return failWrite(ix.ntx.path(), e, Cause::Other, written);
        fail(Status::IndexMismatch, e.empty() ? "index error: " + ix.ntx.path() : e,
             corrupt ? Cause::IndexDamaged : Cause::Other);
        if (corrupt) damagedIx = orderOf(ix);
        return false;
    }

    struct KeyChange {
        OpenIndex* ix;
        std::string from, to;
    };
    // The first changeCount entries are this commit's; the others keep
    // their texts' memory for the next one.
    std::vector<KeyChange> changes;
    std::size_t changeCount = 0;

    // Ends the index brackets of a commit that wrote nothing.
    bool abandon(std::size_t begun, Status s, std::string msg) {
        const int error = detail::lastWriteError();
        if (s == Status::IoError) failWrite(path, msg, Cause::Other, error);
        for (std::size_t i = 0; i < begun; ++i) {
            changes[i].ix->ntx.unmark();
            changes[i].ix->ntx.endWrite();
        }
        if (s == Status::IoError) {
            if (error != 0) errno = error;
            return false;
        }
        return fail(s, std::move(msg));
    }

    // Writes the record buffer and keeps every index current.
    bool commit() {
        if (!dirty || fd < 0) return true;
        return commitBegin() && commitRecord() && commitKeys();
    }

    // The steps of a commit. The first takes every index whose key changes;
    // after it, commitRecord or writeAppended writes the record, and
    // commitKeys writes the keys and lets the indexes go.
    bool commitBegin() {
        if (readOnly) return fail(Status::ReadOnly, "table opened read-only: " + path);
        if (cut || header.failed()) return changedUnder();
        // Every index was looked at here: beginWrite below need not look again.
        if (!fileStillOurs()) return false;
        // Memo header, record, then the record count: a crash in between
        // loses at most this record (whole records behind the count, as an
        // exclusive run without a mapping leaves them, an open takes in).
        if (!writeMemoHeader()) return false;
        changeCount = 0;
        // Each key is made where the change keeps it; a slot whose key stays is used again.
        for (auto& ixp : indexes) {
            if (changeCount == changes.size()) changes.emplace_back();
            KeyChange& c = changes[changeCount];
            makeKey(*ixp, rec.data(), c.to);
            if (isNew) {
                c.from.clear();
            } else {
                makeKey(*ixp, orig.data(), c.from);
                if (c.from == c.to) continue;
            }
            c.ix = ixp.get();
            ++changeCount;
        }
        // Every index whose key changes is marked unfinished on disk before
        // the record is written, and stays marked until its keys are: a crash
        // in between leaves an index the next open rebuilds. Shared files are
        // held for writing meanwhile, taken in one order by every process.
        if (shared && changeCount > 1)
            std::sort(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(changeCount),
                      [](const KeyChange& a, const KeyChange& b) { return a.ix->ntx.fileId() < b.ix->ntx.fileId(); });
        for (std::size_t i = 0; i < changeCount; ++i) {
            Ntx& n = changes[i].ix->ntx;
            const bool begun = n.beginWrite(!shared);
            // The keys of a record appended to a shared table: the check of
            // the last record at the next open finds them missing after a
            // crash, so the mark is needed only when more than one page changes.
            if (begun && shared && isNew) {
                n.markBusyLater();
                continue;
            }
            if (begun && n.markBusy()) continue;
            indexError(*changes[i].ix);
            for (std::size_t j = 0; j < i + (begun ? 1 : 0); ++j) {
                changes[j].ix->ntx.unmark();
                changes[j].ix->ntx.endWrite();
            }
            dropPendingAppend();
            return false;
        }
        return true;
    }

    // A record appended here that could not be written is given up: the
    // count stays what the file holds.
    void dropPendingAppend() {
        if (!pendingAppend) return;
        --count;
        pendingAppend = false;
        dirty = isNew = false;
        ghost();
    }

    bool commitRecord() {
        if (!tell(recno, pendingAppend ? nullptr : orig.data(), rec.data())) {
            if (pendingAppend) {
                --count;
                pendingAppend = false;
                dirty = isNew = false;
                ghost();
            }
            return abandon(changeCount, Status::IoError, "cannot write record: " + path);
        }
        if (pendingAppend) {
            rec.push_back(0x1A);
            bool good = writeAt(rec.data(), rec.size(), recOffset(recno));
            rec.pop_back();
            if (!good) {
                // A write cut short (disk full, a file-size limit) may have
                // put part of the record over the end mark: the mark goes
                // back and the file ends where it ended. Held exclusively,
                // nobody else has written behind it.
                const char eofMark = 0x1A;
                if (pwriteAll(fd, &eofMark, 1, recOffset(recno))) (void)::ftruncate(fd, recOffset(recno) + 1);
            }
            // Through a mapping the count goes with the record, at no cost;
            // without one it waits for the end of the run (see headerCount).
            if (!good || (header.mapped() && !writeHeaderCount())) {
                --count;
                pendingAppend = false;
                dirty = isNew = false;
                ghost();
                return abandon(changeCount, Status::IoError, "cannot append to " + path);
            }
            pendingAppend = false;
        } else {
            // A file cut or copied over under the handle stops the write
            // here (mapped, the look costs nothing; else one read).
            if (shared && (!refreshCount() || recno > count))
                return abandon(changeCount, Status::Damaged,
                               "table file changed by another program while open: " + path);
            if (!writeAt(rec.data(), static_cast<std::size_t>(recLen), recOffset(recno)))
                return abandon(changeCount, Status::IoError, "cannot write record: " + path);
        }
        written = true;
        return true;
    }

    // Shared use, under the append lock: the record in the buffer, the last
    // of the table, and behind it a new blank record and the end mark, in
    // one write. False (the error set, the indexes let go) when it failed.
    bool writeAppended() {
        const std::size_t len = static_cast<std::size_t>(recLen);
        appendBuf.resize(2 * len + 1);
        std::memcpy(appendBuf.data(), rec.data(), len);
        std::memset(appendBuf.data() + len, ' ', len);
        appendBuf[2 * len] = 0x1A;
        if (!tell(recno, orig.data(), rec.data()) || !tell(recno + 1, nullptr, appendBuf.data() + len) ||
            !pwriteAll(fd, appendBuf.data(), appendBuf.size(), recOffset(recno)))
            return abandon(changeCount, Status::IoError, "cannot write record: " + path);
        written = true;
        return true;
    }

    bool commitKeys() {
        bool good = true;
        for (std::size_t i = 0; i < changeCount; ++i) {
            KeyChange& c = changes[i];
            Ntx& n = c.ix->ntx;
            bool r = (isNew || n.remove(c.from.data(), recno)) && n.insert(c.to.data(), recno);
            if (!n.endWrite() || !r) good = indexError(*c.ix);
        }
        std::memcpy(orig.data(), rec.data(), static_cast<std::size_t>(recLen));
        dirty = false;
        isNew = false;
        return good;
    }

    // ------------------------------------------------ navigation
    OpenIndex* ctl() { return order > 0 ? indexes[static_cast<std::size_t>(order - 1)].get() : nullptr; }

    bool checkRec(OpenIndex& ix, std::uint32_t n) {
        if (n >= 1 && n <= count) return true;
        refreshCount();
        if (n >= 1 && n <= count) return true;
        fail(Status::IndexMismatch,
             "damaged index: record " + std::to_string(n) + " beyond the end of the table: " + ix.ntx.path(),
             Cause::IndexDamaged);
        damagedIx = orderOf(ix);
        return false;
    }

    // Reads index entries from the current one on until a visible record.
    bool settleIndex(OpenIndex& ix, bool ok, bool forward) {
        while (ok) {
            std::uint32_t n = ix.ntx.recno();
            if (!checkRec(ix, n)) return false;
            if (!readRecord(n)) return false;
            if (!hidden()) return true;
            ok = forward ? ix.ntx.next() : ix.ntx.prev();
        }
        if (ix.ntx.damaged()) indexError(ix);
        return false;
    }

    bool top(bool forward) {
        if (!commit()) return false;
        refreshCount();
        found = false;
        OpenIndex* ix = ctl();
        bool on = false;
        if (!ix) {
            if (forward) {
                for (std::uint32_t n = 1; n <= count && !on; ++n) on = readRecord(n) && !hidden();
            } else {
                for (std::uint32_t n = count; n >= 1 && !on; --n) on = readRecord(n) && !hidden();
            }
        } else {
            if (!ix->ntx.beginRead()) return indexError(*ix);
            on = settleIndex(*ix, forward ? ix->ntx.first() : ix->ntx.last(), forward);
            ix->ntx.endRead();
        }
        if (!on) {
            ghost();
            bof = true;
            return st == Status::Ok;
        }
        bof = false;
        return true;
    }

    // Puts the controlling index's cursor on the current record. Returns 0 when
    // on it, 1 when on the next greater entry (record not in the index), 2 at end.
    int sync(OpenIndex& ix) {
        if (ix.ntx.cursorValid() && ix.ntx.recno() == recno) return 0;
        makeKey(ix, rec.data(), key1);
        if (ix.ntx.find(key1.data(), recno)) return 0;
        if (ix.ntx.seek(key1.data(), ix.ntx.keyLen())) return 1;
        return 2;
    }

    bool skip(long n) {
        if (!commit()) {
            // The record cannot be written (a full disk, an I/O error): the
            // walk ends here, so a loop over the table stops instead of
            // trying the same record for ever. The change stays pending and
            // the failure is the handle's status.
            eof = bof = true;
            return false;
        }
        if (n == 0) {
            if (!eof) readRecord(recno);
            return true;
        }
        OpenIndex* ix = ctl();
        const bool forward = n > 0;
        long steps = forward ? n : -n;
        if (ix && !ix->ntx.beginRead()) return indexError(*ix);
        bool good = true;
        for (; steps > 0; --steps) {
            std::uint32_t here = recno;
            bool wasEof = eof;
            bool on = false;
            if (!ix) {
                if (forward) {
                    if (eof) break;
                    for (std::uint32_t r = recno + 1; !on; ++r) {
                        if (r > count) refreshCount();  // others may have appended
                        if (r > count) break;
                        on = readRecord(r) && !hidden();
                    }
                } else {
                    std::uint32_t start = eof ? count : recno - 1;
                    for (std::uint32_t r = start; r >= 1 && !on; --r) on = readRecord(r) && !hidden();
                }
            } else if (forward) {
                if (eof) break;
                int s = sync(*ix);
                on = settleIndex(*ix, s == 0 ? ix->ntx.next() : s == 1, true);
            } else if (wasEof) {
                on = settleIndex(*ix, ix->ntx.last(), false);
            } else {
                int s = sync(*ix);
                on = settleIndex(*ix, s == 2 ? ix->ntx.last() : ix->ntx.prev(), false);
            }
            if (st != Status::Ok) {
                // A damaged index ends the walk, both ways: no loop may spin on this record.
                ghost();
                bof = true;
                if (ix) ix->ntx.invalidateCursor();
                good = false;
                break;
            }
            if (on) {
                bof = false;
                continue;
            }
            if (forward) {
                ghost();
                break;
            }
            // Before the first record: stay on it with BOF set.
            if (wasEof)
                ghost();
            else {
                readRecord(here);
                if (ix) ix->ntx.invalidateCursor();
            }
            bof = true;
            break;
        }
        if (ix) ix->ntx.endRead();
        return good;
    }

    bool seekKey(const char* key, int len, bool soft) {
        if (!commit()) return false;
        OpenIndex* ix = ctl();
        found = false;
        if (!ix) return fail(Status::BadValue, "seek without a controlling index");
        // Records others appended are counted in when the index leads to them.
        if (len > ix->ntx.keyLen()) len = ix->ntx.keyLen();
        if (!ix->ntx.beginRead()) return indexError(*ix);
        bool on = ix->ntx.seek(key, len);
        on = settleIndex(*ix, on, true);
        bool match = on && std::memcmp(ix->ntx.key(), key, static_cast<std::size_t>(len)) == 0;
        ix->ntx.endRead();
        if (st != Status::Ok) {
            ghost();
            return false;
        }
        found = match;
        bof = false;
        if (!on || (!match && !soft)) ghost();
        return found;
    }

    // ------------------------------------------------ memo
    // The reference engine locks the memo file's first byte, older versions
    // of ours the byte at the lock base: one range holds both.
    bool memoLock(bool lock) {
        if (!shared) return true;
        return setLock(memoFd, lock ? F_WRLCK : F_UNLCK, 0, kLockBase + 1, lock);
    }

    // The text and its end mark 1A 1A. A text of 511 bytes (and 1023 ...)
    // fills its blocks with the text and one 1A, the second lands in the
    // next block; where that block is not ours, only the first is written.
    // The bytes between the end of the file (memoEnd) and the block, known
    // to be zeros there, are written with the text: a write that leaves a
    // gap behind the end of the file costs the file system almost twice as
    // much. The file's bytes are the same either way.
    // `mayCut`: the blocks from `block` on and the file's end are ours alone
    // (held exclusively, or under the memo lock), so a write that fails is
    // cut off again: a save on a full disk leaves the file as long as it was.
    bool writeMemoText(std::string_view bytes, std::uint32_t block, bool nextBlockOurs = true, bool mayCut = false) {
        static const char zeros[kMemoBlock] = {};
        const off_t at = static_cast<off_t>(block) * kMemoBlock;
        const std::size_t marks = !nextBlockOurs && bytes.size() % kMemoBlock == kMemoBlock - 1 ? 1 : 2;
        const std::size_t gap = memoEnd >= 0 && memoEnd < at && at - memoEnd < kMemoBlock
                                    ? static_cast<std::size_t>(at - memoEnd)
                                    : 0;
        iovec iov[3] = {{const_cast<char*>(zeros), gap},
                        {const_cast<char*>(bytes.data()), bytes.size()},
                        {const_cast<char*>("\x1A\x1A"), marks}};
        const off_t from = at - static_cast<off_t>(gap);
        const off_t sizeBefore = !mayCut ? -1 : !shared && memoEnd >= 0 ? memoEnd : detail::fileSize(memoFd);
        bool good = pwriteVector(memoFd, iov, 3, from) == static_cast<ssize_t>(gap + bytes.size() + marks);
        if (!good) {
            std::string data(gap, '\0');
            data.append(bytes);
            data.append("\x1A\x1A", marks);
            good = pwriteAll(memoFd, data.data(), data.size(), from);
        }
        if (!good && sizeBefore >= 0) {
            // Cutting needs no room; what the failed write left goes.
            const int e = errno;
            const off_t keep = std::max(from, sizeBefore);
            if (detail::fileSize(memoFd) > keep) (void)::ftruncate(memoFd, keep);
            errno = e;
        }
        const off_t end = at + static_cast<off_t>(bytes.size() + marks);
        if (good)
            memoEnd = shared ? end : std::max(memoEnd, end);
        else
            memoEnd = -1;
        return good;
    }

    // Before a text goes into the memo file: it must still be the one the
    // handle wrote to. Its next free block only grows while we hold blocks
    // below it (exclusive use: it is what we wrote), and it is at least as
    // long as our last text; else another program cut it or copied over it.
    bool memoStillOurs(bool force = false, std::int64_t now = 0) {
        // The header through its mapping at every text, the rest when the
        // check is due (IdleCheck), held shared or exclusively: our own
        // handles never cut the file or copy over it.
        const bool due = memoIdle.due(now != 0 ? now : detail::idleClock()) || force;
        if (!due && !memoHeader.mapped()) return true;
        unsigned char h[4];
        bool good = memoHeader.read(memoFd, h, 4, 0);
        if (good) memoHeaderSeen = rd32(h);
        if (good && shared) good = memoReservedEnd == 0 || rd32(h) >= memoReservedEnd;
        if (good && !shared) good = memoOnDisk == 0 || rd32(h) == memoOnDisk;
        if (good && due && memoEnd >= 0) good = detail::fileSize(memoFd) >= memoEnd;
        if (good) return true;
        cut = true;
        return refusedChanged(
            memoPath,
            fail(Status::Damaged, "memo file changed by another program while open: " + memoPath, Cause::Truncated));
    }

    // True when the text at `block` is `bytes`, end mark and all, in blocks
    // below the first free one: a text written again unchanged keeps its
    // blocks, so that a refresh that writes every field adds nothing to the
    // file. Sound because no block is ever written again once a record may
    // point to it. Costs one read of the text's length.
    bool memoHolds(std::uint32_t block, std::string_view bytes) {
        const std::uint32_t need = static_cast<std::uint32_t>(bytes.size() / kMemoBlock) + 1;
        // The first free block: the header as memoStillOurs just read it, or,
        // held exclusively, the one our next text goes to.
        std::uint32_t freeFrom = shared ? memoHeaderSeen : memoNext;
        if (freeFrom == 0) {
            unsigned char h[4];
            if (!preadAll(memoFd, h, 4, 0)) return false;
            freeFrom = rd32(h);
            // Held exclusively, the header stays what we make it: read once,
            // as writeMemo does before the first text.
            if (!shared) {
                memoNext = memoOnDisk = freeFrom;
                if (memoNext == 0) memoNext = 1;
            }
        }
        if (block > freeFrom || freeFrom - block < need) return false;
        memoScratch.resize(bytes.size() + 1);
        if (!preadAll(memoFd, memoScratch.data(), memoScratch.size(), static_cast<off_t>(block) * kMemoBlock))
            return false;
        return memoScratch.back() == '\x1A' && std::memcmp(memoScratch.data(), bytes.data(), bytes.size()) == 0;
    }

    // `current`: the block the record's field points to now (0: none).
    bool writeMemo(std::string_view bytes, std::uint32_t& block, std::uint32_t current = 0) {
        const std::uint64_t digest = memoDigest(bytes);
        if (memoFd < 0) return fail(Status::BadField, "table has no memo file");
        // The text belongs to a record of the table: neither file may have changed.
        if (cut || header.failed()) return changedUnder();
        const bool seen = shared && isNew && headerSeenFor == recno;
        headerSeenFor = 0;
        const std::int64_t now = detail::idleClock();
        if (shared ? !seen && !refreshCount() : !fileStillOurs(false, now)) return false;
        memoHeaderSeen = 0;
        if (!memoStillOurs(false, now)) return false;
        if (current != 0) {
            const std::uint64_t known = knownDigest(current);
            if ((known == 0 || known == digest) && memoHolds(current, bytes)) {
                block = current;
                return true;
            }
        }
        const std::uint32_t need = static_cast<std::uint32_t>(bytes.size() / kMemoBlock) + 1;
        // Shared use: a run of blocks taken under one lock is ours alone, so
        // the texts that fit in it are written without locking the file.
        if (shared && memoReservedEnd != 0 && memoNext + need <= memoReservedEnd) {
            // Past the run's end the blocks are another writer's, written already perhaps.
            if (!writeMemoText(bytes, memoNext, memoNext + need < memoReservedEnd))
                return failWrite(memoPath, "cannot write memo file: " + memoPath);
            block = memoNext;
            memoNext += need;
            noteMemo(block, digest);
            return true;
        }
        if (!memoLock(true)) return failWrite(memoPath, "cannot lock memo file", Cause::Other, errno);
        unsigned char h[4];
        bool good = true;
        if (shared || memoNext == 0) {
            good = preadAll(memoFd, h, 4, 0);
            memoNext = memoOnDisk = good ? rd32(h) : 0;
            if (memoNext == 0) memoNext = 1;
        }
        block = memoNext;
        if (!shared && memoEnd < 0) memoEnd = detail::fileSize(memoFd);
        // Shared use: a new run, and nothing known of the file's end before it.
        if (shared) memoEnd = -1;
        std::uint32_t next = block + need;
        const std::uint32_t reservedEnd = next + kMemoReserve;
        // The text first, then the header: a crash loses at most these blocks.
        good = good && writeMemoText(bytes, block, true, true);
        if (shared) {
            wr32(h, reservedEnd);
            good = good && pwriteAll(memoFd, h, 4, 0);
        } else if (next > memoOnDisk) {
            memoHeaderDirty = true;
        }
        if (good) {
            memoNext = next;
            if (shared) memoReservedEnd = reservedEnd;
        }
        memoLock(false);
        if (!good) return failWrite(memoPath, "cannot write memo file: " + memoPath);
        noteMemo(block, digest);
        return true;
    }

    // Shared use, on close: the blocks of our run left unused go back when
    // nobody took blocks after it. Nothing is lost if this fails: the blocks
    // stay unused, as after a crash.
    void returnMemoBlocks() {
        if (memoFd < 0 || !shared || readOnly || memoReservedEnd == 0 || memoNext >= memoReservedEnd) return;
        if (!memoLock(true)) return;
        unsigned char h[4];
        if (preadAll(memoFd, h, 4, 0) && rd32(h) == memoReservedEnd) {
            wr32(h, memoNext);
            (void)pwriteAll(memoFd, h, 4, 0);
        }
        memoLock(false);
        memoReservedEnd = 0;
    }

    // Exclusive use: the header's next free block runs a few blocks ahead of
    // the texts written, so it need not be written for every text; it is
    // always past every block a stored record points to, and exact on close.
    bool writeMemoHeader(bool exact = false) {
        if (memoFd < 0 || shared || memoNext == 0) return true;
        if (!exact && !memoHeaderDirty) return true;
        if (exact && memoOnDisk == memoNext) return true;
        const std::uint32_t value = exact ? memoNext : memoNext + kMemoReserve;
        unsigned char h[4];
        wr32(h, value);
        if (!pwriteAll(memoFd, h, 4, 0)) return failWrite(memoPath, "cannot write memo file: " + memoPath);
        memoOnDisk = value;
        memoHeaderDirty = false;
        return true;
    }

    // The block a memo field of `width` characters points to (0: none); false
    // for a pointer that is no number or no block of a memo file.
    static bool memoPointer(const char* field, int width, std::uint32_t& block) {
        block = 0;
        bool any = false;
        for (int i = 0; i < width; ++i) {
            char c = field[i];
            if (c == ' ' || c == '\0') {
                if (any) break;
                continue;
            }
            if (c < '0' || c > '9') return false;
            const auto digit = static_cast<std::uint32_t>(c - '0');
            if (block > (std::numeric_limits<std::uint32_t>::max() - digit) / 10) return false;
            block = block * 10 + digit;
            any = true;
        }
        return true;
    }

    bool readMemo(const char* field, int width, std::string& out) {
        out.clear();
        std::uint32_t block = 0;
        if (!memoPointer(field, width, block))
            return fail(Status::Damaged, "damaged memo pointer in " + path, Cause::MemoDamaged);
        if (block == 0) return true;
        if (memoFd < 0) return fail(Status::Damaged, "memo file missing for " + path, Cause::MemoMissing);
        char buf[4096];
        off_t off = static_cast<off_t>(block) * kMemoBlock;
        while (true) {
            ssize_t r = ::pread(memoFd, buf, sizeof buf, off);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return fail(Status::IoError, "cannot read memo file " + memoPath);
            if (r == 0) {
                if (off == static_cast<off_t>(block) * kMemoBlock)
                    return fail(Status::Damaged, "damaged memo: pointer beyond the end of " + memoPath,
                                Cause::MemoDamaged);
                break;  // no terminator: the text runs to the end of the file
            }
            const char* end = static_cast<const char*>(std::memchr(buf, 0x1A, static_cast<std::size_t>(r)));
            if (end) {
                out.append(buf, static_cast<std::size_t>(end - buf));
                if (!readOnly) noteMemo(block, memoDigest(out));
                break;
            }
            out.append(buf, static_cast<std::size_t>(r));
            off += r;
        }
        return true;
    }

    // ------------------------------------------------ fields
    int pos(std::string_view name) const {
        for (std::size_t i = 0; i < defs.size(); ++i)
            if (iequals(defs[i].name, name)) return static_cast<int>(i) + 1;
        return 0;
    }
    const detail::FieldInfo* fieldAt(int p) {
        if (p < 1 || p > static_cast<int>(fields.size())) {
            fail(Status::BadField, "no field " + std::to_string(p));
            return nullptr;
        }
        return &fields[static_cast<std::size_t>(p - 1)];
    }
    bool editable() {
        if (!needWrite()) return false;
        if (eof) return fail(Status::BadValue, "no current record (end of file)");
        return true;
    }
    void store(const detail::FieldInfo& f, std::string_view bytes, bool rightAlign) {
        char* dst = rec.data() + f.offset;
        std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(f.length));
        std::memset(dst, ' ', static_cast<std::size_t>(f.length));
        std::memcpy(dst + (rightAlign ? static_cast<std::size_t>(f.length) - n : 0), bytes.data(), n);
        dirty = true;
    }

    // ------------------------------------------------ files
    bool loadKeys(OpenIndex& ix, std::vector<char>& keys, std::vector<std::uint32_t>& recnos) {
        const std::size_t kl = static_cast<std::size_t>(ix.ntx.keyLen() ? ix.ntx.keyLen() : ix.expr->length());
        const int dec = ix.ntx.keyLen() ? ix.ntx.keyDec() : (ix.expr->type() == 'N' ? ix.expr->decimals() : 0);
        keys.resize(kl * count);
        recnos.resize(count);
        std::vector<char> chunk;
        const std::uint32_t per = std::max<std::uint32_t>(1, static_cast<std::uint32_t>((1 << 20) / recLen));
        chunk.resize(static_cast<std::size_t>(per) * static_cast<std::size_t>(recLen));
        std::string k;
        for (std::uint32_t first = 1; first <= count; first += per) {
            std::uint32_t n = std::min(per, count - first + 1);
            if (!preadAll(fd, chunk.data(), static_cast<std::size_t>(n) * static_cast<std::size_t>(recLen),
                          recOffset(first)))
                return fail(Status::Damaged, "table file is truncated: " + path, Cause::Truncated);
            for (std::uint32_t i = 0; i < n; ++i) {
                ix.expr->key(chunk.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(recLen),
                             static_cast<int>(kl), dec, k);
                std::memcpy(keys.data() + static_cast<std::size_t>(first - 1 + i) * kl, k.data(), kl);
                recnos[first - 1 + i] = first + i;
            }
        }
        return true;
    }

    // Every open index gets the unfinished mark before the records move
    // under it (see Ntx::markStale); none is marked where one fails.
    bool markIndexesStale() {
        for (auto& ix : indexes)
            if (!ix->ntx.markStale()) {
                for (auto& other : indexes) other->ntx.keep();
                return indexError(*ix);
            }
        return true;
    }

    bool buildIndex(OpenIndex& ix, const std::string& file, const std::string& exprText, bool unique) {
        int kl = ix.expr->length();
        int kd = ix.expr->type() == 'N' ? ix.expr->decimals() : 0;
        if (kl < 1 || kl > 250) return fail(Status::BadExpression, "key length out of range (1..250): " + exprText);
        // Appends wait while the keys are read and written (a handle open for
        // reading holds the base shared: that stops appenders all the same).
        if (shared && !setLock(fd, readOnly ? F_RDLCK : F_WRLCK, kLockBase, 1, true))
            return fail(Status::Locked, "cannot take the append lock: " + path);
        struct Release {
            Impl* m;
            ~Release() {
                if (m->shared) setLock(m->fd, F_UNLCK, kLockBase, 1, false);
            }
        } release{this};
        refreshCount();
        std::vector<char> keys;
        std::vector<std::uint32_t> recnos;
        ix.ntx.close();
        if (!loadKeys(ix, keys, recnos)) return false;
        const std::size_t k = static_cast<std::size_t>(kl);
        std::vector<std::uint32_t> ord(count);
        std::iota(ord.begin(), ord.end(), 0u);
        std::stable_sort(ord.begin(), ord.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::memcmp(keys.data() + a * k, keys.data() + b * k, k) < 0;
        });
        if (unique) {
            auto last = std::unique(ord.begin(), ord.end(), [&](std::uint32_t a, std::uint32_t b) {
                return std::memcmp(keys.data() + a * k, keys.data() + b * k, k) == 0;
            });
            ord.erase(last, ord.end());
        }
        // The keys stay where they were read: the index is written in the order found.
        if (!ix.ntx.build(file, exprText, kl, kd, unique, shared, keys.data(), recnos.data(), ord.size(), ord.data()))
            return indexError(ix);
        ix.type = ix.expr->type() == 'N' ? 'N' : 'C';
        return true;
    }

    void forgetStructure() {
        defs.clear();
        fields.clear();
        hdrLen = recLen = 0;
        count = headerCount = 0;
        recno = 0;
        eof = bof = true;
    }

    void closeAll() {
        if (fd < 0) return;
        // A file cut or copied over under the handle gets nothing more.
        bool intact = !cut && !header.failed();
        if (intact) commit();
        // What the handle still holds goes to the files only after a full look.
        if (intact && !shared && !readOnly) intact = fileStillOurs(true) && (memoFd < 0 || memoStillOurs(true)) && !cut;
        // A page that cannot go out leaves the index to be rebuilt: that is
        // the table's failure, noted with the index's file for the box.
        for (auto& ix : indexes) {
            if (intact && !readOnly && !ix->ntx.flush()) (void)indexError(*ix);
            ix->ntx.close();
        }
        indexes.clear();
        order = 0;
        if (intact) {
            writeMemoHeader(true);
            returnMemoBlocks();
            if (written && !readOnly && !shared) writeHeaderCount();
        }
        cut = false;
        header.unmap();
        memoHeader.unmap();
        memoFd.reset();
        fd.reset();  // drops every lock of this handle
        blocks.clear();
        locks.clear();
        flocked = false;
        written = false;
        memoNext = 0;
        memoHeaderDirty = pendingAppend = false;
        headerSeenFor = 0;
        memoOnDisk = memoReservedEnd = 0;
        memoEnd = -1;
        memoKnown.clear();
        uncounted = 0;
        st = Status::NotOpen;
        err = "table not open";
    }
};

namespace {

// A table moved from has no state of its own: it reads as a closed table, and
// the first call that changes anything gives it a closed one of its own.
template <class T>
[[gnu::noinline, gnu::cold]] const T& closedState() {
    static const T closed;
    return closed;
}
template <class T>
const T& implOf(const std::unique_ptr<T>& d) {
    return d ? *d : closedState<T>();
}
template <class T>
T& implOf(std::unique_ptr<T>& d) {
    if (!d) d = std::make_unique<T>();
    return *d;
}

}  // namespace

// ====================================================================== Table

Table::Table() : d(std::make_unique<Impl>()) {}
Table::~Table() {
    if (d) d->closeAll();
}
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&& o) noexcept {
    if (this != &o) {
        if (d) d->closeAll();
        d = std::move(o.d);
    }
    return *this;
}

// The steps of opening a table and what they share: the file and its memo,
// the header as read, and the append lock taken while records behind the
// count are looked at. The lock goes with the opening, on every way out.
struct Table::Impl::Opening {
    Impl& m;
    std::string path;
    bool readOnly;
    // Closed, with every lock taken through it, on any way out but success.
    Fd fd;
    Fd memo;
    unsigned long fsType = 0;
    unsigned char h[32] = {};
    struct stat info {};
    std::uint8_t ver = 0;
    std::uint32_t count = 0;
    int hdrLen = 0, recLen = 0;
    std::vector<unsigned char> desc;
    bool hasMemo = false;
    bool appendLocked = false;
    int appendLockFd = -1;

    Opening(Impl& impl, std::string file, bool ro) : m(impl), path(std::move(file)), readOnly(ro) {}
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;
    ~Opening() {
        if (appendLocked) setLock(appendLockFd, F_UNLCK, kLockBase, 1, false);
    }

    // Refuses an exclusive read-only use and a path that may not be written.
    bool checkAccess(Share share) {
        m.path = path;
        m.shared = share == Share::Shared;
        m.readOnly = readOnly;
        if (readOnly && !m.shared) return m.fail(Status::ReadOnly, "exclusive use needs write access: " + path);
        if (std::string why; !readOnly && !writePath(path, why))
            return m.fail(Status::OpenFailed, "cannot open " + why, Cause::LinkRefused);
        m.path = path;
        return true;
    }

    // Opens the file and takes the open mark and the whole-file lock of the
    // use asked for.
    bool openLocked() {
        fd.reset(::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR | O_NOFOLLOW) | O_CLOEXEC));
        if (!fd.valid()) {
            const int e = errno;
            return m.fail(Status::OpenFailed, "cannot open " + path + ": " + std::strerror(e), openCause(e));
        }
        fsType = fileSystemType(fd);
        if (!setLock(fd, m.shared ? F_RDLCK : F_WRLCK, kOpenMark, 1, false) || !wholeFileLock(fd, m.shared, fsType))
            return m.fail(Status::Locked,
                          m.shared ? "table is opened exclusively elsewhere: " + path
                                   : "table is in use elsewhere: " + path,
                          Cause::InUse);
        return true;
    }

    // Reads the fixed header and the field descriptors behind it.
    bool readHeader() {
        // The count first, the size after it: appends write the record before
        // the count, so the size read later always covers the count.
        if (!preadAll(fd, h, 32, 0))
            return m.fail(Status::Damaged, "not a table (file too short): " + path, Cause::DamagedHeader);
        ::fstat(fd, &info);
        ver = h[0];
        if ((ver & 0x07) != 0x03)
            return m.fail(Status::Damaged, "not a dBASE III table (damaged header): " + path, Cause::DamagedHeader);
        count = rd32(h + 4);
        hdrLen = rd16(h + 8);
        recLen = rd16(h + 10);
        if (hdrLen < 65 || recLen < 2 || hdrLen > info.st_size)
            return m.fail(Status::Damaged, "damaged table header: " + path, Cause::DamagedHeader);
        desc.resize(static_cast<std::size_t>(hdrLen - 32));
        if (!preadAll(fd, desc.data(), desc.size(), 32))
            return m.fail(Status::Damaged, "damaged table header: " + path, Cause::DamagedHeader);
        return true;
    }

    // Takes the fields from their descriptors; they must fill the record.
    bool readFields() {
        m.defs.clear();
        m.fields.clear();
        int offset = 1;
        std::size_t i = 0;
        for (; i + 32 <= desc.size() && desc[i] != 0x0D; i += 32) {
            const unsigned char* f = desc.data() + i;
            FieldDef fd0;
            fd0.name.assign(reinterpret_cast<const char*>(f), strnlen(reinterpret_cast<const char*>(f), 11));
            fd0.type = static_cast<char>(std::toupper(f[11]));
            fd0.length = f[16];
            fd0.decimals = f[17];
            if (fd0.type == 'C') {  // Clipper keeps the high byte of wide texts in the decimals
                fd0.length += 256 * fd0.decimals;
                fd0.decimals = 0;
            }
            if (fd0.name.empty() || std::string("CNLDMF").find(fd0.type) == std::string::npos || fd0.length < 1)
                return m.fail(Status::Damaged, "damaged field descriptor in " + path, Cause::DamagedFieldList);
            // A memo pointer is ten digits: a narrower field cannot hold the blocks the memo file has.
            if (fd0.type == 'M' && fd0.length < 10)
                return m.fail(Status::Damaged, "damaged field descriptor in " + path, Cause::DamagedFieldList);
            if (fd0.type == 'F') fd0.type = 'N';
            if (fd0.type == 'M') hasMemo = true;
            m.fields.push_back({fd0.name, fd0.type, offset, fd0.length, fd0.decimals});
            offset += fd0.length;
            m.defs.push_back(std::move(fd0));
        }
        if (m.defs.empty() || i >= desc.size() || desc[i] != 0x0D || offset != recLen)
            return m.fail(Status::Damaged, "damaged table header (field list): " + path, Cause::DamagedFieldList);
        return true;
    }

    // How many whole records a file of `size` bytes holds behind its header.
    std::uint64_t wholeRecords(off_t size) const {
        return size <= hdrLen ? std::uint64_t{0}
                              : static_cast<std::uint64_t>(size - hdrLen) / static_cast<std::uint64_t>(recLen);
    }

    // Settles the count against the file's size: refuses a file cut short
    // of it and notes the whole records behind it.
    bool settleCount() {
        // Whole records after the count: a writer stopped between a record and
        // the count. Appends of others are waited for before that is believed.
        if (wholeRecords(info.st_size) > count && m.shared && !readOnly) {
            appendLocked = setLock(fd, F_WRLCK, kLockBase, 1, true);
            appendLockFd = fd;
            unsigned char c[4];
            if (preadAll(fd, c, 4, 4)) count = rd32(c);
            ::fstat(fd, &info);
        }
        if (static_cast<off_t>(hdrLen) + static_cast<off_t>(count) * recLen > info.st_size)
            return m.fail(Status::Damaged,
                          "table file is truncated (" + std::to_string(count) + " records in the header): " + path,
                          Cause::Truncated);
        const std::uint64_t whole = wholeRecords(info.st_size);
        m.uncounted = whole > count
                          ? static_cast<std::uint32_t>(std::min<std::uint64_t>(whole - count, 0xFFFFFFFFu - count))
                          : 0;
        return true;
    }

    // Gives the handle the header's values and an empty record buffer.
    void adoptHeader(std::optional<CodePage> page) {
        m.version = ver;
        m.lang = h[29];
        m.hdrLen = hdrLen;
        m.recLen = recLen;
        m.count = m.headerCount = count;
        m.page = page ? *page : pageFromByte(m.lang).value_or(kUnmarkedCodePage);
        m.rec.assign(static_cast<std::size_t>(recLen), ' ');
        m.orig = m.rec;
    }

    // Opens the memo file of a table with memo fields.
    bool openMemo() {
        m.memoPath.clear();
        if (!hasMemo) return true;
        m.memoPath = findFile(memoPathFor(path));
        std::string why;
        if (!readOnly && !writePath(m.memoPath, why))
            return m.fail(Status::OpenFailed, "cannot open " + why, Cause::LinkRefused);
        memo.reset(::open(m.memoPath.c_str(), (readOnly ? O_RDONLY : O_RDWR | O_NOFOLLOW) | O_CLOEXEC));
        if (!memo.valid()) {
            const int e = errno;
            std::string msg = "cannot open memo file " + m.memoPath + ": " + std::strerror(e);
            return m.fail(Status::OpenFailed, msg, e == ENOENT ? Cause::MemoMissing : openCause(e));
        }
        return true;
    }

    // Hands the files to the handle and maps their headers.
    void attach() {
        m.fd = std::move(fd);
        m.memoFd = std::move(memo);
        // Falls back to pread/pwrite where the file cannot be mapped.
        m.header.map(m.fd, fsType, Impl::kMappedHeader, !readOnly);
        if (m.memoFd.valid() && !readOnly) m.memoHeader.map(m.memoFd, fileSystemType(m.memoFd), 4, true);
        m.ok();
    }

    // Takes the whole records behind the count into it; the handle is closed
    // when the count cannot be written.
    bool countStrays() {
        if (m.uncounted == 0 || readOnly) return true;
        // Taken into the count, so that no append writes over them and a
        // PACK or a copy keeps them.
        const std::uint32_t before = m.count;
        m.count += m.uncounted;
        if (m.writeHeaderCount()) return true;
        m.count = before;
        std::string msg = "cannot write the record count: " + path;
        if (appendLocked) setLock(m.fd, F_UNLCK, kLockBase, 1, false);
        appendLocked = false;
        m.closeAll();
        return m.fail(Status::IoError, msg);
    }
};

bool Table::open(const std::string& pathIn, Share share, std::optional<CodePage> page, bool readOnly) {
    close();
    // An open that fails shows no structure of the table the handle held before.
    implOf(d).forgetStructure();
    Impl::Opening o(implOf(d), findFile(pathIn), readOnly);
    if (!o.checkAccess(share) || !o.openLocked() || !o.readHeader() || !o.readFields() || !o.settleCount())
        return false;
    o.adoptHeader(page);
    if (!o.openMemo()) return false;
    o.attach();
    if (!o.countStrays()) return false;
    o.m.top(true);
    return true;
}

bool Table::create(const std::string& pathIn, const Structure& structure, Share share, std::optional<CodePage> page) {
    close();
    Impl& m = implOf(d);
    Structure s = structure;
    if (s.empty()) return m.fail(Status::BadField, "a table needs at least one field");
    if (s.size() > 1000) return m.fail(Status::BadField, "too many fields");
    int recLen = 1;
    bool hasMemo = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        FieldDef& f = s[i];
        f.name = cp::upperAscii(f.name);
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
        bool nameOk = !f.name.empty() && f.name.size() <= 10 && std::isalpha(static_cast<unsigned char>(f.name[0]));
        for (char c : f.name) nameOk = nameOk && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        for (std::size_t j = 0; j < i; ++j) nameOk = nameOk && s[j].name != f.name;
        if (!nameOk) return m.fail(Status::BadField, "invalid or repeated field name '" + f.name + "'");
        switch (f.type) {
        case 'C':
            nameOk = f.length >= 1 && f.length <= 65535;
            f.decimals = 0;
            break;
        case 'N':
            nameOk = f.length >= 1 && f.length <= 20 && f.decimals >= 0 &&
                     (f.decimals == 0 || f.decimals <= f.length - 2);
            break;
        case 'L':
            f.length = 1;
            f.decimals = 0;
            break;
        case 'D':
            f.length = 8;
            f.decimals = 0;
            break;
        case 'M':
            f.length = 10;
            f.decimals = 0;
            hasMemo = true;
            break;
        default: nameOk = false;
        }
        if (!nameOk) return m.fail(Status::BadField, "invalid type, length or decimals of field " + f.name);
        recLen += f.length;
    }
    if (recLen > 65535) return m.fail(Status::BadField, "record too long");
    CodePage cp = page ? *page : (ansi() ? CodePage::CP1252 : CodePage::CP850);
    const int hdrLen = 32 + 32 * static_cast<int>(s.size()) + 2;
    std::vector<unsigned char> h(static_cast<std::size_t>(hdrLen) + 1, 0);
    h[0] = hasMemo ? 0x83 : 0x03;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    h[1] = static_cast<unsigned char>(tm.tm_year);
    h[2] = static_cast<unsigned char>(tm.tm_mon + 1);
    h[3] = static_cast<unsigned char>(tm.tm_mday);
    wr16(h.data() + 8, static_cast<unsigned>(hdrLen));
    wr16(h.data() + 10, static_cast<unsigned>(recLen));
    h[29] = languageByte(cp);
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char* f = h.data() + 32 + 32 * i;
        std::copy(s[i].name.begin(), s[i].name.end(), f);  // the rest of the 11 bytes stays zero
        f[11] = static_cast<unsigned char>(s[i].type);
        f[16] = static_cast<unsigned char>(s[i].length & 0xFF);
        f[17] = static_cast<unsigned char>(s[i].type == 'C' ? s[i].length >> 8 : s[i].decimals);
    }
    h[static_cast<std::size_t>(hdrLen) - 2] = 0x0D;
    h[static_cast<std::size_t>(hdrLen)] = 0x1A;
    std::string path = pathIn;
    if (std::string why; !writePath(path, why))
        return m.fail(Status::OpenFailed, "cannot create " + why, Cause::LinkRefused);
    // O_NOFOLLOW: a link put in the table's place is refused, never followed.
    Fd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    const bool isNew = !fd.valid() && errno == ENOENT;
    if (!fd.valid() && !isNew) {
        const int e = errno;
        return m.fail(Status::OpenFailed, "cannot create " + path + ": " + std::strerror(e), openCause(e));
    }
    struct stat own {};
    if (fd.valid() && ::fstat(fd, &own) != 0) own = {};
    // In a folder where everyone may create files but only their owner may
    // remove them (sticky, as a shared exchange folder), another user's file
    // under the name is not ours to fill.
    if (struct stat dir{}; fd.valid() && own.st_uid != ::geteuid() &&
                           ::stat((std::filesystem::path(path).parent_path() / ".").c_str(), &dir) == 0 &&
                           (dir.st_mode & S_ISVTX) != 0) {
        return m.fail(Status::OpenFailed, "cannot create " + path + ": another user's file in a shared folder",
                      Cause::NoPermission);
    }
    // Only a table nobody else has open may be replaced.
    if (fd.valid() && (!setLock(fd, F_WRLCK, kOpenMark, 1, false) || !wholeFileLock(fd, false, fileSystemType(fd)))) {
        return m.fail(Status::Locked, "table is in use elsewhere: " + path, Cause::InUse);
    }
    // The new files are written aside and put in place whole, the table
    // first: a create that fails (a full disk) leaves the old table or none,
    // never a file cut short. A new table without its memo file is missing
    // it, which an open says.
    const mode_t mode = fd.valid() ? own.st_mode & 07777 : 0666;
    auto writeAside = [&](const std::string& file, const void* bytes, std::size_t n, std::string& aside) {
        aside = detail::asideName(file);
        const Fd out(createFile(aside.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!out.valid()) return false;
        if (pwriteAll(out, bytes, n, 0)) return true;
        const int e = errno;
        ::unlink(aside.c_str());
        errno = e;
        return false;
    };
    std::string mp, tableAside, memoAside;
    unsigned char mh[kMemoBlock] = {};
    wr32(mh, 1);
    wr32(mh + 4, kMemoBlock);
    if (hasMemo) {
        mp = memoPathFor(path);
        std::string why;
        if (!writePath(mp, why)) return m.fail(Status::OpenFailed, "cannot create " + why, Cause::LinkRefused);
    }
    std::string failed = path;
    bool good = writeAside(path, h.data(), h.size(), tableAside);
    if (good && hasMemo) {
        failed = mp;
        good = writeAside(mp, mh, sizeof mh, memoAside);
    }
    // A table being replaced keeps a second name until its memo file is in
    // place too, so that a failure between the two renames puts the old
    // table back instead of leaving the new one without its memo. (Where the
    // folder has no hard links, the old way: the new table, its memo missing.)
    std::string kept;
    if (good && hasMemo && fd.valid()) {
        kept = detail::asideName(path);
        if (::link(path.c_str(), kept.c_str()) != 0) kept.clear();
    }
    bool tableInPlace = false;
    if (good) {
        failed = path;
        good = tableInPlace = renameFile(tableAside.c_str(), path.c_str());
    }
    if (good && hasMemo) {
        failed = mp;
        good = renameFile(memoAside.c_str(), mp.c_str());
    }
    if (!kept.empty()) {
        // Not through the fault seam: putting the old table back is the recovery.
        if (!good && tableInPlace)
            (void)::rename(kept.c_str(), path.c_str());
        else
            ::unlink(kept.c_str());
    }
    if (!good) {
        const int e = detail::lastWriteError();
        if (!tableAside.empty()) ::unlink(tableAside.c_str());
        if (!memoAside.empty()) ::unlink(memoAside.c_str());
        if (e == EACCES || e == EROFS)
            return m.fail(Status::OpenFailed, "cannot create " + path + ": " + std::strerror(e),
                          isNew ? Cause::FolderReadOnly : Cause::NoPermission);
        return m.failWrite(failed, "cannot write " + failed + ": " + std::strerror(e), Cause::Other, e);
    }
    fd.reset();  // its locks go before the table is opened
    return open(path, share, cp);
}

void Table::close() {
    if (d) d->closeAll();
}
bool Table::isOpen() const { return implOf(d).fd.valid(); }
bool Table::isShared() const { return implOf(d).shared; }
bool Table::isReadOnly() const { return implOf(d).readOnly; }
bool Table::changedUnderHandle() const {
    const Impl& m = implOf(d);
    if (m.cut || m.header.failed()) return true;
    for (const auto& ix : m.indexes)
        if (ix->ntx.foreign()) return true;
    return false;
}
Status Table::status() const { return implOf(d).st; }
Cause Table::cause() const { return implOf(d).why; }
std::uint32_t Table::uncountedRecords() const { return implOf(d).uncounted; }
int Table::damagedIndex() const { return implOf(d).damagedIx; }
const std::string& Table::lastError() const { return implOf(d).err; }
const std::string& Table::failedFile() const { return implOf(d).failedFile; }
const std::string& Table::path() const { return implOf(d).path; }
const std::string& Table::memoPath() const { return implOf(d).memoPath; }
CodePage Table::codePage() const { return implOf(d).page; }
bool Table::takeUnmarkedAs(CodePage page) {
    if (!isOpen() || implOf(d).lang != 0) return false;
    implOf(d).page = page;
    return true;
}
std::uint8_t Table::versionByte() const { return implOf(d).version; }
std::uint8_t Table::languageByteStored() const { return implOf(d).lang; }
int Table::headerLength() const { return implOf(d).hdrLen; }
int Table::recordLength() const { return implOf(d).recLen; }

int Table::fieldCount() const { return static_cast<int>(implOf(d).defs.size()); }
const FieldDef& Table::field(int pos) const {
    static const FieldDef none;
    if (pos < 1 || pos > fieldCount()) return none;
    return implOf(d).defs[static_cast<std::size_t>(pos - 1)];
}
int Table::fieldPos(std::string_view name) const { return implOf(d).pos(name); }
int Table::fieldOffset(int pos) const {
    if (pos < 1 || pos > fieldCount()) return 0;
    return implOf(d).fields[static_cast<std::size_t>(pos - 1)].offset;
}
Structure Table::structure() const { return implOf(d).defs; }

// ------------------------------------------------------------ field access

std::string Table::getString(int pos, bool trimmed) const {
    if (pos < 1 || pos > fieldCount()) return {};
    const auto& f = implOf(d).fields[static_cast<std::size_t>(pos - 1)];
    std::string_view raw(implOf(d).rec.data() + f.offset, static_cast<std::size_t>(f.length));
    if (trimmed) {
        auto e = raw.find_last_not_of(' ');
        raw = e == std::string_view::npos ? std::string_view() : raw.substr(0, e + 1);
    }
    if (asciiOnly(raw)) return std::string(raw);
    return cp::toUtf8(raw, implOf(d).page);
}
std::string Table::getString(std::string_view name, bool trimmed) const { return getString(fieldPos(name), trimmed); }

double Table::getNumber(int pos) const {
    if (pos < 1 || pos > fieldCount()) return 0;
    const auto& f = implOf(d).fields[static_cast<std::size_t>(pos - 1)];
    return detail::parseNumber(implOf(d).rec.data() + f.offset, f.length);
}
double Table::getNumber(std::string_view name) const { return getNumber(fieldPos(name)); }

bool Table::getLogical(int pos) const {
    if (pos < 1 || pos > fieldCount()) return false;
    char c = implOf(d).rec[static_cast<std::size_t>(implOf(d).fields[static_cast<std::size_t>(pos - 1)].offset)];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}
bool Table::getLogical(std::string_view name) const { return getLogical(fieldPos(name)); }

std::string Table::getDate(int pos) const {
    if (pos < 1 || pos > fieldCount()) return {};
    const auto& f = implOf(d).fields[static_cast<std::size_t>(pos - 1)];
    std::string s(implOf(d).rec.data() + f.offset, static_cast<std::size_t>(f.length));
    if (s.find_first_not_of(' ') == std::string::npos) return {};
    return s;
}
std::string Table::getDate(std::string_view name) const { return getDate(fieldPos(name)); }

std::string Table::getMemo(int pos) {
    const auto* f = implOf(d).fieldAt(pos);
    if (!f) return {};
    std::string raw;
    if (f->type != 'M') return getString(pos);
    if (!implOf(d).readMemo(implOf(d).rec.data() + f->offset, f->length, raw)) return {};
    implOf(d).ok();
    if (asciiOnly(raw)) return raw;
    return cp::toUtf8(raw, implOf(d).page);
}
std::string Table::getMemo(std::string_view name) { return getMemo(fieldPos(name)); }

std::string Table::rawMemo(int pos) {
    const auto* f = implOf(d).fieldAt(pos);
    if (!f || f->type != 'M') return {};
    std::string raw;
    if (!implOf(d).readMemo(implOf(d).rec.data() + f->offset, f->length, raw)) return {};
    implOf(d).ok();
    return raw;
}
std::string Table::rawMemo(std::string_view name) { return rawMemo(fieldPos(name)); }

std::string Table::rawField(int pos) const {
    if (pos < 1 || pos > fieldCount()) return {};
    const auto& f = implOf(d).fields[static_cast<std::size_t>(pos - 1)];
    return std::string(implOf(d).rec.data() + f.offset, static_cast<std::size_t>(f.length));
}

bool Table::putString(int pos, std::string_view utf8) {
    const auto* f = implOf(d).fieldAt(pos);
    if (!f || !implOf(d).editable()) return false;
    if (f->type == 'M') return putMemo(pos, utf8);
    if (f->type != 'C') return implOf(d).fail(Status::BadField, "field " + f->name + " is not a text field");
    if (asciiOnly(utf8))
        implOf(d).store(*f, utf8, false);
    else
        implOf(d).store(*f, cp::fromUtf8(utf8, implOf(d).page), false);
    return true;
}
bool Table::putString(std::string_view name, std::string_view utf8) { return putString(fieldPos(name), utf8); }

namespace {
// The field's bytes of a text, or why the exact put refuses it.
Cause exactBytes(const detail::FieldInfo& f, cp::CodePage page, std::string_view utf8, std::string& bytes,
                 char32_t* missing = nullptr) {
    if (!cp::fromUtf8Exact(utf8, page, bytes, missing)) return Cause::NotInCodePage;
    if (f.type == 'C' && bytes.size() > static_cast<std::size_t>(f.length)) return Cause::TooLong;
    return Cause::None;
}
}  // namespace

bool Table::putStringExact(int pos, std::string_view utf8) {
    Impl& m = implOf(d);
    const auto* f = m.fieldAt(pos);
    if (!f || !m.editable()) return false;
    if (f->type != 'C' && f->type != 'M') return m.fail(Status::BadField, "field " + f->name + " is not a text field");
    std::string bytes;
    char32_t missing = 0;
    switch (exactBytes(*f, m.page, utf8, bytes, &missing)) {
    case Cause::NotInCodePage: {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
        return m.fail(Status::BadValue,
                      "field " + f->name + ": " + code + " has no character in code page " + cp::pageNumber(m.page),
                      Cause::NotInCodePage);
    }
    case Cause::TooLong:
        return m.fail(Status::BadValue,
                      "field " + f->name + ": text of " + std::to_string(bytes.size()) + " characters, field width " +
                          std::to_string(f->length),
                      Cause::TooLong);
    default: break;
    }
    if (f->type == 'M') return putMemo(pos, utf8);
    m.store(*f, bytes, false);
    return true;
}
bool Table::putStringExact(std::string_view name, std::string_view utf8) {
    return putStringExact(fieldPos(name), utf8);
}

Cause Table::exactRefusal(std::string_view name, std::string_view utf8) const {
    const int pos = fieldPos(name);
    if (pos < 1 || pos > fieldCount()) return Cause::Other;
    std::string bytes;
    return exactBytes(implOf(d).fields[static_cast<std::size_t>(pos - 1)], implOf(d).page, utf8, bytes);
}

bool Table::putNumber(int pos, double value) {
    const auto* f = implOf(d).fieldAt(pos);
    if (!f || !implOf(d).editable()) return false;
    if (f->type != 'N') return implOf(d).fail(Status::BadField, "field " + f->name + " is not numeric");
    detail::formatNumber(value, f->length, f->decimals, implOf(d).key2);
    if (implOf(d).key2[0] == '*')
        return implOf(d).fail(Status::BadValue,
                              "number " + strNumber(value, 30, f->decimals) + " too wide for field " + f->name);
    implOf(d).store(*f, implOf(d).key2, true);
    return true;
}
bool Table::putNumber(std::string_view name, double value) { return putNumber(fieldPos(name), value); }

bool Table::putLogical(int pos, bool value) {
    const auto* f = implOf(d).fieldAt(pos);
    if (!f || !implOf(d).editable()) return false;
    if (f->type != 'L') return implOf(d).fail(Status::BadField, "field " + f->name + " is not logical");
    implOf(d).store(*f, value ? "T" : "F", false);
    return true;
}
bool Table::putLogical(std::string_view name, bool value) { return putLogical(fieldPos(name), value); }

bool Table::putDate(int pos, std::string_view s) {
    const auto* f = implOf(d).fieldAt(pos);
    if (!f || !implOf(d).editable()) return false;
    if (f->type != 'D') return implOf(d).fail(Status::BadField, "field " + f->name + " is not a date");
    bool valid = s.empty() ||
                 (s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }));
    if (!valid) return implOf(d).fail(Status::BadValue, "date must be YYYYMMDD: " + std::string(s));
    implOf(d).store(*f, s, false);
    return true;
}
bool Table::putDate(std::string_view name, std::string_view s) { return putDate(fieldPos(name), s); }

bool Table::putMemo(int pos, std::string_view utf8) {
    const auto* f = implOf(d).fieldAt(pos);
    if (!f || !implOf(d).editable()) return false;
    if (f->type != 'M') return putString(pos, utf8);
    if (utf8.empty()) {
        implOf(d).store(*f, "", false);
        return true;
    }
    // A pointer that is no number is written over with the new text's.
    std::uint32_t current = 0;
    if (!Impl::memoPointer(implOf(d).rec.data() + f->offset, f->length, current)) current = 0;
    std::uint32_t block = 0;
    bool good = asciiOnly(utf8) ? implOf(d).writeMemo(utf8, block, current)
                                : implOf(d).writeMemo(cp::fromUtf8(utf8, implOf(d).page), block, current);
    if (!good) return false;
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, block).ptr;
    implOf(d).store(*f, std::string_view(buf, static_cast<std::size_t>(end - buf)), true);
    return true;
}
bool Table::putMemo(std::string_view name, std::string_view utf8) { return putMemo(fieldPos(name), utf8); }

bool Table::putBlank(int pos) {
    const auto* f = implOf(d).fieldAt(pos);
    if (!f || !implOf(d).editable()) return false;
    implOf(d).store(*f, "", false);
    return true;
}

bool Table::commit() {
    Impl& m = implOf(d);
    if (m.need() && m.commit()) return true;
    if (changedUnderHandle()) m.noteRefusal();
    return false;
}

bool Table::refusedWriteAsChanged() const {
    const Impl& m = implOf(d);
    return m.refusedWrite && m.refusedIn != requestNumber() && changedUnderHandle();
}

bool Table::flush() {
    Impl& m = implOf(d);
    if (!m.need() || !m.commit()) {
        if (changedUnderHandle()) m.noteRefusal();
        return false;
    }
    // The end of a run: whatever the run left in memory goes to the files
    // only after a full look at each of them, however short the pause.
    if (!m.shared && !m.readOnly && (!m.fileStillOurs(true) || (m.memoFd >= 0 && !m.memoStillOurs(true)))) return false;
    if (!m.writeMemoHeader(true)) return false;
    bool good = true;
    for (auto& ix : m.indexes)
        if (!ix->ntx.flush()) good = m.indexError(*ix);
    if (m.written && !m.readOnly && !m.shared && !m.writeHeaderCount())
        good = m.fail(Status::IoError, "cannot write table header: " + m.path);
    return good;
}

// ------------------------------------------------------------ navigation

bool Table::goTop() { return moved(implOf(d).need() && implOf(d).top(true)); }
bool Table::goBottom() { return moved(implOf(d).need() && implOf(d).top(false)); }
bool Table::skip(long n) { return moved(implOf(d).need() && implOf(d).skip(n)); }
bool Table::goTo(std::uint32_t recno) {
    if (!implOf(d).need() || !implOf(d).commit()) return moved(false);
    implOf(d).found = false;
    implOf(d).bof = false;
    if (!implOf(d).readRecord(recno)) {
        implOf(d).ghost();
        return moved(implOf(d).st == Status::Ok);
    }
    if (OpenIndex* ix = implOf(d).ctl()) ix->ntx.invalidateCursor();
    return moved(true);
}
std::uint32_t Table::recNo() const { return implOf(d).recno; }
bool Table::eof() const { return implOf(d).eof; }
bool Table::bof() const { return implOf(d).bof; }
std::uint32_t Table::lastRec() {
    implOf(d).refreshCount();
    return implOf(d).count;
}

bool Table::seek(std::string_view key, bool soft) {
    if (!implOf(d).need()) return false;
    OpenIndex* ix = implOf(d).ctl();
    if (ix && ix->type == 'N') return implOf(d).fail(Status::BadValue, "numeric index: seek a number");
    std::string bytes = asciiOnly(key) ? std::string(key) : cp::fromUtf8(key, implOf(d).page);
    if (exact() && ix) bytes.resize(static_cast<std::size_t>(ix->ntx.keyLen()), ' ');
    return moved(implOf(d).seekKey(bytes.data(), static_cast<int>(bytes.size()), soft));
}

bool Table::seek(double key, bool soft) {
    if (!implOf(d).need()) return false;
    OpenIndex* ix = implOf(d).ctl();
    if (!ix) return implOf(d).fail(Status::BadValue, "seek without a controlling index");
    if (ix->type != 'N') return implOf(d).fail(Status::BadValue, "character index: seek a text");
    detail::numericKey(key, ix->ntx.keyLen(), ix->ntx.keyDec(), implOf(d).key1);
    std::string k = implOf(d).key1;
    return moved(implOf(d).seekKey(k.data(), static_cast<int>(k.size()), soft));
}
bool Table::found() const { return implOf(d).found; }

// ------------------------------------------------------------ changes

bool Table::appendBlank() {
    // A refusal for files changed under the handle is noted whichever step found it.
    const bool appended = [&]() -> bool {
        Impl& m = implOf(d);
        if (!m.needWrite()) return false;
        // The record this shared handle appended last, not written yet, goes to
        // the file under the append lock, in one write with the blank record
        // behind it when nobody appended in between; its keys go in after the
        // new count. Its indexes are held from before that write, so the append
        // lock is only tried then: who waits for it holds no index.
        bool merge = false;
        if (m.shared && m.dirty && m.isNew) {
            if (!m.commitBegin()) return false;
            merge = setLock(m.fd, F_WRLCK, kLockBase, 1, false);
            if (!merge && !(m.commitRecord() && m.commitKeys())) return false;
        } else if (!m.commit()) {
            return false;
        }
        // Record locks end with the next append (a file lock stays); they go
        // with the append lock, in the same call.
        const bool heldRecords = m.shared && !m.locks.empty() && !m.flocked;
        const off_t heldLen = heldRecords ? 1 + kFileLockLen : 1;
        if (m.shared) {
            if (!merge && !setLock(m.fd, F_WRLCK, kLockBase, 1, true)) {
                m.locks.clear();
                if (heldRecords) setLock(m.fd, F_UNLCK, kLockBase + 1, kFileLockLen, false);
                return m.fail(Status::Locked, "cannot take the append lock: " + m.path);
            }
            if (!m.refreshCount()) {
                // A record of ours that cannot be written keeps its lock.
                if (merge) m.locks.clear();
                setLock(m.fd, F_UNLCK, kLockBase, merge ? heldLen : 1, false);
                return false;
            }
            // The new record is ours before anything is written: another
            // station holding the whole table stops the append here.
            if (!m.flocked && !setLock(m.fd, F_WRLCK, kLockBase + m.count + 1, 1, false)) {
                // A record of ours that cannot be written keeps its lock.
                const bool kept = !merge || (m.commitRecord() && m.commitKeys());
                if (kept) m.locks.clear();
                setLock(m.fd, F_UNLCK, kLockBase, kept ? heldLen : 1, false);
                return kept ? m.fail(Status::Locked, "cannot lock the new record: " + m.path) : false;
            }
        }
        const std::uint32_t n = m.count + 1;
        bool good = true, keys = true;
        if (m.shared) {
            // Others see the record at once: the record (and end mark) first,
            // the count after, so a crash before the count leaves the old table.
            bool recordOut;  // the record in the buffer is on disk (or there was none)
            if (merge && m.recno == m.count) {
                good = recordOut = m.writeAppended();
            } else {
                good = recordOut = !merge || m.commitRecord();
                if (good) {
                    m.appendBuf.assign(static_cast<std::size_t>(m.recLen), ' ');
                    m.appendBuf.push_back(0x1A);
                    good = m.tell(n, nullptr, m.appendBuf.data());
                    if (good && !pwriteAll(m.fd, m.appendBuf.data(), m.appendBuf.size(), m.recOffset(n))) {
                        // Cut short, it may have covered the end mark: under the
                        // append lock the mark goes back (what lies behind the
                        // count is left to the next opening, as after a crash).
                        const char eofMark = 0x1A;
                        (void)pwriteAll(m.fd, &eofMark, 1, m.recOffset(n));
                        good = false;
                    }
                    if (!good) m.fail(Status::IoError, "cannot append to " + m.path);
                }
            }
            // A record that could not be written stays in the buffer, locked;
            // its indexes were let go with the error.
            if (!recordOut) {
                if (!m.flocked) setLock(m.fd, F_UNLCK, kLockBase + n, 1, false);
                setLock(m.fd, F_UNLCK, kLockBase, 1, false);
                return false;
            }
            if (good) {
                m.count = n;
                good = m.writeHeaderCount();
                if (!good) m.fail(Status::IoError, "cannot append to " + m.path);
            }
            if (merge) keys = m.commitKeys();
            m.locks.clear();
            if (good && !m.flocked) {
                m.locks.push_back(n);
                // Every record we held lies before the new one.
                setLock(m.fd, F_UNLCK, kLockBase, static_cast<off_t>(n), false);
            } else {
                if (!m.flocked) setLock(m.fd, F_UNLCK, kLockBase + n, 1, false);
                setLock(m.fd, F_UNLCK, kLockBase, heldLen, false);
            }
            if (!good) return false;
        } else {
            // Nobody else can look: the record goes to disk when it is written.
            m.count = n;
            m.pendingAppend = true;
        }
        m.written = true;
        std::fill(m.rec.begin(), m.rec.end(), ' ');
        std::memcpy(m.orig.data(), m.rec.data(), static_cast<std::size_t>(m.recLen));
        m.recno = n;
        // Read under the append lock just now; through a mapping it costs
        // nothing to look again, so only the pread path keeps it.
        m.headerSeenFor = m.shared && !m.header.mapped() ? n : 0;
        m.eof = m.bof = false;
        m.found = false;
        m.isNew = true;
        m.dirty = true;  // the keys go in when the record is written
        if (OpenIndex* ix = m.ctl()) ix->ntx.invalidateCursor();
        // The keys of the record before may have failed: the append stands.
        return keys;
    }();
    if (!appended && changedUnderHandle()) implOf(d).noteRefusal();
    return appended;
}

bool Table::deleteRecord() {
    if (!implOf(d).editable()) return false;
    implOf(d).rec[0] = '*';
    implOf(d).dirty = true;
    return true;
}
bool Table::recall() {
    if (!implOf(d).editable()) return false;
    implOf(d).rec[0] = ' ';
    implOf(d).dirty = true;
    return true;
}
bool Table::deleted() const { return !implOf(d).eof && implOf(d).rec[0] == '*'; }

std::string Table::rawRecord() const { return std::string(implOf(d).rec.data(), implOf(d).rec.size()); }

bool Table::putRawRecord(std::string_view bytes) {
    if (!implOf(d).editable()) return false;
    if (bytes.size() != implOf(d).rec.size())
        return implOf(d).fail(Status::BadValue, "record of the wrong length: " + implOf(d).path);
    std::memcpy(implOf(d).rec.data(), bytes.data(), bytes.size());
    implOf(d).dirty = true;
    return true;
}

void Table::setRecordWriteHook(RecordWriteHook hook) { implOf(d).hook = std::move(hook); }

void Table::dropChange() {
    Impl& m = implOf(d);
    if (!m.dirty) return;
    if (m.pendingAppend) {
        m.dropPendingAppend();
        return;
    }
    std::memcpy(m.rec.data(), m.orig.data(), static_cast<std::size_t>(m.recLen));
    m.dirty = m.isNew = false;
}

// The packed table is written beside and renamed over the old one, already
// locked as ours: a crash leaves the old table or the new one, never records
// half moved (and so none twice or lost).
bool Table::pack() {
    Impl& m = implOf(d);
    if (!m.needWrite() || !m.commit()) return false;
    if (m.shared) return m.fail(Status::Locked, "PACK needs exclusive use: " + m.path);
    m.refreshCount();
    struct stat st {};
    if (::fstat(m.fd, &st) != 0) return m.fail(Status::IoError, "PACK cannot read " + m.path);
    const std::string tmp = m.path + ".pack-tmp";
    // Made new: whatever a killed PACK or anyone else left under the name
    // goes first, and a link put there meanwhile is refused.
    ::unlink(tmp.c_str());
    Fd nfd(createFile(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777));
    if (!nfd.valid()) {
        const int e = errno;
        return m.fail(Status::IoError, "PACK cannot write beside " + m.path + ": " + std::strerror(e),
                      e == EACCES || e == EROFS ? Cause::FolderReadOnly : Cause::Other);
    }
    auto drop = [&](const std::string& msg) {
        nfd.reset();
        ::unlink(tmp.c_str());
        return m.fail(Status::IoError, msg);
    };
    const unsigned long fsType = fileSystemType(nfd);
    if (!setLock(nfd, F_WRLCK, kOpenMark, 1, false) || !wholeFileLock(nfd, false, fsType))
        return drop("PACK cannot lock its new table: " + tmp);
    std::vector<char> head(static_cast<std::size_t>(m.hdrLen));
    if (!preadAll(m.fd, head.data(), head.size(), 0) || !pwriteAll(nfd, head.data(), head.size(), 0))
        return drop("PACK failed reading or writing " + m.path);
    const std::size_t rl = static_cast<std::size_t>(m.recLen);
    const std::uint32_t per = std::max<std::uint32_t>(1, static_cast<std::uint32_t>((1 << 20) / rl));
    std::vector<char> buf(per * rl);
    std::uint32_t w = 0;
    bool good = true;
    for (std::uint32_t first = 1; first <= m.count && good; first += per) {
        std::uint32_t n = std::min(per, m.count - first + 1);
        good = preadAll(m.fd, buf.data(), n * rl, m.recOffset(first));
        std::uint32_t keep = 0;
        for (std::uint32_t i = 0; i < n && good; ++i) {
            if (buf[i * rl] == '*') continue;
            if (keep != i) std::memcpy(buf.data() + keep * rl, buf.data() + i * rl, rl);
            ++keep;
        }
        if (good && keep > 0) good = pwriteAll(nfd, buf.data(), keep * rl, m.recOffset(w + 1));
        w += keep;
    }
    const char eofMark = 0x1A;
    const std::uint32_t before = m.count;
    m.count = w;
    good = good && m.writeHeaderCount(nfd) && pwriteAll(nfd, &eofMark, 1, m.recOffset(w + 1));
    // From the rename on the indexes point at records that moved: marked
    // first, they are rebuilt even where a kill stops the rebuild below.
    good = good && m.markIndexesStale();
    if (!good || !renameFile(tmp.c_str(), m.path.c_str())) {
        m.count = before;
        for (auto& ix : m.indexes) ix->ntx.keep();
        return drop("PACK failed writing " + m.path);
    }
    // The old file is gone: its mapping goes with it, the new one is mapped.
    m.header.unmap();
    m.fd = std::move(nfd);
    m.header.map(m.fd, fsType, Impl::kMappedHeader, true);
    m.headerCount = w;
    m.blocks.clear();
    m.written = true;
    return reindex();
}

bool Table::zap() {
    Impl& m = implOf(d);
    if (!m.needWrite()) return false;
    if (m.shared) return m.fail(Status::Locked, "ZAP needs exclusive use: " + m.path);
    if (!m.markIndexesStale()) return false;
    m.dirty = false;
    m.isNew = false;
    m.pendingAppend = false;
    m.count = 0;
    const char eofMark = 0x1A;
    bool good = m.writeHeaderCount() && pwriteAll(m.fd, &eofMark, 1, m.hdrLen) && truncateFile(m.fd, m.hdrLen + 1);
    m.blocks.clear();
    if (good && m.memoFd >= 0) {
        unsigned char mh[kMemoBlock] = {};
        wr32(mh, 1);
        wr32(mh + 4, kMemoBlock);
        // Cut to nothing, the file would take the mapped page with it.
        m.memoHeader.unmap();
        good = truncateFile(m.memoFd, 0) && pwriteAll(m.memoFd, mh, sizeof mh, 0);
        if (good) m.memoHeader.map(m.memoFd, fileSystemType(m.memoFd), 4, true);
        m.memoNext = 0;
        m.memoHeaderDirty = false;
        m.memoOnDisk = m.memoReservedEnd = 0;
        m.memoEnd = -1;
        m.memoKnown.clear();
    }
    m.written = true;
    if (!good) return m.fail(Status::IoError, "ZAP failed writing " + m.path);
    return reindex();
}

bool Table::reindex() {
    Impl& m = implOf(d);
    if (!m.needWrite() || !m.commit()) return false;
    for (auto& ix : m.indexes) {
        std::string file = ix->ntx.path(), expr = ix->ntx.expression();
        bool unique = ix->ntx.unique();
        if (!m.buildIndex(*ix, file, expr, unique)) return false;
    }
    return m.top(true);
}

bool Table::copyTo(const std::string& path, std::optional<CodePage> page) {
    Impl& m = implOf(d);
    if (!m.need() || !m.commit()) return false;
    Table dst;
    CodePage target = page ? *page : m.page;
    if (!dst.create(path, m.defs, Share::Exclusive, target)) return m.fail(dst.status(), dst.lastError());
    Impl& o = implOf(dst.d);
    const std::uint32_t keep = m.recno;
    m.refreshCount();
    std::string memo;
    bool good = true;
    for (std::uint32_t r = 1; r <= m.count && good; ++r) {
        if (!m.readRecord(r)) {
            good = false;
            break;
        }
        if (m.rec[0] == '*') continue;
        if (!dst.appendBlank()) {
            good = false;
            break;
        }
        std::memcpy(o.rec.data(), m.rec.data(), static_cast<std::size_t>(m.recLen));
        for (std::size_t f = 0; f < m.fields.size() && good; ++f) {
            const auto& fi = m.fields[f];
            if (fi.type == 'M') {
                o.store(fi, "", false);
                if (!m.readMemo(m.rec.data() + fi.offset, fi.length, memo)) {
                    good = false;
                    break;
                }
                if (target != m.page) memo = cp::fromUtf8(cp::toUtf8(memo, m.page), target);
                std::uint32_t block = 0;
                if (!memo.empty()) {
                    if (!o.writeMemo(memo, block)) {
                        good = o.fail(o.st, o.err);
                        break;
                    }
                    o.store(fi, std::to_string(block), true);
                }
            } else if (fi.type == 'C' && target != m.page) {
                o.store(fi,
                        cp::fromUtf8(
                            cp::toUtf8(std::string_view(m.rec.data() + fi.offset, static_cast<std::size_t>(fi.length)),
                                       m.page),
                            target),
                        false);
            }
        }
        o.dirty = true;
        good = good && dst.commit();
    }
    if (!good) {
        if (m.st == Status::Ok) m.fail(dst.status(), dst.lastError());
        return false;
    }
    dst.close();
    if (keep <= m.count)
        m.readRecord(keep);
    else
        m.ghost();
    return true;
}

// ------------------------------------------------------------ indexes

bool Table::createIndex(const std::string& file, std::string_view keyExpr, bool unique) {
    Impl& m = implOf(d);
    // Only the index file is written: a table open for reading gets one too.
    if (!m.need() || !m.commit()) return false;
    auto ix = std::make_unique<OpenIndex>();
    std::string err;
    ix->expr = detail::Expr::compile(keyExpr, m.fields, &err);
    if (!ix->expr) return m.fail(Status::BadExpression, "key expression '" + std::string(keyExpr) + "': " + err);
    // An index of this file already attached is replaced.
    for (std::size_t i = 0; i < m.indexes.size(); ++i) {
        if (m.indexes[i]->ntx.path() == file) {
            m.indexes.erase(m.indexes.begin() + static_cast<long>(i));
            if (m.order == static_cast<int>(i) + 1)
                m.order = 0;
            else if (m.order > static_cast<int>(i) + 1)
                --m.order;
            break;
        }
    }
    if (!m.buildIndex(*ix, file, std::string(keyExpr), unique)) return false;
    m.indexes.push_back(std::move(ix));
    m.order = static_cast<int>(m.indexes.size());
    return m.top(true);
}

bool Table::openIndex(const std::string& fileIn, bool rebuildIfStale) {
    Impl& m = implOf(d);
    if (!m.need() || !m.commit()) return false;
    std::string file = findFile(fileIn);
    auto ix = std::make_unique<OpenIndex>();
    if (!ix->ntx.open(file, m.readOnly, m.shared)) {
        // A REINDEX or PACK killed half way leaves the header cleared but for
        // the key: a rebuild asked for builds it from that.
        std::string expr, err;
        bool unique = false;
        if (rebuildIfStale && ix->ntx.corrupt() && !m.readOnly && Ntx::unfinishedKey(file, expr, unique)) {
            ix->expr = detail::Expr::compile(expr, m.fields, &err);
            if (!ix->expr)
                return m.fail(Status::IndexMismatch, "index " + file + " does not fit the table: " + err,
                              Cause::IndexForeign);
            ix->type = ix->expr->type() == 'N' ? 'N' : 'C';
            ix->ntx.close();
            if (!m.buildIndex(*ix, file, expr, unique)) return false;
            m.indexes.push_back(std::move(ix));
            if (m.order == 0) {
                m.order = 1;
                return m.top(true);
            }
            return true;
        }
        return m.fail(Status::OpenFailed, ix->ntx.error(), ix->ntx.corrupt() ? Cause::IndexNoHeader : Cause::Other);
    }
    std::string err;
    ix->expr = detail::Expr::compile(ix->ntx.expression(), m.fields, &err);
    if (!ix->expr)
        return m.fail(Status::IndexMismatch, "index " + file + " does not fit the table: " + err, Cause::IndexForeign);
    ix->type = ix->expr->type() == 'N' ? 'N' : 'C';
    bool stale = ix->expr->length() != ix->ntx.keyLen();
    if (stale && !rebuildIfStale)
        return m.fail(Status::IndexMismatch, "index " + file + " does not fit the table (key length)",
                      Cause::IndexForeign);
    if (!stale) {
        // Cheap check: the last record's key must be in the index. The count
        // is read under the append lock, released before the index lock is
        // taken (the order every writer keeps). The record is read under the
        // index lock: a writer changes a record's keys only while it holds
        // that index for writing, so record and index read agree. A record
        // another handle has locked may still wait for its keys: no verdict then.
        if (m.shared && !setLock(m.fd, F_RDLCK, kLockBase, 1, true))
            return m.fail(Status::Locked, "cannot take the append lock: " + m.path);
        m.refreshCount();
        if (m.shared) setLock(m.fd, F_UNLCK, kLockBase, 1, false);
        if (!ix->ntx.beginRead()) return m.indexError(*ix);
        bool pending = false;
        if (m.shared && m.count > 0) {
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = kLockBase + m.count;
            fl.l_len = 1;
            pending = ::fcntl(m.fd, F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
        }
        std::vector<char> r(static_cast<std::size_t>(m.recLen));
        if (m.count > 0 && !preadAll(m.fd, r.data(), r.size(), m.recOffset(m.count))) {
            ix->ntx.endRead();
            return m.fail(Status::Damaged, "table file is truncated: " + m.path, Cause::Truncated);
        }
        bool in = !ix->ntx.interrupted();
        if (in && m.count > 0 && !pending) {
            std::string k;
            m.makeKey(*ix, r.data(), k);
            in = ix->ntx.unique()
                     ? ix->ntx.seek(k.data(), ix->ntx.keyLen()) && std::memcmp(ix->ntx.key(), k.data(), k.size()) == 0
                     : ix->ntx.find(k.data(), m.count);
        }
        bool damaged = ix->ntx.damaged();
        ix->ntx.endRead();
        if (damaged && !rebuildIfStale) return m.indexError(*ix);
        stale = !in;
        if (stale && !rebuildIfStale)
            return m.fail(Status::IndexMismatch,
                          "index " + file + " is stale (left unfinished or missing records); rebuild it",
                          Cause::IndexStale);
    }
    if (stale) {
        if (m.readOnly) return m.fail(Status::ReadOnly, "cannot rebuild index of a read-only table");
        std::string expr = ix->ntx.expression();
        bool unique = ix->ntx.unique();
        ix->ntx.close();
        if (!m.buildIndex(*ix, file, expr, unique)) return false;
    }
    m.indexes.push_back(std::move(ix));
    if (m.order == 0) {
        m.order = 1;
        return m.top(true);
    }
    return true;
}

bool Table::rebuildIndex(int order) {
    Impl& m = implOf(d);
    if (!m.needWrite() || !m.commit()) return false;
    if (order < 1 || order > indexCount()) return m.fail(Status::BadValue, "no order " + std::to_string(order));
    OpenIndex& ix = *m.indexes[static_cast<std::size_t>(order - 1)];
    const std::string file = ix.ntx.path(), expr = ix.ntx.expression();
    const bool unique = ix.ntx.unique();
    if (!m.buildIndex(ix, file, expr, unique)) return false;
    ix.ntx.invalidateCursor();
    return true;
}

void Table::closeIndexes() {
    implOf(d).commit();
    for (auto& ix : implOf(d).indexes) ix->ntx.close();
    implOf(d).indexes.clear();
    implOf(d).order = 0;
}
int Table::indexCount() const { return static_cast<int>(implOf(d).indexes.size()); }
bool Table::setOrder(int order) {
    if (!implOf(d).need() || !implOf(d).commit()) return false;
    if (order < 0 || order > indexCount()) return implOf(d).fail(Status::BadValue, "no order " + std::to_string(order));
    implOf(d).order = order;
    if (OpenIndex* ix = implOf(d).ctl()) ix->ntx.invalidateCursor();
    return true;
}
int Table::order() const { return implOf(d).order; }

namespace {
const OpenIndex* indexAt(const std::vector<std::unique_ptr<OpenIndex>>& v, int order) {
    if (order < 1 || order > static_cast<int>(v.size())) return nullptr;
    return v[static_cast<std::size_t>(order - 1)].get();
}
}  // namespace

std::string Table::indexFile(int order) const {
    auto* ix = indexAt(implOf(d).indexes, order);
    return ix ? ix->ntx.path() : std::string();
}
std::string Table::indexExpression(int order) const {
    auto* ix = indexAt(implOf(d).indexes, order);
    return ix ? ix->ntx.expression() : std::string();
}
char Table::indexKeyType(int order) const {
    auto* ix = indexAt(implOf(d).indexes, order);
    return ix ? ix->type : ' ';
}
int Table::indexKeyLength(int order) const {
    auto* ix = indexAt(implOf(d).indexes, order);
    return ix ? ix->ntx.keyLen() : 0;
}
int Table::indexKeyDecimals(int order) const {
    auto* ix = indexAt(implOf(d).indexes, order);
    return ix ? ix->ntx.keyDec() : 0;
}
bool Table::indexUnique(int order) const {
    auto* ix = indexAt(implOf(d).indexes, order);
    return ix && ix->ntx.unique();
}

std::string Table::currentKeyRaw() const {
    if (!d) return {};  // moved from
    OpenIndex* ix = d->ctl();
    if (!ix || d->eof) return {};
    if (ix->ntx.cursorValid() && ix->ntx.recno() == d->recno)
        return std::string(ix->ntx.key(), static_cast<std::size_t>(ix->ntx.keyLen()));
    std::string k;
    d->makeKey(*ix, d->rec.data(), k);
    return k;
}

bool Table::verifyIndex(int order) {
    Impl& m = implOf(d);
    if (!m.need() || !m.commit()) return false;
    if (order < 1 || order > indexCount()) return m.fail(Status::BadValue, "no order " + std::to_string(order));
    OpenIndex& ix = *m.indexes[static_cast<std::size_t>(order - 1)];
    m.refreshCount();
    std::vector<char> keys;
    std::vector<std::uint32_t> recnos;
    if (!m.loadKeys(ix, keys, recnos)) return false;
    const std::size_t kl = static_cast<std::size_t>(ix.ntx.keyLen());
    std::vector<char> seen(m.count + 1, 0);
    std::string prev;
    std::uint32_t total = 0;
    std::string problem;
    if (!ix.ntx.beginRead()) return m.indexError(ix);
    for (bool on = ix.ntx.first(); on && problem.empty(); on = ix.ntx.next()) {
        std::uint32_t r = ix.ntx.recno();
        std::string_view k(ix.ntx.key(), kl);
        if (r < 1 || r > m.count)
            problem = "record number " + std::to_string(r) + " out of range";
        else if (seen[r])
            problem = "record " + std::to_string(r) + " twice";
        else if (std::memcmp(keys.data() + (r - 1) * kl, k.data(), kl) != 0)
            problem = "wrong key for record " + std::to_string(r);
        else if (!prev.empty() && std::memcmp(prev.data(), k.data(), kl) > 0)
            problem = "keys out of order at record " + std::to_string(r);
        else if (ix.ntx.unique() && !prev.empty() && std::memcmp(prev.data(), k.data(), kl) == 0)
            problem = "repeated key in a unique index";
        if (problem.empty()) {
            seen[r] = 1;
            prev.assign(k);
            ++total;
        }
    }
    bool damaged = ix.ntx.damaged();
    ix.ntx.endRead();
    ix.ntx.invalidateCursor();
    if (damaged) return m.indexError(ix);
    if (problem.empty() && !ix.ntx.unique() && total != m.count)
        problem = std::to_string(m.count - total) + " records missing";
    if (!problem.empty()) return m.fail(Status::IndexMismatch, "index " + ix.ntx.path() + ": " + problem);
    return true;
}

// ------------------------------------------------------------ locks

bool Table::rlock(std::uint32_t recno) {
    Impl& m = implOf(d);
    if (!m.need()) return false;
    if (recno == 0) recno = m.recno;
    if (!m.shared || m.flocked) return true;
    if (m.locks.holds(recno)) return true;
    if (m.readOnly) return m.fail(Status::ReadOnly, "table opened read-only: " + m.path);
    if (!m.refreshCount()) return false;
    if (recno < 1 || recno > m.count)
        return m.fail(Status::BadValue, "no record " + std::to_string(recno) + " to lock");
    if (!setLock(m.fd, F_WRLCK, kLockBase + recno, 1, false)) {
        // Say what is held: the record alone, or the whole table (a file
        // lock covers every record byte at once).
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kLockBase + recno;
        fl.l_len = 1;
        if (::fcntl(m.fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK && fl.l_len != 1)
            return m.fail(Status::Locked, "table is locked by another user: " + m.path, Cause::TableLocked);
        return m.fail(Status::Locked, "record " + std::to_string(recno) + " is locked by another user");
    }
    m.locks.push_back(recno);
    // Another process may have changed the record: read it anew. A record
    // that cannot be read (the file was cut) is not locked.
    if (recno == m.recno && !m.dirty && !m.readRecord(recno)) {
        m.locks.pop_back();
        setLock(m.fd, F_UNLCK, kLockBase + recno, 1, false);
        return false;
    }
    for (auto& ix : m.indexes) ix->ntx.invalidateCursor();
    return true;
}

bool Table::isLocked(std::uint32_t recno) const {
    if (!implOf(d).shared) return true;
    return implOf(d).flocked || implOf(d).locks.holds(recno);
}

void Table::unlock() {
    Impl& m = implOf(d);
    if (m.fd < 0) return;
    m.commit();
    if (m.shared && (m.flocked || !m.locks.empty())) setLock(m.fd, F_UNLCK, kLockBase + 1, kFileLockLen, false);
    m.locks.clear();
    m.flocked = false;
}

bool Table::flock() {
    Impl& m = implOf(d);
    if (!m.need()) return false;
    if (!m.shared || m.flocked) return true;
    if (m.readOnly) return m.fail(Status::ReadOnly, "table opened read-only: " + m.path);
    if (!setLock(m.fd, F_WRLCK, kLockBase + 1, kFileLockLen, false))
        return m.fail(Status::Locked, "table is locked by another user: " + m.path);
    m.flocked = true;
    m.refreshCount();
    if (!m.eof && !m.dirty) m.readRecord(m.recno);
    return true;
}

}  // namespace tamo::dbf
