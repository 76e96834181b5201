#pragma once
// The detector demand dialog of the CAD side (service 25): reads one room
// from the request, recalculates after every change and hands the detector
// layout back as preview ("JOB") or for insertion ("TERMINATE").
#include <memory>
#include <string>
#include <vector>

#include "building/detectordialogbase.h"
#include "building/firedetectorcalc.h"

namespace tamo::common {
class OXICON;
}
namespace tamo::objects {
class OXIOBJECTSETTINGS;
}
namespace tamo::symbols {
class OXSL;
class OXSLSYM;
}  // namespace tamo::symbols

namespace tamo::gui {
class ComboBox;
}

namespace tamo::building {

class VDSBWIN : public DETECTORDIALOGBASE {
public:
    VDSBWIN(QWidget* owner, bool calledByCad);
};

class VDSBDIALOG : public VDSBWIN {
public:
    VDSBDIALOG(QWidget* owner, bool calledByCad);

    bool CHECKINPUT(int mode);
    void CALC();
    void BLANKRESULTS();
    void MODECONTROLS();
    void MODEMELDER();
    bool PBCALC();
    void SAVESETTINGS();
    // Hand-off shared by the detector dialogs.
    void CAD(bool preview);
    void PBCADPREVIEW();
    void PBOK();
    void CANCEL();
    void PBSYM();
    void DISPLAYSYM();
    std::string GETROOMHEIGHT() const;
    void PBLEVEL();

    BMACALC& engine() { return calc_; }

private:
    void BUTTONCLICK();
    void heightLeft();
    bool checkField(const std::string& name, const std::string& message, int mode, int fieldMode);
    void check(const char* name);

    BMACALC calc_;
};

// Registers the detector dialogs (services 25, 760, 761).
void installFireDetectorDialogs();
void uninstallFireDetectorDialogs();

}  // namespace tamo::building
