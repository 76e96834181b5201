#pragma once
// Whether a folder lies on a memory file system with room to spare for the
// tests' scratch folders (2 GB free) and may be written: the tests create and
// remove many small files, which on a disk file system costs more than most
// tests' own work.
#include <sys/statfs.h>
#include <unistd.h>

#include <linux/magic.h>

namespace tamo::testsupport {

inline bool roomyMemoryFolder(const char* dir) {
    struct statfs s {};
    if (::statfs(dir, &s) != 0 || static_cast<unsigned long>(s.f_type) != TMPFS_MAGIC) return false;
    if (static_cast<double>(s.f_bavail) * static_cast<double>(s.f_bsize) < 2.0 * 1024 * 1024 * 1024) return false;
    return ::access(dir, W_OK | X_OK) == 0;
}

}  // namespace tamo::testsupport
