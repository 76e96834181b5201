#pragma once
// A table of interface texts and their translations, as the translation
// editor works on it, and the three text files it is read from and written to:
//
//   translation table file  UTF-16, pairs of lines: source text, translation
//                           (an empty line when untranslated)
//   work list file          8-bit text, pairs of lines: source text, number
//                           (not 0: look the translation up, 0: none)
//   escaped export file     8-bit text, pairs of lines: source text, the
//                           translation as "\U+XXXX" per UTF-16 code unit
//
// Entries are numbered from 1. Every text holds at most kSlotUnits - 1 UTF-16
// code units. Reading and writing files:
// - A byte-order mark FF FE (or EF BB BF for UTF-8) selects the encoding of a
//   translation table file; without one it is read as UTF-16 little-endian.
//   Written files always start with FF FE and end their lines with CR LF.
// - CR LF and LF both end a line; a last line without line end counts whole.
//   Lines longer than a text slot are read whole and cut to the slot, so each
//   source text stays paired with its own second line.
// - 8-bit text is Latin-1; a character above 255 is written as "?".
// - A file that ends after the first line of a pair gives that entry an empty
//   translation. Reading stops at the capacity.
// - A path longer than kMaxPath bytes is not opened.
#include <cstdint>
#include <string>
#include <vector>

namespace tamo::oxuc {

inline constexpr int kSlotUnits = 121;  // 120 code units and the terminating zero
inline constexpr int kMaxText = kSlotUnits - 1;
inline constexpr std::size_t kMaxPath = 511;
inline constexpr int kTableCapacity = 1000;

class CoxucTable {
public:
    CoxucTable(int capacity, std::string sourcePath, std::string targetPath);

    // mode 1: the source path as translation table file; mode 0: as work list,
    // translations looked up in the translation table file at the target path.
    // FALSE when the source file cannot be read; the table is then empty.
    bool Load(int mode);

    bool FindTranslation(const std::u16string& source, std::u16string& translation) const;
    std::u16string GetSource(int n) const;
    std::u16string GetTranslation(int n) const;
    // Outside 1 to count: nothing changes, FALSE. A longer text is cut to the slot.
    bool SetSource(int n, const std::u16string& text);
    bool SetTranslation(int n, const std::u16string& text);
    int CountUntranslated() const;

    // Merges the entries into the translation table file at the target path:
    // an entry of the same source text takes the translation (also an empty
    // one), others are appended while the file holds fewer than the capacity.
    // The file is rewritten whole through a temporary beside it. FALSE, with
    // the file as it was, when it cannot be written, cannot be read, or holds
    // more entries than the capacity (rewriting would drop the rest).
    [[nodiscard]] bool SaveMerged() const;
    // Writes the escaped export file; FALSE when it cannot be written.
    [[nodiscard]] bool ExportEscaped(const std::string& path) const;

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    const std::string& sourcePath() const { return sourcePath_; }
    const std::string& targetPath() const { return targetPath_; }
    // The last Load found more entries in its file than the capacity holds.
    bool overflowed() const { return overflowed_; }

private:
    bool valid(int n) const { return n >= 1 && n <= count_; }
    bool append(const std::u16string& source, const std::u16string& translation);

    int capacity_;
    int count_ = 0;
    bool overflowed_ = false;
    std::string sourcePath_, targetPath_;
    std::vector<std::u16string> sources_, translations_;
};

// File forms, also used on their own by the tests.
// The lines of a translation table file's bytes (encoding by its mark).
std::vector<std::u16string> utf16Lines(const std::string& bytes);
// The lines of 8-bit text, each byte one code unit.
std::vector<std::u16string> latin1Lines(const std::string& bytes);
// UTF-16 little-endian bytes with the mark, every line ended by CR LF.
std::string utf16File(const std::vector<std::u16string>& lines);
// The number of a work list line: leading blanks, a sign, digits, the rest
// ignored; the low 16 bits of the value.
std::int16_t workListNumber(const std::u16string& line);
// "\U+XXXX" for each code unit.
std::string escaped(const std::u16string& text);

}  // namespace tamo::oxuc
