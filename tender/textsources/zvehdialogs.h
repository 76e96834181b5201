#pragma once
// The dialogs of the ZVEH catalogue: its options (currency of the catalogue
// prices, hourly wage, the two factors and whether a chosen text also brings
// its calculation data).
#include "app/oxbasedialog.h"
#include "tender/textsources/zvehcatalogue.h"

namespace tamo::tender {

class ZVEHOPTIONWIN : public app::_OXBASEDIALOG {
public:
    explicit ZVEHOPTIONWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZVEHOptionWIN") {}
};

// OK checks the three numbers and saves the options; "Abbruch" saves nothing.
class ZVEHOPTIONDIALOG : public ZVEHOPTIONWIN {
public:
    explicit ZVEHOPTIONDIALOG(QWidget* owner);

    // The first wrong field gets the message in the error line and the focus.
    bool CHECKINPUT();
    bool PBOK();

    ZVEHOPTIONS options;
};

}  // namespace tamo::tender
