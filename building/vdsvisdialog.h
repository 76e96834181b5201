#pragma once
// The coverage field of the detectors picked in CAD (service 744): the field
// width X and height Y within the monitoring area and distance D of the
// detector demand rules, previewed in CAD and written into the detectors.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "building/firedetectorcalc.h"
#include "building/firedetectorshared.h"

namespace tamo::objects {
class OXIOBJECTSETTINGS;
class OXIDATAIPC;
}  // namespace tamo::objects

namespace tamo::building {

class VDSVISWIN : public app::_OXBASEDIALOG {
public:
    VDSVISWIN(QWidget* owner, bool calledByCad);
};

class VDSVISDIALOG : public VDSVISWIN {
public:
    VDSVISDIALOG(QWidget* owner, bool calledByCad);
    ~VDSVISDIALOG() override;

    bool CALC();
    bool CHECKINPUT(int mode);
    bool CHECKAREA();
    void PBMAXX();
    void PBMAXY();
    void PBCALCX(bool noRepeat = false);
    void PBCALCY(bool noRepeat = false);
    bool PBCALC();
    void MODECONTROLS();
    void MODEMELDER();
    void PBLEVEL();
    std::string GETROOMHEIGHT() const;
    void PBCAD();
    void PBCADCALLBACK();
    void PBOK();
    void SAVESETTINGS();
    void CLEANUP() override;

    BMACALC& engine() { return calc_; }
    objects::OXIDATAIPC& objects() { return *objects_; }

private:
    bool checked(const char* name) const;
    void check(const char* name);
    int detectorClass() const;
    bool checkSide(const char* name, const char* message);
    bool readyForCad();
    void onButton(const char* name, void (VDSVISDIALOG::*method)(), bool recalc);

    fdshared::DefaultDecimalsScope decimals_;
    std::unique_ptr<objects::OXIDATAIPC> objects_;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings_;
    BMACALC calc_;
};

void installVdsVisDialog();
void uninstallVdsVisDialog();

}  // namespace tamo::building
