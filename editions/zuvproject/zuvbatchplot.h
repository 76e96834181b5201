#pragma once
// The batch plot of the customer edition ZUV: the user chooses drawing files
// of the current project; "Plot" hands them to the general batch plot.
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"
#include "drawings/plot/serienplot.h"

namespace tamo::editions {

class ZUVBATCHPLOTWIN : public app::_OXBASEDIALOG {
public:
    explicit ZUVBATCHPLOTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZUVBATCHPLOTWIN") {}
};

class ZUVBATCHPLOTDIALOG : public ZUVBATCHPLOTWIN, public drawings::SerienPlotOwner {
public:
    explicit ZUVBATCHPLOTDIALOG(QWidget* owner);

    void DISPLAYDWGS();
    void MODECONTROLS();
    void PBADD();
    void PBPLOT();

    // The chosen drawings, by physical name, for the batch plot.
    const std::vector<drawings::OXDWGPTR>& ADWGS() const override { return dwgs_.ADWGS(); }

private:
    drawings::OXDWGS dwgs_;
};

}  // namespace tamo::editions
