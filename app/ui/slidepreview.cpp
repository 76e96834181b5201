/*
 * Shows one slide file in an icon control; the base class binds the control to the layout, and the
 * derived constructor sets the caption, connects the button and draws at once.
 */
#include "app/ui/slidepreview.h"

namespace tamo::app {

SLIDEPREVIEWWIN::SLIDEPREVIEWWIN(QWidget* owner)
    : gui::Dialog(owner, "SlidePreviewWin"), OXICON1(adopt<common::OXICON>("OXICON1")) {
    setClassName("SLIDEPREVIEWWIN");
    setCaption("Vorschau");
}

SLIDEPREVIEWDIALOG::SLIDEPREVIEWDIALOG(QWidget* owner, const std::string& slideFile, const std::string& caption)
    : SLIDEPREVIEWWIN(owner), slideFile_(slideFile) {
    setClassName("SLIDEPREVIEWDIALOG");
    setCaption(caption);
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    // Needs slideFile_ and OXICON1, which the initializer list has already set up.
    DISPLAY_SLIDE();
}

void SLIDEPREVIEWDIALOG::DISPLAY_SLIDE() {
    OXICON1.SETIMAGE(slideFile_);
    OXICON1.DISPLAYIMAGE();
}

void SLIDEPREVIEWDIALOG::PUSHBUTTON1() { endDialog(0); }

}  // namespace tamo::app
