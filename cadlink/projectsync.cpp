#include "cadlink/projectsync.h"

#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/exchangefile.h"
#include "app/values/oyinifile.h"
#include "cadlink/tamocadcom.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "data/cadpn.h"
#include "data/newproject.h"
#include "data/oyrltc.h"
#include "data/tablechecks.h"
#include "platform/fs/fs.h"

#include <cctype>
#include <filesystem>

namespace tamo::cadlink {

CadDocManager::~CadDocManager() = default;
CadLockManager::~CadLockManager() = default;
CadShell::~CadShell() = default;

void CadShell::PNSETLASTLOGIN(const std::string& context, const std::string& directory) {
    data::PNSETLASTLOGIN(context, directory);
}
std::string CadShell::GCDOC() { return app::GCDOC(); }
void CadShell::CHECK_IF_CP_SET() { data::CHECK_IF_CP_SET(); }
bool CadShell::CADCHECK_DATABASES() { return data::CADCHECK_DATABASES(); }

bool CadLockManager::active() {
    data::OYRLTC* r = data::programRltc();
    return r && r->LINIT();
}
void CadLockManager::unlockDrawing(const std::string& folder, const std::string& logicalName,
                                   const std::string& physicalName) {
    data::OYRLTC* r = data::programRltc();
    if (!r) return;
    data::RLTCDWG dwg;
    dwg._XCLOGICALNAME = logicalName;
    dwg._XCPHYSICALNAME = physicalName;
    dwg._XCPATH = folder;
    dwg._XCDWGWITHOUTEXTENSION = folder + "/" + physicalName;
    if (auto res = r->BUILDRESFROMDWGOBJECT(dwg, data::OYRLTC::KFILELOCKNONPERSISTENT, false)) r->UNLOCKRES(*res);
}
void CadLockManager::UNLOCKCAD() {
    if (data::OYRLTC* r = data::programRltc()) r->UNLOCKCAD();
}
void CadLockManager::lockDrawingDatabase(objects::OXIDOC& doc, const std::string& prefix) {
    data::OYRLTC* r = data::programRltc();
    if (!r) return;
    if (auto res = r->BUILDRESFROMDOCOBJECT(doc, data::OYRLTC::KFILELOCKNONPERSISTENT, prefix)) r->LOCKRES(*res);
}

namespace {

CadDocManager* g_docs = nullptr;
CadLockManager* g_locks = nullptr;
CadShell* g_shell = nullptr;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string withoutTrailingSeparator(std::string p) {
    if (p.size() > 1 && isSeparator(p.back())) p.pop_back();
    return p;
}

std::string dsp2db(const std::string& p) {
    app::CP* cp = app::pathMapping();
    return cp ? cp->DSP2DB(p) : p;
}
std::string db2dsp(const std::string& p) {
    app::CP* cp = app::pathMapping();
    return cp ? cp->DB2DSP(p) : p;
}

// [PROJECT_SYNC] of the exchange file, read through the settings file class.
std::string projectSyncValue(const std::string& key) {
    app::OYINIFILE ini(app::exchangeFilePath());
    return ini.GETSTRINGVALUE("PROJECT_SYNC", key);
}

bool containsNoCase(const std::string& hay, const std::string& needle) {
    return fs::foldCase(hay).find(fs::foldCase(needle)) != std::string::npos;
}

void saveDefaults(TAMOCADCOM& app) {
    // The defaults of the project being left: a failed save is told, the
    // change of project goes on.
    if (app._XODEFAULTS) (void)app::SAVEDEFAULTS(app::OYPARENTWINDOW(), *app._XODEFAULTS);
}
void loadDefaults(TAMOCADCOM& app) {
    if (app._XODEFAULTS) app._XODEFAULTS->LOADFROMFILE(cadDocManager().docManagerLink());
}

// Sets and clears the in-process flag around a call of the document manager.
template <class F>
void inProcess(TAMOCADCOM& app, F&& f) {
    app._XLOLEINPROCESS = true;
    f();
    app._XLOLEINPROCESS = false;
}

}  // namespace

CadDocManager& cadDocManager() {
    static CadDocManager builtIn;
    return g_docs ? *g_docs : builtIn;
}
void setCadDocManager(CadDocManager* m) { g_docs = m; }
CadLockManager& cadLockManager() {
    static CadLockManager builtIn;
    return g_locks ? *g_locks : builtIn;
}
void setCadLockManager(CadLockManager* m) { g_locks = m; }
CadShell& cadShell() {
    static CadShell builtIn;
    return g_shell ? *g_shell : builtIn;
}
void setCadShell(CadShell* s) { g_shell = s; }

namespace {

// The CAD side names a folder that is no project: the service goes on in the
// current project, and the user is told so once per folder named.
void tellProjectNotUsed(const std::string& requested) {
    static std::string told;
    if (requested == told) return;
    told = requested;
    std::error_code ec;
    const bool exists = std::filesystem::is_directory(requested, ec);
    std::string text = (exists ? app::_T("Der Ordner der CAD-Seite ist kein Projekt (PLAN_LIS.DBF fehlt):", "MBOX")
                               : app::_T("Der Projektordner der CAD-Seite existiert nicht:", "MBOX")) +
                       " " + db2dsp(requested) + "\r\n";
    const std::string& current = app::currentProjectDirectory();
    if (current.empty() || current == app::kUndefinedProject)
        text += app::_T("Es ist kein Projekt geöffnet.", "MBOX");
    else
        text += app::_T("Es wird weiter im aktuellen Projekt gearbeitet:", "MBOX") + " " + db2dsp(current);
    app::MBOX(app::OYPARENTWINDOW(), text, app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION, true);
}

// The CAD side names a drawing outside the project folder: nothing of it is
// opened or written, and the user is told which name and which folder.
void tellDrawingOutside(const std::string& drawing, const std::string& project) {
    app::MBOX(app::OYPARENTWINDOW(),
              app::_T("Die Zeichnung der CAD-Seite liegt nicht im Projektordner:", "MBOX") + " " + drawing + "\r\n" +
                  app::_T("Projektordner:", "MBOX") + " " + project,
              app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONEXCLAMATION, true);
}

// The drawing's name becomes the names of its tables (name.TDB, name.DBT
// ...): a name that cannot be one is refused before anything is opened or
// made, with why. Empty when the name will do.
std::string drawingNameFault(const std::string& file, const std::string& group) {
    const std::size_t slash = file.find_last_of('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (file.empty() ? fs::equalNoCase(group, "IN") : (base.empty() || base == "." || base == ".."))
        return app::_T("Die Zeichnung der CAD-Seite hat keinen Namen.", "MBOX");
    for (const char c : file)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return app::_T("Der Name der Zeichnung der CAD-Seite enthält ein Steuerzeichen.", "MBOX");
    // The longest extension of a drawing's files, and the file system's limits
    // for one name and for a whole path.
    constexpr std::size_t kExtension = 4, kNameMax = 255, kPathMax = 4095;
    if (base.size() + kExtension > kNameMax || file.size() + kExtension > kPathMax)
        return app::_T("Der Name der Zeichnung der CAD-Seite ist für einen Dateinamen zu lang.", "MBOX");
    return {};
}

// The name as a box shows it: control characters as their codes, a long one
// shortened with its length.
std::string shownName(const std::string& file) {
    std::string out;
    for (const char c : file) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char* const hex = "0123456789ABCDEF";
            out += std::string("<") + hex[u >> 4] + hex[u & 15] + ">";
        } else {
            out += c;
        }
    }
    constexpr std::size_t kShown = 80;
    if (out.size() > kShown) out = out.substr(0, kShown) + "... (" + std::to_string(file.size()) + ")";
    return db2dsp(out);
}

void tellDrawingNameRefused(const std::string& why, const std::string& file) {
    app::MBOX(app::OYPARENTWINDOW(), why + "\r\n" + app::_T("Zeichnung:", "MBOX") + " \"" + shownName(file) + "\"",
              app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONEXCLAMATION, true);
}

}  // namespace

