#pragma once
// Makes the small bitmaps of a symbol from its preview picture: the symbol
// name + "_40.BMP" (40 x 40) and + "_35.BMP" (32 x 32). The pictures are
// drawn into two image controls and captured from the screen, so the
// dialog must be shown while it converts.
//
//   CONVERTICONDIALOG conv(owner);
//   conv.show();
//   for (auto& base : symbols) conv.CONVERTIMAGE(base);   // full paths without extension
//   conv.hide();
#include "common/oxicon.h"
#include "platform/gui/dialog.h"

#include <string>

class QWidget;

namespace tamo::app {

// Layout (dialog resource "ConvertIconWIN", modeless).
class CONVERTICONWIN : public gui::Dialog {
public:
    explicit CONVERTICONWIN(QWidget* owner);
    common::OXICON& WMFICON1;  // saved at 40 x 40
    common::OXICON& WMFICON2;  // saved at 32 x 32
};

class CONVERTICONDIALOG : public CONVERTICONWIN {
public:
    explicit CONVERTICONDIALOG(QWidget* owner);

    // base + ".SLD" (else base + ".BMP", else base + "_40.BMP") into
    // base + "_40.BMP" and base + "_35.BMP". False, writing nothing, when
    // none of those sources exists.
    bool CONVERTIMAGE(const std::string& base);
    // base + ".BMP" into base + "_40.BMP"; false without the source.
    bool CONVERTBMP(const std::string& base);
    // The metafile "I" + name + ".WMF" of the slide folder into the toolbar
    // folder's "I" + name + ".BMP"; false without the source or settings.
    bool CONVERTWMF(const std::string& symbolName);
    // The same with both paths given.
    bool convertMetafile(const std::string& source, const std::string& target);
};

}  // namespace tamo::app
