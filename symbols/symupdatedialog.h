#pragma once
// The dialog that picks an update set file and imports it.
#include "app/ui/oxbasedialog.h"

namespace tamo::symbols {

class SYMUPDATEWIN : public app::_OXBASEDIALOG {
public:
    SYMUPDATEWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "SymUpdateWin", calledByCad) {}
};

// Result code -1 and not shown when the symbol folder cannot be written or
// the managed-workspace mode is on.
class SYMUPDATEDIALOG : public SYMUPDATEWIN {
public:
    SYMUPDATEDIALOG(QWidget* owner, bool calledByCad);
    bool PBBROWSE();
    void PBOK();
};

}  // namespace tamo::symbols
