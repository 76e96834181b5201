#include "building/rplines.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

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

// The segments by start point, each point's in list order, so that the first
// free one that starts where a chain ends is found without looking at the
// others. Points compare as POINTEQUAL does: exactly, 0 and -0 alike, and a
// point with a NaN coordinate equal to none (it is left out). The start
// points are numbered in list order; each segment knows the number of its
// end point, and each point the stretch of its segments in one array. So
// following a chain reads small arrays, not the hash table nor the segment
// objects, which for a large drawing are far apart in memory.
class StartIndex {
public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    explicit StartIndex(const std::vector<RPLINEPTR>& lines) : lines_(lines) {
        std::size_t size = 16;
        while (size < 2 * lines.size()) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        // Each segment is read once, in list order: whether it was used
        // before the run (a segment listed twice is read again when it is
        // asked for) and its two points. The rest works on these copies.
        taken_.assign(lines.size(), 0);
        twice_.assign(lines.size(), 0);
        std::vector<Ends> ends(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i]) {
                taken_[i] = kUsedBefore;
                continue;
            }
            const RPLINE& l = *lines[i];
            taken_[i] = l._XLUSED ? kUsedBefore : kFree;
            ends[i].start = keyOf(l._XOSTART);
            ends[i].end = keyOf(l._XOEND);
        }
        markListedTwice(lines);
        endPoint_.assign(lines.size(), kNone);
        std::vector<std::uint32_t> startPoint(lines.size(), kNone);
        // The table is far larger than a cache for a large drawing: the
        // slot of a point a few places ahead is asked for while this one is
        // placed.
        constexpr std::size_t kAhead = 16;
        std::vector<std::size_t> homes(lines.size() + kAhead, 0);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (ends[i].start) homes[i] = home(*ends[i].start);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            __builtin_prefetch(slots_.data() + homes[i + kAhead]);
            if (!ends[i].start) continue;
            const std::uint32_t id = findOrAdd(*ends[i].start, homes[i]);
            ++runs_[id].end;
            startPoint[i] = id;
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (ends[i].end) homes[i] = home(*ends[i].end);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            __builtin_prefetch(slots_.data() + homes[i + kAhead]);
            if (ends[i].end) endPoint_[i] = find(*ends[i].end, homes[i]);
        }
        slots_ = {};
        // Each point's segments go to one stretch of the array, in list order.
        std::uint32_t next = 0;
        for (Run& r : runs_) {
            const std::uint32_t count = r.end;
            r.begin = r.end = next;
            next += count;
        }
        // Each entry carries what following a chain asks of its segment, so
        // that one step reads the point's stretch and nothing else.
        entries_.resize(next);
        posOf_.assign(lines.size(), kNone);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (startPoint[i] != kNone) {
                const std::uint32_t at = runs_[startPoint[i]].end++;
                entries_[at] = Entry{static_cast<std::uint32_t>(i), endPoint_[i], taken_[i], twice_[i]};
                posOf_[i] = at;
            }
    }

    // A segment as its start point's stretch holds it: its place in the list,
    // the number of its end point and its marks.
    struct Entry {
        std::uint32_t line, end;
        char taken, twice;
    };

    // The number of the point where the segment at that place ends; kNone
    // when no segment starts there.
    std::uint32_t endOf(std::size_t line) const { return endPoint_[line]; }

    // The first segment not yet used that starts at the point; none if none.
    Entry* firstFree(std::uint32_t point) {
        // Used segments stay used: the ones passed over are never looked at
        // again.
        Run& r = runs_[point];
        for (; r.begin < r.end; ++r.begin) {
            Entry& e = entries_[r.begin];
            if (e.taken == kFree && !(e.twice && lines_[e.line]->_XLUSED)) return &e;
        }
        return nullptr;
    }
    bool used(std::size_t line) const { return taken_[line] != kFree || (twice_[line] && lines_[line]->_XLUSED); }
    // Marks the segment at that place of the list used. Its own flag is set
    // later, in list order (takenNow), unless another place shares the segment.
    void take(std::size_t line) {
        taken_[line] = kTakenNow;
        if (posOf_[line] != kNone) entries_[posOf_[line]].taken = kTakenNow;
        if (twice_[line]) lines_[line]->_XLUSED = true;
    }
    void take(Entry& e) {
        e.taken = kTakenNow;
        taken_[e.line] = kTakenNow;
        if (e.twice) lines_[e.line]->_XLUSED = true;
    }
    bool takenNow(std::size_t line) const { return taken_[line] == kTakenNow; }

