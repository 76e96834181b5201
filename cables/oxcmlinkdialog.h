#pragma once
// The pick-level dialog: the other storeys of a raceway's riser.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "cables/oxcmlinks.h"

namespace tamo::cables {

class OXCMLINKWIN : public app::_OXBASEDIALOG {
public:
    OXCMLINKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXCMLINKWIN", calledByCad) {}
};

// After SHOW, _XSIRC 0 means OK with the chosen raceway OZ in _XCOZ.
class OXCMLINKDIALOG : public OXCMLINKWIN {
public:
    OXCMLINKDIALOG(QWidget* owner, bool calledByCad, const OXCMLINKS& links, const std::string& racewayOz,
                   const std::string& selectOz);
    void PBOK();

    std::string _XCOZ;
};

}  // namespace tamo::cables
