#pragma once
// Letter case of names kept in ASCII (fields, controls, keywords): the one
// upper-casing of the table engine and the GUI layer.
#include <string>
#include <string_view>

namespace tamo::cp {

// The text with the ASCII letters a-z in upper case; every other byte (UTF-8
// sequences among them) kept as it is.
std::string upperAscii(std::string_view text);

}  // namespace tamo::cp