private:
    static constexpr char kFree = 0, kUsedBefore = 1, kTakenNow = 2;

    struct Key {
        std::uint64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    // A segment's points (none: null segment or a NaN coordinate).
    struct Ends {
        std::optional<Key> start, end;
    };
    // A point in the hash table while the index is built (id kNone: empty).
    struct Slot {
        Key key{};
        std::uint32_t id = kNone;
    };
    // A point's segments not passed over yet; while the index is built, end
    // counts them.
    struct Run {
        std::uint32_t begin = 0, end = 0;
    };

    static std::optional<Key> keyOf(const common::OXGPOINT3D& p) {
        if (std::isnan(p._XFX) || std::isnan(p._XFY) || std::isnan(p._XFZ)) return std::nullopt;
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
    std::size_t home(const Key& k) const { return mix(k.x ^ mix(k.y ^ mix(k.z))) & mask_; }
    std::uint32_t find(const Key& k, std::size_t from) const {
        for (std::size_t i = from;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.id == kNone || s.key == k) return s.id;
        }
    }
    std::uint32_t findOrAdd(const Key& k, std::size_t from) {
        for (std::size_t i = from;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.id == kNone) {
                s.key = k;
                s.id = static_cast<std::uint32_t>(runs_.size());
                runs_.push_back(Run{});
                return s.id;
            }
            if (s.key == k) return s.id;
        }
    }

    // The places of segments that are listed more than once.
    void markListedTwice(const std::vector<RPLINEPTR>& lines) {
        std::size_t size = 16;
        while (size < 2 * lines.size()) size *= 2;
        std::vector<std::uint32_t> seen(size, kNone);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i]) continue;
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
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::vector<Run> runs_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> posOf_;
    std::vector<std::uint32_t> endPoint_;
    std::vector<char> taken_, twice_;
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
    StartIndex starts(_XALINES);
    // The chains as places in the list first, one after the other; the
    // segments themselves are touched only afterwards and in list order:
    // in chain order they lie scattered in memory, and every share of one
    // is a locked increment that waits for its memory.
    std::vector<std::uint32_t> places, chainEnds;
    places.reserve(_XALINES.size());
    for (std::size_t i = 0; i < _XALINES.size(); ++i) {
        if (starts.used(i) || (startFilter && _XALINES[i]->_XFANGLE != 0.0)) continue;
        starts.take(i);
        places.push_back(static_cast<std::uint32_t>(i));
        for (std::uint32_t at = starts.endOf(i); at != StartIndex::kNone;) {
            StartIndex::Entry* next = starts.firstFree(at);
            if (!next) break;
            starts.take(*next);
            places.push_back(next->line);
            at = next->end;
        }
        chainEnds.push_back(static_cast<std::uint32_t>(places.size()));
    }
    std::vector<RPLINEPTR> shared(_XALINES.size());
    for (std::size_t i = 0; i < _XALINES.size(); ++i)
        if (starts.takenNow(i)) {
            _XALINES[i]->_XLUSED = true;
            shared[i] = _XALINES[i];
        }
    _XAPOLYS.reserve(chainEnds.size());
    std::size_t from = 0;
    for (const std::uint32_t end : chainEnds) {
        RPLINES chain;
        chain._XALINES.reserve(end - from);
        for (; from < end; ++from) chain._XALINES.push_back(std::move(shared[places[from]]));
        _XAPOLYS.push_back(std::move(chain));
    }
    return true;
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
