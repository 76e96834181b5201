#include "tender/filters/importnothing.h"

#include "app/text/translator.h"
#include "platform/gui/messagebox.h"

namespace tamo::tender::filters {

void IMPORTTOOKNOTHING(app::WindowHandle owner, const std::string& file, const std::string& reason) {
    std::string text = app::_T("Die Datei wurde gelesen, es wurde keine Position übernommen.", "MBOX") + "\r\n" + file;
    if (!reason.empty()) text += ":\r\n" + app::_T(reason, "MBOX");
    (void)app::MBOX(owner, text, app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL,
                    true);
}

}  // namespace tamo::tender::filters
