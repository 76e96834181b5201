#pragma once
// Conversion between the Windows code pages that tables, INI files and
// exchange files keep on disk and the UTF-8 used inside the program.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::cp {

enum class CodePage { CP1252, CP850, CP437 };

// Bytes in the given code page to UTF-8. Every byte has a character.
std::string toUtf8(std::string_view bytes, CodePage page);

// UTF-8 to the code page; characters the page lacks become `replacement`.
// Invalid UTF-8 sequences are taken byte by byte as cp1252.
std::string fromUtf8(std::string_view utf8, CodePage page, char replacement = '?');

// UTF-8 to the code page only where every character has its byte there:
// false at the first one it lacks (or at invalid UTF-8), with that
// character (U+FFFD for an invalid sequence) in `missing` and `out` as it was.
bool fromUtf8Exact(std::string_view utf8, CodePage page, std::string& out, char32_t* missing = nullptr);

// The code page's name as users know it ("1252", "850", "437").
const char* pageNumber(CodePage page);

// Number of characters (code points) in a UTF-8 text.
std::size_t utf8Length(std::string_view utf8);

// The first `count` characters of a UTF-8 text (never splits a character).
std::string utf8Left(std::string_view utf8, std::size_t count);

// Decodes one code point at `pos`, advancing it; malformed bytes decode as themselves.
char32_t utf8Next(std::string_view utf8, std::size_t& pos);
void appendUtf8(std::string& out, char32_t c);

// True when the text is valid UTF-8.
bool isValidUtf8(std::string_view text);

// The lines of a text: LF ends a line, a CR before it (or at the very end of
// the text) is dropped; no empty line follows a final line end.
std::vector<std::string> splitLines(std::string_view text);

namespace detail {
extern const char32_t kCp1252[128];
extern const char32_t kCp850[128];
extern const char32_t kCp437[128];
}  // namespace detail

}  // namespace tamo::cp
