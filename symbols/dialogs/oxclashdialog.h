#pragma once
// The clash list's dialog: the clashes of a report, the class, group and
// description of both objects of the selected clash, and the go-to of each.
#include <memory>

#include "app/ui/oxbasedialog.h"
#include "symbols/oxclash.h"

namespace tamo::symbols {

class OXCLASHWIN : public app::_OXBASEDIALOG {
public:
    OXCLASHWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXCLASHWIN", calledByCad) {}
};

class OXCLASHDIALOG : public OXCLASHWIN {
public:
    OXCLASHDIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<OXCLASHES> clashes);

    bool SETSELECTED();
    void DISPLAYDATA();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void PBVIS1();
    void PBVIS2();
    void PBCLOSE();

    const OXCLASHPTR& selected() const { return selected_; }
    OXCLASHES& clashes() { return *clashes_; }

private:
    std::shared_ptr<OXCLASHES> clashes_;
    OXCLASHPTR selected_;
};

// Registers the later dialog "OXCLASHDIALOG"; its argument is the clash result.
void installClashDialog();

}  // namespace tamo::symbols
