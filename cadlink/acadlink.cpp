/*
 * Starts a CAD host and sends it commands, by DDE for AutoCAD and as keystrokes for the FCAD
 * windows. A running host is recognised by the title or class of its window on the automation bus.
 * If none is found, the configured command line is started and the startup delay waited out before
 * the command is sent. File names for a drawing to open travel through the exchange file, so that
 * file is written before the command that makes the host act on it.
 */
#include "cadlink/acadlink.h"

#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/tamocadcom.h"
#include "ox_c2.h"
#include "platform/automation/window.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace tamo::cadlink {

CadNotice::~CadNotice() = default;

namespace {

bool beginsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

CadHostSettings CadHostSettings::fromApplication() {
    CadHostSettings s;
    // The exchange folder serves when there is no application object; otherwise CTEMP replaces it.
    s.temp = fs::exchangeFolder().string();
    if (const app::OYSETUP* a = app::appObject()) {
        s.cadCommand = a->CCADCOMMAND();
        s.temp = a->CTEMP();
        s.acadVersion = a->SIACADVER();
        s.lt = a->LLT();
        s.arxName = a->CARXNAME();
        s.startupDelay = a->SISTARTUPDELAY();
    }
    s.zuv = app::zuvEditionSwitch();
    return s;
}

CadHostLink cadHostLink() {
    TAMOCADCOM* a = TAMOCADCOM::cadApp();
    return CadHostLink(a ? a->bus() : automation::Bus(), CadHostSettings::fromApplication());
}

std::vector<std::string> moduleLoadLines(int acadVersion, bool lightEdition) {
    if (lightEdition) return {};
    return {acadVersion == 16 ? "(load \"ox4r2k4\")" : "(load \"ox4r2k\")"};
}

std::string CadHostLink::startScript() const { return (fs::Path(s_.temp) / "OXSTART.SCR").string(); }

// Splits the setting and the extra words together, finds out how many leading words form the
// program path and passes the rest as arguments.
bool CadHostLink::startCad(const std::string& extra) {
    std::vector<std::string> words = process::splitCommandLine(s_.cadCommand + extra);
    if (words.empty()) return false;
    // A program path with blanks, unquoted as the setting may hold it
    // ("C:\Program Files\...\acad.exe"): as Windows starts such a line, the
    // words are joined until they name a program.
    const auto isProgram = [](const std::string& path) {
        return std::filesystem::is_regular_file(path) && ::access(path.c_str(), X_OK) == 0;
    };
    std::size_t used = 1;
    std::string program = words.front();
    if (!s_.cadCommand.starts_with('"')) {
        std::string joined = program;
        // For C:\Program Files\acad.exe /b x the first word "C:\Program" is no program, so
        // "Files\acad.exe" is joined to it, the path is found and used becomes 2. If no joined
        // path is a program, the first word is started with the remaining words as its arguments.
        for (std::size_t n = 1; n < words.size() && !isProgram(program); ++n) {
            joined += ' ' + words[n];
            if (isProgram(joined)) {
                program = joined;
                used = n + 1;
            }
        }
    }
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(used));
    process::Process p;
    return p.start(program, words) == 0;
}

