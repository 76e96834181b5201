#pragma once
// The raceway part dialogs around the catalogue: another system, product
// and size for routes the CAD side selected (service 798), the project's
// routing preferences, the placing options and the angle of the next part,
// and a system and product chooser.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "raceways/rwselection.h"

namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::raceways {

// ---- routing preferences

class RWPREFS;

class RWPREFWIN : public app::_OXBASEDIALOG {
public:
    explicit RWPREFWIN(QWidget* owner);
};

// Stores the ticked preferences under "RWPREF_ACTIVE" ("1,3"; empty for
// none) and has the program-wide fitting generator reload them.
class RWPREFDIALOG : public RWPREFWIN {
public:
    explicit RWPREFDIALOG(QWidget* owner);
    ~RWPREFDIALOG() override;
    void PBOK();

private:
    std::unique_ptr<RWPREFS> prefs_;
};

// ---- part properties

class RWPROPSWIN : public app::_OXBASEDIALOG {
public:
    RWPROPSWIN(QWidget* owner, bool calledByCad);
};

class RWPROPSDIALOG : public RWPROPSWIN, public RWSELECTION {
public:
    // Not shown (result -1) when the CAD side sent no route.
    RWPROPSDIALOG(QWidget* owner, bool calledByCad);
    ~RWPROPSDIALOG() override;

    void PBOK();
    void PBPREF();
    bool CHECKINPUT() { return true; }
    bool MODECONTROLS() override { return true; }

    int oldType() const { return oldType_; }
    double oldWidth() const { return oldWidth_; }
    // Whether the catalogue allows the current size in place of the old one.
    bool changeAllowed() const;

private:
    std::unique_ptr<objects::OXIDATAIPC> routes_;
    int oldType_ = 0;
    double oldWidth_ = 0.0;
};

// ---- placing options and angle

class RWINSERTOPTIONSWIN : public app::_OXBASEDIALOG {
public:
    RWINSERTOPTIONSWIN(QWidget* owner, bool calledByCad);
};

// The values are read by the router after result code 0.
class RWINSERTOPTIONSDIALOG : public RWINSERTOPTIONSWIN {
public:
    // The angle field shows the stored angle, not `hAngle`; a definition
    // without crossing point (or none) disables "Kreuzungspunkt".
    RWINSERTOPTIONSDIALOG(QWidget* owner, bool calledByCad, double hAngle, const RWFITTINGDEF* fitting);

    double _XFHANGLE = 0.0;
    double _XFSLOPEANGLE = 0.0;
    int _XISYMMODE = -1;

    void PBROT(const char* angle);
    void PBOK();
    bool CHECKINPUT() { return true; }
    // 1 to 9 for the grid, -1 "Anschlusspunkt", -2 "Kreuzungspunkt"; -1 with none pressed.
    int GETSYMMODE() const;
};

class RWANGLEWIN : public app::_OXBASEDIALOG {
public:
    explicit RWANGLEWIN(QWidget* owner);
};

class RWANGLEDIALOG : public RWANGLEWIN {
public:
    explicit RWANGLEDIALOG(QWidget* owner);

    double _XFHANGLE = 0.0;

    void PBROT(const char* angle);
    void PBOK();
    bool CHECKINPUT() { return true; }
};

// An angle as stored: two decimals, no blanks, never cut.
std::string racewayAngleText(double angle);

// ---- system and product chooser

class RWDEFAULTSWIN : public app::_OXBASEDIALOG {
public:
    explicit RWDEFAULTSWIN(QWidget* owner);
};

// No caller and no OK action of its own: OK ends with 0 and stores nothing.
class RWDEFAULTSDIALOG : public RWDEFAULTSWIN, public RWSELECTION {
public:
    explicit RWDEFAULTSDIALOG(QWidget* owner);
    void LISTBOXSELECT(const std::string& control) override;
};

// Registers the part properties dialog for the CAD side's service 798.
void installRacewayPartDialogs();

}  // namespace tamo::raceways
