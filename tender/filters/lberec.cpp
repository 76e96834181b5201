/*
 * Takes one line of an LB-E file apart into the fields of LBEREC, by columns counted in
 * characters. READFROMSTRING reads the record kind first, because it decides which columns hold
 * text, quantity or prices, and then has TRANSFORMTEXT expand the placeholders in the text.
 */
#include "tender/filters/lberec.h"

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"

namespace tamo::tender::filters {

namespace {

// Characters from..from+count-1 (counted from 1) of a UTF-8 line, as far as
// the line reaches.
std::string lbeColumns(std::string_view line, std::size_t from, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t skipped = 1; skipped < from && pos < line.size(); ++skipped) (void)cp::utf8Next(line, pos);
    if (pos >= line.size()) return {};
    return cp::utf8Left(line.substr(pos), count);
}

// Integer columns, a decimal point and two decimal columns read as a number.
double lbeNumber(std::string_view line, std::size_t from, std::size_t integerWidth) {
    // The columns hold no decimal point: "0000000012" followed by "50" reads as 12.50.
    return num::val(lbeColumns(line, from, integerWidth) + "." + lbeColumns(line, from + integerWidth, 2));
}

}  // namespace

void LBEREC::INIT() {
    _XSIRC = 0;
    _XCSATZART.clear();
    _XCCODE.clear();
    _XCTEXT.clear();
    _XCEINHEIT.clear();
    _XFMENGE = _XFEP = _XFEP1 = _XFEP2 = _XFEP3 = 0;
    _XCEPS.clear();
}

// Leaves the numbers and _XCEPS alone: they keep what an earlier line put there until a record
// that carries them is read or INIT is called.
void LBEREC::RESET() {
    _XCSATZART.clear();
    _XCCODE.clear();
    _XCTEXT.clear();
    _XCEINHEIT.clear();
}

bool LBEREC::READFROMSTRING(std::string_view line, bool withMainGroups) {
    RESET();
    _XCSATZART = lbeColumns(line, 13, 1);
    if (_XCSATZART == KSATZARTAUSSCHREIBER) {
        _XCEPS = lbeColumns(line, 79, 1);
        return true;
    }
    // Both cuts end at column 11; main groups only add columns 3 and 4 in front.
    _XCCODE = common::trimSpaces(withMainGroups ? lbeColumns(line, 3, 9) : lbeColumns(line, 5, 7));
    if (_XCSATZART == KSATZARTPOSITIONSPREIS) {
        _XFEP1 = lbeNumber(line, 20, 10);
        _XFEP2 = lbeNumber(line, 32, 10);
        _XFEP3 = lbeNumber(line, 44, 10);
        _XFEP = lbeNumber(line, 56, 10);
    } else {
        _XCTEXT = common::rtrimSpaces(lbeColumns(line, 20, 43));
        _XCEINHEIT = common::trimSpaces(lbeColumns(line, 74, 2));
        _XFMENGE = lbeNumber(line, 63, 9);
    }
    TRANSFORMTEXT();
    return true;
}

void LBEREC::TRANSFORMTEXT() {
    for (std::size_t at = _XCTEXT.find('&'); at != std::string::npos; at = _XCTEXT.find('&')) {
        // Counted in characters: the placeholder is four of them.
        std::size_t end = at;
        bool dots = false;
        for (int n = 0; n < 4 && end < _XCTEXT.size(); ++n) {
            if (n == 3) dots = _XCTEXT[end] == '2';
            (void)cp::utf8Next(_XCTEXT, end);
        }
        // The replacement holds no '&', so the loop ends. "&ab2" becomes "......", while "&ab1" or
        // a placeholder cut off by the text's end becomes "______".
        _XCTEXT.replace(at, end - at, dots ? "......" : "______");
    }
}

}  // namespace tamo::tender::filters
