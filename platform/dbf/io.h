#pragma once
// Internal: low-level file access shared by the table and index code:
// little-endian fields, whole-buffer positional reads and writes, byte-range
// locks (open file description locks, so threads count as holders), and
// header pages mapped into memory.
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tamo::dbf {
// The requests of the program's peer so far (dbf.h).
unsigned requestNumber();
}  // namespace tamo::dbf

namespace tamo::dbf::detail {

inline std::uint16_t rd16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t rd32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void wr16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void wr32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Nanoseconds of a monotonic clock that is cheap to read (no system call):
// the coarse one where its resolution is at most half of IdleCheck::kGap,
// else the fine one. Never 0.
std::int64_t idleClock();

// When a handle looks at its files again before a write (that they are
// still the files it opened: see fileStillOurs, memoStillOurs, stillOurs).
// Between two of its writes nothing of ours changes a file but those
// writes, whose effect the handle knows: an exclusive handle's own commits
// cannot change the file between two of them, and shared handles of ours
// never cut a file or copy another over it. Only a program that ignores our
// locks (cp, a backup restored, a sync tool) can, and such a program comes
// between a user's requests, not between two records of one run. So the
// rule is:
//   - where the header is mapped, its bytes are compared at every write,
//     which costs no system call (a page cut off the file fails the mapping);
//   - the rest (a file's length, an index's status, an unmapped header) is
//     looked at once the handle has left the file alone for kGap, and at the
//     first write of every request of the program's peer (requestBoundary):
//     another program acts between requests, however quickly the next one
//     follows, and what the program finishes of the last one at the start of
//     the next must not write into a file changed meanwhile;
//   - a run of writes costs one read of the coarse clock per file and write
//     (no system call, a few nanoseconds); the first write after a pause pays
//     the look, one cheap value per file where it can (a length, a header
//     word), else the index's status.
// What the lock protocol reads anyway (a shared table's count under the
// append lock, a shared index's header under its lock) is compared every time.
class IdleCheck {
public:
    // A pause of kGap plus the clock's resolution (at most half of kGap, see
    // idleClock) is always seen; two records of one run are microseconds apart.
    static constexpr std::chrono::milliseconds kGap{10};
    // True when the check is due; every call counts as the handle's use.
    // `now`: idleClock() as read for all the files of one write.
    bool due() { return due(idleClock()); }
    bool due(std::int64_t now) {
        const unsigned request = requestNumber();
        const bool idle = now - last_ >= kGapNs || request != request_ || last_ == 0;
        last_ = now;
        request_ = request;
        return idle;
    }
    // The next call is checked (a file just opened counts as checked).
    void reset() { last_ = 0; }
    void touch() {
        last_ = idleClock();
        request_ = requestNumber();
    }

private:
    static constexpr std::int64_t kGapNs = std::chrono::nanoseconds(kGap).count();
    std::int64_t last_ = 0;  // 0: never used
    unsigned request_ = 0;
};

// An open file descriptor owned by one holder: closed when the holder lets it
// go (reset, or on every way out of the scope), which also drops every lock
// taken through it. Reads as the plain descriptor (-1 when none), so the
// calls below take it as it is.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }

