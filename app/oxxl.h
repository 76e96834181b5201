#pragma once
// The Excel writer of the outputs: a copy of a template workbook filled cell
// by cell. Without an office program to drive, the copy is edited as a file
// (platform/office) and written when the writer is closed; the finished file
// is then handed to the desktop's opener when a display is there.
//
// Workbook names ending in ".XLS" (any case) stand for the same name ending
// in ".xlsx"; templates are found without regard to case.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/date.h"

namespace tamo::office {
class Workbook;
}

namespace tamo::app {

// One cell value with its number format, alignment and weight.
class OXXLCELL {
public:
    OXXLCELL(const std::string& value, std::string format = "@", bool right = false, bool bold = false);
    OXXLCELL(const char* value, std::string format = "@", bool right = false, bool bold = false)
        : OXXLCELL(std::string(value ? value : ""), std::move(format), right, bold) {}
    // Numbers are written with a decimal point whatever the locale.
    OXXLCELL(double value, std::string format, bool right = false, bool bold = false);
    // A date as a spreadsheet date (days since 30.12.1899), shown in the
    // program's date format; the empty date gives an empty cell.
    static OXXLCELL ofDate(const Date& date, bool right = false, bool bold = false);

    // Double quotes become two apostrophes.
    void FIXASCII();
    // A memo text: CR LF becomes a line feed; a line break at the very end
    // goes. A last line without a break is kept whole.
    OXXLCELL& FORMATMEMO();

    std::string _XCVALUE;
    std::string _XCFORMAT;
    bool _XLRIGHT = false;
    bool _XLBOLD = false;
};

// A sheet named by its 1-based index or by its name.
struct SheetRef {
    SheetRef(int i) : index(i) {}
    SheetRef(const char* n) : name(n ? n : "") {}
    SheetRef(std::string n) : name(std::move(n)) {}
    int index = 0;
    std::string name;
};

class OXXL {
public:
    // Copies the template to the target and opens the copy; the work folder
    // is not needed. In attach mode no workbook is opened: only PEEKDATA
    // works, on the cells the user copied. Status -1 (after the message the
    // user knows from Excel, no target file left) when the template is no
    // workbook or the target cannot be written.
    OXXL(const std::string& templatePath, const std::string& targetPath, const std::string& workFolder = {},
         bool attach = false);
    virtual ~OXXL();
    OXXL(const OXXL&) = delete;
    OXXL& operator=(const OXXL&) = delete;

    int _XSIRC = 0;

    // ---- cells (column letters and row, or a whole address "AB12")
    // Writes one cell; an empty or blank value, or one holding the general
    // token, is skipped (FALSE) unless forced. ";" is written as "|".
    bool CELL(const std::string& column, long row, OXXLCELL& value, bool noSelection = false, int colourIndex = -1,
              bool force = false);
    // Element i in the column whose letter code is the start's plus i - 1.
    OXXL& ROW(const std::string& startColumn, long row, std::vector<OXXLCELL>& values);
    bool CELLNF(const std::string& column, long row, const OXXLCELL& value);
    bool CELLNFSTR(const std::string& address, const std::string& text);
    bool CELLNFSTRING(const std::string& address, const std::string& text);
    bool CELLADD(const std::string& column, long row, const OXXLCELL& value, bool replace = false);
    bool CELLFORMULARLOCAL(const std::string& column, long row, const std::string& formula,
                           bool deleteConditionalFormats = false, int colourIndex = -1);
    bool CELLBOLD(const std::string& column, long row);
    OXXL& CURFIELDS(const std::vector<std::string>& addresses, const std::string& currency);
    bool SELECTCELL(const std::string& address);
    bool MERGECELLS(const std::string& address, long rows);
    bool CLEAR(long row);
    static std::string GETCOL(const std::string& address);
    static std::string GETROW(const std::string& address);

