#pragma once
// The result manager window: the drawing list of its engine with the list
// buttons, the output, link and generation buttons, the five counters of the
// incompleteness lists.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "drawings/oxdwg.h"
#include "drawings/plot/serienplot.h"
#include "results/reportsowner.h"

namespace tamo::gui {
class ListView;
}
namespace tamo::data {
class OYRLTCTRANS;
}
namespace tamo::classification {
class OYOBS;
}
namespace tamo::data {
class OXREPORTS;
}

namespace tamo::results {

class OXM;

// The drawing list reports released keys to its window (ListKeysOwner).
class OXMWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    OXMWIN(QWidget* owner, bool calledByCad);
    void DISPATCHLVS(const std::string&) override {}
};

class OXMDIALOG : public OXMWIN, public OXREPORTSOWNER, public drawings::SerienPlotOwner {
public:
    // notFromCad: opened for the CAD side without its protocol (no
    // parameters read, nothing written back).
    OXMDIALOG(QWidget* owner, bool calledByCad, bool notFromCad = false);
    ~OXMDIALOG() override;

    void MODECONTROLS();
    void SETSELECTED();
    void DISPATCHLVS(const std::string& listName) override;

    void PBADD();
    void PBDEL();
    void PBSAVE();
    void PBLOAD();
    void PBCLOSE();
    void CLEANUP() override;

    bool LOCKTDBS();
    bool UNLOCKTDBS();
    bool CHECKBASELV(bool quiet = false);

    // Incompleteness counters and their list dialogs.
    bool DISPLAYERRORS();
    void PBERRKABZL();
    void PBERRKABEL();
    void PBERREIB();
    void PBERRVERT();
    void PBERRVS();
    // The cable links of the base bill of quantities over a fresh cable export.
    void PBLINKKABEL();
    // Distributor, laying-system and quantity-file links: base check, the
    // bill of materials of that material alone, then the link dialog.
    void PBLINKVERT();
    void PBLINKVS();
    void PBLINKTQF();
    // Bill of materials (luminaires only: the luminaire schedule), report group 6.
    void PBSTKL(bool luminairesOnly = false);
    void PBLUMSCHEDULE();
    // The cable run list: options dialog, lock, evaluation, then (unless
    // evaluateOnly) the report dialog, group 2 with positions, else 1. TRUE
    // when the evaluation ran.
    bool PBKABZL(bool evaluateOnly = false, bool singleDistributor = false, bool softwareAddress = false,
                 bool sameEnds = false, bool positions = false, bool directionSplit = false);
    // The report dialog of the group; the documents it writes say what the
    // last run left out. TRUE when it ended with OK.
    bool showReports(long group);
    // The cable take-off against the base bill of quantities.
    void PBKABAFM();
    void PBKABAFMDETAIL();
    // Device list: the cable run list without output, then the device
    // list and report group 9; the window closes after the report dialog
    // unless the run left something out.
    void PBGL();
    // Riser routes of the cabling system the user picks, report group 7.
    void PBLINKS();
    // Room book: evaluation under the lock, room book dialog, the report
    // group of its mode; the window closes after the report dialog.
    void PBRB();
    // Energy analysis and ASHRAE 90.1: the room book cumulated only, report
    // groups 44 and 52; the window stays open.
    void PBEA();
    void PBASHRAE();
    // The ASHRAE 90.1 benchmark of an earlier run, report group 53.
    void PBASHRAEBM();
    // The take-off into the base bill of quantities, then the GAEB export
    // dialog; every failing step ends silently and the window stays open.
    void PBQS();
    // Panel schedules: FALSE when the panel selection or the print options
    // were cancelled; the window closes after the schedules were written.
    bool PBGL_BSF();

    // Generation and exchanges.
    void VGEN(const std::string& mode);
    void PBVERT1P() { VGEN("1P"); }
    void PBVERT3P() { VGEN("3P"); }
    void PBDIAG();
    void PBEPLAN();
    // The building-bus export under the lock; FALSE when the product data
    // or the lock were refused. The window stays open.
    bool PBETS2();
    void PBPLOT();

    OXM& OM() const { return *engine_; }
    const data::OXREPORTS* OREPORTS() const override { return reports_.get(); }
    QWidget* ownerWindow() const override;
    const std::vector<drawings::OXDWGPTR>& ADWGS() const override;
    const std::vector<int>& selectedItems() const { return selectedItems_; }
    const std::vector<drawings::OXDWGPTR>& selectedDrawings() const { return selectedDwgs_; }
    const data::OYRLTCTRANS* lockTransaction() const { return trans_.get(); }

    // The ordering system and schematic generator the outputs keep between runs.
    std::any _XOCABLINGSYSTEM;
    std::any _XODIAG;

protected:
    void postShow() override;
    // The evaluation step of PBKABZL, run under the lock.
    virtual bool runKabzl(std::shared_ptr<classification::OYOBS> structure, bool positions, bool directionSplit,
                          bool floorSpanning, const std::vector<std::string>& lineFilter, bool softwareAddress,
                          bool sameEnds);
    // The evaluation steps of PBGL, PBLINKS and the room book buttons.
    virtual bool runGl();
    virtual bool runKablinks(std::shared_ptr<classification::OYOBS> structure);
    virtual bool runRb();
    // The cable data and take-off steps of PBQS.
    virtual bool runCableData();
    virtual bool runCad2qs();

private:
    void showList(int itemNo);
    // The arguments of the output dialog: the report group and this window as owner.
    std::vector<Value> reportArgs(long group);
    // An evaluation's answer; FALSE after a write that failed is named in a box.
    bool reportNotSaved(bool ok);
    // PBEA and PBASHRAE: the room book cumulated only, then the group.
    void cumulatedRoomBook(int group);
    void openErrorList(const char* suffix, bool (OXM::*setup)(gui::ListView&), bool (OXM::*fill)(gui::ListView&));

    std::shared_ptr<OXM> engine_;
    std::unique_ptr<data::OXREPORTS> reports_;
    std::vector<int> selectedItems_;
    std::vector<drawings::OXDWGPTR> selectedDwgs_;
    std::unique_ptr<data::OYRLTCTRANS> trans_;
};

// Registers the window for the main window's command and service 785.
void installResultManager();

}  // namespace tamo::results
