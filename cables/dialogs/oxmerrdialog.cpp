/*
 * Wraps one list view in a dialog whose content comes from the caller: the base window adopts the
 * control, then the constructor runs the set-up step before the fill step.
 */
#include "cables/dialogs/oxmerrdialog.h"

#include "app/ui/oxlv.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

OXMERRWIN::OXMERRWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxMErrWIN", calledByCad) {
    adopt<app::OXLV>("LVERR");
}

OXMERRDIALOG::OXMERRDIALOG(QWidget* owner, bool calledByCad, const ListStep& setup, const ListStep& fill)
    : OXMERRWIN(owner, calledByCad) {
    setClassName("OXMERRDIALOG");
    auto& lv = get<app::OXLV>("LVERR");
    lv.setGridLines(true);
    // Either step may be empty; calling an empty std::function would throw.
    if (setup) setup(lv);
    if (fill) fill(lv);
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
}

void OXMERRDIALOG::PBCLOSE() { ENDDIALOG(0); }

}  // namespace tamo::cables
