#pragma once
// The list of dependent resources (layers, types, applications, tags,
// system layers) that symbols brought into the library refer to. The user
// marks which of them are copied into the library; each item's cargo comes
// in as its counterpart in the library (nothing for a new item) and leaves
// as a logical, true for "copy or overwrite". The list copies nothing.
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/oyob.h"

namespace tamo::symbols {

class OXSLRESMERGEWIN : public app::_OXBASEDIALOG {
public:
    OXSLRESMERGEWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxSLResMergeWIN", calledByCad) {}
};

class OXSLRESMERGEDIALOG : public OXSLRESMERGEWIN {
public:
    OXSLRESMERGEDIALOG(QWidget* owner, bool calledByCad, std::vector<classification::OYOBPTR>& items);

    void SETUPLV();
    void DISPLAYDATA();
    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void MARK(bool mark, bool allRows = false);
    void PBCLOSE() { ENDDIALOG(0); }

    // The class text of a tree by its system OZ.
    static std::string classText(const std::string& systemOz);

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    std::vector<classification::OYOBPTR>& items_;
    std::vector<int> selected_;
};

// Installs the list as the library update's choice of the resources to copy.
void installResourceMergeDialog();

}  // namespace tamo::symbols
