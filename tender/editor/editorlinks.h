#pragma once
// The tab pages of the editor window as the window drives them. The pages
// themselves come later; until then the built-in pages hold no controls and
// answer every call without doing anything (the new page's position field
// counts as enabled, so pasting works).
#include <functional>
#include <memory>
#include <string>

namespace tamo::gui {
class Dialog;
class ListView;
}  // namespace tamo::gui

namespace tamo::tender {

class LVDIALOG;

// Position page (change or new) and, in bidder mode, the bidder page.
class LVTABPAGE {
public:
    virtual ~LVTABPAGE() = default;
    virtual void ADD(bool) {}
    virtual void LLPOS(bool) {}
    virtual void SETUPCONTROLS() {}
    virtual void ENABLECONTROLS() {}
    virtual void DISABLECONTROLS() {}
    virtual void BLANKDATA() {}
    virtual void DISPLAYDATA() {}
    virtual void PBLANGTEXT() {}
    virtual void PBLANGTEXTVR() {}
    // The position field's state (ODCSLEPOS).
    virtual bool positionFieldEnabled() const { return true; }
    // The status choice (ODCCBPSTATUS) and the focus into the position field.
    virtual void setStatus(const std::string&) {}
    virtual void focusPositionField() {}
    // Bidder page.
    virtual void CALCTITEL() {}
    virtual void DISPLAYMSG() {}
    virtual bool calcOptionPressed() const { return false; }  // OCCRBCALC
    // The child window shown on the tab; none for the built-in.
    virtual gui::Dialog* window() { return nullptr; }
};

// Discount page: status -1 when it cannot be built.
class LVNACHLPAGE {
public:
    virtual ~LVNACHLPAGE() = default;
    virtual int status() const { return 0; }
    virtual gui::ListView* ODCLVNACHL() { return nullptr; }
    virtual void REINIT() {}
    virtual gui::Dialog* window() { return nullptr; }
};

// Page of open positions and supplements.
class LVNTPAGE {
public:
    virtual ~LVNTPAGE() = default;
    virtual void REINIT() {}
    virtual gui::Dialog* window() { return nullptr; }
};

class EditorLinks {
public:
    virtual ~EditorLinks() = default;
    virtual std::unique_ptr<LVTABPAGE> makePositionPage(LVDIALOG&, bool add) {
        (void)add;
        return std::make_unique<LVTABPAGE>();
    }
    virtual std::unique_ptr<LVTABPAGE> makeBidderPage(LVDIALOG&) { return std::make_unique<LVTABPAGE>(); }
    virtual std::unique_ptr<LVNACHLPAGE> makeDiscountPage(LVDIALOG&) { return std::make_unique<LVNACHLPAGE>(); }
    virtual std::unique_ptr<LVNTPAGE> makeSupplementPage(LVDIALOG&) { return std::make_unique<LVNTPAGE>(); }
};

// The installed links; nullptr restores the built-in.
EditorLinks& editorLinks();
void setEditorLinks(EditorLinks* links);

}  // namespace tamo::tender
