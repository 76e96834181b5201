#pragma once
// One named shared-memory block, read and written at byte offsets: 32-bit
// little-endian integers and texts with a 32-bit byte length in front
// (Windows 1252 bytes, no terminator). Failures raise VLTError with the
// number -2147192504 + code and "Error " + code + ": " + the system's text.
#include <cstdint>
#include <string>

#include "converter/core/vltrecords.h"
#include "platform/shm/shm.h"

namespace vlt {

class scFileMapping {
public:
    static constexpr std::int32_t kMappingErrorBase = -2147192504;
    static constexpr int kInvalidData = 13;
    static constexpr int kAlreadyExists = 183;

    bool CreateFileMapping(const std::string& name, std::int32_t size, bool failIfExists);
    // False when the block is not there and failIfNotFound is false.
    bool OpenFileMapping(const std::string& name, bool failIfNotFound);
    void CloseFileMapping() { block_.close(); }
    bool IsOpen() const { return block_.isOpen(); }
    // True while the block's creator still holds it.
    bool CreatorAlive() const { return block_.creatorAlive(); }

    std::int32_t ReadLong(std::int32_t offset);
    void WriteLong(std::int32_t value, std::int32_t offset);
    std::string ReadString(std::int32_t offset);
    void WriteString(const std::string& value, std::int32_t offset);

    // The system's text of an error code.
    static std::string GetSystemMessage(int code);

private:
    [[noreturn]] void RaiseMappingError(int code);
    // Closes and raises code 13 unless [offset, offset + length) lies in the block.
    unsigned char* at(std::int64_t offset, std::int64_t length);

    tamo::shm::Block block_;
};

}  // namespace vlt
