#pragma once
// Numbers to and from text. The decimal and thousands separators are one
// program-wide setting, read at every call; they start as "." and none and
// never come from the machine's locale.
#include <optional>
#include <string>
#include <string_view>

namespace tamo::num {

// thousands 0 = none.
void setSeparators(char decimal, char thousands);
char decimalSeparator();
char thousandsSeparator();

// Rounds half away from zero to the given decimals.
double roundHalfAway(double value, int decimals);

// The number with the given decimals, through the current separators
// (thousands grouping only when a thousands separator is set), right-aligned
// in `width` characters (0 = no padding); asterisks when it does not fit.
std::string toText(double value, int width, int decimals);
// The same without padding.
std::string toText(double value, int decimals);

// The shortest fixed-point text that reads back to the same number, with "."
// whatever the locale; "0" for zero and for what is not a finite number.
std::string shortestText(double value);

// The xBase STR: always ".", no grouping, right-aligned in width; asterisks
// when it does not fit.
std::string str(double value, int width = 10, int decimals = 0);

// Reads a number: leading blanks skipped, optional sign, digits and at most
// one "." up to the first other character; a text without a leading number gives 0.
double val(std::string_view text);
// The whole text as a number (optional sign, digits with at most one "."),
// nothing before or after it; no value for any other text.
std::optional<double> exactNumber(std::string_view text);

// The number at the start of a text as the C library reads it in its neutral
// form, whatever the locale: leading white space, optional sign, digits with
// "." and an optional exponent (or inf/nan); 0 for a text without one.
// `used` (when given) gets the characters read, 0 when there was no number.
double leadingNumber(std::string_view text, std::size_t* used = nullptr);

// The program-wide number of decimals for number-to-text conversions that
// name none; 2 at start, dialogs may change it while they are open.
int defaultDecimals();
void setDefaultDecimals(int decimals);

}  // namespace tamo::num
