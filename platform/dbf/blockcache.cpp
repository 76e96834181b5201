#include "platform/dbf/blockcache.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tamo::dbf::detail {

namespace {

// Bytes per table: a table of a million records of a hundred bytes or so fits.
std::size_t gLimit = std::size_t{128} << 20;

std::size_t maxBlocks() { return std::max<std::size_t>(gLimit / BlockCache::kBlock, 4); }

}  // namespace

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

void* ChunkArena::take() {
    if (left_ == 0) {
        const std::size_t bytes = grow_ * item_;
        void* chunk;
        if (bytes >= kHugePage) {
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            chunk = std::aligned_alloc(kHugePage, rounded);
            if (!chunk) throw std::bad_alloc();
            (void)::madvise(chunk, rounded, MADV_HUGEPAGE);  // a hint: without it the chunk still works
            left_ = rounded / item_;
        } else {
            chunk = std::aligned_alloc(64, (bytes + 63) / 64 * 64);
            if (!chunk) throw std::bad_alloc();
            left_ = grow_;
            grow_ *= 2;
        }
        chunks_.push_back(chunk);
        next_ = static_cast<char*>(chunk);
    }
    void* p = next_;
    next_ += item_;
    --left_;
    return p;
}

void ChunkArena::clear() {
    for (void* c : chunks_) std::free(c);
    chunks_.clear();
    left_ = 0;
    next_ = nullptr;
    grow_ = 8;
}

std::size_t BlockCache::setLimit(std::size_t bytes) {
    const std::size_t old = gLimit;
    gLimit = bytes;
    return old;
}

void BlockCache::drop(std::size_t slot) {
    Block& b = slots_[slot];
    refs_[b.number] = nullptr;
    b.inUse = false;
    meta(b.bytes).used = false;
    freeSlots_.push_back(static_cast<std::uint32_t>(slot));
}

// Reads the block into a free slot; when none is left, a block not read
// since the sweep last passed makes room.
char* BlockCache::load(int fd, std::size_t number) {
    std::size_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else if (slots_.size() < maxBlocks()) {
        slot = slots_.size();
        slots_.emplace_back();
        slots_.back().bytes = static_cast<char*>(arena_.take());
    } else {
        while (true) {
            if (hand_ >= slots_.size()) hand_ = 0;
            Block& b = slots_[hand_];
            if (b.inUse && !meta(b.bytes).used) break;
            meta(b.bytes).used = false;
            ++hand_;
        }
        slot = hand_++;
        drop(slot);
        freeSlots_.pop_back();
    }
    Block& b = slots_[slot];
    std::size_t got = 0;
    const off_t start = static_cast<off_t>(number * kBlock);
    while (got < kBlock) {
        const ssize_t r = ::pread(fd, b.bytes + got, kBlock - got, start + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            freeSlots_.push_back(static_cast<std::uint32_t>(slot));
            return nullptr;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    b.number = number;
    b.inUse = true;
    meta(b.bytes) = Meta{static_cast<std::uint32_t>(got), static_cast<std::uint32_t>(slot), true};
    if (number >= refs_.size()) refs_.resize(std::max(number + 1, refs_.size() * 2), nullptr);
    refs_[number] = b.bytes;
    return b.bytes;
}

bool BlockCache::read(int fd, off_t off, void* out, std::size_t n) {
    if (off < 0) return false;
    char* dst = static_cast<char*>(out);
    std::size_t pos = static_cast<std::size_t>(off);
    while (n > 0) {
        const std::size_t number = pos / kBlock, in = pos % kBlock;
        const std::size_t part = std::min(n, kBlock - in);
        char* b = find(number);
        // A block read at the end of the file is read again when asked for more.
        if (b && meta(b).valid < in + part) {
            drop(meta(b).slot);
            b = nullptr;
        }
        if (!b) b = load(fd, number);
        if (!b || meta(b).valid < in + part) return false;
        meta(b).used = true;
        std::memcpy(dst, b + in, part);
        dst += part;
        pos += part;
        n -= part;
    }
    return true;
}

void BlockCache::wrote(off_t off, const void* data, std::size_t n) {
    if (off < 0) return;
    const char* src = static_cast<const char*>(data);
    std::size_t pos = static_cast<std::size_t>(off);
    while (n > 0) {
        const std::size_t number = pos / kBlock, in = pos % kBlock;
        const std::size_t part = std::min(n, kBlock - in);
        if (char* b = find(number)) {
            Meta& m = meta(b);
            if (in <= m.valid) {
                std::memcpy(b + in, src, part);
                m.valid = static_cast<std::uint32_t>(std::max<std::size_t>(m.valid, in + part));
            } else {
                drop(m.slot);  // a gap we do not know
            }
        }
        src += part;
        pos += part;
        n -= part;
    }
}

void BlockCache::clear() {
    slots_.clear();
    arena_.clear();
    freeSlots_.clear();
    refs_.clear();
    hand_ = 0;
}

}  // namespace tamo::dbf::detail
