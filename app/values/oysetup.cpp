#include "app/values/oysetup.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <fmt/format.h>
#include "app/values/settingslinks.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::app {

namespace {

// Directories of the settings join with "/" even when the stored part is
// empty: settings files written on other systems expect the separator.
std::string setupSub(const std::string& dir, std::string_view name) {
    std::string out = dir;
    out += '/';
    out += name;
    return out;
}

bool setupStartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// A timer value as the report writes it.
std::string setupReportNumber(double v) { return common::trimSpaces(num::toText(v, 2)); }

// Seconds since midnight as a time of day for the trace lines.
std::string setupTimeOfDay(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const int whole = static_cast<int>(seconds);
    return fmt::format("{:02d}:{:02d}:{:05.2f}", whole / 3600 % 100, whole / 60 % 60, seconds - whole + whole % 60);
}

}  // namespace

OYSETUP::OYSETUP(std::string mainIniName, std::string networkMode) : mainIniName_(std::move(mainIniName)) {
    if (!networkMode.empty())
        env_ = std::move(networkMode);
    else
        env_ = common::upperAscii(commandLine()).find("-LOCAL") != std::string::npos ? "LOCAL" : "NET";
    setIniDirectory(programDirectory());
    _XODEFAULTS = std::make_unique<OYDEFAULTS>(this);
    POSTINIT();
}

OYSETUP::~OYSETUP() {
    if (appObject() == this) setAppObject(nullptr);
}

OYSETUP& OYSETUP::POSTINIT() { return *this; }

std::string OYSETUP::startupFile() { return (fs::exchangeFolder() / "MVLT_STARTUP.INI").string(); }

std::string OYSETUP::directorySection() const { return license_ + "_DIRECTORY_" + env_; }

OYSETUP& OYSETUP::SETUP() {
    mainIni_ = std::make_unique<OYINIFILE>(mainIniName_);
    const std::string dirSection = directorySection();
    {
        // Each file's keys from one look at it (a missing file is looked up once).
        OYINIFILE startup(startupFile());
        const OYINIFILE::OneLook look(startup);
        bin_ = startup.GETSTRINGVALUE(dirSection, "BIN");
        data_ = startup.GETSTRINGVALUE(dirSection, "DATA");
        profile_ = startup.GETSTRINGVALUE(dirSection, "PROFILE");
        if (profile_.empty()) profile_ = setupSub(data_, "METADATA");
        userPrefs_ = startup.GETSTRINGVALUE(dirSection, "HOMEPREFS");
    }
    if (userPrefs_.empty()) userPrefs_ = iniDirectory();
    setUserPrefDirectory(userPrefs_);

    OYINIFILE& ini = *mainIni_;
    {
        const OYINIFILE::OneLook look(ini);
        projects_ = ini.GETSTRINGVALUE(dirSection, "PROJECTS");
        acadVer_ = static_cast<std::int16_t>(ini.GETINTVALUE("CAD", "Version"));
        lt_ = ini.GETBOOLVALUE("CAD", "LT");
        acadCommand_ = ini.GETSTRINGVALUE("CAD", "CADEXE");
        ini.GETSTRINGVALUE("CAD", "CADBATCHEXE");
        decimals_ = static_cast<std::int16_t>(ini.GETINTVALUE("Rounding", "Decimals", 2));
        startupDelay_ = static_cast<std::int16_t>(ini.GETINTVALUE("MVLT Settings", "StartUpDelay"));
        errHandlerOff_ = ini.GETBOOLVALUE("DEBUG", "ErrHandlerOff");
        debugMsg_ = ini.GETBOOLVALUE("DEBUG", "DebugMsg");
        _XLXLVISIBLE = ini.GETBOOLVALUE("Excel", "Visible", true);
    }
    // Written back so that the setting shows in the file; best effort.
    (void)ini.SETBOOLVALUE("Excel", "Visible", _XLXLVISIBLE);
    return *this;
}

bool OYSETUP::CVARIVO(const std::string& projectRoot) {
    OYINIFILE ini(mainIniName_);
    const bool written = ini.PUTDATA(directorySection(), "PROJECTS", projectRoot);
    projects_ = projectRoot;
    return written;
}

void OYSETUP::CLICENSE(const std::string& key) {
    license_ = key;
    // The flags are only ever set; the comparison is case-sensitive.
    if (setupStartsWith(key, "UK") || setupStartsWith(key, "US")) {
        _XLUK = true;
        _XLTRANSLATE = true;
    }
    if (setupStartsWith(key, "DE_EN")) _XLTRANSLATE = true;
    if (setupStartsWith(key, "US")) _XLUS = true;
}

std::string OYSETUP::CINIFILE() const { return _INIFILE(mainIniName_); }
std::string OYSETUP::CUSERINIFILE() const { return _USERINIFILE(mainIniName_); }
std::string OYSETUP::COLDINIFILE() const { return cadSystem_ == KRUNNINGONACAD ? "OXCOMP.INI" : "OXF.INI"; }
std::string OYSETUP::CLICENSEPROMPTSUFFIX() const { return license_ == KTYSOFT ? std::string() : " - " + license_; }

