#include "building/rplines.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>

#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::building {
namespace {

constexpr std::size_t kRpLineLimit = 120;

// The orientation of a written outline: four decimals, no blanks.
std::string orientationText(double radians) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", radians);
    return common::trimSpaces(buf);
}

}  // namespace

RPLINE::RPLINE(const std::string& start, const std::string& end) {
    _XOSTART.FROMSTRING(start);
    _XOEND.FROMSTRING(end);
    _XFANGLE = common::OXGANGLE2D(_XOSTART, _XOEND);
}

RPLINES& RPLINES::ADDLINE(RPLINEPTR line) {
    if (line) _XALINES.push_back(std::move(line));
    return *this;
}

RPLINEPTR RPLINES::SEEKCONNECTION(const RPLINE& line) const {
    for (const auto& l : _XALINES)
        if (!l->_XLUSED && l->_XOSTART.POINTEQUAL(line._XOEND)) return l;
    return nullptr;
}

namespace {

// The working memory of one run in one block. Asked for piece by piece, the
// large pieces go back to the system as they are freed (the allocator trims
// its heap once the free memory on top passes a threshold set by the largest
// piece it has seen), and every run on a large drawing faults all their pages
// in anew; a block the size of all of them stays with the process after the
// first run. The pieces are taken in order and live as long as the block.
class Scratch {
public:
    explicit Scratch(std::size_t bytes) : block_(new std::byte[bytes]), size_(bytes) {}
    // So much room for a piece of count values, aligned for any of them.
    template <class T>
    static constexpr std::size_t room(std::size_t count) {
        return (count * sizeof(T) + kAlign - 1) / kAlign * kAlign;
    }
    // A piece whose values the caller writes before it reads them.
    template <class T>
    std::span<T> take(std::size_t count) {
        static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= kAlign);
        const std::size_t bytes = room<T>(count);
        if (bytes > size_ - used_) throw std::logic_error("room outlines: working memory too small");
        T* at = reinterpret_cast<T*>(block_.get() + used_);
        used_ += bytes;
        std::uninitialized_default_construct_n(at, count);
        return {at, count};
    }
    template <class T>
    std::span<T> take(std::size_t count, const T& fill) {
        const std::span<T> piece = take<T>(count);
        std::fill(piece.begin(), piece.end(), fill);
        return piece;
    }

private:
    static constexpr std::size_t kAlign = 64;
    std::unique_ptr<std::byte[]> block_;
    std::size_t size_ = 0, used_ = 0;
};

// The segments by start point, each point's in list order, so that the first
// free one that starts where a chain ends is found without looking at the
// others. Points compare as POINTEQUAL does: exactly, 0 and -0 alike, and a
// point with a NaN coordinate equal to none (it is left out). Start and end
// points alike are numbered as they are first met; each point knows the
// first segment starting there not passed over yet, each segment the next
// one starting where it starts and the point where it ends. So following a
// chain reads two small arrays, not the hash table nor the segment objects,
// which for a large drawing are far apart in memory.
//
// The index is built in one pass over the segments in list order: each one
// read once (its flag, whether anything else holds it, its two points), both
// points looked up, each added when new, the segment put behind the last one
// starting where it starts.
class StartIndex {
public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // The working memory the index takes from the block, for so many segments.
    static std::size_t room(std::size_t lines) {
        const std::size_t n = lines;
        return Scratch::room<Slot>(tableSize(n)) + 2 * Scratch::room<std::uint32_t>(2 * n) + Scratch::room<Link>(n) +
               Scratch::room<char>(n) + Scratch::room<std::uint32_t>(tableSize(n));
    }

