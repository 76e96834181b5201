#pragma once
// What the room manager and the outline save, import and pick dialogs share:
// the drawing's settings, its building link and room-automatic switch, the
// building tree with its zone root, and the test whether an item is a room
// of the drawing's building or an area of the zones.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/laterdialog.h"
#include "classification/oyob.h"

namespace tamo::app {
class OYTREEVIEW;
}
namespace tamo::classification {
class OYOBS;
}
namespace tamo::app {
class _OXBASEDIALOG;
}
namespace tamo::objects {
class OXIOBJECTSETTINGS;
}

namespace tamo::building {

class RoomTree {
public:
    RoomTree();
    ~RoomTree();

    // Settings, building link, room-automatic switch, the drawing's part of
    // the building tree (with `whole` all buildings) and its zone items.
    // False (the settings lookup has told the user) when the drawing has no
    // settings record.
    bool open(app::_OXBASEDIALOG& dlg, bool whole = false);
    // Fills the view from the building link's item and opens that entry.
    void fill(app::OYTREEVIEW& tv, const classification::OYOBPTR& select = nullptr);
    classification::OYOBPTR itemOf(const app::OYTREEVIEW& tv) const;

    bool inBuilding(const std::string& oz) const;
    bool inZones(const std::string& oz) const;
    // Class ID of the level an item OZ falls on (0 when none).
    int classOf(const std::string& oz) const;
    // Class ID of the level a first child of the item would fall on.
    int childClassOf(const std::string& oz) const;
    bool isRoom(const classification::OYOB& item) const;
    bool isZone(const classification::OYOB& item) const;

    classification::OYOBS& tree() const { return *tree_; }
    // Replaces the tree by a copy of the project's table (after a cancelled explorer).
    void reload();
    // The tree as the document manager hands it out anew.
    void refetch(bool whole = false);
    // Opens the classification explorer on the tree at `start`, its change
    // notices cleared first; nothing when the explorer is not available.
    std::optional<app::DialogOutcome> explore(QWidget* owner, const classification::OYOBPTR& start);

    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings;
    std::string link;
    std::string zoneRoot;
    bool roomAuto = false;

private:
    classification::OYOBS* tree_ = nullptr;
    std::unique_ptr<classification::OYOBS> own_;
};

}  // namespace tamo::building
