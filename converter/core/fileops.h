#pragma once
// Paths taken apart and together. Paths come as Windows paths; "\" and "/"
// both separate folders.
#include <string>
#include <string_view>

namespace vlt {

// True when the path is not empty and names an ordinary file (hidden files
// and folders do not count; "*" and "?" match as in a directory search).
bool FileExists(std::string_view path);
// The path up to and including its last separator, when that is not the
// first character; otherwise the path unchanged.
std::string GetFolder(std::string_view path);
// The extension after the last point of the file name, in upper case.
std::string GetExtension(std::string_view path);
std::string StripExtension(std::string_view path);
// Adds the extension (one leading point dropped) unless the path has it already.
std::string AddExtension(std::string_view path, std::string_view extension);
std::string ChangeExtension(std::string_view path, std::string_view extension);
// Trimmed, with one backslash at the end; empty for an empty or blank path.
std::string AddBackslash(std::string_view path);

}  // namespace vlt
