#pragma once
// The building structure's explorer as a user of the CAD side reaches it:
// the room manager the CAD side opens on a drawing, and its structure button.
#include <string>

#include "tests/program/harness.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::harness::buildingcase {

// The room manager's answers that open its explorer (on the item the manager
// stands on) and close the manager after it; `explorer` answers the explorer
// and the dialogs it opens.
inline std::string bmExplorerScript(const std::string& explorer) {
    return "dialog BMDIALOG\n  press PBSTRUCT\n  press PBCLOSE\n" + explorer;
}

// The CAD side opens the room manager (service 4) on a drawing, the demo's
// first unless named. False when the service gave no answer or did not end
// the call.
inline bool bmOpenRoomManager(Program& p, const cadsim::ProjectSync& drawing) {
    return p.cad().writeRequest("CALL_INITIAL", {}, drawing) && p.service(4) &&
           p.cad().readAnswer().status == "TERMINATE";
}
inline bool bmOpenRoomManager(Program& p) {
    return bmOpenRoomManager(p, cadsim::ProjectSync{p.layout().projects() + "/Demo", "in-0001", "IN"});
}

}  // namespace tamo::harness::buildingcase
