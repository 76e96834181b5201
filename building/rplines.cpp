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
// point with a NaN coordinate equal to none (it is left out). The start
// points are numbered in list order; each segment knows the head of its end
// point, and each point's head the stretch of its segments' cells, a word
// each, in one array. So following a chain reads one small array, not the
// hash table nor the segment objects, which for a large drawing are far
// apart in memory.
class StartIndex {
public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // With shares, every free segment listed once is marked used and its
    // share taken into shares at its place while it is read: without a
    // filter on the starts each free segment ends up in a chain, and its
    // flag is asked for again only when it is listed twice.
    // The working memory the index takes from the block, for so many segments.
    static std::size_t room(std::size_t lines) {
        const std::size_t n = lines, size = tableSize(lines);
        return Scratch::room<Slot>(size) + Scratch::room<std::uint32_t>(size) + Scratch::room<Key>(n) +
               2 * Scratch::room<char>(n) + Scratch::room<Key>(n) + 5 * Scratch::room<std::uint32_t>(n) +
               Scratch::room<std::uint64_t>(n) + Scratch::room<std::uint32_t>(2 * n + 1) +
               Scratch::room<std::uint32_t>(2 * n);
    }

    StartIndex(const std::vector<RPLINEPTR>& lines, std::vector<RPLINEPTR>* shares, Scratch& scratch) : lines_(lines) {
        const std::size_t n = lines.size(), size = tableSize(n);
        // A cell names a head in the bits below its marks.
        if (2 * n + 1 >= kNoEnd) throw std::length_error("room outlines: too many segments");
        // A slot is empty by its number alone: every byte of it 0xff.
        slots_ = scratch.take<Slot>(size);
        std::memset(static_cast<void*>(slots_.data()), 0xff, slots_.size_bytes());
        pointKeys_ = scratch.take<Key>(n);
        mask_ = size - 1;
        // The pieces below are written, every value, before they are read.
        taken_ = scratch.take<char>(n);
        twice_ = scratch.take<char>(n);
        endPoint_ = scratch.take<std::uint32_t>(n);
        const std::span<std::uint32_t> startPoint = scratch.take<std::uint32_t>(n);
        counts_ = scratch.take<std::uint32_t>(n);
        // The end points, looked up once every start point is in the table.
        const std::span<Key> endKeys = scratch.take<Key>(n);
        const std::span<std::uint64_t> endHashes = scratch.take<std::uint64_t>(n);
        // Each segment is read once, in list order: whether it was used
        // before the run (a segment listed twice is read again when it is
        // asked for), whether anything else holds it, and its two points.
        // Its start point goes into the table at once. The table is far
        // larger than a cache for a large drawing: the start point of the
        // segment a few places ahead is read and its slot asked for while
        // this one is placed.
        struct Start {
            Key key;
            std::uint64_t hash;
        };
        const auto startOf = [&](std::size_t i) {
            const Key k = lines[i] ? keyOf(lines[i]->_XOSTART) : kNoKey;
            return Start{k, k == kNoKey ? 0 : hash(k)};
        };
        Start ahead[kAhead];
        for (std::size_t i = 0; i < std::min(n, kAhead); ++i) ahead[i] = startOf(i);
        bool heldElsewhere = false;
        for (std::size_t i = 0; i < n; ++i) {
            const Start start = ahead[i % kAhead];
            // The segment read for its start point next is asked for a few
            // places before that.
            if (i + 3 * kAhead < n && lines[i + 3 * kAhead]) {
                const RPLINE* later = lines[i + 3 * kAhead].get();
                __builtin_prefetch(&later->_XOSTART, 1);
                __builtin_prefetch(&later->_XOEND);
            }
            if (i + kAhead < n) {
                ahead[i % kAhead] = startOf(i + kAhead);
                __builtin_prefetch(slots_.data() + (ahead[i % kAhead].hash & mask_));
            }
            twice_[i] = 0;
            startPoint[i] = kNone;
            endKeys[i] = kNoKey;
            endHashes[i] = 0;
            if (!lines[i]) {
                taken_[i] = kUsedBefore;
                continue;
            }
            RPLINE& l = *lines[i];
            taken_[i] = l._XLUSED ? kUsedBefore : kFree;
            // A segment nothing else holds is listed once; whether the
            // others are is found out below.
            if (lines[i].use_count() > 1) {
                twice_[i] = kHeld;
                heldElsewhere = true;
            } else if (shares && taken_[i] == kFree) {
                l._XLUSED = true;
                (*shares)[i] = lines[i];
            }
            if (start.key != kNoKey) {
                const std::uint32_t id = findOrAdd(start.key, start.hash);
                ++counts_[id];
                startPoint[i] = id;
            }
            endKeys[i] = keyOf(l._XOEND);
            if (endKeys[i] != kNoKey) endHashes[i] = hash(endKeys[i]);
        }
        deferred_ = heldElsewhere || !shares;
        if (heldElsewhere) markListedTwice(lines, scratch.take(size, kNone));
        findEnds(endKeys, endHashes);
        // Each point's head goes to one array of words, its segments'
        // cells right after it in list order, and one head more closes the
        // last point's cells: one step along a chain reads the head and the
        // cells behind it, mostly one cache line, and the whole array, a
        // word a point and a word a segment, stays in the core's cache for
        // a large drawing too. A head holds the first cell not passed over
        // yet; a cell the head of its segment's end point and its marks.
        const std::span<std::uint32_t> head = scratch.take<std::uint32_t>(points_);
        std::uint32_t next = 0;
        for (std::size_t p = 0; p < points_; ++p) {
            head[p] = next;
            next += 1 + counts_[p];
        }
        cells_ = scratch.take<std::uint32_t>(next + 1);
        lineOf_ = scratch.take<std::uint32_t>(next);
        for (std::size_t p = 0; p < points_; ++p) {
            cells_[head[p]] = kHead | (head[p] + 1);
            counts_[p] = head[p] + 1;  // where its next segment goes
        }
        cells_[next] = kHead;
        for (std::uint32_t& e : endPoint_)
            if (e != kNone) e = head[e];
        posOf_ = scratch.take<std::uint32_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            posOf_[i] = kNone;
            if (startPoint[i] != kNone) {
                const std::uint32_t at = counts_[startPoint[i]]++;
                cells_[at] = (endPoint_[i] == kNone ? kNoEnd : endPoint_[i]) | (taken_[i] != kFree ? kTaken : 0) |
                             (twice_[i] ? kTwice : 0);
                lineOf_[at] = static_cast<std::uint32_t>(i);
                posOf_[i] = at;
            }
        }
    }

    // The head of the point where the segment at that place ends; kNone
    // when no segment starts there.
    std::uint32_t endOf(std::size_t line) const { return endPoint_[line]; }
    // Asks for the cells a chain started at that place steps to first.
    void expect(std::size_t line) const {
        if (endPoint_[line] != kNone) __builtin_prefetch(cells_.data() + endPoint_[line]);
    }
    // The points segments start at.
    std::size_t points() const { return points_; }

    // The cell of the first segment not yet used that starts at the point
    // of the head; kNone if none.
    std::uint32_t firstFree(std::uint32_t point) {
        // Used segments stay used: the ones passed over are never looked at
        // again.
        std::uint32_t at = cells_[point] & ~kHead;
        for (; !(cells_[at] & kHead); ++at) {
            const std::uint32_t c = cells_[at];
            if (!(c & kTaken) && !((c & kTwice) && lines_[lineOf_[at]]->_XLUSED)) break;
        }
        cells_[point] = kHead | at;
        return cells_[at] & kHead ? kNone : at;
    }
    // The place in the list of the segment of the cell, and the head of its
    // end point (kNone when no segment starts there).
    std::uint32_t lineAt(std::uint32_t cell) const { return lineOf_[cell]; }
    std::uint32_t endAt(std::uint32_t cell) const {
        const std::uint32_t end = cells_[cell] & kNoEnd;
        return end == kNoEnd ? kNone : end;
    }
    bool used(std::size_t line) const { return taken_[line] != kFree || (twice_[line] && lines_[line]->_XLUSED); }
    // Marks the segment at that place of the list used. Its own flag is set
    // later, in list order (takenNow), unless another place shares the segment.
    void take(std::size_t line) {
        taken_[line] = kTakenNow;
        if (posOf_[line] != kNone) cells_[posOf_[line]] |= kTaken;
        if (twice_[line]) lines_[line]->_XLUSED = true;
    }
    // The same for the segment of the cell; answers its place in the list.
    std::uint32_t takeCell(std::uint32_t cell) {
        cells_[cell] |= kTaken;
        const std::uint32_t line = lineOf_[cell];
        taken_[line] = kTakenNow;
        if (cells_[cell] & kTwice) lines_[line]->_XLUSED = true;
        return line;
    }
    bool takenNow(std::size_t line) const { return taken_[line] == kTakenNow; }
    // Whether segments taken are left to be marked and shared afterwards.
    bool deferred() const { return deferred_; }

