#pragma once
// Dialogs around the installation methods and the route views of the CAD
// side: pick one method, create or edit one, the 3D route profile (service
// 515) and the 2D generation mode of raceway systems (service 764).
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "cables/valinks.h"

namespace tamo::raceways {

// ---- pick a method

class VAPICKWIN : public app::_OXBASEDIALOG {
public:
    VAPICKWIN(QWidget* owner, bool calledByCad);
};

class VAPICKDIALOG : public VAPICKWIN {
public:
    // Preselects the method of the code (blanks ignored), else "no method".
    VAPICKDIALOG(QWidget* owner, bool calledByCad, const cables::VASPTR& methods, const std::string& code);
    void PBOK();

    // After OK: a code as held in the list, or empty for "no method".
    std::string _XCVACODE;
};

// ---- create or edit a method

class VAPROPWIN : public app::_OXBASEDIALOG {
public:
    VAPROPWIN(QWidget* owner, bool calledByCad);
};

class VAPROPDIALOG : public VAPROPWIN {
public:
    // parent answers the list whose codes must stay unique; method is the
    // one to edit (ignored when isNew).
    VAPROPDIALOG(QWidget* owner, std::shared_ptr<const cables::VASOWNER> parent, bool isNew, cables::VAPTR method);

    bool CHECKINPUT();
    void MODECONTROLS();
    void PBLEVEL();
    void PBOK();

    void controlEvent(gui::Control& c, gui::Event ev) override;

    // After OK: the new method.
    cables::VAPTR _XOVA;

private:
    std::shared_ptr<const cables::VASOWNER> parent_;
    bool isNew_ = true;
    cables::VAPTR method_;
};

// ---- 3D route profile (service 515)

class TR3DWIN : public app::_OXBASEDIALOG {
public:
    TR3DWIN(QWidget* owner, bool calledByCad);
};

class TR3DDIALOG : public TR3DWIN {
public:
    TR3DDIALOG(QWidget* owner, bool calledByCad);
    void PBOK();
};

// ---- 2D generation mode of raceway systems (service 764)

class CSSGEN2DWIN : public app::_OXBASEDIALOG {
public:
    CSSGEN2DWIN(QWidget* owner, bool calledByCad);
};

class CSSGEN2DDIALOG : public CSSGEN2DWIN {
public:
    CSSGEN2DDIALOG(QWidget* owner, bool calledByCad);
    // The mode of the selected button, 1 to 4.
    int selectedMode() const;
    void PBOK();
};

// Puts the real method list and the pick dialog behind the cable manager's
// door, registers the method dialog by name and the dialogs of the CAD
// side's services 515 and 764.
void installInstallationMethods();

// The stored mode's default: 3 in the English editions, else 1.
int css2dGenDefaultMode();

}  // namespace tamo::raceways
