/*
 * Brings errors to one decision point, OYERRORHANDLER, which notes them in a flag, passes over
 * them or shows a modal dialog whose code decides whether the program ends. Exceptions from the
 * user interface and the CAD link are first turned into an ErrorRecord. From the dialog the record
 * can be written to a log, together with system data and the routine trace, and opened in a text
 * viewer. Ending the program and viewing a text are replaceable steps, and viewer requests are
 * recorded in either case.
 */
#include "app/ui/errorhandler.h"

#include <sys/utsname.h>

#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "app/values/appvalues.h"
#include "app/values/cadhost.h"
#include "app/values/oysetup.h"
#include "common/date.h"
#include "common/strings.h"
#include "common/trace.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/gui/testscript.h"
#include "platform/process/process.h"

namespace tamo::app {

// OYERRORHANDLER sets this flag for an automation error and clears it on the next error of another
// subsystem. Code that relies on it has to read it before a further error is handled.
bool OLEERRORFLAG = false;
// Set for an OXTHUMB error and cleared by later errors, except automation errors, which return
// before reaching it.
bool THUMBERRORFLAG = false;

namespace {

std::function<void()>& programEndStep() {
    static std::function<void()> step;
    return step;
}

std::function<bool(const std::string&)>& textViewerStep() {
    static std::function<bool(const std::string&)> step;
    return step;
}

std::vector<std::vector<std::string>>& requests() {
    static std::vector<std::vector<std::string>> list;
    return list;
}

// "NAME(12)" as the routine trace writes it.
ErrorRecord::Frame parseFrame(const std::string& text) {
    // Splits at the last opening parenthesis, so "NAME(12)" gives NAME and 12, and "A(B)(7)" gives
    // "A(B)" and 7. Text without that form is kept whole as the routine name.
    ErrorRecord::Frame f;
    const auto open = text.rfind('(');
    if (open == std::string::npos || text.empty() || text.back() != ')') {
        f.routine = text;
        return f;
    }
    f.routine = text.substr(0, open);
    // atoi stops at the closing parenthesis; without leading digits the line becomes 0.
    f.line = std::atoi(text.c_str() + open + 1);
    return f;
}

std::string osText() {
    struct utsname u {};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " (" + u.version + ") " + u.machine;
}

// An installed step may return, and then so does this function. Otherwise the exit routine runs
// first, because std::exit does not unwind the stack and destructors of local objects on it are
// not run.
void endProgram() {
    if (programEndStep()) {
        programEndStep()();
        return;
    }
    gui::runExitRoutine();
    gui::awaitPreparation();
    std::exit(0);
}

}  // namespace

// The request is recorded before anything else, so viewerRequests shows it even when an installed
// step takes over or nothing is opened. The result says only whether the viewer could be started,
// not whether it showed the file.
bool showTextFile(const std::string& path) {
    // The desktop's viewer gets the path as one argument; nothing is interpreted.
    requests().push_back({"xdg-open", path});
    if (textViewerStep()) return textViewerStep()(path);
    // Tests of the program's parts open nothing; a scripted run of the
    // program hands the file to the desktop's opener like any run.
    if (gui::test::active() && !gui::test::scripted()) return true;
    process::Process viewer;
    return viewer.start("xdg-open", {path}) == 0;
}

// Codes without an entry, such as 10, give an empty string, which ErrorRecord::fromError takes as
// the sign to use the error's own description.
std::string genCodeDescription(int genCode) {
    static const struct {
        int code;
        const char* text;
    } table[] = {
        {1, "Argument error"},        {2, "Bound error"},           {3, "String overflow"},
        {4, "Numeric overflow"},      {5, "Zero divisor"},          {6, "Numeric error"},
        {7, "Syntax error"},          {8, "Operation too complex"}, {11, "Memory low"},
        {12, "Undefined function"},   {13, "No exported method"},   {14, "Variable does not exist"},
        {15, "Alias does not exist"}, {16, "No exported variable"}, {20, "Create error"},
        {21, "Open error"},           {22, "Close error"},          {23, "Read error"},
        {24, "Write error"},          {25, "Print error"},          {30, "Operation not supported"},
        {31, "Limit exceeded"},       {32, "Corruption detected"},  {33, "Data type error"},
        {34, "Data width error"},     {35, "Workarea not in use"},  {36, "Workarea not indexed"},
        {37, "Exclusive required"},   {38, "Lock required"},        {39, "Write not allowed"},
        {40, "Append lock failed"},   {41, "Lock error"},
    };
    for (const auto& e : table)
        if (e.code == genCode) return e.text;
    return {};
}

// The table text wins over the error's own description: code 21 becomes "Open error" whatever text
// the error carries.
ErrorRecord ErrorRecord::fromError(const tamo::Error& e) {
    ErrorRecord r;
    r.subsystem = e.subsystem();
    r.function = e.operation();
    r.genCode = e.code();
    r.description = genCodeDescription(e.code());
    if (r.description.empty()) r.description = e.description();
    r.argument = e.argument();
    for (const auto& t : e.callStack()) r.callStack.push_back(parseFrame(t));
    return r;
}

void setProgramEndStep(std::function<void()> step) { programEndStep() = std::move(step); }
void setTextViewerStep(std::function<bool(const std::string&)> step) { textViewerStep() = std::move(step); }
const std::vector<std::vector<std::string>>& viewerRequests() { return requests(); }
void clearViewerRequests() { requests().clear(); }

std::string errorLogPath() {
    const OYSETUP* app = appObject();
    return fs::join(app ? app->CSOFT2() : std::string(), "vltError.LOG").string();
}

// Returns true when the error was dealt with without a dialog and false once a dialog was shown,
// whichever button closed it. The checks run in a fixed order, and each one that does not apply
// clears its flag before the next.
bool OYERRORHANDLER(const ErrorRecord& error) {
    TAMO_TRACE("OYERRORHANDLER");
    if (error.subsystem == "OLE Automation Client" || error.subsystem == "Microsoft Excel") {
        OLEERRORFLAG = true;
        return true;
    }
    OLEERRORFLAG = false;
    if (error.subsystem == "OXTHUMB") {
        THUMBERRORFLAG = true;
        return true;
    }
    THUMBERRORFLAG = false;
    // A failed INIT of a database server sets no flag and shows nothing. Subsystem and function
    // are compared regardless of case here, unlike the subsystem names above.
    if (common::upperAscii(error.subsystem) == "DBSERVER" && common::upperAscii(error.function) == "INIT") return true;

    TAMO_TRACE_LINE();
    const OYSETUP* app = appObject();
    QWidget* owner = ownWidgetOf(OYPARENTWINDOW());
    int code = 2;
    if (app && app->_XLUK) {
        OYERRORDIALOG_UK dlg(owner, false, error);
        dlg.execModal();
        code = dlg._XSIRC;
    } else {
        OYERRORDIALOG dlg(owner, false, error);
        dlg.execModal();
        code = dlg._XSIRC;
    }
    // Code 2 comes from PBCANCEL; continuing gives 0 and falls through. The CAD system is rescued
    // first because endProgram normally does not return. The return inside this branch is reached
    // only with an installed end step.
    if (code == 2) {
        TAMO_TRACE_LINE();
        if (auto* cad = CadHost::current()) cad->RESCUECADSYSTEM();
        endProgram();
        return false;
    }
    return false;
}

bool handleError(const tamo::Error& error) { return OYERRORHANDLER(ErrorRecord::fromError(error)); }

// Rethrows the stored exception to find out its type; a null pointer does nothing. tamo::Error is
// caught first because it carries subsystem, code and call stack, which the general branch would
// lose.
void handleException(const std::exception_ptr& error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const tamo::Error& e) {
        handleError(e);
    } catch (const std::exception& e) {
        // A programming error: no subsystem of its own.
        ErrorRecord r;
        r.subsystem = "tamoCAD";
        r.description = e.what();
        OYERRORHANDLER(r);
    } catch (...) {
        // Nothing can be learnt about a thrown value of unknown type, so only the subsystem is
        // filled in.
        ErrorRecord r;
        r.subsystem = "tamoCAD";
        OYERRORHANDLER(r);
    }
}

