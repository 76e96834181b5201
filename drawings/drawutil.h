// Small helpers the drawing-list files share.
#pragma once

#include <string>

#include "app/oysetup.h"
#include "app/cpmap.h"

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

}  // namespace tamo::drawings::util
