#include "shell/startup.h"
#include "classification/config/configmandlg.h"
#include "classification/config/inieditordlg.h"
#include "classification/config/oymacrodlg.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "classification/oxxlpeek.h"
#include "app/xlsprintoptions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/appvalues.h"
#include "app/cpmap.h"
#include "app/errorhandler.h"
#include "shell/mainwincmds.h"
#include "shell/mainwindow.h"
#include "app/mbox.h"
#include "app/oyinifile.h"
#include "app/settingslinks.h"
#include "shell/programdriver.h"
#include "app/translator.h"
#include "cadlink/cadroutines.h"
#include "cadlink/tamocadole.h"
#include "app/aboutdlg.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/resources.h"
#include "app/usunits.h"
#include "app/oopendbf.h"
#include "data/projnav.h"
#include "data/tablechecks.h"
#include "boards/oxvgtypes.h"
#include "boards/panels/uspanel.h"
#include "boards/panels/panelprintoptions.h"
#include "boards/panels/panelselect.h"
#include "boards/panels/pxicircuitsfill.h"
#include "boards/panels/uspaneldialogs.h"
#include "boards/panels/uspanelman.h"
#include "boards/schematiclinks.h"
#include "boards/uvman.h"
#include "drawings/drawinglinks.h"
#include "drawings/dwgxman.h"
#include "drawings/plot/serienplot.h"
#include "drawings/dgnreg.h"
#include "drawings/dwgexport.h"
#include "drawings/bmimportrevitdialog.h"
#include "results/oxmdialog.h"
#include "results/oxmdistgen.h"
#include "results/oxmkabellinks.h"
#include "results/oxmmatlinkdialogs.h"
#include "results/resultproplinks.h"
#include "results/output/leuprint.h"
#include "results/output/textsys.h"
#include "results/output/textbooktextsys.h"
#include "results/output/textsysdlg.h"
#include "objects/completenessdialog.h"
#include "objects/drawingsettings.h"
#include "objects/oxprop.h"
#include "ox_c2.h"
#include "platform/automation/mvltole.h"
#include "platform/automation/server.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "symbols/docmanlibrary.h"
#include "symbols/placedialog.h"
#include "symbols/symlinks.h"
#include "symbols/oxclashdialog.h"
#include "symbols/symproptabs.h"
#include "classification/ozmaske.h"
#include "tender/kxsetdlg.h"
#include "tender/gaeb/gaeboutdlg.h"
#include "tender/gaeb/kxgaebindlg.h"
#include "tender/model/kxtables.h"
#include "tender/editor/lvdialog.h"
#include "tender/excelimport/excelimportdlg.h"
#include "tender/editor/kxlvtab.h"
#include "tender/editor/lvpick.h"
#include "tender/editor/lvseek.h"
#include "tender/revisions/kxavagwdlg.h"
#include "tender/revisions/kxrevs.h"
#include "tender/textsources/dbd.h"
#include "tender/textsources/stlb.h"
#include "tender/textsources/stlbbrowser.h"
#include "tender/textsources/oxmateditdialog.h"
#include "tender/textsources/zvehdialogs.h"
#include "tender/revisions/kxmandlg.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/print/lvpdialog.h"
#include "tender/filters/admintools.h"
#include "tender/legacy/gaebsadlg.h"
#include "tender/filters/kxfilterdlg.h"
#include "tender/filters/kxlbe.h"
#include "tender/filters/zeptexport.h"
#include "tender/filters/zeptimport.h"
#include "tender/filters/kdximport.h"
#include "tender/filters/kxzveh.h"
#include "tender/filters/morvenexport.h"
#include "tender/filters/orxlvalt.h"
#include "tender/filters/orxstammimport.h"
#include "tender/filters/orxtuka.h"
#include "tender/filters/pdapalm.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/gui/testscript.h"

#include "data/oyrltc.h"
#include "data/stationid.h"
#include "classification/oyobs.h"
#include "objects/classobjectlinks.h"
#include "objects/docmanlinks.h"
#include "objects/objectroutines.h"
#include "objects/itemeditor.h"
#include "objects/oxproptabmaterials.h"
#include "objects/oxidocmanager.h"
#include "objects/dwgtagdialogs.h"
#include "building/buildingstructure.h"
#include "objects/oxregiondata.h"
#include "building/oxeadialogs.h"
#include "building/roomoutlinedialogs.h"
#include "building/firedetectordialog.h"

