/*
 * Converts between fixed UTF-16 fields, UTF-8 strings and the number texts of the file. The field
 * helpers copy up to a given size and end the copy with a zero. toUtf8 and fromUtf8 go through
 * single code points, splitting and joining surrogate pairs on the way. Numbers are written with
 * to_chars and read with from_chars, so the C locale setting has no influence. No function here
 * keeps state between calls.
 */
#include "lxiapi/lxitext.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/codepage/codepage.h"

namespace lxi {

// `size` must be at least 1, because the closing zero is stored even when nothing is copied. With
// size 4, "abcdef" is kept as "abc".
bool setField(char16_t* field, std::size_t size, const char16_t* text) noexcept {
    if (!text) return false;
    std::size_t i = 0;
    for (; i + 1 < size && text[i]; ++i) field[i] = text[i];
    field[i] = u'\0';
    return true;
}

bool getField(const char16_t* field, std::size_t size, char16_t* out) noexcept {
    if (!out) return false;
    std::size_t i = 0;
    for (; i + 1 < size && field[i]; ++i) out[i] = field[i];
    out[i] = u'\0';
    return true;
}

bool equalField(const char16_t* a, const char16_t* b) noexcept {
    if (!a || !b) return false;
    for (; *a && *a == *b; ++a, ++b) {
    }
    // The loop stops at the first difference or at the end of `a`, so these characters are equal
    // only if both texts ended together.
    return *a == *b;
}

namespace {

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 leaves 0xF600 here; its upper ten bits give 0xD83D and its lower ten bits
        // 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // The reverse of appendUtf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra ++i skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate; the file gets "?" for it
        }
        tamo::cp::appendUtf8(out, c);
    }
    return out;
}

std::string toUtf8(const char16_t* text) { return text ? toUtf8(std::u16string_view(text)) : std::string(); }

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // The loop has no step of its own and relies on utf8Next moving `i` forward.
    for (std::size_t i = 0; i < text.size();) appendUtf16(out, tamo::cp::utf8Next(text, i));
    return out;
}

std::string intText(long long value) {
    char buf[32];
    // to_chars writes no closing zero, so the length comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string decimalText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[400];  // the largest double in fixed notation has 309 digits
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

std::string pointText(const LXIPoint3d& p) {
    return decimalText(p.x) + "," + decimalText(p.y) + "," + decimalText(p.z);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double textToNumber(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t body = i;
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, digits = true;
    }
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent counts only when a digit follows it: "1e+" reads as 1, with `i` left before
        // the "e".
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    double value = 0;
    // from_chars accepts no leading plus, so the text starts after the sign. The sign is applied
    // at the end, which also keeps it on a zero.
    const auto r = std::from_chars(text.data() + body, text.data() + i, value);
    if (r.ec == std::errc::result_out_of_range) {
        // too small for a double after a negative exponent, else too large
        const std::string_view number = text.substr(body, i - body);
        const auto e = number.find_first_of("eE");
        value = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-' ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

std::int32_t textToInt(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        n = n * 10 + (text[i] - '0');
        // Holding `n` at 2147483648 stops overflow however many digits follow, and still lets
        // "-2147483648" reach the smallest value.
        if (n > static_cast<long long>(INT32_MAX) + 1) n = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT32_MAX) n = INT32_MAX;
    return static_cast<std::int32_t>(n);
}

void readPoint(std::string_view text, LXIPoint3d& p) noexcept {
    double* coords[3] = {&p.x, &p.y, &p.z};
    int which = 0;
    std::size_t begin = 0;
    // The end of the text counts as a separator, like the terminating zero.
    for (std::size_t i = 0; i <= text.size() && which < 3; ++i) {
        if (i == text.size() || text[i] == ',' || text[i] == ' ') {
            const std::string_view number = text.substr(begin, i - begin);
            // In "1, 2, 3" the blank after the first comma ends an empty number, so y keeps its
            // value and 2 goes to z.
            if (!number.empty()) *coords[which] = textToNumber(number);
            ++which;
            begin = i + 1;
        }
    }
}

}  // namespace lxi
