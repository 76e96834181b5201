/*
 * Turns the bytes of a separated text file into rows of UTF-8 cells, or into a single fault.
 * readCsv first rules out input that is no text, then settles the character set, and last walks
 * the converted text once, cell by cell. The early checks work on the raw bytes and the parser
 * relies on them, for instance on a CR standing directly before an LF. A fault found halfway
 * discards the rows read so far, since refused builds a fresh result.
 */
#include "common/csvreader.h"

#include <algorithm>
#include <cstddef>

#include "platform/codepage/codepage.h"

namespace tamo::common {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

long lineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

CsvFile refused(long line, std::string reason) {
    CsvFile file;
    file.fault = CsvFault{line, std::move(reason)};
    return file;
}

// NUL bytes on one side of every pair of bytes are the mark of UTF-16 text
// saved without its byte-order mark.
bool looksLikeUtf16(std::string_view bytes) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), 512);
    std::size_t even = 0, odd = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] == '\0') ++(i % 2 == 0 ? even : odd);
    // At least 40 percent of one side must be NUL and the other side must have none. "A\0B\0" has
    // two NULs at odd places out of two pairs and qualifies; a single byte has no pair and does
    // not.
    const std::size_t half = n / 2;
    return half > 0 && ((even * 10 >= half * 4 && odd == 0) || (odd * 10 >= half * 4 && even == 0));
}

// The first control character that no text file holds (tabs and line ends
// aside; a CR only before its LF); npos when there is none.
std::size_t firstControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 || c == '\t' || c == '\n') continue;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        return i;
    }
    return std::string_view::npos;
}

}  // namespace

bool CsvRow::empty() const {
    // A row without cells counts as empty too, and so does a quoted cell that holds just blanks.
    return std::all_of(cells.begin(), cells.end(),
                       [](const std::string& c) { return c.find_first_not_of(" \t") == std::string::npos; });
}

CsvFile readCsv(std::string_view bytes, const CsvOptions& options) {
    // This must come before the NUL check, which would also stop UTF-16 text but with a less
    // helpful reason.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") || looksLikeUtf16(bytes))
        return refused(0,
                       "Die Datei ist in UTF-16 gespeichert; bitte als UTF-8 oder im Windows-Zeichensatz speichern.");
    const bool mark = bytes.starts_with(kUtf8Mark);
    if (mark) bytes.remove_prefix(kUtf8Mark.size());
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return refused(0, "Die Datei ist leer.");
    // firstControl would find a NUL as well; the separate check gives it its own message.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return refused(lineAt(bytes, nul), "Die Datei enthält NUL-Zeichen und ist keine Textdatei.");
    if (const std::size_t ctl = firstControl(bytes); ctl != std::string_view::npos)
        return refused(lineAt(bytes, ctl), "Die Datei enthält Steuerzeichen und ist keine Textdatei.");

    std::string text;
    if (mark || options.charset == CsvCharset::Utf8) {
        if (!cp::isValidUtf8(bytes)) {
            // The line of the first byte that breaks the UTF-8 rules.
            std::size_t good = 0;
            // Checking line by line is sound because an LF byte is never part of a longer UTF-8
            // sequence. When the loop ends, good is the start of the first bad line, or of the
            // last line if that has no LF.
            for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n', good)) {
                if (!cp::isValidUtf8(bytes.substr(good, end - good))) break;
                good = end + 1;
            }
            return refused(lineAt(bytes, good), "Die Datei ist nicht in UTF-8 gespeichert.");
        }
        text.assign(bytes);
    } else if (options.charset == CsvCharset::Cp1252 || !cp::isValidUtf8(bytes)) {
        text = cp::toUtf8(bytes, cp::CodePage::CP1252);
    } else {
        text.assign(bytes);
    }

    CsvFile file;
    file.byteOrderMark = mark;
    const char sep = options.separator;
    const std::size_t size = text.size();
    std::size_t at = 0;
    long line = 1;
    // A line end at the very end of the text starts no further row, but a separator there does
    // leave one more empty cell: "a," has two.
    while (at < size) {
        CsvRow row;
        row.line = line;
        const std::size_t start = at;
        std::size_t stop = size;  // where the row's text ends (before its line end)
        bool ended = false;
        for (;;) {
            std::string cell;
            bool quoted = false;
            if (at < size && text[at] == '"') {
                quoted = true;
                // Kept because line moves on inside the cell; an unclosed quote is reported where
                // it opened.
                const long opened = line;
                ++at;
                for (;;) {
                    if (at >= size) return refused(opened, "Ein Anführungszeichen wird nicht geschlossen.");
                    const char c = text[at];
                    if (c == '"') {
                        if (at + 1 < size && text[at + 1] == '"') {
                            cell.push_back('"');
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    if (c == '\r' && at + 1 < size && text[at + 1] == '\n') {
                        ++at;  // a line break in a cell is kept as LF
                        continue;
                    }
                    if (c == '\n') ++line;
                    cell.push_back(c);
                    ++at;
                }
            }
            // Unquoted text, or what follows a closing quote up to the next
            // separator, is taken as it stands.
            while (at < size && text[at] != sep && text[at] != '\n' && text[at] != '\r') cell.push_back(text[at++]);
            row.cells.push_back(std::move(cell));
            row.quoted.push_back(quoted);
            if (at < size && text[at] == sep) {
                ++at;
                continue;
            }
            stop = at;
            if (at < size && text[at] == '\r') ++at;
            if (at < size && text[at] == '\n') {
                ++at;
                ended = true;
            }
            break;
        }
        row.text = text.substr(start, stop - start);
        row.lines = line - row.line + 1;
        file.lastLineEnded = ended;
        if (ended) ++line;
        file.rows.push_back(std::move(row));
    }
    return file;
}

}  // namespace tamo::common
