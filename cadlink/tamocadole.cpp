/*
 * Turns calls arriving on the bus into calls on the CAD link and sees to it that a call is
 * answered once, even while a dialog holds it. registerServer wires the bus methods to handlers
 * that pass their reply, a preset answer and the work to serve. Running calls form the stack
 * serving_; modalBegins records in waiting_ which dialog holds the innermost one, and
 * controlGoesBack answers those calls before their handlers have returned. Property reads bypass
 * serve and end in propertyValue. A second object, set up by publishDefaults, gives access to the
 * defaults store through the same serve.
 */
#include "cadlink/tamocadole.h"

#include "app/values/oydefaults.h"
#include "platform/automation/mvltole.h"

#include <fmt/format.h>

#include <charconv>
#include <map>

namespace tamo::cadlink {

using automation::ReplyHandle;
using automation::Value;
using automation::Values;

TAMOCADOLE::TAMOCADOLE(std::string mainIniName, std::string networkMode)
    : TAMOCADCOM(std::move(mainIniName), std::move(networkMode)) {}

// The handlers capture this and use serving_ and waiting_, which are destroyed before server_
// because they are declared after it. The servers therefore have to go here, while the object is
// still whole.
TAMOCADOLE::~TAMOCADOLE() { unregisterServer(); }

// Needs both the published object and the bus name. The defaults object does not count: it may
// have failed to publish while this still answers true.
bool TAMOCADOLE::serving() const { return server_ && server_->published() && named_; }

// The result passed in is the answer that goes out when the work does not replace it, which
// includes work that throws. Work may open a dialog whose event loop delivers further calls, so
// serve can be entered again before it returns; each inner call is pushed above the outer one and
// popped before the outer one goes on.
void TAMOCADOLE::serve(const ReplyHandle& reply, Values result, const std::function<void(Values&)>& work) {
    serving_.push_back(Serving{reply, result});
    try {
        work(serving_.back().result);
    } catch (const std::exception& e) {
        // No error crosses to the CAD side: report it and give control back.
        reportError(e);
        // After a failed service the InProcess property has to answer false again, and no CAD
        // dialog may count as open.
        _XLOLEINPROCESS = false;
        _XLCADDIALOGOPEN = false;
        NOTIFYCAD();
    }
    // Copied because the pop destroys the entry. The call leaves the stack before its answer is
    // sent, so the top is again the call that was running before it.
    Serving done = serving_.back();
    serving_.pop_back();
    // A dialog that gave control back has already answered through controlGoesBack; the check
    // keeps a second answer from going out.
    if (!done.reply->sent()) done.reply->send(done.result);
    // Drops what was recorded for the call just answered, in case its dialog never reported back.
    // Copies of a reply handle share the sent state, which is how the entry in waiting_ shows it.
    // Outer calls still held by their dialogs stay.
    std::erase_if(waiting_, [](const auto& w) { return w.second.reply->sent(); });
}

// Ties the dialog to the innermost running call. If call A opens dialog 1 and, during its event
// loop, call B opens dialog 2, waiting_ holds (1, A) and (2, B). The entry copies the result as it
// stands now, so an answer sent by controlGoesBack is normally the preset one. A dialog opened
// with no call running has nobody to answer and is not recorded.
void TAMOCADOLE::modalBegins(_OXBASEDIALOG* dlg) {
    if (!serving_.empty()) waiting_.emplace_back(dlg, serving_.back());
}

void TAMOCADOLE::controlGoesBack(_OXBASEDIALOG* dlg) {
    // Answer the calls this dialog held, even when their handlers are still
    // further down the stack below a later call's dialog.
    for (auto& w : waiting_)
        if (w.first == dlg && !w.second.reply->sent()) w.second.reply->send(w.second.result);
    // The pointer serves only for comparison and must not outlive the dialog's use here, or a
    // later dialog at the same address would match.
    std::erase_if(waiting_, [dlg](const auto& w) { return w.first == dlg; });
}

// Looks the name up in the table first, then asks the fallback, and otherwise gives an empty
// value. Names match by exact case.
Value TAMOCADOLE::propertyValue(const std::string& name) {
    using S = std::function<Value(TAMOCADOLE&)>;
    // These helpers wrap a getter by its return type. The spelled-out pointer type also picks the
    // reading overload where a setter has the same name, as with CVARIVO.
    auto str = [](std::string (OYSETUP::*f)() const) { return S([f](TAMOCADOLE& a) { return Value{(a.*f)()}; }); };
    auto cstr = [](const std::string& (OYSETUP::*f)() const) {
        return S([f](TAMOCADOLE& a) { return Value{(a.*f)()}; });
    };
    // The 16-bit settings are widened to 32 bits, the integer type the bus methods here use.
    auto num = [](std::int16_t (OYSETUP::*f)() const) {
        return S([f](TAMOCADOLE& a) { return Value{static_cast<std::int32_t>((a.*f)())}; });
    };
    auto logic = [](bool (OYSETUP::*f)() const) { return S([f](TAMOCADOLE& a) { return Value{(a.*f)()}; }); };
    auto constant = [](std::int32_t v) { return S([v](TAMOCADOLE&) { return Value{v}; }); };
    // Built once, on the first call. The entries take the object as a parameter instead of
    // capturing it, so the table holds no pointer to the object that happened to build it, and
    // each read fetches the current setting.
    static const std::map<std::string, S> table = {
        {"CADService", constant(CADSERVICE())},
        {"kTRUE", constant(KTRUE())},
        {"kFALSE", constant(KFALSE())},
        {"CADReCall", S([](TAMOCADOLE& a) { return Value{static_cast<std::int32_t>(a.CADRECALL())}; })},
        {"InProcess", S([](TAMOCADOLE& a) { return Value{a._XLOLEINPROCESS}; })},
        {"kRunningONFCAD", constant(KRUNNINGONFCAD)},
        {"kRunningONACAD", constant(KRUNNINGONACAD)},
        {"kAutoCADR14", constant(KAUTOCADR14)},
        {"kAutoCADR2K", constant(KAUTOCADR2K)},
        {"cINIFile", str(&OYSETUP::CINIFILE)},
        {"cCAEFCADCommand", str(&OYSETUP::CCAEFCADCOMMAND)},
        {"cVARIVO", cstr(&OYSETUP::CVARIVO)},
        {"cBIN", cstr(&OYSETUP::CBIN)},
        {"cData", cstr(&OYSETUP::CDATA)},
        {"cProjects", cstr(&OYSETUP::CPROJECTS)},
        {"cEnv", cstr(&OYSETUP::CENV)},
        {"c3P", str(&OYSETUP::C3P)},
        {"c1P", str(&OYSETUP::C1P)},
        {"cCADPathPrefix", str(&OYSETUP::CCADPATHPREFIX)},
        {"cIN_SLD", str(&OYSETUP::CIN_SLD)},
        {"cApplicationName", cstr(&OYSETUP::CAPPLICATIONNAME)},
        {"cBuildInfo", cstr(&OYSETUP::CBUILDINFO)},
        {"cCADExtension", str(&OYSETUP::CCADEXTENSION)},
        {"cSLDExtension", str(&OYSETUP::CSLDEXTENSION)},
        {"siCADSystem", num(&OYSETUP::SICADSYSTEM)},
        {"siACADVer", num(&OYSETUP::SIACADVER)},
        {"cDAT", str(&OYSETUP::CDAT)},
        {"cMNU", str(&OYSETUP::CMNU)},
        {"cLSP", str(&OYSETUP::CLSP)},
        {"cZUVSYM", str(&OYSETUP::CZUVSYM)},
        {"cCADCommand", str(&OYSETUP::CCADCOMMAND)},
        {"cARXName", str(&OYSETUP::CARXNAME)},
        {"siStartupDelay", num(&OYSETUP::SISTARTUPDELAY)},
        {"cTB", str(&OYSETUP::CTB)},
        {"cHelpFile", str(&OYSETUP::CHELPFILE)},
        {"cDLG", str(&OYSETUP::CDLG)},
        {"cMNUName", str(&OYSETUP::CMNUNAME)},
        {"cBIN25", str(&OYSETUP::CBIN25)},
        {"lDBPath", logic(&OYSETUP::LDBPATH)},
        {"cMNUExtension", str(&OYSETUP::CMNUEXTENSION)},
        {"cTemp", str(&OYSETUP::CTEMP)},
        {"cACADCommand", cstr(&OYSETUP::CACADCOMMAND)},
        {"cFCAD_DLL_KX", str(&OYSETUP::CFCAD_DLL_KX)},
        {"cFCAD_MNU", str(&OYSETUP::CFCAD_MNU)},
        {"cOldINIFile", str(&OYSETUP::COLDINIFILE)},
        {"cRES", str(&OYSETUP::CRES)},
        {"lErrHandlerOff", logic(&OYSETUP::LERRHANDLEROFF)},
        {"lDebugMsg", logic(&OYSETUP::LDEBUGMSG)},
        {"lLT", logic(&OYSETUP::LLT)},
        {"siDecimals", num(&OYSETUP::SIDECIMALS)},
        {"cUserINIFile", str(&OYSETUP::CUSERINIFILE)},
        {"cProjectName", str(&OYSETUP::CPROJECTNAME)},
        {"cSOFT2", str(&OYSETUP::CSOFT2)},
        {"cProto", str(&OYSETUP::CPROTO)},
        {"cProf", str(&OYSETUP::CPROF)},
        {"cIN", str(&OYSETUP::CIN)},
        {"cILib", str(&OYSETUP::CILIB)},
    };
    auto it = table.find(name);
    if (it != table.end()) return it->second(*this);
    if (fallback_) return fallback_(name);
    return Value{};
}

bool TAMOCADOLE::registerServer(automation::Bus bus) {
    namespace m = automation::mvltole;
    // Must come before setBus: it releases the name through bus(), which has to be the old
    // connection still.
    unregisterServer();
    setBus(bus);
    server_ = std::make_unique<automation::Server>(bus, m::kPath, m::kInterface, m::introspection());
    auto& s = *server_;
    const Value vfalse{false}, vtrue{true};
    // The caller gets false whatever OXOLESERVICE returns. The arguments are read inside the work,
    // so a value of the wrong type throws where serve catches it.
    s.addMethod("oxOLEService", {"ii"}, [this, vfalse](const Values& a, const ReplyHandle& r) {
        serve(r, {vfalse}, [&](Values&) { OXOLESERVICE(std::get<std::int32_t>(a[0]), std::get<std::int32_t>(a[1])); });
    });
    s.addMethod("IPCDispatch", {"i"}, [this, vtrue](const Values& a, const ReplyHandle& r) {
        serve(r, {vtrue}, [&](Values&) { IPCDISPATCH(std::get<std::int32_t>(a[0])); });
    });
    // Here the work replaces the preset answer with the real one; false remains only if OPENDWG
    // throws.
    s.addMethod("OpenDWG", {"s"}, [this](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{drawing().OPENDWG(std::get<std::string>(a[0]))}}; });
    });
    s.addMethod("CloseDWG", {"s"}, [this](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{true}}, [&](Values&) { drawing().CLOSEDWG(std::get<std::string>(a[0])); });
    });
    // An empty result list means a reply without any value.
    s.addMethod("CloseDWGS", {"s"}, [this](const Values& a, const ReplyHandle& r) {
        serve(r, {}, [&](Values&) { drawing().CLOSEDWGS(std::get<std::string>(a[0])); });
    });
    s.addMethod("RenameDWG", {"ss"}, [this](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{true}},
              [&](Values&) { drawing().RENAMEDWG(std::get<std::string>(a[0]), std::get<std::string>(a[1])); });
    });
    s.addMethod("SaveDWG", {""}, [this](const Values&, const ReplyHandle& r) {
        serve(r, {Value{true}}, [&](Values&) { drawing().SAVEDWG(); });
    });
    s.addMethod("SaveObjects", {""}, [this](const Values&, const ReplyHandle& r) {
        serve(r, {Value{true}}, [&](Values&) { drawing().SAVEOBJECTS(); });
    });
    s.addMethod("SyncProject", {""}, [this](const Values&, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{drawing().SYNCPROJECT()}}; });
    });
    s.addMethod("SwitchProject", {""}, [this](const Values&, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{drawing().SWITCHPROJECT()}}; });
    });
    // Both arguments are optional and without effect.
    s.addMethod("NotifyCAD", {"", "b", "bb"}, [this](const Values&, const ReplyHandle& r) {
        serve(r, {Value{true}}, [&](Values&) { NOTIFYCAD(); });
    });
    s.addMethod("RescueCADSystem", {""}, [this](const Values&, const ReplyHandle& r) {
        serve(r, {Value{true}}, [&](Values&) { RESCUECADSYSTEM(); });
    });
    // The assignable settings and the settings object's methods.
    auto text = [](const Values& a, std::size_t i) { return automation::toText(a[i]); };
    s.addMethod("SetsiCADSystem", {"i"}, [this](const Values& a, const ReplyHandle& r) {
        serve(r, {}, [&](Values&) { SICADSYSTEM(static_cast<std::int16_t>(automation::toInt(a[0]))); });
    });
    s.addMethod("SetcVARIVO", {"s"}, [this, text](const Values& a, const ReplyHandle& r) {
        serve(r, {}, [&](Values&) { CVARIVO(text(a, 0)); });
    });
    s.addMethod("SetcBuildInfo", {"s"}, [this, text](const Values& a, const ReplyHandle& r) {
        serve(r, {}, [&](Values&) { CBUILDINFO(text(a, 0)); });
    });
    s.addMethod("SetlDBPath", {"b"}, [this](const Values& a, const ReplyHandle& r) {
        serve(r, {}, [&](Values&) { LDBPATH(automation::toInt(a[0]) != 0); });
    });
    s.addMethod("SetcApplicationName", {"s"}, [this, text](const Values& a, const ReplyHandle& r) {
        serve(r, {}, [&](Values&) { CAPPLICATIONNAME(text(a, 0)); });
    });
    s.addMethod("PostInit", {""},
                [this](const Values&, const ReplyHandle& r) { serve(r, {}, [&](Values&) { POSTINIT(); }); });
    s.addMethod("Round", {"s"}, [this, text](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{std::string()}}, [&](Values& out) {
            const std::string in = text(a, 0);
            double v = 0;
            // The whole text must be a number with a decimal point, whatever the locale: "2.5" is
            // rounded, while "2,5" stops at the comma and "1e999" is out of range, so both get the
            // empty answer.
            const auto [end, ec] = std::from_chars(in.data(), in.data() + in.size(), v);
            // Not a number: an empty answer.
            if (ec == std::errc() && end == in.data() + in.size()) out = {Value{fmt::format("{}", ROUND(v))}};
        });
    });
    s.addMethod("PFTestReset", {""}, [this](const Values&, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{PFTESTRESET()}}; });
    });
    s.addMethod("PFTestStart", {"s", "sb"}, [this, text](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) {
            // The second argument may be missing and then counts as false; the size is tested
            // before a[1] is read.
            out = {Value{PFTESTSTART(text(a, 0), a.size() > 1 && automation::toInt(a[1]) != 0)}};
        });
    });
    s.addMethod("PfTestStop", {"s"}, [this, text](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{PFTESTSTOP(text(a, 0))}}; });
    });
    s.addMethod("PFTestOut", {""}, [this](const Values&, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{PFTESTOUT()}}; });
    });
    s.addMethod("Setup", {""},
                [this](const Values&, const ReplyHandle& r) { serve(r, {}, [&](Values&) { SETUP(); }); });
    for (const auto& p : m::properties()) {
        // The getter outlives this loop, so it keeps its own copies of name and type.
        const std::string name = p.name;
        const std::string type = p.type;
        s.addProperty(name, type, [this, name, type]() {
            Value v = propertyValue(name);
            // The answer must have the declared type. A value of another type is converted: a
            // fallback's number 2 for a "b" property becomes true, and an unknown name's empty
            // value becomes one of the declared type. Types other than "s" and "b" are answered as
            // 32-bit integers.
            if (automation::signatureOf(v) == type) return v;
            if (type == "s") return Value{automation::toText(v)};
            if (type == "b") return Value{automation::toInt(v) != 0};
            return Value{static_cast<std::int32_t>(automation::toInt(v))};
        });
    }
    if (!s.publish()) {
        server_.reset();
        return false;
    }
    publishDefaults(bus);
    // The name is taken last, so a program that waits for it finds the methods and properties
    // already in place.
    named_ = bus.requestName(m::kService);
    if (!named_) server_.reset();
    return named_;
}

