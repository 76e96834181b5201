#pragma once
// The block swap dialog, where the rules of the current project are kept
// (services 770 and 824), and the small value dialog whose length the CAD
// side picks in the drawing.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "symbols/oxblockswap.h"

namespace tamo::symbols {

class OXBLOCKSWAPWIN : public app::_OXBASEDIALOG {
public:
    OXBLOCKSWAPWIN(QWidget* owner, bool calledByCad);
};

class OXBLOCKSWAPDIALOG : public OXBLOCKSWAPWIN {
public:
    OXBLOCKSWAPDIALOG(QWidget* owner, bool calledByCad);
    ~OXBLOCKSWAPDIALOG() override;

    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void PBNEW();
    void PBDEL();
    void PBFIND();
    void PBREPLACE();
    void PBOFFSET();
    void PBFINDCALLBACK();
    void PBREPLACECALLBACK();
    void PBOFFSETCALLBACK();
    void PBOK();

    const OXBLOCKSWAPS& swaps() const { return *swaps_; }
    const std::vector<int>& selectedRows() const { return selected_; }

private:
    // The rule of the first selected row; nullptr without one.
    OXBLOCKSWAPPTR currentRule() const;
    // Reads the CAD side's answer; the rule to change when it is "JOB".
    OXBLOCKSWAPPTR answeredRule();
    // The answer's parameter (1-based), empty when missing.
    std::string answer(std::size_t no) const;
    void showRule(const OXBLOCKSWAP& rule);

    std::unique_ptr<OXBLOCKSWAPS> swaps_;
    std::vector<int> selected_;
};

class SYMBOLREPLACEWIN : public app::_OXBASEDIALOG {
public:
    SYMBOLREPLACEWIN(QWidget* owner, bool calledByCad);
};

// No service opens it; the CAD side's own dialog for one picked length.
class SYMBOLREPLACEDIALOG : public SYMBOLREPLACEWIN {
public:
    SYMBOLREPLACEDIALOG(QWidget* owner, bool calledByCad);

    void PBCAD();
    void PBCADCALLBACK();
    void PBOK();
    // Kept for the dialog convention; there is nothing to show or follow.
    void DISPLAYDATA() {}
    void SETSELECTED() {}
    void MODECONTROLS() {}
};

// Registers the block swap dialog for services 770 and 824.
void installBlockSwapDialog();

}  // namespace tamo::symbols
