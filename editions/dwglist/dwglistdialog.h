#pragma once
// The drawing-number list: the projects of the drawing-number register as a
// tree, the numbers of the chosen project as a list, with number kind, index
// mode, status filter and search; the list goes to the output lists of
// report group 3, and a registered drawing opens in CAD.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "results/output/oxreportsdialog.h"

namespace tamo::data {
class OXREPORTS;
class PV;
}  // namespace tamo::data
namespace tamo::drawings {
class OXZL;
class ZL;
class ZV;
}  // namespace tamo::drawings
namespace tamo::gui {
class ImageList;
}

namespace tamo::editions {

class DWGLISTWIN : public app::_OXBASEDIALOG {
public:
    explicit DWGLISTWIN(QWidget* owner);
};

class DWGLISTDIALOG : public DWGLISTWIN, public results::OXREPORTSOWNER {
public:
    // _XSIRC -1 (not to be shown) when the report definitions or the
    // register's tables cannot be opened.
    explicit DWGLISTDIALOG(QWidget* owner);
    ~DWGLISTDIALOG() override;

    void POSTINIT();
    void DISPLAYDATA();
    void SETSELECTED();
    void MODECONTROLS();
    void MODESEEK(bool newSearch);
    void DISPATCHLVS(const std::string& listViewName) override;
    void PBSEEK();
    void PBZL();
    void PBCAD();
    void PBEXCEL();
    void PBCLOSE();
    void CLEANUP() override;

    bool newSearch() const { return newSearch_; }
    const std::string& selectedNumber() const { return selectedNumber_; }

    // What the output lists read.
    const data::OXREPORTS* OREPORTS() const override { return reports_.get(); }
    QWidget* ownerWindow() const override;
    const gui::ListView* OLV() const override;
    bool LINTERN() const override;
    std::string CPN() const override;
    std::string CPB() const override;
    std::string CPZL() const override;

private:
    // A refill after another tree item, number kind, index mode or filter.
    void refresh();
    drawings::ZV& reg() const;
    std::string itemValue(std::size_t n) const;

    std::unique_ptr<data::OXREPORTS> reports_;
    std::unique_ptr<drawings::OXZL> oxzl_;
    std::unique_ptr<drawings::ZL> zl_;
    std::unique_ptr<data::PV> pv_;
    std::unique_ptr<gui::ImageList> images_;
    bool newSearch_ = true;
    bool filling_ = false;
    std::string selectedNumber_;
    std::vector<int> selectedRows_;
};

// Registers "DWGLISTDIALOG" with the later-dialog registry.
void installDrawingNumberListDialog();

}  // namespace tamo::editions
