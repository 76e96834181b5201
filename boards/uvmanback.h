#pragma once
// "Abgleich Kabel-Manager": the board's circuits against the lines of the
// chosen cabling-system item, and the transfer.
#include "boards/uv2cm.h"
#include "cadlink/oxbasedialog.h"

namespace tamo::boards {

class UVMANBACKWIN : public cadlink::_OXBASEDIALOG {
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
