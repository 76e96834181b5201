#pragma once
// The dialog through which the CAD side exchanges one room and its luminaires
// with a lighting-calculation program: DIALux (".STF"), RELUX (".ASC") or the
// interchange file for Glowplan (".LXI"). Export writes the file (and starts
// the program), import reads the luminaires back into the match dialog, whose
// result goes to the CAD side as a job.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "lighting/dialuxmatchsym.h"
#include "lighting/dlxcfg.h"
#include "lighting/lxi.h"

namespace tamo::objects {
class OXIDATAIPC;
class OXIOBJECTSETTINGS;
}  // namespace tamo::objects

namespace tamo::lighting {

// Reads the room from the CAD side's parameters (1 name, 2 height, 3 key,
// 5.. outline points in drawing units, the closing repeat dropped) into an
// outline in metres; with the shift flag the outline is moved so that its
// first point is (0, 0) and that point is the origin. Always true.
bool DIALUX(const std::vector<std::string>& params, const objects::OXIOBJECTSETTINGS& settings, OUTLINE& outline,
            std::string& roomName, double& height, bool shift, double& originX, double& originY, std::string& roomKey);
// A copy with every point moved by offset × factor.
OUTLINE TRANSFORMPOINTS(const OUTLINE& points, const std::array<double, 2>& offset, double factor);

class DIALUXWIN : public app::_OXBASEDIALOG {
public:
    DIALUXWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "DIALuxWIN", calledByCad) {
        setClassName("DIALUXWIN");
    }
};

class DIALUXDIALOG : public DIALUXWIN, public DIALUXMATCHOWNER, public DLXCFGOWNER {
public:
    // mode 0 DIALux, 1 RELUX, 2 interchange file. _XSIRC -1: the current
    // drawing has no drawing settings and the dialog is not to be shown.
    DIALUXDIALOG(QWidget* owner, bool calledByCad, int mode);
    ~DIALUXDIALOG() override;

    bool _XLRELUX() const override { return relux_; }
    bool _XLLXI() const override { return lxi_; }
    bool _XLLUXOMA() const override { return false; }
    QWidget* ownerWindow() const override;

    bool CHECKFILE();
    void MODECONTROLS();
    void SAVEEXPORTDIR();
    void DISPLAYROOMNAME();
    void POINTSMETRIC2IMPERIAL();
    void POINTSIMPERIAL2METRIC();
    void PBBROWSE();
    void PBEXPORT();
    void PBIMPORT();
    void PBLAUNCH();
    void PBDLXCFG();
    void PBSTAMM();
    void PBCANCEL();
    void CLEANUP() override;
    void cancelRequested() override;

    OUTLINE _XAOUTLINE;
    OUTLINE _XASAVEDOUTLINE;
    std::string _XCROOMFILENAME;
    std::string _XCROOMKEY;
    double _XFHEIGHT = 0.0;
    double _XFORIGINX = 0.0;
    double _XFORIGINY = 0.0;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> _XOSETTINGS;
    std::unique_ptr<objects::OXIDATAIPC> _XOOBJECTS;

private:
    std::string fileText() const;
    std::string pathTag() const { return lxi_ ? "LXI_PATH" : "LIGHTCALC_PATH"; }
    bool checked(const char* name) const;

    bool relux_ = false;
    bool lxi_ = false;
};

// Registers the exchange dialog for the CAD side's services.
void installLightingDialogs();

}  // namespace tamo::lighting
