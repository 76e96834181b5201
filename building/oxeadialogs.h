#pragma once
// The load map dialog of the CAD side (service 817) and its print form,
// which only sets the levels of a load map object for a room list report.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "building/oxea.h"

namespace tamo::building {

class OXEAWIN : public app::_OXBASEDIALOG {
public:
    OXEAWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXEAWIN", calledByCad) {}
};

class OXEAPRINTWIN : public app::_OXBASEDIALOG {
public:
    OXEAPRINTWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXEAPRINTWIN", calledByCad) {}
};

// The six level rows shared by both dialogs (same defaults keys).
class OxeaLevelRows {
public:
    OxeaLevelRows(app::_OXBASEDIALOG& dlg, OXEA& map) : dlg_(dlg), map_(map) {}
    void fill(int rows);
    // Colour entry chosen in box k (1-based); "<ohne>" when none is selected.
    const OXEA::ColorEntry& colorOf(int k) const;
    bool coloured(int k) const;
    bool checkRows();
    bool checkThreshold(int k);
    void storeRows(int rows) const;
    void addLevels() const;

private:
    app::_OXBASEDIALOG& dlg_;
    OXEA& map_;
};

class OXEADIALOG : public OXEAWIN {
public:
    OXEADIALOG(QWidget* owner, bool calledByCad);
    bool CHECKINPUT();
    void PBOK();
    OXEA& loadMap() { return map_; }

private:
    OXEA map_;
    OxeaLevelRows rows_{*this, map_};
};

class OXEAPRINTDIALOG : public OXEAPRINTWIN {
public:
    // The load map object stays the caller's.
    OXEAPRINTDIALOG(QWidget* owner, bool calledByCad, OXEA& map);
    bool CHECKINPUT();
    void PBOK();

private:
    OXEA& map_;
    OxeaLevelRows rows_;
};

// Registers the dialogs of services 737 and 817.
void installRoomDialogs();
void uninstallRoomDialogs();

}  // namespace tamo::building
