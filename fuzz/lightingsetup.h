#pragma once
// The lighting targets keep photometric files in an IES folder of the
// scratch folder: the managed-workspace setting points there.
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "fuzz/fuzzsupport.h"

namespace tamo::fuzz {

inline void useScratchIesFolder() {
    static app::OXDSETUP* workspace = [] {
        auto* ws = new app::OXDSETUP((keep() / "none.ini").string());
        ws->_XLACTIVE = true;
        ws->_XCMVLT_MWS_IES = (scratch() / "IES").string();
        return ws;
    }();
    app::setWorkspaceSetup(workspace);
    folder("IES");
}

}  // namespace tamo::fuzz
