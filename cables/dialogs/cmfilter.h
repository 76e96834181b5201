#pragma once
// The filter dialog: the first-level terms of one ordering system, the marked
// ones are what the cable manager window and the address manager load; and
// the filter-set dialog of the CAD side: the cabling systems with their
// filter state and the window's filter switch.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "cables/obfilter.h"
#include "classification/obitemdialogs.h"

namespace tamo::classification {
class OYOBS;
class OYOSYSTEM;
class OYOSYSTEMS;
}  // namespace tamo::classification

namespace tamo::cables {

class CMFILTERWIN : public app::_OXBASEDIALOG {
public:
    CMFILTERWIN(QWidget* owner, bool calledByCad);
};

class CMFILTERDIALOG : public CMFILTERWIN, public classification::OBDIALOGOWNER {
public:
    // The filter is bound to the system and read by the opener; OK writes into it.
    CMFILTERDIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<classification::OYOSYSTEM> system,
                   OBFILTER& filter, const std::string& structureTable);
    ~CMFILTERDIALOG() override;

    void PBOK();
    void PBNEW();

    classification::OYOBS& OOBS() override { return *oobs_; }
    QWidget* explorerWindow() const override;
    bool INVOKEMODEMETHOD(classification::OBITEMDIALOG&) override { return true; }
    // Only first-level OZs are accepted.
    bool INVOKECHECKMETHOD(classification::OBITEMDIALOG& dialog) override;

    std::shared_ptr<classification::OYOSYSTEM> _XOOSYSTEM;
    OBFILTER& _XOFILTER;

private:
    void fillList();
    std::unique_ptr<classification::OYOBS> oobs_;
};

class CMFILTERSETWIN : public app::_OXBASEDIALOG {
public:
    CMFILTERSETWIN(QWidget* owner, bool calledByCad);
};

class CMFILTERSETDIALOG : public CMFILTERSETWIN {
public:
    CMFILTERSETDIALOG(QWidget* owner, bool calledByCad);
    ~CMFILTERSETDIALOG() override;

    void PBFILTER();
    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void CLEANUP() override;

    OBFILTER _XOFILTER;
    std::unique_ptr<classification::OYOSYSTEMS> _XOOSYSTEMS;
    std::vector<int> _XASELSYSTEMS;
};

// Opens the filter dialog for an opener's filter: binds and reads it first.
// TRUE when the dialog ended with OK.
bool EDITCMFILTER(QWidget* owner, const std::shared_ptr<classification::OYOSYSTEM>& system, OBFILTER& filter,
                  const std::string& structureTable);

// Start-up: the filter-set dialog for the CAD side (service 754) and the
// cable manager window's "Filter definieren ...".
void installCableFilterDialogs();

}  // namespace tamo::cables
