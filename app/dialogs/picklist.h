#pragma once
// A modal list of entries from which the user picks one (OK or a
// double-click on the entry). The caller reads _XSIRC (0 picked, 2 not) and
// _XUVALUE.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::app {

class PICKARRAYWIN : public app::_OXBASEDIALOG {
public:
    explicit PICKARRAYWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "PickArrayWIN", calledByCad) {}
};

class PICKARRAYDIALOG : public PICKARRAYWIN {
public:
    // Each entry shows its text and has it as its value. The entry equal to
    // `preselect` is selected, else the first.
    PICKARRAYDIALOG(QWidget* owner, bool calledByCad, const std::string& caption,
                    const std::vector<std::string>& entries, const std::string& preselect);

    void PBOK();
    void LISTBOXCLICK();

    std::string _XUVALUE;  // empty until OK
};

}  // namespace tamo::app
