#pragma once
// The drawing-list printout of the drawing manager window: the chosen output
// written into a copy of its Excel template.
#include "app/ui/oxbasedialog.h"

namespace tamo::data {
class OXREPORT;
}

namespace tamo::drawings {

class DWGXMANDIALOG;
using data::OXREPORT;

class DWGXMANPRINTWIN : public app::_OXBASEDIALOG {
public:
    explicit DWGXMANPRINTWIN(QWidget* owner);
};

class DWGXMANPRINTDIALOG : public DWGXMANPRINTWIN {
public:
    explicit DWGXMANPRINTDIALOG(DWGXMANDIALOG& owner);

    // Writes the picked output and ends the dialog; nothing without an output.
    void PBOK();
    // Writes the workbook of a definition: latest index entry per drawing,
    // all index entries (allIndex) or the in/out history (inOut). FALSE when
    // the writer could not be opened.
    bool REPZL(const OXREPORT& report, bool allIndex, bool inOut);
    void PBOPTIONS();
    void CLEANUP() override;

private:
    DWGXMANDIALOG& owner_;
};

}  // namespace tamo::drawings
