#pragma once
// The rows placement dialogs: a row of one library symbol with a number of
// symbols (centred, service 722) or with a length (fixed start point,
// service 721), an interruption between the symbols and the height.
#include <string>

#include "symbols/placedialog.h"

namespace tamo::symbols {

// What tells the two rows dialogs apart.
struct RowsSetup {
    const char* resource;  // the layout
    const char* className;
    const char* prefix;       // of the defaults-store keys
    const char* amountField;  // count or length edit
    const char* amountLabel;
    const char* amountCheck;  // "Maximale Anzahl" or "Laenge"
    bool lengthMode;          // the amount is a length
};

class OXROWSDIALOG : public OXPLACEDIALOG {
public:
    OXROWSDIALOG(QWidget* owner, bool calledByCad, bool fixedStart, const RowsSetup& setup);

    bool CHECKINPUT() override;
    void SAVESETTINGS(bool results = false, bool preview = false) override;
    void MODECONTROLS() override;

    bool fixedStart() const { return fixedStart_; }

private:
    std::string key(const char* field) const { return std::string(setup_.prefix) + field; }

    RowsSetup setup_;
    bool fixedStart_;
};

// "Symbole in Reihe / zentriert" (or with the fixed-start flag " / fester
// Startpunkt" and "Maximale Anzahl" fixed on): a number of symbols.
class OXREIHEDIALOG : public OXROWSDIALOG {
public:
    OXREIHEDIALOG(QWidget* owner, bool calledByCad, bool fixedStart = false);
};

// "Symbole in Reihe / fester Startpunkt": a length instead of a number; the
// fixed-start flag has no effect here.
class OXREIHELAENGEDIALOG : public OXROWSDIALOG {
public:
    OXREIHELAENGEDIALOG(QWidget* owner, bool calledByCad, bool fixedStart = true);
};

}  // namespace tamo::symbols
