// Linked into every test binary: the tests' scratch folders
// (::testing::TempDir(), which TEST_TMPDIR names) go to a memory file system
// when there is one with room to spare and the caller names no folder. The
// tests create and remove many small files; on a disk file system creating
// and freeing that many inodes costs more than most tests' own work.
#include <sys/statfs.h>
#include <unistd.h>

#include <linux/magic.h>

#include <cstdlib>

namespace {

[[maybe_unused]] const bool g_scratchOnMemory = [] {
    if (std::getenv("TEST_TMPDIR")) return false;
    const char* const shm = "/dev/shm";
    struct statfs s {};
    if (::statfs(shm, &s) != 0 || static_cast<unsigned long>(s.f_type) != TMPFS_MAGIC) return false;
    if (static_cast<double>(s.f_bavail) * static_cast<double>(s.f_bsize) < 2.0 * 1024 * 1024 * 1024) return false;
    if (::access(shm, W_OK | X_OK) != 0) return false;
    return ::setenv("TEST_TMPDIR", "/dev/shm/", 0) == 0;
}();

}  // namespace
