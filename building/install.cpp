#include "building/install.h"

#include "building/buildingstructure.h"
#include "building/firedetectordialog.h"
#include "building/oxeadialogs.h"
#include "building/roomoutlinedialogs.h"

namespace tamo::building {

void install() {
    // Rooms and zones: outlines, room polygons for the CAD side, boundary lines.
    installBuildingStructure();
    // Room takeover configuration (service 737) and load map (service 817).
    installRoomDialogs();
    // Room manager (service 4) and the room outline save, import and pick dialogs (705, 736, 732).
    installRoomManagerDialogs();
    // Fire-detector demand (service 25).
    installFireDetectorDialogs();
}

void uninstall() { uninstallBuildingStructure(); }

}  // namespace tamo::building
