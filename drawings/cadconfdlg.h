#pragma once
// The title-block configuration dialog the CAD side opens for a block.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "drawings/cadconf.h"

namespace tamo::drawings {

class DWGXMANCADCONFWIN : public app::_OXBASEDIALOG {
public:
    DWGXMANCADCONFWIN(QWidget* owner, bool calledByCad);
};

class DWGXMANCADCONFDIALOG : public DWGXMANCADCONFWIN {
public:
    // The block name is the first parameter the CAD side sends.
    DWGXMANCADCONFDIALOG(QWidget* owner, bool calledByCad);

    void SETUPLV();
    void ATTS2LV(int position);
    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void PBADD();
    void PBADDCALLBACK();
    void PBEDIT();
    void PBDEL();
    void PBLOAD();
    void PBOK();

    DWGMANCADCONF& config() { return conf_; }
    std::string fileOf(const std::string& block) const;

private:
    void showBlock();
    DWGMANCADCONF conf_;
    std::string block_;
    std::vector<int> selected_;
    bool unreadFile_ = false;  // the block's file exists but could not be read
};

// Service 745.
void installCadConfDialog();

}  // namespace tamo::drawings
