#pragma once
// The operations the main window's menus run: each opens a manager or dialog
// of another subsystem with the main window as owner, or runs a short
// maintenance step. The main window runs them by operation name; three of
// them also serve the CAD side (801, 802, 803).
//
// Dialogs of subsystems that come later are opened through the later-dialog
// registry (app/ui/laterdialog.h).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "common/value.h"

namespace tamo::shell {

// ---- commands by name

using MainWindowCommand = std::function<bool()>;
// Runs the operation; false when it answered FALSE or is unknown.
bool runMainWindowCommand(const std::string& operation);
bool hasMainWindowCommand(const std::string& operation);
std::vector<std::string> mainWindowCommandNames();
// FALSE for an operation of the window that a user has no way to: it shows
// nothing of its own, so neither the help nor the command driver offers it.
bool userCommand(const std::string& operation);
// Puts a command in place of the table's own (empty: back to the table's).
void setMainWindowCommand(const std::string& operation, MainWindowCommand command);
// Registers LVGAEBINEVENT, LVBROWSEREVENT and LVBASELVEVENT as routines of the
// CAD link's service table.
void registerMainWindowCadRoutines();

bool LVBASELVEVENT();
bool LVBROWSEREVENT();
bool OXLVEVENT(app::WindowHandle owner = 0, bool skipPositionCheck = true);
bool LVEXCELIMPORTEVENT();
bool HOMEPAGEEVENT();
bool SUPPORTEVENT();

}  // namespace tamo::shell
