#pragma once
// The group page of the symbol manager: the layers, types, applications and
// tags the current symbol group refers to, chosen among the library's
// trees and kept as lines in the group item's data memo.
#include <string>

#include "symbols/oxslsymgroup.h"
#include "symbols/symmantab.h"

namespace tamo::symbols {

class SYMMANTABGROUPPROPWIN : public SYMMANTAB {
public:
    explicit SYMMANTABGROUPPROPWIN(SYMMANOWNER& owner) : SYMMANTAB(owner, "SymManTabGroupPropWIN") {}
};

class SYMMANTABGROUPPROPDIALOG : public SYMMANTABGROUPPROPWIN {
public:
    explicit SYMMANTABGROUPPROPDIALOG(SYMMANOWNER& owner);

    void DISPLAYDATA() override { DISPLAYDATA(std::string()); }
    // typeOz chooses the current row of the type list (else the last row).
    void DISPLAYDATA(const std::string& typeOz);
    void BLANKDATA() override;
    bool SAVEDATA() override;
    void ENABLECONTROLS() override;
    void DISABLECONTROLS() override;
    bool LAYEREDITED(bool accepted) override;

    void PBADDLAYER();
    void PBSTRUCTLAYER();
    void PBIMPORTLAYER() { OWNER().CALLCADIMPORTLAYER(); }
    void PBADDTYPE();
    void PBSTRUCTTYPE();
    void PBADDAPP();
    void PBADDATT();

    const OXSLSYMGROUPPTR& groupRecord() const { return group_; }
    bool LREADONLY() const { return readOnly_; }

private:
    OYOBPTR currentLayer() const;
    OYOBPTR selectedType() const;
    OYOBPTR currentOfList(const char* listName, const std::vector<OYOBPTR>& items) const;

    OXSLSYMGROUPPTR group_;
    bool readOnly_ = false;
};

// After the explorer on the layer tree: a cancelled one drops its edits by
// reading the tree again; both pages then show the layers as they are.
void symmanLayersDefined(SYMMANOWNER& w, bool accepted);

}  // namespace tamo::symbols