void installErrorHandler() {
    const OYSETUP* app = appObject();
    // With the handler switched off, neither the user interface nor the CAD link gets one.
    if (app && app->LERRHANDLEROFF()) return;
    gui::setErrorHandler(handleException);
    // Only a CAD link that exists at this moment gets the handler, so the link has to be set up
    // before this call.
    if (auto* cad = CadHost::current())
        cad->setErrorHandler([](const std::exception& e) {
            // The link passes a reference instead of an exception pointer, so the type is found by
            // a cast; the two branches match those of handleException.
            if (const auto* te = dynamic_cast<const tamo::Error*>(&e)) {
                handleError(*te);
            } else {
                ErrorRecord r;
                r.subsystem = "tamoCAD";
                r.description = e.what();
                OYERRORHANDLER(r);
            }
        });
}

// Joins the live trace, innermost routine first, with the call stack stored in the error. The two
// entries skipped are those PBPRINT and its button handler put on the trace, so a further traced
// routine between them and this call would shift the cut. OYERRORHANDLER itself is still listed. A
// trace of two entries or fewer adds nothing.
std::vector<ErrorRecord::Frame> errorLogFrames(const ErrorRecord& error) {
    std::vector<ErrorRecord::Frame> out;
    const auto now = trace::stack();
    // Leave out the routine writing the log and its caller, the button dispatch;
    // stop at the handler: what lies outside it is where the error arose.
    for (std::size_t i = 2; i < now.size(); ++i) {
        const std::string name = now[i].routine ? now[i].routine : "";
        out.push_back({name, now[i].line});
        if (name == "OYERRORHANDLER") break;
    }
    for (const auto& f : error.callStack) out.push_back(f);
    return out;
}

