#pragma once
// A small writer of stored (uncompressed) zip archives, so that a test can
// hold any entry name, including the ones an archiver would refuse to write.
#include <cstdint>
#include <string>
#include <vector>

namespace tamo::testsupport {

struct StoredZipEntry {
    std::string name;
    std::string data;
};

inline std::uint32_t storedZipCrc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void storedZipPut16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void storedZipPut32(std::string& out, std::uint32_t v) {
    storedZipPut16(out, v & 0xFFFF);
    storedZipPut16(out, v >> 16);
}

inline std::string makeStoredZip(const std::vector<StoredZipEntry>& entries) {
    const std::uint32_t dosTime = 0x7D1C, dosDate = 0x3A21;
    std::string out, central;
    for (const auto& e : entries) {
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = storedZipCrc32(e.data);
        const auto size = static_cast<std::uint32_t>(e.data.size());
        storedZipPut32(out, 0x04034B50);
        storedZipPut16(out, 20);
        storedZipPut16(out, 0);
        storedZipPut16(out, 0);
        storedZipPut16(out, dosTime);
        storedZipPut16(out, dosDate);
        storedZipPut32(out, crc);
        storedZipPut32(out, size);
        storedZipPut32(out, size);
        storedZipPut16(out, static_cast<std::uint32_t>(e.name.size()));
        storedZipPut16(out, 0);
        out += e.name;
        out += e.data;

        storedZipPut32(central, 0x02014B50);
        storedZipPut16(central, 20);
        storedZipPut16(central, 20);
        storedZipPut16(central, 0);
        storedZipPut16(central, 0);
        storedZipPut16(central, dosTime);
        storedZipPut16(central, dosDate);
        storedZipPut32(central, crc);
        storedZipPut32(central, size);
        storedZipPut32(central, size);
        storedZipPut16(central, static_cast<std::uint32_t>(e.name.size()));
        storedZipPut16(central, 0);
        storedZipPut16(central, 0);
        storedZipPut16(central, 0);
        storedZipPut16(central, 0);
        storedZipPut32(central, 0);
        storedZipPut32(central, offset);
        central += e.name;
    }
    const auto cdOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    storedZipPut32(out, 0x06054B50);
    storedZipPut16(out, 0);
    storedZipPut16(out, 0);
    storedZipPut16(out, static_cast<std::uint32_t>(entries.size()));
    storedZipPut16(out, static_cast<std::uint32_t>(entries.size()));
    storedZipPut32(out, static_cast<std::uint32_t>(central.size()));
    storedZipPut32(out, cdOffset);
    storedZipPut16(out, 0);
    return out;
}

}  // namespace tamo::testsupport
