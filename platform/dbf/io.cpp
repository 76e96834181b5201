#include "platform/dbf/io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"

namespace tamo::dbf::detail {

namespace {

std::atomic<bool> gHeaderMapping{true};
std::atomic<std::size_t> gLiveMaps{0};

// The pages mapped by live HeaderMaps, for the SIGBUS handler: a page that
// another program cut off the file (truncated, copied over) faults on its
// next access. The handler puts an anonymous zero page in its place and
// marks the slot, so the access completes and the HeaderMap reports the
// failure. Slots are claimed and freed with atomics only (the handler takes
// no lock); a map that finds no free slot is not made (pread/pwrite then).
constexpr std::size_t kSlots = 4096;
struct Slot {
    std::atomic<std::uintptr_t> page{0};
    std::atomic<bool> faulted{false};
};
Slot gSlots[kSlots];
std::atomic<std::size_t> gPageSize{0};
struct sigaction gPrevious {};
std::once_flag gHandlerOnce;
bool gHandlerOn = false;

void chainPrevious(int sig, siginfo_t* info, void* ctx) {
    if (gPrevious.sa_flags & SA_SIGINFO) {
        if (gPrevious.sa_sigaction) {
            gPrevious.sa_sigaction(sig, info, ctx);
            return;
        }
    } else if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
        gPrevious.sa_handler(sig);
        return;
    }
    // No handler of its own before ours: the default action. Returning
    // repeats the faulting access, which then ends the process as before.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
}

// Async-signal-safe: atomics, mmap and sigaction only.
void onBus(int sig, siginfo_t* info, void* ctx) {
    const int saved = errno;
    const std::uintptr_t size = gPageSize.load(std::memory_order_relaxed);
    const std::uintptr_t addr = reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr);
    if (size != 0 && addr != 0) {
        const std::uintptr_t page = addr & ~(size - 1);
        for (Slot& s : gSlots) {
            if (s.page.load(std::memory_order_acquire) != page) continue;
            // The page is known only by its address, the one the fault gave.
            void* const at = reinterpret_cast<void*>(page);  // NOLINT(performance-no-int-to-ptr)
            void* p = ::mmap(at, size, PROT_READ | PROT_WRITE, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) break;
            s.faulted.store(true, std::memory_order_release);
            errno = saved;
            return;
        }
    }
    errno = saved;
    chainPrevious(sig, info, ctx);
}

void installHandler() {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0) return;
    gPageSize.store(static_cast<std::uintptr_t>(page), std::memory_order_relaxed);
    struct sigaction sa {};
    sa.sa_sigaction = onBus;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    gHandlerOn = ::sigaction(SIGBUS, &sa, &gPrevious) == 0;
}

int claimSlot(void* p) {
    const auto page = reinterpret_cast<std::uintptr_t>(p);
    for (std::size_t i = 0; i < kSlots; ++i) {
        std::uintptr_t free = 0;
        if (gSlots[i].page.load(std::memory_order_relaxed) == 0) {
            gSlots[i].faulted.store(false, std::memory_order_relaxed);
            if (gSlots[i].page.compare_exchange_strong(free, page, std::memory_order_acq_rel))
                return static_cast<int>(i);
        }
    }
    return -1;
}

// Repeats a positional read or write until all n bytes are done.
template <class Byte, class Op>
bool transferAll(Op op, int fd, Byte* p, std::size_t n, off_t off) {
    while (n > 0) {
        ssize_t r = op(fd, p, n, off);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
        off += r;
    }
    return true;
}

}  // namespace

bool preadAll(int fd, void* buf, std::size_t n, off_t off) {
    return transferAll(::pread, fd, static_cast<char*>(buf), n, off);
}

namespace {
std::atomic<int> gFailingWrites{0};
std::atomic<int> gFailingError{0};
thread_local int gWriteError = 0;

bool failed() {
    gWriteError = errno;
    return false;
}
}  // namespace

int lastWriteError() { return gWriteError; }
void setLastWriteError(int error) { gWriteError = error; }

std::string asideName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool pwriteAll(int fd, const void* buf, std::size_t n, off_t off) {
    if (tamo::fs::injectedFault(fd)) return failed();
    if (gFailingWrites.load(std::memory_order_relaxed) > 0 && gFailingWrites.fetch_sub(1) > 0) {
        errno = gFailingError.load();
        return failed();
    }
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        const ssize_t r = ::pwrite(fd, p, n, off);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return failed();
        // A write that takes nothing without an error: the device is full.
        if (r == 0) {
            errno = ENOSPC;
            return failed();
        }
        p += r;
        n -= static_cast<std::size_t>(r);
        off += r;
    }
    return true;
}

bool truncateFile(int fd, off_t length) {
    if (tamo::fs::injectedFault(fd) || ::ftruncate(fd, length) != 0) return failed();
    return true;
}