// Builds the whole log in memory, each line ended by CR and LF. Time and frames are passed in
// rather than fetched here, so the caller decides which moment and which stack the log describes.
// Without an application object the build and directory entries stay empty.
std::string ERRORLOGTEXT(const ErrorRecord& error, bool english, const std::vector<ErrorRecord::Frame>& frames,
                         std::time_t now) {
    const std::string eq(34, '=');
    const std::string dash(81, '-');
    const OYSETUP* app = appObject();
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    line(eq);
    line("MVLT Database Server Error Log");
    line(eq);
    line("");
    line(dash);
    if (english) {
        line("In order to analyse the problem asap, we kindly ask you to describe the");
        line("circumstances under which the error occured.");
    } else {
        line("Um das aufgetretene Problem moeglichst schnell zu analysieren, moechten wir      ");
        line("Sie freundlich bitten die Situation zu beschreiben waehrend der es auftrat.      ");
    }
    line(dash);
    line(english ? "Circumstances    : " : "Situationsbeschreibung: ");
    for (int i = 0; i < 4; ++i) line("");
    line(dash);
    line(english ? "Internal Data" : "Interne Daten");
    line(dash);
    line("");
    line("OS         : " + osText());
    line("");
    line("Build-Info : " + (app ? app->CBUILDINFO() : std::string()));
    std::tm tmNow{};
    // localtime_r fills our own structure instead of a shared static one. Its year counts from
    // 1900 and its month from 0, so 124 and 0 become January 2024.
    localtime_r(&now, &tmNow);
    line("Date       : " + dtoc(Date::fromYmd(tmNow.tm_year + 1900, tmNow.tm_mon + 1, tmNow.tm_mday)));
    char hms[16];
    std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", tmNow.tm_hour, tmNow.tm_min, tmNow.tm_sec);
    line(std::string("Time       : ") + hms);
    line("");
    line("BIN        : " + (app ? app->CBIN() : std::string()));
    line("DATA       : " + (app ? app->CDATA() : std::string()));
    line("PROJECTS   : " + (app ? app->CPROJECTS() : std::string()));
    line("");
    line("Subsystem  : " + error.subsystem);
    line("Function   : " + error.function);
    line("Error-Code : (" + std::to_string(error.genCode) + ") " + error.description);
    line("Argument   : " + error.argument);
    line("");
    line("CallStack  :");
    // The 13 blanks put the routine names below the values, as a label such as "Error-Code : " is
    // 13 characters wide.
    for (const auto& f : frames) line(std::string(13, ' ') + f.routine + " (" + std::to_string(f.line) + ")");
    return out;
}

