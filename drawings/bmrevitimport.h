#pragma once
// The room exchange file ("*.BRX") written by the room export of the outside
// building-design program: its level and room lists, and the storey and room
// items (each room with its outline as region block) it adds below one
// building of the building structure.
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/mbox.h"
#include "classification/oyob.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::drawings {

// One closed outline of a room: point texts "x,y,z" in the program's length
// unit (metres, feet with US conventions), z always 0.
class BMREVITROOMBOUNDARY {
public:
    std::vector<std::string> _XAPOINTS;
};

class BMREVITROOM {
public:
    std::string _XCROOMNO;
    // The name without the room number's text.
    std::string _XCROOMNAME;
    std::string _XCLEVEL;
    std::vector<BMREVITROOMBOUNDARY> _XABOUNDARIES;
};

class BMREVITIMPORT {
public:
    // One line of the level part; the storey's item OZ once saved.
    struct Level {
        std::string name;
        bool used = false;
        std::string oz;
    };

    BMREVITIMPORT& INIT();
    // Fills both lists from the file (emptied first) and marks the used
    // levels. A file that cannot be read gives empty lists.
    BMREVITIMPORT& READFROMFILE(const std::string& path, bool ignoreWithoutGeometry);
    // Creates the storeys and rooms below the building item in the tree in
    // memory (not written) and sets _XOCURRENTOB; false, after the message
    // "Keine Import-Daten gefunden.", when no level is used.
    bool SAVE2OBS(app::WindowHandle owner, classification::OYOBS& tree, const classification::OYOB& building);
    // The angle brought into [-360, 360) by whole turns.
    static double NORMANGLE(double degrees);

    std::vector<Level> _XALEVELS;
    std::vector<BMREVITROOM> _XAROOMS;
    // The first storey item created by the last save.
    classification::OYOBPTR _XOCURRENTOB;
};

// The lines of a room's region block: the direction of the first edge in
// degrees (-180, 180], then the points; empty for 2 points or fewer.
std::vector<std::string> revitOutlineLines(const BMREVITROOMBOUNDARY& boundary);

}  // namespace tamo::drawings
