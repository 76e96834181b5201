#pragma once
// The building structure as the CAD service routines reach it: outlines the
// CAD side stores (729), room and zone outlines for display (728, 762) and
// reassignment (763), and outlines from picked boundary lines (730).
#include <string>

#include "cadlink/cadroutines.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::building {

class BuildingStructure : public cadlink::CadBuildingStructure {
public:
    std::string SEEKOB(const std::string& oz) override;
    std::string SEEKLITERALSOFT(const std::string& name) override;
    void SETREGION(const std::string& oz, const std::string& region) override;
    [[nodiscard]] bool SAVE2DB() override;
    bool writeRoomPolygons(bool rooms) override;
    bool writeRoomPolygonsRecomputed() override;
    void analysePickedLines() override;

private:
    // The whole tree for outlines stored by OZ or name.
    static classification::OYOBS* wholeTree();
    // The settings record of the current drawing; the missing-settings box when there is none.
    static bool drawingHasSettings();
};

// Installs the building structure for the CAD routines; uninstall only
// removes it when it is still the installed one.
void installBuildingStructure();
void uninstallBuildingStructure();

}  // namespace tamo::building
