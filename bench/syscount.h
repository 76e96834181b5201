#pragma once
// The file calls a table engine program makes, counted: the definitions
// below stand before the C library's in the program that includes this
// header (once, in one source file), and go to the kernel directly. Memory
// mapped headers and the clock (vDSO) make no system call and are not seen.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>

namespace benchcalls {
inline std::atomic<long> gCalls{0};
// The calls counted so far in this process.
inline long count() { return gCalls.load(std::memory_order_relaxed); }
}  // namespace benchcalls

extern "C" {
ssize_t pread(int fd, void* b, size_t n, off_t off) {
    return ++benchcalls::gCalls, syscall(SYS_pread64, fd, b, n, off);
}
ssize_t pread64(int fd, void* b, size_t n, off_t off) {
    return ++benchcalls::gCalls, syscall(SYS_pread64, fd, b, n, off);
}
ssize_t pwrite(int fd, const void* b, size_t n, off_t off) {
    return ++benchcalls::gCalls, syscall(SYS_pwrite64, fd, b, n, off);
}
ssize_t pwrite64(int fd, const void* b, size_t n, off_t off) {
    return ++benchcalls::gCalls, syscall(SYS_pwrite64, fd, b, n, off);
}
ssize_t pwritev(int fd, const struct iovec* v, int n, off_t off) {
    return ++benchcalls::gCalls, syscall(SYS_pwritev, fd, v, n, off, 0);
}
off_t lseek(int fd, off_t off, int whence) { return ++benchcalls::gCalls, syscall(SYS_lseek, fd, off, whence); }
off_t lseek64(int fd, off_t off, int whence) { return ++benchcalls::gCalls, syscall(SYS_lseek, fd, off, whence); }
int fstat(int fd, struct stat* st) { return ++benchcalls::gCalls, static_cast<int>(syscall(SYS_fstat, fd, st)); }
int fstat64(int fd, struct stat64* st) { return ++benchcalls::gCalls, static_cast<int>(syscall(SYS_fstat, fd, st)); }
int ftruncate(int fd, off_t len) { return ++benchcalls::gCalls, static_cast<int>(syscall(SYS_ftruncate, fd, len)); }
int flock(int fd, int op) { return ++benchcalls::gCalls, static_cast<int>(syscall(SYS_flock, fd, op)); }
static int countedFcntl(int fd, int cmd, va_list ap) {
    void* arg = va_arg(ap, void*);
    ++benchcalls::gCalls;
    return static_cast<int>(syscall(SYS_fcntl, fd, cmd, arg));
}
int fcntl(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    const int r = countedFcntl(fd, cmd, ap);
    va_end(ap);
    return r;
}
int fcntl64(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    const int r = countedFcntl(fd, cmd, ap);
    va_end(ap);
    return r;
}
}
