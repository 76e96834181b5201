#pragma once
// Renumbering the cables of the lines below the current tree item ("1,2,3...")
// and, in the RUDURAZ edition, naming them by a macro: the naming dialog
// "Kabel-Nummerierung".
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::cables {

// Layout of the naming dialog.
class CMCABLEAUTONAMEWIN : public app::_OXBASEDIALOG {
public:
    CMCABLEAUTONAMEWIN(QWidget* owner, bool calledByCad);
};

// Asks for the naming macro and the start value of its counter; OK stores
// both as the project's defaults and ends with 0.
class CMCABLEAUTONAMEDIALOG : public CMCABLEAUTONAMEWIN {
public:
    static constexpr int KMAXSTART = 9999999;

    CMCABLEAUTONAMEDIALOG(QWidget* owner, bool calledByCad);
    bool CHECKINPUT();
    void PBOK();
    void PBTEST();

    std::string _XCMACRO;
    long long _XISTART = 0;
};

// Registers "1,2,3..." of the main page.
void installCableNumberingCommands();

}  // namespace tamo::cables
