#pragma once
// The dialogs that maintain the consumer classes: the class list with new,
// edit and delete, and the properties of one class.
#include <memory>

#include "app/ui/oxbasedialog.h"
#include "boards/oxvgtypes.h"

namespace tamo::boards {

class OXVGWIN : public app::_OXBASEDIALOG {
public:
    OXVGWIN(QWidget* owner, bool calledByCad);
};

class OXVGDIALOG : public OXVGWIN {
public:
    // selection: the list entry to select (1-based; others select entry 1).
    OXVGDIALOG(QWidget* owner, bool calledByCad, int selection = 0);

    bool SETSELECTED();
    void MODECONTROLS();
    void LISTBOXSELECT();
    void PBNEW();
    void PBEDIT();
    void PBDEL();
    void PBOK();

    OXVGTYPES& OVGTYPES() { return *types_; }
    const OXVGTYPEPTR& selected() const { return selected_; }

private:
    void refill(int selection);

    std::unique_ptr<OXVGTYPES> types_;
    OXVGTYPEPTR selected_;
};

class OXVGPROPWIN : public app::_OXBASEDIALOG {
public:
    OXVGPROPWIN(QWidget* owner, bool calledByCad);
};

class OXVGPROPDIALOG : public OXVGPROPWIN {
public:
    OXVGPROPDIALOG(OXVGDIALOG& owner, bool calledByCad, OXVGTYPEPTR type, bool isNew);

    void MODEFACTORS();
    bool CHECKINPUT();
    void PBOK();

    // The class after a successful OK.
    OXVGTYPEPTR _XOTYPE;

private:
    OXVGDIALOG& list_;
    OXVGTYPEPTR type_;
    bool new_ = false;
};

// Registers the class list dialog for the property tabs that open it.
void installConsumerClassDialogs();

}  // namespace tamo::boards
