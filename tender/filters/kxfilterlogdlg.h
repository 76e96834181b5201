#pragma once
// The viewer of a filter's log file: the whole file, read-only, scrolled to
// its end. The filter launcher, the GAEB dialogs, the configuration manager
// and the package wizards open it.
#include <string>

#include "platform/gui/dialog.h"

namespace tamo::tender::filters {

class KXFILTERLOGFILEWIN : public gui::Dialog {
public:
    explicit KXFILTERLOGFILEWIN(QWidget* owner);
};

class KXFILTERLOGFILEDIALOG : public KXFILTERLOGFILEWIN {
public:
    // oem: the file is in the DOS code page, else in the Windows one. A
    // missing or unreadable file shows an empty viewer.
    KXFILTERLOGFILEDIALOG(QWidget* owner, const std::string& file, bool oem = false);
    // Modal; ends with 0 by OK.
    void SHOW();
    void PBOK();
};

// Registers the viewer for the subsystems below and beside the filters.
void installFilterLogViewer();

}  // namespace tamo::tender::filters
