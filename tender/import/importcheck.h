#pragma once
// What every importer checks before it changes anything: the file is text
// at all, a count or a number it states lies in range, the rows it built fit
// their fields. A fault names the file and the line; the refusal box says
// that nothing was taken over.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/values/windowhandle.h"
#include "common/value.h"

namespace tamo::tender {

// Why a file is refused and where: line 0 when the fault is the whole file.
struct IMPORTFAULT {
    long line = 0;
    std::string reason;  // German, translated when shown
    std::string detail;  // shown as it is (a value, a field)
};

// The line (from 1) that holds byte `offset` of `bytes`.
long importLineOf(std::string_view bytes, std::size_t offset);

// The lines of byte offsets asked for in rising order: the line ends
// between two offsets are counted once, so numbering every block of a file
// costs one pass over it. An offset before the last one counts afresh.
class IMPORTLINECOUNTER {
public:
    explicit IMPORTLINECOUNTER(std::string_view bytes) : bytes_(bytes) {}
    long lineOf(std::size_t offset);

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    long line_ = 1;
};

// An empty file or one with NUL bytes is no text file.
std::optional<IMPORTFAULT> importCheckText(std::string_view bytes);

// A file of text lines checked whole: text at all (as above), no control
// characters but tabs and line ends, and its last line ended (a file cut
// short mostly ends inside a line).
std::optional<IMPORTFAULT> importCheckLines(std::string_view bytes);

// The lines of a checked file, their line ends (CR LF or LF) removed.
std::vector<std::string_view> importLines(std::string_view bytes);

// A number read from a file that may be stored and turned into a whole
// number: finite and no larger than `limit` either way.
bool importNumberInRange(double value, double limit = 1e15);

// The first value of the rows that does not fit its field of the table
// (text longer than the field, number wider than it); nullopt when all fit
// or the table cannot be read (the writer then says so). The table is only
// read.
std::optional<IMPORTFAULT> importRowsMisfit(const std::string& table,
                                            const std::vector<std::vector<std::pair<std::string, Value>>>& rows);

// The refusal box: "Die Datei wurde nicht eingelesen, nichts wurde geändert."
// with the file, the line and the reason.
void IMPORTREFUSED(app::WindowHandle owner, const std::string& file, const IMPORTFAULT& fault);

}  // namespace tamo::tender
