// The sectioned CSV reader.
#include "cables/exchange/oycsv.h"

#include <algorithm>
#include <cctype>

#include "common/strings.h"
#include "data/stationid.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::cables {

namespace {

// Reads comma-separated text in sections into records that carry their own column names. READFILE
// has CVLF write a copy with changed line ends, reads that copy back, converts it to UTF-8 and
// goes through it line by line. The header test here decides whether a line opens a new section or
// becomes a record of the current one. Prefixes must be given in upper case, since the line alone
// is folded before the comparison.
bool csvIsHeader(const std::string& line, const OYCSVTAGPAIR& pair) {
    return line.size() >= pair.prefix.size() && common::upperAscii(line.substr(0, pair.prefix.size())) == pair.prefix;
}

}  // namespace

// With tags A, B and values 1, 2, 3, setting C to 9 drops the surplus 3 and leaves 1, 2, 9.
void OYCSVREC::SETVALUE(const std::string& tag, const std::string& value) {
    const auto at = std::find(_XATAGS.begin(), _XATAGS.end(), tag);
    if (at == _XATAGS.end()) {
        // A read record may hold more values than tags: the new tag takes
        // the place after the last tag, its value beside it.
        _XAVALUES.resize(_XATAGS.size());
        _XATAGS.push_back(tag);
        _XAVALUES.push_back(value);
        return;
    }
    const auto n = static_cast<std::size_t>(at - _XATAGS.begin());
    // A short line gives fewer values than tags; the places up to this tag are filled with empty
    // texts.
    if (_XAVALUES.size() <= n) _XAVALUES.resize(n + 1);
    _XAVALUES[n] = value;
}

std::string OYCSVREC::GETVALUE(const std::string& tag) const {
    const auto at = std::find(_XATAGS.begin(), _XATAGS.end(), tag);
    const auto n = static_cast<std::size_t>(at - _XATAGS.begin());
    // For an unknown tag n equals the tag count, where a surplus value may lie, so the first test
    // is needed besides the range test.
    return at != _XATAGS.end() && n < _XAVALUES.size() ? _XAVALUES[n] : std::string();
}

std::string OYCSV::copyPath() { return fs::join(data::OXGETTEMP(), kCopyName).string(); }

bool OYCSV::CVLF(const std::string& fileName) {
    const std::string bytes = fs::readFile(fileName).value_or(std::string());
    std::string copy;
    copy.reserve(bytes.size() + bytes.size() / 16);
    // A line already ending in CR LF comes out as CR CR LF; READFILE strips all carriage returns
    // at the line end.
    for (const char ch : bytes) {
        if (ch == '\n') copy += '\r';
        copy += ch;
    }
    return fs::writeFileAtomic(copyPath(), copy, false);
}

bool OYCSV::READFILE(const std::string& fileName, const std::vector<OYCSVTAGPAIR>& pairs) {
    _XARECS.clear();
    // Without a fresh copy an older one would be read in its place.
    if (!CVLF(fileName)) return true;
    const auto bytes = fs::readFile(copyPath());
    if (!bytes) return true;
    const std::string text = cp::toUtf8(*bytes, cp::CodePage::CP1252);

    std::vector<std::string> tags;
    std::string kind;
    bool inSection = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        // The carriage returns before the line feed belong to no value.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (common::isEmptyText(line)) continue;
        // The first matching pair wins, so a longer prefix must stand before a shorter one that it
        // begins with.
        const auto pair = std::find_if(pairs.begin(), pairs.end(),
                                       [&line](const OYCSVTAGPAIR& p) { return csvIsHeader(line, p); });
        if (pair != pairs.end()) {
            tags = common::GETSTRWORDSDELIMITERALLOWEMPTY(line, KDELIMITER);
            kind = pair->kind;
            inSection = true;
            continue;
        }
        if (!inSection) continue;  // lines before the first header
        auto rec = std::make_shared<OYCSVREC>();
        rec->_XCRECID = kind;
        rec->_XATAGS = tags;
        rec->_XAVALUES = common::GETSTRWORDSDELIMITERALLOWEMPTY(line, KDELIMITER);
        for (auto& v : rec->_XAVALUES) v = common::trimSpaces(v);
        _XARECS.push_back(std::move(rec));
    }
    return true;
}

}  // namespace tamo::cables
