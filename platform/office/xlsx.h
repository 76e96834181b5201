#pragma once
// Office Open XML workbooks without an office program: a package (the zip of
// XML parts) held in memory, and a workbook on it whose worksheets are edited
// cell by cell and written back. A new workbook is always an edited template,
// so everything the template carries (page setup, headers, column widths,
// styles, other sheets) stays as it was.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::office {

// The parts of an OOXML package by name ("xl/workbook.xml"), in file order.
class Package {
public:
    // Reads every part; false with error() when the file is missing or no zip.
    bool load(const std::string& path);
    // Writes the package beside the target and renames it into place.
    [[nodiscard]] bool save(const std::string& path) const;
    // The same, the parts named in `pieces` written from those pieces, one
    // after the other, in place of what the package holds for them: the
    // caller keeps the bytes until the call returns (no copy is made).
    using Pieces = std::map<std::string, std::vector<std::string_view>>;
    [[nodiscard]] bool save(const std::string& path, const Pieces& pieces) const;

    bool has(const std::string& name) const { return parts_.count(name) != 0; }
    // The part's bytes, null when there is none.
    const std::string* part(const std::string& name) const;
    void setPart(const std::string& name, std::string data);
    void removePart(const std::string& name);
    const std::vector<std::string>& names() const { return order_; }
    const std::string& error() const { return error_; }

private:
    std::map<std::string, std::string> parts_;
    std::vector<std::string> order_;
    mutable std::string error_;
};

// The text with the characters XML 1.0 cannot hold left out.
std::string xmlSafe(const std::string& text);

// Column letters and numbers: "A" = 1, "Z" = 26, "AA" = 27; 0 / "" when invalid.
int columnNumber(const std::string& letters);
std::string columnLetters(int number);
// "B12" split into column number and row; false when the reference is no cell.
bool splitCellRef(const std::string& ref, int& column, long& row);

// How a written cell looks. The template's own format of the cell (borders,
// fill, font face) is kept; these change what they say.
struct CellFormat {
    std::string numberFormat;  // "" keeps the cell's number format; "@" is text
    std::optional<bool> bold;  // unset keeps the cell's weight
    bool right = false;        // horizontal alignment right
};

// A sheet name the format takes: one that is too long (over 31 characters),
// holds one of : \ / ? * [ ] (each becomes "_") or is already used (letter
// case aside) is cut to 31 characters and made unique with " (2)", " (3)" ...
std::string fitSheetName(const std::string& wanted, const std::vector<std::string>& taken);

// An empty workbook of one sheet with a plain and a bold font: what the
// master-data tool edits into the shipped templates.
Package emptyWorkbook(const std::string& sheetName);

// What a cell holds, by its type. A formula cell gives the value it held
// when the workbook was last saved. One saved without a value is computed
// when it is arithmetic (+ - * / and parentheses over numbers and cells of
// its sheet) or SUM over ranges, cells and such terms; any other is
// Uncomputed, its text the formula with its "=".
struct CellValue {
    enum class Kind { Empty, Number, Text, Boolean, Error, Date, Uncomputed };
    Kind kind = Kind::Empty;
    std::string text;   // a text or an error's text ("#DIV/0!")
    double number = 0;  // a number, a date's serial number (1 = 1900-01-01), a boolean as 0 or 1
};

