#pragma once
// Quantity formulas from take-off files: plain arithmetic only. The text
// comes from outside files, so it is parsed by our own small grammar and never
// run as a script.
#include <string>
#include <string_view>

namespace tamo::app {

// The three error texts of FMS.
inline constexpr const char* kFmsSyntaxError = "Syntaxfehler.";
inline constexpr const char* kFmsForbiddenChars = "Unerlaubte(s) Zeichen.";
inline constexpr const char* kFmsEvalError = "Evaluierungsfehler.";

// TRUE with `value` set, or FALSE with `error` set to one of the texts above;
// `value` is 0 after any failure.
bool FMS(std::string_view formula, double& value, std::string& error);

// TRUE when every character is a blank, a digit or one of . + - * / = ( ).
bool CHECKMACRO(std::string_view text);

}  // namespace tamo::app
