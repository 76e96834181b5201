/*
 * Shares memory between processes of one user through POSIX shared memory, with flock on the same
 * descriptor showing whether the creator still holds the block. Creating and opening both let go
 * of the block held before, get a descriptor and hand it to map, which checks owner and size and
 * keeps the mapping. Closing undoes all of this and leaves the object ready for use again.
 */
#include "platform/shm/shm.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tamo::shm {

// For user id 1000, "Foo" becomes "/Foo.1000", and "/Foo.1000.run7" with the namespace "run7"; an
// empty namespace counts as unset.
std::string systemName(std::string_view name) {
    std::string sys = "/" + std::string(name) + "." + std::to_string(::geteuid());
    // Test runs side by side keep their blocks apart through their environment.
    if (const char* ns = std::getenv("TAMO_SHM_NAMESPACE"); ns && *ns) sys += std::string(".") + ns;
    return sys;
}

namespace {

// The creator's lock is exclusive; a shared try tells whether it is held.
bool heldByCreator(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

}  // namespace

Block::~Block() { close(); }

void Block::close() {
    // Runs before fd_ is closed, since the inode comparison needs it; joiners and readers skip it
    // and leave the name.
    if (creator_ && fd_ >= 0) {
        // Remove the name only while it still names this block.
        struct stat mine, named;
        const int fd = ::shm_open(systemName_.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd >= 0) {
            if (::fstat(fd_, &mine) == 0 && ::fstat(fd, &named) == 0 && mine.st_ino == named.st_ino)
                ::shm_unlink(systemName_.c_str());
            ::close(fd);
        }
    }
    if (data_) ::munmap(data_, size_);
    if (fd_ >= 0) ::close(fd_);  // also drops a creator's lock
    // The reset makes a second close do nothing, even if the descriptor number has since been
    // reused.
    data_ = nullptr;
    fd_ = -1;
    size_ = 0;
    creator_ = false;
}

// Takes over fd only when it returns 0; after an error the caller must still close it.
int Block::map(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return errno;
    if (st.st_uid != ::geteuid()) return ENOENT;  // another user's block is not ours to use
    if (st.st_size <= 0) return EINVAL;
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return errno;
    fd_ = fd;
    data_ = p;
    size_ = static_cast<std::size_t>(st.st_size);
    return 0;
}

int Block::create(std::string_view name, std::size_t size, bool failIfExists) {
    close();
    if (size == 0) return EINVAL;
    const std::string sys = systemName(name);
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::shm_open(sys.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // fchmod restores the 0600 that the umask may have narrowed at creation.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fchmod(fd, 0600) != 0 ||
                ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
                // Saved first, as the clean-up calls may change errno.
                const int e = errno;
                ::close(fd);
                ::shm_unlink(sys.c_str());
                return e;
            }
            const int e = map(fd);
            if (e != 0) {
                ::close(fd);
                ::shm_unlink(sys.c_str());
                return e;
            }
            creator_ = true;
            systemName_ = sys;
            return 0;
        }
        if (errno != EEXIST) return errno;
        fd = ::shm_open(sys.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (fd < 0) continue;  // gone meanwhile: try to create again
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
            ::close(fd);
            return EACCES;
        }
        if (!heldByCreator(fd)) {
            // Left behind by a creator that has ended: start over.
            ::close(fd);
            ::shm_unlink(sys.c_str());
            continue;
        }
        if (failIfExists) {
            ::close(fd);
            return EEXIST;
        }
        // Joining keeps the existing block's size: asking for 16 bytes of a 4096-byte block gives
        // 4096.
        const int e = map(fd);
        if (e != 0) ::close(fd);
        return e;
    }
    return EEXIST;
}

int Block::open(std::string_view name) {
    close();
    const int fd = ::shm_open(systemName(name).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return errno;
    const int e = map(fd);
    if (e != 0) ::close(fd);
    return e;
}

// creator_ is tested first because a shared try on the creator's own descriptor would convert its
// exclusive lock and then drop it.
bool Block::creatorAlive() const { return fd_ >= 0 && (creator_ || heldByCreator(fd_)); }

}  // namespace tamo::shm
