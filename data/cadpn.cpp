/*
 * Switches the program from one project to another and updates what depends on it: the path file
 * in the exchange folder, the last choice in the main settings and the main menu. CHOOSECADPROJECT
 * runs the navigator dialog, whose POSTACTIONS does the switch in a fixed order and whose CLEANUP
 * sets the menu to match the result. The menu is reached through one shared window link, so the
 * same code runs with or without a main window.
 */
#include "data/cadpn.h"

#include <unistd.h>
#include <QDialog>

#include <filesystem>
#include <fstream>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "data/newproject.h"
#include "data/stationid.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::data {

namespace stdfs = std::filesystem;

namespace {

// Stands in while no link is set: its methods do nothing and menuName answers empty, so callers
// need no null test.
CadProjectWindowLink g_noWindow;
// Not owned: whoever sets the link keeps it alive until setCadProjectWindowLink(nullptr).
CadProjectWindowLink* g_window = nullptr;

// "/data//" becomes "/data"; a lone "/" stays, and an empty path ends the loop before back() is
// called.
std::string withoutSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

}  // namespace

CadProjectWindowLink::~CadProjectWindowLink() = default;
std::string CadProjectWindowLink::menuName() { return {}; }
void CadProjectWindowLink::enableAllItems() {}
void CadProjectWindowLink::disableAllItems() {}
void CadProjectWindowLink::enableItem(int) {}
void CadProjectWindowLink::setCaption(bool) {}
void CadProjectWindowLink::checkRltc() {}

CadProjectWindowLink& cadProjectWindowLink() { return g_window ? *g_window : g_noWindow; }
void setCadProjectWindowLink(CadProjectWindowLink* link) { g_window = link; }

CADPNDIALOG::CADPNDIALOG(QWidget* owner, const std::string& root, const std::string& defaultPath, int mode,
                         std::vector<std::string> mustHaveFiles, bool showVersion)
    : PROJECTNAVDIALOG(owner, root, defaultPath, mode, std::move(mustHaveFiles), showVersion) {
    setClassName("CADPNDIALOG");
}

void CADPNDIALOG::POSTACTIONS() {
    app::OYSETUP* setup = app::appObject();
    // Kept without the end slash, since CHOOSECADPROJECT adds one when it builds the root.
    if (setup) setup->CVARIVO(withoutSlash(_CROOT));
    // The defaults of the project being left: a failed save is told, the
    // change of project goes on.
    if (!app::noProjectOpen() && setup && setup->_XODEFAULTS)
        (void)app::SAVEDEFAULTS(app::handleOf(window()), *setup->_XODEFAULTS);
    app::setCurrentProjectDirectory(_XCPATH);
    // Loading refills the same _XODEFAULTS object that was saved above; done earlier, it would
    // lose the old project's unsaved values.
    if (setup && setup->_XODEFAULTS) setup->_XODEFAULTS->LOADFROMFILE();
    WRITE_TAMO_PATH(_XCPATH);
    CADCHECK_DATABASES();
    if (!_LHASDATA) {
        // Each step tells its own failure; the project is open either way.
        (void)SETUPNEWPROJECT(_XCPATH);
    }
    if (setup) {
        std::error_code ec;
        const std::string bin = setup->CBIN25();
        if (!bin.empty() && stdfs::is_directory(bin, ec)) stdfs::current_path(bin, ec);
    }
    const app::CP* cp = app::pathMapping();
    PNSETLASTLOGIN("CAD", cp ? cp->DB2DSP(_XCPATH) : _XCDOCPATH);
}

void CADPNDIALOG::CLEANUP() {
    PROJECTNAVDIALOG::CLEANUP();
    CHECK_IF_CP_SET();
}

int CHOOSECADPROJECT(QWidget* mainWindow) {
    const app::OYSETUP* setup = app::appObject();
    const std::string root = (setup ? setup->CVARIVO() : std::string()) + "/";
    CADPNDIALOG dlg(mainWindow, root, PNGETLASTLOGIN("CAD"), 2, {"PLAN_LIS.DBF"}, true);
    if (dlg._XSIRC == -1) return -1;
    dlg.SHOW();
    return dlg._XSIRC;
}

bool GETTAMOPATHPATH(std::string& folder) {
    // The exchange folder is never empty here: it falls back to a private
    // per-user folder, so there is no drive C: to try.
    const std::string dir = OXGETTEMP();
    const stdfs::path probe = stdfs::path(dir) / "TAMOPATH.CHK";
    bool writable = false;
    {
        // The inner block closes the probe before it is removed; folder is set only when the probe
        // could be opened.
        std::ofstream out(probe, std::ios::binary);
        writable = out.good();
    }
    if (writable) {
        std::error_code ec;
        stdfs::remove(probe, ec);
        folder = dir;
        return true;
    }
    app::MBOX(0, "Kann tamoCAD - Projektverzeichnis\r\nnicht konfigurieren.", "Fehler", gui::MB_OK | gui::MB_ICONSTOP);
    return false;
}

bool WRITE_TAMO_PATH(const std::string& directory) {
    std::string folder;
    if (!GETTAMOPATHPATH(folder)) return false;
    // One byte per character: "ü" is two bytes in UTF-8 and one (FC) in CP1252.
    const std::string bytes = cp::fromUtf8(directory, cp::CodePage::CP1252) + "\r\n";
    return fs::writeFileAtomic(stdfs::path(folder) / "TAMOPATH.DAT", bytes, false);
}

bool PNSETLASTLOGIN(const std::string& key, const std::string& value) {
    return profile::writeString(mainSettingsFile(), "Login", key, value);
}

std::string PNGETLASTLOGIN(const std::string& key) {
    // A key that is not there comes back as the marker and is turned into an empty text.
    const std::string v = profile::getString(mainSettingsFile(), "Login", key, "TAMO_NIL", 256);
    return v == "TAMO_NIL" ? std::string() : v;
}

// The name decides first; english counts only for a name not listed here. An empty name with
// english gives 12832 and 12853, without it 32001 and 22792, while "TAMOCADMENU" gets the latter
// pair either way.
void projectMenuCommands(const std::string& menuName, bool english, int& navigator, int& exit) {
    if (menuName == "TAMOCADMENU_ZUV") {
        navigator = 1225;
        exit = 1231;
    } else if (menuName == "TAMOCADMENU_VELSK_ST") {
        navigator = 32001;
        exit = 565;
    } else if (menuName == "TAMOCADMENU_RUDURAZ") {
        navigator = 32001;
        exit = 16598;
    } else if (menuName == "TAMOCADMENU_UK" || (menuName != "TAMOCADMENU" && english)) {
        navigator = 12832;
        exit = 12853;
    } else {
        navigator = 32001;
        exit = 22792;
    }
}

bool CHECK_IF_CP_SET() {
    CadProjectWindowLink& w = cadProjectWindowLink();
    if (!app::noProjectOpen()) {
        w.enableAllItems();
        w.setCaption(true);
    } else {
        // All off first, then the two commands back on, so that without a project one can still be
        // chosen or the program left.
        w.disableAllItems();
        const app::OYSETUP* setup = app::appObject();
        int nav = 0, exit = 0;
        projectMenuCommands(w.menuName(), setup && setup->_XLUK, nav, exit);
        w.enableItem(nav);
        w.enableItem(exit);
        w.setCaption(false);
    }
    w.checkRltc();
    return true;
}

}  // namespace tamo::data
