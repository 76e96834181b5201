#pragma once
// "Abhängung / Höhe": one new mounting height for every hanger the objects
// the CAD side sent carry (service 778); hangers, alignments and distances
// stay as they are.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "raceways/hangerstdheights.h"
#include "raceways/oxhangers.h"

namespace tamo::classification {
class OBITEMDIALOG;
}
namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::raceways {

class OXHANGERHEIGHTWIN : public app::_OXBASEDIALOG {
public:
    OXHANGERHEIGHTWIN(QWidget* owner, bool calledByCad);
};

class OXHANGERHEIGHTDIALOG : public OXHANGERHEIGHTWIN {
public:
    OXHANGERHEIGHTDIALOG(QWidget* owner, bool calledByCad);
    ~OXHANGERHEIGHTDIALOG() override;

    void INITHEIGHTS() { heights_.INITHEIGHTS(); }
    void DEFAULTHEIGHT(const std::string& oz) { heights_.DEFAULTHEIGHT(oz); }
    void PBHEIGHTS() { heights_.PBHEIGHTS(); }
    bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& d) { return HangerStdHeights::OSYSTEMCALLBACKMODE(d); }
    bool OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& d) { return HangerStdHeights::OSYSTEMCALLBACKCHECK(d); }

    // Initial: finds the first readable hanger and shows its height. Else
    // gives every readable hanger the dialog's height.
    bool ITERATE(bool initial);
    void SETHEIGHT(const OXHANGERREF& ref);
    void MODECONTROLS();
    void BUTTONCLICK(const std::string& control);
    void PBOK();
    bool CHECKINPUT() { return true; }

    void controlEvent(gui::Control& c, gui::Event ev) override;

    objects::OXIDATAIPC& objectList() { return *objects_; }
    classification::OYOBS* heightTree() { return heights_.tree(); }
    bool found() const { return found_; }

private:
    std::shared_ptr<objects::OXIDATAIPC> objects_;
    std::unique_ptr<OXHANGERS> hangers_;
    HangerStdHeights heights_;
    bool found_ = false;
};

// Registers the dialog of service 778 with the CAD side's dispatch.
void installHangerHeightDialog();

}  // namespace tamo::raceways
