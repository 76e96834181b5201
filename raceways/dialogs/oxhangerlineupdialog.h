#pragma once
// "Abhängungen in Reihe": the rule by which the CAD side places hangers
// along a raceway run (service 779) and, through the raceway hanger dialog,
// the hanger and brackets it places.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::raceways {

class OXHANGERREFLINEUPWIN : public app::_OXBASEDIALOG {
public:
    OXHANGERREFLINEUPWIN(QWidget* owner, bool calledByCad);
};

class OXHANGERREFLINEUPDIALOG : public OXHANGERREFLINEUPWIN {
public:
    OXHANGERREFLINEUPDIALOG(QWidget* owner, bool calledByCad);
    ~OXHANGERREFLINEUPDIALOG() override;

    void MODECONTROLS();
    void BUTTONCLICK(const std::string& control);
    void PBSPECHANGERS();
    void PBOK();
    bool CHECKINPUT() { return true; }

    void controlEvent(gui::Control& c, gui::Event ev) override;

    // The hanger-reference object that collects the chosen hanger and brackets.
    objects::OXIOBJECT& hangerRef() { return *reference_; }

private:
    std::shared_ptr<objects::OXIOBJECT> reference_;
};

// Registers the dialog of service 779 with the CAD side's dispatch.
void installHangerLineUpDialog();

}  // namespace tamo::raceways