namespace {
const OXDSETUP* setupActiveWorkspace() {
    const OXDSETUP* ws = workspaceSetup();
    return ws != nullptr && ws->_XLACTIVE ? ws : nullptr;
}
}  // namespace

std::string OYSETUP::CPROF() const {
    if (const auto* ws = setupActiveWorkspace()) return ws->_XCMVLT_MWS_METADATA;
    return profile_;
}
std::string OYSETUP::CSOFT2() const {
    if (const auto* ws = setupActiveWorkspace()) return ws->_XCMVLT_MWS_METADATA;
    return setupSub(data_, "METADATA");
}
std::string OYSETUP::CPROTO() const {
    if (const auto* ws = setupActiveWorkspace()) return ws->_XCMVLT_MWS_SEED;
    return setupSub(data_, "SEED");
}
std::string OYSETUP::CIN() const {
    if (const auto* ws = setupActiveWorkspace()) return ws->_XCMVLT_MWS_RES;
    return setupSub(data_, "RES");
}
std::string OYSETUP::CILIB() const {
    if (const auto* ws = setupActiveWorkspace()) return ws->_XCMVLT_MWS_SYMLIBS;
    return setupSub(data_, "SYMLIBS");
}
std::string OYSETUP::CDAT() const { return setupSub(data_, "DAT"); }
std::string OYSETUP::CZUVSYM() const { return setupSub(data_, "ZUVSYM"); }
std::string OYSETUP::CBIN25() const { return setupSub(bin_, "SERVERAPP/BIN"); }
std::string OYSETUP::CRES() const { return setupSub(bin_, "SERVERAPP/RES"); }
std::string OYSETUP::CTEMP() const { return fs::exchangeFolder().string(); }
std::string OYSETUP::CHELPFILE() const { return setupSub(CSOFT2(), "OXR4.HLP"); }

std::string OYSETUP::CPROJECTNAME() const {
    const std::string& dir = currentProjectDirectory();
    const auto pos = dir.find_last_of("/\\");
    return pos == std::string::npos ? dir : dir.substr(pos + 1);
}

std::string OYSETUP::CCADPATHPREFIX() const { return cadSystem_ == KRUNNINGONFCAD ? "F4_" : "AC_"; }
std::string OYSETUP::C1P() const { return setupSub(data_, CCADPATHPREFIX() + "Schaltbilder_1P"); }
std::string OYSETUP::C3P() const { return setupSub(data_, CCADPATHPREFIX() + "Schaltbilder_3P"); }
std::string OYSETUP::CIN_SLD() const { return setupSub(data_, CCADPATHPREFIX() + "IN_SLD"); }
std::string OYSETUP::CTB() const { return setupSub(data_, CCADPATHPREFIX() + "TB"); }
std::string OYSETUP::CMNU() const { return setupSub(bin_, CCADPATHPREFIX() + "MNU"); }
std::string OYSETUP::CLSP() const { return setupSub(bin_, CCADPATHPREFIX() + "LSP"); }
std::string OYSETUP::CDLG() const { return setupSub(bin_, CCADPATHPREFIX() + "DLG"); }
std::string OYSETUP::CMNUNAME() const { return setupSub(CMNU(), acadVer_ == KAUTOCADR14 ? "OX4R14" : "OX4R2K"); }
std::string OYSETUP::CMNUEXTENSION() const { return ".MNU"; }
std::string OYSETUP::CARXNAME() const {
    if (acadVer_ == KAUTOCADR14) return "OX4R14";
    if (acadVer_ == 16) return "OX4R2K4";
    return "OX4R2K";
}
std::string OYSETUP::CCADCOMMAND() const { return cadSystem_ == KRUNNINGONACAD ? acadCommand_ : std::string(); }
std::string OYSETUP::CCADEXTENSION() const {
    if (cadSystem_ == KRUNNINGONFCAD) return ".FLX";
    return acadVer_ > 20 ? ".DGN" : ".DWG";
}
std::string OYSETUP::CSLDEXTENSION() const { return cadSystem_ == KRUNNINGONFCAD ? ".WMF" : ".SLD"; }
std::string OYSETUP::CCAEFCADCOMMAND() const { return setupSub(bin_, "F4_DLL_CAE/_CAEFCAD.EXE"); }
std::string OYSETUP::CFCAD_DLL_KX() const { return setupSub(bin_, "F4_DLL_KX"); }
std::string OYSETUP::CFCAD_MNU() const { return setupSub(bin_, "F4_MNU"); }

OYSETUP& OYSETUP::SETKXTYPE() {
    applicationType_ = KKALKUMAX;
    return *this;
}

