#pragma once
// The take-off dialog of the ZUV edition: the drawings marked for quantity
// output with internal or external numbering, adding and removing drawings,
// and the take-off with its Excel output through the output dialog.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "drawings/oxdwg.h"
#include "editions/takeoff/zuvmassen.h"
#include "results/output/oxreportsdialog.h"

namespace tamo::data {
class OXREPORTS;
}

namespace tamo::editions {

class ZUVMASSENWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    explicit ZUVMASSENWIN(QWidget* owner);
    void DISPATCHLVS(const std::string&) override {}
};

class ZUVMASSENDIALOG : public ZUVMASSENWIN, public results::OXREPORTSOWNER {
public:
    // _XSIRC -1 (not to be shown) without the report definitions or when
    // the take-off engine could not start. The menu file empty: the CAD
    // side's menu file of the settings.
    explicit ZUVMASSENDIALOG(QWidget* owner, const std::string& menuFile = {});
    ~ZUVMASSENDIALOG() override;

    // Re-reads the marked drawings and refills the list in the numbering
    // chosen; row itemNo (0 = row 1) current.
    void UPDATEDWGS(int itemNo = 0);
    void SETSELECTED();
    void DISPATCHLVS(const std::string& listName) override;
    void MODECONTROLS();
    // The take-off; its message in the error line when it fails.
    bool MASSEN();

    void PBADD();
    void PBDEL();
    void PBEXCEL();
    void PBCLOSE();
    void CLEANUP() override;

    const data::OXREPORTS* OREPORTS() const override { return reports_.get(); }
    QWidget* ownerWindow() const override;
    const gui::ListView* OLV() const override;
    const results::TakeOffErrorsOwner* OMASSEN() const override { return massen_.get(); }
    ZUVMASSEN* engine() const { return massen_.get(); }
    const std::vector<drawings::OXDWGPTR>& selectedDrawings() const { return selected_; }
    bool internalNumbers() const;

private:
    std::unique_ptr<data::OXREPORTS> reports_;
    std::unique_ptr<ZUVMASSEN> massen_;
    std::vector<int> selectedItems_;
    std::vector<drawings::OXDWGPTR> selected_;
};

// Registers "ZUVMASSENDIALOG" with the later dialogs.
void installTakeoffDialog();

}  // namespace tamo::editions
