#pragma once
// "Eigenschaften Visualisierung": one 3D body description with its two
// clearance boxes and the library symbol's "2D Symbol auf 3D-Hoehe" switch.
// The symbol manager's symbol page opens it by name ("OXSYMVISDIALOG") with
// {called-by-CAD flag, body text, clearance text 1, clearance text 2,
// elevation text}; OK answers status 0 and the results "VIS", "CLEAR1",
// "CLEAR2" and "_XCELEVATION".
#include <string>

#include "app/ui/oxbasedialog.h"
#include "symbols/symvisform.h"

class QWidget;

namespace tamo::symbols {

class OXSYMVIS;

class OXSYMVISWIN : public app::_OXBASEDIALOG {
public:
    OXSYMVISWIN(QWidget* owner, bool calledByCad);
};

class OXSYMVISDIALOG : public OXSYMVISWIN {
public:
    // The description stays the caller's; OK writes into it.
    OXSYMVISDIALOG(QWidget* owner, bool calledByCad, OXSYMVIS& body, const std::string& elevation = "");

    void MODECONTROLS() { form_.MODECONTROLS(); }
    void MODECLEARANCE() { form_.MODECLEARANCE(); }
    void PBSYM() { form_.PBSYM(); }
    bool CHECKINPUT();
    void PBOK();

    OXSYMVIS* _XOSYMVIS;
    std::string _XCSELSYMOZ;
    std::string _XCELEVATION;

private:
    SymVisForm form_{*this, _XCSELSYMOZ, true};
};

// Registers "OXSYMVISDIALOG" with the later dialogs.
void installSymVisDialog();

}  // namespace tamo::symbols
