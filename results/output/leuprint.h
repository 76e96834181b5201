#pragma once
// The plain-text print: a producer writes line records into "PRINT.TMP" of
// the project; OXLT_OUT lays them out on pages (margins, page header with
// page number, blocks kept together) into "PRINT.TXT" and hands that file to
// the text system. The producer here is the LiTG lighting calculation.
#include <string>
#include <vector>

namespace tamo::app {
class OXDBSERVER;
class CALLPROGRESWIN;
}  // namespace tamo::app

namespace tamo::results {

// Record kinds of "PRINT.TMP".
inline constexpr int kPrintLine = 0;        // further line of the block above
inline constexpr int kPrintBlockStart = 1;  // first line of a block
inline constexpr int kPrintPageBreak = 2;

// Print types of the page header; the lighting calculation prints 8 and 9.
inline constexpr int kPrintLitgActual = 8;
inline constexpr int kPrintLitgTarget = 9;

// The values of one LiTG calculation, as the lighting dialog shows them.
struct LEUPRINTVALUES {
    int kind = 1;  // 1 actual, 2 target
    std::string room, width, depth, height, roomIndex, suspension, reflectances, colour, luminaireType;
    std::string count, equipment, actual;  // actual calculation
    std::string target;                    // target calculation
    std::vector<std::string> proposals;    // target calculation, one line each
};

// Writes the calculation into "PRINT.TMP" and prints it. FALSE when the
// table cannot be made or written, or the print is not written.
bool LEUPRINT(const LEUPRINTVALUES& values);

// Appends a record of the kind (text empty).
[[nodiscard]] bool NEWPRINTREC(app::OXDBSERVER& table, int kind);

// The output pass: "PRINT.TMP" to "PRINT.TXT" and the hand-over. FALSE when
// the table cannot be opened or "PRINT.TXT" cannot be written; the
// hand-over's own answer is not passed on. The progress window may be null.
bool OXLT_OUT(int printType, app::CALLPROGRESWIN* progress);

// The page header of the print type.
bool OXLTPR_HEADER(std::vector<std::string>& lines, int printType);

// Appends a page header to `out` (UTF-8, CR LF lines): a form feed before
// every page but the first, the top margin, the header lines with the page
// number in the first, and the empty line when asked. Counts the page and
// sets the current line.
bool OXLTPR_WRITEHEADER(const std::vector<std::string>& header, int& page, int& currentLine, std::string& out,
                        const std::string& leftMargin, int topMargin, bool blankLine);

// On the first record of a block: its length and how many of its lines go
// on the current page before a break (the whole block, or 0 to move it whole).
bool OXLTPR_CHECKPOS(app::OXDBSERVER& table, int& blockLength, int& firstPart, int currentLine, int pageLength,
                     int minBefore, int minAfter);

}  // namespace tamo::results
