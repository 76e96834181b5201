#include "shell/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QIcon>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/dialogs/xlsprintoptions.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/errorhandler.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/oyinifile.h"
#include "app/values/settingslinks.h"
#include "app/values/usunits.h"
#include "boards/install.h"
#include "building/install.h"
#include "cables/install.h"
#include "cadlink/cadroutines.h"
#include "cadlink/tamocadole.h"
#include "classification/install.h"
#include "classification/ozmaske.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/resources.h"
#include "common/strings.h"
#include "drawings/install.h"
#include "editions/install.h"
#include "exchange/install.h"
#include "lighting/install.h"
#include "objects/install.h"
#include "ox_c2.h"
#include "platform/automation/mvltole.h"
#include "platform/automation/server.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testhooks.h"
#include "platform/gui/testscript.h"
#include "platform/profile/profile.h"
#include "raceways/install.h"
#include "results/install.h"
#include "results/output/textsys.h"
#include "shell/mainwincmds.h"
#include "shell/mainwindow.h"
#include "shell/programdriver.h"
#include "shell/programhelp.h"
#include "symbols/install.h"
#include "tender/install.h"

namespace tamo::shell {

namespace {

ProgramRun* g_run = nullptr;

// The per-user lock that stands for the server name when there is no bus.
std::string instanceLockPath() {
    const std::string rt = fs::desktopRuntimeFolder();
    if (!rt.empty()) return rt + "/tamocad.lock";
    return "/tmp/tamocad-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

std::string installationProblemText(const std::vector<std::string>& dirs) {
    std::string text =
        "A problem with your MVLT configuration has been detected.\r\nMVLT has no write access to these directories:";
    for (const auto& d : dirs) text += "\r\n" + d;
    return text;
}

bool MVLT_CHECKINSTALLATION(bool quiet) {
    const app::OYSETUP* app = app::appObject();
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
    if (g_run == this) {
        editions::uninstall();
        boards::uninstall();
        building::uninstall();
        // The exit routine must not outlive the objects it works on.
        if (exitRegistered_) TAMOCADCLEANUP();
        gui::setExitRoutine({});
    }
    driver_.reset();
    window_.reset();
    if (app_) app_->unregisterServer();
    if (app::appObject() == app_.get()) app::setAppObject(nullptr);
    if (app::workspaceSetup() == workspace_.get()) app::setWorkspaceSetup(nullptr);
    if (app::pathMapping() == pathMapping_.get()) app::setPathMapping(nullptr);
    if (app::translator() == translator_.get()) app::setTranslator(nullptr);
    app_.reset();
    // At the end of the run too: what this run made goes, where nothing was left in it.
    removeWhatStartMade();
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
        // Made here when it did not exist before: a failed start takes it back.
        lockFd_ = ::open(instanceLockPath().c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        lockMade_ = lockFd_ >= 0;
        if (lockFd_ < 0) lockFd_ = ::open(instanceLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        first = lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
        if (!first) lockMade_ = false;
        if (!first && lockFd_ >= 0) {
            ::close(lockFd_);
            lockFd_ = -1;
        }
    }
    if (first) return true;
    const std::string line = prefix + " has already been started.";
    // Offscreen with nobody to answer, a box would wait for ever.
    if (gui::isHeadless() && !gui::test::active()) {
        std::fprintf(stderr, "tamocad: %s\n", line.c_str());
        return false;
    }
    gui::messageBox(nullptr, line, "Info", gui::MB_SYSTEMMODAL | gui::MB_ICONERROR);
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

void ProgramRun::removeWhatStartMade() {
    // Unlinked while still held: no other start can have taken it meanwhile.
    if (lockMade_ && lockFd_ >= 0) ::unlink(instanceLockPath().c_str());
    lockMade_ = false;
    releaseInstanceClaim();
    fs::removeMadeFolders();
}

ProgramRun::Outcome ProgramRun::start() {
    gui::ensureApplication();
    std::string line = "tamocad";
    for (const auto& a : opt_.args) line += " " + a;
    app::setCommandLine(line);

    app::setDbServerEdition(true);
    // Before anything else: a second instance must not touch the first one's
    // locks or files.
    if (!OXCHECKPREV("tamoCAD R4")) return Outcome::PreviousInstance;
    g_run = this;
    setEndOfRunHook([] {
        if (auto* run = ProgramRun::current()) run->TAMOCADCLEANUP();
    });
    // The file search of common/ traces through the settings links.
    app::installDebugOutput();

    const std::string mainIni = "MVLT.INI";
    app_ = std::make_unique<cadlink::TAMOCADOLE>(mainIni);
    if (!opt_.iniDirectory.empty()) app::setIniDirectory(opt_.iniDirectory);
    app::setAppObject(app_.get());

    const std::string startupPath = app::OYSETUP::startupFile();
    app::OYINIFILE startup(startupPath);
    app_->CLICENSE(startup.GETSTRINGVALUE("LOCALIZATION", "MVLTVER", "US"));
    app::setQtReleaseFlag(startup.GETBOOLVALUE("CAD", "QT", false));
    app::setR5nReleaseFlag(startup.GETBOOLVALUE("CAD", "R5n", false));
    app::setRegion(startup.GETSTRINGVALUE("LOCALIZATION", "REGION", ""));
    app::setDmsDatabaseDirectory(startup.GETSTRINGVALUE("VAULTKEEPER", "DBDIR", ""));
    app::setUsMetricSwitch(common::upperAscii(app::region()) == "USMETRIC");
    app_->SICADSYSTEM(app::OYSETUP::KRUNNINGONACAD);
    app_->SETUP();
    workspace_ = std::make_unique<app::OXDSETUP>(startupPath);
    app::setWorkspaceSetup(workspace_.get());
    workspace_->SETUP();

    if (!MVLT_CHECKINSTALLATION(true)) return Outcome::InstallationCheck;

    translator_ = std::make_unique<app::T>();
    app::setTranslator(translator_.get());
    app::installPlatformTextTranslation();
    pathMapping_ = std::make_unique<app::CP>();
    app::setPathMapping(pathMapping_.get());
    if (app_->_XODEFAULTS && app_->_XODEFAULTS->_XOLANGMAN) app_->_XODEFAULTS->_XOLANGMAN->LOADLANG();

    // The component re-registration commands have no counterpart here.
    if (!app_->registerServer(bus_)) {
        app::MBOX(app::OYPARENTWINDOW(), "Unable to launch OLE-Server \"MVLT.OLE\".", "MVLT", gui::MB_ICONERROR, true);
    }
    app::setZuvEditionSwitch(app_->CLICENSE() == app::OYSETUP::KZUV);
    // Each subsystem wires itself, in layer order: a higher one's
    // registrations take the place of the built-ins and notices of those below.
    app::installDesktopPrinterSetup();
    // The service numbers of the CAD side: dispatch table, project sync,
    // service routines.
    cadlink::installCadLink(*app_);
    classification::install();
    tender::install();
    objects::install();
    symbols::install();
    building::install();
    drawings::install();
    cables::install();
    boards::install();
    raceways::install();
    results::install();
    lighting::install();
    exchange::install();
    editions::install();
    // The shell's own: the CAD side's view of the main window and the
    // main-window commands the CAD side reaches.
    installCadShell();
    registerMainWindowCadRoutines();

    return STARTTAMOCAD() ? Outcome::Started : Outcome::NoStationName;
}

bool ProgramRun::STARTTAMOCAD() {
    dbf::setAnsi(true);
    setDateFormat(app::editionDateFormat(app_->_XLUK, app_->_XLUS));
    gui::setDatePickerOrder(dateFormat());
    num::setSeparators('.', 0);
    setDateEpoch(1950);
    app::usUnits();
    app_->CBUILDINFO(app_->CBUILDINFO() + app_->CAPPLICATIONNAME() + ", " +
                     app::cadBuildNumber(app::qtReleaseFlag(), app::r5nReleaseFlag()));
    dbf::setDeletedHidden(true);
    if (!app_->LERRHANDLEROFF()) app::installErrorHandler();
    gui::setExitRoutine([this] { TAMOCADCLEANUP(); });
    exitRegistered_ = true;
    LLRegisterApp();
    oxDDEStart();
    app::setOzLeadZeroSwitch(app::GETOZLEAD0());
    classification::setOzLead0(app::GETOZLEAD0());

    // Qt's own dialogs (the file dialog above all) speak the edition's language.
    if (!gui::loadQtTranslations(app_->_XLUK || app_->_XLUS ? "en" : "de"))
        std::fputs(
            "tamocad: Qt's German translations are not installed (Debian: qt6-translations-l10n); its "
            "file dialog stays English\n",
            stderr);
    startLinks().createDocumentManager();
    docManager_ = true;
    window_ = std::make_unique<TAMOCADWINDOW>();
    window_->window()->setWindowIcon(QIcon(common::AICON_TAMOSYSTEM().pixmap()));
    window_->show();
    // Set before the CAD side is served: a request may be taken while a
    // start-up step below shows its progress, and what it writes carries
    // the program's name (a revision's "last opened by").
    app::setApplicationTag("MVLT");
    if (app_->serving()) {
        window_->serveServiceMessage(bus_);
        driver_ = publishProgramDriver(bus_);
    }

    startLinks().createLockManager();
    lockManager_ = true;
    startLinks().UNLOCKSTATION(true);
    app_->RESCUECADSYSTEM();
    startLinks().CAD_CHECKMAINDATABASES();
    if (!startLinks().GETSTATIONID(app::handleOf(window_->window()))) {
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
    if (app_ && app_->_XODEFAULTS) (void)app::SAVEDEFAULTS(app::OYPARENTWINDOW(), *app_->_XODEFAULTS);
    if (lockManager_) {
        startLinks().UNLOCKSTATION(false);
        startLinks().destroyLockManager();
    }
    lockManager_ = false;
    if (app::translator() == translator_.get()) app::setTranslator(nullptr);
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
    "usage: tamocad [--help | --list-services] [-LOCAL]\n"
    "  Started by the CAD side, which writes MVLT_STARTUP.INI into the exchange folder\n"
    "  ($TEMP, else $TMP, else a private per-user folder); serves MVLT.OLE on the session bus.\n"
    "  -LOCAL (any case): the directories come from the sections <edition>_DIRECTORY_LOCAL\n"
    "  instead of <edition>_DIRECTORY_NET.\n"
    "  TAMO_TRACE=1 shows the routine trace on stderr.\n"
    "  --list-services: the service numbers the CAD side may send (tools/cadsim: cadsim service <n>).\n"
    "  Service 790, sent as the CAD window's message, ends the program.\n";

const char* kCommandHow =
    "\nMain-window commands. The window's menu holds only Info > About; each command runs in the\n"
    "running program with `cadsim command <name>` from a shell with the program's\n"
    "DBUS_SESSION_BUS_ADDRESS and TEMP (scripts/run and scripts/demo-install print them). At a\n"
    "display its dialogs open there for you to answer. Each with what it opens:\n";

// Where the exchange folder came from, and what is wrong with the folder a
// variable names.
std::string exchangeFolderOrigin(bool german) {
    for (const char* var : {"TEMP", "TMP"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        const std::string folder = fs::exchangeFolder().string();
        std::error_code ec;
        std::string name = std::string("$") + var;
        if (!std::filesystem::exists(folder, ec))
            return german ? name + ", das den fehlenden Ordner " + folder + " nennt"
                          : name + ", which names the missing folder " + folder;
        if (!std::filesystem::is_directory(folder, ec))
            return german ? name + ", das " + folder + " nennt, keinen Ordner"
                          : name + ", which names " + folder + ", no folder";
        return name;
    }
    const std::string folder = fs::exchangeFolder().string();
    return german ? "dem privaten Ordner " + folder + ", da weder $TEMP noch $TMP gesetzt ist"
                  : "the private folder " + folder + ", as neither $TEMP nor $TMP is set";
}

// Where the demo installation is laid out from: the installed copy of
// demo-install beside this program's tree, else the source tree's script.
std::string demoInstallCommand() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = self.parent_path().parent_path() / "libexec/tamocad/demo-install";
        if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
    }
    return "scripts/demo-install";
}

// Before the edition is known the desktop's language decides.
bool desktopSpeaksGerman() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return std::string_view(v).substr(0, 2) == "de";
    return false;
}

// Why a start from the command line ended before the event loop, as one line.
std::string startFailureLine(const ProgramRun& run, bool hadStartupFile) {
    const std::string startup = app::OYSETUP::startupFile();
    if (!hadStartupFile)
        return desktopSpeaksGerman() ? "tamocad: Startdatei nicht gefunden: " + startup + " (Austauschordner aus " +
                                           exchangeFolderOrigin(true) + "; die CAD-Seite schreibt sie, für die Demo " +
                                           demoInstallCommand() + ")"
                                     : "tamocad: start-up file not found: " + startup + " (exchange folder from " +
                                           exchangeFolderOrigin(false) + "; the CAD side writes it, for the demo " +
                                           demoInstallCommand() + ")";
    const app::OYSETUP* app = run.application();
    if (!app) return "tamocad: installation check failed (" + startup + ")";
    // In the edition's language: English for the British and American ones.
    const bool english = app->_XLUK || app->_XLUS;
    const std::string section = app->directorySection();
    // The folders come from one section of the start-up file: without it
    // there is nothing to check but the section itself.
    bool hasSection = false;
    for (const auto& name : profile::sections(startup)) hasSection = hasSection || fs::equalNoCase(name, section);
    if (!hasSection) {
        const bool local = section.size() > 6 && section.compare(section.size() - 6, 6, "_LOCAL") == 0;
        const std::string other = section.substr(0, section.rfind('_') + 1) + (local ? "NET" : "LOCAL");
        return english
                   ? "tamocad: installation check failed: the start-up file " + startup + " has no section [" +
                         section + "] with the folders BIN and DATA (" +
                         (local ? "-LOCAL reads it; without -LOCAL [" : "without -LOCAL; -LOCAL reads [") + other + "])"
                   : "tamocad: Prüfung der Installation fehlgeschlagen: die Startdatei " + startup +
                         " hat keinen Abschnitt [" + section + "] mit den Ordnern BIN und DATA (" +
                         (local ? "-LOCAL liest ihn; ohne -LOCAL [" : "ohne -LOCAL; -LOCAL liest [") + other + "])";
    }
    std::string found, keys;
    const struct {
        std::string dir;
        const char* key;
        const char* en;
        const char* de;
    } folders[] = {{app->CBIN25(), "BIN", "the server program folder", "der Server-Programmordner"},
                   {app->CSOFT2(), "DATA", "the master data folder", "der Stammdatenordner"}};
    for (const auto& f : folders) {
        if (!app::CHECK_DIR_READONLY(f.dir, true)) continue;
        std::error_code ec;
        const bool exists = std::filesystem::exists(f.dir, ec);
        const bool folder = std::filesystem::is_directory(f.dir, ec);
        const char* what = !exists   ? (english ? "does not exist" : "existiert nicht")
                           : !folder ? (english ? "is not a folder" : "ist kein Ordner")
                                     : (english ? "cannot be written to" : "ist nicht beschreibbar");
        found += std::string(found.empty() ? "" : "; ") + (english ? f.en : f.de) + " " + f.dir + " " + what;
        keys += std::string(keys.empty() ? "" : ", ") + f.key;
    }
    // Only the settings of the folders named.
    const std::string where = keys + " [" + section + "] " + startup;
    return english ? "tamocad: installation check failed: " + found + " (set by " + where + ")"
                   : "tamocad: Prüfung der Installation fehlgeschlagen: " + found + " (eingestellt in " + where + ")";
}

}  // namespace

namespace {

// The command texts of `--help` are those of the edition the start-up file
// sets up; without the file the desktop's language decides.
std::string helpEdition() {
    const std::string startup = app::OYSETUP::startupFile();
    if (!std::filesystem::exists(startup)) return desktopSpeaksGerman() ? "DE" : "US";
    const std::string edition = profile::getString(startup, "LOCALIZATION", "MVLTVER", "US");
    if (fs::equalNoCase(edition, "UK")) return "UK";
    return fs::equalNoCase(edition, "US") ? "US" : "DE";
}

}  // namespace

int APP_START(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h" || a == "--list-services") {
            // The menus are compiled-in resources, read without an application.
            gui::ensureResources();
            if (a == "--list-services") {
                std::fputs(serviceHelp().c_str(), stdout);
                return 0;
            }
            std::fputs(kUsage, stdout);
            std::fputs(kCommandHow, stdout);
            std::fputs(mainWindowCommandHelp(helpEdition()).c_str(), stdout);
            std::fputs("\nServices the CAD side may send (cadsim service <n>):\n", stdout);
            std::fputs(serviceHelp().c_str(), stdout);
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
    // The toolkit wants a runtime folder and warns on every start without one.
    (void)fs::provideRuntimeFolder();
    gui::ensureApplication(argc, argv);
    gui::endOnTerminationSignals();
    // The program answers its dialogs itself only under an answer script.
    if (!gui::test::programMode()) return 1;
    gui::prepareFontsAndImages();
    // Every way out of here waits for it (see awaitPreparation).
    struct Prepared {
        ~Prepared() { gui::awaitPreparation(); }
    } prepared;
    ProgramRun::Options o;
    for (int i = 1; i < argc; ++i) o.args.emplace_back(argv[i]);
    ProgramRun run(std::move(o));
    const bool hadStartupFile = std::filesystem::exists(app::OYSETUP::startupFile());
    switch (run.start()) {
    case ProgramRun::Outcome::Started:
        if (!hadStartupFile)
            std::fprintf(stderr, "tamocad: no start-up file %s: running on defaults\n",
                         app::OYSETUP::startupFile().c_str());
        return run.run();
    case ProgramRun::Outcome::PreviousInstance: run.removeWhatStartMade(); return 1;
    case ProgramRun::Outcome::InstallationCheck:
        std::fprintf(stderr, "%s\n", startFailureLine(run, hadStartupFile).c_str());
        run.removeWhatStartMade();
        return 2;
    default: run.removeWhatStartMade(); return 0;
    }
}

}  // namespace tamo::shell
