#pragma once
// Inserting one catalogue fitting into a raceway the CAD side picked
// (service 815), and a preset part spread along it (service 826). The
// picked raceway fixes system, product and size; the user chooses the part
// and its orientation or spreading. OK builds the part with the program's
// fitting builder and answers with its part record.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "raceways/rwselection.h"

namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::raceways {

class RWEINSERTWIN : public app::_OXBASEDIALOG {
public:
    RWEINSERTWIN(QWidget* owner, bool calledByCad, const std::string& resource = "RWEINSERTWIN");
};

class RWEINSERTDIALOG : public RWEINSERTWIN, public RWSELECTION {
public:
    // The program's catalogue unless another is given. Not shown (result -1)
    // when the CAD side sent no object.
    RWEINSERTDIALOG(QWidget* owner, bool calledByCad);
    RWEINSERTDIALOG(QWidget* owner, bool calledByCad, RWDATA& catalogue);
    ~RWEINSERTDIALOG() override;

    void SETFITTING();
    void LISTBOXSELECT(const std::string& control) override;
    bool MODECONTROLS() override;
    virtual void PBOK();
    virtual bool INSERTWRITECADDATA();

    // Never null: the "<ohne>" placeholder stands in.
    const RWFITTINGPTR& currentFitting() const { return fitting_; }
    std::vector<std::string> _XARESULTS;

protected:
    // Opening steps shared with the preset dialog: objects, catalogue
    // defaults, system, product and size.
    RWEINSERTDIALOG(QWidget* owner, bool calledByCad, RWDATA& catalogue, const std::string& resource,
                    const std::string& className);
    RacewayList& fittingList() { return *fittings_; }
    RWDATA& data() { return data_; }
    // OK's preparation of the catalogue fitting for one part.
    void prepareFitting();
    // Generator in 3D, the angles cleared, the builder run; true when built.
    bool buildFitting();
    // The built part's answer: the record as results, result code 0.
    void answerJob();

private:
    void openRaceway();

    RWDATA& data_;
    std::unique_ptr<objects::OXIDATAIPC> objects_;
    std::unique_ptr<RacewayList> fittings_;
    RWFITTINGPTR fitting_;
};

class RWEINSERTPRESETDIALOG : public RWEINSERTDIALOG {
public:
    RWEINSERTPRESETDIALOG(QWidget* owner, bool calledByCad);
    RWEINSERTPRESETDIALOG(QWidget* owner, bool calledByCad, RWDATA& catalogue);

    void BUTTONCLICK(const std::string& control);
    bool CHECKINPUT();
    bool MODECONTROLS() override;
    void PBOK() override;
    bool INSERTWRITECADDATA() override;

private:
    void init();
    // The US edition outside the US metric region: feet-and-inches fields.
    bool imperialFields() const;
};

// Registers both dialogs for the CAD side's services 815 and 826.
void installRacewayInsertion();

}  // namespace tamo::raceways
