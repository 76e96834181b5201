#pragma once
// The small dialogs that edit the text system settings: which program and
// kind (TEXTSYSDIALOG), the page setup of the text print (PRINTSETUPDIALOG)
// and the Word path and version (CONFWORDDIALOG). Each reads the settings
// when it opens and writes them only on OK (end code 0; cancel ends with 2).
#include "platform/gui/dialog.h"

namespace tamo::results {

class TEXTSYSWIN : public gui::Dialog {
public:
    explicit TEXTSYSWIN(QWidget* owner);
};

class TEXTSYSDIALOG : public TEXTSYSWIN {
public:
    explicit TEXTSYSDIALOG(QWidget* owner);
    void PUSHBUTTON1();  // OK
    void PUSHBUTTON2();  // cancel
    void PUSHBUTTON3();  // browse
};

class PRINTSETUPWIN : public gui::Dialog {
public:
    explicit PRINTSETUPWIN(QWidget* owner);
};

class PRINTSETUPDIALOG : public PRINTSETUPWIN {
public:
    explicit PRINTSETUPDIALOG(QWidget* owner);
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    // An edit lost the focus: its check, without moving the focus.
    void EDITFOCUSCHANGE(const std::string& edit);
    bool CHECKTMARGIN(bool setFocus);
    bool CHECKLMARGIN(bool setFocus);
    bool CHECKPAGELENGTH(bool setFocus);
    void ERRMSG(const std::string& text);
    void CLEARERRMSG();

private:
    bool check(const char* edit, int minimum, int maximum, const char* message, bool setFocus);
    std::string errorEdit_;  // the edit whose message the error line shows
};

class CONFWORDWIN : public gui::Dialog {
public:
    explicit CONFWORDWIN(QWidget* owner);
};

class CONFWORDDIALOG : public CONFWORDWIN {
public:
    explicit CONFWORDDIALOG(QWidget* owner);
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void PUSHBUTTON3();
};

// Registers the text system and page setup dialogs for the dialogs that
// open them by name.
void installTextSystemDialogs();

}  // namespace tamo::results
