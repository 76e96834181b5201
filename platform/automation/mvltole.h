#pragma once
// The automation server "MVLT.OLE": its names on the bus, its members as the
// interface file MVLT.OLE.xml gives them, and the client proxy the CAD side
// calls it through.
#include "platform/automation/bus.h"

#include <string>
#include <vector>

namespace tamo::automation::mvltole {

inline constexpr const char* kService = "MVLT.OLE";
inline constexpr const char* kPath = "/tamoCADOLE";
inline constexpr const char* kInterface = "tamoCADOLELib.tamoCADOLE_";
// The defaults store of the application object, beside it.
inline constexpr const char* kDefaultsPath = "/tamoCADOLE/oyDefaults";
inline constexpr const char* kDefaultsInterface = "tamoCADOLELib.oyDefaults";

struct MethodSpec {
    const char* name;
    std::vector<std::pair<const char*, const char*>> in;  // name, type
    const char* out;                                      // "" for none
};
struct PropertySpec {
    const char* name;
    const char* type;
};

const std::vector<MethodSpec>& methods();
const std::vector<MethodSpec>& defaultsMethods();
// CAD-link properties first, then the settings object's.
const std::vector<PropertySpec>& properties();
// The <interface> element served for introspection; equal to the one in
// MVLT.OLE.xml.
std::string introspection();
std::string defaultsIntrospection();

// Client proxy. Every call goes out without a time-out; the answer comes when
// the program hands control back to the CAD side.
class Client {
public:
    explicit Client(Bus bus, std::string service = kService);

    Call oxOLEService(std::int32_t cadWindow, std::int32_t service);
    Call IPCDispatch(std::int32_t service);
    Call OpenDWG(const std::string& dwg);
    Call CloseDWG(const std::string& dwg);
    Call CloseDWGS(const std::string& curDwg);
    Call RenameDWG(const std::string& oldDwg, const std::string& newDwg);
    Call SaveDWG();
    Call SaveObjects();
    Call SyncProject();
    Call SwitchProject();
    Call NotifyCAD(bool call = true, bool noDde = true);
    Call RescueCADSystem();
    Call property(const std::string& name);
    // Any member by name: of the application object, of its defaults store.
    Call method(const std::string& name, const Values& args);
    Call defaults(const std::string& name, const Values& args);

    Bus& bus() { return bus_; }

private:
    Call call(const char* method, const Values& args);
    Bus bus_;
    std::string service_;
};

}  // namespace tamo::automation::mvltole
