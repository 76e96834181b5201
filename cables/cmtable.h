#pragma once
// Helpers of the cable engine's files: trimming, padding and row copies on
// the cable table.
#include <string>

#include "platform/codepage/codepage.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::cables::cmtable {

inline std::string cmTrim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

inline std::string cmRtrim(const std::string& s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// Padded with blanks to the width in characters (never cut).
inline std::string cmPad(const std::string& s, std::size_t width) {
    std::string r = s;
    const std::size_t len = cp::utf8Length(r);
    if (len < width) r.append(width - len, ' ');
    return r;
}

// Appends a copy of the current row (locked by the append) and leaves the
// table on the copy; the caller writes and commits it.
bool appendCopyOfCurrent(app::OXDBSERVER& db);

}  // namespace tamo::cables::cmtable