    // With shares, every free segment listed once is marked used and its
    // share taken into shares at its place while it is read: without a
    // filter on the starts each free segment ends up in a chain, and its
    // flag is asked for again only when it is listed twice.
    StartIndex(const std::vector<RPLINEPTR>& lines, std::vector<RPLINEPTR>* shares, Scratch& scratch) : lines_(lines) {
        const std::size_t n = lines.size();
        if (2 * n >= kNone) throw std::length_error("room outlines: too many segments");
        // A slot is empty by its number alone: every byte of it 0xff.
        slots_ = scratch.take<Slot>(tableSize(n));
        std::memset(static_cast<void*>(slots_.data()), 0xff, slots_.size_bytes());
        mask_ = slots_.size() - 1;
        // The pieces below are written, every value, before they are read.
        first_ = scratch.take<std::uint32_t>(2 * n);
        last_ = scratch.take<std::uint32_t>(2 * n);
        links_ = scratch.take<Link>(n);
        state_ = scratch.take<char>(n);
        // The table is far larger than a cache for a large drawing: the
        // points of the segment a few places ahead are read and their slots
        // asked for while this one is placed.
        struct Points {
            Key start, end;
            std::uint64_t startHash, endHash;
        };
        const auto pointsOf = [&](std::size_t i) {
            Points p{kNoKey, kNoKey, 0, 0};
            if (!lines[i]) return p;
            p.start = keyOf(lines[i]->_XOSTART);
            p.end = keyOf(lines[i]->_XOEND);
            if (p.start != kNoKey) p.startHash = hash(p.start);
            if (p.end != kNoKey) p.endHash = hash(p.end);
            __builtin_prefetch(slots_.data() + (p.startHash & mask_));
            __builtin_prefetch(slots_.data() + (p.endHash & mask_));
            return p;
        };
        Points ahead[kAhead];
        for (std::size_t i = 0; i < std::min(n, kAhead); ++i) ahead[i] = pointsOf(i);
        bool heldElsewhere = false;
        for (std::size_t i = 0; i < n; ++i) {
            const Points p = ahead[i % kAhead];
            if (i + 3 * kAhead < n && lines[i + 3 * kAhead]) {
                const RPLINE* later = lines[i + 3 * kAhead].get();
                __builtin_prefetch(&later->_XOSTART, 1);
                __builtin_prefetch(&later->_XOEND);
            }
            if (i + kAhead < n) ahead[i % kAhead] = pointsOf(i + kAhead);
            links_[i] = Link{kNone, kNone};
            if (!lines[i]) {
                state_[i] = kUsedBefore;
                continue;
            }
            RPLINE& l = *lines[i];
            char state = l._XLUSED ? kUsedBefore : kFree;
            // A segment nothing else holds is listed once; whether the
            // others are is found out below.
            if (lines[i].use_count() > 1) {
                state |= kHeld;
                heldElsewhere = true;
            } else if (shares && state == kFree) {
                l._XLUSED = true;
                (*shares)[i] = lines[i];
            }
            state_[i] = state;
            if (p.start != kNoKey) {
                const std::uint32_t at = findOrAdd(p.start, p.startHash);
                if (first_[at] == kNone) {
                    first_[at] = static_cast<std::uint32_t>(i);
                    ++startPoints_;
                } else {
                    links_[last_[at]].next = static_cast<std::uint32_t>(i);
                }
                last_[at] = static_cast<std::uint32_t>(i);
            }
            if (p.end != kNoKey) links_[i].end = findOrAdd(p.end, p.endHash);
        }
        deferred_ = heldElsewhere || !shares;
        if (heldElsewhere) markListedTwice(lines, scratch.take(tableSize(n), kNone));
    }

    // The point where the segment at that place ends; kNone for none.
    std::uint32_t endOf(std::size_t line) const { return links_[line].end; }
    // Asks for what a chain started at that place steps to first.
    void expect(std::size_t line) const {
        if (links_[line].end != kNone) __builtin_prefetch(first_.data() + links_[line].end);
    }
    // The points segments start at.
    std::size_t points() const { return startPoints_; }

    // The place of the first segment not yet used that starts at the point;
    // kNone if none.
    std::uint32_t firstFree(std::uint32_t point) {
        // Used segments stay used: the ones passed over are never looked at
        // again.
        std::uint32_t at = first_[point];
        while (at != kNone && used(at)) at = links_[at].next;
        first_[point] = at;
        return at;
    }
    // The point where the segment of the place found ends (kNone for none).
    std::uint32_t endAt(std::uint32_t found) const { return links_[found].end; }
    bool used(std::size_t line) const {
        const char s = state_[line];
        return (s & kBase) != kFree || ((s & kTwice) && lines_[line]->_XLUSED);
    }
    // Marks the segment at that place of the list used. Its own flag is set
    // later, in list order (takenNow), unless another place shares the segment.
    void take(std::size_t line) {
        state_[line] = static_cast<char>((state_[line] & ~kBase) | kTakenNow);
        if (state_[line] & kTwice) lines_[line]->_XLUSED = true;
    }
    // The same for the segment found; answers its place in the list.
    std::uint32_t takeFound(std::uint32_t found) {
        take(found);
        return found;
    }
    bool takenNow(std::size_t line) const { return (state_[line] & kBase) == kTakenNow; }
    // Whether segments taken are left to be marked and shared afterwards.
    bool deferred() const { return deferred_; }

private:
    // A segment's state: free, used before the run or taken now in its low
    // bits; whether it is listed twice (its own flag tells whether it is
    // used), and, until the list is asked, whether something besides this
    // place holds it.
    static constexpr char kFree = 0, kUsedBefore = 1, kTakenNow = 2, kBase = 3, kTwice = 4, kHeld = 8;
    static constexpr std::size_t kAhead = 16;

