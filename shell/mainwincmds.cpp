#include "shell/mainwincmds.h"
#include "cables/oxcm.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/dialogs/aboutdlg.h"
#include "app/dialogs/langdlg.h"
#include "app/dialogs/transdlg.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cables/oxcmlinks.h"
#include "cadlink/acadlink.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadcom.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/trace.h"
#include "data/cadpn.h"
#include "data/oyrltc.h"
#include "data/oyrltcdlg.h"
#include "data/reorg.h"
#include "data/stationid.h"
#include "data/weblinks.h"
#include "drawings/drawinglinks.h"
#include "exchange/lastpaths.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "symbols/oxclash.h"
#include "tender/lvlink.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/revisiontables.h"

namespace tamo::shell {

using tender::BrowserObjects;
using tender::browserObjects;
using tender::LVLINKGETBASELV;
using tender::LVLINKSETBASELV;

namespace {

constexpr unsigned kInfo = gui::MB_ICONINFORMATION | gui::MB_TASKMODAL;

std::map<std::string, MainWindowCommand>& overrides() {
    static std::map<std::string, MainWindowCommand> m;
    return m;
}

app::WindowHandle mainHandle() { return app::mainWindowHandle(); }
QWidget* mainWidget() { return app::ownWidgetOf(app::mainWindowHandle()); }

// "Shown when valid": a later dialog whose status is -1 was not shown.
bool showValid(const std::string& className, const std::vector<Value>& args = {}) {
    const auto outcome = app::showLaterDialog(className, mainHandle(), args);
    return outcome && outcome->status != -1;
}

// The base bill of quantities lies in the open project: without one the
// user hears that no project is open, not that the project lacks a base.
bool baseLvOfOpenProject(bool skipPositionCheck = false) {
    const std::string& project = app::currentProjectDirectory();
    if (project.empty() || project == app::kUndefinedProject) {
        app::MBOX(app::OYPARENTWINDOW(), "Es ist kein Projekt geöffnet.", "Info", kInfo);
        return false;
    }
    return tender::CHECKBASELV(skipPositionCheck);
}

// The help file of the program folder, whatever case its name comes in;
// empty when the installation holds none.
std::string helpFile(const std::string& folder) {
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(folder, ec))
        if (common::upperAscii(f.path().filename().string()) == "OXP4.CHM" && f.is_regular_file(ec))
            return f.path().string();
    return {};
}

// The plant-code and address managers need an ordering system in their
// settings file of the master data.
bool orderingSystemEvent(const char* settingsFile, const char* table) {
    const app::OYSETUP* app = app::appObject();
    classification::OYOSYSTEMS systems(fs::join(app ? app->CSOFT2() : std::string(), settingsFile).string());
    if (systems.IHOWMANY() == 0) {
        app::MBOX(mainHandle(), "Beschriftungs-Manager ist nicht konfiguriert.", "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return true;
    }
    // The first system's items from the table in the project folder.
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->owned = std::make_shared<classification::OYOBS>(app::projectFile(table), systems.GETOSYSTEMBYINDEX(1),
                                                             false);
    request->deliverNotices = true;
    app::showLaterDialog("OSYSTEMDIALOG", mainHandle(), {Value(request)});
    return true;
}

// The document manager's building tree in the explorer; the building manager
// also gets export, import, the building file type and the room and area editors.
bool buildingTreeEvent(bool buildingManager) {
    auto* docs = objects::docManager();
    classification::OYOBS* tree = docs ? docs->GETESOBS(true, mainWidget(), buildingManager) : nullptr;
    if (!tree) return false;
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->tree = tree;
    request->deliverNotices = true;
    if (buildingManager) {
        request->exportImport = true;
        request->buildingType = true;
        request->prepare = [](classification::OSYSTEMDIALOG& explorer) { objects::REGISTERBMUDADIALOGS(explorer); };
    }
    app::showLaterDialog("OSYSTEMDIALOG", mainHandle(), {Value(request)});
    return true;
}

// The document manager's check of the current project, before managers that work on it.
void checkCurrentProject() {
    if (auto* docs = objects::docManager()) docs->CHECKCP();
}

bool show(const std::string& className, const std::vector<Value>& args = {}) {
    app::showLaterDialog(className, mainHandle(), args);
    return true;
}

// The folder the clash report dialog starts in: the one chosen last time.
std::string clashReportFolder() { return exchange::OXNAVISGETLASTPATH(); }
void keepClashReportFolder(const std::string& folder) {
    // Only the folder the next report dialog starts in: the list opens without it.
    (void)exchange::OXNAVISSETLASTPATH(folder);
}

// The clash report of a clash-detection run, read and listed.
bool clashEvent() {
    constexpr std::uint32_t kClashPathMustExist = 2048;
    app::OXMFCOPENDIALOG dlg(mainHandle(), "*.TXT");
    dlg.SETFILTER({"*.TXT"}, {"NavisWorks Clash Result File"}, 1);
    dlg.SETSTYLE(kClashPathMustExist | app::kOfnHideReadOnly | app::kOfnNoChangeDir);
    dlg.INITIALDIRECTORY(clashReportFolder());
    if (!dlg.SHOW()) return true;
    const Value& chosen = dlg.FILENAME();
    const std::string file = chosen.isText() ? chosen.text() : std::string();
    if (common::trimSpaces(file).empty()) return true;
    keepClashReportFolder(std::filesystem::path(file).parent_path().string() + "/");
    auto clashes = std::make_shared<symbols::OXCLASHES>();
    clashes->READFROMFILE(file);
    return show("OXCLASHDIALOG", {Value(clashes)});
}

bool webLink(const std::string& tag) {
    data::OYWEB web;
    if (data::OYWEBURL* url = web.GETURLBYTAG(tag)) {
        url->FIRE(mainWidget());
        return true;
    }
    app::MBOX(mainHandle(), "URL nicht konfiguriert.", "Fehler", gui::MB_ICONSTOP | gui::MB_TASKMODAL);
    return true;
}

// Shows dialog class D over the main window; the command is done.
template <class D, class... A>
bool showOwned(A&&... args) {
    D dlg(mainWidget(), std::forward<A>(args)...);
    dlg.SHOW();
    return true;
}

// The network manager, when the network subsystem is up; otherwise a notice.
bool lanManagerEvent() {
    data::OYRLTC* rltc = data::programRltc();
    if (rltc && rltc->LINIT()) {
        data::LANMANDIALOG dlg(mainWidget());
        dlg.SHOW();
    } else {
        app::MBOX(mainHandle(), "RL/TC-Subsystem ist nicht aktiv.", "Info", kInfo);
    }
    return true;
}

// The drawing manager, from the server program's folder.
bool drawingManagerEvent() {
    // The server-program folder is the current one; basic mode in the
    // database-server edition; AutoCAD gets the focus after OK.
    const app::OYSETUP* app = app::appObject();
    std::error_code ec;
    if (app && !app->CBIN25().empty()) std::filesystem::current_path(app->CBIN25(), ec);
    std::vector<Value> args;
    if (app::dbServerEdition()) args = {Value(false), Value(true)};
    const auto outcome = app::showLaterDialog("DWGXMANDIALOG", mainHandle(), args);
    if (outcome && outcome->status == 0 && app && app->SICADSYSTEM() == app::OYSETUP::KRUNNINGONACAD)
        cadlink::cadHostLink().FOCUSACAD();
    return true;
}

// Repairs the drawing list and says so.
bool drawingListReorgEvent() {
    // The notice only after the list was opened and repaired; a list
    // that cannot be opened has said so through its open prompts.
    if (drawings::reorganiseDrawingList())
        app::MBOX(mainHandle(), "Zeichnungs-Datenbank reorganisiert.", "Info", kInfo);
    return true;
}

// The explorer of the riser tree's links.
bool riserLinksEvent() {
    // The explorer edits the riser tree (_XOOBS of the client) through the client's
    // call-backs; a client with status -1 has no tree to edit.
    auto links = std::make_shared<cables::OXCMLINKS>();
    return show("OSYSTEMDIALOG", {Value(links), Value(), Value("MODECMLINKDIALOG"), Value("CHECKCMLINKDIALOG"),
                                  Value("EXTRACMLINKDIALOG")});
}

// The GAEB import into the base bill of quantities of the open project.
bool gaebImportEvent() {
    // The GAEB import is opened without owner.
    if (!baseLvOfOpenProject(true)) return false;
    app::showLaterDialog("KXGAEBINDIALOG", 0, {Value(true)});
    return true;
}

// The help file in the desktop's viewer.
bool helpEvent() {
    // The desktop opens the help file with the viewer it has for it;
    // an installation without one hears so instead of nothing.
    const app::OYSETUP* app = app::appObject();
    const std::string file = helpFile(app ? app->CBIN25() : std::string());
    if (file.empty()) {
        app::MBOX(mainHandle(),
                  app::_T("Für tamoCAD ist keine Hilfe installiert.", "MBOX") + "\r\n" +
                      fs::join(app ? app->CBIN25() : std::string(), "OXP4.CHM").string(),
                  app::_T("Info", "MBOX"), kInfo, true);
        return false;
    }
    process::Process opener;
    opener.start("xdg-open", {file});
    return true;
}

// The cable engine's structure in the explorer.
bool cableStructureEvent() {
    // The explorer works on the cable engine's structure; without an engine there is nothing to show.
    auto engine = cables::OXCM::INIT();
    if (engine->_XSIRC == -1) return false;
    // Without a structure of its own the engine gets the project's cabling systems.
    if (!engine->_XOOBS()) {
        const app::OYSETUP* app = app::appObject();
        classification::OYOSYSTEMS systems(fs::join(app ? app->CSOFT2() : std::string(), "OXCM.INI").string());
        if (auto system = systems.GETOSYSTEMBYINDEX(1))
            engine->_XOOBS(std::make_shared<classification::OYOBS>(app::projectFile("CMSTRUCT.DBF"), system));
    }
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->owned = engine->_XOOBS();
    request->deliverNotices = true;
    // The cable table follows the structure: a line deleted or
    // renumbered takes its cables along.
    if (request->owned) request->owned->ADDNOTIFICATIONCLIENT(engine);
    show("OSYSTEMDIALOG", {Value(request)});
    // The structure holds the engine as its client: the engine lets go of it.
    engine->_XOOBS(nullptr);
    engine->DESTROY();
    return true;
}

// The table's own commands.
const std::map<std::string, MainWindowCommand>& builtIn() {
    static const std::map<std::string, MainWindowCommand> table = [] {
        std::map<std::string, MainWindowCommand> t;
        t["PROJEKTWAHLEVENT"] = [] {
            data::CHOOSECADPROJECT(mainWidget());
            return true;
        };
        t["PROJEKTANGABENEVENT"] = [] { return show("KXSETDIALOG", {Value(false), Value("NOKXSTUFF")}); };
        t["OYLANGEVENT"] = [] { return showOwned<app::OYLANGDIALOG>(); };
        t["CFGMANEVENT"] = [] { return show("CONFIGMANDIALOG"); };
        t["RLTCSTATIONIDEVENT"] = [] { return showOwned<data::STATIONIDEDITDIALOG>(); };
        t["RLTCLANMANEVENT"] = [] { return lanManagerEvent(); };
        t["REORGPROJECTEVENT"] = [] { return showOwned<data::DBREORGDIALOG>(false, "PROJEKT"); };
        t["REORGSOFT2EVENT"] = [] { return showOwned<data::DBREORGDIALOG>(false, "STAMM"); };
        t["IMPORTEVENT"] = [] { return show("TPXINDIALOG"); };
        t["EXPORTEVENT"] = [] { return show("TPXOUTDIALOG"); };
        t["DWGMANEVENT"] = [] { return drawingManagerEvent(); };
        t["DWGMANREORGEVENT"] = [] { return drawingListReorgEvent(); };
        t["CLASHEVENT"] = [] { return clashEvent(); };
        t["OB3EVENT"] = [] { return buildingTreeEvent(true); };
        t["KABELSTAMMEVENT"] = [] { return show("KMSETTINGSDIALOG", {Value(false), Value(false), Value(true)}); };
        t["VAEVENT"] = [] { return show("KMSETTINGSDIALOG", {Value(false), Value(true), Value(true)}); };
        t["CMLINKSEVENT"] = [] { return riserLinksEvent(); };
        t["SYMMANEVENT"] = [] { return show("SYMMANDIALOG"); };
        t["AOKEVENT"] = [] { return orderingSystemEvent("OXAOK.INI", "AOK.DBF"); };
        t["OXADREVENT"] = [] { return orderingSystemEvent("OXADR.INI", "ADR.DBF"); };
        t["UVMANEVENT1P"] = [] {
            checkCurrentProject();
            return showValid("UVMANDIALOG", {Value("1P")});
        };
        t["UVMANEVENT3P"] = [] {
            checkCurrentProject();
            return showValid("UVMANDIALOG", {Value("3P")});
        };
        t["STVERT1EVENT"] = [] { return showValid("OXVDEFDIALOG", {Value("1P")}); };
        t["STVERTEVENT"] = [] { return showValid("OXVDEFDIALOG", {Value("3P")}); };
        t["LVBASELVEVENT"] = [] { return LVBASELVEVENT(); };
        t["LVIMPORTEVENT"] = [] { return baseLvOfOpenProject(true) && showValid("KXFILTERDIALOG", {Value(1)}); };
        t["LVGAEBINEVENT"] = [] { return gaebImportEvent(); };
        t["LVEXCELIMPORTEVENT"] = [] { return LVEXCELIMPORTEVENT(); };
        t["LVBROWSEREVENT"] = [] { return LVBROWSEREVENT(); };
        t["OXLVEVENT"] = [] { return OXLVEVENT(); };
        t["LVEXPORTEVENT"] = [] { return baseLvOfOpenProject() && showValid("KXFILTERDIALOG", {Value(4)}); };
        t["LVGAEBOUTEVENT"] = [] { return baseLvOfOpenProject() && show("KXGAEBOUTDIALOG", {Value(false)}); };
        t["RVNAVEVENT"] = [] { return baseLvOfOpenProject() && show("RVNAVDIALOG"); };
        t["RVINDOUTEVENT"] = [] { return baseLvOfOpenProject() && showValid("KXFILTERDIALOG", {Value(4)}); };
        t["RVGAEBOUTEVENT"] = [] { return baseLvOfOpenProject() && showValid("KXGAEBOUTDIALOG", {Value(false)}); };
        t["LVSPECEVENT"] = [] { return baseLvOfOpenProject(true); };
        t["TOOLSEVENT"] = [] { return showValid("KXFILTERDIALOG", {Value(12)}); };
        t["OXMEVENT"] = [] {
            checkCurrentProject();
            return showValid("OXMDIALOG");
        };
        t["TAMOCADHELPEVENT"] = [] { return helpEvent(); };
        t["HOMEPAGEEVENT"] = [] { return HOMEPAGEEVENT(); };
        t["SUPPORTEVENT"] = [] { return SUPPORTEVENT(); };
        t["ABOUTEVENT"] = [] {
            app::OYABOUTDIALOG dlg(mainWidget());
            dlg.execModal();
            return true;
        };
        t["TRANSLATIONEVENT"] = [] { return showOwned<app::OYTRANSTABLEDIALOG>(); };
        t["MANTRANSEVENT"] = [] { return showOwned<app::OYTRANSMANUALDIALOG>(); };
        t["ZUVMASSENEVENT"] = [] { return show("ZUVMASSENDIALOG"); };
        t["ZUVSERIENPLOTEVENT"] = [] { return show("ZUVBATCHPLOTDIALOG"); };
        t["ZUVDWGMANEVENT"] = [] { return show("DWGMANDIALOG"); };
        t["DWGLISTEVENT"] = [] { return showValid("DWGLISTDIALOG"); };
        t["ZVEVENT"] = [] { return showValid("DWGLISTDIALOG"); };
        t["CMEVENT"] = [] { return cableStructureEvent(); };
        t["ADREVENT"] = [] { return buildingTreeEvent(false); };
        return t;
    }();
    return table;
}

}  // namespace

// ---- commands by name

bool runMainWindowCommand(const std::string& operation) {
    TAMO_TRACE_NAMED("TAMOCADWINDOW:" + operation);
    if (auto it = overrides().find(operation); it != overrides().end() && it->second) return it->second();
    const auto& t = builtIn();
    auto it = t.find(operation);
    return it != t.end() && it->second();
}

bool hasMainWindowCommand(const std::string& operation) {
    return builtIn().count(operation) > 0 || overrides().count(operation) > 0;
}

std::vector<std::string> mainWindowCommandNames() {
    std::vector<std::string> names;
    for (const auto& [name, cmd] : builtIn()) names.push_back(name);
    for (const auto& [name, cmd] : overrides())
        if (!builtIn().count(name)) names.push_back(name);
    return names;
}

bool userCommand(const std::string& operation) { return operation != "LVSPECEVENT"; }

void setMainWindowCommand(const std::string& operation, MainWindowCommand command) {
    if (command)
        overrides()[operation] = std::move(command);
    else
        overrides().erase(operation);
}

void registerMainWindowCadRoutines() {
    // The services pass one argument FALSE, which the operations do not use.
    cadlink::registerRoutine("LVGAEBINEVENT", [](cadlink::TAMOCADCOM&) { runMainWindowCommand("LVGAEBINEVENT"); });
    cadlink::registerRoutine("LVBROWSEREVENT", [](cadlink::TAMOCADCOM&) { runMainWindowCommand("LVBROWSEREVENT"); });
    cadlink::registerRoutine("LVBASELVEVENT", [](cadlink::TAMOCADCOM&) { runMainWindowCommand("LVBASELVEVENT"); });
}

bool LVBASELVEVENT() {
    const int n = LVLINKGETBASELV();
    std::vector<Value> args{Value(true), Value(true)};
    if (n != 0) args.emplace_back(n);
    const auto outcome = app::showLaterDialog("KXMANDIALOG", 0, args);
    if (!outcome || outcome->status == -1) return false;
    if (outcome->status == 0) {
        auto rev = outcome->results.find("_XSIBASELV");
        auto descr = outcome->results.find("_XCBASELVDESCR");
        if (rev == outcome->results.end()) return false;
        const int revision = static_cast<int>(rev->second.numberOr(0));
        LVLINKSETBASELV(std::to_string(revision),
                        descr != outcome->results.end() && descr->second.isText() ? descr->second.text() : "");
        common::setCurrentRevisionNumber(revision);
        common::setCurrentRevisionDescription(
            descr != outcome->results.end() && descr->second.isText() ? descr->second.text() : "");
    }
    return true;
}

bool LVBROWSEREVENT() {
    if (!baseLvOfOpenProject()) return false;
    const int n = LVLINKGETBASELV();
    if (n <= 0) return false;
    BrowserObjects& b = browserObjects();
    b.OPA = tender::KXGETPA(mainWidget(), app::projectFile(tender::GETKXSET()), false, false);
    if (!b.OPA) return false;
    b.OOZMASKE = std::make_shared<classification::OZMASKE>(b.OPA->_XCOZMASKE);
    if (b.OOZMASKE->_XSIRC != 0) return false;
    tender::RevisionTables tables(app::currentProjectDirectory(), n, *b.OOZMASKE, *b.OPA, {.outputMode = true});
    const bool opened = tables.open({tender::RevisionTable::Titles, tender::RevisionTable::Positions});
    b.OTITEL = tables.titles();
    b.OLV = tables.positions();
    if (!opened) return false;
    // The picker takes the four objects from the window's properties.
    app::showLaterDialog("KXLVPICKDIALOG", 0, {Value(true), Value(""), Value(""), Value(""), Value(false)});
    // The position table is gone once the picker closed: no reference to it stays.
    b.OLV.reset();
    return true;
}

bool OXLVEVENT(app::WindowHandle owner, bool skipPositionCheck) {
    if (!baseLvOfOpenProject(skipPositionCheck)) return false;
    if (LVLINKGETBASELV() <= 0) return false;
    // The editor reports on the report group 1, kept as the current revision's group type.
    common::setCurrentRevisionGroupType(1);
    const auto outcome = app::showLaterDialog("LVDIALOG", owner ? owner : mainHandle(),
                                              {Value("Kalkumax RE-Zerizivud")});
    return outcome && outcome->status != -1;
}

bool LVEXCELIMPORTEVENT() {
    if (!baseLvOfOpenProject(true)) return false;
    if (LVLINKGETBASELV() <= 0) return false;
    return showValid("EXCELIMPORTDIALOG");
}

bool HOMEPAGEEVENT() { return webLink("HOMEPAGE"); }
bool SUPPORTEVENT() { return webLink("SUPPORT"); }

}  // namespace tamo::shell
