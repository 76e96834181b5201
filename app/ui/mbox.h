#pragma once
// The message box through which every message of the program is shown, and
// the window that owns message boxes and dialogs.
#include <cstdint>
#include <string>

#include "app/values/windowhandle.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"

class QWidget;

namespace tamo::app {

class OYDEFAULTS;

// Caption and text are translated (category "MBOX") unless `untranslated`;
// the caption shows behind the application name. Answers the Windows code
// (gui::IDOK ... gui::IDNO).
std::int16_t MBOX(WindowHandle owner, const std::string& text, const std::string& caption,
                  std::uint32_t style = gui::MB_OK, bool untranslated = false);

// The owner for message boxes and dialogs: the window active when a dialog
// for the CAD side was prepared, that dialog, the main window, else 0.
WindowHandle OYPARENTWINDOW();

// The main window's handle, set by the main window while it exists.
void setMainWindowHandle(WindowHandle handle);
WindowHandle mainWindowHandle();

// Our own top-level widget behind a handle (null for none and for windows
// of other programs).
QWidget* ownWidgetOf(WindowHandle handle);
// The handle of one of our own widgets (its top-level window).
WindowHandle handleOf(const QWidget* widget);

// The GUI layer's own texts (message-box buttons, the file dialog's prompt)
// speak the interface language: they pass the translator from now on.
void installPlatformTextTranslation();

// Shows the notice of a step that is not available; TRUE.
bool NOTIMPLEMENTED(WindowHandle window = 0);

// A save or write that failed: an error box naming the file or record
// ("Die Daten konnten nicht gespeichert werden:" and `what` on the next line),
// then the file whose write failed where it is another (the memo or an index
// of the table named) and why, where the system said (a full disk, an I/O
// error): the failure the file layer noted last (fs::takeWriteFailure).
// FALSE, to hand on as the step's answer.
bool NOTSAVED(WindowHandle owner, const std::string& what);
// The text NOTSAVED shows below its first line; takes the noted failure.
std::string notSavedDetail(const std::string& what);
// Why a write failed in the interface language (a full disk, an I/O error);
// empty for other errors.
std::string writeFailureReason(int error);
// `text` and, on the next line, why the write the file layer noted last
// failed, where the system said; takes the noted failure.
std::string withFailureReason(std::string text);
// Keeps the open project's defaults. True when they were written, or when
// they cannot be because the project is read-only and the user was told so
// (with "changes are not saved"): nothing more to say. False after the box
// that names the file.
bool SAVEDEFAULTS(WindowHandle owner, OYDEFAULTS& defaults);
// A record (or table) that another user holds: an error box naming it
// ("Der Datensatz ist gesperrt:" and `record` on the next line). FALSE.
bool RECORDLOCKED(WindowHandle owner, const std::string& record);
// A file or folder path that a table refused to keep as it is (its code page
// lacks a character, or it is longer than the field): an error box naming
// the path and the reason `cause` gives ("Der Pfad kann nicht gespeichert
// werden:", the path, the reason). FALSE.
bool PATHNOTSTORED(WindowHandle owner, const std::string& path, dbf::Cause cause);
// An exchange file an import or a filter cannot read: an error box
// "Kann Austauschdatei <file> nicht öffnen." in the interface language, the
// path as it is. FALSE.
bool EXCHANGEFILENOTOPENED(WindowHandle owner, const std::string& file,
                           std::uint32_t style = gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
// A file an export cannot write: an error box "Kann Datei <file> nicht
// erzeugen." in the interface language, and on the next line why where the
// system said (a full disk, an I/O error: the failure the file layer noted
// last, which it takes). FALSE.
bool FILENOTCREATED(WindowHandle owner, const std::string& file, std::uint32_t style = gui::MB_ICONERROR);

}  // namespace tamo::app
