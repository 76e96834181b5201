#pragma once
// The small dialogs around the project's OZ mask: the choice of a stored
// mask, the mask help that derives a mask from the largest OZ, the list of
// OZs missing in a target bill of quantities, and the test whether the mask
// may still change.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "platform/gui/dialog.h"

namespace tamo::gui {
class ListBox;
}

namespace tamo::tender {

// Fills the list with the stored masks of "KXOZM.DBF" in the profile
// directory (text: description, value: mask) and selects the entry whose
// mask equals `current` (the later of equal ones), else the first. False
// when the table cannot be opened.
bool OZMASKEN2LISTBOX(gui::ListBox& listBox, const std::string& current);

class GETOZMASKEWIN : public app::_OXBASEDIALOG {
public:
    explicit GETOZMASKEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "GETOZMASKEWIN") {}
};

// Result code -1 (not to be shown) when the stored masks cannot be read.
class GETOZMASKEDIALOG : public GETOZMASKEWIN {
public:
    GETOZMASKEDIALOG(QWidget* owner, const std::string& current);
    void PBOK();
    void LISTBOXCLICK();
    std::string _XCOZMASKE;
};

class OZMASKEHELPWIN : public app::_OXBASEDIALOG {
public:
    explicit OZMASKEHELPWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OZMASKEHELPWIN") {}
};

class OZMASKEHELPDIALOG : public OZMASKEHELPWIN {
public:
    explicit OZMASKEHELPDIALOG(QWidget* owner);
    void MODECONTROLS();
    bool PBCALC();
    void PBOK();
    std::string _XCOZMASKE;
};

// A plain dialog of the GUI layer: no behaviour of its own.
class OZNOGOODWIN : public gui::Dialog {
public:
    explicit OZNOGOODWIN(QWidget* owner);
};

class OZNOGOODDIALOG : public OZNOGOODWIN {
public:
    OZNOGOODDIALOG(QWidget* owner, const std::vector<std::string>& texts);
    void PUSHBUTTON1();
};

// True when a revision of the project already holds titles or positions, or
// when one of those tables cannot be opened (another workstation edits it).
bool OZMASKEISLOCKED(const std::string& projectDir);

}  // namespace tamo::tender
