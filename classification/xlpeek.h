#pragma once
// "Excel-Daten übernehmen": spreadsheet rows as new items after the
// explorer's current item; the explorer inserts them.
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/oyob.h"

namespace tamo::classification {

class OSYSTEMDIALOG;

class XLPEEKDIALOG : public app::_OXBASEDIALOG {
public:
    explicit XLPEEKDIALOG(OSYSTEMDIALOG& owner);

    void MODECONTROLS();
    bool PBGETDATA();
    bool PBIMPORT();

    std::vector<OYOBPTR> _XADATA;
    bool _XLOVERWRITE = false;

private:
    OSYSTEMDIALOG& explorer_;
};

}  // namespace tamo::classification
