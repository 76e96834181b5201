/*
 * Analyses a mask such as "1122PPPPI" into the widths of title levels, position and index, and
 * uses them to convert ordering numbers between the dotted form "1.2.30" and a fixed-width
 * internal form. INIT has to come first: it reads the project's length limit, lets ANALYZEOZMASKE
 * measure the runs and FORMATOZMASKE write the mask anew, and reports failure as -1 in _XSIRC. The
 * other methods then cut or build text by offset, in the order title, position, index. Conversions
 * from typed text refuse bad input with an empty string. The leading-zero display setting is one
 * value shared by all masks.
 */
#include "classification/ozmaske.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"

namespace tamo::classification {

namespace {

// 0 unknown, 1 off, 2 on.
std::atomic<int> gLead0{0};

// Full OZs are filled with blanks or cut to this length. Titles are not, since their length tells
// their level.
constexpr std::size_t kOzLength = 20;

std::string removeBlanks(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    return s;
}

// "1..2" gives "1", "" and "2", and an empty text gives one empty part. The result therefore has
// at least one element, which ANALYZEKEYBOARDINPUT relies on when it takes parts[0].
std::vector<std::string> splitKeepEmpty(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find(sep, start);
        if (pos == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

// The numeric value of an OZ part (leading digits; blanks and text read as 0).
// A mask holds no part beyond 18 digits; a longer typed part saturates
// instead of leaving the range of the conversion.
long long partValue(std::string_view text) {
    const double v = num::val(text);
    constexpr double kLimit = 9.2e18;
    // The negated comparison also catches NaN, which v != v then turns into 0. Casting NaN or a
    // value outside the range of long long would be undefined behaviour.
    if (!(v > -kLimit)) return v != v ? 0 : -static_cast<long long>(kLimit);
    if (!(v < kLimit)) return static_cast<long long>(kLimit);
    return static_cast<long long>(v);
}

std::string zeroPadded(long long value, int width) { return common::LEAD0(value, width); }

// Pads but does not cut: 7 at width 3 becomes two blanks and "7", while 1234 at width 3 stays
// "1234".
std::string rightAligned(long long value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// substr throws when the start lies beyond the end; this returns an empty string instead, so short
// OZs can be cut at offsets they do not reach.
std::string safeSub(std::string_view text, std::size_t start, std::size_t length = std::string_view::npos) {
    if (start >= text.size()) return {};
    return std::string(text.substr(start, length));
}

std::string fitted(std::string text, std::size_t length) {
    if (text.size() > length)
        text.resize(length);
    else
        text.append(length - text.size(), ' ');
    return text;
}

// Width 2 gives 99 and width 0 gives 0. Stopping at 18 digits keeps the value within long long.
long long allNines(int width) {
    long long v = 0;
    for (int i = 0; i < width && i < 18; ++i) v = v * 10 + 9;
    return v;
}

}  // namespace

// The setting is read on first use and then kept, so a later change shows up only after
// resetOzLead0 or setOzLead0.
bool ozLead0() {
    int state = gLead0.load();
    if (state == 0) {
        state = app::GETOZLEAD0() ? 2 : 1;
        gLead0.store(state);
    }
    return state == 2;
}

void setOzLead0(bool on) { gLead0.store(on ? 2 : 1); }
void resetOzLead0() { gLead0.store(0); }

// During base construction a virtual call reaches OZMASKE's own ANALYZEOZMASKE, not an override. A
// derived class that wants its own analysis has to start it from its own constructor.
OZMASKE::OZMASKE(std::string_view maskText) { INIT(maskText); }

OZMASKE::OZMASKE(const std::vector<std::string>& dottedOzs) {
    // The length limit must be known before the mask is derived, because the padding in
    // GETOZMASKEFROMOZS fills up to it. If no mask can be derived, INIT gets an empty text and
    // sets _XSIRC to -1.
    readMaximumLength();
    INIT(GETOZMASKEFROMOZS(dottedOzs, true));
}

// The limit is 9 unless an open project's KX.INI gives another one.
void OZMASKE::readMaximumLength() {
    maxLength_ = 9;
    if (app::noProjectOpen()) return;
    const std::string file = app::currentProjectDirectory() + "/KX.INI";
    app::OYINIFILE ini(file);
    maxLength_ = static_cast<std::int16_t>(ini.GETINTVALUE("DATABASE", "OZLENGTH", 9));
}

void OZMASKE::INIT(std::string_view maskText) {
    readMaximumLength();
    mask_ = common::upperAscii(common::trimSpaces(maskText));
    _XSIRC = 0;
    _XCERRMSG.clear();
    if (!ANALYZEOZMASKE()) {
        _XSIRC = -1;
        return;
    }
    // A mask that is too long fails here after its widths have been stored, so callers must go by
    // _XSIRC and not by the widths.
    if (!FORMATOZMASKE()) _XSIRC = -1;
}

// Returns 0 for a level the mask does not have, so sums over widths need no range check.
int OZMASKE::levelWidth(int level) const {
    if (level < 1 || level > static_cast<int>(analysed_.levels.size())) return 0;
    return analysed_.levels[static_cast<std::size_t>(level - 1)];
}

// Measures the unbroken run that starts at the first occurrence of part; in "1122PPPPI" the part
// "P" gives 4. A part that is absent also returns true and records nothing, so false means too
// long. Slot 1 appends to the levels, hence levels must be checked in ascending order.
bool OZMASKE::CHECKOZMASKEPART(std::string_view part, int slot) {
    if (part.empty()) return true;
    std::size_t pos = mask_.find(part);
    if (pos == std::string::npos) return true;
    int width = 1;
    pos += part.size();
    // Steps by the length of the part, so a part of more than one character is counted correctly
    // too.
    while (pos + part.size() <= mask_.size() && std::string_view(mask_).substr(pos, part.size()) == part) {
        ++width;
        pos += part.size();
    }
    if (width > kMaxPartDigits) {
        _XCERRMSG = kPartTooLong;
        return false;
    }
    if (slot == 1)
        analysed_.levels.push_back(width);
    else if (slot == 2)
        analysed_.position = width;
    else
        analysed_.index = width;
    return true;
}

// Needs a position and at least one level; the index is optional. "1122PPPPI" yields levels 2 and
// 2, position 4 and index 1, so levelCount_ is 2, partCount_ 4 and titleSize_ 4.
bool OZMASKE::ANALYZEOZMASKE() {
    analysed_ = Analysed{};
    bool fits = CHECKOZMASKEPART("P", 2);
    if (fits && analysed_.position == 0) return false;
    // Once a part is refused, the && skips the remaining checks, and the message set for it stays.
    for (const char* digit : {"1", "2", "3", "4"}) fits = fits && CHECKOZMASKEPART(digit, 1);
    fits = fits && CHECKOZMASKEPART("I", 3);
    if (!fits) {
        // A refused part leaves nothing to convert with.
        analysed_ = Analysed{};
        levelCount_ = partCount_ = titleSize_ = 0;
        return false;
    }
    levelCount_ = static_cast<std::int16_t>(analysed_.levels.size());
    if (levelCount_ == 0) return false;
    partCount_ = static_cast<std::int16_t>(levelCount_ + 1 + (analysed_.index != 0 ? 1 : 0));
    titleSize_ = 0;
    for (int w : analysed_.levels) titleSize_ = static_cast<std::int16_t>(titleSize_ + w);
    return true;
}

// Writes the mask in its standard order and numbers the levels without gaps: "1133PPPP" becomes
// "1122PPPP". The length is tested before mask_ is assigned, so a refused mask keeps its text.
bool OZMASKE::FORMATOZMASKE() {
    std::string text;
    for (std::size_t i = 0; i < analysed_.levels.size(); ++i)
        text.append(static_cast<std::size_t>(analysed_.levels[i]), static_cast<char>(48 + i + 1));
    text.append(static_cast<std::size_t>(analysed_.position), 'P');
    text.append(static_cast<std::size_t>(analysed_.index), 'I');
    if (static_cast<int>(text.size()) > maxLength_) return false;
    mask_ = text;
    return true;
}

// Derives a mask from sample OZs by taking the widest text in each dotted column. From "1.2.30"
// and "10.3.5" come the widths 2, 1 and 2 and the text "334PP". Padding with a limit of 9 makes it
// "3344PPPPI", which INIT renumbers to "1122PPPPI". An empty result means that the samples fit no
// mask.
std::string OZMASKE::GETOZMASKEFROMOZS(const std::vector<std::string>& dottedOzs, bool pad) const {
    int maxima[6] = {0, 0, 0, 0, 0, 0};
    int indexColumn = -1;
    for (const auto& oz : dottedOzs) {
        const auto parts = splitKeepEmpty(oz, '.');
        if (parts.size() > 6) return {};
        for (std::size_t j = 0; j < parts.size(); ++j) {
            maxima[j] = std::max(maxima[j], static_cast<int>(parts[j].size()));
            if (!app::IS_THIS_STRING_AN_INTEGER(common::trimSpaces(parts[j]))) {
                // A column with non-numeric text is taken as the index. There can be one such
                // column, and it must be the last one in use, which is checked after the loop.
                if (indexColumn >= 0 && indexColumn != static_cast<int>(j)) return {};
                indexColumn = static_cast<int>(j);
            }
        }
    }
    int last = -1;
    for (int j = 0; j < 6; ++j)
        if (maxima[j] > 0) last = j;
    if (indexColumn >= 0 && indexColumn != last) return {};
    if (last < 0) return {};
    if (indexColumn < 0) last = std::min(last, 4);

    std::vector<char> kinds;
    if (indexColumn >= 0) kinds.push_back('I');
    for (char k : {'P', '4', '3', '2', '1'}) kinds.push_back(k);
    std::string columns[6];
    // Letters are dealt out from the right, because the last column is the index or the position
    // and the number of levels before it varies.
    for (int j = last, k = 0; j >= 0 && k < static_cast<int>(kinds.size()); --j, ++k)
        columns[j] = std::string(static_cast<std::size_t>(maxima[j]), kinds[static_cast<std::size_t>(k)]);
    std::string text;
    for (int j = 0; j <= last; ++j) text += columns[j];

    if (pad) {
        // Widens a run to the wanted width if the whole increase fits the limit, and otherwise
        // leaves it alone. The order of the calls sets the priority: position first, then the
        // deepest level, and the index takes a place that is left over.
        auto lengthen = [&](char c, int to) {
            const std::size_t first = text.find(c);
            if (first == std::string::npos) return;
            std::size_t end = first;
            while (end < text.size() && text[end] == c) ++end;
            const int run = static_cast<int>(end - first);
            if (run >= to) return;
            if (static_cast<int>(text.size()) + (to - run) > maxLength_) return;
            text.insert(end, static_cast<std::size_t>(to - run), c);
        };
        lengthen('P', 4);
        lengthen('4', 2);
        lengthen('3', 2);
        if (indexColumn < 0 && static_cast<int>(text.size()) + 1 <= maxLength_) text += 'I';
    }
    return text;
}

// With "1122PPPPI", "1.2.30" becomes "01020030" followed by 12 blanks. A zero level is stored as
// blanks unless keepZeroLevels is set, so "1.0.30" starts with "01  0030".
std::string OZMASKE::OZEXTERN2INTERN(std::string_view dotted, bool keepZeroLevels) const {
    const auto parts = splitKeepEmpty(removeBlanks(dotted), '.');
    const int count = static_cast<int>(parts.size());
    // The index may be left out when typing, so one part fewer is accepted as well.
    if (HASINDEX()) {
        if (count != partCount_ && count != partCount_ - 1) return {};
    } else if (count != partCount_) {
        return {};
    }
    // A part wider than its place in the mask would be cut into another
    // number: refused (empty) like a wrong count of parts.
    const auto tooWide = [](std::string_view text, long long value, int width) {
        // Leading zeros do not count: "0030" needs two places and "000" one. Taking the larger of
        // the digit run and the printed value also covers a minus sign and saturated numbers.
        std::size_t at = std::min(text.find_first_not_of('0'), text.size()), digits = 0;
        while (at + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[at + digits]))) ++digits;
        return static_cast<int>(std::max(digits, std::to_string(value).size())) > width;
    };
    std::string result;
    std::size_t p = 0;
    for (int level = 1; level <= levelCount_; ++level, ++p) {
        const long long v = partValue(parts[p]);
        const int w = levelWidth(level);
        if (tooWide(parts[p], v, w)) return {};
        if (v != 0 || keepZeroLevels)
            result += zeroPadded(v, w);
        else
            result.append(static_cast<std::size_t>(w), ' ');
    }
    const long long position = partValue(parts[p]);
    if (tooWide(parts[p], position, analysed_.position)) return {};
    result += zeroPadded(position, analysed_.position);
    ++p;
    if (HASINDEX() && count == partCount_) {
        // The index is text and is copied as typed, without zero padding.
        if (static_cast<int>(parts[p].size()) > analysed_.index) return {};
        result += parts[p];
    }
    return fitted(result, kOzLength);
}

// The reverse of OZEXTERN2INTERN: "01020030" becomes " 1. 2.  30", or "01.02.0030" with leading
// zeros switched on. A level stored as blanks is shown as 0.
std::string OZMASKE::OZINTERN2EXTERN(std::string_view oz) const {
    std::string result;
    std::size_t start = 0;
    for (int level = 1; level <= levelCount_ && start < oz.size(); ++level) {
        const int w = levelWidth(level);
        result += rightAligned(partValue(safeSub(oz, start, static_cast<std::size_t>(w))), w) + ".";
        start += static_cast<std::size_t>(w);
    }
    result += rightAligned(partValue(safeSub(oz, start, static_cast<std::size_t>(analysed_.position))),
                           analysed_.position);
    const std::string index = EXTRACTINDEXFROMOZ(oz);
    if (!index.empty()) result += "." + index;
    if (ozLead0()) std::replace(result.begin(), result.end(), ' ', '0');
    return result;
}

// Accepts fewer levels than the mask has and returns the title unpadded. Empty parts are ignored
// and zeros at the end are dropped, so "1.0" gives "01", but a zero before a used level, as in
// "0.2", is refused.
std::string OZMASKE::TITELOZEXTERN2INTERN(std::string_view dotted) const {
    const std::string text = removeBlanks(dotted);
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return {};
    std::vector<std::string> parts;
    for (auto& part : splitKeepEmpty(text, '.'))
        if (!part.empty()) parts.push_back(part);
    if (parts.empty() || static_cast<int>(parts.size()) > levelCount_) return {};
    while (!parts.empty() && partValue(parts.back()) == 0) parts.pop_back();
    if (parts.empty()) return {};
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int w = levelWidth(static_cast<int>(i) + 1);
        if (partValue(parts[i]) == 0) return {};
        // The typed length counts here, leading zeros included: "001" is refused for a level of
        // width 2.
        if (static_cast<int>(parts[i].size()) > w) return {};
        result += zeroPadded(partValue(parts[i]), w);
    }
    return result;
}

std::string OZMASKE::TITELOZINTERN2EXTERN(std::string_view oz) const {
    std::string result;
    std::size_t start = 0;
    for (int level = 1; level <= levelCount_ && start < oz.size(); ++level) {
        const int w = levelWidth(level);
        if (!result.empty()) result += ".";
        result += rightAligned(partValue(safeSub(oz, start, static_cast<std::size_t>(w))), w);
        start += static_cast<std::size_t>(w);
    }
    if (ozLead0()) std::replace(result.begin(), result.end(), ' ', '0');
    return result;
}

// An OZ starting with "V" has a two-character title whatever the mask says. Otherwise blank levels
// at the end are trimmed, so "01  0030" gives "01", whose length again tells its level.
std::string OZMASKE::EXTRACTTITELFROMOZ(std::string_view oz) const {
    if (ISVROZ(oz)) return safeSub(oz, 0, 2);
    return common::rtrimSpaces(safeSub(oz, 0, static_cast<std::size_t>(titleSize_)));
}

std::string OZMASKE::EXTRACTOZ1FROMOZ(std::string_view oz) const {
    if (titleSize_ == 0) return {};
    if (ISVROZ(oz)) return safeSub(oz, 0, 2);
    return common::rtrimSpaces(safeSub(oz, 0, static_cast<std::size_t>(levelWidth(1))));
}

std::string OZMASKE::EXTRACTPOSFROMOZ(std::string_view oz) const {
    // Position and index follow the title directly, so after a "V" title they start at offset 2
    // instead of titleSize_.
    const std::size_t start = ISVROZ(oz) ? 2 : static_cast<std::size_t>(titleSize_);
    return safeSub(oz, start, static_cast<std::size_t>(analysed_.position));
}

std::string OZMASKE::EXTRACTINDEXFROMOZ(std::string_view oz) const {
    if (analysed_.index == 0) return {};
    const std::size_t start = (ISVROZ(oz) ? 2 : static_cast<std::size_t>(titleSize_)) +
                              static_cast<std::size_t>(analysed_.position);
    return common::trimSpaces(safeSub(oz, start, static_cast<std::size_t>(analysed_.index)));
}

std::string OZMASKE::POSOZINTERN2EXTERN(std::string_view digits) { return std::to_string(partValue(digits)); }

std::string OZMASKE::INDEXOZINTERN2EXTERN(std::string_view index) { return common::trimSpaces(index); }

bool OZMASKE::ISVROZ(std::string_view oz) { return !oz.empty() && oz.front() == 'V'; }

// Adds lbub when it is not blank and upos when it is not zero: "01020030" with "LB 01" and "2" is
// shown as " 1. 2.  30, LB 01, 002".
std::string OZMASKE::OZINTERN2DSP(std::string_view oz, std::string_view lbub, std::string_view upos) const {
    std::string text = OZINTERN2EXTERN(oz);
    if (!common::isEmptyText(lbub)) text += ", " + std::string(lbub);
    const long long sub = partValue(upos);
    if (sub != 0) text += ", " + zeroPadded(sub, 3);
    return text;
}

std::string OZMASKE::OZINTERN2DSP(const OZPOSITIONKEY& r) const { return OZINTERN2DSP(r.OZ, r.LB_UB, r.UPOS); }

std::string OZMASKE::OZINTERN2PRINT(std::string_view oz, std::string_view lbub, std::string_view upos,
                                    std::string_view posart1, std::string_view posart2) const {
    std::string text = OZINTERN2DSP(oz, lbub, upos);
    const std::string marker = BUILDPOSART(posart1, posart2);
    if (!marker.empty()) text += " " + marker;
    return text;
}

std::string OZMASKE::OZINTERN2PRINT(const OZPOSITIONKEY& r) const {
    return OZINTERN2PRINT(r.OZ, r.LB_UB, r.UPOS, r.POSART1, r.POSART2);
}

std::string OZMASKE::OZINTERN2PRINTNOPOSART(std::string_view oz, std::string_view lbub, std::string_view upos) const {
    return OZINTERN2DSP(oz, lbub, upos);
}

std::string OZMASKE::OZINTERN2PRINTNOPOSART(const OZPOSITIONKEY& r) const { return OZINTERN2DSP(r); }

// "N" counts as blank: "N" and "E" give "[E]", while two "N" give an empty text and no brackets.
std::string OZMASKE::BUILDPOSART(std::string_view posart1, std::string_view posart2) {
    std::string text = std::string(posart1) + std::string(posart2);
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == 'N') c = ' ';
    }
    if (common::isEmptyText(text)) return {};
    return "[" + common::trimSpaces(text) + "]";
}

