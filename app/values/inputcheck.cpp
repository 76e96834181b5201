#include "app/values/inputcheck.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "common/numtext.h"
#include "common/strings.h"

namespace tamo::app {

namespace {

bool checkIsDigit(char c) { return c >= '0' && c <= '9'; }

// Reading through the picture "999,999,999.999999".
double checkValThroughPicture(std::string_view text, char dec) {
    const bool negative = text.find('-') != std::string_view::npos;
    const auto decPos = text.find(dec);
    const std::string_view left = text.substr(0, decPos == std::string_view::npos ? text.size() : decPos);
    std::string intDigits;
    int k = 0;
    for (std::size_t i = left.size(); i-- > 0;) {
        ++k;
        if (k > 11) break;
        if (k == 4 || k == 8) continue;  // grouping positions skip whatever stands there
        if (checkIsDigit(left[i])) intDigits.insert(intDigits.begin(), left[i]);
    }
    std::string number = intDigits.empty() ? "0" : intDigits;
    if (decPos != std::string_view::npos) {
        std::string fraction;
        for (char c : text.substr(decPos + 1))
            if (checkIsDigit(c)) fraction += c;
        if (!fraction.empty()) number += "." + fraction;
    }
    double v = 0;
    std::from_chars(number.data(), number.data() + number.size(), v);
    return negative ? -v : v;
}

}  // namespace

double textToNumber(std::string_view text) {
    const char dec = num::decimalSeparator();
    if (dec == '.') return num::val(text);
    // Same reading with another separator: hand num::val the text with "." in its place.
    std::string copy(text);
    for (char& c : copy) {
        if (c == '.')
            c = '\x01';
        else if (c == dec)
            c = '.';
    }
    return num::val(copy);
}

bool IS_THIS_STRING_A_DATE(std::string_view text) {
    for (std::size_t i = 0; i < 8; ++i) {
        if (i >= text.size()) return false;
        const char c = text[i];
        if (i == 2 || i == 5) {
            if (c != '.') return false;
        } else if (!checkIsDigit(c) && c != ' ') {
            return false;
        }
    }
    return true;
}

double OXVAL(std::string_view text) {
    const char thou = num::thousandsSeparator();
    if (thou != 0 && text.find(thou) != std::string_view::npos)
        return checkValThroughPicture(text, num::decimalSeparator());
    return textToNumber(text);
}

std::string OXSTR(double number, int decimals) {
    const double rounded = common::OYROUND(number, decimals);
    return common::trimSpaces(num::toText(rounded, decimals >= 1 ? decimals : 0));
}

std::string OXSTRNOROUND(double number, int decimals) {
    if (num::thousandsSeparator() != 0) {
        if (decimals < 1) return common::trimSpaces(num::toText(number, 0));
        std::string text = common::trimSpaces(num::toText(number, 10));
        const auto sep = text.find(num::decimalSeparator());
        if (sep != std::string::npos && text.size() > sep + 1 + static_cast<std::size_t>(decimals))
            text.resize(sep + 1 + static_cast<std::size_t>(decimals));
        return text;
    }
    if (decimals >= 1) return common::trimSpaces(num::toText(number, decimals));
    std::string text = OYINIFILE::numberText(number);
    for (char& c : text)
        if (c == '.') c = num::decimalSeparator();
    return text;
}

bool CHECK_REAL_INPUT(std::string_view textIn, double minimum, double maximum, bool emptyAllowed, bool imperial) {
    const std::string text = common::trimSpaces(textIn);
    if (!emptyAllowed && text.empty()) return false;
    double value = 0;
    if (imperial && isUsEdition()) {
        value = app::usUnits().CVIMP2DEC(text);
        if (app::usUnits()._XSIRC != 0) return false;
    } else {
        if (!IS_THIS_STRING_A_REAL(text)) return false;
        value = OXVAL(text);
    }
    return minimum <= value && value <= maximum;
}

bool CHECK_INTEGER_INPUT(std::string_view textIn, int minimum, int maximum, bool emptyAllowed) {
    const std::string text = common::trimSpaces(textIn);
    if (!emptyAllowed && text.empty()) return false;
    if (!IS_THIS_STRING_AN_INTEGER(text)) return false;
    const double v = std::fabs(OXVAL(text));
    if (!std::isfinite(v) || v > static_cast<double>(INT_MAX)) return false;
    const int value = static_cast<int>(v);
    return value >= minimum && value <= maximum;
}

std::string MAKEVALIDFILENAME(std::string_view text, bool replaceMinus) {
    std::string out(text);
    for (char& c : out) {
        switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|': c = '_'; break;
        case '-':
            if (replaceMinus) c = '_';
            break;
        default: break;
        }
    }
    return out;
}

}  // namespace tamo::app