// Keeps events running during the delay instead of sleeping, so the caller's notice window can
// still repaint. With focusFcad the host is raised repeatedly, as its window may appear at any
// moment of the wait.
void CadHostLink::waitStartupDelay(bool focusFcad) {
    if (s_.startupDelay <= 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(s_.startupDelay);
    automation::processEventsUntil(
        [&] {
            if (focusFcad) FOCUSFCAD();
            return std::chrono::steady_clock::now() >= until;
        },
        s_.startupDelay * 1000 + 100);
}

std::uint32_t CadHostLink::GETACADWINDOWHANDLE() {
    const auto windows = automation::window::list(bus_);
    // Titles are the outer loop, so an Architectural Desktop window is preferred even if an
    // AutoCAD window comes earlier in the list.
    for (const char* title : {"Autodesk Architectural Desktop", "AutoCAD"})
        for (const auto& w : windows)
            if (beginsWith(w.title, title)) return w.id;
    return 0;
}

// FALSE also when AutoCAD is already running and force is not set; startScriptFailed() tells that
// case from a script that could not be written.
bool CadHostLink::LAUNCHAUTOCAD(CadNotice* notice, const std::vector<std::string>& commands, bool force) {
    startScriptFailed_ = false;
    if (!force && GETACADWINDOWHANDLE() != 0) return false;
    std::string script;
    for (const auto& c : commands) script += c + "\r\n";
    // The script has to exist before the start, because the command line refers to it. It is
    // stored in CP1252, so umlauts in the commands are converted from UTF-8 first.
    if (!fs::writeFileAtomic(startScript(), cp::fromUtf8(script, cp::CodePage::CP1252))) {
        startScriptFailed_ = true;
        return false;
    }
    if (notice) {
        notice->SHOW();
        notice->CAPTION("Starte AutoCAD ...");
    }
    // Names the file of startScript() without its extension, so both names must change together.
    // The quotes keep a temporary folder with blanks in one argument.
    return startCad(" /b \"" + (fs::Path(s_.temp) / "OXSTART").string() + "\"");
}

// TRUE with started FALSE means a window was already there, and then no delay is waited.
bool CadHostLink::START_ACAD(CadNotice* notice, bool& started) {
    started = false;
    if (GETACADWINDOWHANDLE() != 0) return true;
    if (notice) {
        notice->SHOW();
        notice->CAPTION("Starte AutoCAD ...");
    }
    if (!startCad({})) return false;
    waitStartupDelay(false);
    started = true;
    return true;
}

std::string CadHostLink::ACADDDENAME() const {
    // Version 14 is tested before the light edition, so a light 14 still gets the r14 name.
    // Versions other than 14 and 16 fall through to r15.
    if (s_.acadVersion == 14) return "AutoCAD.r14.DDE";
    if (s_.lt) return "AutoCAD LT.DDE";
    if (s_.acadVersion == 16) return "AutoCAD.r16.DDE";
    return "AutoCAD.r15.DDE";
}

// TRUE means that AutoCAD was running or could be started, not that the command arrived.
bool CadHostLink::CALL_ACAD(const std::string& command, CadNotice* notice) {
    bool started = false;
    if (!START_ACAD(notice, started)) return false;
    // The transaction's result is not examined: no answering server fails silently.
    if (oxDDENew(ACADDDENAME().c_str(), "System") != 0) {
        oxDDE(command.c_str());
        oxDDEDelete();
    }
    return true;
}

bool CadHostLink::LOAD_ADS_APP(CadNotice* notice) {
    // The light edition loads no module; this counts as success, so callers need no case of their
    // own.
    if (s_.lt) return true;
    return CALL_ACAD("[^3^3(load \"" + GETARXNAME() + "\") ]", notice);
}

bool CadHostLink::ACDWGLOAD(const std::string& file, CadNotice* notice, const std::string& extra) {
    // Without the file named in the exchange file the CAD side has nothing to open.
    if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, {"_OXOPEN", file, extra})) return false;
    if (s_.acadVersion == 15) {
        CALL_ACAD("[^3^3oxMDIOpen^13]", notice);
    } else {
        CALL_ACAD("[^3^3oxOpen^13]", notice);
        if (s_.zuv) CALL_ACAD("[^3^3(load \"oxzuv\")^13]", notice);
    }
    return true;
}

void CadHostLink::FOCUSACAD() {
    if (const auto w = GETACADWINDOWHANDLE()) automation::window::raise(bus_, w);
}

std::uint32_t CadHostLink::GETFCADWINDOWHANDLE() {
    for (const auto& w : automation::window::list(bus_))
        if (w.className == "FCADFRAME") return w.id;
    return 0;
}

std::uint32_t CadHostLink::GETFCADINPUTHANDLE() {
    for (const auto& w : automation::window::list(bus_))
        if (w.className == "FCADTEXT") return w.id;
    return 0;
}

// FALSE if there is no input window; nothing is sent then. The escape goes first, to leave a
// command still pending in the host, and the carriage return last, to submit the text.
bool CadHostLink::TALKTOFCAD(const std::string& command, bool escape) {
    const auto input = GETFCADINPUTHANDLE();
    if (input == 0) return false;
    // One message per character, in order, as typed.
    if (escape) automation::window::sendKeys(bus_, input, std::string(1, '\x1b'));
    std::size_t pos = 0;
    while (pos < command.size()) {
        const std::size_t start = pos;
        // Moves pos past one whole UTF-8 character, so "ä" is sent as its two bytes in one
        // message. If pos does not advance, the next line steps one byte on, which keeps the loop
        // from running forever.
        cp::utf8Next(command, pos);
        if (pos <= start) pos = start + 1;
        automation::window::sendKeys(bus_, input, command.substr(start, pos - start));
    }
    automation::window::sendKeys(bus_, input, std::string(1, '\r'));
    return true;
}

bool CadHostLink::CALL_FCAD(const std::string& command, CadNotice* notice, bool escape) {
    if (TALKTOFCAD(command, escape)) return true;
    if (notice) {
        notice->SHOW();
        notice->CAPTION("Starte Zeichnungseditor ...");
    }
    // The result is not needed: if the start failed, the second TALKTOFCAD finds no input window
    // and returns FALSE. That attempt sends no escape, since a fresh host has no command pending.
    startCad({});
    waitStartupDelay(true);
    return TALKTOFCAD(command, false);
}

bool CadHostLink::FOCUSFCAD() {
    const auto frame = GETFCADWINDOWHANDLE();
    if (frame == 0) return false;
    automation::window::raise(bus_, frame);
    return true;
}

bool CadHostLink::LTVBALWAYSONTOP(int mode, std::uint32_t window) {
    // Mode 1 sets the window topmost; any other mode takes that away again.
    automation::window::setTopmost(bus_, window, mode == 1);
    return true;
}

}  // namespace tamo::cadlink
