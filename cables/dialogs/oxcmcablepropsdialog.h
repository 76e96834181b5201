#pragma once
// The cable properties dialog "Eigenschaften Kabel": type, dimension,
// installation method and count of a cable and the extra cables it carries.
// It edits a working copy; only OK writes the copy back into the cable and
// keeps type, dimension, method and count as proposals for the next new
// cable. Storing the cable is the caller's task.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::cables {

class OXCMCABLE;
class OXKABELSTAMM;
class OXKABELART;
class InstallMethodList;

// Layout of the dialog.
class OXCMCABLEPROPSWIN : public app::_OXBASEDIALOG {
public:
    OXCMCABLEPROPSWIN(QWidget* owner, bool calledByCad);
};

class OXCMCABLEPROPSDIALOG : public OXCMCABLEPROPSWIN {
public:
    // The master data and the installation methods are the owner's; either
    // may be missing (empty lists then).
    OXCMCABLEPROPSDIALOG(QWidget* owner, bool calledByCad, const OXKABELSTAMM* master, const InstallMethodList* methods,
                         OXCMCABLE& cable, bool newCable);

    // Handlers.
    void PBOK();
    void PBADD();
    void PBDEL();
    void LISTBOXSELECT(const std::string& control);
    bool CHECKINPUT();
    void MODECONTROLS();

    // Steps.
    void DISPLAYSYSTEMS(int entry = 1);
    void SETCURRENTCABLE();
    void DISPLAYCABLE();
    void SAVECABLE();

    bool _XLNEWCABLE = false;
    OXCMCABLE* _XOORGCABLE = nullptr;
    std::shared_ptr<OXCMCABLE> _XOWORKCABLE;
    // The entry shown: 1 the working copy itself, k the extra cable k - 1.
    int entry() const { return entry_; }

private:
    std::shared_ptr<OXKABELART> selectedType() const;
    // The count a text stands for: its numeric value, 0 when it is none.
    static int countOf(const std::string& text);
    // Shows entry k (1-based) with the message in the error line.
    void refuseEntry(int k, const std::string& message);

    const OXKABELSTAMM* master_ = nullptr;
    const InstallMethodList* methods_ = nullptr;
    int entry_ = 1;
    bool filling_ = false;
};

}  // namespace tamo::cables
