#pragma once
// The question for an OZ mask when the mask an import file names is not a
// valid one: typed, or chosen from the stored masks.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::tender::filters {

class OZMASKEWIN : public app::_OXBASEDIALOG {
public:
    explicit OZMASKEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OZMaskeWIN") {}
};

class OZMASKEDIALOG : public OZMASKEWIN {
public:
    // Checks the proposal at once, so an invalid one shows why on opening.
    OZMASKEDIALOG(QWidget* owner, const std::string& proposed);

    bool CHECKINPUT();
    void PBOZMASKE();
    void PBOK();

    // The accepted mask after code 0.
    std::string _XCOZMASKE;
};

}  // namespace tamo::tender::filters
