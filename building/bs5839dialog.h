#pragma once
// The UK edition's detector dialog after BS 5839-1 (CP10 in Singapore): the
// layout of one room for CAD (service 25) or the distance D written into the
// detectors picked in CAD (service 744, coverage mode).
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "building/bs5839calc.h"
#include "building/detectordialogbase.h"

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

class BS5839WIN : public DETECTORDIALOGBASE {
public:
    BS5839WIN(QWidget* owner, bool calledByCad);
};

class BS5839DIALOG : public BS5839WIN {
public:
    BS5839DIALOG(QWidget* owner, bool calledByCad, bool coverage = false);
    ~BS5839DIALOG() override;

    bool PBCALC();
    bool CHECKINPUT();
    bool BEAMENABLED() const;
    void MODECONTROLS();
    void SAVESETTINGS();
    void DISPLAYSYM();
    void CAD(bool preview);
    std::string GETROOMHEIGHT() const;
    void PBLEVEL();
    void PBSYM();
    void PBCAD();
    void PBCADPREVIEW();
    void PBCADPREVIEWCALLBACK();

    BS5839& engine() { return calc_; }
    bool coverage() const { return coverage_; }
    bool singapore() const { return singapore_; }

private:
    void LISTBOXSELECT();
    void BUTTONCLICK(const std::string& name);
    short environment() const;

    std::unique_ptr<objects::OXIDATAIPC> objects_;
    bool coverage_ = false;
    BS5839 calc_;
    bool singapore_ = false;
};

void installBs5839Dialog();
void uninstallBs5839Dialog();

}  // namespace tamo::building