    operator int() const { return fd_; }  // NOLINT(google-explicit-constructor)
    bool valid() const { return fd_ >= 0; }
    // Closes the descriptor held, if any, and takes `fd` in its place.
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Gives the descriptor up without closing it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// False on an error or a short file; retries interrupted calls.
bool preadAll(int fd, void* buf, std::size_t n, off_t off);
bool pwriteAll(int fd, const void* buf, std::size_t n, off_t off);
// The other calls that change a file, each through the injected failures
// (platform/fs/fault.h) as pwriteAll is. On failure errno tells why.
bool truncateFile(int fd, off_t length);
bool syncFile(int fd);
bool renameFile(const char* from, const char* to);
// open(2) with O_CREAT among the flags.
int createFile(const char* path, int flags, mode_t mode);
// pwritev(2): the bytes written, -1 on failure.
ssize_t pwriteVector(int fd, const struct iovec* iov, int count, off_t off);
// A name beside `path` for a file written aside and then renamed over it:
// ".NAME.tmp<pid>-<n>", the name fs::writeFileAtomic uses, so that the
// start-up sweep removes one a killed process left.
std::string asideName(const std::string& path);
// The errno of this thread's last failed write, sync, truncation, rename or
// creation (0: none yet).
int lastWriteError();
// Sets it, for a write refused before it reached the file (its journal
// entry could not be kept): the refusal's reason is that write's.
void setLastWriteError(int error);

// type: F_RDLCK, F_WRLCK or F_UNLCK. wait blocks until the range is free;
// on failure errno tells why.
bool setLock(int fd, short type, off_t start, off_t len, bool wait);

// The length of an open file, -1 when it cannot be read. Checks before a
// write use it rather than fstat: a stat asks for the file's change time,
// and the kernel then stamps the next write of every file with a time of
// its own, which costs each write an inode update.
off_t fileSize(int fd);

// The file system type of an open file (statfs f_type); 0 when unknown.
unsigned long fileSystemType(int fd);

// True where a shared mapping of a file and the reads and writes of every
// process on this machine go through one page cache, so that bytes stored
// through the mapping are what any pread sees at once, and the other way
// round: local file systems. Not network shares or FUSE, where other
// machines write too. On overlayfs only a handle open for writing qualifies
// (its file is the upper one; a read-only handle may map a lower file that a
// writer has since copied up).
bool mapsSharePageCache(unsigned long fsType, bool writable);

// Program-wide: off, every file opened from then on keeps its header fields
// with pread/pwrite (tests use it for the path of file systems that do not qualify).
void setHeaderMapping(bool on);
bool headerMapping();

// The first page of a file, mapped shared, so that header fields read and
// written under the file's lock cost no system call. Only the first len
// bytes are used. Our engine never cuts a file below its header page while
// a handle has it open, but other programs may (a backup restored, cp, a
// sync tool truncate or copy over the file): an access to the page then
// faults. A SIGBUS handler, installed with the first mapping and chaining to
// the one before it for every other address, puts a zero page in place of
// the page it finds among the live mappings, and the mapping counts as
// failed from then on: read and write return false without touching the
// file, and so does every later call (the handle must be closed). Direct
// accesses through bytes() or writable() check failed() after the access.
class HeaderMap {
public:
    HeaderMap() = default;
    ~HeaderMap() { unmap(); }
    HeaderMap(const HeaderMap&) = delete;
    HeaderMap& operator=(const HeaderMap&) = delete;

    // Maps the first len bytes of fd (len at most one page) where the file
    // system qualifies; false, with nothing mapped, where it does not or the
    // mapping fails: the caller keeps to pread/pwrite then.
    bool map(int fd, unsigned long fsType, std::size_t len, bool writable);
    void unmap();
    // True once an access found the page cut off the file (see above).
    bool failed() const;
    unsigned char* bytes() const { return p_; }
    bool mapped() const { return p_ != nullptr; }
    // Where stores may go: null when not mapped or mapped for reading only
    // (a write then takes the pwrite path, which reports the error).
    unsigned char* writable() const { return writable_ ? p_ : nullptr; }
    // n bytes at off of the mapped page, or of fd with pread/pwrite where
    // they are not mapped (or, for a write, mapped for reading only): false
    // when that read or write fails.
    [[nodiscard]] bool read(int fd, void* to, std::size_t n, off_t off) const;
    [[nodiscard]] bool write(int fd, const void* from, std::size_t n, off_t off);
    // Mappings alive in this process.
    static std::size_t live();

private:
    unsigned char* p_ = nullptr;
    std::size_t len_ = 0;
    bool writable_ = false;
    int slot_ = -1;  // in the fault handler's list of pages
};

}  // namespace tamo::dbf::detail
