#pragma once
// The Excel writer's attach mode as Linux has it: no spreadsheet program is
// driven; the user copies the marked cells and the spreadsheet puts them on
// the clipboard as text, one line per row, the cells separated by tabs.
#include <string>
#include <vector>

namespace tamo::classification {

// The rows of tab-separated text: LF or CR LF ends a line, a final line
// break adds no row; a cell in double quotes (quotes doubled inside) may
// hold tabs and line breaks.
std::vector<std::vector<std::string>> TABROWS(const std::string& text);
// A row's text: the first cell when not empty, then a blank and each further
// non-empty cell.
std::string ROWTEXT(const std::vector<std::string>& cells);

class SpreadsheetSelection {
public:
    // Attach mode reads the clipboard. An empty clipboard, or one without
    // text, counts as no selection, so the writer is always reached (0).
    SpreadsheetSelection(const std::string& templatePath = {}, const std::string& targetPath = {},
                         bool copyTemplate = false, bool attach = true);
    std::vector<std::string> PEEKDATA() const;
    void DESTROY() { rows_.clear(); }

    int _XSIRC = 0;

private:
    std::vector<std::vector<std::string>> rows_;
};

// Makes this reader the one the Excel writer's attach mode reads through.
void installSpreadsheetAttachReader();

}  // namespace tamo::classification
