#pragma once
// The circuit choosers of the cable manager window's calculation-program
// exchange: the structure tree in which the user marks the circuits to hand
// over. "EDSA Kabelberechnung" (US edition) opens all marked and adds the
// board's voltage and rating for the power interface file; "Stromkreise
// wählen" (the other English editions) opens unmarked for the AMTECH export.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

class QWidget;

namespace tamo::app {
class OYTREEVIEW;
}
namespace tamo::classification {
class OYOB;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::cables {

class OXCM;

// Defaults store keys of the voltage and rating fields.
inline constexpr const char* kPxiVoltageDefault = "PXI_VOLTAGE";
inline constexpr const char* kPxiRatingDefault = "PXI_RATING";

class EDSAWIN : public app::_OXBASEDIALOG {
public:
    EDSAWIN(QWidget* owner, bool calledByCad);
};

class SELECTCIRCUITSWIN : public app::_OXBASEDIALOG {
public:
    SELECTCIRCUITSWIN(QWidget* owner, bool calledByCad);
};

// What both choosers share: the tree filled from the engine's structure
// (limited by the OZ filter list), the mark buttons and the collection of
// the marked OZs.
class CIRCUITCHOOSER {
public:
    CIRCUITCHOOSER(app::_OXBASEDIALOG& dialog, std::shared_ptr<OXCM> engine,
                   std::shared_ptr<classification::OYOBS> structure, const std::vector<std::string>& filter,
                   const std::shared_ptr<classification::OYOB>& current);
    virtual ~CIRCUITCHOOSER();

    void MARKCHILDREN(gui::TreeView& tree, bool mark);
    void MARKCOMPLETETV(gui::TreeView& tree, bool mark);
    void MODEMARKS(gui::TreeView& tree, bool ignored = true);
    void PBOBMARK();
    void PBOBUNMARK();
    void PBOBMARKALL();
    void PBOBUNMARKALL();

    app::OYTREEVIEW& tree() const;
    // The OZs of every marked or partly marked item in tree order; FALSE
    // (after the message, the dialog staying open) when there is none.
    bool COLLECT();

    std::vector<std::string> _XASELECTED;

protected:
    app::_OXBASEDIALOG& dialog_;
    std::shared_ptr<OXCM> engine_;
    std::shared_ptr<classification::OYOBS> structure_;
};

class EDSADIALOG : public EDSAWIN, public CIRCUITCHOOSER {
public:
    EDSADIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<OXCM> engine,
               std::shared_ptr<classification::OYOBS> structure, const std::vector<std::string>& filter,
               const std::shared_ptr<classification::OYOB>& current);

    // A voltage that is not a number above 0 is refused: it would reach
    // the sizing program as 0 V.
    bool CHECKINPUT();
    void PBOK();

    double _XFVOLTAGE = 0;
    double _XFRATING = 0;
};

class SELECTCIRCUITSDIALOG : public SELECTCIRCUITSWIN, public CIRCUITCHOOSER {
public:
    SELECTCIRCUITSDIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<OXCM> engine,
                         std::shared_ptr<classification::OYOBS> structure, const std::vector<std::string>& filter,
                         const std::shared_ptr<classification::OYOB>& current);

    void PBOK();
};

// Registers both choosers in the later-dialog registry: arguments
// {CMCIRCUITARGS, OZ filter list}; results "_XASELECTED" and, for
// "EDSADIALOG", "_XFVOLTAGE" and "_XFRATING".
void installCircuitChoosers();

}  // namespace tamo::cables
