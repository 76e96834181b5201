#pragma once
// Separated text files as spreadsheets and scripts write them: cells in
// double quotes may hold the separator, doubled quotes and line breaks; a
// UTF-8 byte-order mark and CR LF line ends are taken; a row of empty cells
// (how a spreadsheet saves an empty row) reads as an empty line. Files that
// are no text in a set the caller takes (UTF-16, binary data, nothing at
// all) are refused with a reason instead of being read as garbage.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::common {

// The character set the caller takes. A file with a UTF-8 byte-order mark
// is read as UTF-8 in any case.
enum class CsvCharset {
    Utf8,            // anything else is refused
    Cp1252,          // the Windows set, converted
    Utf8ElseCp1252,  // valid UTF-8 as it is, any other file in the Windows set
};

struct CsvOptions {
    char separator = ',';
    CsvCharset charset = CsvCharset::Utf8ElseCp1252;
};

struct CsvRow {
    long line = 0;                   // the file's line (from 1) the row begins on
    long lines = 1;                  // the file's lines it spans (more when a quoted cell holds a line break)
    std::string text;                // the row as it stands in the file, UTF-8, without its line end
    std::vector<std::string> cells;  // quotes removed, doubled quotes made single
    std::vector<bool> quoted;        // per cell: it stood in quotes

    // No cell holds anything but blanks.
    bool empty() const;
};

// Why a file is refused; line 0 for the whole file. The reason is German
// (translated where it is shown).
struct CsvFault {
    long line = 0;
    std::string reason;
};

struct CsvFile {
    std::vector<CsvRow> rows;
    bool byteOrderMark = false;
    bool lastLineEnded = true;      // false when the last row stops without a line end
    std::optional<CsvFault> fault;  // set: rows are empty
};

// The rows of the whole file, or the fault that refuses it: nothing but
// blanks and line ends, UTF-16, NUL or other control characters (tabs and
// line ends aside), text not in the set the caller takes, a quote that is
// never closed.
CsvFile readCsv(std::string_view bytes, const CsvOptions& options);

}  // namespace tamo::common
