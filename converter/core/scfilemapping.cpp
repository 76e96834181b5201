#include "converter/core/scfilemapping.h"

#include <cerrno>
#include <cstring>

#include "platform/codepage/codepage.h"

namespace vlt {

std::string scFileMapping::GetSystemMessage(int code) {
    if (code == kInvalidData) return "The data is invalid.";
    if (code == kAlreadyExists) return "Cannot create a file when that file already exists.";
    return std::strerror(code);
}

void scFileMapping::RaiseMappingError(int code) {
    block_.close();
    throw VLTError{kMappingErrorBase + code, kErrorSource,
                   "Error " + std::to_string(code) + ": " + GetSystemMessage(code)};
}

bool scFileMapping::CreateFileMapping(const std::string& name, std::int32_t size, bool failIfExists) {
    if (size <= 0) RaiseMappingError(EINVAL);
    const int e = block_.create(name, static_cast<std::size_t>(size), failIfExists);
    if (e == EEXIST) RaiseMappingError(kAlreadyExists);
    if (e != 0) RaiseMappingError(e);
    return true;
}

bool scFileMapping::OpenFileMapping(const std::string& name, bool failIfNotFound) {
    const int e = block_.open(name);
    if (e == 0) return true;
    if (!failIfNotFound) return false;
    RaiseMappingError(e);
}

unsigned char* scFileMapping::at(std::int64_t offset, std::int64_t length) {
    if (!block_.isOpen() || offset < 0 || length < 0 || offset + length > static_cast<std::int64_t>(block_.size()))
        RaiseMappingError(kInvalidData);
    return block_.data() + offset;
}

std::int32_t scFileMapping::ReadLong(std::int32_t offset) {
    std::int32_t v;
    std::memcpy(&v, at(offset, 4), 4);
    return v;
}

void scFileMapping::WriteLong(std::int32_t value, std::int32_t offset) { std::memcpy(at(offset, 4), &value, 4); }

std::string scFileMapping::ReadString(std::int32_t offset) {
    const std::int32_t n = ReadLong(offset);
    if (n <= 0) return {};
    const unsigned char* p = at(static_cast<std::int64_t>(offset) + 4, n);
    return tamo::cp::toUtf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)),
                            tamo::cp::CodePage::CP1252);
}

void scFileMapping::WriteString(const std::string& value, std::int32_t offset) {
    const std::string bytes = tamo::cp::fromUtf8(value, tamo::cp::CodePage::CP1252);
    const auto n = static_cast<std::int32_t>(bytes.size());
    // The whole text must fit before anything is written.
    at(offset, 4 + static_cast<std::int64_t>(n));
    WriteLong(n, offset);
    if (n > 0) std::memcpy(at(static_cast<std::int64_t>(offset) + 4, n), bytes.data(), bytes.size());
}

}  // namespace vlt
