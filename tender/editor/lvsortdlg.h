#pragma once
// The renumbering dialog ("LV-Sortierung"): per title level and for the
// positions whether to renumber, from which start and with which step. OK
// tries the whole run first and changes nothing when it would fail.
#include "app/ui/oxbasedialog.h"
#include "tender/model/lvsort.h"

namespace tamo::tender {

class LVEDITOROWNER;
class KXPROJEKTANGABEN;

class LVSORTWIN : public app::_OXBASEDIALOG {
public:
    explicit LVSORTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "LVSORTWIN") {}
};

class LVSORTDIALOG : public LVSORTWIN {
public:
    LVSORTDIALOG(LVEDITOROWNER& editor, const KXPROJEKTANGABEN& pa);

    void MODECONTROLS();
    void BUTTONCLICK(const std::string& name);
    bool CHECKINPUT();
    void PBOK();

    LVSORT& sort() { return sort_; }

private:
    LVEDITOROWNER& editor_;
    LVSORT sort_;
};

}  // namespace tamo::tender