#include "exchange/eplan.h"
#include "exchange/tpxwizards.h"
#include "lighting/dialux.h"
#include "lighting/litgdialog.h"
#include "lighting/luxomadialog.h"
#include "lighting/lightinglinks.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/rwpartdialogs.h"
#include "raceways/rwrouter.h"
#include "raceways/rweinsert.h"
#include "raceways/rw2system.h"
#include "raceways/rwlinks.h"
#include "raceways/installmethoddialogs.h"
#include "raceways/oxhangercssdialog.h"
#include "raceways/tredit.h"
#include "raceways/circuiting.h"
#include "raceways/oxfret.h"
#include "raceways/oxvis3dnew.h"
#include "raceways/rwenv.h"
#include "raceways/trinfodialog.h"
#include "cables/cablecataloguelinks.h"
#include "cables/cableroutines.h"
#include "cables/cableproplinks.h"
#include "cables/dialogs/kmsettings.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/dialogs/oxpanelexport.h"
#include "cables/dialogs/oxcmautoname.h"
#include "cables/dialogs/oxcmclipboard.h"
#include "cables/dialogs/oxcmcname.h"
#include "cables/dialogs/cmextdef.h"
#include "cables/dialogs/cmfilter.h"
#include "cables/exchange/circuitchooser.h"
#include "cables/exchange/edsaclient.h"
#include "cables/exchange/csvlastpath.h"
#include "cables/exchange/amtechout.h"
#include "cables/exchange/pxiout.h"
#include "cables/exchange/tpiout.h"
#include "results/output/voltagedialog.h"
#include "cables/dialogs/oxadrram.h"
#include "cables/riserexplorer.h"
#include "common/strings.h"
#include "results/schematicdoor.h"
#include "results/output/oxreportsdialog.h"
#include "drawings/customer/dwggroups.h"
#include "drawings/customer/dwgmanwin.h"
#include "exchange/lastpaths.h"
#include "editions/dwglist/dwglistdialog.h"
#include "editions/cadvis/rvvisdialog.h"
#include "editions/takeoff/takeofflinks.h"
#include "editions/navigator/rvnavdialog.h"
#include "editions/takeoff/zuvmassendialog.h"
#include "editions/zuv/afl.h"
#include "editions/zuv/igldialog.h"
#include "editions/ruduraz/rudurazrules.h"
#include "editions/zuvproject/zuvprojectdialog.h"
#include "editions/zuvproject/zuvzlnew.h"
#include "results/output/oxbs.h"
#include "results/labelling/autoadrdialog.h"
#include "results/labelling/autoadrsettings.h"

