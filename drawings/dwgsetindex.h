#pragma once
// The set-index dialog: base data, revision index and in/out history of one
// drawing another module has just generated, without group tree and list.
#include <memory>

#include "app/ui/oxbasedialog.h"
#include "drawings/dwghistory.h"
#include "drawings/oxdwg.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::drawings {

class DWGMAN;

class DWGXMANSETINDEXWIN : public app::_OXBASEDIALOG {
public:
    DWGXMANSETINDEXWIN(QWidget* owner, bool calledByCad);
};

class DWGXMANSETINDEXDIALOG : public DWGXMANSETINDEXWIN {
public:
    // Called by the CAD side, `dwg` is empty and the exchange file's first
    // parameter names the drawing's file.
    DWGXMANSETINDEXDIALOG(QWidget* owner, bool calledByCad, OXDWGPTR dwg);
    ~DWGXMANSETINDEXDIALOG() override;

    void DISPLAYDWG();
    void PBSAVE();
    void PBBASELINK();
    void PBBASELINKDEL();
    void PBCLOSE();
    void CLEANUP() override;

    OXDWGPTR _XODWG;
    DWGHISTORYPAGES* history() const { return history_.get(); }
    app::_OXBASEDIALOG* basePage() const { return base_.get(); }

private:
    std::unique_ptr<classification::OYOBS> tree_;
    std::shared_ptr<DWGMAN> engine_;
    std::unique_ptr<classification::OYOBS> partner_;
    std::unique_ptr<app::_OXBASEDIALOG> base_;
    std::unique_ptr<DWGHISTORYPAGES> history_;
};

// Service 746 and the direct call of the generating modules.
void installSetIndexDialog();

}  // namespace tamo::drawings
