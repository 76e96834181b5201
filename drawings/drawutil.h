// Small helpers the drawing-list files share.
#pragma once

#include <string>

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/values/cpmap.h"
#include "app/values/oysetup.h"
#include "platform/gui/dialog.h"

namespace tamo::drawings::util {

// Extension of the CAD host's drawing files.
inline std::string cadExtension() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CCADEXTENSION() : std::string(".DWG");
}

// A stored path as the user sees it.
inline std::string displayFile(const std::string& path) {
    const app::CP* cp = app::pathMapping();
    return cp ? cp->DB2DSPFILE(path) : path;
}

// The window handle of a dialog, as owner of its boxes.
inline app::WindowHandle handle(const gui::Dialog& d) { return app::handleOf(d.window()); }

}  // namespace tamo::drawings::util
