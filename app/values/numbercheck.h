#pragma once
// Whether a text is a number as the user types it: digits, one decimal
// separator and thousands separators as the settings give them (the checks
// of app/values/inputcheck.h and the feet-inch reading of app/values/usunits.h
// share them).
#include <string_view>

namespace tamo::app {

bool IS_THIS_STRING_A_REAL(std::string_view text);
bool IS_THIS_STRING_AN_INTEGER(std::string_view text);
bool IS_THIS_STRING_NUMERIC(std::string_view text);

}  // namespace tamo::app
