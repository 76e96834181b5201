#pragma once
// "Abhängung Verlegesysteme": one raceway hanger and up to six brackets for
// the raceway objects the CAD side sent (service 780), or for the one
// object a caller hands in (sub-dialog: the caller owns the object, nothing
// is saved or sent, the chosen hanger's mounting offset is kept). The dialog
// also keeps the project's standard installation heights: the list with its
// ceiling entry and the explorer that edits it.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "raceways/hangerstdheights.h"
#include "raceways/oxhangers.h"

namespace tamo::classification {
class OBITEMDIALOG;
class OYOBS;
}  // namespace tamo::classification
namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::raceways {

class OXHANGERCSSWIN : public app::_OXBASEDIALOG {
public:
    OXHANGERCSSWIN(QWidget* owner, bool calledByCad);
};

class OXHANGERCSSDIALOG : public OXHANGERCSSWIN {
public:
    // No list: the objects of "OXIDB.IPC" (result -1, not shown, when there
    // are none). A list: the caller's objects, changed in memory only.
    OXHANGERCSSDIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<objects::OXIDATAIPC> objects = nullptr);
    ~OXHANGERCSSDIALOG() override;

    void INITHEIGHTS();
    void DEFAULTHEIGHT(const std::string& oz);
    void PBHEIGHTS();
    bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog);
    bool OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& dialog);

    void SETDEFAULTS();
    void MODECONTROLS();
    void DISPLAYBRACKETS();
    void BUTTONCLICK(const std::string& control);
    void LISTBOXSELECT(const std::string& control);
    void PBOK();
    bool CHECKINPUT() { return true; }

    void controlEvent(gui::Control& c, gui::Event ev) override;

    const OXHANGERS& hangers() const { return *hangers_; }
    objects::OXIDATAIPC& objectList() { return *objects_; }
    classification::OYOBS* heightTree() { return heights_.tree(); }
    bool handedIn() const { return handedIn_; }

    // After OK: the chosen hanger's mounting offset, 0.0 without one.
    double _XFMOUNTINGOFFSET = 0.0;

private:
    int selectedHangerGroup() const;
    // The stored text of a height edit; empty when it is no length.
    bool heightInput(const std::string& edit, std::string& stored);

    std::shared_ptr<objects::OXIDATAIPC> objects_;
    bool handedIn_ = false;
    std::unique_ptr<OXHANGERS> hangers_;
    HangerStdHeights heights_{*this, true};
    int shownGroup_ = 0;
};

}  // namespace tamo::raceways
