#pragma once
// "Symbol ersetzen": finishes a symbol swap the CAD side prepared (service
// 766). The last object it hands over is the source symbol; the others take
// its engineering data, and the answer tells the CAD side whether to keep the
// insertion angle and whether to erase the source symbol.
#include "app/ui/oxbasedialog.h"

namespace tamo::symbols {

inline constexpr const char* kSymSwapKeepRotationKey = "OXSYMSWAP_KEEP_ROTATION";
inline constexpr const char* kSymSwapEraseKey = "OXSYMSWAP_ERASE";

class OXSYMSWAPWINDOW : public app::_OXBASEDIALOG {
public:
    OXSYMSWAPWINDOW(QWidget* owner, bool calledByCad);
};

class OXSYMSWAPDIALOG : public OXSYMSWAPWINDOW {
public:
    OXSYMSWAPDIALOG(QWidget* owner, bool calledByCad);

    void PBOK();
};

// Registers the dialog for service 766.
void installSymbolSwapDialog();

}  // namespace tamo::symbols
