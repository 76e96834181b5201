#pragma once
// The options of the cable run list: cabling system, its distributors whose
// lines are listed, whether runs are followed across levels, and a filter
// of lines chosen through the output history. Each mode (one distributor or
// several) remembers its last choices in the project's defaults.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::classification {
class OYOB;
class OYOBS;
class OYOSYSTEM;
class OYOSYSTEMS;
}  // namespace tamo::classification

namespace tamo::results {

class OXMKABZLWIN : public app::_OXBASEDIALOG {
public:
    OXMKABZLWIN(QWidget* owner, bool calledByCad);
};

class OXMKABZLDIALOG : public OXMKABZLWIN {
public:
    OXMKABZLDIALOG(QWidget* owner, bool calledByCad, bool singleDistributor);
    ~OXMKABZLDIALOG() override;

    void SETUPOSYSTEM();
    void LISTBOXSELECT(const std::string& listName);
    std::vector<int> GETDISTDEFAULTS() const;
    void MODECONTROLS();
    std::vector<std::string> GETDISTFILTER() const;
    void PBOK();
    void PBLINEFILTER();

    // Results after OK.
    std::shared_ptr<classification::OYOSYSTEM> _XOOSYSTEM;
    std::vector<std::string> _XADISTFILTER;
    bool _XLCOMPLETE = true;
    std::vector<std::string> _XALINEFILTER;

    const std::string& keyPrefix() const { return prefix_; }

private:
    std::string cmStructPath() const;
    int systemPosition() const;

    bool single_ = false;
    std::string prefix_;
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
    std::shared_ptr<classification::OYOBS> tree_;
    std::vector<std::shared_ptr<classification::OYOB>> distItems_;
};

// Registers the dialog under its class name for the later-dialog registry.
void installCableRunListDialogs();

}  // namespace tamo::results
