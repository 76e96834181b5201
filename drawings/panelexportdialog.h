#pragma once
// "Eigenschaften Verteiler": the text and short text a panel brought in from
// a package gets.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::drawings {

class OXPANELEXPORTWIN : public app::_OXBASEDIALOG {
public:
    OXPANELEXPORTWIN(QWidget* owner, bool calledByCad);
};

class OXPANELEXPORTDIALOG : public OXPANELEXPORTWIN {
public:
    OXPANELEXPORTDIALOG(QWidget* owner, bool calledByCad, const std::string& descr, const std::string& shortcut);

    // Keeps both texts, trimmed; result code 0.
    void PBOK();

    std::string _XCDESCR;
    std::string _XCSHORTCUT;
};

}  // namespace tamo::drawings