std::string OZMASKE::BUILDPOSART(const OZPOSITIONKEY& r) { return BUILDPOSART(r.POSART1, r.POSART2); }

// Joins the parts with "-", the separator ANALYZEKEYBOARDINPUT splits at. Blanks in the dotted
// part do no harm there, because OZEXTERN2INTERN removes them.
std::string OZMASKE::BUILDKEYBOARDSTRING(std::string_view oz, std::string_view lbub, std::string_view upos) const {
    return OZINTERN2EXTERN(oz) + "-" + std::string(lbub) + "-" + std::string(upos);
}

// Splits input such as "1.2.30-5-7" into the OZ, "UB 05" and "007", and leaves them in the _XCKI_
// members. The defaults are set first so that nothing from an earlier input remains. Success
// depends on the OZ alone once the number of parts is accepted.
bool OZMASKE::ANALYZEKEYBOARDINPUT(std::string_view text) {
    _XCKI_LBUB = "     ";
    _XCKI_UPOS = "000";
    const auto parts = splitKeepEmpty(text, '-');
    if (parts.size() > 4) return false;
    if (parts.size() == 3) _XCKI_UPOS = zeroPadded(partValue(parts[2]), 3);
    if (parts.size() >= 2) {
        const std::string code = common::trimSpaces(parts[1]);
        if (code.empty())
            _XCKI_LBUB = "     ";
        else if (code == "0")
            _XCKI_LBUB = "LB 00";
        else if (code.rfind("LB", 0) == 0 || code.rfind("UB", 0) == 0)
            _XCKI_LBUB = code;
        else
            _XCKI_LBUB = "UB " + zeroPadded(partValue(code), 2);
    }
    _XCKI_OZ = OZEXTERN2INTERN(parts[0]);
    return !_XCKI_OZ.empty();
}

