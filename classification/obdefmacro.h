#pragma once
// The chooser "Standard-Makro wählen": the standard designation macros of a
// level that are allowed for one item. OK or a double click keeps the chosen
// one in _XODEFMACRO and ends with 0; "Abbruch" ends with 2.
#include <memory>

#include "app/ui/oxbasedialog.h"

namespace tamo::classification {

class OYOB;
class OYOBDEFMACRO;
class OYOBDEFMACROS;

class OBDEFMACRODIALOG : public app::_OXBASEDIALOG {
public:
    OBDEFMACRODIALOG(QWidget* owner, const OYOBDEFMACROS& macros, const OYOB& item);

    void PBOK();
    void controlEvent(gui::Control& c, gui::Event ev) override;

    std::shared_ptr<OYOBDEFMACRO> _XODEFMACRO;

private:
    const OYOBDEFMACROS& macros_;
};

}  // namespace tamo::classification
