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

// Memory for the items of a cache (pages, blocks), taken in chunks that grow
// with it: a small table costs little, and a large one's chunks lie in huge
// pages (one address translation for hundreds of items, not one each).
// Items go back all at once.
class ChunkArena {
public:
    explicit ChunkArena(std::size_t itemSize) : item_(itemSize) {}
    ~ChunkArena() { clear(); }
    ChunkArena(const ChunkArena&) = delete;
    ChunkArena& operator=(const ChunkArena&) = delete;
    void* take();
    void clear();

private:
    std::size_t item_;
    std::size_t left_ = 0;  // items still free in the last chunk
    char* next_ = nullptr;
    std::size_t grow_ = 8;  // items of the next chunk
    std::vector<void*> chunks_;
};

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
        char* bytes = nullptr;  // in arena_: kBlock bytes, then its Meta
    };
    // What a read needs besides the bytes, right behind them: the lines of
    // both are fetched at once, not one after the other.
    struct Meta {
        std::uint32_t valid;  // bytes the file had there when read (or we wrote since)
        std::uint32_t slot;
        bool used;  // read since the sweep last passed
    };
    static Meta& meta(char* bytes) { return *reinterpret_cast<Meta*>(bytes + kBlock); }
    std::vector<Block> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<char*> refs_;  // block number -> its bytes; null = not cached
    ChunkArena arena_{kBlock + 64};
    std::size_t hand_ = 0;

    char* find(std::size_t number) const { return number < refs_.size() ? refs_[number] : nullptr; }
    char* load(int fd, std::size_t number);
    void drop(std::size_t slot);
};

}  // namespace tamo::dbf::detail
