#pragma once
// The file version of a Windows program or library (PE) file: the fixed file
// information of its version resource. Every other file, and a PE file
// without a well-formed version resource, gives nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamo::oxuc {

struct FileVersion {
    std::uint16_t major = 0, minor = 0, build = 0, revision = 0;
};

std::optional<FileVersion> peFileVersion(std::string_view bytes);
std::optional<FileVersion> peFileVersionOfFile(const std::string& path);

}  // namespace tamo::oxuc
