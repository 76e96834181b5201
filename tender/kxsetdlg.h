#pragma once
// The settings dialog "Projektangaben": the page "Projekt" with the project
// data and, unless opened for project data only, the page
// "Leistungsverzeichnis" with the OZ mask, the OZ step, the unit-price
// shares and the contingency flag. Nothing is saved before OK.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::tender {

class KXSETWIN : public app::_OXBASEDIALOG {
public:
    KXSETWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "KXSETWIN", calledByCad) {}
};

class KXPAPROJEKTWIN : public app::_OXBASEDIALOG {
public:
    explicit KXPAPROJEKTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXPAPROJEKTWIN") {}
};

// The page "Projekt": no behaviour of its own.
class KXPAPROJEKTDIALOG : public KXPAPROJEKTWIN {
public:
    explicit KXPAPROJEKTDIALOG(QWidget* owner);
};

class KXPALVWIN : public app::_OXBASEDIALOG {
public:
    explicit KXPALVWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXPALVWIN") {}
};

// The page "Leistungsverzeichnis".
class KXPALVDIALOG : public KXPALVWIN {
public:
    explicit KXPALVDIALOG(QWidget* owner);
    // A share's name is open while its check box is checked.
    void MODECONTROLS();
    void BUTTONCLICK();
    // The mask and its two buttons are closed while the mask is locked.
    void MODEOZMASKE();
    void PBOZMASKE();
    void PBOZMASKEHELP();
};

class KXSETDIALOG : public KXSETWIN {
public:
    // Result code -1 (not built, not shown) when the settings table cannot be read.
    explicit KXSETDIALOG(QWidget* owner, bool projectOnly = false, bool calledByCad = false);
    ~KXSETDIALOG() override;

    void POSTINIT();
    void REINIT();
    void PBOK();
    void PBCOPY();
    bool CHECKINPUT();
    bool CHECKOZMASKE();
    bool NOKXSTUFF();
    void CLEANUP() override;

    const std::shared_ptr<KXPROJEKTANGABEN>& OPA() const { return opa_; }
    std::shared_ptr<KXPROJEKTANGABEN> _XOPA;

    KXPAPROJEKTDIALOG* projectPage() const { return project_.get(); }
    KXPALVDIALOG* lvPage() const { return lv_.get(); }
    bool projectOnly() const { return projectOnly_; }

private:
    std::string settingsFile() const;
    void selectLvPage();

    std::shared_ptr<KXPROJEKTANGABEN> opa_;
    std::unique_ptr<KXPAPROJEKTDIALOG> project_;
    std::unique_ptr<KXPALVDIALOG> lv_;
    bool projectOnly_ = false;
};

// Registers the settings dialog at start-up: as later dialog (the main
// window's project-data command, KXGETPA) and as the dialog class of the
// CAD side's service.
void installSettingsDialog();

}  // namespace tamo::tender
