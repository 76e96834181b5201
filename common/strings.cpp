/*
 * Splits, joins, trims, wraps and reads texts, and rounds and pads numbers. Two of the word
 * splitters share strSplitWords and differ only in what they take as a separator. MEMO2ARRAYCRLF
 * is the one place that finds line ends: MEMO2ARRAY wraps its lines with strWrapLine, and
 * FILE2ARRAY feeds it a whole file after bringing the bytes to UTF-8. Separators are compared byte
 * by byte, while widths and columns are counted in characters through the code page helpers. The
 * functions share no state and can be called in any order.
 */
#include "common/strings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::common {

bool isBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An empty text gives true as well, because all_of holds for an empty range.
bool isEmptyText(std::string_view text) { return std::all_of(text.begin(), text.end(), isBlankChar); }

std::string trimSpaces(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    // Spaces only: without this return, npos would go into substr as the start and throw. A tab
    // counts as text here, unlike in isEmptyText.
    if (b == std::string_view::npos) return {};
    const auto e = text.find_last_not_of(' ');
    // For "  ab " b is 2 and e is 3, so two characters are taken from offset 2.
    return std::string(text.substr(b, e - b + 1));
}

std::string rtrimSpaces(std::string_view text) {
    const auto e = text.find_last_not_of(' ');
    if (e == std::string_view::npos) return {};
    return std::string(text.substr(0, e + 1));
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

namespace {

// Collects characters until a separator ends the word. inWord is set only by a character that is
// no separator, so leading, trailing and repeated separators give no empty words: "a;;b;" at ';'
// gives "a" and "b".
template <class IsSep>
StringArray strSplitWords(std::string_view text, IsSep isSep) {
    StringArray out;
    std::string word;
    bool inWord = false;
    for (char c : text) {
        if (isSep(c)) {
            if (inWord) {
                out.push_back(std::move(word));
                // A moved-from string has an unspecified content; clearing it makes sure the next
                // word starts empty.
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no separator behind it when the text ends with it.
    if (inWord) out.push_back(std::move(word));
    return out;
}

}  // namespace

StringArray GETSTRWORDS(std::string_view text) { return strSplitWords(text, isBlankChar); }

StringArray GETSTRWORDSDELIMITER(std::string_view text, char delimiter) {
    // Without this test a text of blanks split at ';' would come back as one word of blanks.
    // Blanks beside real text do stay: "a; b" gives "a" and " b".
    if (isEmptyText(text)) return {};
    return strSplitWords(text, [delimiter](char c) { return c == delimiter; });
}

// Gives one entry more than there are delimiters, so positions are kept: "a;;b;" gives "a", "",
// "b", "", and an empty text gives one empty entry.
StringArray GETSTRWORDSDELIMITERALLOWEMPTY(std::string_view text, char delimiter) {
    StringArray out;
    std::size_t start = 0;
    for (;;) {
        const auto pos = text.find(delimiter, start);
        if (pos == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, pos - start));
        // After a delimiter at the very end, start equals the text size; find then fails and
        // substr yields the final empty entry.
        start = pos + 1;
    }
}

// Unlike the other splitters, this one keeps the delimiter that ends a word as the word's last
// character, unless it is a blank. Delimiters that follow directly are dropped: "a++b c" split at
// '+' and ' ' gives "a+", "b" and "c".
StringArray GETSTRWORDSDELIMITERS(std::string_view text, const std::vector<char>& delimiters) {
    StringArray out;
    std::string word;
    bool inWord = false;
    for (char c : text) {
        const bool isDelim = std::find(delimiters.begin(), delimiters.end(), c) != delimiters.end();
        if (!isDelim) {
            word += c;
            inWord = true;
        } else if (inWord) {
            if (!isBlankChar(c)) word += c;
            out.push_back(std::move(word));
            word.clear();
            inWord = false;
        }
    }
    if (inWord) out.push_back(std::move(word));
    return out;
}

// Quotes only switch the grouping on and off and are not copied: a "b c" d split at a blank gives
// a, b c and d. An empty pair of quotes starts no word, and after an unclosed quote the rest of a
// begun word runs to the end of the text.
StringArray GETSTRWORDSDELIMITERQUOTATION(std::string_view text, char delimiter) {
    StringArray out;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!inWord) {
            if (c != delimiter) {
                word += c;
                inWord = true;
            }
            continue;
        }
        if (c != delimiter || quoted) {
            word += c;
        } else {
            out.push_back(std::move(word));
            word.clear();
            inWord = false;
        }
    }
    if (inWord) out.push_back(std::move(word));
    return out;
}

// Keeps empty lines between breaks: "a\r\n\r\nb" gives "a", "" and "b".
StringArray MEMO2ARRAYCRLF(std::string_view text) {
    StringArray out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const auto lf = text.find('\n', start);
        if (lf == std::string_view::npos) break;
        std::string_view line = text.substr(start, lf - start);
        // Only a carriage return is part of the line end; an LF-only memo keeps its characters.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.emplace_back(line);
        start = lf + 1;
    }
    // A break at the very end closes the last line and opens no new one, so "a\n" gives just "a".
    if (start < text.size()) out.emplace_back(text.substr(start));
    return out;
}

