/*
 * Three modal dialogs share one pattern here. A constructor translates the window's texts, fills
 * the controls from the stored settings and connects the buttons. The OK handler checks the input
 * first, then writes, and ends the dialog only when each write succeeded; after a bad input or a
 * failed write the dialog stays open with what the user typed. The page setup also checks a field
 * when it loses the focus, and errorEdit_ remembers which field owns the visible message.
 * showModal runs a dialog and turns its end code into the outcome for code that opens it by name.
 */
#include "results/output/textsysdlg.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/inputcheck.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "results/output/textsys.h"

namespace tamo::results {

namespace {

// These dialogs build on the plain dialog, which translates nothing by itself.
void translateTexts(gui::Dialog& d) {
    d.setCaption(app::_OXBASEDIALOG::translateText(d.caption(), "DIALOG_CAPTION"));
    for (const auto& c : d.controls()) {
        const char* category = nullptr;
        switch (c->kind()) {
        // The error line is left out because ERRMSG() translates its text itself, under another
        // category.
        case gui::Kind::FixedText: category = c->name() == "ERRMSG" ? nullptr : "FIXEDTEXT"; break;
        case gui::Kind::PushButton:
        case gui::Kind::DefPushButton: category = "PUSHBUTTON"; break;
        case gui::Kind::RadioButton: category = "RADIOBUTTON"; break;
        default: break;
        }
        // Edits and combo boxes get no category, so their contents are never taken for text to
        // translate.
        if (category && !c->caption().empty()) c->setCaption(app::_OXBASEDIALOG::translateText(c->caption(), category));
    }
}

// The file-open dialog on every file: programs carry no extension here.
std::string browseProgram(gui::Dialog& d) {
    app::OXMFCOPENDIALOG open(app::handleOf(d.window()));
    open.SETFILTER({"*"}, {"*"}, 1);
    // A cancelled dialog and a result that is not text both give an empty string, which the
    // callers take as "keep the old entry".
    if (!open.SHOW() || !open.FILENAME().isText()) return {};
    return open.FILENAME().text();
}

void programNotFound(gui::Dialog& d, const std::string& text) {
    // The sentence is built from two separately translated halves around the program's name, so a
    // translation has to fit that word order.
    app::MBOX(app::handleOf(d.window()),
              app::_T("Kann Textsystem", "MBOX") + " \r\n" + text + "\r\n" + app::_T("nicht finden.", "MBOX"),
              app::_T("Warnung", "MBOX"), gui::MB_OK | gui::MB_ICONWARNING, true);
}

}  // namespace

// ---- text system

TEXTSYSWIN::TEXTSYSWIN(QWidget* owner) : gui::Dialog(owner, "TextSysWin") {}

TEXTSYSDIALOG::TEXTSYSDIALOG(QWidget* owner) : TEXTSYSWIN(owner) {
    setClassName("TEXTSYSDIALOG");
    translateTexts(*this);
    const int kind = GETWINWORDVERSION();
    // Each item carries its kind number as value text. Selection and saving go by that number, so
    // a translated label cannot disturb them.
    auto& cb = get<gui::ComboBox>("CBTEXTSYS");
    // The word processors by their product names; only "other" is a word of the edition's language.
    for (const auto& [label, value] : OYGETTEXTSYS())
        cb.addItem(value == kTextSysOther ? app::_OXBASEDIALOG::translateText(label, "APP_PROMPT") : label,
                   std::to_string(value));
    // A kind the list does not know leaves the choice empty.
    cb.setCurrentItemNo(cb.findValue(std::to_string(kind)));
    get<gui::Edit>("THESINGLELINEEDIT1").setText(common::trimSpaces(GETTEXTSYSEXEC(textSysSettingsFile())));
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
}

void TEXTSYSDIALOG::PUSHBUTTON1() {
    const std::string text = get<gui::Edit>("THESINGLELINEEDIT1").text();
    // Checked before anything is written, so a missing program leaves the stored settings
    // untouched.
    if (!textSysProgramExists(common::trimSpaces(text))) {
        programNotFound(*this, text);
        return;
    }
    const auto& cb = get<gui::ComboBox>("CBTEXTSYS");
    // std::stoi throws on text without a number, so it runs only when an item is chosen. An empty
    // choice is saved as kTextSysOther, which also replaces a stored kind the list did not know.
    const int kind = cb.currentItemNo() > 0 ? std::stoi(cb.currentValue()) : kTextSysOther;
    const std::string file = textSysSettingsFile();
    if (!SETTEXTSYSEXEC(file, text) || !SETWINWORDVERSION(kind)) {
        app::NOTSAVED(app::handleOf(window()), file);
        return;
    }
    endDialog(0);
}

void TEXTSYSDIALOG::PUSHBUTTON2() { endDialog(2); }

void TEXTSYSDIALOG::PUSHBUTTON3() {
    const std::string chosen = browseProgram(*this);
    if (!chosen.empty()) get<gui::Edit>("THESINGLELINEEDIT1").setText(chosen);
}

// ---- page setup

PRINTSETUPWIN::PRINTSETUPWIN(QWidget* owner) : gui::Dialog(owner, "PrintSetupWin") {}

PRINTSETUPDIALOG::PRINTSETUPDIALOG(QWidget* owner) : PRINTSETUPWIN(owner) {
    setClassName("PRINTSETUPDIALOG");
    translateTexts(*this);
    // Dark red on light yellow: the line stands out without looking like an alarm.
    control("ERRMSG")->setColours(0x8B0000, 0xFFFFE0);
    // These values are shown where GETTEXTSYSCFG does not set others; its result is ignored, so
    // the dialog opens either way. The program is fetched only because the call delivers it.
    int top = 0, left = 0, length = 63;
    std::string program;
    (void)GETTEXTSYSCFG(top, left, length, program);
    get<gui::Edit>("THESINGLELINEEDIT1").setText(std::to_string(top));
    get<gui::Edit>("THESINGLELINEEDIT2").setText(std::to_string(left));
    get<gui::Edit>("THESINGLELINEEDIT3").setText(std::to_string(length));
    CLEARERRMSG();
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    // The lambda keeps the bare pointer, which stays valid after the loop because it points to a
    // string literal.
    for (const char* edit : {"THESINGLELINEEDIT1", "THESINGLELINEEDIT2", "THESINGLELINEEDIT3"})
        on(edit, gui::Event::FocusOut, [this, edit] { EDITFOCUSCHANGE(edit); });
}

// OK calls this with setFocus true, a field being left with false. Example: the left margin holds
// 25 and OK is pressed. The top margin passes and clears the line, then 25 exceeds 20, so the
// message appears and the focus goes to the left margin.
bool PRINTSETUPDIALOG::check(const char* edit, int minimum, int maximum, const char* message, bool setFocus) {
    // By size alone "-5" would count as 5 and fit 0 to 20, hence the separate search for the minus
    // sign.
    const std::string text = common::trimSpaces(get<gui::Edit>(edit).text());
    // The integer check takes the number's size; a minus sign fails here.
    if (app::CHECK_INTEGER_INPUT(text, minimum, maximum, false) && text.find('-') == std::string::npos) {
        // Leaving a good field must not wipe another field's message: OK puts
        // the focus into the bad field, which takes it from the one just left.
        if (setFocus || errorEdit_.empty() || errorEdit_ == edit) CLEARERRMSG();
        return true;
    }
    ERRMSG(message);
    // Must be set before the focus moves: setFocus() makes the field just left run its own check,
    // which reads errorEdit_ to decide whether the message stays.
    errorEdit_ = edit;
    if (setFocus) control(edit)->setFocus();
    return false;
}

bool PRINTSETUPDIALOG::CHECKTMARGIN(bool setFocus) {
    return check("THESINGLELINEEDIT1", 0, 20, "Ungültiger Wert für oberen Rand.", setFocus);
}

bool PRINTSETUPDIALOG::CHECKLMARGIN(bool setFocus) {
    return check("THESINGLELINEEDIT2", 0, 20, "Ungültiger Wert für linken Rand.", setFocus);
}

// Unlike the margins, the length starts at 1, so 0 is refused.
bool PRINTSETUPDIALOG::CHECKPAGELENGTH(bool setFocus) {
    return check("THESINGLELINEEDIT3", 1, 999, "Ungültiger Wert für Seitenlänge.", setFocus);
}

// A field can still lose the focus while the dialog closes, so an ended dialog is not checked. The
// results are dropped because the error line is the only effect wanted here.
void PRINTSETUPDIALOG::EDITFOCUSCHANGE(const std::string& edit) {
    if (isEnded()) return;
    if (edit == "THESINGLELINEEDIT1")
        (void)CHECKTMARGIN(false);
    else if (edit == "THESINGLELINEEDIT2")
        (void)CHECKLMARGIN(false);
    else if (edit == "THESINGLELINEEDIT3")
        (void)CHECKPAGELENGTH(false);
}

// Takes the German text and translates it for display. It does not record the field; check() does
// that right afterwards.
void PRINTSETUPDIALOG::ERRMSG(const std::string& text) {
    auto* line = control("ERRMSG");
    line->setCaption(app::_OXBASEDIALOG::translateText(text, "DIALOG_ERROR_PROMPT"));
    line->show();
}

// Line and errorEdit_ are cleared together: a name left behind would make check() protect a
// message that is no longer shown.
void PRINTSETUPDIALOG::CLEARERRMSG() {
    auto* line = control("ERRMSG");
    line->setCaption("");
    line->hide();
    errorEdit_.clear();
}

void PRINTSETUPDIALOG::PUSHBUTTON1() {
    // Stops at the first bad field, so the message and the focus belong to the topmost one.
    if (!CHECKTMARGIN(true) || !CHECKLMARGIN(true) || !CHECKPAGELENGTH(true)) return;
    const std::string file = textSysSettingsFile();
    // The checks above passed the same trimmed text, so std::stoi gets a whole number within
    // range.
    auto value = [this](const char* edit) { return std::stoi(common::trimSpaces(get<gui::Edit>(edit).text())); };
    // The first refused write ends the chain; values written before it stay written, and OK can be
    // pressed again.
    if (!SETTEXTSYSTOPMARGIN(file, value("THESINGLELINEEDIT1")) ||
        !SETTEXTSYSLEFTMARGIN(file, value("THESINGLELINEEDIT2")) ||
        !SETTEXTSYSPAGELENGTH(file, value("THESINGLELINEEDIT3"))) {
        app::NOTSAVED(app::handleOf(window()), file);
        return;
    }
    endDialog(0);
}

void PRINTSETUPDIALOG::PUSHBUTTON2() { endDialog(2); }

// ---- Word configuration

CONFWORDWIN::CONFWORDWIN(QWidget* owner) : gui::Dialog(owner, "ConfWordWIN") {}

CONFWORDDIALOG::CONFWORDDIALOG(QWidget* owner) : CONFWORDWIN(owner) {
    setClassName("CONFWORDDIALOG");
    translateTexts(*this);
    const int kind = GETWINWORDVERSION();
    auto* group = radioGroup("THERADIOBUTTONGROUP1");
    // Any kind other than the two named ones selects the first button, and OK then stores it as
    // kTextSysWord6.
    group->check(kind == kTextSysWord97  ? "THERADIOBUTTON3"
                 : kind == kTextSysWord7 ? "THERADIOBUTTON2"
                                         : "THERADIOBUTTON1");
    get<gui::Edit>("THESINGLELINEEDIT1").setText(GETWINWORDLOCATION());
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
}

void CONFWORDDIALOG::PUSHBUTTON1() {
    const std::string text = get<gui::Edit>("THESINGLELINEEDIT1").text();
    const std::string path = common::trimSpaces(text);
    if (!textSysProgramExists(path)) {
        programNotFound(*this, text);
        return;
    }
    const std::string pressed = radioGroup("THERADIOBUTTONGROUP1")->checkedName();
    const int kind = pressed == "THERADIOBUTTON3"   ? kTextSysWord97
                     : pressed == "THERADIOBUTTON2" ? kTextSysWord7
                                                    : kTextSysWord6;
    if (!SETWINWORDLOCATION(path) || !SETWINWORDVERSION(kind)) {
        app::NOTSAVED(app::handleOf(window()), textSysSettingsFile());
        return;
    }
    endDialog(0);
}

void CONFWORDDIALOG::PUSHBUTTON2() { endDialog(2); }

void CONFWORDDIALOG::PUSHBUTTON3() {
    const std::string chosen = browseProgram(*this);
    if (!chosen.empty()) get<gui::Edit>("THESINGLELINEEDIT1").setText(chosen);
}

// ---- registration

namespace {

// Every end code except 0 becomes 2, so the caller has to tell only OK from not OK.
template <class D>
app::DialogOutcome showModal(app::WindowHandle owner) {
    D dlg(app::ownWidgetOf(owner));
    app::DialogOutcome out;
    out.status = dlg.execModal() == 0 ? 0 : 2;
    return out;
}

}  // namespace

void installTextSystemDialogs() {
    // The arguments passed by the opener are ignored. Each call builds a new dialog, which
    // therefore reads the settings afresh.
    app::registerLaterDialog("TEXTSYSDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        return showModal<TEXTSYSDIALOG>(owner);
    });
    app::registerLaterDialog("PRINTSETUPDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        return showModal<PRINTSETUPDIALOG>(owner);
    });
}

}  // namespace tamo::results
