#pragma once
// The AFL list of the customer edition ZUV (service 602): the CAD side
// writes the AFL symbols of a drawing into "AFLMASS.TXT" of the project
// folder (system data format) and sends the drawing's register data; the
// routine builds "AFLMASS.DBF" with them, indexed by coordinates, and the
// AFL dialog hands the table to the output dialog (report group 5).
#include <memory>
#include <string>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"
#include "platform/dbf/dbf.h"
#include "results/output/oxreportsdialog.h"

namespace tamo::data {
class OXREPORTS;
class PV;
}  // namespace tamo::data

namespace tamo::editions::zuv {

// The fields of "AFLMASS.DBF"; their widths are the text file's columns.
const dbf::Structure& aflTableLayout();

// The service routine: FALSE, and nothing changed, when the exchange file
// cannot be read or a parameter is too long for its field; FALSE when the
// table cannot be made, opened or filled.
bool OXZUVAFLMASS();

class ZUVAFLWIN : public app::_OXBASEDIALOG {
public:
    explicit ZUVAFLWIN(QWidget* owner);
};

class ZUVAFLDIALOG : public ZUVAFLWIN, public results::OXREPORTSOWNER {
public:
    // _XSIRC -1 (not to be shown) when the report definitions cannot be loaded.
    ZUVAFLDIALOG(QWidget* owner, app::OXDBSERVER& table);
    ~ZUVAFLDIALOG() override;

    void PBEXCEL();
    void PBCANCEL();
    void cancelRequested() override { PBCANCEL(); }

    const data::OXREPORTS* OREPORTS() const override { return reports_.get(); }
    QWidget* ownerWindow() const override { return window(); }
    app::OXDBSERVER* ODB() const override { return &table_; }
    // Project description and number from the project register in the
    // customer edition; empty in the others.
    std::string CPB() const override { return cpb_; }
    std::string CPN() const override { return cpn_; }

private:
    app::OXDBSERVER& table_;
    std::unique_ptr<data::OXREPORTS> reports_;
    std::string cpb_, cpn_;
};

// Registers the routine "OXZUVAFLMASS" for service 602.
void installZuvAfl();

}  // namespace tamo::editions::zuv
