#pragma once
// The panel window: the schedule of one distribution panel in two slot
// lists with the sums underneath, the circuit properties dialog that edits
// the selected slots of one list, and the slot-count set-up dialog behind the
// window's hidden set-up button.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "boards/panels/uspanel.h"

namespace tamo::classification {
class OYOB;
class OYOBS;
}  // namespace tamo::classification
namespace tamo::cables {
class OXCM;
}

namespace tamo::boards {

class USPANELWIN : public app::_OXBASEDIALOG {
public:
    USPANELWIN(QWidget* owner, bool calledByCad);
};

class USPANELDIALOG : public USPANELWIN {
public:
    // _XSIRC is -1 when the panel cannot be calculated; the window is not shown then.
    USPANELDIALOG(QWidget* owner, bool calledByCad, const classification::OYOBPTR& panel,
                  const std::shared_ptr<classification::OYOBS>& tree, std::shared_ptr<cables::OXCM> engine);

    // Slot number of the 1-based row of list 1 (left) or 2 (right); -1 without a layout.
    static int GETSLOTINDEX(int row, int list);
    static int GETSLOTINDEXUS(int row, int list);
    static int GETSLOTINDEXUK(int row, int list);
    std::vector<int> GETSELECTEDSLOTS(const std::vector<int>& rows, int list) const;

    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void REFRESHPANEL(bool recursion = false);

    void PBEDIT1() { editSlots(1); }
    void PBEDIT2() { editSlots(2); }
    void PBUPDATE() { REFRESHPANEL(true); }
    void PBSETUP();
    void PBOK();

    USPANEL& panel() { return *panel_; }
    const std::vector<int>& selectedLeft() const { return selected1_; }
    const std::vector<int>& selectedRight() const { return selected2_; }

private:
    void editSlots(int list);

    std::unique_ptr<USPANEL> panel_;
    std::shared_ptr<classification::OYOBS> tree_;
    std::vector<int> selected1_, selected2_;
};

class USPANELSLOTWIN : public app::_OXBASEDIALOG {
public:
    USPANELSLOTWIN(QWidget* owner, bool calledByCad);
};

class USPANELSLOTDIALOG : public USPANELSLOTWIN {
public:
    USPANELSLOTDIALOG(QWidget* owner, bool calledByCad, const USPANELSLOT& slot, USPANEL& panel);

    void MODECONTROLS();
    void BUTTONCLICK(const std::string& control);
    void PBTESTMACRO();
    void PBLOADMACRO();
    void PBOK();
    void controlEvent(gui::Control& c, gui::Event ev) override;

    // After OK: the entered values with the take-over flags.
    USPANELSLOTPTR _XOSLOT;

private:
    USPANEL& panel_;
    USPANELSLOT slot_;
};

class USPANELSETUPWIN : public app::_OXBASEDIALOG {
public:
    USPANELSETUPWIN(QWidget* owner, bool calledByCad);
};

class USPANELSETUPDIALOG : public USPANELSETUPWIN {
public:
    USPANELSETUPDIALOG(QWidget* owner, bool calledByCad, int slotCount);
    bool CHECKINPUT();
    void PBOK();
    int _XISLOTS = 0;
};

// The take-over boxes of the circuit properties dialog and their stored defaults.
struct PANELSLOTOPTION {
    const char* box;
    const char* key;
};
const std::vector<PANELSLOTOPTION>& panelSlotOptions();

// Registers the panel window under "USPANELDIALOG".
void installPanelDialogs();

}  // namespace tamo::boards
