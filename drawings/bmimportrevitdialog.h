#pragma once
// The CAD side's import of levels and rooms from a room exchange file into
// the building structure (service 818): pick the building, choose the file,
// open the item explorer, write the structure.
#include "app/ui/oxbasedialog.h"
#include "building/roomtree.h"
#include "classification/oyob.h"

namespace tamo::app {
class OYTREEVIEW;
}

namespace tamo::drawings {

class BMIMPORTREVITWIN : public app::_OXBASEDIALOG {
public:
    BMIMPORTREVITWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "BMIMPORTREVITWIN", calledByCad) {}
};

class BMIMPORTREVITDIALOG : public BMIMPORTREVITWIN {
public:
    // -1 in _XSIRC, not shown, when the drawing has no settings record.
    BMIMPORTREVITDIALOG(QWidget* owner, bool calledByCad);
    ~BMIMPORTREVITDIALOG() override;

    bool SETCURRENTOB();
    void MODECONTROLS();
    void TREEVIEWSELECTIONCHANGED();
    void PBBROWSE();
    void PBSTRUCT();
    void PBOK();

    app::OYTREEVIEW& tv();
    building::RoomTree& rooms() { return rooms_; }
    const classification::OYOBPTR& current() const { return current_; }

private:
    building::RoomTree rooms_;
    classification::OYOBPTR current_;
    bool written_ = false;
};

// Registers the dialog of service 818.
void installRevitImportDialog();

}  // namespace tamo::drawings
