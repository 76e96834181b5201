#pragma once
// The legend made from a cell list: the CAD side writes the cells used in a
// drawing as a text file (name and eight numbers per cell); each cell is
// named after the toolbox symbol table "TB.DBF" and arranged after a
// configuration table; the short-text editor changes one row's text.
#include <array>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::gui {
class ListView;
}

namespace tamo::symbols {

// One cell of the list: name, description and its eight numbers (reference
// point x and y, two values passed through, the extent's lower-left corner
// x and y, its upper-right corner x and y).
struct LEGCELL {
    std::string name;
    std::string descr;
    std::array<double, 8> numbers{};
    bool operator==(const LEGCELL&) const = default;
};

class OXLEGENDE {
public:
    // Reads the cell list; status -1 when it cannot be read.
    void INIT(const std::string& cellList);
    // FALSE, with the entries unchanged, when the file cannot be read.
    bool GETDATA(const std::string& cellList);
    // Re-reads the cell list and arranges it after the configuration table
    // (fields CADSYM, DESCR, DEL).
    void CONFIG(app::OXDBSERVER& table, const std::string& cellList);
    // Columns OXLEG_NAME and OXLEG_DESCR when the list has none yet, one row
    // per entry, row 1 selected.
    void LEG2LV(gui::ListView& listView) const;

    std::int16_t _XSIRC = 0;
    std::vector<LEGCELL> _XAENTRIES;
};

// The descriptions of "TB.DBF" in the toolbar folder: the first entry named
// after a record takes its description. FALSE when the table cannot be opened.
bool GETSYMDESCRDATA(std::vector<LEGCELL>& entries);

// The cell a row carries under OXLEG_NAME; nullptr for none.
const LEGCELL* legendCellOfRow(const gui::ListView& listView, int row);

class OXLEGEDITWIN : public app::_OXBASEDIALOG {
public:
    OXLEGEDITWIN(QWidget* owner, bool calledByCad);
};

class OXLEGEDITDIALOG : public OXLEGEDITWIN {
public:
    OXLEGEDITDIALOG(QWidget* owner, const std::string& text);
    void PBOK();

    std::string _XCKURZTEXT;
};

}  // namespace tamo::symbols
