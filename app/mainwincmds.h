#pragma once
// The operations the main window's menus run: each opens a manager or dialog
// of another subsystem with the main window as owner, or runs a short
// maintenance step. The main window runs them by operation name; three of
// them also serve the CAD side (801, 802, 803).
//
// Dialogs of subsystems that come later reach this table through
// registerLaterDialog: until a subsystem registers its class, opening it
// shows the notice that the step is not available.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mbox.h"
#include "common/tenderlink.h"
#include "common/value.h"

namespace tamo::tender {
class OZMASKE;
class KXPROJEKTANGABEN;
class LVTITEL;
class LV;
}

namespace tamo::app {

// ---- commands by name

using MainWindowCommand = std::function<bool()>;
// Runs the operation; false when it answered FALSE or is unknown.
bool runMainWindowCommand(const std::string& operation);
bool hasMainWindowCommand(const std::string& operation);
std::vector<std::string> mainWindowCommandNames();
// Puts a command in place of the table's own (empty: back to the table's).
void setMainWindowCommand(const std::string& operation, MainWindowCommand command);
// Registers LVGAEBINEVENT, LVBROWSEREVENT and LVBASELVEVENT as routines of the
// CAD link's service table.
void registerMainWindowCadRoutines();

// ---- dialogs of later subsystems

struct DialogOutcome {
    std::int16_t status = 2;  // _XSIRC: 0 OK, 2 cancelled, -1 not valid (not shown)
    std::map<std::string, Value> results;
};
using LaterDialog = std::function<DialogOutcome(WindowHandle owner, const std::vector<Value>& args)>;
// The outcome of a constructed window: -1 (not shown) when it found itself
// not valid, else shown modally: 0 after OK, 2 otherwise.
template <class D>
DialogOutcome showWindowOutcome(D& dlg) {
    DialogOutcome out;
    if (dlg._XSIRC == -1) {
        out.status = -1;
        return out;
    }
    dlg.SHOW();
    out.status = dlg.endCode() == 0 ? 0 : 2;
    return out;
}
void registerLaterDialog(const std::string& className, LaterDialog dialog);
void unregisterLaterDialog(const std::string& className);
// Shows the dialog; without its subsystem, NOTIMPLEMENTED(owner) and nothing.
std::optional<DialogOutcome> showLaterDialog(const std::string& className, WindowHandle owner,
                                             const std::vector<Value>& args = {});

// ---- base bill of quantities

// [LVLINK] BASE_LV of the current project's MVLT.INI (0 when none).
int LVLINKGETBASELV();
bool LVLINKSETBASELV(const std::string& revision, const std::string& description);
// [LVLINK] DBCAD_LV: the revision database-CAD imports write into (0 when none).
int LVLINKGETDBCADLV();

// Checks that the base bill of quantities can be worked on and makes it the
// current revision; otherwise the reason in a message and FALSE.
bool CHECKBASELV(bool skipPositionCheck = false);

// The objects the bill-of-quantities browser hands the position picker
// (properties of the main window).
struct BrowserObjects {
    std::shared_ptr<tender::KXPROJEKTANGABEN> OPA;
    std::shared_ptr<tender::OZMASKE> OOZMASKE;
    std::shared_ptr<tender::LVTITEL> OTITEL;
    std::shared_ptr<tender::LV> OLV;
};
BrowserObjects& browserObjects();

bool LVBASELVEVENT();
bool LVBROWSEREVENT();
bool OXLVEVENT(WindowHandle owner = 0, bool skipPositionCheck = true);
bool LVEXCELIMPORTEVENT();
bool HOMEPAGEEVENT();
bool SUPPORTEVENT();

}  // namespace tamo::app
