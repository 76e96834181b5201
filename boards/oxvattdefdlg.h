#pragma once
// "Textstelle / Datenfeld definieren" and "Attribut definieren": the CAD side
// asks which attribute a new text position or data field of a schematic
// symbol stands for and how its text is placed, or which code replaces an
// existing one.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::gui {
class ComboBox;
}

namespace tamo::boards {

class OXATTDEFS;

// The last inputs of the definition dialog, for the program run.
class OXVATTDEFDEFAULT {
public:
    OXVATTDEFDEFAULT() { INIT(); }
    void INIT();
    static bool INITBUENDIGLB(gui::ComboBox& combo);

    std::string _XCHEIGHT, _XCBUENDIG, _XCANGLE;
    std::int16_t _XSIATTDEF = 1;
};
// The program's one object; created on first use.
OXVATTDEFDEFAULT& attDefDefault();
// A fresh object, as a new program run has.
void resetAttDefDefault();

class OXVATTDEFDIALOG : public app::_OXBASEDIALOG {
public:
    OXVATTDEFDIALOG(QWidget* owner, bool calledByCad);
    void SETANGLE(int degrees);
    bool CHECKINPUT();
    void PBOK();

private:
    std::shared_ptr<OXATTDEFS> defs_;
};

class OXVATTDEFEDITDIALOG : public app::_OXBASEDIALOG {
public:
    OXVATTDEFEDITDIALOG(QWidget* owner, bool calledByCad);
    void PBOK();

private:
    std::shared_ptr<OXATTDEFS> defs_;
};

// Registers both dialogs for the CAD side.
void installAttDefDialogs();

}  // namespace tamo::boards
