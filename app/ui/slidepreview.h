#pragma once
// A modal window that shows one CAD slide with the caller's caption and an
// OK button. A plain window: no translation, no stored position.
//
//   SLIDEPREVIEWDIALOG dlg(owner, "/data/in_sld/I001.SLD", "Symbol I001");
//   dlg.execModal();
#include "common/oxicon.h"
#include "platform/gui/dialog.h"

#include <string>

class QWidget;

namespace tamo::app {

// Layout (dialog resource "SlidePreviewWin").
class SLIDEPREVIEWWIN : public gui::Dialog {
public:
    explicit SLIDEPREVIEWWIN(QWidget* owner);
    common::OXICON& OXICON1;
};

class SLIDEPREVIEWDIALOG : public SLIDEPREVIEWWIN {
public:
    SLIDEPREVIEWDIALOG(QWidget* owner, const std::string& slideFile, const std::string& caption);
    void DISPLAY_SLIDE();
    // The OK button: ends the dialog with 0.
    void PUSHBUTTON1();
    const std::string& slideFile() const { return slideFile_; }

private:
    std::string slideFile_;
};

}  // namespace tamo::app
