#pragma once
// The named dimensions of a raceway system (service 819) and of a raceway
// part (service 820) of the CAD side's raceway engine 2.0, edited as an
// attribute list. Every value is a copy of the first definition of the
// attribute list "RW2" and obeys its input rules; the dialogs give the
// values no meaning of their own.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "objects/dialogs/slcontrols.h"

namespace tamo::objects {
class UDA;
class UDAS;
}  // namespace tamo::objects

namespace tamo::raceways {

class RW2SYSTEMWIN : public app::_OXBASEDIALOG {
public:
    RW2SYSTEMWIN(QWidget* owner, bool calledByCad);
};

class RW2SYSTEMDIALOG : public RW2SYSTEMWIN,
                        public app::ListKeysOwner,
                        public objects::SLSAVEOWNER,
                        public objects::SLSKIPOWNER {
public:
    // The twenty keys of "RWSYSTEMS.INI", in list order.
    static const std::vector<std::string>& KEYS();

    // `udaFile` empty: "UDA.INI" of the master data. Not shown (result -1)
    // when the list "RW2" has no definition.
    RW2SYSTEMDIALOG(QWidget* owner, bool calledByCad, const std::string& udaFile = {});
    ~RW2SYSTEMDIALOG() override;

    void DISPATCHLVS(const std::string& listViewName) override;
    RW2SYSTEMDIALOG& SETSELECTEDATT();
    bool SETINPUTMODE();
    bool SKIP(int step, const std::string& controlName = {}) override;
    bool FOCUSINPUTCONTROL();
    bool SAVEUDADATA() override;
    bool SAVEDATA() override { return SAVEUDADATA(); }
    bool PBSAVE(bool check = true);
    virtual bool SAVEDATA2INIFILE();
    void PBOK();
    void PBPREVIEW();
    void controlEvent(gui::Control& c, gui::Event ev) override;

    // The settings file the values come from and go to.
    static std::string systemsFile();

    std::shared_ptr<objects::UDAS> _XOATTRIBS;
    std::shared_ptr<objects::UDA> _XOSELATTRIB;

protected:
    // A copy of the template named `name` with that value; appended.
    void appendAttribute(const std::string& name, const std::string& value);
    // The list view filled from the attributes, the first row ready for input.
    void showAttributes();
    const std::shared_ptr<objects::UDA>& templateAttribute() const { return template_; }

private:
    void end(const char* status);

    std::shared_ptr<objects::UDA> template_;
};

class RW2PARTDIALOG : public RW2SYSTEMDIALOG {
public:
    RW2PARTDIALOG(QWidget* owner, bool calledByCad, const std::string& udaFile = {});

    // Results and the stored values "RW2PART_V"k; never the settings file.
    bool SAVEDATA2INIFILE() override;
};

// Registers both dialogs for the CAD side's services 819 and 820.
void installRaceway2Dialogs();

}  // namespace tamo::raceways
