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
