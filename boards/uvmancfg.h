#pragma once
// "Konfigurieren": the four automatic corrections of the schematic settings.
#include "app/ui/oxbasedialog.h"

namespace tamo::boards {

class UVMANDIALOG;

class UVMANCFGWIN : public app::_OXBASEDIALOG {
public:
    UVMANCFGWIN(QWidget* owner, bool calledByCad);
};

class UVMANCFGDIALOG : public UVMANCFGWIN {
public:
    UVMANCFGDIALOG(UVMANDIALOG& owner, bool calledByCad);
    // Into the owner's settings, then written to the settings file.
    void PBOK();

private:
    UVMANDIALOG& owner_;
};

}  // namespace tamo::boards
