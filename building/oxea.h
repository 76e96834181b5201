#pragma once
// The load map ("Energiebilanz"): rates the rooms or zones of the current
// drawing by the installed load of their objects, or by that load per area,
// into colour classes; writes "OXEA.DAT" for the CAD side.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamo::gui {
class ComboBox;
}
namespace tamo::app {
class OYINIFILE;
}
namespace tamo::objects {
class OXIOBJECT;
class SymbolLibrary;
}  // namespace tamo::objects
namespace tamo::classification {
class OYOBS;
}

namespace tamo::building {

class OXEA {
public:
    // CAD colour code first, spreadsheet colour code second.
    using CodePair = std::pair<std::string, std::string>;
    struct ColorEntry {
        std::string descr;
        CodePair codes;
    };
    struct Level {
        double threshold = 0;
        CodePair codes;
    };
    struct RoomSum {
        std::string key;
        double load = 0;
    };
    struct Device {
        std::string handle;
        double load = 0;
    };

    OXEA();
    ~OXEA();

    std::unique_ptr<app::OYINIFILE> _XOEAINI;
    std::vector<ColorEntry> _XACOLORLIST;
    std::vector<RoomSum> _XAROOMSUMS;
    objects::SymbolLibrary* _XOSYMLIB = nullptr;
    std::vector<Level> _XALEVELS;
    std::vector<Device> _XADEVICELIST;
    bool _XLLUMONLY = false;
    bool _XLDEVICES = false;
    double _XFDEVICEMINLOAD = 0;
    std::string _XCDEVICECOLOR;
    bool _XLLOADPERAREA = false;
    classification::OYOBS* _XOSTRUCTURE = nullptr;
    bool _XLLEGEND = false;
    long _XIAREAPROP = 8;
    bool _XLZONEMODE = false;

    void INIT();
    void GETCFG();
    void COLORS2LB(gui::ComboBox& box, int itemNo) const;
    OXEA& RESETLEVELS();
    void ADDLEVEL(double threshold, const CodePair& codes);
    void SETAREAPROP(const std::string& areaKind);
    // One run over the current drawing. FALSE when the room outlines could
    // not be handed to the CAD side (no drawing settings, no open drawing).
    bool PROCESS();
    bool PROCESSSYM(objects::OXIOBJECT& object);
    // Writes the levels, rooms and devices to "OXEA.DAT"; FALSE when the
    // file could not be written.
    [[nodiscard]] bool SAVELEVELS();
    std::string GETCOLORCODEXLS(double value) const;

    // The level that holds the value (0-based), -1 without levels.
    int levelOf(double value) const;
    static std::string datFile();
};

}  // namespace tamo::building
