#include "app/values/numbercheck.h"

#include "common/numtext.h"

namespace tamo::app {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The shape walk shared by the real and the integer test.
bool checkShape(std::string_view text, bool allowDecimal) {
    const char dec = num::decimalSeparator();
    const char thou = num::thousandsSeparator();
    std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    int decimals = 0;
    int groups = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isAsciiDigit(c)) continue;
        if (allowDecimal && c == dec) {
            if (++decimals > 1) return false;
            continue;
        }
        if (thou == 0 || c != thou) return false;
        if (++groups > 1) return false;
    }
    return true;
}

}  // namespace

bool IS_THIS_STRING_A_REAL(std::string_view text) { return checkShape(text, true); }
bool IS_THIS_STRING_AN_INTEGER(std::string_view text) { return checkShape(text, false); }
bool IS_THIS_STRING_NUMERIC(std::string_view text) {
    return IS_THIS_STRING_AN_INTEGER(text) || IS_THIS_STRING_A_REAL(text);
}

}  // namespace tamo::app
