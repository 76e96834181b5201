#pragma once
// "Excel-Daten übernehmen": spreadsheet rows as new items after the
// explorer's current item; the explorer inserts them.
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/oyob.h"

namespace tamo::classification {

class ITEMEXPLORER;

class XLPEEKDIALOG : public app::_OXBASEDIALOG {
public:
    // current: the explorer's current item, read when the rows are fetched.
    XLPEEKDIALOG(ITEMEXPLORER& explorer, const OYOBPTR& current);

    void MODECONTROLS();
    bool PBGETDATA();
    bool PBIMPORT();

    std::vector<OYOBPTR> _XADATA;
    bool _XLOVERWRITE = false;

private:
    ITEMEXPLORER& explorer_;
    const OYOBPTR& current_;
};

}  // namespace tamo::classification