// Levels 3 and 7 give "07" under the one-level mask "11PPPPI" and "0307" under other masks.
std::string OZMASKE::TITELOZOLD2NEW(long long level1, long long level2) const {
    if (mask_ == "11PPPPI") return zeroPadded(level2, 2);
    return zeroPadded(level1, 2) + zeroPadded(level2, 2);
}

std::string OZMASKE::OZOLD2NEW(long long level1, long long level2, long long position, std::string_view index) const {
    return TITELOZOLD2NEW(level1, level2) + zeroPadded(position, 4) + std::string(index);
}

// Finds the level from the length alone: with widths 2 and 2, length 2 is level 1, length 4 is
// level 2, and other lengths give 0. Pass a bare title, not an OZ padded to full length.
int OZMASKE::THISTITELSTUFIG(std::string_view oz) const {
    int sum = 0;
    for (int level = 1; level <= levelCount_; ++level) {
        sum += levelWidth(level);
        if (sum == static_cast<int>(oz.size())) return level;
    }
    return 0;
}

std::string OZMASKE::GETTITELOZPARTS(std::string_view oz, int fromLevel, int toLevel) const {
    // One level beyond the last is allowed: no widths are then summed and the rest of the OZ is
    // returned, so "01020030" from level 3 gives "0030".
    if (fromLevel < 1 || fromLevel > levelCount_ + 1) return {};
    int start = 0;
    for (int level = 1; level < fromLevel; ++level) start += levelWidth(level);
    int length = 0;
    for (int level = fromLevel; level <= std::min(toLevel, static_cast<int>(levelCount_)); ++level)
        length += levelWidth(level);
    if (length > 0) return safeSub(oz, static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    return safeSub(oz, static_cast<std::size_t>(start));
}

// "0102" becomes "01"; a first-level title has no parent and gives an empty string.
std::string OZMASKE::DECREASETITELLEVEL(std::string_view oz) const {
    const int level = THISTITELSTUFIG(oz);
    if (level <= 1) return {};
    int length = 0;
    for (int l = 1; l < level; ++l) length += levelWidth(l);
    return std::string(oz.substr(0, static_cast<std::size_t>(length)));
}

std::string OZMASKE::INCREASETITEL(std::string_view oz, long long step) const {
    const int level = THISTITELSTUFIG(oz);
    if (level == 0) return {};
    return INCREASETITELLEVEL(oz, level, step);
}

std::string OZMASKE::INCREASETITELLEVEL(std::string_view oz, int level, long long step) const {
    if (level < 1 || level > levelCount_) return {};
    const long long next = partValue(GETTITELOZPARTS(oz, level, level)) + step;
    // There is no carry into the level above: with width 2, "0109" plus 1 gives "0110", but "0199"
    // plus 1 gives an empty string. A negative step stops at 1.
    if (next > GETMAXTITELLEVELVAL(level) || next < 1) return {};
    return SETTITELLEVELVAL(oz, level, next);
}

std::string OZMASKE::SETTITELLEVELVAL(std::string_view oz, int level, long long value) const {
    std::string result(oz);
    std::size_t start = 0;
    for (int l = 1; l < level; ++l) start += static_cast<std::size_t>(levelWidth(l));
    const std::string padded = zeroPadded(value, levelWidth(level));
    // replace throws if start lies beyond the end, so a short title is first filled with blanks.
    // For "01", level 2 and value 5 the start equals the length, and the digits are appended to
    // give "0105".
    if (result.size() < start) result.append(start - result.size(), ' ');
    result.replace(start, std::min(padded.size(), result.size() - start), padded);
    return result;
}

long long OZMASKE::GETMAXTITELLEVELVAL(int level) const { return allNines(levelWidth(level)); }

std::string OZMASKE::GETMINTITELLEVEL(int level) const { return zeroPadded(1, levelWidth(level)); }

std::string OZMASKE::FORMATOZPART(long long number, int level) const { return zeroPadded(number, levelWidth(level)); }

// Builds the full internal form: title "01", position 30 and index "A" under "1122PPPPI" give "01
// 0030A" plus 11 blanks. "V1" and "V2" stay two characters long, which is where the extract
// methods expect the position to begin.
std::string OZMASKE::BUILDOZ(std::string_view title, long long position, std::string_view index) const {
    std::string result;
    const std::string trimmedTitle = common::trimSpaces(title);
    if (trimmedTitle == "V1" || trimmedTitle == "V2")
        result = trimmedTitle;
    else
        result = fitted(std::string(title), static_cast<std::size_t>(titleSize_));
    result += zeroPadded(position, analysed_.position);
    if (HASINDEX()) result += common::trimSpaces(index).substr(0, static_cast<std::size_t>(analysed_.index));
    return fitted(result, kOzLength);
}

// Returns 0 when the sum exceeds the highest position, for example 9999 + 1 with four digits, so
// callers must treat 0 as no free number.
long long OZMASKE::INCREASEPOS(long long position, long long step) const {
    const long long sum = position + step;
    return sum > GETMAXPOSVAL() ? 0 : sum;
}

long long OZMASKE::GETMAXPOSVAL() const { return allNines(analysed_.position); }

std::string OZMASKREFUSAL(const std::string& mask, const std::string& projectMask) {
    std::string text = app::_T("Ungültige OZ-Maske: ", "MBOX") + mask;
    if (!projectMask.empty())
        text += ",\r\n" + app::_T("definierte OZ-Maske für dieses Projekt: ", "MBOX") + projectMask;
    return text;
}

}  // namespace tamo::classification
