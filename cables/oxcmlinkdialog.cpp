/*
 * Fills a list box with the other storeys of a riser through OXCMLINKS and keeps the raceway OZ of
 * the confirmed entry.
 */
#include "cables/oxcmlinkdialog.h"

#include "platform/gui/controls.h"

namespace tamo::cables {

OXCMLINKDIALOG::OXCMLINKDIALOG(QWidget* owner, bool calledByCad, const OXCMLINKS& links, const std::string& racewayOz,
                               const std::string& selectOz)
    : OXCMLINKWIN(owner, calledByCad) {
    setClassName("OXCMLINKDIALOG");
    auto& list = get<gui::ListBox>("LBLEVELS");
    links.LEVELS2LB(list, racewayOz, selectOz);
    if (list.itemCount() == 0) control("PBOK")->setEnabled(false);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXCMLINKDIALOG::PBOK() {
    auto& list = get<gui::ListBox>("LBLEVELS");
    const int n = list.currentItemNo();
    // Item numbers count from 1; with nothing selected the dialog stays open.
    if (n <= 0) return;
    _XCOZ = list.itemValue(n);
    ENDDIALOG(0);
}

}  // namespace tamo::cables
