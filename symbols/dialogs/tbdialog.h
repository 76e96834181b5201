#pragma once
// The toolbox dialog of service 23: the user toolboxes of the current
// symbol library, their designations, deleted marks, this workstation's
// choice of shown toolboxes and up to 14 symbols each; and the small
// dialog that asks for a toolbox's designation.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/oxicon.h"
#include "symbols/oxtoolbar.h"

namespace tamo::gui {
class Edit;
}

namespace tamo::symbols {

class TBWIN : public app::_OXBASEDIALOG {
public:
    TBWIN(QWidget* owner, bool calledByCad);
};

class TBDIALOG : public TBWIN, public common::OXICONCLICKHANDLER {
public:
    // _XSIRC -1 after construction: the symbol library could not be loaded
    // and the dialog is not shown.
    TBDIALOG(QWidget* owner, bool calledByCad);
    ~TBDIALOG() override;

    void SETLVSELECTED();
    void DISPLAYTB();
    void BLANKICONS();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void SAVEVISIBLE();
    void OXICONCLICKED(common::OXICON& control) override;

    void PBNEW();
    void PBEDIT();
    void PBDEL();
    void PBICONADD();
    void PBICONDEL();
    void PBOK();

    const OXTOOLBARS* toolbars() const { return _XOTOOLBARS.get(); }
    OXTOOLBARPTR currentToolbar() const { return _XOTOOLBAR; }
    const std::string& lastSymbolOz() const { return _XCLASTSYMOZ; }

private:
    // The chooser's symbol, starting at `startOz`; nullptr when none was chosen.
    OXSLSYMPTR chooseSymbol(const std::string& startOz);
    // SAVEVISIBLE, then the list afresh with that item current.
    void refill(int position);
    int firstSelected() const;

    std::vector<common::OXICON*> _XAICONS;
    std::vector<gui::Edit*> _XATEXTS;
    std::unique_ptr<OXTOOLBARS> _XOTOOLBARS;
    OXTOOLBARPTR _XOTOOLBAR;
    std::vector<int> _XALVSELECTED;
    std::string _XCLASTSYMOZ;
};

class TBEDITWIN : public app::_OXBASEDIALOG {
public:
    explicit TBEDITWIN(QWidget* owner);
};

class TBEDITDIALOG : public TBEDITWIN {
public:
    // Edit mode shows `designation`; otherwise the field starts empty.
    TBEDITDIALOG(QWidget* owner, const std::string& designation, bool editMode);

    void PBOK();

    std::string _XCTBDESCR;
    bool editMode() const { return editMode_; }

private:
    bool editMode_ = false;
};

// Registers the toolbox dialog for service 23.
void installToolbarDialog();

}  // namespace tamo::symbols
