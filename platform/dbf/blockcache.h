#pragma once
// Internal: blocks of a table file kept in memory while the table is open
// for exclusive use, so that reading a record again costs no system call.
// Nobody else writes the file then; our own writes are passed on to the
// blocks they touch.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tamo::dbf::detail {

class BlockCache {
public:
    static constexpr std::size_t kBlock = 4096;

    // Bytes each table keeps cached (at least four blocks); returns the old limit.
    static std::size_t setLimit(std::size_t bytes);

    // Copies n bytes at off of the file fd; false when the file ends before
    // them or cannot be read.
    bool read(int fd, off_t off, void* out, std::size_t n);
    // We wrote n bytes at off: the cached blocks take them over.
    void wrote(off_t off, const void* data, std::size_t n);
    // Forgets every block and gives their memory back (the file was replaced, cut or closed).
    void clear();
    std::size_t cachedBlocks() const { return slots_.size() - freeSlots_.size(); }

private:
    struct Block {
        std::size_t number = 0;
        bool inUse = false;
        bool used = false;      // read since the sweep last passed
        std::unique_ptr<char[]> bytes;
    };
    // What a read needs of a cached block, found in one step from its number.
    struct Ref {
        char* bytes = nullptr;  // null: not cached
        std::uint32_t valid = 0;  // bytes the file had there when read (or we wrote since)
        std::uint32_t slot = 0;
    };
    std::vector<Block> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Ref> refs_;  // by block number
    std::size_t hand_ = 0;

    Ref* find(std::size_t number);
    Ref* load(int fd, std::size_t number);
    void drop(std::size_t slot);
};

}  // namespace tamo::dbf::detail
