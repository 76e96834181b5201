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
// point with a NaN coordinate equal to none (it is left out). The points sit
// in one open-addressed table and each point's segments, with their end
// points, in one array: following a chain reads the next point from the
// index instead of the segment, which for a large drawing is far away in
// memory.
class StartIndex {
public:
    struct Key {
        std::uint64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        std::uint32_t line;
        bool endValid;
        Key end;
    };

    static std::optional<Key> keyOf(const common::OXGPOINT3D& p) {
        if (std::isnan(p._XFX) || std::isnan(p._XFY) || std::isnan(p._XFZ)) return std::nullopt;
        // + 0.0 turns -0 into 0; without -0 and NaN equal bits are equal numbers.
        return Key{std::bit_cast<std::uint64_t>(p._XFX + 0.0), std::bit_cast<std::uint64_t>(p._XFY + 0.0),
                   std::bit_cast<std::uint64_t>(p._XFZ + 0.0)};
    }

    explicit StartIndex(const std::vector<RPLINEPTR>& lines) : lines_(lines) {
        std::size_t size = 16;
        while (size < 2 * lines.size()) size *= 2;
        slots_.resize(size);
        mask_ = size - 1;
        taken_.assign(lines.size(), 0);
        std::vector<std::uint32_t> slotOfLine(lines.size(), kNone);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i]) continue;
            const auto k = keyOf(lines[i]->_XOSTART);
            if (!k) continue;
            const std::uint32_t at = findOrAdd(*k);
            ++slots_[at].end;
            slotOfLine[i] = at;
        }
        // Each point's segments go to one stretch of the array, in list order.
        std::uint32_t next = 0;
        for (auto& slot : slots_) {
            if (slot.end == 0) continue;
            const std::uint32_t count = slot.end - 1;
            slot.begin = slot.end = next;
            next += count;
        }
        entries_.resize(next);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (slotOfLine[i] == kNone) continue;
            Slot& slot = slots_[slotOfLine[i]];
            const auto end = keyOf(lines[i]->_XOEND);
            entries_[slot.end++] = Entry{static_cast<std::uint32_t>(i), end.has_value(), end.value_or(Key{})};
        }
    }

    // The first segment not yet used that starts at the point.
    const Entry* firstFree(const Key& at) {
        const std::uint32_t i = find(at);
        if (i == kNone) return nullptr;
        // Used segments stay used: the ones passed over are never looked at
        // again. Those this run took are known without reading the segment;
        // a segment used before the run (or listed twice) is read.
        Slot& s = slots_[i];
        for (; s.begin < s.end; ++s.begin) {
            const std::uint32_t line = entries_[s.begin].line;
            if (!taken_[line] && !lines_[line]->_XLUSED) return &entries_[s.begin];
        }
        return nullptr;
    }
    // Marks the segment at that place of the list used.
    void take(std::size_t line) {
        taken_[line] = 1;
        lines_[line]->_XLUSED = true;
    }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    // A point and the stretch of its segments not passed over yet; while
    // the index is built, end counts the segments plus one. A slot with end
    // 0 is empty.
    struct Slot {
        Key key{};
        std::uint32_t begin = 0, end = 0;
    };
    static std::uint64_t mix(std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }
    std::size_t home(const Key& k) const { return mix(k.x ^ mix(k.y ^ mix(k.z))) & mask_; }
    std::uint32_t find(const Key& k) const {
        for (std::size_t i = home(k);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.end == 0) return kNone;
            if (s.key == k) return static_cast<std::uint32_t>(i);
        }
    }
    std::uint32_t findOrAdd(const Key& k) {
        for (std::size_t i = home(k);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.end == 0) {
                s.key = k;
                s.end = 1;
                return static_cast<std::uint32_t>(i);
            }
            if (s.key == k) return static_cast<std::uint32_t>(i);
        }
    }

    const std::vector<RPLINEPTR>& lines_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::vector<Entry> entries_;
    std::vector<char> taken_;
};

}  // namespace

bool RPLINES::BUILDPOLYS(bool startFilter) {
    _XAPOLYS.clear();
    StartIndex starts(_XALINES);
    for (std::size_t i = 0; i < _XALINES.size(); ++i) {
        const RPLINEPTR& first = _XALINES[i];
        if (first->_XLUSED || (startFilter && first->_XFANGLE != 0.0)) continue;
        starts.take(i);
        RPLINES chain;
        chain.ADDLINE(first);
        auto at = StartIndex::keyOf(first->_XOEND);
        while (at) {
            const StartIndex::Entry* e = starts.firstFree(*at);
            if (!e) break;
            starts.take(e->line);
            chain.ADDLINE(_XALINES[e->line]);
            at = e->endValid ? std::optional(e->end) : std::nullopt;
        }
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
