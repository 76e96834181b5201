#pragma once
// The circuit editor: one circuit item with the attributes of the set
// "MVLT_CIRCUIT" of "UDA.INI". Its data text is the attribute pairs
// followed by the set's name, and nothing else.
#include "objects/dialogs/itemeditor.h"

namespace tamo::objects {

class OXCIRCUITDIALOG : public ITEMEDITOR {
public:
    static constexpr const char* KCIRCUITSET = "MVLT_CIRCUIT";

    OXCIRCUITDIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item);

    bool PBOK() override;
    // "Verwenden": the standard macro chosen in "Standard-Makros:" into the macro field.
    void PBUSE();

protected:
    std::shared_ptr<UDASET> setToShow() const override { return circuitSet_; }
    void beforeReadingValues() override;

private:
    std::shared_ptr<UDASET> circuitSet_;
};

}  // namespace tamo::objects
