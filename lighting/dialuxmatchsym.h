#pragma once
// The dialog in which the user gives every kind of luminaire read back from
// a lighting program a library symbol, takes the import options and on OK
// gets the result list for the CAD side; optionally the luminaire data go
// into the library sub-types of the assigned symbols.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "lighting/dlxmatchsym.h"

namespace tamo::lighting {

// What the match dialog reads of the dialog that opens it.
class DIALUXMATCHOWNER {
public:
    virtual ~DIALUXMATCHOWNER() = default;
    // RELUX and interchange-file imports: their own matching table and captions.
    virtual bool _XLRELUX() const = 0;
    // The Luxoma round trip: calculation zones, light sources and schedule.
    virtual bool _XLLUXOMA() const = 0;
    virtual QWidget* ownerWindow() const = 0;
};

class DIALUXMATCHSYMWIN : public app::_OXBASEDIALOG {
public:
    DIALUXMATCHSYMWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "DIALUXMATCHSYMWIN", calledByCad) {}
};

class DIALUXMATCHSYMDIALOG : public DIALUXMATCHSYMWIN {
public:
    // _XSIRC -1 after construction: the matching table is unavailable and the
    // dialog is not to be shown.
    DIALUXMATCHSYMDIALOG(const DIALUXMATCHOWNER* owner, bool calledByCad, std::vector<DIALUXSYMPTR> luminaires,
                         std::string isolines, std::string schedule = {});

    void DISPATCHLVS(const std::string& listViewName) override;
    void SETCURRENT();
    void MODECONTROLS();
    void PBPICK();
    void PBDEL();
    void PBOK();
    bool UPDATESUBTYPE(const std::string& schedule);
    void CLEANUP() override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

    std::unique_ptr<DLXMATCHSYM> _XOMATCH;
    DIALUXSYMPTR _XOCURRENT;
    std::vector<DIALUXSYMPTR> _XALUMS;
    std::vector<std::string> _XARESULTS;
    std::string _XCISOLINES;
    std::string _XCSCHEDULE;

private:
    bool relux() const { return owner_ && owner_->_XLRELUX(); }
    bool luxoma() const { return owner_ && owner_->_XLLUXOMA(); }
    bool checked(const char* name) const;
    int currentRow() const;

    const DIALUXMATCHOWNER* owner_ = nullptr;
    bool managed_ = false;
};

}  // namespace tamo::lighting
