#pragma once
// The room takeover dialog of the CAD side (service 737): pick a boundary
// and a label in the drawing, tick the properties that count, load and save
// configurations; OK stores "DEFAULT.CLA" and answers the CAD side.
#include "app/ui/oxbasedialog.h"
#include "building/cla.h"

namespace tamo::building {

class CLAWIN : public app::_OXBASEDIALOG {
public:
    CLAWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CLAWIN", calledByCad) {}
};

class CLADIALOG : public CLAWIN {
public:
    CLADIALOG(QWidget* owner, bool calledByCad);

    void DISPLAYDATA();
    void MODECONTROLS();
    bool CHECKINPUT();
    void SAVEDATA();

    void PBPICKRP();
    void PBPICKRPCALLBACK();
    void PBPICKRT();
    void PBPICKRTCALLBACK();
    void PBLOAD();
    void PBSAVE();
    void PBOK();

    const CLA& configuration() const { return cla_; }
    static std::string defaultFile();

private:
    std::string caption_;
    CLA cla_;
};

}  // namespace tamo::building
