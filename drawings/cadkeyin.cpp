#include "drawings/cadkeyin.h"

#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "cadlink/tamocadcom.h"
#include "ox_c2.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

bool V8DDE(const std::string& drawingWithoutExtension, bool useDde, const std::vector<std::string>& keyins) {
    if (!useDde) return false;
    if (oxDDENew("Dwrk", "Keyin") == 0) {
        app::MBOX(app::OYPARENTWINDOW(), "Can not access DW DDE Server, please start manually key-in 'vltdiag'",
                  "Error", gui::MB_OK | gui::MB_ICONSTOP, true);
        return false;
    }
    cadlink::TAMOCADCOM* cad = cadlink::TAMOCADCOM::cadApp();
    const bool window = cad && cad->GETCADWINDOWHANDLE() != 0;
    bool sent = false;
    if (window && !drawingWithoutExtension.empty()) {
        const app::OYSETUP* setup = app::appObject();
        const std::string ext = setup ? setup->CCADEXTENSION() : std::string(".DWG");
        sent = oxDDE(("NewFile \"" + drawingWithoutExtension + ext + "\"").c_str()) == 0;
        for (const auto& k : keyins)
            if (sent) sent = oxDDE(k.c_str()) == 0;
    }
    oxDDEDelete();
    return sent;
}

}  // namespace tamo::drawings
