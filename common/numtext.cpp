#include "common/numtext.h"
#include <algorithm>

#include <atomic>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <fmt/format.h>

namespace tamo::num {
namespace {

std::atomic<char> gDecimalSeparator{'.'};
std::atomic<char> gThousandsSeparator{0};

// Fixed-point text with "." and no grouping, independent of any locale.
std::string numPlainFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    double r = roundHalfAway(value, decimals);
    if (r == 0) r = 0;  // no "-0"
    if (!std::isfinite(r)) return std::string();
    return fmt::format("{:.{}f}", r, decimals);
}

std::string numFitWidth(std::string text, int width) {
    if (width <= 0) return text;
    const auto w = static_cast<std::size_t>(width);
    if (text.empty() || text.size() > w) return std::string(w, '*');
    return std::string(w - text.size(), ' ') + text;
}

}  // namespace

void setSeparators(char decimal, char thousands) {
    gDecimalSeparator = decimal ? decimal : '.';
    gThousandsSeparator = thousands;
}

char decimalSeparator() { return gDecimalSeparator; }
char thousandsSeparator() { return gThousandsSeparator; }

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double p = std::pow(10.0, decimals);
    double scaled = value * p;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e17) return value;
    // A value a few units in the last place short of a half counts as the
    // half, so that 2.675 (stored as 2.67499999...) rounds up as the written
    // number says. The tolerance is capped: for large values it would
    // otherwise reach whole hundredths and move numbers that are no half.
    const double a = std::fabs(scaled);
    const double tolerance = std::min(a * 0x1p-44, 1e-6);
    const double whole = std::floor(a);
    const double rounded = (a - whole) >= 0.5 - tolerance ? whole + 1 : whole;
    return std::copysign(rounded, scaled) / p;
}

std::string toText(double value, int width, int decimals) {
    std::string plain = numPlainFixed(value, decimals);
    if (plain.empty()) return numFitWidth(plain, width);
    const char dec = gDecimalSeparator;
    const char thou = gThousandsSeparator;
    std::string out;
    std::size_t start = 0;
    if (plain[0] == '-') {
        out += '-';
        start = 1;
    }
    std::size_t dot = plain.find('.');
    if (dot == std::string::npos) dot = plain.size();
    const std::size_t intLen = dot - start;
    for (std::size_t i = start; i < dot; ++i) {
        out += plain[i];
        const std::size_t left = dot - i - 1;
        if (thou && left > 0 && left % 3 == 0 && intLen > 3) out += thou;
    }
    if (dot < plain.size()) {
        out += dec;
        out.append(plain, dot + 1, std::string::npos);
    }
    return numFitWidth(std::move(out), width);
}

std::string toText(double value, int decimals) { return toText(value, 0, decimals); }

std::string shortestText(double value) {
    if (value == 0.0 || !std::isfinite(value)) return "0";
    // Fixed text of any finite double fits: at most 309 digits before the point.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

std::string str(double value, int width, int decimals) { return numFitWidth(numPlainFixed(value, decimals), width); }

double val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Up to 15 digits the whole digits fit a double exactly, and so does
    // every power of ten up to 1e15: the quotient is the correctly rounded
    // value, the same as reading the digits as text gives. Longer numbers
    // are read as text. Files of many numbers (route graphs, coordinates)
    // read this way without a text copy a number.
    constexpr int kExactDigits = 15;
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const std::size_t first = i;
    std::uint64_t whole = 0;
    int digits = 0, decimals = 0;
    bool dot = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            if (dot) ++decimals;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    if (digits == 0) return 0;
    double v = 0;
    if (digits <= kExactDigits) {
        v = static_cast<double>(whole);
        if (decimals > 0) v /= kTens[decimals];
    } else {
        std::string number(text.substr(first, i - first));
        if (number.front() == '.') number.insert(number.begin(), '0');
        std::from_chars(number.data(), number.data() + number.size(), v);
    }
    return negative ? -v : v;
}

std::optional<double> exactNumber(std::string_view text) {
    std::size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    bool digit = false, dot = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digit = true;
        } else if (text[i] == '.' && !dot) {
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    return val(text);
}

double leadingNumber(std::string_view text, std::size_t* used) {
    // strtod_l with a C locale of its own: the exact reading strtod gives in
    // the neutral locale, overflow and exponents included, and no process
    // setting can change it.
    static const locale_t neutral = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string copy(text);  // strtod needs its terminating zero
    char* end = nullptr;
    const double v = strtod_l(copy.c_str(), &end, neutral);
    const auto read = static_cast<std::size_t>(end - copy.c_str());
    if (used) *used = read;
    return read == 0 ? 0.0 : v;
}

namespace {
int g_numDefaultDecimals = 2;
}

int defaultDecimals() { return g_numDefaultDecimals; }
void setDefaultDecimals(int decimals) { g_numDefaultDecimals = decimals < 0 ? 0 : decimals; }

}  // namespace tamo::num
