#pragma once
// The program-wide runtime error handler: three known kinds of error pass
// silently (two of them raising a flag the code concerned tests afterwards);
// every other error opens a small modal dialog in which the user continues,
// ends the program, or writes the error log "vltError.LOG" and reads it.
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "common/error.h"
#include "platform/gui/dialog.h"

namespace tamo::app {

// Raised for errors of the office automation sources / the drawing thumbnail
// control; cleared by the code concerned before the step, tested after it.
extern bool OLEERRORFLAG;
extern bool THUMBERRORFLAG;

struct ErrorRecord {
    struct Frame {
        std::string routine;
        int line = 0;
    };
    std::string subsystem;    // "DBSERVER", "OLE Automation Client", "OXTHUMB" ...
    std::string function;     // the failed operation ("INIT", "SKIP" ...)
    int genCode = 0;          // generic error code
    std::string description;  // standard text of the code (or the error's own)
    std::string argument;
    // Routines active where the error arose, innermost first.
    std::vector<Frame> callStack;

    // The record of a program error (its own trace included).
    static ErrorRecord fromError(const tamo::Error& e);
};

// The standard description of a generic error code.
std::string genCodeDescription(int genCode);

// TRUE for the three silent kinds, FALSE after Continue; "end the program"
// does not come back (unless the program-end step is replaced, as in tests).
bool OYERRORHANDLER(const ErrorRecord& error);

// For the event loop and the service dispatch: a program error (or any
// other exception) that reached them.
bool handleError(const tamo::Error& error);
void handleException(const std::exception_ptr& error);
// Installs handleException as the GUI layer's error handler unless the
// settings switch LERRHANDLEROFF is on.
void installErrorHandler();

// Steps that tests replace: ending the program (default: the exit routine,
// then the process ends) and showing a text file (default: the desktop's
// viewer, xdg-open; not started while the GUI test driver is active).
void setProgramEndStep(std::function<void()> step);
void setTextViewerStep(std::function<bool(const std::string& path)> step);
// Shows a text file through that step (recorded in viewerRequests); the
// path goes to the viewer as one argument, never through a shell.
bool showTextFile(const std::string& path);
// Every viewer request made, as argument lists (program first).
const std::vector<std::vector<std::string>>& viewerRequests();
void clearViewerRequests();

// The text of the error log (lines ended by CR LF). `frames`: the routines
// to list, innermost first.
std::string ERRORLOGTEXT(const ErrorRecord& error, bool english, const std::vector<ErrorRecord::Frame>& frames,
                         std::time_t now);
// The routines the log lists: those active in the handler (without the
// routine writing the log and its caller), then those where the error arose.
std::vector<ErrorRecord::Frame> errorLogFrames(const ErrorRecord& error);
std::string errorLogPath();

class OYERRORWIN : public gui::Dialog {
public:
    explicit OYERRORWIN(QWidget* owner, const std::string& resource = "oyErrorWin") : Dialog(owner, resource) {}
};

class OYERRORWIN_UK : public OYERRORWIN {
public:
    explicit OYERRORWIN_UK(QWidget* owner) : OYERRORWIN(owner, "oyErrorWin_UK") {}
};

// The dialog's logic; shared by both variants.
class OYERRORDIALOGBASE {
public:
    virtual ~OYERRORDIALOGBASE() = default;
    gui::Dialog& dialog() { return *dlg_; }
    // Writes the log and shows it; the dialog stays open.
    bool PBPRINT();
    void PBCONTINUE();
    void PBCANCEL();
    void ENDDIALOG(int code = 2);
    std::int16_t _XSIRC = 2;
    const ErrorRecord& error() const { return error_; }

protected:
    OYERRORDIALOGBASE(gui::Dialog* dlg, const ErrorRecord& error, bool english, const char* className);

private:
    gui::Dialog* dlg_;
    ErrorRecord error_;
    bool english_;
};

class OYERRORDIALOG : public OYERRORWIN, public OYERRORDIALOGBASE {
public:
    OYERRORDIALOG(QWidget* owner, bool flag, const ErrorRecord& error);
    void cancelRequested() override;
};

class OYERRORDIALOG_UK : public OYERRORWIN_UK, public OYERRORDIALOGBASE {
public:
    OYERRORDIALOG_UK(QWidget* owner, bool flag, const ErrorRecord& error);
    void cancelRequested() override;
};

}  // namespace tamo::app
