/*
 * Replaces the test program's global operator new and delete, so that allocations through them
 * throw bad_alloc on a thread while a NoMemory object is alive there.
 */
#include "supportlib/tests/nomemory.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_failing = false;
}

namespace oxtest {
NoMemory::NoMemory() { t_failing = true; }
NoMemory::~NoMemory() { t_failing = false; }
}  // namespace oxtest

void* operator new(std::size_t size) {
    if (t_failing) throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
