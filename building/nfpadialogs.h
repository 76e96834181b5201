/*
 * Declares two dialogs that each own a calculator and pass its figures on differently: the room
 * dialog sends a result list, the coverage dialog changes the objects it received. In both, a
 * calculation has to succeed before there is anything to pass on.
 */
#pragma once
// Fire-detector dialogs after NFPA 72: the demand of one room (service 761)
// and the coverage rectangle of the selected detectors (service 760).
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "building/detectordialogbase.h"
#include "building/firedetectorshared.h"
#include "building/nfpacalc.h"

namespace tamo::common {
class OXICON;
}
namespace tamo::objects {
class OXIOBJECTSETTINGS;
class OXIDATAIPC;
}  // namespace tamo::objects
namespace tamo::symbols {
class OXSL;
class OXSLSYM;
}  // namespace tamo::symbols

namespace tamo::building {

class NFPAWIN : public DETECTORDIALOGBASE {
public:
    NFPAWIN(QWidget* owner, bool calledByCad);
};

class NFPADIALOG : public NFPAWIN {
public:
    NFPADIALOG(QWidget* owner, bool calledByCad);

    // The mode has no effect here, unlike in NFPASPECDIALOG.
    bool CHECKINPUT(int mode = 0);
    bool CALC();
    bool PBCALC() { return CALC(); }
    void BLANKDATA();
    void MODECONTROLS();
    void DISPLAYSYM();
    void PBSYM();
    void CAD(bool preview);
    void PBCADPREVIEW();
    void PBOK();
    void SAVESETTINGS();
    void CANCEL();

    // Hands out the dialog's own calculator, so changes made through it act on the next CAD call.
    NFPACALC& engine() { return calc_; }

private:
    bool checkField(const char* name, const char* message);

    NFPACALC calc_;
};

class NFPASPECWIN : public app::_OXBASEDIALOG {
public:
    NFPASPECWIN(QWidget* owner, bool calledByCad);
};

class NFPASPECDIALOG : public NFPASPECWIN {
public:
    NFPASPECDIALOG(QWidget* owner, bool calledByCad);
    // Defined in the .cpp, because unique_ptr needs the complete OXIDATAIPC to delete it.
    ~NFPASPECDIALOG() override;

    bool CHECKINPUT(int mode);
    bool PBCALC();
    void BLANKDATA();
    // With stop set, the call ends in CHECKAREA instead of going on to the other side.
    void PBCALCX(bool stop = false);
    void PBCALCY(bool stop = false);
    bool CHECKAREA();
    void PBMAXX();
    void PBMAXY();
    void PBCAD();
    void PBCADCALLBACK();
    void PBOK();
    void SAVESETTINGS();
    void CLEANUP() override;

    NFPACALC& engine() { return calc_; }
    objects::OXIDATAIPC& objects() { return *objects_; }

private:
    bool checkSide(const char* name, const char* message);
    bool checkInput(const char* name, const char* message);
    // Preview and OK: inputs, both sides and the area.
    bool readyForCad();

    // Declared first, so the 10 decimals apply before the other members are built.
    fdshared::DefaultDecimalsScope decimals_;
    std::unique_ptr<objects::OXIDATAIPC> objects_;
    NFPACALC calc_;
};

// Registers the dialogs of services 760 and 761.
void installNfpaDialogs();
void uninstallNfpaDialogs();

}  // namespace tamo::building
