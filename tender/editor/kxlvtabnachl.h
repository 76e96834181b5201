#pragma once
// The discount page of the editor window: the current bidder's discounts and
// surcharges on position ranges, titles or the whole bill, and the small
// dialog that edits one entry.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "platform/gui/controls.h"
#include "tender/editor/editorlinks.h"

namespace tamo::tender {

class LVDIALOG;

class KXLVTABNACHLWIN : public app::_OXBASEDIALOG {
public:
    explicit KXLVTABNACHLWIN(QWidget* owner);
};

class KXLVTABNACHLDIALOG : public KXLVTABNACHLWIN {
public:
    explicit KXLVTABNACHLDIALOG(LVDIALOG& owner);
    LVDIALOG& owner() const { return owner_; }
    gui::ListView& ODCLVNACHL() { return get<gui::ListView>("LVNACHL"); }
    std::optional<gui::ListViewItem> OLVITEM() const;
    void REINIT();
    void MODECONTROLS();
    void PBNEW();
    void PBEDIT();
    void PBDEL();

private:
    LVDIALOG& owner_;
};

class KXLVTABNACHLEDITWIN : public app::_OXBASEDIALOG {
public:
    explicit KXLVTABNACHLEDITWIN(QWidget* owner);
};

class KXLVTABNACHLEDITDIALOG : public KXLVTABNACHLEDITWIN {
public:
    KXLVTABNACHLEDITDIALOG(KXLVTABNACHLDIALOG& tab, bool isNew);
    void PBOK();
    bool CHECKINPUT();
    void MODECONTROLS();
    void MODENACHL();
    void BUTTONCLICK(const std::string& name);
    void PBOZVON() { pickOz("SLEOZVON"); }
    void PBOZBIS() { pickOz("SLEOZBIS"); }
    void SWAPOZS();

    std::string _XCOZ, _XCOZBIS;
    double _XFPROZENT = 0, _XFFIX = 0;
    bool _XLFIX = false;

private:
    bool pressed(const char* name) const { return get<gui::RadioButton>(name).isChecked(); }
    void press(const char* name);
    void pickOz(const char* box);
    bool fail(const std::string& message, const char* focus);

    KXLVTABNACHLDIALOG& tab_;
    LVDIALOG& editor_;
    bool new_ = true;
    std::uint32_t editedRec_ = 0;
    std::string editedOz_;
};

// The editor's discount page, and the tab behind such a page (null for another).
std::unique_ptr<LVNACHLPAGE> makeDiscountTabPage(LVDIALOG& owner);
KXLVTABNACHLDIALOG* discountTabOf(LVNACHLPAGE* page);

}  // namespace tamo::tender