    // ---- sheets, pages, layout
    OXXL& SWITCH(const SheetRef& sheet);
    bool ACTIVATESHEETBYNAME(const std::string& name);
    // The current and the last sheet by index (0 without a workbook).
    int OSHEET() const;
    int OLASTSHEET() const;
    // The workbook itself (null without one).
    office::Workbook* OEXCEL97() { return wb_.get(); }
    // Copies a sheet after the last and names the copy (a name the format
    // refuses is fitted, see office::fitSheetName); its index, 0 on failure.
    int COPYSHEET(const SheetRef& sheet, const std::string& name);
    // Renames a sheet by the same rule; the name it got.
    std::string RENAMESHEET(const SheetRef& sheet, const std::string& name);
    OXXL& AUTOFORM(bool noRowFit = false);
    OXXL& ROWHEIGHT(long firstRow, long lastRow, double minimumHeight);
    OXXL& SKIP(long row);
    OXXL& CONTINUEPAGE(const SheetRef& sheetA, const SheetRef& sheetB);
    bool PRINTAREA(const std::string& range);
    // The helper cells a template's macro would consume (a column of marks):
    // the column hidden and the print area the sheet's cells left of it, so
    // the marks neither show nor print a page of their own.
    bool HIDEHELPERCOLUMN(const std::string& column);
    // The length unit of the headings (rows 1 to lastRow of every sheet) as
    // the lengths are shown: "[m]" and "/m]" become "[ft]" and "/ft]" where a
    // US edition works in feet, and "[m²]" and "/m²]" "[ft²]" and "/ft²]".
    OXXL& LENGTHUNITHEADINGS(long lastRow = 4);
    // No spreadsheet program is shown or hidden, no macro is run.
    OXXL& SETVISIBLE(bool) { return *this; }
    OXXL& RUN(const std::string&) { return *this; }
    // A picture file (BMP and the other formats Qt reads; stored as PNG) of
    // size × size points, 1 point inside the cell's corner (OLD: 3 points).
    bool INSERTPICTURE(const std::string& address, const std::string& picture, double size);
    bool INSERTPICTUREOLD(const std::string& address, const std::string& picture, double size);
    // Attach mode: one text per row of the copied cells.
    std::vector<std::string> PEEKDATA() const;
    // Writes the workbook to the target and ends the writer; FALSE (with a
    // message) when the file could not be written.
    [[nodiscard]] bool DESTROY();
    static int ICOLORRED() { return 3; }
    static int ICOLORGREEN() { return 4; }

    // ---- page headers (never the footers)
    bool WRITEHEADERITEM(const std::string& placeholder, const std::string& value);
    // The same in the header cache; written back with STOREHEADERCACHE.
    OXXL& WRITEHEADERITEMFAST(const std::string& placeholder, const std::string& value);
    OXXL& STDHEADER(const std::string& projectDescription, const std::string& dateText);
    OXXL& ZLHEADER(const std::string& register_, const std::string& projectDescription,
                   const std::string& projectNumber);
    OXXL& RVHEADER(const std::string& value);

    const std::string& target() const { return target_; }
    // The cell selected last and how often a cell was selected (the view
    // follows the output row by row).
    const std::string& activeCell() const { return activeCell_; }
    int selections() const { return selections_; }
    // The number formats of quantities and values as configured.
    const std::string& quantityFormat() const { return qtyFormat_; }
    const std::string& valueFormat() const { return valueFormat_; }

protected:
    // Left, centre and right header of the current sheet.
    void LOADHEADERCACHE();
    void STOREHEADERCACHE();
    std::array<std::string, 3> headerCache_;

private:
    bool ready() const;
    // Marks a failed step for the program's automation flag; answers false.
    bool failed() const;
    int sheetIndex(const SheetRef& sheet) const;
    bool putText(const std::string& address, const std::string& text);
    bool picture(const std::string& address, const std::string& file, double size, double offset);

    std::unique_ptr<office::Workbook> wb_;
    std::string target_;
    std::string qtyFormat_, valueFormat_;
    std::string activeCell_;
    long lastRow_ = 0;
    int selections_ = 0;
    bool open_ = false;
    bool attach_ = false;
};

// Whether a finished workbook is handed to the desktop's opener (a display
// is there, or a scripted run stands for a user at one); tests may switch it
// off or put a recorder in the opener's place (empty: the desktop's opener).
void setWorkbookOpening(bool on);
void setWorkbookOpener(std::function<void(const std::string& path)> opener);
// Hands a finished office document (workbook or word-processing document)
// to that opener, under the same switch.
void OPENOFFICEDOCUMENT(const std::string& path);
// What the evaluation behind the documents written next left out, said in
// the box that announces each of them; empty: the documents are whole.
void setDocumentGapNote(std::string note);

// Attach mode reads the cells the user copied through this reader; the
// built-in reads nothing, the start-up wiring installs the explorer's reader
// of the clipboard.
void setAttachReader(std::function<std::vector<std::string>()> reader);

// A spreadsheet colour index (the default palette, 1 to 56) as "FFRRGGBB";
// "" for -4142 (no fill); nullopt-like "?" for an index the palette lacks.
std::string colourOfIndex(int index);
// A number format in the configured notation (decimal comma, thousands
// point) as the file keeps it: "." and "," exchanged outside quoted parts;
// "STANDARD" is General.
std::string fileNumberFormat(const std::string& format);
// ".XLS" at the end (any case) as ".xlsx".
std::string xlsxName(const std::string& path);

}  // namespace tamo::app
