#pragma once
// The print options of the panel schedules: the revision and the date printed
// on every sheet. The revision lasts per project in the defaults store.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "common/date.h"

namespace tamo::boards {

class PANELPRINTOPTIONSWIN : public app::_OXBASEDIALOG {
public:
    explicit PANELPRINTOPTIONSWIN(QWidget* owner);
};

class PANELPRINTOPTIONSDIALOG : public PANELPRINTOPTIONSWIN {
public:
    PANELPRINTOPTIONSDIALOG(QWidget* owner, bool calledByCad);

    // Any revision is accepted, an empty one too.
    bool CHECKINPUT() { return true; }
    // Keeps the inputs, stores the revision and ends with 0.
    void PBOK();

    // Kept for the voltages of the panel attributes; the dialog leaves them be.
    double _XF1PVOLTAGE = 0;
    double _XF3PVOLTAGE = 0;
    double _XF3PCOSPHI = 0;
    std::string _XCREVISION;
    Date _XDDATE;
};

// Registers "PANELPRINTOPTIONSDIALOG" in the later-dialog registry; it
// answers "_XCREVISION" (text) and "_XDDATE" (date).
void installPanelPrintOptions();

}  // namespace tamo::boards