bool syncFile(int fd) {
    if (tamo::fs::injectedFault(fd) || ::fsync(fd) != 0) return failed();
    return true;
}

bool renameFile(const char* from, const char* to) {
    if (tamo::fs::injectedFault(to) || ::rename(from, to) != 0) return failed();
    return true;
}

int createFile(const char* path, int flags, mode_t mode) {
    if (tamo::fs::injectedFault(path)) return failed(), -1;
    const int fd = ::open(path, flags, mode);
    if (fd < 0) failed();
    return fd;
}

ssize_t pwriteVector(int fd, const struct iovec* iov, int count, off_t off) {
    if (tamo::fs::injectedFault(fd)) return failed(), -1;
    const ssize_t n = ::pwritev(fd, iov, count, off);
    if (n < 0) failed();
    return n;
}

bool setLock(int fd, short type, off_t start, off_t len, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

namespace {
clockid_t chooseIdleClock() {
    timespec res{};
    const auto half = std::chrono::nanoseconds(IdleCheck::kGap).count() / 2;
    if (::clock_getres(CLOCK_MONOTONIC_COARSE, &res) == 0 && res.tv_sec == 0 && res.tv_nsec <= half)
        return CLOCK_MONOTONIC_COARSE;
    return CLOCK_MONOTONIC;
}
}  // namespace

std::int64_t idleClock() {
    static const clockid_t clock = chooseIdleClock();
    timespec ts{};
    ::clock_gettime(clock, &ts);
    // Offset by one so that the value is never 0, which IdleCheck reads as "never used".
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec + 1;
}

off_t fileSize(int fd) { return ::lseek(fd, 0, SEEK_END); }

unsigned long fileSystemType(int fd) {
    struct statfs sf {};
    return ::fstatfs(fd, &sf) == 0 ? static_cast<unsigned long>(sf.f_type) : 0;
}

bool mapsSharePageCache(unsigned long fsType, bool writable) {
    switch (fsType) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0xF2F52010UL:  // f2fs
        return true;
    case 0x794C7630UL:  // overlayfs
        return writable;
    default: return false;
    }
}

void setHeaderMapping(bool on) { gHeaderMapping = on; }
bool headerMapping() { return gHeaderMapping; }

bool HeaderMap::map(int fd, unsigned long fsType, std::size_t len, bool writable) {
    unmap();
    if (!gHeaderMapping.load(std::memory_order_relaxed) || !mapsSharePageCache(fsType, writable)) return false;
    const long page = ::sysconf(_SC_PAGESIZE);
    if (len == 0 || page <= 0 || len > static_cast<std::size_t>(page)) return false;
    std::call_once(gHandlerOnce, installHandler);
    if (!gHandlerOn) return false;
    void* p = ::mmap(nullptr, len, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return false;
    slot_ = claimSlot(p);
    if (slot_ < 0) {
        ::munmap(p, len);
        return false;
    }
    p_ = static_cast<unsigned char*>(p);
    len_ = len;
    writable_ = writable;
    gLiveMaps.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void HeaderMap::unmap() {
    if (!p_) return;
    // The page leaves the handler's list before it is unmapped; the same
    // address may be mapped again by anyone after that.
    gSlots[slot_].page.store(0, std::memory_order_release);
    ::munmap(p_, len_);
    slot_ = -1;
    p_ = nullptr;
    len_ = 0;
    writable_ = false;
    gLiveMaps.fetch_sub(1, std::memory_order_relaxed);
}

bool HeaderMap::failed() const { return p_ && gSlots[slot_].faulted.load(std::memory_order_acquire); }

bool HeaderMap::read(int fd, void* to, std::size_t n, off_t off) const {
    if (!p_ || off < 0 || static_cast<std::size_t>(off) + n > len_) return !failed() && preadAll(fd, to, n, off);
    if (failed()) return false;
    std::memcpy(to, p_ + off, n);
    return !failed();
}

bool HeaderMap::write(int fd, const void* from, std::size_t n, off_t off) {
    if (failed()) return false;
    if (!writable_ || off < 0 || static_cast<std::size_t>(off) + n > len_) return pwriteAll(fd, from, n, off);
    std::memcpy(p_ + off, from, n);
    return !failed();
}

std::size_t HeaderMap::live() { return gLiveMaps.load(std::memory_order_relaxed); }

}  // namespace tamo::dbf::detail

namespace tamo::dbf {

namespace {
std::atomic<unsigned> gRequests{0};
}  // namespace

void requestBoundary() {
    gRequests.fetch_add(1, std::memory_order_relaxed);
    // A failure noted and not reported within its request belongs to no later box.
    fs::clearWriteFailure();
    fs::faultRequestBoundary();
}
unsigned requestNumber() { return gRequests.load(std::memory_order_relaxed); }

void failNextWrites(int error, int count) {
    detail::gFailingError.store(error);
    detail::gFailingWrites.store(count);
}

}  // namespace tamo::dbf
