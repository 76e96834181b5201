/*
 * Holds the program-wide values in two function-local records behind plain getters and setters.
 * Most setters just replace a value; setting the project directory can first run recovery on the
 * new folder, and the command line is read from the process until one has been set. Getters that
 * return a reference give the live string, so a later set changes what a kept reference reads.
 */
#include "app/values/appvalues.h"

#include <system_error>

#include "app/storage/tablerecovery.h"
#include "platform/fs/fs.h"

namespace tamo::app {

namespace {
struct ProgramValues {
    std::string iniDir;
    std::string userPrefDir;
    std::string projectDir = kUndefinedProject;
    bool commandLineSet = false;
    std::string commandLine;
    bool usMetric = false;
    std::string dmsDbDir;
    bool zuv = false;
    // Plain pointers that are not owned: nothing here deletes the objects, so whoever destroys one
    // has to set the pointer back to nullptr first.
    OYSETUP* app = nullptr;
    OXDSETUP* workspace = nullptr;
};

// The record is built on the first call, so initializers of other source files can use the values
// regardless of their order.
ProgramValues& values() {
    static ProgramValues v;
    return v;
}
struct StartValues {
    bool dbServer = true;
    bool qt = false;
    bool r5n = false;
    std::string region;
    bool ozLead0 = false;
    std::string tag;
};
StartValues& sv() {
    static StartValues v;
    return v;
}

}  // namespace

const std::string& iniDirectory() { return values().iniDir; }
void setIniDirectory(std::string dir) { values().iniDir = std::move(dir); }
const std::string& userPrefDirectory() { return values().userPrefDir; }
void setUserPrefDirectory(std::string dir) { values().userPrefDir = std::move(dir); }

const std::string& currentProjectDirectory() { return values().projectDir; }
// Does not test for an open project: before one is opened, the name is joined to "UNDEFINED".
// Callers can ask noProjectOpen first.
std::string projectFile(const std::string& name) { return fs::join(values().projectDir, name).string(); }
void setCurrentProjectDirectory(std::string dir) {
    // A project taken up again first finishes what a cut-off change left.
    if (dir != values().projectDir && dir != kUndefinedProject && !dir.empty()) recoverFolder(dir);
    // Changed only after recovery has returned; until then currentProjectDirectory still gives the
    // previous folder.
    values().projectDir = std::move(dir);
}
bool noProjectOpen() { return values().projectDir == kUndefinedProject; }

std::string commandLine() {
    // The separate flag lets an empty line count as set; testing the string alone would fall back
    // to the process.
    if (values().commandLineSet) return values().commandLine;
    // Linux ends each argument with a zero byte, so "prog\0-x\0" becomes "prog -x" once the zeros
    // are blanks and the trailing blank is cut. Blanks inside an argument then look like
    // separators. An unreadable file gives an empty string.
    std::string raw = fs::readFile("/proc/self/cmdline").value_or(std::string());
    for (char& c : raw)
        if (c == '\0') c = ' ';
    while (!raw.empty() && raw.back() == ' ') raw.pop_back();
    return raw;
}

void setCommandLine(std::string line) {
    values().commandLine = std::move(line);
    values().commandLineSet = true;
}

std::string programDirectory() {
    std::error_code ec;
    // The link names the running program file, so "/opt/x/bin/prog" gives "/opt/x/bin", whatever
    // the working directory is. An error gives an empty string, not an exception.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

bool usMetricSwitch() { return values().usMetric; }
void setUsMetricSwitch(bool on) { values().usMetric = on; }
const std::string& dmsDatabaseDirectory() { return values().dmsDbDir; }
void setDmsDatabaseDirectory(std::string dir) { values().dmsDbDir = std::move(dir); }
bool zuvEditionSwitch() { return values().zuv; }
void setZuvEditionSwitch(bool on) { values().zuv = on; }

OYSETUP* appObject() { return values().app; }
void setAppObject(OYSETUP* setup) { values().app = setup; }
OXDSETUP* workspaceSetup() { return values().workspace; }
void setWorkspaceSetup(OXDSETUP* setup) { values().workspace = setup; }

bool dbServerEdition() { return sv().dbServer; }
void setDbServerEdition(bool on) { sv().dbServer = on; }
bool qtReleaseFlag() { return sv().qt; }
void setQtReleaseFlag(bool on) { sv().qt = on; }
bool r5nReleaseFlag() { return sv().r5n; }
void setR5nReleaseFlag(bool on) { sv().r5n = on; }
const std::string& region() { return sv().region; }
void setRegion(std::string text) { sv().region = std::move(text); }
bool ozLeadZeroSwitch() { return sv().ozLead0; }
void setOzLeadZeroSwitch(bool on) { sv().ozLead0 = on; }
const std::string& applicationTag() { return sv().tag; }
void setApplicationTag(std::string tag) { sv().tag = std::move(tag); }

std::string cadBuildNumber(bool qt, bool r5n) { return qt && !r5n ? "08.09.04.19" : "10.00.00.37"; }

std::string editionDateFormat(bool uk, bool us) {
    // The us flag counts only together with uk: (false, true) still gives "DD.MM.YY", and (true,
    // true) gives "MM/DD/YY".
    if (!uk) return "DD.MM.YY";
    return us ? "MM/DD/YY" : "DD/MM/YY";
}

}  // namespace tamo::app
