#include "platform/dbf/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tamo::dbf::detail {

namespace {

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

}  // namespace tamo::dbf::detail
