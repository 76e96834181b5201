/*
 * Shows one status line for a long operation and remembers a request to cancel it. A click on the
 * button reaches PBCANCEL through controlEvent and only sets a flag; nothing here stops the work
 * or closes the window, so the caller's loop has to ask LCANCELLED.
 */
#include "app/ui/promptdlg.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"

#include <QDialog>
#include <QWidget>

namespace tamo::app {

PROMPTWIN::PROMPTWIN(QWidget* owner) : gui::Dialog(owner, "PromptWin") {
    setClassName("PROMPTWIN");
    // Done before the window is shown, because Qt hides a visible window when its flags change.
    window()->setWindowFlag(Qt::WindowCloseButtonHint, false);
    window()->setWindowFlag(Qt::WindowSystemMenuHint, false);
    // Blue on white. A style sheet, because the dialog's own style sheet
    // overrides palette colours.
    auto& line = get<gui::FixedText>("THEFIXEDTEXT1");
    line.setColours(0x0000FF, 0xFFFFFF);
    line.widget()->setStyleSheet(QStringLiteral("color: #0000ff; background-color: #ffffff;"));
}

PROMPTDIALOG::PROMPTDIALOG(QWidget* owner, const std::string& caption) : PROMPTWIN(owner) {
    setClassName("PROMPTDIALOG");
    // "Lese Daten ..." is translated and kept, while "Kabel-Manager" is replaced by the
    // application name, or by an empty caption while no application object exists.
    if (caption.find("...") != std::string::npos) {
        setCaption(app::_T(caption));
    } else {
        app::OYSETUP* setup = app::appObject();
        setCaption(setup ? setup->CAPPLICATIONNAME() : std::string());
    }
    DISABLECANCEL();
}

void PROMPTDIALOG::DISPLAY(const std::string& text, bool alreadyTranslated) {
    if (cancelled_) return;
    get<gui::FixedText>("THEFIXEDTEXT1").setCaption(alreadyTranslated ? text : app::_T(text));
}

void PROMPTDIALOG::DISABLECANCEL() { control("PBCANCEL")->hide(); }

void PROMPTDIALOG::ENABLECANCEL() { control("PBCANCEL")->show(); }

void PROMPTDIALOG::PBCANCEL() {
    // The text must go out before the flag is set: DISPLAY ignores every call once cancelled_ is
    // true.
    DISPLAY("Abbruch in Vorbereitung ...");
    cancelled_ = true;
}

std::string PROMPTDIALOG::messageLine() const { return control("THEFIXEDTEXT1")->caption(); }

void PROMPTDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    if (ev == gui::Event::Clicked && c.name() == "PBCANCEL") {
        PBCANCEL();
        return;
    }
    PROMPTWIN::controlEvent(c, ev);
}

}  // namespace tamo::app
