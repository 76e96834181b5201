#include "drawings/panelexportdialog.h"

#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::drawings {

OXPANELEXPORTWIN::OXPANELEXPORTWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXPANELEXPORTWIN", calledByCad) {}

OXPANELEXPORTDIALOG::OXPANELEXPORTDIALOG(QWidget* owner, bool calledByCad, const std::string& descr,
                                         const std::string& shortcut)
    : OXPANELEXPORTWIN(owner, calledByCad), _XCDESCR(descr), _XCSHORTCUT(shortcut) {
    setClassName("OXPANELEXPORTDIALOG");
    get<gui::Edit>("SLEDESCR").setText(descr);
    get<gui::Edit>("SLESHORTCUT").setText(shortcut);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXPANELEXPORTDIALOG::PBOK() {
    _XCDESCR = common::trimSpaces(get<gui::Edit>("SLEDESCR").text());
    _XCSHORTCUT = common::trimSpaces(get<gui::Edit>("SLESHORTCUT").text());
    ENDDIALOG(0);
}

}  // namespace tamo::drawings