// True when a number format shows a date or a time: its code decides, or
// without one (a built-in format the workbook does not write out) its id.
bool isDateFormat(int numFmtId, const std::string& code);

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;

    // Opens a workbook file; false with error() when it is no readable workbook.
    bool load(const std::string& path);
    // Opens a workbook held in a package.
    bool open(Package package, const std::string& name = "workbook");
    // Writes the workbook (formulas recalculated when it is next opened).
    [[nodiscard]] bool save(const std::string& path);
    const std::string& error() const { return error_; }

    int sheetCount() const;
    std::string sheetName(int index) const;  // 1-based
    // Makes a sheet current by 1-based index or by name; false when unknown.
    bool selectSheet(int index);
    bool selectSheet(const std::string& name);
    int currentSheet() const { return current_; }
    // The sheet the workbook opens on (1-based; the first when it names none).
    int activeSheet() const;

    // Writes one cell of the current sheet: a text, or with a number format
    // other than text (given, or the cell's own when none is given) and a
    // plain decimal number ("." separator), a number; never a formula. Line
    // feeds make the cell wrap.
    bool setCell(const std::string& column, long row, const std::string& value, const CellFormat& format = {});
    // What a cell of the current sheet holds as text (shared, inline or
    // number); empty for an empty or missing cell.
    std::string cellText(const std::string& ref) const;
    // The typed value of a cell of the current sheet; a number counts as a
    // date when its number format shows one.
    CellValue cellValue(const std::string& ref) const;
    bool cellBold(const std::string& ref) const;
    bool cellRight(const std::string& ref) const;
    bool cellWraps(const std::string& ref) const;
    std::string cellNumberFormat(const std::string& ref) const;
    // The highest row holding a cell (0 for an empty sheet).
    long lastRow() const;

    // Fits the column widths of the current sheet to their longest line,
    // then (unless noRowFit) the row heights to their line count, and aligns
    // every cell to the top.
    void autoFit(bool noRowFit = false);
    std::optional<double> columnWidth(const std::string& column) const;
    // Fits one row's height to its line count, at least the minimum (points).
    void fitRowHeight(long row, double minimum);
    std::optional<double> rowHeight(long row) const;

    // Replaces every occurrence of the placeholder in the current sheet's
    // page headers (not the footers); false when no header holds it.
    bool replaceInHeaders(const std::string& placeholder, const std::string& value);
    // The current sheet's odd-page header text; setting it makes the header
    // when the sheet has none.
    std::string header() const;
    void setHeader(const std::string& text);
    // The left, centre and right parts of that header ("&&" stays as it is);
    // set together, an empty part left out.
    struct HeaderParts {
        std::string left, centre, right;
    };
    HeaderParts headerParts() const;
    void setHeaderParts(const HeaderParts& parts);

    // A formula ("=" and the rest) in a cell of the current sheet; the cell's
    // value goes and is computed when the workbook is opened.
    bool setFormula(const std::string& column, long row, const std::string& formula);
    // The cell's formula with its "=", empty when it holds none.
    std::string cellFormula(const std::string& ref) const;
    // Whether the cell holds a number (not a text, not a formula).
    bool cellIsNumber(const std::string& ref) const;
    // Solid fill of a cell ("FFRRGGBB"); the empty colour removes the fill.
    bool setFill(const std::string& ref, const std::string& argb);
    std::string cellFill(const std::string& ref) const;
    // Takes the cell out of every conditional format of the current sheet
    // (a range holding it is split around it).
    void removeConditionalFormats(const std::string& ref);
    // Merges a range ("C5:C7") of the current sheet, its first cell centred
    // vertically.
    bool merge(const std::string& range);
    // A cell's text centred between the top and the bottom of its row.
    bool centreVertically(const std::string& ref);
    // Empties the cells of columns A to lastColumn from firstRow to lastRow
    // and takes their fills away; their other formats stay.
    void clearRange(long firstRow, const std::string& lastColumn, long lastRow);
    // A manual page break before the row; the number of such breaks.
    bool addRowBreak(long beforeRow);
    int rowBreakCount(int sheet) const;
    // The page number the printout of a sheet starts with.
    bool setFirstPageNumber(int sheet, long number);
    // The printout of a sheet shrunk to one page wide (as many pages down as it needs).
    // Saving keeps it readable: a list that would shrink below a legible
    // size prints at that size instead and runs on to further pages across.
    bool setFitToPageWidth(int sheet);
    void keepPrintLegible(int sheet);
    // Rows printed again at the top of every page of a sheet (its heading).
    bool setPrintTitleRows(int sheet, long first, long last);
    // Rows (0, 0: none) and columns (0, 0: none) printed again on every page:
    // the heading at the top, the key columns (a cable's name, a drawing's
    // number) at the left of every page a wide list runs on to across.
    bool setPrintTitles(int sheet, long firstRow, long lastRow, int firstColumn, int lastColumn);
    // The paper of a sheet's printout by its code (1 Letter, 9 A4).
    bool setPaperSize(int sheet, int code);
    int paperSize(int sheet) const;
    // The print area of the current sheet ("A1:F20").
    bool setPrintArea(const std::string& range);
    // A column's width in characters, or hidden (it neither shows nor prints).
    bool setColumnWidth(const std::string& column, double width);
    bool hideColumn(const std::string& column);
    bool columnHidden(const std::string& column) const;
    // The printout of a sheet in landscape.
    bool setLandscape(int sheet);
    // A sheet hidden from the tabs and from printing; the workbook then
    // opens on its first visible sheet.
    bool hideSheet(int sheet);
    bool sheetHidden(int sheet) const;
    // Copies a sheet after the last one with its merges, print settings and
    // its own names, under a name made by fitSheetName; its index, 0 when
    // the sheet is unknown.
    int copySheet(int index, const std::string& name);
    // Renames a sheet (fitSheetName over the other names); the name given.
    std::string renameSheet(int index, const std::string& name);
    // A PNG picture over the current sheet, its top left corner offset from
    // the cell's by the given points, of the given size in points.
    bool insertPicture(const std::string& ref, const std::string& png, double widthPt, double heightPt,
                       double offsetXPt, double offsetYPt);

private:
    bool setSheetDefinedName(int sheet, const char* name, const std::string& text);

    struct Impl;
    std::unique_ptr<Impl> d;
    int current_ = 0;
    std::string error_;
};

}  // namespace tamo::office
