#pragma once
// The workstation name under which this installation holds its locks, the
// two dialogs that ask for it, and the workstation's exchange folder.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::data {

// The longest name the lock table can record as a holder.
inline constexpr int kStationIdWidth = 20;

// The exchange folder ("TEMP"); never empty.
std::string OXGETTEMP();

// The main settings file "MVLT.INI" (of the settings object when there is one).
std::string mainSettingsFile();

// The workstation name from "MVLT.INI" [Login] "StationID"; asks for it when
// the key is missing. FALSE (name unchanged) when the user cancels.
bool GETSTATIONID(std::string& name);

class STATIONIDWIN : public app::_OXBASEDIALOG {
public:
    explicit STATIONIDWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "STATIONIDWIN", calledByCad) {}
};

class STATIONIDEDITWIN : public app::_OXBASEDIALOG {
public:
    explicit STATIONIDEDITWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "STATIONIDEDITWIN", calledByCad) {}
};

// Checks and stores the name of both dialogs; FALSE with the error line set.
bool storeStationId(app::_OXBASEDIALOG& dlg);

// Asked when the name is undefined.
class STATIONIDDIALOG : public STATIONIDWIN {
public:
    explicit STATIONIDDIALOG(QWidget* owner);
    void PBOK();
    void PBCANCEL();
};

// Changes the name at any time.
class STATIONIDEDITDIALOG : public STATIONIDEDITWIN {
public:
    explicit STATIONIDEDITDIALOG(QWidget* owner, bool calledByCad = false);
    void PBOK();
};

}  // namespace tamo::data