bool ProjectSync::SYNCPROJECT() {
    refused_ = false;
    unregistered_.clear();
    std::string path = dsp2db(fs::normalizeSeparators(projectSyncValue("PATH")));
    const bool named = !path.empty();
    if (path.empty() || !isSeparator(path.back())) path += '/';
    noProject_ = false;
    if (!common::FINDFILE(path + "PLAN_LIS.DBF")) {
        if (named) {
            tellProjectNotUsed(withoutTrailingSeparator(path));
            const std::string& current = app::currentProjectDirectory();
            noProject_ = current.empty() || current == app::kUndefinedProject;
        }
        return false;
    }

    const std::string project = withoutTrailingSeparator(path);
    const bool changed = project != app::currentProjectDirectory();
    if (changed) saveDefaults(app_);
    app::setCurrentProjectDirectory(project);

    // The root is the drive of the display path. A POSIX path has none: the
    // root stays as it is, and so does the main settings file.
    const std::string display = db2dsp(project);
    if (display.size() >= 2 && std::isalpha(static_cast<unsigned char>(display[0])) && display[1] == ':')
        app_.CVARIVO(display.substr(0, 2));

    const std::string file = fs::normalizeSeparators(projectSyncValue("FILE"));
    // A name with a root is a path of its own, not one below the project.
    const std::string drawing = !file.empty() && file.front() == '/' ? file : project + "/" + file;
    const std::string group = projectSyncValue("ID");
    if (const std::string why = drawingNameFault(file, group); !why.empty()) {
        refused_ = true;
        tellDrawingNameRefused(why, file);
        if (changed) loadDefaults(app_);
        return false;
    }
    // The drawing's tables are opened, created and written where its name
    // leads: a name that leads out of the project folder ("..", a link) is
    // refused before anything is opened there, and the service is not done.
    if (!file.empty() && !fs::insideFolder(drawing, project)) {
        refused_ = true;
        tellDrawingOutside(db2dsp(file), display);
        if (changed) loadDefaults(app_);
        return false;
    }

    // Its objects would go into a database that no list, drawing manager or
    // output of the project knows.
    if (!file.empty() && fs::equalNoCase(group, "IN") && !cadDocManager().registered(drawing)) unregistered_ = file;

    if (cadDocManager().SYNC(drawing, group)) {
        cadShell().SETGOWINDOWCAPTION(true);
        cadShell().PNSETLASTLOGIN("CAD", cadShell().GCDOC());
        if (changed) loadDefaults(app_);
        return true;
    }
    if (changed) loadDefaults(app_);
    return false;
}