namespace {

// Breaks one line without line breaks into pieces of at most `width` characters.
void strWrapLine(std::string_view line, std::size_t width, StringArray& out) {
    // Needs a width of at least 1: with 0, cut would stay 0 and a non-empty line would never get
    // shorter. MEMO2ARRAY returns before calling with less.
    while (cp::utf8Length(line) > width) {
        // Byte offset of the first character beyond the width.
        std::size_t cut = 0;
        for (std::size_t n = 0; n < width; ++n) cp::utf8Next(line, cut);
        // The search includes the position just behind the width, so a piece may fill it exactly:
        // "abc def ghi" at width 7 has its cut at the second blank and gives "abc def" and "ghi".
        std::size_t space = line.rfind(' ', cut);
        std::string_view head;
        std::string_view rest;
        // A blank at offset 0 is no use as a break, as it would give an empty piece; the line is
        // then cut at the width.
        if (space != std::string_view::npos && space > 0) {
            head = line.substr(0, space);
            rest = line.substr(space + 1);
        } else {
            head = line.substr(0, cut);  // a word longer than the width is cut hard
            rest = line.substr(cut);
        }
        out.push_back(rtrimSpaces(head));
        line = rest;
    }
    // Runs for short and empty lines too, so an empty line of the memo remains an empty entry.
    out.push_back(rtrimSpaces(line));
}

}  // namespace

StringArray MEMO2ARRAY(std::string_view text, int width) {
    StringArray out;
    if (text.empty()) return out;
    StringArray lines = MEMO2ARRAYCRLF(text);
    // A width below 1 means no wrapping; the lines are then returned with their trailing spaces,
    // which wrapping would remove.
    if (width < 1) return lines;
    for (const auto& line : lines) strWrapLine(line, static_cast<std::size_t>(width), out);
    return out;
}

// The last line gets a CR LF too, so MEMO2ARRAYCRLF returns the same number of lines as long as no
// entry holds a line break itself. Trailing spaces are lost on the way.
std::string ARRAY2MEMO(const StringArray& lines) {
    std::string memo;
    for (const auto& line : lines) {
        memo += rtrimSpaces(line);
        memo += "\r\n";
    }
    return memo;
}

std::string MLE2MEMO(const StringArray& controlLines, int maxLineLength) {
    std::string memo;
    // A negative length is taken as 0, since the cast alone would turn it into a huge one.
    const std::size_t maxLen = maxLineLength < 0 ? 0 : static_cast<std::size_t>(maxLineLength);
    for (std::size_t i = 0; i < controlLines.size(); ++i) {
        if (i > 0) memo += "\r\n";
        memo += cp::utf8Left(controlLines[i], maxLen);
    }
    return memo;
}

StringArray FILE2ARRAY(const std::string& fileName, int maxLineLength) {
    StringArray out;
    // The file is found without regard to case; anything but a readable file gives nothing.
    const auto path = fs::resolvePath(std::string_view(fileName));
    std::error_code ec;
    // With the error code this overload reports failure as false instead of throwing, so a missing
    // file and a folder both end here.
    if (!std::filesystem::is_regular_file(path, ec)) return out;
    std::optional<std::string> bytes;
    try {
        bytes = fs::readFile(path);
    } catch (const std::exception&) {
        return out;
    }
    if (!bytes) return out;
    std::string content = std::move(*bytes);
    // The file is judged as a whole: a single invalid sequence has all of it converted. This must
    // come before the cut below, which counts UTF-8 characters.
    if (!cp::isValidUtf8(content)) content = cp::toUtf8(content, cp::CodePage::CP1252);
    const std::size_t maxLen = maxLineLength < 0 ? 0 : static_cast<std::size_t>(maxLineLength);
    // The rest of a line longer than the maximum is dropped.
    for (auto& line : MEMO2ARRAYCRLF(content)) out.push_back(cp::utf8Left(line, maxLen));
    return out;
}

// Changes the entries in place and returns true whatever they hold.
bool ATRIMNR(StringArray& lines) {
    for (auto& line : lines) line = trimSpaces(line);
    return true;
}

double AMIN(const std::vector<double>& numbers) {
    // min_element would return the end iterator here, which must not be read. A caller can't tell
    // this 0 from a true minimum of 0.
    if (numbers.empty()) return 0.0;
    return *std::min_element(numbers.begin(), numbers.end());
}

std::string columnText(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t pos = 0;
    // Steps over from-1 characters, not bytes: for "Größe" from 4, the three skipped characters
    // take four bytes and the result starts at "ß". A from of 0 acts like 1.
    for (std::size_t skipped = 1; skipped < from && pos < text.size(); ++skipped) (void)cp::utf8Next(text, pos);
    if (pos >= text.size()) return {};
    return cp::utf8Left(text.substr(pos), count);
}

// Only lengthens: 7 at width 3 gives "007", while 1234 at width 3 stays "1234".
std::string LEAD0(long long value, int width) {
    std::string text = std::to_string(value);
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

double OYROUND(double number, int decimals) {
    if (!std::isfinite(number)) return number;
    // Lifts values that binary storage holds just under a half: 1.005 * 100 comes out slightly
    // below 100.5 and would round to 1.00, with the nudge it gives 1.01.
    const double nudged = number + 1e-10;
    // Extreme decimals make this infinite or zero; the test below then returns the number
    // unchanged, where the division would give no usable result.
    const double scale = std::pow(10.0, decimals);
    const double scaled = nudged * scale;
    // Beyond 2^52 a double has no fraction left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0 || scale == 0.0) return number;
    return std::round(scaled) / scale;
}

// Looks for forbidden characters only and never touches the disk; an empty name holds none and
// passes. "C:\a.txt" passes with a path allowed and otherwise fails at the colon.
bool ISVALIDFILENAME(std::string_view name, bool pathAllowed) {
    for (char c : name) {
        switch (c) {
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|': return false;
        // With a path allowed, "/" is the separator it is here.
        case '/':
        case '\\':
        case ':':
            if (!pathAllowed) return false;
            break;
        default: break;
        }
    }
    return true;
}

}  // namespace tamo::common
