#pragma once
// Text, memo and array helpers used on texts read from settings files,
// exchange files and tables. Texts are UTF-8; splitting looks at single
// bytes, so the (ASCII) delimiters never cut a multi-byte character.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::common {

using StringArray = std::vector<std::string>;

// A blank character: space, tab, CR or LF.
bool isBlankChar(char c);
// Length 0, or blank characters only.
bool isEmptyText(std::string_view text);
// Trimming removes spaces only.
std::string trimSpaces(std::string_view text);
std::string rtrimSpaces(std::string_view text);
// Letters a-z made A-Z whatever the locale; every other byte (those of
// multi-byte characters too) stays as it is.
std::string upperAscii(std::string_view text);
// Characters from..from+count-1 (counted from 1) of a UTF-8 text, as far as
// the text reaches: the columns of a fixed-column record line.
std::string columnText(std::string_view text, std::size_t from, std::size_t count);

// Splitting; words are never trimmed.
StringArray GETSTRWORDS(std::string_view text);
StringArray GETSTRWORDSDELIMITER(std::string_view text, char delimiter);
StringArray GETSTRWORDSDELIMITERALLOWEMPTY(std::string_view text, char delimiter);
StringArray GETSTRWORDSDELIMITERS(std::string_view text, const std::vector<char>& delimiters);
StringArray GETSTRWORDSDELIMITERQUOTATION(std::string_view text, char delimiter);

// Memos, files and arrays.
StringArray MEMO2ARRAYCRLF(std::string_view text);
StringArray MEMO2ARRAY(std::string_view text, int width);
std::string ARRAY2MEMO(const StringArray& lines);
// The lines of a multi-line edit, each cut to maxLineLength characters,
// joined by CR LF without one after the last.
std::string MLE2MEMO(const StringArray& controlLines, int maxLineLength);
// Lines of a text file (CR LF or LF ends a line), each cut to maxLineLength
// characters; a missing or unreadable file gives an empty array. Bytes that
// are not UTF-8 are read as the Windows (cp1252) code page.
StringArray FILE2ARRAY(const std::string& fileName, int maxLineLength);
bool ATRIMNR(StringArray& lines);
double AMIN(const std::vector<double>& numbers);

// Numbers and names.
std::string LEAD0(long long value, int width);
double OYROUND(double number, int decimals);
bool ISVALIDFILENAME(std::string_view name, bool pathAllowed);

}  // namespace tamo::common
