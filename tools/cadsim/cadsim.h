#pragma once
// The CAD side, simulated: writes the start-up file, the exchange file and
// object exchange files as the CAD add-in does, calls the automation server
// without a time-out, answers CAD jobs and publishes a CAD window that
// records every call the program makes to it.
#include "platform/automation/bus.h"
#include "platform/automation/mvltole.h"
#include "platform/automation/window.h"
#include "platform/dde/dde.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamo::cadsim {

struct Exchange {
    std::string status;
    std::vector<std::string> parameters;
    bool present = false;  // the file had a status
};

struct ProjectSync {
    std::string path;
    std::string file;
    std::string id;
};

struct Startup {
    std::string edition = "DE";  // [LOCALIZATION] "MVLTVER"
    std::string region;          // [LOCALIZATION] "REGION"
    bool qt = true;              // [CAD] "QT"
    bool r5n = false;            // [CAD] "R5n"
    std::string dmsDatabase;     // [VAULTKEEPER] "DBDIR"
    // The edition directory section: name and its keys.
    std::string directorySection;
    std::vector<std::pair<std::string, std::string>> directories;
};

// One object of an object exchange file: 4-digit tags and values.
using ObjectProperties = std::vector<std::pair<int, std::string>>;

// A text the CAD side can put on one line of its object files: no line break
// and only characters the files' code page (cp1252) has.
bool fitsExchangeLine(std::string_view utf8);
// A text for one line of its INI files (start-up and request file): no line
// break, UTF-8 text; a line cp1252 cannot hold goes out in UTF-8.
bool fitsIniLine(std::string_view utf8);

// Objects in a readable text form, for people writing an object exchange
// file by hand: one object per block, one "TAG=value" line per property with
// a tag of four digits, the object type (tag 0001) first; blank lines
// separate the objects, lines beginning with '#' are comments. The value is
// everything after the first '='. No objects at all is the empty selection.
struct ObjectText {
    std::vector<ObjectProperties> objects;
    std::string error;  // "line N: ..." when the text was refused
};
ObjectText parseObjectText(std::string_view utf8);

class CadSim {
public:
    static constexpr std::uint32_t kDefaultWindow = 4711;

    explicit CadSim(const automation::Bus& bus, std::uint32_t windowId = kDefaultWindow,
                    std::string title = "Norvane MVLT QT - Zeichnung1.dwg",
                    std::string className = "DraftwerkMainFrame");
    ~CadSim();

    // Publishes the CAD window on the bus.
    bool start();
    std::uint32_t windowId() const { return windowId_; }
    automation::WindowPublisher& window() { return *window_; }
    const std::vector<std::string>& windowRecord() const { return window_->record(); }
    // Runs the event loop until the window has recorded `call` (after the
    // first `from` entries); false on time-out.
    bool waitForWindowCall(const std::string& call, std::size_t from = 0, int timeoutMs = 5000);

    // DDE services of the CAD host ("Dwrk"/"Keyin", "AutoCAD.r16.DDE"/"System"
    // ...), on the bus named by DBUS_SESSION_BUS_ADDRESS; false when the name
    // cannot be had. Commands received, per service in order, as
    // "service|topic|command".
    bool serveDde(const std::string& service, const std::string& topic);
    std::vector<std::string> ddeCommands() const;

    // Files of the CAD side, in the exchange folder.
    static std::string exchangeFolder();
    bool writeStartup(const Startup& s);
    // False, and nothing written, when a value does not fit on one line.
    bool writeRequest(const std::string& status, const std::vector<std::string>& parameters,
                      const std::optional<ProjectSync>& sync = std::nullopt);
    // Writes raw bytes as the exchange file (damaged files in tests).
    bool writeRawRequest(const std::string& bytes);
    Exchange readAnswer() const;
    // Whether the program answered: writing a request remembers the exchange
    // file as written, markExchange() the file as it stands (for calls that
    // go out without a request). answered() is true once the program has
    // written the file again and it holds a status; the request's own bytes
    // written anew are an answer too, the file left as it was is none.
    void markExchange();
    bool answered() const;
    std::vector<std::string> readSequentialAnswer() const;
    // An empty list writes an empty file: the CAD side's empty selection. False,
    // and nothing written, for a tag beyond four digits or a value that does
    // not fit on one line.
    static bool writeObjects(const std::string& fileName, const std::vector<ObjectProperties>& objects);
    // The objects of an exchange file the program wrote (tags as numbers); nullopt when missing.
    static std::optional<std::vector<ObjectProperties>> readObjects(const std::string& fileName);

    // Calls; each goes out without a time-out.
    automation::mvltole::Client& client() { return client_; }
    automation::Call service(std::int32_t number);
    // Calls the service and waits for the answer (the event loop runs).
    bool serviceAndWait(std::int32_t number, int timeoutMs = -1);
    // Answers a "JOB": writes the job's answer and calls back with 5555.
    automation::Call answerJob(const std::vector<std::string>& answer, const std::string& status = "JOB");
    // Abandons the job: service 776.
    automation::Call cancelJob();
    // The height a user takes from the drawing for the symbol chooser's
    // "PICK_HEIGHT" job: always this one here.
    static constexpr const char* kCannedHeight = "2.5";
    // Answers that job: the same service again with "CALL_AGAIN" and the height.
    automation::Call answerHeightPick(std::int32_t service, const std::string& height = kCannedHeight);

    // The main window's service message (the way service 790 ends the program).
    automation::Call windowMessage(std::uint32_t message, std::int32_t wParam, std::int32_t lParam = 0);
    automation::Call endProgram();

    // The answer-script driver of a program started with TAMO_GUI_SCRIPT:
    // a main-window command by name (false when unknown or on no answer),
    // the main window's caption and its menu items (number, enabled, text).
    bool command(const std::string& operation, int timeoutMs = 10000);
    enum class CommandOutcome {
        Done,
        Started,    // running in the program, its dialogs open for the user at the display
        Unknown,    // the program knows no command of that name
        NoDriver,   // what serves the name publishes no command driver
        NoProgram,  // nothing serves the automation server's name
        NoAnswer,   // no answer in time, or a failed call (detail says which)
    };
    struct CommandResult {
        CommandOutcome outcome = CommandOutcome::NoAnswer;
        std::string detail;  // the bus error, when there was one
    };
    CommandResult runCommand(const std::string& operation, int timeoutMs = 10000);
    std::string caption(int timeoutMs = 5000);
    struct MenuItem {
        int id = 0;
        bool enabled = false;
        std::string text;
    };
    std::vector<MenuItem> menu(int timeoutMs = 5000);
    // A menu item chosen by number (a disabled one does nothing) and an
    // accelerator key pressed on the main window; false when the window has
    // no such item or key, or on no answer.
    bool choose(int item, int timeoutMs = 10000);
    bool key(const std::string& sequence, int timeoutMs = 10000);
    // The main window's toolbar: item number (0 for a separator), usable, tooltip.
    struct ToolbarButton {
        int id = 0;
        bool enabled = false;
        std::string tooltip;
    };
    std::vector<ToolbarButton> toolbar(int timeoutMs = 5000);

private:
    automation::Bus bus_;
    std::uint32_t windowId_;
    std::unique_ptr<automation::WindowPublisher> window_;
    std::vector<std::unique_ptr<dde::Endpoint>> dde_;
    automation::mvltole::Client client_;
    struct ExchangeMark {
        bool exists = false;
        std::uint64_t device = 0, inode = 0;
        std::string bytes;
    };
    ExchangeMark mark_;
};

}  // namespace tamo::cadsim
