#pragma once
// Input checks, number conversion and display, and file-name repair used by
// every dialog. The decimal and thousands separators are read from the
// program-wide setting at each call. No check shows a message.
#include <string>
#include <string_view>

#include "app/values/numbercheck.h"

namespace tamo::app {

bool CHECK_REAL_INPUT(std::string_view text, double minimum, double maximum, bool emptyAllowed, bool imperial);
bool CHECK_INTEGER_INPUT(std::string_view text, int minimum, int maximum, bool emptyAllowed);
bool IS_THIS_STRING_A_DATE(std::string_view text);
double OXVAL(std::string_view text);
std::string OXSTR(double number, int decimals);
std::string OXSTRNOROUND(double number, int decimals);
std::string MAKEVALIDFILENAME(std::string_view text, bool replaceMinus = false);

// The standard text-to-number reading with the current decimal separator:
// leading blanks, optional sign, digits, one separator, digits; 0 without a number.
double textToNumber(std::string_view text);

}  // namespace tamo::app
