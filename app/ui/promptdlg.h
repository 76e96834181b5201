#pragma once
// One-line status window of long operations: a line of text per stage and a
// cancel button that starts hidden. Once cancelled, the line stays at
// "Abbruch in Vorbereitung ..." and LCANCELLED reads true.
//
//   PROMPTDIALOG prompt(owner, "Kabel-Manager");
//   prompt.show();
//   prompt.DISPLAY("Lese Projektstruktur ...");
#include "platform/gui/dialog.h"

#include <string>

class QWidget;

namespace tamo::app {

// Layout of the window (dialog resource "PromptWin").
class PROMPTWIN : public gui::Dialog {
public:
    explicit PROMPTWIN(QWidget* owner);
    // No close box; Escape does not end it either: the caller closes it.
    void cancelRequested() override {}
};

class PROMPTDIALOG : public PROMPTWIN {
public:
    // A caption with "..." is shown translated; any other caption gives way
    // to the application name.
    PROMPTDIALOG(QWidget* owner, const std::string& caption);

    // Sets the message line (translated unless told it already is); ignored
    // once cancelled.
    void DISPLAY(const std::string& text, bool alreadyTranslated = false);
    void DISABLECANCEL();
    void ENABLECANCEL();
    // The cancel button's click.
    void PBCANCEL();
    bool LCANCELLED() const { return cancelled_; }

    std::string messageLine() const;

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    bool cancelled_ = false;
};

}  // namespace tamo::app
