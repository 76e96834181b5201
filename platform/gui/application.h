#pragma once
// Application object, event loop and exit routine of the GUI layer.
#include <exception>
#include <functional>
#include <string>

class QApplication;
class QWidget;

namespace tamo::gui {

// Creates the one QApplication when there is none yet (tests and libraries may
// call this any number of times). The program does not quit when its last
// window closes; dialog fonts are pinned; the compiled-in resources are
// registered. Returns the application.
QApplication* ensureApplication(int argc = 0, char** argv = nullptr);
// Registers the compiled-in dialog, menu and bitmap resources without an
// application (what reads only resources, e.g. the program's help).
void ensureResources();
// Puts number formatting back to the neutral form after Qt took the
// desktop's locale (called by ensureApplication).
void keepNumbersNeutral();
// Qt's own dialogs and buttons (file dialog, colour and print dialogs) in the
// language of the edition: "de" loads Qt's German translations from Qt's
// translations folder, "en" or "" keeps Qt's English. False when the
// language's translations are not installed (Qt's texts stay English).
bool loadQtTranslations(const std::string& language);

// Reads the font configuration and loads the image-format plugins on a
// thread of their own while the caller goes on starting up; the first font
// or picture the caller needs waits for them (Qt's font database and plugin
// loader hold a lock). After ensureApplication; the event loop takes its
// requests meanwhile and lets the thread go once it is done.
void prepareFontsAndImages();
// Waits for that preparation. A program that ends without the event loop
// calls it before it returns: the thread must not run on while Qt's own
// objects are destroyed at exit.
void awaitPreparation();

// Runs the event loop until quitEventLoop(); returns the code given there.
// The exit routine has run when this returns.
int runEventLoop();
// Ends runEventLoop() with the code.
void quitEventLoop(int code = 0);

// The routine that ends the program's work. It runs exactly once: when
// runEventLoop ends, when the application quits, at std::exit / return from
// main, or when runExitRoutine() is called, whichever comes first. Setting a
// routine arms it again (tests set one each).
void setExitRoutine(std::function<void()> routine);
// Runs the exit routine now unless it ran already; answers true when it ran now.
bool runExitRoutine();
bool exitRoutineHasRun();

// SIGTERM and SIGINT end the program as its own end does: the exit routine
// runs and the event loop (with any modal loop inside it) ends with code 0.
// The signal is taken over by the event loop, not handled inside the signal
// handler. Needs the application; call once.
void endOnTerminationSignals();

// Handler for exceptions raised by dialog code called from the event loop
// (control events, timers, menu commands). Without one they are printed to
// stderr. While the test driver is active they propagate to the caller, so a
// test sees them.
void setErrorHandler(std::function<void(std::exception_ptr)> handler);
// Runs fn with the error handling above.
void guarded(const std::function<void()>& fn);

// True under QT_QPA_PLATFORM=offscreen (tests, headless runs).
bool isHeadless();

// Width and height of the primary screen in pixels.
int screenWidth();
int screenHeight();

// Lets pending events run (paint, posted calls) without blocking.
void processEvents();

// Wait cursor while the object lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tamo::gui
