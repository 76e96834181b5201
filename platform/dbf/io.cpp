#include "platform/dbf/io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tamo::dbf::detail {

namespace {

std::atomic<bool> gHeaderMapping{true};
std::atomic<std::size_t> gLiveMaps{0};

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

bool pwriteAll(int fd, const void* buf, std::size_t n, off_t off) {
    return transferAll(::pwrite, fd, static_cast<const char*>(buf), n, off);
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
        default:
            return false;
    }
}

void setHeaderMapping(bool on) { gHeaderMapping = on; }
bool headerMapping() { return gHeaderMapping; }

bool HeaderMap::map(int fd, unsigned long fsType, std::size_t len, bool writable) {
    unmap();
    if (!gHeaderMapping.load(std::memory_order_relaxed) || !mapsSharePageCache(fsType, writable)) return false;
    const long page = ::sysconf(_SC_PAGESIZE);
    if (len == 0 || page <= 0 || len > static_cast<std::size_t>(page)) return false;
    void* p = ::mmap(nullptr, len, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return false;
    p_ = static_cast<unsigned char*>(p);
    len_ = len;
    writable_ = writable;
    gLiveMaps.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void HeaderMap::unmap() {
    if (!p_) return;
    ::munmap(p_, len_);
    p_ = nullptr;
    len_ = 0;
    writable_ = false;
    gLiveMaps.fetch_sub(1, std::memory_order_relaxed);
}

bool HeaderMap::read(int fd, void* to, std::size_t n, off_t off) const {
    if (!p_ || off < 0 || static_cast<std::size_t>(off) + n > len_) return preadAll(fd, to, n, off);
    std::memcpy(to, p_ + off, n);
    return true;
}

bool HeaderMap::write(int fd, const void* from, std::size_t n, off_t off) {
    if (!writable_ || off < 0 || static_cast<std::size_t>(off) + n > len_) return pwriteAll(fd, from, n, off);
    std::memcpy(p_ + off, from, n);
    return true;
}

std::size_t HeaderMap::live() { return gLiveMaps.load(std::memory_order_relaxed); }

}  // namespace tamo::dbf::detail
