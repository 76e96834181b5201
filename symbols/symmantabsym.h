#pragma once
// The symbol page of the symbol manager: the record of the symbol current
// in the window's list (short text, insert mode, load, phase, consumer
// class, IFC class, family and part, 3D body with its clearance areas and
// elevation, tag style) and the fields it keeps without showing them.
#include <memory>
#include <string>

#include "symbols/oxslsym.h"
#include "symbols/oxslsymlib.h"
#include "symbols/symmantab.h"

namespace tamo::symbols {

class OXSYMVIS;
class OXTAGSTYLES;
class OXPARTS;

class SYMMANTABSYMPROPWIN : public SYMMANTAB {
public:
    explicit SYMMANTABSYMPROPWIN(SYMMANOWNER& owner) : SYMMANTAB(owner, "SymManTabSymPropWIN") {}
};

class SYMMANTABSYMPROPDIALOG : public SYMMANTABSYMPROPWIN {
public:
    explicit SYMMANTABSYMPROPDIALOG(SYMMANOWNER& owner);
    ~SYMMANTABSYMPROPDIALOG() override;

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    void ENABLECONTROLS() override;
    void DISABLECONTROLS() override;
    void MODECONTROLS();
    void DISPLAYPARTS();
    bool LREADONLY() const { return readOnly_; }

    void PBEQUAL();
    void PBSAVE() { SAVEDATA(); }
    void PBPICKSYM();
    void PBTYPES();
    void PBEDIT();
    void PBEA();
    void PBNEWTS();
    void PBEDITTS();
    void PBDELTS();
    void PBCADTS();

    const OXSLSYMPTR& currentSymbol() const { return sym_; }
    OXSYMVIS& body() { return *vis_; }
    std::string& elevation() { return elevation_; }

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    void fillConsumerClasses();
    void fillTagStyles(const std::string& select);
    int insertMode() const;
    void showInsertMode(int mode);
    void fillEaTree();

    OXSLSYMPTR sym_;
    bool readOnly_ = false;
    OYOBSPTR eaTree_;
    std::string eaText_;
    std::unique_ptr<OXSYMVIS> vis_;
    std::string elevation_;
    std::unique_ptr<OXTAGSTYLES> tagStyles_;
    std::unique_ptr<OXPARTS> parts_;
};

}  // namespace tamo::symbols
