#pragma once
// The tendering report dialog ("Ausgabe"): the report definitions of its
// caller's group, a title for the listings that print one, the standard
// option page and the extra page of the chosen report; ">> Excel" runs the
// writer of the report id and the dialog stays open for the next report.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "tender/kxreportowner.h"
#include "tender/kxreports.h"
#include "tender/reports/kxaufmreports.h"
#include "tender/reports/kxreportpage.h"

namespace tamo::classification {
class OZMASKE;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::tender {
class KXPROJEKTANGABEN;
class ProjectRevisions;
class LV;
class LVNACHL;
class LVTITEL;
class MASSEN;
}  // namespace tamo::tender

namespace tamo::gui {
class ComboBox;
}

namespace tamo::tender::reports {

// Adds the titles of "ZAZA.INI" in the master data (Item1 .. Item<HowMany>)
// to a title choice.
void addReportTitles(gui::ComboBox& titles);

class KXREPORTWIN : public app::_OXBASEDIALOG {
public:
    explicit KXREPORTWIN(QWidget* owner);
};

class KXREPORTDIALOG : public KXREPORTWIN, public KXREPORTPAGEOWNER {
public:
    KXREPORTDIALOG(std::shared_ptr<KXREPORTOWNER> owner, int reportGroup,
                   const std::optional<std::string>& title = std::nullopt);
    ~KXREPORTDIALOG() override;

    void LISTBOXSELECT();
    void TABSETUP();
    void MODETITLE();
    bool GETTABDATA();
    void PBOK();
    void PBOPTIONS();

    QWidget* pageOwnerWindow() const override;
    KXREPORTOWNER& OWNER() const override { return *owner_; }
    KXREPORTPTR OREPORT() const override;
    int IREPGROUP() const override { return _XIREPGROUP; }
    std::string REPGETTEXT(const KXREPORTPOSTEXT& position) const;
    static std::string NACHTRAGPRINT(const KXREPORTPOSTEXT& position);

    std::vector<KXREPORTTAB> _XATABS;
    std::shared_ptr<KXREPORTPAGE> _XOSTDOPTIONS;
    std::int32_t _XIREPGROUP = 0;
    std::vector<long> _XADMNACHL;
    std::string _XCTITLE;
    bool _XLBIETERMODE = false;

    // What the pages set, as the writers take it.
    KXREPORTOPTIONS OPTIONS() const;

    // The writers, by report id. The take-off reports write through
    // KXAUFMREPORTS, the listings through KXANLRREPORT.
    virtual void REPAUFMBL(const KXREPORT& report, std::optional<bool> sums = std::nullopt);
    virtual void REPAUFMOZ(const KXREPORT& report);
    virtual void REPAUFMOB(const KXREPORT& report);
    virtual void REPAUFMZ(const KXREPORT& report, bool takeOffRows);
    virtual void REPSOLLIST(const KXREPORT& report);
    // The listing with title levels: rows from the position table with
    // position gathering, else from the quantity records; the third
    // argument is not read.
    virtual void REPANLR(const KXREPORT& report, std::optional<bool> positionGathering = std::nullopt,
                         std::optional<bool> = std::nullopt, std::optional<bool> withSubPositions = std::nullopt);
    // The listing without title levels: all positions and discounts; the
    // fourth argument is not read.
    virtual void REPANLR0(const KXREPORT& report, std::optional<bool> allPositions = std::nullopt,
                          std::optional<bool> discounts = std::nullopt, std::optional<bool> = std::nullopt);

private:
    void dispatch(const KXREPORT& report);
    void pickDiscounts();

    std::shared_ptr<KXREPORTOWNER> owner_;
};

// Registers the dialog for the report commands: arguments {owner object,
// report group[, title[, bidder mode]]}.
void installReportDialog();

}  // namespace tamo::tender::reports
