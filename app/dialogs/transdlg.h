#pragma once
// The two dialogs in which the interface term table is maintained while the
// program runs: the term list (GUI translator) and the translation of one
// term at a time. Interface translation is off while either is open; both
// switch it on again and reload the translator's cache when they close.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/hotkeyctl.h"
#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "app/ui/termlisteditor.h"

namespace tamo::app {

class T;

// The term list: columns, and its contents for a display mode (T::KNONHITS
// ...). TERMS2LV needs the translator's table open.
void SETUPGUITABLELV(gui::ListView& lv);
void TERMS2LV(T& translator, gui::ListView& lv, int mode);

class OYTRANSTABLEWIN : public app::_OXBASEDIALOG {
public:
    explicit OYTRANSTABLEWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "oyTransTableWIN", calledByCad) {}
};

class OYTRANSTABLEDIALOG : public OYTRANSTABLEWIN,
                           public app::ReturnKeyOwner,
                           public app::SkipOwner,
                           public ListKeysOwner {
public:
    explicit OYTRANSTABLEDIALOG(QWidget* owner, bool calledByCad = false);
    ~OYTRANSTABLEDIALOG() override;

    void BUTTONCLICK(const std::string& controlName);
    void PBEQUAL();
    void PBRESET();
    void PBCAD();
    void PBCLOSE();
    void SLERETURNKEYPRESSED(gui::Control* control) override;
    bool SKIP(int step);
    void SKIP(int step, gui::Control*) override { SKIP(step); }
    void DISPATCHLVS(const std::string& listName) override;
    void SETSELECTED();
    void DISPLAYDATA();
    void CLEANUP() override;

    int displayMode() const { return mode_; }
    const std::vector<int>& selectedItems() const { return terms_.selected(); }
    OXLV& LVTERMS;

private:
    void refill();

    TermListEditor terms_;
    int mode_;
    bool cleanedUp_ = false;
    // The program's translation switch before the dialog, given back at its end.
    bool translateBefore_ = false;
};

class OYTRANSMANUALWIN : public app::_OXBASEDIALOG {
public:
    explicit OYTRANSMANUALWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "oyTransManualWIN", calledByCad) {}
};

class OYTRANSMANUALDIALOG : public OYTRANSMANUALWIN {
public:
    explicit OYTRANSMANUALDIALOG(QWidget* owner, bool calledByCad = false);
    ~OYTRANSMANUALDIALOG() override;

    void PBSEEK();
    // False (and the reason shown) when nothing could be saved.
    bool PBSAVE();
    void CLEANUP() override;

private:
    bool cleanedUp_ = false;
    // The program's translation switch before the dialog, given back at its end.
    bool translateBefore_ = false;
};

}  // namespace tamo::app