    // Twice the segments at least, a power of two: with two points a
    // segment the table grows before it is three quarters full.
    static std::size_t tableSize(std::size_t lines) {
        std::size_t size = 16;
        while (size < 2 * lines) size *= 2;
        return size;
    }

    // The bits of a point's coordinates; kNoKey for none (a null segment or
    // a NaN coordinate: the bits of a NaN are no key's).
    struct Key {
        std::uint64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    static constexpr Key kNoKey{0x7ff8000000000001ull, 0, 0};
    // A point and its number; a slot is empty by its number alone. The
    // point is in the slot, so that finding it waits for the table alone.
    struct Slot {
        Key key;
        std::uint32_t id, spare;
    };
    // The point where a segment ends and the next segment starting where it starts.
    struct Link {
        std::uint32_t end, next;
    };

    static Key keyOf(const common::OXGPOINT3D& p) {
        if (std::isnan(p._XFX) || std::isnan(p._XFY) || std::isnan(p._XFZ)) return kNoKey;
        // + 0.0 turns -0 into 0; without -0 and NaN equal bits are equal numbers.
        return Key{std::bit_cast<std::uint64_t>(p._XFX + 0.0), std::bit_cast<std::uint64_t>(p._XFY + 0.0),
                   std::bit_cast<std::uint64_t>(p._XFZ + 0.0)};
    }
    static std::uint64_t mix(std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }
    // The coordinates turned apart first: the bits of round numbers differ
    // in their high bits alone. The low bits give the point's home in the
    // table.
    static std::uint64_t hash(const Key& k) { return mix(k.x ^ std::rotl(k.y, 21) ^ std::rotl(k.z, 42)); }

    // The point's number, the point added when it is new: its first
    // segment none yet.
    std::uint32_t findOrAdd(const Key& k, std::uint64_t hash) {
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.id == kNone) {
                const auto id = static_cast<std::uint32_t>(points_++);
                s.key = k;
                s.id = id;
                first_[id] = kNone;
                if (4 * points_ > 3 * slots_.size()) grow();
                return id;
            }
            if (s.key == k) return s.id;
        }
    }
    // A table twice the size, of the points so far: on a drawing whose
    // segments share hardly a point.
    void grow() {
        std::vector<Slot> grown(2 * slots_.size(), Slot{kNoKey, kNone, kNone});
        mask_ = grown.size() - 1;
        for (const Slot& s : slots_) {
            if (s.id == kNone) continue;
            std::size_t i = hash(s.key) & mask_;
            while (grown[i].id != kNone) i = (i + 1) & mask_;
            grown[i] = s;
        }
        grown_ = std::move(grown);
        slots_ = grown_;
    }

    // Which of the segments held elsewhere are listed more than once (a
    // segment listed twice is held by both places).
    void markListedTwice(const std::vector<RPLINEPTR>& lines, std::span<std::uint32_t> seen) {
        const std::size_t size = seen.size();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!(state_[i] & kHeld)) continue;
            state_[i] = static_cast<char>(state_[i] & ~kHeld);
            const auto p = reinterpret_cast<std::uintptr_t>(lines[i].get());
            for (std::size_t h = mix(p) & (size - 1);; h = (h + 1) & (size - 1)) {
                if (seen[h] == kNone) {
                    seen[h] = static_cast<std::uint32_t>(i);
                    break;
                }
                if (lines[seen[h]].get() == lines[i].get()) {
                    state_[i] = static_cast<char>(state_[i] | kTwice);
                    state_[seen[h]] = static_cast<char>(state_[seen[h]] | kTwice);
                    break;
                }
            }
        }
    }

    const std::vector<RPLINEPTR>& lines_;
    std::span<Slot> slots_;
    std::vector<Slot> grown_;
    std::size_t mask_ = 0;
    std::size_t points_ = 0, startPoints_ = 0;
    // Each point's first segment not passed over yet and, while the index
    // is built, its last one so far.
    std::span<std::uint32_t> first_, last_;
    std::span<Link> links_;
    std::span<char> state_;
    bool deferred_ = false;
};
}  // namespace

namespace {

// Lets the chains of an earlier run go. In chain order the segments lie
// scattered in memory and each release waits for its counts: those of a
// segment a few places ahead are asked for first.
void releaseChains(std::vector<RPLINES>& polys) {
    constexpr std::size_t kAhead = 16;
    std::size_t chain = 0, at = 0;  // the segment kAhead places ahead
    auto step = [&] {
        while (chain < polys.size() && at >= polys[chain]._XALINES.size()) {
            ++chain;
            at = 0;
        }
        if (chain == polys.size()) return;
        __builtin_prefetch(polys[chain]._XALINES[at].get(), 1);
        ++at;
    };
    for (std::size_t k = 0; k < kAhead; ++k) step();
    for (auto& p : polys)
        for (auto& line : p._XALINES) {
            step();
            line.reset();
        }
    polys.clear();
}

}  // namespace

