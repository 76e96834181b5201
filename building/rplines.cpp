#include "building/rplines.h"

#include <cstdio>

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

bool RPLINES::BUILDPOLYS(bool startFilter) {
    _XAPOLYS.clear();
    for (const auto& first : _XALINES) {
        if (first->_XLUSED || (startFilter && first->_XFANGLE != 0.0)) continue;
        first->_XLUSED = true;
        RPLINES chain;
        chain.ADDLINE(first);
        while (auto next = SEEKCONNECTION(*chain._XALINES.back())) {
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
