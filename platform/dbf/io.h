#pragma once
// Internal: low-level file access shared by the table and index code:
// little-endian fields, whole-buffer positional reads and writes, and
// byte-range locks (open file description locks, so threads count as holders).
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace tamo::dbf::detail {

inline std::uint16_t rd16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t rd32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void wr16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void wr32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// False on an error or a short file; retries interrupted calls.
bool preadAll(int fd, void* buf, std::size_t n, off_t off);
bool pwriteAll(int fd, const void* buf, std::size_t n, off_t off);

// type: F_RDLCK, F_WRLCK or F_UNLCK. wait blocks until the range is free;
// on failure errno tells why.
bool setLock(int fd, short type, off_t start, off_t len, bool wait);

}  // namespace tamo::dbf::detail
