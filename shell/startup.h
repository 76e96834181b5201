#pragma once
// Start and end of the program: the start routine that refuses a second
// instance, reads the start-up file, checks the installation, sets the
// runtime conventions and creates the program-wide objects and the main
// window; and the exit routine, whose steps take effect once per run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "platform/automation/bus.h"
#include "shell/startlinks.h"

namespace tamo::automation {
class Server;
}
namespace tamo::cadlink {
class TAMOCADOLE;
}

namespace tamo::app {
class T;
class CP;
}  // namespace tamo::app

namespace tamo::shell {

class TAMOCADWINDOW;

// TRUE when the server-program directory and the master-data directory
// accept a test file; otherwise, unless quiet, names them in a message.
bool MVLT_CHECKINSTALLATION(bool quiet = false);
// The text of that message for the directories that cannot be written.
std::string installationProblemText(const std::vector<std::string>& dirs);

// One run of the program: the objects the start routine creates, in the
// order it creates them.
class ProgramRun {
public:
    enum class Outcome {
        Started,            // the event loop may run
        PreviousInstance,   // a second start, refused with a message
        InstallationCheck,  // a directory cannot be written; no message
        NoStationName,      // the name dialog was cancelled; no message
    };

    struct Options {
        std::vector<std::string> args;  // the command line after the program name
        bool ownBus = false;            // serve on `bus` instead of the session bus
        automation::Bus bus;
        std::string iniDirectory;  // in place of the program file's directory
    };
    ProgramRun();
    explicit ProgramRun(Options options);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // APP:START up to the event loop.
    Outcome start();
    // The event loop; its result. The exit routine has run when it returns.
    int run();

    // OXCHECKPREV: TRUE when no previous instance runs. The claim on the
    // server name (or the per-user lock without a bus) is taken here, so two
    // starts at the same moment cannot both pass.
    bool OXCHECKPREV(const std::string& prefix);
    // TAMOCADCLEANUP: the steps take effect once per run; TRUE.
    bool TAMOCADCLEANUP();
    int cleanupRuns() const { return cleanupRuns_; }

    cadlink::TAMOCADOLE* application() const { return app_.get(); }
    TAMOCADWINDOW* mainWindow() const { return window_.get(); }
    const automation::Bus& bus() const { return bus_; }

    // The one run of the process (nullptr outside start .. destruction).
    static ProgramRun* current();

    // After a start that failed, and at the end of the run: the lock file
    // and the private folders this run created are taken back (a folder
    // only when empty; never one it found).
    void removeWhatStartMade();

private:
    bool STARTTAMOCAD();
    void releaseInstanceClaim();

    Options opt_;
    automation::Bus bus_;
    bool nameClaimed_ = false;
    int lockFd_ = -1;
    bool lockMade_ = false;
    std::unique_ptr<cadlink::TAMOCADOLE> app_;
    std::unique_ptr<app::OXDSETUP> workspace_;
    std::unique_ptr<app::T> translator_;
    std::unique_ptr<app::CP> pathMapping_;
    std::unique_ptr<TAMOCADWINDOW> window_;
    std::unique_ptr<automation::Server> driver_;  // the answer-script driver, when scripted
    bool docManager_ = false;
    bool lockManager_ = false;
    bool exitRegistered_ = false;
    bool cleanedUp_ = false;
    int cleanupRuns_ = 0;
};

// The program: APP:START and the event loop; the process's exit code.
int APP_START(int argc, char** argv);

}  // namespace tamo::shell
