#pragma once
// The body and clearance controls that the 3D body dialog and the 3D page of
// the single-property dialog share (same control names in both layouts):
// showing a description, enabling by type and boxes, the input check and
// storing back.
#include <string>

namespace tamo::app {
class _OXBASEDIALOG;
}

namespace tamo::symbols {

class OXSYMVIS;

class SymVisForm {
public:
    // `symbolOz` is the dialog's chosen body symbol, kept by the dialog.
    // With `tubeLength` the tube's Z caption is "l [m]:" (the 3D body
    // dialog); otherwise the cylinder's "h [m]:" serves both.
    SymVisForm(app::_OXBASEDIALOG& dialog, std::string& symbolOz, bool tubeLength = false)
        : d_(dialog), symbolOz_(symbolOz), tubeLength_(tubeLength) {}

    // Type list, sizes, area, bounding box, symbol and the boxes that are on;
    // then the enabling. CBCLEARLOCAL is set by the caller first.
    void SHOW(const OXSYMVIS& body);
    void MODECONTROLS();
    void MODECLEARANCE();
    // The symbol chooser on the chosen body symbol; OK takes its OZ.
    void PBSYM();
    // The first failing field gets the message and the focus; FALSE then.
    bool CHECKINPUT();
    // Type, sizes, area, symbol, bounding box, local flag and boxes from the
    // controls; the insertion offsets stay.
    void STORE(OXSYMVIS& body) const;

private:
    app::_OXBASEDIALOG& d_;
    std::string& symbolOz_;
    bool tubeLength_;
};

}  // namespace tamo::symbols