void ProjectSync::tellDrawingNotRegistered() {
    app::MBOX(app::OYPARENTWINDOW(),
              app::_T("Die Zeichnung der CAD-Seite ist im Projekt nicht registriert:", "MBOX") + " " + unregistered_ +
                  "\r\n" + app::_T("Projektordner:", "MBOX") + " " + db2dsp(app::currentProjectDirectory()) + "\r\n" +
                  app::_T("Registrieren Sie sie zuerst (\"DGN Registrierung\") oder nehmen Sie sie im "
                          "Zeichnungs-Manager auf (\"Import ...\").",
                          "MBOX"),
              app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONEXCLAMATION, true);
}

bool ProjectSync::SWITCHPROJECT() {
    app::OYINIFILE ini(app_.CINIFILE());
    if (app_._XPTRDIALOG != 0) {
        ini.SETSTRINGVALUE(app_.directorySection(), "PROJECTS", app_.CVARIVO());
        ini.SETSTRINGVALUE("LOGIN", "CAD", app::currentProjectDirectory());
        return false;
    }
    // The root as the settings file has it; storing the same value again
    // leaves the file as it is.
    const std::string root = ini.GETSTRINGVALUE(app_.directorySection(), "PROJECTS");
    if (root != app_.CVARIVO()) app_.CVARIVO(root);

    const std::string project = withoutTrailingSeparator(fs::normalizeSeparators(projectSyncValue("PATH")));
    const bool changed = project != app::currentProjectDirectory();
    // A folder the program has not worked in yet (the CAD user saved a drawing
    // into a new folder) becomes a project set up as the navigator and the
    // drawing registration set up a new one, not one with bare tables.
    std::error_code ec;
    const bool isNew = !project.empty() && std::filesystem::is_directory(project, ec) &&
                       !common::FINDFILE(project + "/PLAN_LIS.DBF");
    if (changed) saveDefaults(app_);
    app::setCurrentProjectDirectory(project);
    if (changed) loadDefaults(app_);
    cadShell().CADCHECK_DATABASES();
    // Each step tells its own failure; the switch is done either way.
    if (isNew) (void)data::SETUPNEWPROJECT(project);
    return true;
}

void ProjectSync::CHECK_IF_CP_SET() { cadShell().CHECK_IF_CP_SET(); }

std::string ProjectSync::drawingInDbForm(const std::string& dwg) {
    // Upper-casing is left out: names are compared without regard to case.
    const std::string name = common::FILENAMEWITHOUTEXTENSION(fs::normalizeSeparators(dwg));
    app::CP* cp = app::pathMapping();
    return cp ? cp->DSP2DBFILE(name) : name;
}

bool ProjectSync::OPENDWG(const std::string& dwg) {
    const std::string db = drawingInDbForm(dwg);
    if (containsNoCase(db, "ZEICHNG")) return false;
    inProcess(app_, [&] { cadDocManager().OPENDOC(db); });
    return true;
}

bool ProjectSync::RENAMEDWG(const std::string& oldDwg, const std::string& newDwg) {
    const std::string o = drawingInDbForm(oldDwg), n = drawingInDbForm(newDwg);
    inProcess(app_, [&] { cadDocManager().RENAMEDOC(o, n); });
    return true;
}

bool ProjectSync::CLOSEDWG(const std::string& dwg) {
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(fs::normalizeSeparators(dwg), drive, dir, name, ext);
    const std::string folder = withoutTrailingSeparator(drive + dir);
    inProcess(app_, [&] { cadDocManager().CLOSEDOC(dsp2db(folder) + "/" + name); });
    cadLockManager().unlockDrawing(folder, cadShell().GETLOGICALDWGNAMEFAST(name), name);
    return true;
}

void ProjectSync::CLOSEDWGS(const std::string&) {
    inProcess(app_, [&] { cadDocManager().CLOSEDOCS(); });
    cadLockManager().UNLOCKCAD();
}

// The CAD side takes no answer from these two.
bool ProjectSync::SAVEOBJECTS() {
    cadDocManager().SAVEOBJECTS();
    return true;
}

bool ProjectSync::SAVEDWG() {
    cadDocManager().SAVEDWG();
    return true;
}

void installProjectSync(TAMOCADCOM& app) { app.setDrawingServices(std::make_unique<ProjectSync>(app)); }

}  // namespace tamo::cadlink
