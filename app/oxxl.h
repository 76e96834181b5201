#pragma once
// The Excel writer of the outputs: a copy of a template workbook filled cell
// by cell. Without an office program to drive, the copy is edited as a file
// (platform/office) and written when the writer is closed; the finished file
// is then handed to the desktop's opener when a display is there.
#include <memory>
#include <string>

namespace tamo::office {
class Workbook;
}

namespace tamo::app {

// One cell value with its number format, alignment and weight.
class OXXLCELL {
public:
    OXXLCELL(const std::string& value, std::string format = "@", bool right = false, bool bold = false);
    // Numbers are written with a decimal point whatever the locale.
    OXXLCELL(double value, std::string format, bool right = false, bool bold = false);

    // Double quotes become two apostrophes.
    void FIXASCII();
    // A memo text: CR LF becomes a line feed; a trailing line break goes.
    OXXLCELL& FORMATMEMO();

    std::string _XCVALUE;
    std::string _XCFORMAT;
    bool _XLRIGHT = false;
    bool _XLBOLD = false;
};

class OXXL {
public:
    // Deletes the target and opens the template as its new content; status
    // -1 (with the message the user knows from Excel) when the template
    // cannot be opened. The temporary folder is not needed.
    OXXL(const std::string& templatePath, const std::string& targetPath, const std::string& tempFolder = {});
    ~OXXL();
    OXXL(const OXXL&) = delete;
    OXXL& operator=(const OXXL&) = delete;

    int _XSIRC = 0;

    // Writes one cell; an empty or blank value, or one holding the general
    // token, is skipped (FALSE) unless forced. ";" is written as "|".
    bool CELL(const std::string& column, long row, OXXLCELL& value, bool noSelection = false, int colourIndex = -1,
              bool force = false);
    // Fits the column widths and (unless noRowFit) the row heights of the
    // current sheet and aligns its cells to the top.
    OXXL& AUTOFORM(bool noRowFit = false);
    // Fills "$PB$" and "$D$" in the page headers of the current sheet.
    OXXL& STDHEADER(const std::string& projectDescription, const std::string& dateText);
    bool WRITEHEADERITEM(const std::string& placeholder, const std::string& value);
    // Writes the workbook to the target and ends the writer; FALSE (with a
    // message) when the file could not be written.
    bool DESTROY();

    const std::string& target() const { return target_; }

private:
    std::unique_ptr<office::Workbook> wb_;
    std::string target_;
    long lastRow_ = 0;
    bool open_ = false;
};

// Whether a finished workbook is handed to the desktop's opener (a display
// is there and no test drives the program); tests may switch it off.
void setWorkbookOpening(bool on);

}  // namespace tamo::app
