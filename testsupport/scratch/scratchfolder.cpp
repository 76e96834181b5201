// Linked into every test binary: the tests' scratch folders
// (::testing::TempDir(), which TEST_TMPDIR names) go to a memory file system
// when there is one with room to spare and the caller names no folder.
#include <cstdlib>

#include "testsupport/scratch/memoryfs.h"

namespace {

[[maybe_unused]] const bool g_scratchOnMemory = [] {
    if (std::getenv("TEST_TMPDIR")) return false;
    if (!tamo::testsupport::roomyMemoryFolder("/dev/shm")) return false;
    return ::setenv("TEST_TMPDIR", "/dev/shm/", 0) == 0;
}();

}  // namespace
