/*
 * Shows one register number's history in a list that is filled again whenever a view button is
 * clicked. The dialog keeps a reference to the register, which must outlive it, and its own
 * trimmed copy of the number.
 */
#include "drawings/customer/zvindhisdlg.h"

#include "common/strings.h"
#include "drawings/drawutil.h"
#include "drawings/zv.h"
#include "platform/gui/controls.h"

namespace tamo::drawings {

ZVINDHISWIN::ZVINDHISWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZVINDHISWIN") {}

ZVINDHISDIALOG::ZVINDHISDIALOG(QWidget* owner, ZV& reg, std::string number)
    : ZVINDHISWIN(owner), reg_(reg), number_(common::trimSpaces(number)) {
    setClassName("ZVINDHISDIALOG");
    // Grid lines, and an empty image list of 1 x 16 pixels: every row 16 pixels high.
    auto& list = get<gui::ListView>("LVHIS");
    list.setGridLines(true);
    gui::setIconRowHeight(list);
    // Checked before the first DISPLAYDATA, which reads this button to choose the view: checked
    // means internal, otherwise external.
    get<gui::RadioButton>("RBINTERN").setChecked(true);
    on("RBINTERN", gui::Event::Clicked, [this] { DISPLAYDATA(); });
    on("RBEXTERN", gui::Event::Clicked, [this] { DISPLAYDATA(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    DISPLAYDATA();
}

void ZVINDHISDIALOG::DISPLAYDATA() {
    (void)reg_.INDHIS2LV(number_, get<gui::RadioButton>("RBINTERN").isChecked(), get<gui::ListView>("LVHIS"));
}

void ZVINDHISDIALOG::PBOK() { ENDDIALOG(0); }

}  // namespace tamo::drawings
