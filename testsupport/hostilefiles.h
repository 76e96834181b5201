#pragma once
// The hostile variants every importer is shown to refuse, made from one
// whole file the importer takes: empty, one byte, cut at half, cut inside a
// record, 8 KB of random bytes and the whole file with a NUL byte in it. A
// test adds the cases of its format (a huge count, an overlong field) and
// the reason each refusal names.
#include <cstddef>
#include <string>
#include <vector>

namespace tamo::testsupport {

struct HostileFile {
    std::string name;
    std::string bytes;
};

// Bytes of a fixed pseudo-random sequence; without NUL bytes unless asked.
inline std::string randomBytes(std::size_t count, bool withNul, unsigned seed = 12345) {
    std::string bytes;
    bytes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char c = static_cast<char>((seed >> 16) & 0xff);
        bytes += (c == '\0' && !withNul) ? 'x' : c;
    }
    return bytes;
}

// `insideRecord`: a byte offset inside a record (not at a line end).
inline std::vector<HostileFile> hostileVariants(const std::string& whole, std::size_t insideRecord) {
    std::string withNul = whole;
    withNul.insert(insideRecord, 1, '\0');
    return {{"empty", ""},
            {"one byte", whole.substr(0, 1)},
            {"cut at half", whole.substr(0, whole.size() / 2)},
            {"cut inside a record", whole.substr(0, insideRecord)},
            {"random bytes", randomBytes(8192, false)},
            {"random bytes with NUL", randomBytes(8192, true)},
            {"NUL byte", withNul}};
}

}  // namespace tamo::testsupport
