#pragma once
// "Abgleich Kabel-Manager": the board's circuits against the lines of the
// chosen cabling-system item, and the transfer.
#include "app/ui/oxbasedialog.h"
#include "boards/uv2cm.h"
#include "classification/obitemdialog.h"
#include "common/value.h"

namespace tamo::boards {

// The explorer's client on a cabling structure: the item dialogs name
// distribution boards on the first level and circuits or lines below.
class OXCMOBSERVER : public classification::OBEXPLORERCLIENT {
public:
    OXCMOBSERVER() { callbacks = client(); }
    std::string className() const override { return "OXCMOBSERVER"; }
    static bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog);
    classification::OBDIALOGCLIENT client() const { return {OSYSTEMCALLBACKMODE, {}}; }
    std::int16_t _XSIRC = 0;
};

class UVMANBACKWIN : public app::_OXBASEDIALOG {
public:
    UVMANBACKWIN(QWidget* owner, bool calledByCad);
};

class UVMANBACKDIALOG : public UVMANBACKWIN, public UV2CMOWNER {
public:
    UVMANBACKDIALOG(QWidget* owner, bool calledByCad, UV2CM& engine);

    void REINIT();
    void DISPLAYDATA();
    void LISTBOXSELECT();
    void DISPATCHLVS(const std::string& listName) override;
    void SETCURRENTREC();
    void MODECONTROLS();
    void ENABLEPROCESS() override;
    void DISABLEPROCESS() override;
    void PBOK();
    void PBSTRUCT();

    const UV2CMREC* currentRecord() const { return current_; }
    bool processAllowed() const { return process_; }

private:
    UV2CM& engine_;
    const UV2CMREC* current_ = nullptr;
    bool process_ = false;
};

}  // namespace tamo::boards
