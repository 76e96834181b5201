/*
 * Reads a cell list into LEGCELL entries, names them after "TB.DBF", arranges them after a
 * configuration table and shows them in a list view. INIT and CONFIG both go through GETDATA,
 * which builds a new list and replaces _XAENTRIES once reading is done. LEG2LV puts a copy of each
 * cell into its row, and legendCellOfRow reads it back from there. The short-text editor shares no
 * state with this: it leaves its text in _XCKURZTEXT for the caller.
 */
#include "symbols/dialogs/oxlegende.h"

#include <algorithm>
#include <any>
#include <fstream>
#include <map>

#include "app/tables/oopendbf.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::symbols {

namespace {

constexpr const char* kCellColumn = "OXLEG_NAME";
constexpr const char* kCellTextColumn = "OXLEG_DESCR";
// Each line of the cell list counts up to this many characters.
constexpr std::size_t kCellLineChars = 40;
// Column widths are given in characters of the list font.
constexpr int kLegendCharWidth = 6;

}  // namespace

void OXLEGENDE::INIT(const std::string& cellList) {
    _XSIRC = 0;
    if (!GETDATA(cellList)) _XSIRC = -1;
}

bool OXLEGENDE::GETDATA(const std::string& cellList) {
    std::ifstream in(fs::resolvePath(cellList), std::ios::binary);
    if (!in) return false;
    // The file is opened in binary mode, so the carriage return of a CR/LF line end has to be
    // taken off here, before the line is cut to its length.
    const auto readLine = [&in](std::string& line) {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kCellLineChars) line.resize(kCellLineChars);
        return true;
    };
    std::vector<LEGCELL> cells;
    std::string line;
    while (readLine(line)) {
        // Blank lines are skipped here, between records. Inside a record a blank line counts as
        // one of the eight numbers.
        const std::string name = common::zebUpper(common::trimSpaces(line));
        if (name.empty()) continue;
        // The name also serves as the first description, so a cell without a table record still
        // has a text to show.
        LEGCELL cell{name, name, {}};
        // A record cut short by the end of the file keeps 0 for the rest.
        for (double& number : cell.numbers) {
            if (!readLine(line)) break;
            number = num::val(line);
        }
        // The name is tested after its eight numbers are read; skipping it earlier would make the
        // next pass take those numbers for names.
        if (name != "IUMASS") cells.push_back(std::move(cell));
    }
    // Being stable, the sort leaves cells of the same name in file order, which decides which of
    // them takes the table's description.
    std::stable_sort(cells.begin(), cells.end(), [](const LEGCELL& a, const LEGCELL& b) { return a.name < b.name; });
    GETSYMDESCRDATA(cells);
    _XAENTRIES = std::move(cells);
    return true;
}

// Table order comes first, then the cells the table does not name, in name order. With cells A, B,
// C and records C, A (DEL set), C is taken, A is dropped and B is appended: C, B.
void OXLEGENDE::CONFIG(app::OXDBSERVER& table, const std::string& cellList) {
    GETDATA(cellList);
    std::vector<LEGCELL> remaining = _XAENTRIES;
    std::vector<LEGCELL> result;
    const auto cellName = [&table] { return table.getString("CADSYM", true); };
    table.goTop();
    while (!table.eof()) {
        const std::string name = cellName();
        auto found = std::find_if(remaining.begin(), remaining.end(), [&](const LEGCELL& c) { return c.name == name; });
        if (found == remaining.end()) {
            table.skip(1);
            continue;
        }
        const LEGCELL cell = *found;
        // Taking the cell out of the remaining ones, even when DEL drops it, keeps it from being
        // appended again at the end.
        remaining.erase(found);
        if (table.getLogical("DEL")) {
            table.skip(1);
            continue;
        }
        // Consecutive records of the cell give it once each.
        while (!table.eof() && cellName() == name) {
            LEGCELL copy = cell;
            copy.descr = table.getString("DESCR", true);
            result.push_back(std::move(copy));
            table.skip(1);
        }
    }
    result.insert(result.end(), remaining.begin(), remaining.end());
    _XAENTRIES = std::move(result);
}

void OXLEGENDE::LEG2LV(gui::ListView& listView) const {
    if (listView.columnNo(kCellColumn) == 0) {
        app::addListColumn(listView, {kCellColumn, "Zelle", 20 * kLegendCharWidth, 0});
        app::addListColumn(listView, {kCellTextColumn, "Kurztext", 40 * kLegendCharWidth, 0});
    }
    listView.deleteAll();
    for (const auto& cell : _XAENTRIES) {
        gui::ListViewItem row;
        row.values[kCellColumn] = cell;
        row.texts[kCellColumn] = cell.name;
        row.texts[kCellTextColumn] = cell.descr;
        listView.addItem(row);
    }
    if (listView.itemCount() > 0) listView.setCurrentItemNo(1);
}

bool GETSYMDESCRDATA(std::vector<LEGCELL>& entries) {
    const app::OYSETUP* setup = app::appObject();
    if (!setup) return false;
    app::OXDBSERVERPTR table;
    if (!app::OOPEN_DBF(fs::join(setup->CTB(), "TB.DBF").string(), "", true, table)) return false;
    // The first entry of each name takes the description.
    std::map<std::string, std::size_t> firstOfName;
    for (std::size_t i = 0; i < entries.size(); ++i) firstOfName.emplace(entries[i].name, i);
    // When several records carry the same name, the last one read gives the description.
    for (table->goTop(); !table->eof(); table->skip(1)) {
        auto it = firstOfName.find(table->getString("SYM_NAME", true));
        if (it != firstOfName.end()) entries[it->second].descr = table->getString("SYM_DESCR", true);
    }
    table->close();
    return true;
}

// The pointer leads into the value held by the row, so copy the cell before changing or deleting
// the row.
const LEGCELL* legendCellOfRow(const gui::ListView& listView, int row) {
    const gui::ListViewItem* item = listView.itemRef(row);
    const std::any* value = item ? item->columnValue(kCellColumn) : nullptr;
    return value ? std::any_cast<LEGCELL>(value) : nullptr;
}

// ---- short-text editor

OXLEGEDITWIN::OXLEGEDITWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxLegEditWIN", calledByCad) {}

OXLEGEDITDIALOG::OXLEGEDITDIALOG(QWidget* owner, const std::string& text) : OXLEGEDITWIN(owner, false) {
    setClassName("OXLEGEDITDIALOG");
    get<gui::Edit>("SLEKURZTEXT").setText(text);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXLEGEDITDIALOG::PBOK() {
    _XCKURZTEXT = common::trimSpaces(get<gui::Edit>("SLEKURZTEXT").text());
    ENDDIALOG(0);
}

}  // namespace tamo::symbols
