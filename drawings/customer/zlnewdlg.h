#pragma once
// "Zeichnungs-Nummer anlegen": proposes a new internal number of the German
// drawing-number register for the drawing the manager's drawing list stands
// on (project number, drawing kind and number) and lets the user change it.
// It reserves nothing: the number is taken when the opener saves.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::drawings {

class DrawingManagerState;

class ZLNEWWIN : public app::_OXBASEDIALOG {
public:
    explicit ZLNEWWIN(QWidget* owner);
};

class ZLNEWDIALOG : public ZLNEWWIN {
public:
    // The manager's drawing list must stand on the drawing's row.
    ZLNEWDIALOG(QWidget* owner, DrawingManagerState& manager);

    // The proposal from the current project number, then its check.
    void REINIT();
    // FALSE with the error line set for an empty or registered number.
    bool CHECKINPUT();
    void PBOK();
    // The project settings; after OK there a proposal from the new number.
    void PBSETTINGS();

    // The chosen number, trimmed; set by OK.
    std::string _XCDWGNR;

private:
    DrawingManagerState& man_;
};

}  // namespace tamo::drawings
