#include "building/rplines.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <unordered_map>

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
// point with a NaN coordinate equal to none (it is left out).
class StartIndex {
public:
    explicit StartIndex(const std::vector<RPLINEPTR>& lines) {
        starts_.reserve(lines.size());
        for (const auto& l : lines)
            if (l)
                if (const auto k = keyOf(l->_XOSTART)) starts_[*k].lines.push_back(l);
    }
    // The first segment not yet used that starts at the point.
    RPLINEPTR firstFree(const common::OXGPOINT3D& at) {
        const auto k = keyOf(at);
        if (!k) return nullptr;
        const auto it = starts_.find(*k);
        if (it == starts_.end()) return nullptr;
        // Used segments stay used: the ones passed over are never looked at again.
        auto& s = it->second;
        while (s.next < s.lines.size() && s.lines[s.next]->_XLUSED) ++s.next;
        return s.next < s.lines.size() ? s.lines[s.next] : nullptr;
    }

private:
    struct Key {
        double x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const std::hash<double> h;
            return (h(k.x) * 31 + h(k.y)) * 31 + h(k.z);
        }
    };
    static std::optional<Key> keyOf(const common::OXGPOINT3D& p) {
        if (std::isnan(p._XFX) || std::isnan(p._XFY) || std::isnan(p._XFZ)) return std::nullopt;
        // + 0.0 turns -0 into 0.
        return Key{p._XFX + 0.0, p._XFY + 0.0, p._XFZ + 0.0};
    }
    struct Starting {
        std::vector<RPLINEPTR> lines;
        std::size_t next = 0;
    };
    std::unordered_map<Key, Starting, KeyHash> starts_;
};

}  // namespace

bool RPLINES::BUILDPOLYS(bool startFilter) {
    _XAPOLYS.clear();
    StartIndex starts(_XALINES);
    for (const auto& first : _XALINES) {
        if (first->_XLUSED || (startFilter && first->_XFANGLE != 0.0)) continue;
        first->_XLUSED = true;
        RPLINES chain;
        chain.ADDLINE(first);
        while (auto next = starts.firstFree(chain._XALINES.back()->_XOEND)) {
            next->_XLUSED = true;
            chain.ADDLINE(next);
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
