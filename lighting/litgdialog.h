#pragma once
// The LiTG lighting calculation window for one room handed over by the CAD
// side: inputs remembered per project, the actual and the target
// calculation, their prints, and the hidden DIALux export of the room.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "lighting/litg.h"

namespace tamo::objects {
class OXIOBJECTSETTINGS;
}

namespace tamo::lighting {

class LITGWIN : public app::_OXBASEDIALOG {
public:
    LITGWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "LiTGWin", calledByCad) {
        setClassName("LITGWIN");
    }
};

class LITGDIALOG : public LITGWIN {
public:
    // _XSIRC -1: no equipment list ("L_PTR.DBF" unreadable), not to be shown.
    LITGDIALOG(QWidget* owner, bool calledByCad, const std::string& masterDir = {});

    bool CHECKINPUT(int field);
    void FILLBESTUECK();
    bool PB1();
    void PB2();
    bool PB3();
    void PB4();
    void PB5();
    void PB6();
    void PB7();
    void PBLEVEL();
    void PBDLXCFG();
    void PBDLX();
    void CLEANUP() override;

    std::vector<std::string> _XAKURZ;
    std::vector<std::vector<std::string>> _XABESTUECK;
    std::string _XCROOM;
    std::vector<std::string> _XAPROPOSALS;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> _XOSETTINGS;

private:
    LITGINPUT input() const;
    std::string text(const char* name) const;
    void setText(const char* name, const std::string& value);
    int position(const char* box) const;

    std::string masterDir_;
};

void installLitgDialog();

}  // namespace tamo::lighting
