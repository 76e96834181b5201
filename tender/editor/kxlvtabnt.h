#pragma once
// The page of open positions and supplements in the editor window: an open
// position is settled by a supplement, which takes over its quantity records;
// the open position leaves the bill of quantities.
#include <memory>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "platform/gui/controls.h"
#include "tender/editor/editorlinks.h"

namespace tamo::tender {

class LV;
class LVDIALOG;

class KXLVTABNTWIN : public app::_OXBASEDIALOG {
public:
    explicit KXLVTABNTWIN(QWidget* owner);
};

class KXLVTABNTDIALOG : public KXLVTABNTWIN {
public:
    explicit KXLVTABNTDIALOG(LVDIALOG& owner);
    LV& OLV();
    LVDIALOG& owner() const { return owner_; }
    // Refills the open positions, keeping the selected one where it is still open.
    void REINIT();
    void MODECONTROLS();
    void PBNT();

private:
    LVDIALOG& owner_;
    std::unique_ptr<gui::ImageList> images_;
};

class PICKNTWIN : public app::_OXBASEDIALOG {
public:
    explicit PICKNTWIN(QWidget* owner);
};

// Lists the supplements; OK hands the selected row over.
class PICKNTDIALOG : public PICKNTWIN {
public:
    explicit PICKNTDIALOG(KXLVTABNTDIALOG& owner);
    void PBOK();
    void MODECONTROLS();
    std::vector<gui::ListViewItem> _XASELECTED;

private:
    std::unique_ptr<gui::ImageList> images_;
};

// The editor's supplement page, and the tab behind such a page (null for another).
std::unique_ptr<LVNTPAGE> makeSupplementTabPage(LVDIALOG& owner);
KXLVTABNTDIALOG* supplementTabOf(LVNTPAGE* page);

}  // namespace tamo::tender
