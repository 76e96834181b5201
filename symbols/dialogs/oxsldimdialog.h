#pragma once
// The size dialog of symbols inserted by length and width (insert mode 3).
#include "app/ui/oxbasedialog.h"
#include "symbols/oxslsym.h"

namespace tamo::symbols {

class OXSLDIMWIN : public app::_OXBASEDIALOG {
public:
    OXSLDIMWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxSLDimWIN", calledByCad) {}
};

// Proposes the project defaults <OZ>_LENGTH and <OZ>_WIDTH (metres); after
// SHOW, _XSIRC 0 means confirmed with _XFLENGTH and _XFWIDTH. It answers the
// CAD side nothing of its own.
class OXSLDIMDIALOG : public OXSLDIMWIN {
public:
    OXSLDIMDIALOG(QWidget* owner, bool calledByCad, const OXSLSYM& symbol);
    bool CHECKINPUT();
    void PBOK();

    double _XFLENGTH = 0.0;
    double _XFWIDTH = 0.0;

private:
    std::string oz_;
};

}  // namespace tamo::symbols
