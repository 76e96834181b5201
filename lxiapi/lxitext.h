#pragma once
// Text helpers of the library: fixed wide-text fields, UTF-16 <-> UTF-8 for
// the profile layer, and the number texts of the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lxiapi/lxiapi.h"

namespace lxi {

inline constexpr char16_t kNil[] = u"LXI_NIL";

// Copies a zero-ended text into a field of `size` characters (zero
// included), cutting what does not fit. A null text is refused.
bool setField(char16_t* field, std::size_t size, const char16_t* text) noexcept;
// Copies a field into a caller's buffer of the same size.
bool getField(const char16_t* field, std::size_t size, char16_t* out) noexcept;
bool equalField(const char16_t* a, const char16_t* b) noexcept;

std::string toUtf8(const char16_t* text);
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

// "%i", "%f" and "%f,%f,%f", independent of the locale.
std::string intText(long long value);
std::string decimalText(double value);
std::string pointText(const LXIPoint3d& p);

// Leading blanks, sign, digits, point, digits, exponent; conversion stops at
// the first other character; no digits give 0.
double textToNumber(std::string_view text) noexcept;
std::int32_t textToInt(std::string_view text) noexcept;
// Up to three numbers separated by commas or blanks into x, y, z; a
// coordinate whose text is empty keeps its value.
void readPoint(std::string_view text, LXIPoint3d& p) noexcept;

}  // namespace lxi
