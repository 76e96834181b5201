/*
 * Holds the tables of methods and properties that describe the automation server, turns them into
 * introspection XML, and sends client calls to it over the bus. The tables feed the XML functions,
 * so a changed row changes the served description as well. The client does not consult them: its
 * named methods repeat names and argument types by hand, and both places must change together. All
 * client calls share one bus and service name and differ only in object path, interface and
 * member.
 */
#include "platform/automation/mvltole.h"

namespace tamo::automation::mvltole {

// The table is built on the first call, and the returned reference stays valid from then on. A row
// gives the name, the inputs in call order and the result type, with "" for none. RenameDWG, for
// example, takes two strings (signature "ss") and answers a boolean.
const std::vector<MethodSpec>& methods() {
    static const std::vector<MethodSpec> m = {
        {"oxOLEService", {{"picadwindow", "i"}, {"psiservice", "i"}}, "b"},
        {"IPCDispatch", {{"psiservice", "i"}}, "b"},
        {"OpenDWG", {{"pcdwg", "s"}}, "b"},
        {"CloseDWG", {{"pcdwg", "s"}}, "b"},
        {"CloseDWGS", {{"pccurdwg", "s"}}, ""},
        {"RenameDWG", {{"pcdwgold", "s"}, {"pcdwgnew", "s"}}, "b"},
        {"SaveDWG", {}, "b"},
        {"SaveObjects", {}, "b"},
        {"SyncProject", {}, "b"},
        {"SwitchProject", {}, "b"},
        {"NotifyCAD", {{"plcall", "b"}, {"plnodde", "b"}}, "b"},
        {"RescueCADSystem", {}, "b"},
        // The settings object's assignable settings and methods. Numbers
        // that are not whole travel as decimal text (the bus layer carries
        // b, i, u and s).
        {"SetsiCADSystem", {{"psivalue", "i"}}, ""},
        {"SetcVARIVO", {{"pcvalue", "s"}}, ""},
        {"SetcBuildInfo", {{"pcvalue", "s"}}, ""},
        {"SetlDBPath", {{"plvalue", "b"}}, ""},
        {"SetcApplicationName", {{"pcvalue", "s"}}, ""},
        {"PostInit", {}, ""},
        {"Round", {{"puvalue", "s"}}, "s"},
        {"PFTestReset", {}, "b"},
        {"PFTestStart", {{"pctoken", "s"}, {"plsum", "b"}}, "b"},
        {"PfTestStop", {{"pctoken", "s"}}, "b"},
        {"PFTestOut", {}, "b"},
        {"Setup", {}, ""},
    };
    return m;
}

// Kept apart from methods() because the defaults store has its own object path and interface. The
// inputs stand in call order here too: SetDefault takes the tag first, then the value.
const std::vector<MethodSpec>& defaultsMethods() {
    // Values travel as text: a text default is stored as text.
    static const std::vector<MethodSpec> m = {
        {"SeekDefault", {{"pctag", "s"}}, "i"},
        {"GetDefault", {{"pctag", "s"}, {"pudefault", "s"}}, "s"},
        {"SetDefault", {{"pctag", "s"}, {"puvalue", "s"}}, "b"},
        {"MakePersistent", {}, "b"},
        {"LoadFromFile", {}, "b"},
        {"TPXSet", {{"pcprojectdir", "s"}}, "b"},
        {"TPXGetILIB_DB", {}, "s"},
        {"TPXGetILIB_ILIB", {}, "s"},
        {"TPXGetV_DB", {}, "s"},
        {"TPXGetV_1P", {}, "s"},
        {"TPXGetV_3P", {}, "s"},
        {"TPXGet_EIB", {}, "s"},
        {"TPXGet_CABLE", {}, "s"},
        {"GetVersionString", {{"pcprojectdir", "s"}}, "s"},
        {"SetVersion", {{"pcprojectdir", "s"}, {"pcversion", "s"}}, ""},
    };
    return m;
}

// A row is a name and one D-Bus type code: "s" text, "i" a 32-bit integer, "b" a boolean.
// introspection() writes the rows in this order and marks each one as readable only.
const std::vector<PropertySpec>& properties() {
    static const std::vector<PropertySpec> p = {
        {"CADService", "i"},
        {"kTRUE", "i"},
        {"kFALSE", "i"},
        {"CADReCall", "i"},
        {"InProcess", "b"},
        {"kRunningONFCAD", "i"},
        {"kRunningONACAD", "i"},
        {"cINIFile", "s"},
        {"cCAEFCADCommand", "s"},
        {"cVARIVO", "s"},
        {"cBIN", "s"},
        {"cData", "s"},
        {"cProjects", "s"},
        {"cEnv", "s"},
        {"c3P", "s"},
        {"c1P", "s"},
        {"cCADPathPrefix", "s"},
        {"cIN_SLD", "s"},
        {"cApplicationName", "s"},
        {"cBuildInfo", "s"},
        {"cCADExtension", "s"},
        {"cSLDExtension", "s"},
        {"siCADSystem", "i"},
        {"siACADVer", "i"},
        {"kAutoCADR14", "i"},
        {"kAutoCADR2K", "i"},
        {"cDAT", "s"},
        {"cMNU", "s"},
        {"cLSP", "s"},
        {"cZUVSYM", "s"},
        {"cCADCommand", "s"},
        {"cARXName", "s"},
        {"siStartupDelay", "i"},
        {"cTB", "s"},
        {"cHelpFile", "s"},
        {"cDLG", "s"},
        {"cMNUName", "s"},
        {"cBIN25", "s"},
        {"lDBPath", "b"},
        {"cMNUExtension", "s"},
        {"cTemp", "s"},
        {"cACADCommand", "s"},
        {"cFCAD_DLL_KX", "s"},
        {"cFCAD_MNU", "s"},
        {"cOldINIFile", "s"},
        {"cRES", "s"},
        {"lErrHandlerOff", "b"},
        {"lDebugMsg", "b"},
        {"lLT", "b"},
        {"siDecimals", "i"},
        {"cUserINIFile", "s"},
        {"cProjectName", "s"},
        {"cSOFT2", "s"},
        {"cProto", "s"},
        {"cProf", "s"},
        {"cIN", "s"},
        {"cILib", "s"},
    };
    return p;
}

namespace {
// Writes one method element per row, in table order. Names and types go into the XML unescaped, so
// a row must not contain characters such as & or a double quote.
std::string methodsXml(const std::vector<MethodSpec>& methods) {
    std::string x;
    for (const auto& m : methods) {
        // The short form needs both sides empty. PostInit has no inputs and no result and becomes
        // a single closed element; SaveDWG has no inputs either, but its "b" result sends it
        // through the long form. The test reads the first character of out, so a row without a
        // result needs "" and not a null pointer.
        if (m.in.empty() && !*m.out) {
            x += std::string("  <method name=\"") + m.name + "\"/>\n";
            continue;
        }
        x += std::string("  <method name=\"") + m.name + "\">\n";
        // D-Bus arguments are matched by position, so the order of the inputs in the row is what a
        // caller has to follow; the names only inform the reader.
        for (const auto& [n, t] : m.in)
            x += std::string("    <arg name=\"") + n + "\" type=\"" + t + "\" direction=\"in\"/>\n";
        // OpenDWG ends up with two arguments: pcdwg going in and result coming out, both inside
        // one method element.
        if (*m.out) x += std::string("    <arg name=\"result\" type=\"") + m.out + "\" direction=\"out\"/>\n";
        x += "  </method>\n";
    }
    return x;
}
}  // namespace

// Gives the interface element alone, without an enclosing node element. The store is described by
// methods only; its values are reached through GetDefault and SetDefault.
std::string defaultsIntrospection() {
    return std::string("<interface name=\"") + kDefaultsInterface + "\">\n" + methodsXml(defaultsMethods()) +
           "</interface>\n";
}

// Methods come first, then the properties, each in table order. Reordering a table therefore
// changes this text, which has to stay equal to the interface file.
std::string introspection() {
    std::string x = std::string("<interface name=\"") + kInterface + "\">\n" + methodsXml(methods());
    for (const auto& p : properties())
        x += std::string("  <property name=\"") + p.name + "\" type=\"" + p.type + "\" access=\"read\"/>\n";
    x += "</interface>\n";
    return x;
}

// Only stores the two values; no call goes out until one of the methods below is used.
Client::Client(Bus bus, std::string service) : bus_(std::move(bus)), service_(std::move(service)) {}

// The named methods below all go through here, which fixes the path and interface of the
// application object. Arguments are passed on in the order given.
Call Client::call(const char* method, const Values& args) {
    return callMethod(bus_, service_, kPath, kInterface, method, args);
}

// Two 32-bit integers, in the order of the table row: the window first, then the service.
Call Client::oxOLEService(std::int32_t cadWindow, std::int32_t service) {
    return call("oxOLEService", {Value{cadWindow}, Value{service}});
}
Call Client::IPCDispatch(std::int32_t service) { return call("IPCDispatch", {Value{service}}); }
Call Client::OpenDWG(const std::string& dwg) { return call("OpenDWG", {Value{dwg}}); }
Call Client::CloseDWG(const std::string& dwg) { return call("CloseDWG", {Value{dwg}}); }
Call Client::CloseDWGS(const std::string& curDwg) { return call("CloseDWGS", {Value{curDwg}}); }
// Both arguments are strings, so swapping them would still match the signature; the old name has
// to come first.
Call Client::RenameDWG(const std::string& oldDwg, const std::string& newDwg) {
    return call("RenameDWG", {Value{oldDwg}, Value{newDwg}});
}
Call Client::SaveDWG() { return call("SaveDWG", {}); }
Call Client::SaveObjects() { return call("SaveObjects", {}); }
Call Client::SyncProject() { return call("SyncProject", {}); }
Call Client::SwitchProject() { return call("SwitchProject", {}); }
// The two booleans follow the order of the row, plcall before plnodde.
Call Client::NotifyCAD(bool c, bool noDde) { return call("NotifyCAD", {Value{c}, Value{noDde}}); }
Call Client::RescueCADSystem() { return call("RescueCADSystem", {}); }
// The name is not compared with properties() here, so an unknown one is noticed only after the
// request has been sent.
Call Client::property(const std::string& name) { return getProperty(bus_, service_, kPath, kInterface, name); }
// Same target as call(), but for names known only at run time. Neither the name nor the argument
// types are checked against methods() before sending.
Call Client::method(const std::string& name, const Values& args) {
    return callMethod(bus_, service_, kPath, kInterface, name, args);
}
// Goes to the same service as the other calls but to the store's own path and interface. Sent to
// the application object's interface, a name such as GetDefault would not be among its methods.
Call Client::defaults(const std::string& name, const Values& args) {
    return callMethod(bus_, service_, kDefaultsPath, kDefaultsInterface, name, args);
}

}  // namespace tamo::automation::mvltole
