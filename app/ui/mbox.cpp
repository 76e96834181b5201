/*
 * The boxes here all go through MBOX, which translates, brings the owner to the front and sets the
 * application name before the caption. The failure helpers assemble their text first, pass it as
 * already translated and answer false, so that a caller can return the result directly. The reason
 * for a failed write comes from the failure the file layer noted, and reading it takes it away.
 */
#include "app/ui/mbox.h"

#include <cerrno>

#include <QApplication>
#include <QWidget>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/cadhost.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "platform/automation/window.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::app {

namespace {
WindowHandle g_mainWindowHandle = 0;
}

void setMainWindowHandle(WindowHandle handle) { g_mainWindowHandle = handle; }
WindowHandle mainWindowHandle() { return g_mainWindowHandle; }

WindowHandle handleOf(const QWidget* widget) {
    if (!widget) return 0;
    return reinterpret_cast<WindowHandle>(widget->window());
}

// The handle is compared with the addresses of live widgets and never turned back into a pointer,
// so one left over from a destroyed widget is not dereferenced.
QWidget* ownWidgetOf(WindowHandle handle) {
    if (!handle || !QApplication::instance()) return nullptr;
    // Only a live widget of ours counts; an id of another program's window
    // never equals the address of one.
    for (QWidget* w : QApplication::allWidgets())
        if (reinterpret_cast<WindowHandle>(w) == handle) return w;
    return nullptr;
}

std::int16_t MBOX(WindowHandle owner, const std::string& text, const std::string& caption, std::uint32_t style,
                  bool untranslated) {
    std::string cap = caption;
    std::string txt = text;
    // Text assembled from translated pieces and a path comes with `untranslated` set: a second
    // lookup would use the whole text, path included, as its key.
    if (!untranslated) {
        cap = _T(cap, "MBOX");
        txt = _T(txt, "MBOX");
    }
    QWidget* widget = ownWidgetOf(owner);
    if (widget) {
        widget->raise();
        widget->activateWindow();
    } else if (owner) {
        // Another program's window (the CAD window): asked to come up, without waiting.
        if (auto* cad = CadHost::current(); cad && cad->bus().connected())
            automation::window::raise(cad->bus(), static_cast<std::uint32_t>(owner));
    }
    const OYSETUP* app = appObject();
    // Without a settings object the fallback name is used: the untranslated caption "Fehler" then
    // shows as "MVLT Database Server Fehler".
    const std::string appName = app ? app->CAPPLICATIONNAME() : std::string("MVLT Database Server");
    return static_cast<std::int16_t>(gui::messageBox(widget, txt, appName + " " + cap, style));
}

void installPlatformTextTranslation() {
    gui::setTextTranslator([](const std::string& text, const std::string& category) { return _T(text, category); });
}

WindowHandle OYPARENTWINDOW() {
    if (const OYSETUP* app = appObject()) {
        // The in-process flag decides first: while it is set the active window is the answer even
        // when it is 0, and neither the dialog nor the main window is tried.
        if (app->_XLOLEINPROCESS) return app->_XPTRACTIVEWIN;
        if (app->_XPTRDIALOG) return app->_XPTRDIALOG;
    }
    return g_mainWindowHandle;
}

bool NOTIMPLEMENTED(WindowHandle window) {
    MBOX(window, "Dieser Arbeitsschritt ist noch nicht freigeschaltet.", "Info",
         gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
    return true;
}

namespace {
// `text` is a translation key and is looked up here; `what` holds names or finished text and is
// appended as it is.
bool failureBox(WindowHandle owner, const char* text, const std::string& what) {
    MBOX(owner, _T(text, "MBOX") + "\r\n" + what, _T("Fehler", "MBOX"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
    return false;
}
}  // namespace

std::string writeFailureReason(int error) {
    if (fs::diskFullError(error)) return _T("Der Datenträger ist voll.", "MBOX");
    if (error == EIO) return _T("Ein-/Ausgabefehler.", "MBOX");
    // The file is no longer the one the program opened (see the table engine).
    if (error == ESTALE) return _T("Die Datei wurde von einem anderen Programm geändert.", "MBOX");
    return {};
}

std::string notSavedDetail(const std::string& what) {
    // The noted failure is taken here, so this must run once per failed write; a second call would
    // return only `what`.
    const auto failure = fs::takeWriteFailure();
    if (!failure) return what;
    const std::string reason = writeFailureReason(failure->error);
    // The file that failed is named where it is not the one the caller
    // names (the memo or an index of a table, a copy of the unit).
    std::string text = what;
    // With `what` "A.DBF", a failed "A.FPT" and a full disk, the text is "A.DBF", then on the next
    // line "A.FPT: Der Datenträger ist voll."; had "A.DBF" itself failed, the reason would follow
    // it on the same line.
    if (!failure->file.empty() && !fs::equalPaths(failure->file, what)) text += "\r\n" + failure->file;
    if (!reason.empty()) text += ": " + reason;
    return text;
}

bool NOTSAVED(WindowHandle owner, const std::string& what) {
    return failureBox(owner, "Die Daten konnten nicht gespeichert werden:", notSavedDetail(what));
}

bool SAVEDEFAULTS(WindowHandle owner, OYDEFAULTS& defaults) {
    // TOLDREADONLY is asked only after the write has failed; a successful write ends the test.
    if (defaults.MAKEPERSISTENT() || TOLDREADONLY(defaults.defaultsFile())) return true;
    return NOTSAVED(owner, defaults.defaultsFile());
}

bool RECORDLOCKED(WindowHandle owner, const std::string& record) {
    return failureBox(owner, "Der Datensatz ist gesperrt:", record);
}

std::string withFailureReason(std::string text) {
    // The noted failure is used up even when no reason is known for its error; the text then stays
    // unchanged.
    if (const auto failure = fs::takeWriteFailure())
        if (const std::string reason = writeFailureReason(failure->error); !reason.empty()) text += "\r\n" + reason;
    return text;
}

bool FILENOTCREATED(WindowHandle owner, const std::string& file, std::uint32_t style) {
    MBOX(owner, withFailureReason(_T("Kann Datei ", "MBOX") + file + _T(" nicht erzeugen.", "MBOX")),
         _T("Fehler", "MBOX"), style, true);
    return false;
}

bool EXCHANGEFILENOTOPENED(WindowHandle owner, const std::string& file, std::uint32_t style) {
    MBOX(owner, _T("Kann Austauschdatei ", "MBOX") + file + _T(" nicht öffnen.", "MBOX"), _T("Fehler", "MBOX"), style,
         true);
    return false;
}

bool PATHNOTSTORED(WindowHandle owner, const std::string& path, dbf::Cause cause) {
    // A cause without a text adds no line, so the box ends with the path.
    const std::string why = causeText(cause);
    return failureBox(owner, "Der Pfad kann nicht gespeichert werden:", path + (why.empty() ? "" : "\r\n" + why));
}

}  // namespace tamo::app
