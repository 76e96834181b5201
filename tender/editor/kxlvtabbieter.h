#pragma once
// The bidder prices page of the editor window in bidder mode: one bidder's
// unit price, its shares, the total and the "not offered" mark of the
// selected position, and the bidder's stated sum of the selected title next
// to the sum computed from his prices.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/hotkeyctl.h"
#include "app/ui/oxbasedialog.h"
#include "tender/editor/editorlinks.h"

namespace tamo::tender {

class LVDIALOG;

class KXLVTABBIETERWIN : public app::_OXBASEDIALOG {
public:
    explicit KXLVTABBIETERWIN(QWidget* owner);
};

class KXLVTABBIETERDIALOG : public KXLVTABBIETERWIN, public app::ReturnKeyOwner, public app::SkipOwner {
public:
    explicit KXLVTABBIETERDIALOG(LVDIALOG& owner);

    void SETUPCONTROLS();
    void ENABLECONTROLS();
    void DISABLECONTROLS();
    void BLANKDATA();
    void LLPOS(bool on) { posMode_ = on; }
    bool LLPOS() const { return posMode_; }
    void DISPLAYDATA();
    void CALCTITEL();
    void DISPLAYMSG();
    bool SAVEDATA();
    bool CHECKINPUT();
    bool CALC();
    [[nodiscard]] bool DATA2DB();
    void SAVETITELSUMME();
    void SETEDITFOCUS();
    void MARKTV(bool deviation);
    void MODESKIP();
    void PBEQUAL();
    void SKIP(int step, gui::Control* control) override;
    void SLERETURNKEYPRESSED(gui::Control* control) override;
    bool OCCRBCALC() const;

private:
    std::string box(const char* name) const;
    void setBox(const char* name, const std::string& text);
    double number(const char* name) const;
    bool onePosition() const;
    bool fail(const std::string& message, const char* focus);

    LVDIALOG& owner_;
    bool posMode_ = false;
    double calcSum_ = 0, statedSum_ = 0;
    std::vector<gui::Control*> list_;
};

// The editor's bidder page, and the tab behind such a page (null for another).
std::unique_ptr<LVTABPAGE> makeBidderTabPage(LVDIALOG& owner);
KXLVTABBIETERDIALOG* bidderTabOf(LVTABPAGE* page);

}  // namespace tamo::tender
