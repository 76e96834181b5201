#pragma once
// The older overview-schematic dialog: one item of a level of the cabling
// system's structure as schematic root, and the labels. It shares the keys
// "_Text1".."_Text4" and "_CableNo" with the diagram output dialog.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::boards::schematic {

class OXDIAG;

class OXDIAGWIN : public app::_OXBASEDIALOG {
public:
    explicit OXDIAGWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXDIAGWIN") {}
};

class OXDIAGDIALOG : public OXDIAGWIN {
public:
    OXDIAGDIALOG(QWidget* owner, bool calledByCad, OXDIAG& diag, classification::OYOBS& structure);
    void PBOK();

    // The OZ of the chosen root item, set by "OK".
    std::string _XCOB;
    const std::string& keyPrefix() const { return prefix_; }

private:
    OXDIAG& diag_;
    classification::OYOBS& tree_;
    std::string prefix_;
};

}  // namespace tamo::boards::schematic
