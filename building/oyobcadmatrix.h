#pragma once
// The room (or zone) outlines of the building structure: which room holds a
// point, the display answer for the CAD side and the region file "OXGM.RP"
// from which the CAD side shows outlines and assigns objects to rooms.
#include <string>
#include <vector>

#include "classification/oyob.h"
#include "objects/oxi.h"

namespace tamo::classification {
class OYOBS;
}
namespace tamo::objects {
class ASHRAEUDAS;
}

namespace tamo::building {

class OYOBCADMATRIX : public objects::OXI {
public:
    // INIT: collects rooms (or zones) at once.
    explicit OYOBCADMATRIX(classification::OYOBS* tree = nullptr, const std::string& filter = {}, bool rooms = true);

    // Tree: the given one, else the document manager's building tree of the
    // current drawing. Rooms pass the filter, else the drawing's building
    // item (none without a settings record); zones always "ZONE_OZ".
    // Without reset the items are appended to the list.
    bool SETUPPOLYGONS(classification::OYOBS* tree = nullptr, const std::string& filter = {}, bool rooms = true,
                       bool reset = true);
    // The first listed item whose outline holds the point; none for a blank point.
    classification::OYOBPTR SEEKOBBYPOINT(const std::string& point) const;
    // The display answer to the CAD side ("JOB" with the outline, or "CANCEL"
    // without an item); TRUE after "JOB" was written.
    bool REGION2IPC(const classification::OYOBPTR& item) const;
    // Writes the region file (default: "OXGM.RP" in the exchange folder) and
    // answers the number of records, or -1 when the file cannot be written.
    // With a room attribute list the room areas are recomputed first and
    // `treeToSave` is saved afterwards, also when the file failed; -1 too
    // when that save fails.
    int SAVE2ASCIIFILE(const std::string& file = {}, bool shortcuts = false, objects::ASHRAEUDAS* list = nullptr,
                       classification::OYOBS* treeToSave = nullptr);

    // The items in collection order; each item's cargo holds its outline lines.
    std::vector<classification::OYOBPTR> _XAPOLYGONS;
    std::int16_t _XSIRC = 0;
};

// The outline lines an item's cargo holds (empty when it holds none).
std::vector<std::string> cargoLines(const classification::OYOB& item);

}  // namespace tamo::building
