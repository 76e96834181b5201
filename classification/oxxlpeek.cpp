/*
 * Turns spreadsheet cells copied to the clipboard into one line of text per row.
 * SpreadsheetSelection splits the clipboard text with TABROWS when it is constructed, and PEEKDATA
 * joins each stored row with ROWTEXT; the installed reader does both in one call.
 */
#include "classification/oxxlpeek.h"

#include "app/oxxl.h"
#include "platform/gui/clipboard.h"

namespace tamo::classification {

std::vector<std::vector<std::string>> TABROWS(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // True while text has been read since the last line break. Thus "a" followed by a line break
    // gives one row, while "a" and a tab give a row with a second, empty cell.
    bool rowOpen = false;
    while (i < n) {
        rowOpen = true;
        if (text[i] == '"' && cell.empty()) {
            // Quoted cell: up to the closing quote, "" standing for one quote.
            std::size_t j = i + 1;
            std::string value;
            bool closed = false;
            while (j < n) {
                if (text[j] == '"') {
                    if (j + 1 < n && text[j + 1] == '"') {
                        value += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text[j++];
            }
            // The closing quote must end the cell. In "a"b it does not, so the scan result is
            // dropped and the quotes are read as plain text from i on.
            if (closed && (j == n || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) {
                cell = value;
                i = j;
                continue;
            }
            // Not a quoted cell after all: the quote is part of the text.
        }
        const char c = text[i];
        if (c == '\t') {
            row.push_back(cell);
            cell.clear();
            // A CR without LF after it is not a line break and stays in the cell.
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < n && text[i + 1] == '\n')) {
            row.push_back(cell);
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            rowOpen = false;
            i += c == '\r' ? 2 : 1;
        } else {
            cell += c;
            ++i;
        }
    }
    if (rowOpen) {
        row.push_back(cell);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Empty cells after the first leave no double blank: "a", "", "b" gives "a b". An empty first cell
// leaves a leading blank.
std::string ROWTEXT(const std::vector<std::string>& cells) {
    std::string out = cells.empty() ? std::string() : cells.front();
    for (std::size_t k = 1; k < cells.size(); ++k)
        if (!cells[k].empty()) out += " " + cells[k];
    return out;
}

SpreadsheetSelection::SpreadsheetSelection(const std::string&, const std::string&, bool, bool)
    : rows_(TABROWS(gui::clipboardText())) {}

std::vector<std::string> SpreadsheetSelection::PEEKDATA() const {
    std::vector<std::string> out;
    for (const auto& row : rows_) out.push_back(ROWTEXT(row));
    return out;
}

void installSpreadsheetAttachReader() {
    // Builds a new selection on each call, so every read sees the clipboard as it is then.
    app::setAttachReader([] { return SpreadsheetSelection().PEEKDATA(); });
}

}  // namespace tamo::classification
