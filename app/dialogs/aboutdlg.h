#pragma once
// The about box (which build runs and where it keeps its files) and the
// project version dialog.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "platform/gui/dialog.h"

class QWidget;

namespace tamo::app {

class OYABOUTWIN : public gui::Dialog {
public:
    explicit OYABOUTWIN(QWidget* owner) : Dialog(owner, "oyAboutWin") {}
};

class OYABOUTDIALOG : public OYABOUTWIN {
public:
    explicit OYABOUTDIALOG(QWidget* owner);
    void PUSHBUTTON1();
    bool ENDDIALOG(int result);
};

class VERSIONWIN : public app::_OXBASEDIALOG {
public:
    VERSIONWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "VersionWIN", calledByCad) {}
};

class VERSIONDIALOG : public VERSIONWIN {
public:
    VERSIONDIALOG(QWidget* owner, bool calledByCad, const std::string& projectDir);
    void PBOK();

    std::string _CVEROLD;
    std::string _CPATH;
};

}  // namespace tamo::app