private:
    static constexpr char kFree = 0, kUsedBefore = 1, kTakenNow = 2;
    // The marks of a word of the cells: a head, a segment taken or used
    // before, a segment listed twice (its own flag tells whether it is
    // used); the rest of a cell is the head of its end point, kNoEnd for none.
    static constexpr std::uint32_t kHead = 1u << 31, kTaken = 1u << 30, kTwice = 1u << 29, kNoEnd = kTwice - 1;
    static constexpr std::size_t kAhead = 16;

    // Twice the segments at least, a power of two: a table at most half full.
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
    // A point's number and the check bits of its hash.
    struct Slot {
        std::uint32_t id, check;
    };
    // A segment that something besides this place in the list holds, until
    // the list is asked whether it is listed twice.
    static constexpr char kHeld = 2;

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
    // table, the high ones its check bits.
    static std::uint64_t hash(const Key& k) { return mix(k.x ^ std::rotl(k.y, 21) ^ std::rotl(k.z, 42)); }
    static std::uint32_t check(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    // The point's number, or kNone. A slot tells a point by its check bits
    // first; the coordinates are compared where they agree.
    std::uint32_t find(const Key& k, std::uint64_t hash) const {
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot s = slots_[i];
            if (s.id == kNone) return kNone;
            if (s.check == check(hash) && pointKeys_[s.id] == k) return s.id;
        }
    }
    std::uint32_t findOrAdd(const Key& k, std::uint64_t hash) {
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.id == kNone) {
                s = Slot{static_cast<std::uint32_t>(points_++), check(hash)};
                pointKeys_[s.id] = k;
                counts_[s.id] = 0;
                return s.id;
            }
            if (s.check == check(hash) && pointKeys_[s.id] == k) return s.id;
        }
    }
    // The first point of the slots from the hash's home on whose check bits
    // agree, its coordinates asked for; kNone when an empty slot comes first
    // (then there is no such point).
    std::uint32_t candidate(const Key& k, std::uint64_t hash) const {
        if (k == kNoKey) return kNone;
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot s = slots_[i];
            if (s.id == kNone) return kNone;
            if (s.check == check(hash)) {
                __builtin_prefetch(pointKeys_.data() + s.id);
                return s.id;
            }
        }
    }

    // Every end point looked up in one pass, in three steps a few segments
    // apart, so that no step waits for memory: the slot of the end point two
    // steps ahead is asked for, the candidate of the one a step ahead read
    // from its slot and its coordinates asked for, and this one's candidate
    // compared. A candidate whose coordinates differ (two points whose
    // hashes agree in all bits the table reads) is looked up from its home
    // on, comparing at every step.
    void findEnds(std::span<const Key> endKeys, std::span<const std::uint64_t> endHashes) {
        const std::size_t n = endKeys.size();
        for (std::size_t i = 0; i < std::min(n, 2 * kAhead); ++i)
            __builtin_prefetch(slots_.data() + (endHashes[i] & mask_));
        std::uint32_t ahead[kAhead];
        for (std::size_t i = 0; i < std::min(n, kAhead); ++i) ahead[i] = candidate(endKeys[i], endHashes[i]);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) __builtin_prefetch(slots_.data() + (endHashes[i + 2 * kAhead] & mask_));
            const std::uint32_t c = ahead[i % kAhead];
            if (i + kAhead < n) ahead[i % kAhead] = candidate(endKeys[i + kAhead], endHashes[i + kAhead]);
            if (c == kNone) {
                endPoint_[i] = kNone;
            } else if (pointKeys_[c] == endKeys[i]) {
                endPoint_[i] = c;
            } else {
                endPoint_[i] = find(endKeys[i], endHashes[i]);
            }
        }
    }

    // Which of the segments held elsewhere are listed more than once (a
    // segment listed twice is held by both places).
    void markListedTwice(const std::vector<RPLINEPTR>& lines, std::span<std::uint32_t> seen) {
        const std::size_t size = seen.size();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (twice_[i] != kHeld) continue;
            twice_[i] = 0;
            const auto p = reinterpret_cast<std::uintptr_t>(lines[i].get());
            for (std::size_t h = mix(p) & (size - 1);; h = (h + 1) & (size - 1)) {
                if (seen[h] == kNone) {
                    seen[h] = static_cast<std::uint32_t>(i);
                    break;
                }
                if (lines[seen[h]].get() == lines[i].get()) {
                    twice_[i] = twice_[seen[h]] = 1;
                    break;
                }
            }
        }
    }

    const std::vector<RPLINEPTR>& lines_;
    // The table holds point numbers; a point's coordinates are in pointKeys_.
    std::span<Slot> slots_;
    std::span<Key> pointKeys_;
    std::size_t mask_ = 0;
    // While the index is built: the points numbered so far and the segments
    // starting at each.
    std::size_t points_ = 0;
    std::span<std::uint32_t> counts_;
    std::span<std::uint32_t> cells_, lineOf_;
    std::span<std::uint32_t> posOf_;
    std::span<std::uint32_t> endPoint_;
    std::span<char> taken_, twice_;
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
            const std::uint32_t cell = starts.firstFree(at);
            if (cell == StartIndex::kNone) break;
            places[placed++] = starts.takeCell(cell);
            at = starts.endAt(cell);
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