bool RPLINES::BUILDPOLYS(bool startFilter) {
    releaseChains(_XAPOLYS);
    const std::size_t n = _XALINES.size();
    Scratch scratch(StartIndex::room(n) + 2 * Scratch::room<std::uint32_t>(n));
    std::vector<RPLINEPTR> shared(n);
    StartIndex starts(_XALINES, startFilter ? nullptr : &shared, scratch);
    // The chains as places in the list first, one after the other; the
    // segments themselves are touched only in list order, while the index
    // reads them or afterwards: in chain order they lie scattered in
    // memory, and every share of one is a locked increment that waits for
    // its memory.
    // Each segment is taken once at most, so a place each is room enough.
    const std::span<std::uint32_t> places = scratch.take<std::uint32_t>(n);
    const std::span<std::uint32_t> chainEnds = scratch.take<std::uint32_t>(n);
    std::size_t placed = 0, chains = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The first step of a chain started a few places on is asked for now.
        if (i + 8 < n) starts.expect(i + 8);
        if (starts.used(i) || (startFilter && _XALINES[i]->_XFANGLE != 0.0)) continue;
        starts.take(i);
        places[placed++] = static_cast<std::uint32_t>(i);
        for (std::uint32_t at = starts.endOf(i); at != StartIndex::kNone;) {
            const std::uint32_t next = starts.firstFree(at);
            if (next == StartIndex::kNone) break;
            places[placed++] = starts.takeFound(next);
            at = starts.endAt(next);
        }
        chainEnds[chains++] = static_cast<std::uint32_t>(placed);
    }
    // The segments taken that were not marked while the index read them.
    if (starts.deferred())
        for (std::size_t i = 0; i < n; ++i)
            if (starts.takenNow(i) && !shared[i]) {
                _XALINES[i]->_XLUSED = true;
                shared[i] = _XALINES[i];
            }
    _XAPOLYS.reserve(chains);
    std::size_t from = 0;
    for (const std::uint32_t end : chainEnds.first(chains)) {
        RPLINES chain;
        chain._XALINES.reserve(end - from);
        for (; from < end; ++from) {
            // The shares lie in list order: the one a few places on is asked for first.
            if (from + 16 < placed) __builtin_prefetch(&shared[places[from + 16]], 1);
            chain._XALINES.push_back(std::move(shared[places[from]]));
        }
        _XAPOLYS.push_back(std::move(chain));
    }
    return true;
}

std::size_t RPLINES::startPoints() const {
    const std::size_t n = _XALINES.size();
    Scratch scratch(StartIndex::room(n));
    return StartIndex(_XALINES, nullptr, scratch).points();
}

bool RPLINES::READFROMFILE(const std::string& file) {
    _XALINES.clear();
    const auto path = file.empty() ? fs::exchangeFolder() / "RPDATA.CAD" : fs::Path(fs::normalizeSeparators(file));
    const auto bytes = fs::readFile(fs::resolvePath(path));
    if (!bytes) return true;
    const auto lines = common::MEMO2ARRAYCRLF(cp::toUtf8(*bytes, cp::CodePage::CP1252));
    // Two lines a segment; a start line without its end line (a cut-off
    // file) is dropped rather than ended at the drawing origin.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (cp::utf8Length(lines[i]) > kRpLineLimit || cp::utf8Length(lines[i + 1]) > kRpLineLimit) continue;
        ADDLINE(std::make_shared<RPLINE>(lines[i], lines[i + 1]));
    }
    return true;
}

std::string RPLINES::polysText() const {
    std::string text;
    for (const auto& chain : _XAPOLYS) {
        if (chain._XALINES.size() < 3) continue;
        const auto& first = *chain._XALINES.front();
        text += "[OBJECT]\r\n\r\n\r\n[REGION]\r\n" + orientationText(first._XFANGLE) + "\r\n" +
                first._XOSTART.ASSTRING() + "\r\n";
        for (const auto& l : chain._XALINES) text += l->_XOEND.ASSTRING() + "\r\n";
        text += "[ENDREGION]\r\n[ENDOBJECT]\r\n";
    }
    return text;
}

bool RPLINES::SAVEPOLYS() const {
    return fs::writeFileAtomic(fs::exchangeFolder() / "OXGM.RP", cp::fromUtf8(polysText(), cp::CodePage::CP1252));
}

}  // namespace tamo::building
