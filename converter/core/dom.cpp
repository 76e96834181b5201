#include "converter/core/dom.h"

#include <charconv>
#include <cmath>

namespace vlt {

namespace {

// The general form of the given precision: fixed unless the decimal exponent
// is below -4 or reaches the precision; trailing zeros dropped; "E" exponent.
template <class F>
std::string general(F value, int precision) {
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    std::string out(buf, r.ptr);
    for (char& c : out)
        if (c == 'e') c = 'E';
    if (out.rfind(".", 0) == 0) out.insert(0, "0");
    if (out.rfind("-.", 0) == 0) out.insert(1, "0");
    return out;
}

}  // namespace

std::string ValueToXmlText(float value) { return general(value, 7); }
std::string ValueToXmlText(double value) { return general(value, 15); }

std::string ValueToXmlText(std::int64_t value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string ValueToXmlText(std::string_view value) { return std::string(value); }

}  // namespace vlt
