#pragma once
// Small drawing files for tests and the demo: the head of a DWG file of the
// given version, and with `png` given an image block holding that PNG as the
// drawing's preview (the layout the drawing preview reads).
#include <cstddef>
#include <cstdint>
#include <string>

namespace tamo::testsupport {

inline std::string drawingFile(const std::string& png = {}, const std::string& version = "AC1018") {
    std::string file = version;
    file.resize(0x20, '\0');
    if (png.empty()) return file;
    const std::uint32_t at = 0x40, start = at + 21 + 9;
    file.resize(at, '\0');
    auto put32 = [&](std::size_t pos, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) file[pos + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
    };
    put32(0x0D, at);
    // The image block: sentinel, one entry of type 6 (PNG) with its start and size.
    file.append(20, '\0');
    file.push_back(1);
    file.push_back(6);
    file.append(8, '\0');
    put32(at + 22, start);
    put32(at + 26, static_cast<std::uint32_t>(png.size()));
    file += png;
    return file;
}

}  // namespace tamo::testsupport
