#include "platform/dbf/blockcache.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tamo::dbf::detail {

namespace {

// Bytes per table: a table of a million records of a hundred bytes or so fits.
std::size_t gLimit = std::size_t{128} << 20;

std::size_t maxBlocks() { return std::max<std::size_t>(gLimit / BlockCache::kBlock, 4); }

}  // namespace

std::size_t BlockCache::setLimit(std::size_t bytes) {
    const std::size_t old = gLimit;
    gLimit = bytes;
    return old;
}

BlockCache::Ref* BlockCache::find(std::size_t number) {
    if (number >= refs_.size() || !refs_[number].bytes) return nullptr;
    return &refs_[number];
}

void BlockCache::drop(std::size_t slot) {
    Block& b = slots_[slot];
    refs_[b.number] = Ref{};
    b.inUse = b.used = false;
    freeSlots_.push_back(static_cast<std::uint32_t>(slot));
}

// Reads the block into a free slot; when none is left, a block not read
// since the sweep last passed makes room.
BlockCache::Ref* BlockCache::load(int fd, std::size_t number) {
    std::size_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else if (slots_.size() < maxBlocks()) {
        slot = slots_.size();
        slots_.emplace_back();
        slots_.back().bytes = std::make_unique<char[]>(kBlock);
    } else {
        while (true) {
            if (hand_ >= slots_.size()) hand_ = 0;
            Block& b = slots_[hand_];
            if (b.inUse && !b.used) break;
            b.used = false;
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
        const ssize_t r = ::pread(fd, b.bytes.get() + got, kBlock - got, start + static_cast<off_t>(got));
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
    b.used = true;
    if (number >= refs_.size()) refs_.resize(std::max(number + 1, refs_.size() * 2));
    refs_[number] = Ref{b.bytes.get(), static_cast<std::uint32_t>(got), static_cast<std::uint32_t>(slot)};
    return &refs_[number];
}

bool BlockCache::read(int fd, off_t off, void* out, std::size_t n) {
    if (off < 0) return false;
    char* dst = static_cast<char*>(out);
    std::size_t pos = static_cast<std::size_t>(off);
    while (n > 0) {
        const std::size_t number = pos / kBlock, in = pos % kBlock;
        const std::size_t part = std::min(n, kBlock - in);
        Ref* b = find(number);
        // A block read at the end of the file is read again when asked for more.
        if (b && b->valid < in + part) {
            drop(b->slot);
            b = nullptr;
        }
        if (!b) b = load(fd, number);
        if (!b || b->valid < in + part) return false;
        slots_[b->slot].used = true;
        std::memcpy(dst, b->bytes + in, part);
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
        if (Ref* b = find(number)) {
            if (in <= b->valid) {
                std::memcpy(b->bytes + in, src, part);
                b->valid = static_cast<std::uint32_t>(std::max<std::size_t>(b->valid, in + part));
            } else {
                drop(b->slot);  // a gap we do not know
            }
        }
        src += part;
        pos += part;
        n -= part;
    }
}

void BlockCache::clear() {
    slots_.clear();
    freeSlots_.clear();
    refs_.clear();
    hand_ = 0;
}

}  // namespace tamo::dbf::detail
