#pragma once
// The company-interface filter dialog: the configured filters of one mode
// (1 import, 4 quantity export, 12 tools ...), the file and the options the
// chosen filter is run with.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

// The folder the file choice starts in ([tamoCAD path] "KXFILTER" of the
// main settings file); without the key the user's home folder.
std::string KXFILTERGETLASTPATH();
[[nodiscard]] bool KXFILTERSETLASTPATH(const std::string& folder);

class KXFILTERWIN : public app::_OXBASEDIALOG {
public:
    explicit KXFILTERWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXFilterWIN") {}
    // The value of the quantity-export choice: "RBPosAll" for all positions,
    // "RBPosAufm" for measured ones only, empty while neither is pressed.
    std::string RBGROUPPOSVALUE() const;
};

class KXFILTERDIALOG : public KXFILTERWIN {
public:
    // _XSIRC -1: not to be shown (no filter table, or no filter of the mode).
    KXFILTERDIALOG(QWidget* owner, int mode);

    void MODECONTROLS();
    void PBBROWSE();
    void PBOK();

    // The selected filter row (an empty row when none is selected).
    KXFILTERROW selectedFilter() const;
    int mode() const { return mode_; }

private:
    KXFILTERS filters_;
    std::vector<KXFILTERROW> rows_;
    int mode_ = 0;
};

// The caption of the dialog in a mode.
std::string filterDialogCaption(int mode);
// Registers the filter dialog and its log viewer by class name.
void installFilterDialogs();

}  // namespace tamo::tender::filters
