#pragma once
// The dialogs that maintain text books: the own-book editor ("Eigene Texte
// in StLB-Systematik") with its internal editor and the hand-over to the
// external text system, the choice of a free number for a new own book, and
// the import of publisher files ("Übernahme von StLB-Texten GAEB").
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::tender {

class EIGENESTLBTEXTEWIN : public app::_OXBASEDIALOG {
public:
    explicit EIGENESTLBTEXTEWIN(QWidget* owner);
};

class EIGENESTLBTEXTEDIALOG : public EIGENESTLBTEXTEWIN {
public:
    explicit EIGENESTLBTEXTEDIALOG(QWidget* owner);

    [[nodiscard]] bool LOADLB(bool newBook);
    bool CHECKSAVE();
    bool NEWLB();
    void LISTBOXSELECT();
    void PB1();
    void PB2();
    void PB3();
    void PB4();
    void PB5();
    void PB6();
    void PB7();
    void PB8();
    bool LOADLBTOTEXTSYS();
    void CHECKSAVEFROMTEXTSYS();

    // The number chosen in the list; the number whose text the editor holds
    // (empty while nothing is loaded).
    std::string selectedNumber() const;
    const std::string& loadedNumber() const { return loaded_; }
    bool editorModified() const { return modified_; }

private:
    void setEditorText(const std::string& text);
    void fillBookList(const std::string& select);

    std::string loaded_;
    bool modified_ = false;
    bool settingText_ = false;
};

class NEUESLBWIN : public app::_OXBASEDIALOG {
public:
    explicit NEUESLBWIN(QWidget* owner);
};

// _XSIRC 0 after OK with CLB the chosen number, else 2.
class NEUESLBDIALOG : public NEUESLBWIN {
public:
    explicit NEUESLBDIALOG(QWidget* owner);
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    std::string CLB;
};

class LBINWIN : public app::_OXBASEDIALOG {
public:
    explicit LBINWIN(QWidget* owner);
};

class LBINDIALOG : public LBINWIN {
public:
    explicit LBINDIALOG(QWidget* owner);
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void PUSHBUTTON3();
    void PUSHBUTTON4();
    bool CHECKINPUT(int mode);
};

}  // namespace tamo::tender
