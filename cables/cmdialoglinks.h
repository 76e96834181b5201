#pragma once
// What the cable manager dialogs need of the panel schedules, of the
// exchange with calculation programs and of the distribution manager. The
// built-in panel export answers "not available"; the export subsystem
// installs its own at program start.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classification/obitemdialog.h"
#include "common/value.h"

class QWidget;

namespace tamo::classification {
class OBITEMDIALOG;
class OYOB;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::cables {

class OXCM;

// The panel package of the cable manager window, created with the window:
// one board with its cables written to or taken from a package file. The
// built-in asks for no file and answers "not available".
class OXPANELEXPORT {
public:
    virtual ~OXPANELEXPORT();
    virtual bool SETEXPORTFILE(QWidget* owner);
    // FALSE (after its message) when the cell file cannot be prepared.
    [[nodiscard]] virtual bool SETUPCELFILE() { return true; }
    // Writes the board's items and the cables of its lines into the package
    // tables; the non-empty end handles of those cables, cable after cable.
    // A table it cannot write: its message, and _XSIRC -1.
    virtual std::vector<std::string> SAVEDATA(OXCM& engine, const classification::OYOB& board);
    virtual bool CREATEZIP(QWidget* owner);
    virtual bool SETIMPORTFILE(QWidget* owner);
    virtual bool UNZIP(QWidget* owner);
    // FALSE (after its own message) when the package does not fit the system.
    virtual bool PREPAREIMPORT(QWidget* owner, OXCM& engine, const classification::OYOB* board);
    virtual bool IMPORTDATA(QWidget* owner, OXCM& engine);
    // Deletes the work files, with the flag also the package copy.
    virtual void CLEANUPTEMP(bool withPackage = false);
    std::int16_t _XSIRC = 0;
};
using OXPANELEXPORTPTR = std::unique_ptr<OXPANELEXPORT>;

// What travels through the later-dialog registry to "PANELMANDIALOG": the
// board to preselect (none for no preselection), the engine and the structure.
// The dialog answers the item it ended on as result "_XOOB" (its OZ).
class CMPANELARGS : public tamo::Object {
public:
    std::string className() const override { return "CMPANELARGS"; }
    std::shared_ptr<classification::OYOB> board;
    std::shared_ptr<OXCM> engine;
    std::shared_ptr<classification::OYOBS> structure;
};

// The automation client of the outside wire-sizing program, made anew for
// each run. The built-in never starts: FINIT answers FALSE.
class IEDSAPXIDATA {
public:
    virtual ~IEDSAPXIDATA();
    virtual bool FINIT() const { return false; }
    // Input file, answer file to write, the item's own file.
    virtual void PXIWIRESIZE(const std::string& input, const std::string& answer, const std::string& itemFile);
    virtual void RELEASE() {}
};

// The panel schedule model of one board. The built-in writes nothing.
class PanelSchedule {
public:
    explicit PanelSchedule(std::shared_ptr<OXCM> engine) : engine_(std::move(engine)) {}
    virtual ~PanelSchedule();
    virtual bool READFROMOB(const classification::OYOB& board, classification::OYOBS& tree);
    virtual bool SETUPPANEL(bool flag);
    virtual bool CALC(bool flag);
    // Writes MVLT.PXI into the project folder.
    virtual bool PXIOUT();

protected:
    std::shared_ptr<OXCM> engine_;
};

// What the circuit choosers ("SELECTCIRCUITSDIALOG", "EDSADIALOG") and the
// panel window ("USPANELDIALOG") get through the later-dialog registry: the
// window's engine and structure and the item (for the choosers the current
// item, for the panel window the board); the choosers get the OZ filter list
// as second argument and answer "_XASELECTED" (and "_XFVOLTAGE",
// "_XFRATING" for the EDSA chooser).
using CMCIRCUITARGS = CMPANELARGS;

// The writers and readers of the calculation-program exchanges. Each
// answers TRUE or FALSE as the engine would (FALSE: an open cable end, its
// line left in the engine's _XCSEEKLINE), or nothing when it is not
// available (the built-in says so and the command ends).
using CmAnswer = std::optional<bool>;
struct CMDIALOGLINKS {
    std::function<OXPANELEXPORTPTR()> makePanelExport;
    std::function<CmAnswer(QWidget*, OXCM&, const std::string& rootOz, const std::vector<std::string>& leftOut)>
        TPILINEOUT;
    std::function<CmAnswer(QWidget*, OXCM&)> TPILINEIN;
    std::function<CmAnswer(QWidget*, OXCM&, const std::string& itemOz, const Value& selected,
                           const classification::OYOB& item, double voltage, double rating)>
        PXIOUT;
    std::function<CmAnswer(QWidget*, OXCM&, const Value& selected)> AMTECHOUT;
    std::function<std::unique_ptr<IEDSAPXIDATA>()> makeEdsaClient;
    std::function<std::unique_ptr<PanelSchedule>(std::shared_ptr<OXCM>)> makeUsPanel;
    // The explorer's item dialogs on the cabling structure, labelled as the
    // distribution manager names boards and circuits; the built-in keeps the
    // dialog's own labels.
    std::function<bool(classification::OBITEMDIALOG&)> structureItemMode;
    // The explorer's client on the cabling structure, asked with the tree
    // before the explorer opens (it may prepare the tree); the built-in gives
    // structureItemMode as the mode call-back and no check.
    std::function<classification::OBDIALOGCLIENT(classification::OYOBS& tree)> structureClient;
};

CMDIALOGLINKS& cmDialogLinks();
void setCmDialogLinks(CMDIALOGLINKS links);
void resetCmDialogLinks();

}  // namespace tamo::cables
