#pragma once
// Text supplements: the gaps of a standard text that each position fills in
// (a make, a size, a colour). They live in the position's text as lines
// carrying a supplement key, and in the position's memo field TE as blocks
// of 60-character lines.
#include <string>
#include <vector>

#include "common/strings.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

// One position as a source delivers it: code, unit, the supplement key of
// every short-text line, the short-text lines, the same for the long text.
struct POSDATA {
    std::string code;
    std::string unit;
    common::StringArray ktKeys, kt, ltKeys, lt;
};

// A text supplement: its display line and its record (key, text part,
// leading text, lines).
struct TEXTSUPPLEMENT {
    std::string display;
    std::string key;   // 3 characters
    std::string kind;  // "KT" short text, anything else long text
    std::string prefix;
    common::StringArray lines;
};
using TEXTSUPPLEMENTS = std::vector<TEXTSUPPLEMENT>;

// The supplement written into a copy of the position data at the first line
// of its key; with check, only where the line holds the first line (or, for
// a supplement without lines, where the line is blank).
POSDATA TE2POSDATA(const POSDATA& data, const std::string& kind, const std::string& key, const std::string& prefix,
                   const common::StringArray& lines, bool check = false);
// Appends the supplements of one text of the position data to the list:
// textElement 4 (short text, kind "KT", keys in element 3) or 6 (long text,
// kind "LT", keys in element 5).
bool POSDATA2TE(const POSDATA& data, int textElement, const std::string& kind, TEXTSUPPLEMENTS& list, int keyElement);
// The memo text of a supplement list (lines of 60 characters with CR LF).
std::string TE2MEMO(const TEXTSUPPLEMENTS& list);
// Writes the list's memo into the field of the current record.
bool TE2DBF(app::OXDBSERVER& db, const TEXTSUPPLEMENTS& list, const std::string& field);
// The supplement list of a memo; a block without its end line ends the memo
// and is kept.
TEXTSUPPLEMENTS DBF2TE(const std::string& memo);
// The position data of the current record of a position table.
POSDATA DBF2POSDATA(app::OXDBSERVER& db);
// The array filled up with the value to the count; a longer one stays.
common::StringArray ADJUSTARRAYLINECOUNT(common::StringArray lines, std::size_t count, const std::string& fill);

}  // namespace tamo::tender
