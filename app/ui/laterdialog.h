#pragma once
// Dialogs of subsystems that sit higher or come later, opened by class name.
// A subsystem registers its dialog class here at start-up; until it does,
// opening the class shows the notice that the step is not available.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "common/value.h"

namespace tamo::app {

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

}  // namespace tamo::app
