#pragma once
// The test binary's allocation hook: the next allocation of exactly this
// many bytes fails with std::bad_alloc (0: none).
#include <cstddef>

namespace vlt_test {
void failNextAllocationOf(std::size_t bytes);
}  // namespace vlt_test