void TAMOCADOLE::publishDefaults(automation::Bus bus) {
    namespace m = automation::mvltole;
    defaultsServer_ = std::make_unique<automation::Server>(bus, m::kDefaultsPath, m::kDefaultsInterface,
                                                           m::defaultsIntrospection());
    auto& s = *defaultsServer_;
    // The store of the moment: a project change may replace it.
    auto store = [this]() -> app::OYDEFAULTS& {
        // Thrown inside the work of serve, so the caller gets the preset answer and the CAD side
        // gets control back.
        if (!_XODEFAULTS) throw std::runtime_error("no defaults store");
        return *_XODEFAULTS;
    };
    auto text = [](const Values& a, std::size_t i) { return automation::toText(a[i]); };
    // Registers a method without arguments that answers one text of the store. The handler copies
    // store and get because it lives on after this function has returned.
    auto textMember = [&](const char* name, std::function<std::string(app::OYDEFAULTS&)> get) {
        s.addMethod(name, {""}, [this, store, get](const Values&, const ReplyHandle& r) {
            serve(r, {Value{std::string()}}, [&](Values& out) { out = {Value{get(store())}}; });
        });
    };
    s.addMethod("SeekDefault", {"s"}, [this, store, text](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{std::int32_t{0}}},
              [&](Values& out) { out = {Value{static_cast<std::int32_t>(store().SEEKDEFAULT(text(a, 0)))}}; });
    });
    s.addMethod("GetDefault", {"ss"}, [this, store, text](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{std::string()}}, [&](Values& out) {
            const tamo::Value v = store().GETDEFAULT(text(a, 0), tamo::Value(text(a, 1)));
            // The method answers text only, so a stored number is written out: 3.5 becomes "3.5".
            // tamo::Value is the store's own type, while plain Value is the one for the bus.
            out = {Value{v.isText() ? v.text() : v.isNumber() ? fmt::format("{}", v.number()) : v.textOr()}};
        });
    });
    s.addMethod("SetDefault", {"ss"}, [this, store, text](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{false}},
              [&](Values& out) { out = {Value{store().SETDEFAULT(text(a, 0), tamo::Value(text(a, 1)))}}; });
    });
    s.addMethod("MakePersistent", {""}, [this, store](const Values&, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{store().MAKEPERSISTENT()}}; });
    });
    s.addMethod("LoadFromFile", {""}, [this, store](const Values&, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{store().LOADFROMFILE()}}; });
    });
    s.addMethod("TPXSet", {"s"}, [this, store, text](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{false}}, [&](Values& out) { out = {Value{store().TPXSET(text(a, 0))}}; });
    });
    textMember("TPXGetILIB_DB", [](app::OYDEFAULTS& d) { return d.TPXGETILIB_DB(); });
    textMember("TPXGetILIB_ILIB", [](app::OYDEFAULTS& d) { return d.TPXGETILIB_ILIB(); });
    textMember("TPXGetV_DB", [](app::OYDEFAULTS& d) { return d.TPXGETV_DB(); });
    textMember("TPXGetV_1P", [](app::OYDEFAULTS& d) { return d.TPXGETV_1P(); });
    textMember("TPXGetV_3P", [](app::OYDEFAULTS& d) { return d.TPXGETV_3P(); });
    textMember("TPXGet_EIB", [](app::OYDEFAULTS& d) { return d.TPXGET_EIB(); });
    textMember("TPXGet_CABLE", [](app::OYDEFAULTS& d) { return d.TPXGET_CABLE(); });
    s.addMethod("GetVersionString", {"s"}, [this, text](const Values& a, const ReplyHandle& r) {
        serve(r, {Value{std::string()}},
              [&](Values& out) { out = {Value{app::OYDEFAULTS::GETVERSIONSTRING(text(a, 0))}}; });
    });
    // This and GetVersionString are static calls and work without a defaults store.
    s.addMethod("SetVersion", {"ss"}, [this, text](const Values& a, const ReplyHandle& r) {
        serve(r, {}, [&](Values&) { app::OYDEFAULTS::SETVERSION(text(a, 0), text(a, 1)); });
    });
    // A failure here costs only the defaults object; registerServer goes on and still takes the
    // name.
    if (!s.publish()) defaultsServer_.reset();
}

// May be called repeatedly and without a registration. The name goes first, so that callers stop
// finding the service before its objects disappear.
void TAMOCADOLE::unregisterServer() {
    if (named_) bus().releaseName(automation::mvltole::kService);
    named_ = false;
    defaultsServer_.reset();
    server_.reset();
}

}  // namespace tamo::cadlink
