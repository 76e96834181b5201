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
#include <vector>

namespace tamo::office {

// The parts of an OOXML package by name ("xl/workbook.xml"), in file order.
class Package {
public:
    // Reads every part; false with error() when the file is missing or no zip.
    bool load(const std::string& path);
    // Writes the package beside the target and renames it into place.
    [[nodiscard]] bool save(const std::string& path) const;

    bool has(const std::string& name) const { return parts_.count(name) != 0; }
    // The part's bytes, null when there is none.
    const std::string* part(const std::string& name) const;
    void setPart(const std::string& name, std::string data);
    const std::vector<std::string>& names() const { return order_; }
    const std::string& error() const { return error_; }

private:
    std::map<std::string, std::string> parts_;
    std::vector<std::string> order_;
    mutable std::string error_;
};

// Column letters and numbers: "A" = 1, "Z" = 26, "AA" = 27; 0 / "" when invalid.
int columnNumber(const std::string& letters);
std::string columnLetters(int number);
// "B12" split into column number and row; false when the reference is no cell.
bool splitCellRef(const std::string& ref, int& column, long& row);

// How a written cell looks. The template's own format of the cell (borders,
// fill, font face) is kept; these change what they say.
struct CellFormat {
    std::string numberFormat;   // "" keeps the cell's number format; "@" is text
    bool bold = false;
    bool right = false;         // horizontal alignment right
};

// An empty workbook of one sheet with a plain and a bold font: what the
// master-data tool edits into the shipped templates.
Package emptyWorkbook(const std::string& sheetName);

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
    std::string sheetName(int index) const;           // 1-based
    // Makes a sheet current by 1-based index or by name; false when unknown.
    bool selectSheet(int index);
    bool selectSheet(const std::string& name);
    int currentSheet() const { return current_; }

    // Writes one cell of the current sheet: a text, or with a number format
    // other than text and a value that reads as a number, a number. Line
    // feeds make the cell wrap.
    bool setCell(const std::string& column, long row, const std::string& value, const CellFormat& format = {});
    // What a cell of the current sheet holds as text (shared, inline or
    // number); empty for an empty or missing cell.
    std::string cellText(const std::string& ref) const;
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
    std::optional<double> rowHeight(long row) const;

    // Replaces every occurrence of the placeholder in the current sheet's
    // page headers (not the footers); false when no header holds it.
    bool replaceInHeaders(const std::string& placeholder, const std::string& value);
    // The current sheet's odd-page header text; setting it makes the header
    // when the sheet has none.
    std::string header() const;
    void setHeader(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int current_ = 0;
    std::string error_;
};

}  // namespace tamo::office
