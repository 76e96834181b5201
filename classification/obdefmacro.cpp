/*
 * Offers the default macros that fit one item and keeps the chosen one for the caller. The OK
 * button and a double click both end in PBOK, which finds the macro through the value of the list
 * entry. The macro collection is held by reference and must outlive the dialog.
 */
#include "classification/obdefmacro.h"

#include "classification/macros.h"
#include "classification/oyob.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

OBDEFMACRODIALOG::OBDEFMACRODIALOG(QWidget* owner, const OYOBDEFMACROS& macros, const OYOB& item)
    : _OXBASEDIALOG(owner, "OBDEFMACROWIN"), macros_(macros) {
    setClassName("OBDEFMACRODIALOG");
    auto& list = get<gui::ListBox>("LBMACROS");
    macros_.MACROS2LB(list, item._XCOZ);
    if (list.itemCount() > 0 && list.currentItemNo() == 0) list.setCurrentItemNo(1);
    control("PBOK")->setEnabled(list.itemCount() > 0);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OBDEFMACRODIALOG::PBOK() {
    auto& list = get<gui::ListBox>("LBMACROS");
    const int no = list.currentItemNo();
    // Without a selection or a matching macro the dialog stays open, so closing with 0 implies
    // that _XODEFMACRO is set.
    if (no == 0) return;
    _XODEFMACRO = macros_.defMacroOfEntryValue(list.itemValue(no));
    if (!_XODEFMACRO) return;
    _XSIRC = 0;
    ENDDIALOG(0);
}

void OBDEFMACRODIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    if (ev == gui::Event::DoubleClicked && c.name() == "LBMACROS") PBOK();
}

}  // namespace tamo::classification
