#pragma once
// The room and zone editors of the building structure: one existing room or
// zone (OXBMUDADIALOG) or new ones below or beside the chosen item
// (OXBMNEWUDADIALOG), with the attributes of the set "Room" of "BM_UDA.INI"
// in the item's attribute block. The rest of the data text (the outline
// block) passes through unchanged.
#include "objects/dialogs/itemeditor.h"

namespace tamo::objects {

class BMUDAEDITOR : public ITEMEDITOR {
public:
    bool READUDAS() override;
    bool PBOK() override;

protected:
    BMUDAEDITOR(ITEMEXPLORER& owner, const std::string& resourceName, const std::string& className, bool calledByCad,
                bool newItem);
    // Attribute list, sets, values and the panel (both forms alike).
    void openPanel() override;
    std::shared_ptr<UDASET> setToShow() const override;
    bool fillsNextOnTrigger() const override { return true; }
};

class OXBMUDADIALOG : public BMUDAEDITOR {
public:
    OXBMUDADIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item);
};

class OXBMNEWUDADIALOG : public BMUDAEDITOR {
public:
    OXBMNEWUDADIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item,
                     bool sameLevel = false);
};

}  // namespace tamo::objects
