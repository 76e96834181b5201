#pragma once
// The Excel reading of the import framework: reads the configured cells of
// the rows from the first to the last row of a workbook's active sheet into
// the data list view, one item per row that holds data, has every cell
// checked by the import and, with a done column configured, marks the rows
// it listed without error with today's date.
//
// No spreadsheet program is driven: the user picks the workbook (.xlsx) in a
// file dialog and our own reader reads it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/xlsx.h"
#include "tender/excelimport/imp.h"

class QWidget;

namespace tamo::tender {

class XLIMP : public IMP {
public:
    // A cell as text: empty for no value, 0, FALSE, the empty date and
    // blanks; a text unchanged; a date in the program's date format; TRUE
    // as "1"; an error as its text ("#DIV/0!"); a number as the shortest
    // text ("." as decimal point) that reads back to it.
    virtual std::string CVVALUE(const office::CellValue& value) const;
    // Base: TRUE. Called once per row holding data that is not done, after
    // all its cells were checked; FALSE marks the row as incomplete.
    virtual bool POSTCHECK();
    // Asks for the workbook and reads its active sheet into the list view;
    // FALSE when cancelled, when the workbook cannot be read, at an invalid
    // column (the rows before stay) and when the done marks cannot be saved.
    bool GETDATA(gui::ListView& lv) override;

    std::string _XCWORKSHEET;       // file name of the workbook read last
    std::int16_t _SIDONEFIELD = 0;  // 1-based place of the done field among the configured ones
    std::vector<int> _XAROWCODES;   // emptied for every row; collected by VALIDATEFIELD

    // Full path of the workbook read last; the file dialog starts there.
    const std::string& workbookPath() const { return workbookPath_; }
    // TRUE while VALIDATEFIELD checks a cell the workbook holds as a number
    // (its text has "." as decimal point), FALSE for a text cell.
    bool numberCell() const { return numberCell_; }

protected:
    void setNumberCell(bool on) { numberCell_ = on; }

private:
    // The workbook the user picks; empty when cancelled.
    std::string CHOOSEWORKBOOK(QWidget* owner) const;
    // The rows of the sheet read into the list, the done marks set in the
    // workbook (`marked`); the column of a field that names none stops it.
    std::optional<std::string> READROWS(office::Workbook& wb, gui::ListView& lv, bool& marked);
    // One cell of a row read and checked into `item`; its text. `hasData`
    // when it holds a value (a formula without its value counts).
    std::string READCELL(office::Workbook& wb, const IMPFIELD& field, long row, gui::ListViewItem& item, bool& hasData);

    std::string workbookPath_;
    bool numberCell_ = false;
};

}  // namespace tamo::tender
