/*
 * Walks a PE image in memory from its headers through the section table and the resource tree to
 * the fixed version block, and answers the four numbers found there. Offsets are computed in 64
 * bits and multi-byte values are read through Bytes, so a truncated file ends in an empty answer
 * and not in a read past the end. fileOffset is needed twice, for the resource directory and for
 * the version data, because both are given as addresses in the loaded image.
 */
#include "langdlg/peversion.h"

#include "platform/fs/fs.h"

#include <filesystem>
#include <system_error>

namespace tamo::oxuc {

namespace {

constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
// The top bit serves two fields: in an entry's target it marks a further directory, in its name
// field a text name instead of a number.
constexpr std::uint32_t kSubdirectory = 0x80000000u;

// Little-endian reads that answer nothing past the end.
struct Bytes {
    std::string_view b;
    // Subtracting after the first test avoids at + n, which could wrap around.
    bool has(std::uint64_t at, std::uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
    std::optional<std::uint16_t> u16(std::uint64_t at) const {
        if (!has(at, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                          (static_cast<unsigned char>(b[at + 1]) << 8));
    }
    std::optional<std::uint32_t> u32(std::uint64_t at) const {
        const auto lo = u16(at), hi = u16(at + 2);
        if (!lo || !hi) return std::nullopt;
        return static_cast<std::uint32_t>(*lo) | (static_cast<std::uint32_t>(*hi) << 16);
    }
};

struct Section {
    std::uint32_t address = 0, size = 0, raw = 0, rawSize = 0;
};

// The file offset of a relative virtual address.
std::optional<std::uint64_t> fileOffset(const Bytes& f, std::uint64_t sections, unsigned count, std::uint32_t rva) {
    for (unsigned i = 0; i < count; ++i) {
        const std::uint64_t at = sections + 40ull * i;
        const auto vsize = f.u32(at + 8), va = f.u32(at + 12), rsize = f.u32(at + 16), raw = f.u32(at + 20);
        if (!vsize || !va || !rsize || !raw) return std::nullopt;
        // Either size may be the larger: the raw one is padded for the file, the virtual one may
        // include zeros that the file does not hold. The offset can therefore lie past the stored
        // bytes, and callers must still check their reads.
        const std::uint64_t span = *vsize > *rsize ? *vsize : *rsize;
        // With va 0x3000 and raw 0x1200, rva 0x3010 gives 0x1210. rva >= va comes first because
        // the unsigned difference would wrap.
        if (rva >= *va && rva - *va < span) return static_cast<std::uint64_t>(*raw) + (rva - *va);
    }
    return std::nullopt;
}

// The entry of a resource directory: the one of that id, or the first one.
std::optional<std::uint32_t> directoryEntry(const Bytes& f, std::uint64_t dir, std::optional<std::uint32_t> id) {
    const auto named = f.u16(dir + 12), ids = f.u16(dir + 14);
    if (!named || !ids) return std::nullopt;
    // Named and numbered entries form one array, so both counts are needed to reach the last one.
    const unsigned total = static_cast<unsigned>(*named) + *ids;
    for (unsigned i = 0; i < total; ++i) {
        const auto name = f.u32(dir + 16 + 8ull * i), target = f.u32(dir + 20 + 8ull * i);
        if (!name || !target) return std::nullopt;
        // Without an id the first entry is taken, whether named or numbered.
        if (!id || (!(*name & kSubdirectory) && *name == *id)) return *target;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileVersion> peFileVersion(std::string_view bytes) {
    const Bytes f{bytes};
    if (!f.has(0, 2) || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
    const auto peAt = f.u32(0x3C);
    // The 24 bytes cover the signature and the 20-byte COFF header read next. The explicit length
    // 4 is needed because the literal contains zeros.
    if (!peAt || !f.has(*peAt, 24) || bytes.substr(*peAt, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
    const std::uint64_t coff = *peAt + 4ull;
    const auto sectionCount = f.u16(coff + 2), optionalSize = f.u16(coff + 16);
    if (!sectionCount || !optionalSize) return std::nullopt;
    const std::uint64_t opt = coff + 20;
    const auto magic = f.u16(opt);
    if (!magic || (*magic != 0x10B && *magic != 0x20B)) return std::nullopt;
    // The 64-bit form stores four stack and heap sizes in 8 bytes instead of 4, which moves the
    // count by 16.
    const std::uint64_t dirCountAt = opt + (*magic == 0x10B ? 92 : 108);
    const auto dirCount = f.u32(dirCountAt);
    if (!dirCount || *dirCount < 3) return std::nullopt;
    // The resource directory is the third entry: past the 4-byte count and two entries of 8 bytes,
    // hence at least 3 above.
    const auto resourceRva = f.u32(dirCountAt + 4 + 2 * 8);
    if (!resourceRva || *resourceRva == 0) return std::nullopt;
    const std::uint64_t sections = opt + *optionalSize;
    const auto base = fileOffset(f, sections, *sectionCount, *resourceRva);
    if (!base) return std::nullopt;

    // Type, name, language; the first name and language of the version type.
    auto level = directoryEntry(f, *base, kResourceTypeVersion);
    // Two steps down, from type to name and from name to language; both must lead to a directory.
    for (int depth = 0; depth < 2 && level; ++depth) {
        if (!(*level & kSubdirectory)) return std::nullopt;
        // Offsets in the tree count from its root at base, not from the directory that holds them.
        level = directoryEntry(f, *base + (*level & ~kSubdirectory), std::nullopt);
    }
    if (!level || (*level & kSubdirectory)) return std::nullopt;
    // Unlike the tree offsets, this address is relative to the image and must go through the
    // section table again.
    const auto dataRva = f.u32(*base + *level), dataSize = f.u32(*base + *level + 4);
    if (!dataRva || !dataSize) return std::nullopt;
    const auto block = fileOffset(f, sections, *sectionCount, *dataRva);
    if (!block || !f.has(*block, *dataSize)) return std::nullopt;

    // VS_VERSIONINFO: length, value length, type, "VS_VERSION_INFO", padding
    // to 32 bits, then the fixed file information.
    const Bytes v{bytes.substr(*block, *dataSize)};
    const auto valueLength = v.u16(2);
    if (!valueLength || *valueLength < 52) return std::nullopt;
    const std::u16string_view key = u"VS_VERSION_INFO";
    // i runs one past the key to check its terminating zero as well.
    for (std::size_t i = 0; i <= key.size(); ++i) {
        const auto unit = v.u16(6 + 2 * i);
        if (!unit || *unit != (i < key.size() ? key[i] : 0)) return std::nullopt;
    }
    // 6 bytes of header and 16 units of key end at 38, rounded up to 40.
    const std::uint64_t fixed = (6 + 2 * (key.size() + 1) + 3) & ~std::uint64_t{3};
    const auto signature = v.u32(fixed), ms = v.u32(fixed + 8), ls = v.u32(fixed + 12);
    if (!signature || *signature != kFixedInfoSignature || !ms || !ls) return std::nullopt;
    // The high half comes first: ms 0x00020005 and ls 0x00010007 give 2, 5, 1, 7.
    return FileVersion{static_cast<std::uint16_t>(*ms >> 16), static_cast<std::uint16_t>(*ms & 0xFFFF),
                       static_cast<std::uint16_t>(*ls >> 16), static_cast<std::uint16_t>(*ls & 0xFFFF)};
}

std::optional<FileVersion> peFileVersionOfFile(const std::string& path) {
    std::error_code ec;
    // Folders and pipes are turned away before the read; a missing file answers false through ec
    // without throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto bytes = fs::readFile(path);
    if (!bytes) return std::nullopt;
    return peFileVersion(*bytes);
}

}  // namespace tamo::oxuc
