#pragma once
// Helpers of the cable engine's files: padding and row copies on
// the cable table.
#include <string>

#include "platform/codepage/codepage.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::cables::cmtable {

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
