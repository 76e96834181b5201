#pragma once
// The result manager window as owner of the board generation dialog, and
// the opener of "UVMANGENDIALOG" over that window.
#include <memory>
#include <string>
#include <vector>

#include "boards/distgen.h"

namespace tamo::results {

class OXMDIALOG;

// Registers "UVMANGENDIALOG" (argument: the mode) for the result manager
// window that owns it: the opener's steps over that window.
void installBoardGeneration();

// The result manager window as owner: its engine's cable evaluation
// (a cable engine over the given structure, the building tree of the
// document manager and the window's drawing list), its error line and
// counters, and its lock transaction.
class OXMGENOWNER : public boards::UVGENOWNER {
public:
    explicit OXMGENOWNER(OXMDIALOG& window) : window_(window) {}
    QWidget* ownerWindow() override;
    bool VGEN(const std::shared_ptr<classification::OYOBS>& cmStructure, cables::OXVGRECS& records,
              const std::vector<classification::OYOBPTR>& chosen, std::vector<classification::OYOBPTR>& busbars,
              bool deleteEmpty) override;
    void ERRMSG(const std::string& text) override;
    void CLEARERRMSG() override;
    void DISPLAYERRORS() override;
    bool LOCKTRANSACTION() override;
    void UNLOCKTRANSACTION() override;

private:
    OXMDIALOG& window_;
};

}  // namespace tamo::results