// The dialog passed in must already be constructed, because the body calls it at once. The button
// handlers capture this object, so it must live as long as the dialog can raise events. Centring
// halves the free space: a 400 pixel dialog on a 1920 pixel screen starts at 760.
OYERRORDIALOGBASE::OYERRORDIALOGBASE(gui::Dialog* dlg, const ErrorRecord& error, bool english, const char* className)
    : dlg_(dlg), error_(error), english_(english) {
    dlg_->setClassName(className);
    const OYSETUP* app = appObject();
    dlg_->setCaption((english ? "Error in " : "Fehler in ") + (app ? app->CBUILDINFO() : std::string()));
    dlg_->setTopmost(true);
    const auto g = dlg_->geometry();
    dlg_->moveWindow((gui::screenWidth() - g.w) / 2, (gui::screenHeight() - g.h) / 2);
    // The trace entry made here is one of the two that errorLogFrames skips; without it the log
    // would lose a real frame.
    dlg_->on("PBPRINT", gui::Event::Clicked, [this] {
        TAMO_TRACE("OYERRORDIALOG:DISPATCH");
        PBPRINT();
    });
    dlg_->on("PBCONTINUE", gui::Event::Clicked, [this] { PBCONTINUE(); });
    dlg_->on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

// Does not end the dialog, so after printing the user still chooses between continuing and ending
// the program.
bool OYERRORDIALOGBASE::PBPRINT() {
    TAMO_TRACE("OYERRORDIALOG:PBPRINT");
    const std::string text = ERRORLOGTEXT(error_, english_, errorLogFrames(error_), std::time(nullptr));
    const std::string path = errorLogPath();
    // A log that cannot be written or shown leaves the dialog open, nothing said.
    if (!fs::writeFileAtomic(path, text, false)) return false;
    return showTextFile(fs::resolvePath(path).string());
}

void OYERRORDIALOGBASE::PBCONTINUE() { ENDDIALOG(0); }
void OYERRORDIALOGBASE::PBCANCEL() { ENDDIALOG(2); }

// The code is stored before the dialog ends because OYERRORHANDLER reads _XSIRC, not the result of
// execModal.
void OYERRORDIALOGBASE::ENDDIALOG(int code) {
    _XSIRC = static_cast<std::int16_t>(code);
    dlg_->endDialog(code);
}

// The window base comes first and the shared base then receives it as its dialog. The unnamed flag
// is not used.
OYERRORDIALOG::OYERRORDIALOG(QWidget* owner, bool, const ErrorRecord& error)
    : OYERRORWIN(owner), OYERRORDIALOGBASE(this, error, false, "OYERRORDIALOG") {}

// Escape and the close box continue: ending the program must be chosen.
void OYERRORDIALOG::cancelRequested() { PBCONTINUE(); }

OYERRORDIALOG_UK::OYERRORDIALOG_UK(QWidget* owner, bool, const ErrorRecord& error)
    : OYERRORWIN_UK(owner), OYERRORDIALOGBASE(this, error, true, "OYERRORDIALOG_UK") {}

// As in the German dialog, closing without a choice gives code 0, so the program goes on.
void OYERRORDIALOG_UK::cancelRequested() { PBCONTINUE(); }

}  // namespace tamo::app
