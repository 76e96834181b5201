#pragma once
// Message boxes with the Windows flag values and answer codes, so that code
// written against MessageBox keeps its numbers.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace tamo::gui {

// Button sets (low 4 bits)
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
// Icons
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// Default button
constexpr unsigned MB_DEFBUTTON1 = 0x0;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
// Modality and placement (accepted; every box is modal to the application)
constexpr unsigned MB_APPLMODAL = 0x0;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;

// Answers
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal message box owned by `owner` (may be null) and answers the
// ID* code of the button pressed. Closing the box without a button answers
// IDCANCEL, or IDNO / IDOK for the button sets that have no Cancel.
// Texts are UTF-8. Under the test driver the answer comes from its queue
// (see testdriver.h) and nothing is shown.
int messageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags = MB_OK);

// The texts the GUI layer shows of its own (message-box buttons, the file
// dialog's create prompt) are German, as the program's are. With a translator
// set they pass through it with their category ("PUSHBUTTON", "MBOX") and
// speak the interface language of the edition; an empty function shows them
// as they are.
using TextTranslator = std::function<std::string(const std::string& text, const std::string& category)>;
void setTextTranslator(TextTranslator translator);
std::string ownText(const std::string& text, const std::string& category);
// Every such text in its German form: (category, text).
std::vector<std::pair<std::string, std::string>> ownTexts();
// The file dialog's prompt for a file that does not exist yet.
inline constexpr const char* kFileMissingText = "Die Datei existiert nicht.";
inline constexpr const char* kCreateFileText = "Soll sie erstellt werden?";
inline constexpr const char* kOpenCaption = "Öffnen";
inline constexpr const char* kSaveCaption = "Speichern unter";
// The texts of the buttons a box with these flags shows, in order.
std::vector<std::string> messageBoxButtons(unsigned flags);

}  // namespace tamo::gui
