#pragma once
// The library page of the symbol manager: for each system layer the
// library's layers that stand for it, and the library's own definition of
// every tag (name, layer, hidden). Both are kept as blocks in the library
// item's data memo; tag edits change only the page's copy of the tag tree.
#include <string>

#include "symbols/oxslsymlib.h"
#include "symbols/symmantab.h"

namespace tamo::symbols {

class SYMMANTABLIBPROPWIN : public SYMMANTAB {
public:
    explicit SYMMANTABLIBPROPWIN(SYMMANOWNER& owner) : SYMMANTAB(owner, "SymManTabLibPropWIN") {}
};

class SYMMANTABLIBPROPDIALOG : public SYMMANTABLIBPROPWIN {
public:
    explicit SYMMANTABLIBPROPDIALOG(SYMMANOWNER& owner);

    void DISPLAYDATA() override;
    bool SAVEDATA() override;
    void ENABLECONTROLS() override;
    void DISABLECONTROLS() override;
    void MODECONTROLS();
    bool LAYEREDITED(bool accepted) override;
    void SETCURRENTOB();
    void DISPATCHLVS(const std::string& listViewName) override;

    void PBADDLAYER();
    void PBSTRUCTLAYER(bool forTag = false);
    void PBEDITATT();

    const OXSLSYMLIBPTR& libraryRecord() const { return lib_; }
    const OYOBPTR& currentSystemLayer() const { return systemLayer_; }
    const OYOBPTR& currentTag() const { return tag_; }
    bool LREADONLY() const { return readOnly_; }

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    void buildRecord();
    void fillReplacements();
    OYOBPTR currentReplacement() const;

    OXSLSYMLIBPTR lib_;
    OYOBPTR systemLayer_, tag_;
    bool readOnly_ = false;
};

}  // namespace tamo::symbols
