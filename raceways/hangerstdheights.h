#pragma once
// The standard installation heights as the symbol hanger and hanger height
// dialogs offer them: the project's height tree in a drop-down list with the
// ceiling entry, the explorer that keeps it, and the height block of radio
// buttons, list and edit. The symbol hanger and height dialogs ask for the
// drawing's settings without an owner window: a drawing without them gets no
// ceiling entry and no message. The raceway hanger dialog asks with its
// window, so the user hears why the ceiling entry is missing.
#include <memory>
#include <string>

#include "classification/oyob.h"

namespace tamo::classification {
class OBITEMDIALOG;
class OYOBS;
}  // namespace tamo::classification
namespace tamo::gui {
class Dialog;
}

namespace tamo::raceways {

class HangerStdHeights {
public:
    // The dialog holds RBSTDHEIGHT, RBFIXEDHEIGHT, LBSTDHEIGHTS, FTHEIGHT and SLEHEIGHT.
    explicit HangerStdHeights(gui::Dialog& dialog, bool askSettingsWithOwner = false)
        : dialog_(dialog), askWithOwner_(askSettingsWithOwner) {}

    void INITHEIGHTS();
    // The entry of that OZ, else entry 1.
    void DEFAULTHEIGHT(const std::string& oz);
    // The entry of that OZ; none matching leaves the selection.
    void selectOz(const std::string& oz);
    // The OZ of the selected entry; empty when the list has none.
    std::string selectedOz() const;
    bool hasSelection() const;
    // The explorer on the tree; OK rebuilds the list on the same OZ, cancel
    // drops what it changed in memory.
    void PBHEIGHTS();
    static bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog);
    static bool OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& dialog);

    // Presses "Standard Höhe" or "absolut".
    void setStandard(bool standard);
    bool standard() const;
    // The list for a standard height, the edit for an absolute one.
    void MODECONTROLS();

    classification::OYOBS* tree() { return heights_.get(); }

private:
    void loadTree();

    gui::Dialog& dialog_;
    bool askWithOwner_;
    classification::OYOSYSTEMPTR system_;
    std::shared_ptr<classification::OYOBS> heights_;
};

// Ordering system 1 of "OXHEIGHT.INI" in the master-data folder; none when
// the file lacks it.
classification::OYOSYSTEMPTR standardHeightSystem();
// The project's standard heights ("OXHEIGHT.DBF", created empty when
// missing); none without a system.
std::shared_ptr<classification::OYOBS> openStandardHeights(const classification::OYOSYSTEMPTR& system);

// Any number is a height (the heights have no range of their own); with
// `imperial` also feet-and-inch text in the US edition.
bool hangerHeightIsNumber(const std::string& text, bool imperial);

}  // namespace tamo::raceways