double OYSETUP::ROUND(double number) const { return common::OYROUND(number, decimals_); }

double OYSETUP::secondsSinceMidnight() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto sinceEpoch = std::chrono::duration<double>(now.time_since_epoch()).count();
    const double fraction = sinceEpoch - static_cast<double>(t);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

bool OYSETUP::PFTESTRESET() {
    timers_.clear();
    return true;
}

bool OYSETUP::PFTESTSTART(std::string_view name, bool sumFlag) {
    if (!debugMsg_) return false;
    const double now = secondsSinceMidnight();
    const std::string token = common::upperAscii(common::trimSpaces(name));
    settingsLinks().debugOutput(setupTimeOfDay(now) + " Start: " + std::string(name));
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.name == token; });
    if (it == timers_.end()) {
        timers_.push_back(Timer{token, 0, 0, sumFlag});
        it = std::prev(timers_.end());
    }
    it->start = now;
    return true;
}

bool OYSETUP::PFTESTSTOP(std::string_view name) {
    if (!debugMsg_) return false;
    const double now = secondsSinceMidnight();
    const std::string token = common::upperAscii(common::trimSpaces(name));
    settingsLinks().debugOutput(setupTimeOfDay(now) + " Stop: " + std::string(name));
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.name == token; });
    if (it == timers_.end()) return false;
    it->stop = now;
    return true;
}

std::string OYSETUP::performanceReport() const {
    double base = 1;
    auto sumTimer = std::find_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.sum; });
    if (sumTimer != timers_.end() && sumTimer->stop - sumTimer->start != 0) base = sumTimer->stop - sumTimer->start;
    std::string text;
    double total = 0;
    for (const auto& t : timers_) {
        const double d = t.stop - t.start;
        text += t.name + " | " + setupReportNumber(d) + " | " + setupReportNumber(d / base * 100) + "%\r\n";
        if (!t.sum) total += d;
    }
    text += "\r\nS U M M E : " + setupReportNumber(total) + " | " + setupReportNumber(total / base * 100) + "%";
    return text;
}

bool OYSETUP::PFTESTOUT() {
    if (!debugMsg_) return false;
    settingsLinks().messageBox(performanceReport(), "Performance-Test", kMbIconInformation | kMbTaskModal);
    return true;
}

OXDSETUP::OXDSETUP(const std::string& startupFilePath) {
    OYINIFILE ini(startupFilePath);
    _XCMVLTDIR_LOCALSETTINGSFOLDER = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLTDIR_LOCALSETTINGSFOLDER");
    _XLACTIVE = ini.GETBOOLVALUE("VAULTKEEPER", "MVLT_DETAILED_CFG");
    if (!_XLACTIVE) return;
    _XCMVLT_MWS_METADATA = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_METADATA");
    _XCMVLT_MWS_RES = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_RES");
    _XCMVLT_MWS_SEED = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_SEED");
    _XCMVLT_MWS_SYMLIBS = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_SYMLIBS");
    _XCMVLT_MWS_IES = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_IES");
    _XCMVLT_MWS_SYMLIBNO = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_SYMLIBNO");
    _XCMVLT_MWS_SYMLIB = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_SYMLIB");
    _XCMVLT_MWS_CSS = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_CSS");
    _XCMVLT_MWS_VIS = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_VIS");
    _XCMVLT_MWS_WIRING = ini.GETSTRINGVALUE("VAULTKEEPER", "MVLT_MWS_WIRING");
}

bool OXDSETUP::SETUP() {
    if (_XLACTIVE) return true;
    const OYSETUP* app = appObject();
    const std::string soft2 = app ? app->CSOFT2() : std::string();
    const std::string ilib = app ? app->CILIB() : std::string();
    _XCMVLT_MWS_IES = setupSub(soft2, "IES");
    _XCMVLT_MWS_CSS = setupSub(ilib, "CSS");
    _XCMVLT_MWS_VIS = setupSub(ilib, "VIS");
    _XCMVLT_MWS_WIRING = setupSub(ilib, "WIRING");
    return true;
}

std::string OXDSETUP::GETMVLTINIFILE() const {
    if (LOCALSETTINGSFOLDERACTIVE()) return _XCMVLTDIR_LOCALSETTINGSFOLDER + "MVLT.INI";
    return setupSub(currentProjectDirectory(), "MVLT.INI");
}

bool GETOZLEAD0() {
    OYINIFILE ini("KX.INI");
    return ini.GETBOOLVALUE("Format", "OZLead0", false);
}

// The values appvalues.h publishes that are read from the application object.
std::string masterDataDirectory() {
    const OYSETUP* app = appObject();
    return app ? app->CSOFT2() : std::string();
}
std::string masterDataFile(const std::string& name) { return fs::join(masterDataDirectory(), name).string(); }
bool isUsEdition() {
    const OYSETUP* app = appObject();
    return app != nullptr && app->_XLUS;
}

}  // namespace tamo::app
