#pragma once
// The project's data language: the choice of language and the term table of
// the current data language.
#include <string>
#include <vector>

#include "app/ui/hotkeyctl.h"
#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "app/ui/termlisteditor.h"

namespace tamo::app {

class OYLANGMANAGER;

// The term list of the current data language, and the list of languages
// (each entry's value is the language's number).
void SETUPLV(OYLANGMANAGER& manager, gui::ListView& lv);
void TERMS2LV(OYLANGMANAGER& manager, gui::ListView& lv);
void LANG2LB(OYLANGMANAGER& manager, gui::ListBox& lb);

class OYLANGWIN : public app::_OXBASEDIALOG {
public:
    explicit OYLANGWIN(QWidget* owner, bool calledByCad = false) : _OXBASEDIALOG(owner, "oyLangWIN", calledByCad) {}
};

class OYLANGDIALOG : public OYLANGWIN {
public:
    explicit OYLANGDIALOG(QWidget* owner, bool calledByCad = false);

    void LISTBOXSELECT();
    void MODECONTROLS();
    void PBOK();
    void PBTABLE();

private:
    OYLANGMANAGER* manager_;
};

class OYLANGTABLEWIN : public app::_OXBASEDIALOG {
public:
    explicit OYLANGTABLEWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "oyLangTableWIN", calledByCad) {}
};

class OYLANGTABLEDIALOG : public OYLANGTABLEWIN,
                          public app::ReturnKeyOwner,
                          public app::SkipOwner,
                          public ListKeysOwner {
public:
    explicit OYLANGTABLEDIALOG(QWidget* owner, bool calledByCad = false);

    void PBCLOSE();
    void SLERETURNKEYPRESSED(gui::Control* control) override;
    bool SKIP(int step);
    void SKIP(int step, gui::Control*) override { SKIP(step); }
    void DISPATCHLVS(const std::string& listName) override;
    void SETSELECTED();
    void DISPLAYDATA();

    const std::vector<int>& selectedItems() const { return terms_.selected(); }
    OXLV& LVTERMS;

private:
    OYLANGMANAGER* manager_;
    TermListEditor terms_;
};

}  // namespace tamo::app
