#include "tender/legacy/textbookdlg.h"

#include <filesystem>
#include <vector>

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "tender/legacy/textbook.h"
#include "tender/legacy/textbooklinks.h"
#include "tender/textsources/stlb.h"

namespace tamo::tender {

namespace {

constexpr const char* kEditorCaption = "Eigene Texte in StLB-Systematik";
constexpr int kEditorLimit = 64000;
constexpr std::size_t kReadStop = 635000;

// The editor's lines: CR LF ends a line; the text after the last line end
// is a line only when it is not empty, so that the text of a loaded book
// saves back as the same records.
common::StringArray editorLines(const std::string& text) {
    common::StringArray lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

std::string exchangeFileOf(const std::string& number) { return lbMasterFile("LB" + number + ".TXT"); }

}  // namespace

// ---- own books

EIGENESTLBTEXTEWIN::EIGENESTLBTEXTEWIN(QWidget* owner) : app::_OXBASEDIALOG(owner, "EIGENESTLBTEXTEWIN") {
    setErrorLine(control("ERRMSG"));
}

EIGENESTLBTEXTEDIALOG::EIGENESTLBTEXTEDIALOG(QWidget* owner) : EIGENESTLBTEXTEWIN(owner) {
    setClassName("EIGENESTLBTEXTEDIALOG");
    get<gui::Edit>("THESINGLELINEEDIT1").setText(kLbRuler);
    get<gui::Edit>("THESINGLELINEEDIT2").setText(kLbHeader);
    get<gui::Edit>("THEMULTILINEEDIT1").setMaxLength(kEditorLimit);
    fillBookList({});
    if (get<gui::ComboBox>("THECOMBOBOX1").itemCount() == 0) {
        for (const char* name : {"PB2", "PB3", "PB5", "PB6", "THECOMBOBOX1"}) control(name)->disable();
    } else {
        control("PB3")->disable();
    }
    CHECKSAVEFROMTEXTSYS();
    CLEARERRMSG();
    on("THEMULTILINEEDIT1", gui::Event::Changed, [this] {
        if (!settingText_) modified_ = true;
    });
    on("THECOMBOBOX1", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PB1", gui::Event::Clicked, [this] { PB1(); });
    on("PB2", gui::Event::Clicked, [this] { PB2(); });
    on("PB3", gui::Event::Clicked, [this] { PB3(); });
    on("PB4", gui::Event::Clicked, [this] { PB4(); });
    on("PB5", gui::Event::Clicked, [this] { PB5(); });
    on("PB6", gui::Event::Clicked, [this] { PB6(); });
    on("PB7", gui::Event::Clicked, [this] { PB7(); });
    on("PB8", gui::Event::Clicked, [this] { PB8(); });
}

void EIGENESTLBTEXTEDIALOG::fillBookList(const std::string& select) {
    auto& cb = get<gui::ComboBox>("THECOMBOBOX1");
    cb.clear();
    for (const std::string& number : SCANEIGENELBS()) cb.addItem(number);
    if (cb.itemCount() == 0) return;
    const int found = select.empty() ? 0 : cb.findText(select);
    cb.setCurrentItemNo(found > 0 ? found : 1);
}

std::string EIGENESTLBTEXTEDIALOG::selectedNumber() const {
    return common::trimSpaces(get<gui::ComboBox>("THECOMBOBOX1").currentText());
}

void EIGENESTLBTEXTEDIALOG::setEditorText(const std::string& text) {
    settingText_ = true;
    get<gui::Edit>("THEMULTILINEEDIT1").setText(text);
    settingText_ = false;
    modified_ = false;
}

bool EIGENESTLBTEXTEDIALOG::CHECKSAVE() {
    if (!modified_) return true;
    const std::string question = app::_T("Wollen Sie wirklich alle Änderungen im", "MBOX") + "\r\n" +
                                 app::_T("internen Editor verlieren ?", "MBOX");
    return app::MBOX(app::handleOf(window()), question, app::_T("Anfrage", "MBOX"),
                     gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2, true) == gui::IDYES;
}

bool EIGENESTLBTEXTEDIALOG::LOADLB(bool newBook) {
    if (!CHECKSAVE()) return false;
    const std::string number = selectedNumber();
    if (number.empty()) return false;
    ERRMSG("Lade Leistungsbuch ...");
    std::string text;
    const LbRead read = READLBTEXT(number, kReadStop, text);
    if (read == LbRead::NotOpened) {
        // Declined at the open: the editor, its caption and its save stay.
        CLEARERRMSG();
        return false;
    }
    // The editor no longer holds a book from here on.
    setCaption(translateText(kEditorCaption, "DIALOG_CAPTION"));
    loaded_.clear();
    setEditorText({});
    const bool refused = read == LbRead::Ok && cp::utf8Length(text) > static_cast<std::size_t>(kEditorLimit);
    if (read == LbRead::TooLarge || (refused && !newBook)) {
        ERRMSG("Leistungsbuch ist zu groß für tamoCAD-Editor.");
        control("PB2")->disable();
        control("PB3")->disable();
        return false;
    }
    if (!refused) setEditorText(text);
    get<gui::Edit>("THEMULTILINEEDIT1").setFocus();
    modified_ = false;
    CLEARERRMSG();
    setCaption(translateText("Eigene Texte in StLB-Systematik, Leistungsbereich ", "DIALOG_CAPTION") + number);
    loaded_ = number;
    control("PB3")->enable();
    return true;
}

bool EIGENESTLBTEXTEDIALOG::NEWLB() {
    NEUESLBDIALOG dlg(window());
    dlg.SHOW();
    if (dlg._XSIRC != 0) return false;
    if (!CHECK_LB(lbTableOf(dlg.CLB))) {
        (void)app::NOTSAVED(app::handleOf(window()), lbTableOf(dlg.CLB));
        return false;
    }
    fillBookList(dlg.CLB);
    for (const char* name : {"PB2", "PB5", "THECOMBOBOX1"}) control(name)->enable();
    CHECKSAVEFROMTEXTSYS();
    return true;
}

// A selection change keeps the editor and its save on the loaded book: one
// book's text is never written into another book's table.
void EIGENESTLBTEXTEDIALOG::LISTBOXSELECT() {
    CHECKSAVEFROMTEXTSYS();
    control("PB2")->enable();
    CLEARERRMSG();
}

void EIGENESTLBTEXTEDIALOG::PB1() {
    if (NEWLB()) (void)LOADLB(true);
}

void EIGENESTLBTEXTEDIALOG::PB2() { (void)LOADLB(false); }

void EIGENESTLBTEXTEDIALOG::PB3() {
    if (loaded_.empty()) return;
    ERRMSG("Speichere Leistungsbuch ...");
    const common::StringArray lines = editorLines(get<gui::Edit>("THEMULTILINEEDIT1").text());
    if (!WRITELBLINES(loaded_, lines)) {
        // The book keeps its old content and the editor its changes.
        CLEARERRMSG();
        (void)app::NOTSAVED(app::handleOf(window()), lbTableOf(loaded_));
        return;
    }
    modified_ = false;
    CLEARERRMSG();
}

void EIGENESTLBTEXTEDIALOG::PB4() {
    if (NEWLB()) (void)LOADLBTOTEXTSYS();
}

void EIGENESTLBTEXTEDIALOG::PB5() { (void)LOADLBTOTEXTSYS(); }

void EIGENESTLBTEXTEDIALOG::PB6() {
    const std::string number = selectedNumber();
    if (number.empty()) return;
    ERRMSG("Speichere Leistungsbuch ...");
    const LbImport result = READLBEXCHANGE(number, exchangeFileOf(number));
    if (result == LbImport::NoFile) {
        ERRMSG("Kann Austauschdatei nicht öffnen.");
        return;
    }
    CLEARERRMSG();
    // The book keeps what it held.
    if (result != LbImport::Ok) (void)app::NOTSAVED(app::handleOf(window()), lbTableOf(number));
}

void EIGENESTLBTEXTEDIALOG::PB7() { (void)app::showLaterDialog("TEXTSYSDIALOG", app::handleOf(window())); }

void EIGENESTLBTEXTEDIALOG::PB8() { (void)ENDDIALOG(0); }

bool EIGENESTLBTEXTEDIALOG::LOADLBTOTEXTSYS() {
    if (!CHECKSAVE()) return false;
    setEditorText({});
    control("PB3")->disable();
    loaded_.clear();
    setCaption(translateText(kEditorCaption, "DIALOG_CAPTION"));
    const std::string number = selectedNumber();
    if (number.empty()) return false;
    const std::string program = textBookLinks().textSysProgram();
    const std::string file = exchangeFileOf(number);
    ERRMSG("Lade Leistungsbuch in TextSystem ...");
    const LbExport result = WRITELBEXCHANGE(number, file);
    if (result == LbExport::NotOpened) {
        CLEARERRMSG();
        return false;
    }
    if (result == LbExport::FileFailed) {
        // The file before stays; the box says which file and why.
        ERRMSG("Kann Austauschdatei nicht öffnen.");
        (void)app::FILENOTCREATED(app::handleOf(window()), file);
        return false;
    }
    CLEARERRMSG();
    // The path stands inside the text: the pieces are translated one by one.
    std::string info = app::_T("Das Leistungsbuch wird nun als Datei", "MBOX") + "\r\n" + file +
                       app::_T(" in Ihr Textsystem geladen.", "MBOX") + "\r\n";
    info += "\r\n" + app::_T("Evtl. ist es notwendig das Seitenformat etwas", "MBOX");
    info += "\r\n" + app::_T("breiter zu wählen als bei sonstigen Dokumenten.", "MBOX");
    info += "\r\n" + app::_T("Als 1. Zeile wurde eine Art 'Lineal' eingefügt, daß", "MBOX");
    info += "\r\n" + app::_T("Ihnen hilft, die richtigen Spalten einzuhalten. Dieses", "MBOX");
    info += "\r\n" + app::_T("kann innerhalb des Dokuments beliebig kopiert werden,", "MBOX");
    info += "\r\n" + app::_T("es wird beim Speichern in die Datenbank automatisch ", "MBOX");
    info += "\r\n" + app::_T("wieder entfernt.", "MBOX");
    info += "\r\n" + app::_T("Die Datei  m u s s  unter dem selben Namen als ASCII-Datei", "MBOX");
    info += "\r\n" + app::_T("gespeichert werden.", "MBOX");
    app::MBOX(app::handleOf(window()), info, app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION, true);
    // A text system that cannot be started has shown its own error; the
    // file is there all the same.
    (void)textBookLinks().launchTextSys(program, file);
    CHECKSAVEFROMTEXTSYS();
    return true;
}

void EIGENESTLBTEXTEDIALOG::CHECKSAVEFROMTEXTSYS() {
    const std::string number = selectedNumber();
    control("PB6")->setEnabled(!number.empty() && common::FINDFILE(exchangeFileOf(number)));
}

// ---- new own book

NEUESLBWIN::NEUESLBWIN(QWidget* owner) : app::_OXBASEDIALOG(owner, "NEUESLBWIN") {}

NEUESLBDIALOG::NEUESLBDIALOG(QWidget* owner) : NEUESLBWIN(owner) {
    setClassName("NEUESLBDIALOG");
    auto& lb = get<gui::ListBox>("THELISTBOX1");
    for (int n = 900; n <= 999; ++n) {
        const std::string name = "LB" + common::LEAD0(n, 3);
        if (!common::FINDFILE(lbMasterFile(name + ".DBF"))) lb.addItem(name);
    }
    if (lb.itemCount() > 0) {
        lb.setCurrentItemNo(1);
    } else {
        lb.disable();
        control("PUSHBUTTON1")->disable();
    }
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("THELISTBOX1", gui::Event::DoubleClicked, [this] { PUSHBUTTON1(); });
}

void NEUESLBDIALOG::PUSHBUTTON1() {
    const auto& lb = get<gui::ListBox>("THELISTBOX1");
    const int no = lb.currentItemNo();
    if (no < 1) return;
    CLB = lb.itemText(no).substr(2);
    (void)ENDDIALOG(0);
}

void NEUESLBDIALOG::PUSHBUTTON2() { (void)ENDDIALOG(2); }

// ---- publisher files

LBINWIN::LBINWIN(QWidget* owner) : app::_OXBASEDIALOG(owner, "LBInWin") { setErrorLine(control("ERRMSG")); }

LBINDIALOG::LBINDIALOG(QWidget* owner) : LBINWIN(owner) {
    setClassName("LBINDIALOG");
    get<gui::Edit>("THESINGLELINEEDIT4").setText(kLbHeader);
    get<gui::Edit>("THESINGLELINEEDIT3").setText(kLbRuler);
    get<gui::Edit>("THESINGLELINEEDIT2").setMaxLength(3);
    get<gui::Button>("THERADIOBUTTON1").setChecked(true);
    CLEARERRMSG();
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
    on("PUSHBUTTON4", gui::Event::Clicked, [this] { PUSHBUTTON4(); });
}

void LBINDIALOG::PUSHBUTTON1() {
    app::OXMFCOPENDIALOG open(app::handleOf(window()));
    open.SETFILTER({"*.*"}, {"*.*"}, 1);
    if (!open.SHOW() || !open.FILENAME().isText() || open.FILENAME().text().empty()) return;
    get<gui::Edit>("THESINGLELINEEDIT1").setText(open.FILENAME().text());
}

bool LBINDIALOG::CHECKINPUT(int mode) {
    if ((mode == 2 || mode == 3) && common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text()).empty()) {
        ERRMSG("Keine StLB-Textdatei angegeben.");
        control("THESINGLELINEEDIT1")->setFocus();
        return false;
    }
    if (mode == 3 && !CHECKLBNR(get<gui::Edit>("THESINGLELINEEDIT2").text())) {
        ERRMSG("Ungültige Nummer für Leistungsbereich.");
        control("THESINGLELINEEDIT2")->setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void LBINDIALOG::PUSHBUTTON2() {
    if (!CHECKINPUT(2)) return;
    const bool oem = get<gui::Button>("THERADIOBUTTON1").isChecked();
    const std::string path = common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text());
    ERRMSG("Lese ersten 100 Zeilen ...");
    std::string text;
    if (!PREVIEWSTLBFILE(path, oem, 100, text)) {
        ERRMSG("Kann StLB-Textdatei nicht öffnen.");
        return;
    }
    get<gui::Edit>("THEMULTILINEEDIT1").setText(text);
    control("FTPREVIEW")->setCaption(translateText("Vorschau [", "FIXEDTEXT") + path + "]:");
    CLEARERRMSG();
}

void LBINDIALOG::PUSHBUTTON3() {
    const bool newLayout = GETBEUTHFORMAT();
    if (!CHECKINPUT(3)) return;
    const std::string number = get<gui::Edit>("THESINGLELINEEDIT2").text();
    if (common::FINDFILE(lbTableOf(number))) {
        const std::string question = app::_T("Die StLB-Datenbank für den Leistungsbereich ", "MBOX") + number +
                                     app::_T(" existiert bereits.", "MBOX") + "\r\n" +
                                     app::_T("Wollen Sie die Datenbank wirklich überschreiben ?", "MBOX");
        if (app::MBOX(app::handleOf(window()), question, app::_T("Anfrage", "MBOX"),
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2, true) != gui::IDYES)
            return;
    }
    const bool oem = get<gui::Button>("THERADIOBUTTON1").isChecked();
    const std::string path = common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text());
    ERRMSG("Wandle StLB-Textdatei um ...");
    switch (CONVERTSTLBFILE(path, number, oem, newLayout)) {
    case LbConvert::Ok: CLEARERRMSG(); break;
    case LbConvert::NoFile: ERRMSG("Kann StLB-Textdatei nicht öffnen."); break;
    case LbConvert::WorkTableFailed:
    case LbConvert::BookFailed:
        // The book keeps what it held.
        CLEARERRMSG();
        (void)app::NOTSAVED(app::handleOf(window()), lbTableOf(number));
        break;
    }
}

void LBINDIALOG::PUSHBUTTON4() { (void)ENDDIALOG(0); }

}  // namespace tamo::tender
