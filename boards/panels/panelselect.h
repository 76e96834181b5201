#pragma once
// The panel selection of the panel schedules: a cabling system with panel
// data and one or more of its panels, in list order.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::classification {
class OYOB;
class OYOBS;
class OYOSYSTEM;
class OYOSYSTEMS;
}  // namespace tamo::classification

namespace tamo::boards {

class PANELSELECTWIN : public app::_OXBASEDIALOG {
public:
    PANELSELECTWIN(QWidget* owner, bool calledByCad);
};

class PANELSELECTDIALOG : public PANELSELECTWIN {
public:
    PANELSELECTDIALOG(QWidget* owner, bool calledByCad);

    // Adds the systems without panel data that hold boards in the project.
    void ADDBOARDSYSTEMS();
    // Loads the panels of the system chosen in the list, the first of them
    // selected; FALSE (and an empty list) without a system.
    bool DISPLAYPANELS();
    void LISTBOXSELECT(const std::string& control);
    void DISPATCHLVS(const std::string& listViewName) override;
    // Takes the selected rows, in list order.
    bool SETSELECTED();
    // OK needs at least one selected panel.
    bool MODECONTROLS();
    // Collects the chosen panels and ends with 0.
    void PBOK();

    // The tree of the system shown; it outlives the dialog for the output.
    std::shared_ptr<classification::OYOBS> OOBS() const { return tree_; }
    std::shared_ptr<classification::OYOSYSTEM> chosenSystem() const { return system_; }

    // After OK: the chosen panels in list order.
    std::vector<std::shared_ptr<classification::OYOB>> _XAPANELS;

private:
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
    std::shared_ptr<classification::OYOBS> tree_;
    std::shared_ptr<classification::OYOSYSTEM> system_;
    std::vector<int> selected_;
};

// Registers "PANELSELECTDIALOG" in the later-dialog registry; it answers
// "_XAPANELS" (the OZ of the chosen panels in list order) and "OOBS" (the
// tree, a classification::OYOBSREF owning it).
void installPanelSelection();

}  // namespace tamo::boards
