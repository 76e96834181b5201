#pragma once
// The legend generator (service 505): one row per library symbol and type
// among the drawing objects the CAD side handed over, plus the legend
// symbols of their raceway types. The user removes rows, changes their
// order, keeps luminaires only, saves and loads the arrangement as a "*.LE4"
// configuration and enters the spacings; OK hands the CAD side the texts,
// symbol files, layers and the rows' objects to draw the legend from.
//
// The same dialog class carries the legend made from a cell list
// (OXLEGENDE): copying and editing rows and writing the legend job file.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "symbols/dialogs/oxlegende.h"
#include "symbols/oxvgtypes.h"

namespace tamo::objects {
class OXIDATAIPC;
class SymbolLibrary;
struct SymbolRecord;
}  // namespace tamo::objects

namespace tamo::symbols {

class OXLEGWIN : public app::_OXBASEDIALOG {
public:
    OXLEGWIN(QWidget* owner, bool calledByCad);
};

class OXLEGDIALOG : public OXLEGWIN {
public:
    OXLEGDIALOG(QWidget* owner, bool calledByCad);
    ~OXLEGDIALOG() override;

    void SETCURRENT();
    void LISTVIEWITEMCHANGED();
    void MODECONTROLS();
    void BUTTONCLICK(const std::string& control);
    void PBUP();
    void PBDOWN();
    void PBDEL();
    // Luminaires only, or all entries again in the drawing's order.
    void MODELUMS();
    void PBSAVECONFIG();
    void PBLOADCONFIG();
    bool CHECKINPUT();
    void PBOK();

    // The cell-list legend: the rows' cell entries with their current short
    // texts, editing and copying a row, and the legend job file.
    std::vector<LEGCELL> GETDATA() const;
    void PBEDIT();
    void PBCOPY();
    bool CREATELEG();

    int currentRow() const { return current_; }
    const std::vector<std::shared_ptr<objects::SymbolRecord>>& removed() const { return removed_; }
    // Row spacing and column spacing are multiplied by this factor in the
    // legend job; nothing changes it, so it stays 1.
    double _XFFACTOR = 1.0;

private:
    void refillAll();
    // Writes the configuration table; FALSE, with the configuration before
    // kept and the failure noted for its box, when it could not be written. A
    // key too long for its field is refused with a message and no file.
    [[nodiscard]] bool writeConfig(const std::string& file);

    objects::SymbolLibrary* library_ = nullptr;
    std::unique_ptr<objects::OXIDATAIPC> objects_;
    OXLUMS lums_;
    std::vector<std::shared_ptr<objects::SymbolRecord>> removed_;
    int current_ = 0;
};

// The two spacings into the main settings file, section "OXLEG".
bool OXLEGSETDEFAULTS(double rowSpacing, double columnSpacing);

// Registers the legend generator for service 505.
void installLegendDialog();

}  // namespace tamo::symbols