namespace tamo::app {

namespace {

class BuiltinStartLinks : public StartLinks {
public:
    void createDocumentManager() override {
        doc_ = std::make_unique<objects::OXIDOCMANAGER>();
        objects::installDocManager(doc_.get());
    }
    void destroyDocumentManager() override {
        if (objects::docManager() == doc_.get()) objects::installDocManager(nullptr);
        doc_.reset();
    }
    void createLockManager() override {
        rltc_ = std::make_unique<data::OYRLTC>();
        data::setProgramRltc(rltc_.get());
    }
    void UNLOCKSTATION(bool atStart) override {
        if (rltc_) rltc_->UNLOCKSTATION(atStart);
    }
    void destroyLockManager() override {
        if (!rltc_) return;
        rltc_->DESTROY();
        if (data::programRltc() == rltc_.get()) data::setProgramRltc(nullptr);
        rltc_.reset();
    }
    bool lockingActive() override { return rltc_ && rltc_->LINIT(); }
    bool GETSTATIONID(std::uintptr_t) override {
        std::string name;
        return data::GETSTATIONID(name);
    }
    // The exit routine destroys the program-wide fitting generator when one was created.
    void destroyFittingGenerator() override { raceways::DESTROYRWENGINEOBJECT(); }

private:
    std::unique_ptr<objects::OXIDOCMANAGER> doc_;
    std::unique_ptr<data::OYRLTC> rltc_;
};
BuiltinStartLinks g_defaultLinks;
StartLinks* g_startLinks = nullptr;
ProgramRun* g_run = nullptr;

// The dialogs the project navigator opens, as the program has them.
class ProgramNavLinks : public data::ProjectNavLinks {
public:
    int VERSIONDIALOG(QWidget* owner, const std::string& projectDir) override {
        app::VERSIONDIALOG dlg(owner, false, projectDir);
        dlg.SHOW();
        return dlg._XSIRC;
    }
    int ZUVPROJECTDIALOG(data::PROJECTNAVDIALOG& nav, bool create, const std::string& dir,
                         std::string& newPath) override {
        return editions::openZuvProjectDialog(nav, create, dir, newPath);
    }
};
ProgramNavLinks g_navLinks;

// The schematic symbol dialogs show file names as the file system keeps them.
class ProgramSchematicLinks : public boards::SCHEMATICLINKS {
public:
    std::string GETDISKFILENAME(const std::string& path) override {
        return drawings::GETREALFILENAMECHECKSETTING(path);
    }
};
ProgramSchematicLinks g_schematicLinks;

// The per-user lock that stands for the server name when there is no bus.
std::string instanceLockPath() {
    const char* rt = std::getenv("XDG_RUNTIME_DIR");
    if (rt && *rt) return std::string(rt) + "/tamocad.lock";
    return "/tmp/tamocad-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

StartLinks::~StartLinks() = default;
bool StartLinks::CAD_CHECKMAINDATABASES() { return data::CAD_CHECKMAINDATABASES(); }
StartLinks& startLinks() { return g_startLinks ? *g_startLinks : g_defaultLinks; }
void setStartLinks(StartLinks* links) { g_startLinks = links; }

std::string installationProblemText(const std::vector<std::string>& dirs) {
    std::string text =
        "A problem with your MVLT configuration has been detected.\r\nMVLT has no write access to these directories:";
    for (const auto& d : dirs) text += "\r\n" + d;
    return text;
}

bool MVLT_CHECKINSTALLATION(bool quiet) {
    const OYSETUP* app = appObject();
    if (!app) return false;
    std::vector<std::string> bad;
    for (const std::string& dir : {app->CBIN25(), app->CSOFT2()})
        if (app::CHECK_DIR_READONLY(dir, true)) bad.push_back(dir);
    if (bad.empty()) return true;
    if (!quiet)
        gui::messageBox(nullptr, installationProblemText(bad), "MVLT Installation Error",
                        gui::MB_ICONERROR | gui::MB_TOPMOST);
    return false;
}

ProgramRun::ProgramRun() : ProgramRun(Options{}) {}

ProgramRun::ProgramRun(Options options) : opt_(std::move(options)) {
    bus_ = opt_.ownBus ? opt_.bus : automation::Bus::session();
}

ProgramRun::~ProgramRun() {
    if (g_run == this && &data::projectNavLinks() == &g_navLinks) data::setProjectNavLinks(nullptr);
    if (g_run == this && &boards::schematicLinks() == &g_schematicLinks) boards::setSchematicLinks(nullptr);
    if (g_run == this) building::uninstallBuildingStructure();
    if (g_run == this) {
        // The exit routine must not outlive the objects it works on.
        if (exitRegistered_) TAMOCADCLEANUP();
        gui::setExitRoutine({});
    }
    driver_.reset();
    window_.reset();
    if (app_) app_->unregisterServer();
    if (appObject() == app_.get()) setAppObject(nullptr);
    if (workspaceSetup() == workspace_.get()) setWorkspaceSetup(nullptr);
    if (pathMapping() == pathMapping_.get()) setPathMapping(nullptr);
    if (translator() == translator_.get()) setTranslator(nullptr);
    app_.reset();
    releaseInstanceClaim();
    if (g_run == this) g_run = nullptr;
}

ProgramRun* ProgramRun::current() { return g_run; }

bool ProgramRun::OXCHECKPREV(const std::string& prefix) {
    // The server name is claimed here, at the check: of two starts at the
    // same moment only one gets it. Without a bus a per-user lock stands in.
    bool first = false;
    if (bus_.connected()) {
        first = bus_.requestName(automation::mvltole::kService);
        nameClaimed_ = first;
    } else {
        lockFd_ = ::open(instanceLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        first = lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
        if (!first && lockFd_ >= 0) {
            ::close(lockFd_);
            lockFd_ = -1;
        }
    }
    if (first) return true;
    gui::messageBox(nullptr, prefix + " has already been started.", "Info", gui::MB_SYSTEMMODAL | gui::MB_ICONERROR);
    return false;
}

void ProgramRun::releaseInstanceClaim() {
    if (nameClaimed_ && bus_.connected()) bus_.releaseName(automation::mvltole::kService);
    nameClaimed_ = false;
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

ProgramRun::Outcome ProgramRun::start() {
    gui::ensureApplication();
    std::string line = "tamocad";
    for (const auto& a : opt_.args) line += " " + a;
    setCommandLine(line);

    setDbServerEdition(true);
    // Before anything else: a second instance must not touch the first one's
    // locks or files.
    if (!OXCHECKPREV("tamoCAD R4")) return Outcome::PreviousInstance;
    g_run = this;
    // The file search of common/ traces through the settings links.
    app::installDebugOutput();

    const std::string mainIni = "MVLT.INI";
    app_ = std::make_unique<cadlink::TAMOCADOLE>(mainIni);
    if (!opt_.iniDirectory.empty()) setIniDirectory(opt_.iniDirectory);
    setAppObject(app_.get());

    const std::string startupPath = OYSETUP::startupFile();
    OYINIFILE startup(startupPath);
    app_->CLICENSE(startup.GETSTRINGVALUE("LOCALIZATION", "MVLTVER", "US"));
    setQtReleaseFlag(startup.GETBOOLVALUE("CAD", "QT", false));
    setR5nReleaseFlag(startup.GETBOOLVALUE("CAD", "R5n", false));
    setRegion(startup.GETSTRINGVALUE("LOCALIZATION", "REGION", ""));
    setDmsDatabaseDirectory(startup.GETSTRINGVALUE("VAULTKEEPER", "DBDIR", ""));
    setUsMetricSwitch(common::upperAscii(region()) == "USMETRIC");
    app_->SICADSYSTEM(OYSETUP::KRUNNINGONACAD);
    app_->SETUP();
    workspace_ = std::make_unique<OXDSETUP>(startupPath);
    setWorkspaceSetup(workspace_.get());
    workspace_->SETUP();

    if (!MVLT_CHECKINSTALLATION(true)) return Outcome::InstallationCheck;

    translator_ = std::make_unique<T>();
    setTranslator(translator_.get());
    installPlatformTextTranslation();
    pathMapping_ = std::make_unique<CP>();
    setPathMapping(pathMapping_.get());
    if (app_->_XODEFAULTS && app_->_XODEFAULTS->_XOLANGMAN) app_->_XODEFAULTS->_XOLANGMAN->LOADLANG();

    // The component re-registration commands have no counterpart here.
    if (!app_->registerServer(bus_)) {
        MBOX(OYPARENTWINDOW(), "Unable to launch OLE-Server \"MVLT.OLE\".", "MVLT", gui::MB_ICONERROR, true);
    }
    setZuvEditionSwitch(app_->CLICENSE() == OYSETUP::KZUV);
    // The service numbers of the CAD side: dispatch table, project sync,
    // service routines, and the main-window commands the CAD side reaches.
    cadlink::installCadLink(*app_);
    installCadShell();
    objects::installObjectRoutines();
    cables::installCableRoutines();
    symbols::installSymbolDialogs();
    // The clash list of a clash-detection report (main-window command CLASHEVENT).
    symbols::installClashDialog();
    // The document manager's symbol library and the slides of the 3D bodies.
    symbols::installDocumentSymbolLibrary();
    // Symbol placement in rows (services 722, 721) and the standard heights list.
    symbols::installPlacementDialogs();
    registerMainWindowCadRoutines();
    drawings::installDrawingLinks();
    // The batch plot of the drawing and result managers.
    drawings::installSerienPlot();
    data::setProjectNavLinks(&g_navLinks);
    // The item trees ask the item's region data whether it holds an outline,
    // so rooms and areas with one show it.
    objects::installItemRegionTest();
    // The item trees' data object and attribute set, the explorer's item
    // editors, and the explorer over the riser structure.
    objects::installClassificationObjectLinks();
    // The configuration manager of the main window's project menu.
    classification::installConfigManager();
    // The INI editor behind the configuration manager's "Edit".
    classification::installIniEditor();
    // The macro assistant behind the insert-macro buttons of the item dialogs.
    classification::installMacroAssistant();
    cables::installRiserExplorer();
    // Rooms and zones: outlines, room polygons for the CAD side, boundary lines.
    building::installBuildingStructure();

    // Room takeover configuration (service 737) and load map (service 817).
    building::installRoomDialogs();

    // Room manager (service 4) and the room outline save, import and pick dialogs (705, 736, 732).
    building::installRoomManagerDialogs();
    // Fire-detector demand (service 25).
    building::installFireDetectorDialogs();

    drawings::installDrawingManager();
    drawings::installCustomerDrawingManager();
    drawings::installDrawingRegistration();
    drawings::installDrawingExport();
    // Levels and rooms from a room exchange file (service 818).
    drawings::installRevitImportDialog();
    // Raceway catalogue: the prompt texts the cable engine describes raceway segments with.
    raceways::installRacewayLinks();
    // Fitting generator: service 781 runs the program-wide engine.
    raceways::installFittingGenerator();

    // Raceway part properties: service 798 and its routing preferences.
    raceways::installRacewayPartDialogs();

    // Raceway router: service 792; it serves 793 and 796 while it is open.
    raceways::installRacewayRouter();

    // Fitting and preset insertion into drawn raceways (815, 826); the raceway
    // engine 2.0's system and part dimensions (819, 820).
    raceways::installRacewayInsertion();
    raceways::installRaceway2Dialogs();
    // Wall and slab openings (services 767, 768), circuit lines (811) and
    // raceway clash envelopes (806).
    raceways::installOpeningDialogs();
    raceways::installCircuitingDialog();
    raceways::installRwEnvDialog();

    // Installation methods in place of the cable manager's empty list, their
    // pick and edit dialogs, the 3D route profile (515) and 2D mode (764).
    raceways::installInstallationMethods();

    // Raceway hangers and brackets with the standard heights (service 780).
    raceways::installHangerDialogs();
    // Route sections for the CAD side: edit (service 513) and create (514).
    raceways::installRouteSectionDialogs();

    // Route information: the cables on a route section, tray width and trunk fill (service 720).
    raceways::installRouteInfoDialog();

    // Lighting exchange with DIALux, RELUX and the interchange file (services 19, 734, 784).
    lighting::installLightingDialogs();
    // LiTG lighting calculation (service 18).
    lighting::installLitgDialog();

    // Luxoma round trip (service 816).
    lighting::installLuxomaDialog();

    // Object property dialogs (services 708, 724) and the route, line and status pages.
    objects::installPropertyDialogs();
    // Their type and symbol replacement tabs, the 3D body page and the tag styles.
    symbols::installSymbolPropertyPages();
    // The 3D export for service 756, the hanger dialogs and the 3D body page.
    raceways::installVis3dExport();
    // The riser structure and installation methods of their tabs and route
    // pages, and the building-bus product data of the bus device tab.
    cables::installCablePropertyLinks();
    results::installResultPropertyLinks();
    results::schedule::installPanelScheduleWriter();

    // Cable catalogue and raceway router: the document manager's caches.
    cables::installCableCatalogueLinks();

    // Result manager: main-window command and service 785.
    results::installResultManager();
    // The page export behind the result manager's "-> ePLAN".
    exchange::installEplanExport();
    // The package export and import wizards of the main window's commands.
    exchange::installTpxWizards();
    // Cable links: the evaluations look cables up in the result manager's link list.
    results::installCableLinks();
    // Distributor, laying-system and quantity-file link dialogs by name.
    results::installMaterialLinkDialogs();

    // The distribution manager ("Verteiler-Manager", 1P and 3P).
    boards::installDistributionManager();

    // Schematic data: attribute definitions of OXATTS.DBF and the terminal
    // rules of OXV.INI for the boards and the bill of materials.
    boards::installSchematicData();
    boards::setSchematicLinks(&g_schematicLinks);

    // The schematic generator of the result manager's overview schematic.
    results::installSchematicGenerator();
    results::installSchematicOutputDialog();

    // Consumer classes of "OXV.INI": board generation and connected loads.
    boards::installConsumerClasses();
    // The board generation opens over the result manager window.
    results::installBoardGeneration();

    // The explorer's attribute-aware item editors (rooms and zones, circuits, sub-types).
    objects::installItemEditors();
    // Completeness manager (service 723) and property list of the active object (service 719).
    objects::installCompletenessDialogs();
    // Project settings dialog: the main window's project-data command, KXGETPA and service 791.
    tender::installSettingsDialog();
    tender::installTableChecks();
    // Tag dialogs of the CAD side: visibility (713), alignment (759), user tags (821).
    objects::installDrawingTagDialogs();
    // Drawing settings (service 703) and object-database settings (service 735).
    objects::installDrawingSettingsDialogs();

    // Cable manager window (service 506).
    cables::installCableManager();
    // Its cable list and cable ends: "Neu ...", "Edit ...", "Löschen" and the picks.
    cables::installCableListCommands();
    // Its segments, highlighting, go-to, routing and segment generation.
    cables::installCableSegmentCommands();

    // Its line information: "Refresh" (the list itself follows every cable list change).
    cables::installCableLineInfoCommands();

    // Its clipboard ("Copy", "Cut", "Paste", "Duplizieren"), fixed cable
    // designations and locks, and "1,2,3..." with the RUDURAZ naming dialog.
    cables::installCableClipboardCommands();
    cables::installCableNameCommands();
    cables::installCableNumberingCommands();
    // Its drawing transitions: "Definieren ...", "Verbinden ...", "Anschliessen" and "Vis".
    cables::installCableTransitionCommands();
    // Cable filter dialogs (service 754 and the window's "Filter definieren ..."),
    // the address manager (service 507) and the external connection point (service 805).
    cables::installCableFilterDialogs();
    cables::installAddressManager();
    cables::installExternalConnectionDialog();

    // Its exchange commands ("Kopieren ...", the power-calculation, AMTECH/EDSA,
    // panel schedule and panel package buttons), "Verteiler platzieren" and
    // the circuit lines.
    cables::installCableExchangeCommands();
    // The power-calculation request behind "--> tamoPower".
    cables::installTpiExchange();
    // The power interface file behind "EDSA ...".
    cables::installPxiExchange();
    // The circuit choosers of "EDSA ..." and "AMTECH ProDesign ...".
    cables::installCircuitChoosers();
    // The wire-sizing program's client behind "EDSA ...".
    cables::installEdsaClient();
    // The CSV manager's file dialogs start in the folder of the "CSV" pair.
    cables::setCsvLastPathLinks({exchange::OXCSVGETLASTPATH, exchange::OXCSVSETLASTPATH});
    // The board-and-circuit file behind "AMTECH ProDesign ...", with the
    // project's voltages.
    cables::installAmtechExchange([] {
        cables::AMTECHVOLTAGES v;
        (void)results::GETVOLTAGE(v.voltage1P, v.voltage3P, v.cosPhi);  // always TRUE
        return v;
    });
    // A board's circuits for the panel calculation.
    boards::installPxiCircuits();
    // The panel package behind its "Export" and "Import".
    cables::installPanelPackage();

    // Cable-management settings: services 511 and 512, the master-data and
    // installation-methods commands of the main window.
    cables::installCableSettingsDialog();

    // The classification explorer in place of the notice of its later dialog.
    classification::installClassificationExplorer();

    // The item and system pickers in place of the notices of their later dialogs.
    classification::installClassificationPickers();
    // Bill-of-quantities editor: the main window's command in place of its notice.
    tender::installEditorDialog();
    // Excel import of a bill of quantities: the main window's command in place of its notice.
    tender::installExcelImportDialog();
    // GAEB export: the main window's export commands and the result manager's take-off.
    tender::installGaebExportDialog();
    // GAEB import: service 801 and the main window's import command in place of the notice.
    tender::installGaebImportDialog();
    // The editor's report dialog ("&Druckausgabe") in place of its notice.
    tender::reports::installReportDialog();
    tender::installWordPrintDialogs();
    // Its pages (position, bidder prices, discounts, supplements) in place of the built-in empty ones.
    tender::installPositionTab();

    // Position pickers (browser, link dialogs, editor copy), the search over
    // positions, the materials tab of the object property dialog.
    tender::installPositionPickers();
    tender::installSeekEngine();
    objects::installMaterialsTab();
    // The group manager behind the position page's "Grund/Wahl ..." in place of its notice.
    tender::installGroupManager();

    // The panel schedule model in place of the cable manager's stand-in: the
    // EDSA panel file is built from the read, laid out and calculated panel.
    boards::installPanelSchedules();
    boards::installPanelPrintOptions();
    boards::installPanelSelection();
    // The revision list and groups of the tendering model; it keeps the search above.
    tender::revisions::installRevisionList();
    // The standard text books behind the position page's standard-text codes
    // in place of the built-in that finds none.
    tender::installStandardTextBooks();
    tender::installStandardTextBrowser();
    // The outside catalogue text library behind the source "StLB-Bau" in
    // place of the binding that is never logged in (after the text books,
    // whose links it passes on).
    tender::installCatalogueTextLibrary();
    // The ZVEH catalogue dialog behind the position page's "EinheitsPreis ..." and "Wählen ...".
    tender::installZvehDialog();
    // The master-position editor behind its "Stammpositionen editieren ...".
    tender::installOxmatEditDialog();
    // The revision manager (service 803, the base button of the materials tab) in place of its notice.
    tender::revisions::installRevisionManager();
    // The company-interface filter dialog of the import, export and tools
    // commands, and the log viewer the filters and exchange dialogs open.
    tender::filters::installFilterDialogs();
    // The catalogue filters of the launcher: the ZVEH catalogue import and
    // the catalogue transfers into the revision, and the refresh of the
    // positions taken from the outside catalogue text library.
    tender::filters::installCatalogueFilters();
    tender::filters::installLbeFilters();
    // The ZEPT offer-file export and import of the customer VELSK.
    tender::filters::installZeptFilters();
    tender::filters::installZeptImportFilter();
    // The list of ordinal numbers the re-imported offer's bill lacks.
    tender::legacy::installLegacyImportDialogs();
    // The KDX exchange-file import.
    tender::filters::installKdxFilter();
    // The MORVEN export and import and the take-off filters of the customer ORX.
    tender::filters::installMorvenFilters();
    tender::filters::installOrxTakeOffFilters();
    tender::filters::installOrxOldBoqFilter();
    tender::filters::installOrxMasterDataFilters();
    tender::filters::installPdaPalmFilters();
    // The administration tools: project-wide mask change, rooms, read timing.
    tender::filters::installAdminToolFilters();

    // The Excel writer: the desktop's printer setup for its print options,
    // and its attach mode reading the copied cells as the explorer does.
    app::installDesktopPrinterSetup();
    classification::installSpreadsheetAttachReader();
    // The output dialog of the result manager's lists in place of the notice.
    results::installReportsDialog();
    // The ZUV quantity take-off dialog in place of its notice.
    editions::installTakeoffDialog();
    // The visualisation behind the schematic error log's go-to.
    editions::installRvVis();
    // The bill-of-quantities navigator behind the main window's command.
    editions::installRvNavDialog();
    // The drawing-number list in place of its notice.
    editions::installDrawingNumberListDialog();
    // The take-off reads the customer drawing-number register.
    editions::installTakeoffRegister();
    // The IGL code dialog (service 601), whose settings class the take-off
    // reads from now on, and the AFL list (service 602).
    editions::zuv::installZuvIglDialog();
    editions::zuv::installZuvAfl();
    // The product-code and line-description rules of the outputs, the
    // groups of the cable run list and the RUDURAZ cabling-system explorer.
    editions::installRudurazRules();
    // The ZUV batch plot and new drawing number.
    editions::installZuvDialogs();

    // Automatic labelling: the run dialog (742, 751), the batch run (774)
    // and the settings dialog with its rule editor (747, 750).
    results::installLabellingRun();
    results::installLabellingSettings();
    // The panel window, panel manager and assign-panel dialog in place of
    // the notices of the cable manager and the board-designation tab.
    boards::installPanelDialogs();
    boards::installPanelManager();

    // The LiTG print through the text system, and the text system and page
    // setup dialogs of the LiTG dialog.
    lighting::setLeuPrint([](const lighting::LEUPRINTARGS& a) {
        results::LEUPRINTVALUES v;
        v.kind = a.kind;
        v.room = a.room, v.width = a.length, v.depth = a.width, v.height = a.height;
        v.roomIndex = a.roomIndex, v.suspension = a.suspension, v.reflectances = a.reflectance;
        v.colour = a.colour, v.luminaireType = a.luminaireType;
        v.count = a.count, v.equipment = a.equipment, v.actual = a.actual;
        v.target = a.target, v.proposals = a.proposals;
        return results::LEUPRINT(v);
    });
    results::installTextSystemDialogs();
    results::installTextBookTextSystem();

    return STARTTAMOCAD() ? Outcome::Started : Outcome::NoStationName;
}

bool ProgramRun::STARTTAMOCAD() {
    dbf::setAnsi(true);
    setDateFormat(editionDateFormat(app_->_XLUK, app_->_XLUS));
    num::setSeparators('.', 0);
    setDateEpoch(1950);
    app::usUnits();
    app_->CBUILDINFO(app_->CBUILDINFO() + app_->CAPPLICATIONNAME() + ", " +
                     cadBuildNumber(qtReleaseFlag(), r5nReleaseFlag()));
    dbf::setDeletedHidden(true);
    if (!app_->LERRHANDLEROFF()) installErrorHandler();
    gui::setExitRoutine([this] { TAMOCADCLEANUP(); });
    exitRegistered_ = true;
    LLRegisterApp();
    oxDDEStart();
    setOzLeadZeroSwitch(GETOZLEAD0());
    tender::setOzLead0(GETOZLEAD0());

    startLinks().createDocumentManager();
    docManager_ = true;
    window_ = std::make_unique<TAMOCADWINDOW>();
    window_->window()->setWindowIcon(QIcon(common::AICON_TAMOSYSTEM().pixmap()));
    window_->show();
    if (app_->serving()) {
        window_->serveServiceMessage(bus_);
        driver_ = publishProgramDriver(bus_);
    }

    startLinks().createLockManager();
    lockManager_ = true;
    startLinks().UNLOCKSTATION(true);
    app_->RESCUECADSYSTEM();
    setApplicationTag("MVLT");
    startLinks().CAD_CHECKMAINDATABASES();
    if (!startLinks().GETSTATIONID(handleOf(window_->window()))) {
        gui::runExitRoutine();
        return false;
    }
    return true;
}

int ProgramRun::run() { return gui::runEventLoop(); }

bool ProgramRun::TAMOCADCLEANUP() {
    if (cleanedUp_) return true;
    cleanedUp_ = true;
    ++cleanupRuns_;
    if (docManager_) startLinks().destroyDocumentManager();
    docManager_ = false;
    // The defaults of the open project: a failed save is told, the program ends all the same.
    if (app_ && app_->_XODEFAULTS && !app_->_XODEFAULTS->MAKEPERSISTENT())
        app::NOTSAVED(app::OYPARENTWINDOW(), app_->_XODEFAULTS->defaultsFile());
    if (lockManager_) {
        startLinks().UNLOCKSTATION(false);
        startLinks().destroyLockManager();
    }
    lockManager_ = false;
    if (translator() == translator_.get()) setTranslator(nullptr);
    translator_.reset();
    startLinks().destroyFittingGenerator();
    LLUnRegisterApp();
    // The WordPerfect copy of the last text hand-over.
    results::removeTextSysExport();
    oxDDEStop();
    return true;
}

namespace {

const char* kUsage =
    "usage: tamocad [--help] [-LOCAL]\n"
    "  Started by the CAD side, which writes MVLT_STARTUP.INI into the exchange folder\n"
    "  ($TEMP, else $TMP, else a private per-user folder); serves MVLT.OLE on the session bus.\n"
    "  -LOCAL (any case): the directories come from the sections <edition>_DIRECTORY_LOCAL\n"
    "  instead of <edition>_DIRECTORY_NET.\n"
    "  TAMO_TRACE=1 shows the routine trace on stderr.\n";

std::string exchangeFolderOrigin() {
    for (const char* var : {"TEMP", "TMP"})
        if (const char* v = std::getenv(var); v && *v) return std::string("$") + var;
    return "no $TEMP or $TMP";
}

// Why a start from the command line ended before the event loop, as one line.
std::string startFailureLine(const ProgramRun& run, bool hadStartupFile) {
    const std::string startup = OYSETUP::startupFile();
    if (!hadStartupFile)
        return "tamocad: start-up file not found: " + startup + " (exchange folder from " + exchangeFolderOrigin() +
               "; the CAD side or scripts/demo-install writes it)";
    std::string dirs;
    if (const OYSETUP* app = run.application())
        for (const std::string& dir : {app->CBIN25(), app->CSOFT2()})
            if (app::CHECK_DIR_READONLY(dir, true)) dirs += (dirs.empty() ? "" : ", ") + dir;
    return "tamocad: installation check failed: cannot write to " + dirs + " (directories from " + startup + ")";
}

}  // namespace

int APP_START(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // Without a display Qt would abort; a start by hand goes offscreen instead.
    const auto unset = [](const char* var) {
        const char* v = std::getenv(var);
        return !v || !*v;
    };
    if (unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::fputs("tamocad: no display (DISPLAY and WAYLAND_DISPLAY unset): running offscreen\n", stderr);
    }
    gui::ensureApplication(argc, argv);
    gui::endOnTerminationSignals();
    // The program answers its dialogs itself only under an answer script.
    if (!gui::test::programMode()) return 1;
    ProgramRun::Options o;
    for (int i = 1; i < argc; ++i) o.args.emplace_back(argv[i]);
    ProgramRun run(std::move(o));
    const bool hadStartupFile = std::filesystem::exists(OYSETUP::startupFile());
    switch (run.start()) {
    case ProgramRun::Outcome::Started:
        if (!hadStartupFile)
            std::fprintf(stderr, "tamocad: no start-up file %s: running on defaults\n", OYSETUP::startupFile().c_str());
        return run.run();
    case ProgramRun::Outcome::PreviousInstance:
        return 1;
    case ProgramRun::Outcome::InstallationCheck:
        std::fprintf(stderr, "%s\n", startFailureLine(run, hadStartupFile).c_str());
        return 2;
    default:
        return 0;
    }
}

}  // namespace tamo::app
