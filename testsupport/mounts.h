#pragma once
// Mounts for the tests that show what an operation says on a read-only
// project or a full disk. Used in a forked child only: after privateMounts()
// nothing the child mounts is seen outside it.
#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace tamo::testsupport {

// A mount namespace of this process's own; false where none can be made (not
// root, or no namespaces here): the test is then skipped.
inline bool privateMounts() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// `dir` seen read-only from now on.
inline bool mountReadOnly(const std::string& dir) {
    return ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// An empty memory file system over `dir`, with mount options such as
// "size=256k".
inline bool mountTmpfs(const std::string& dir, const std::string& options) {
    return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

}  // namespace tamo::testsupport
