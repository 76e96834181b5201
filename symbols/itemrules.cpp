/*
 * Sets up shared details of item dialogs: group captions, the fixed count and step of a new item,
 * and the refusal of an entry.
 */
#include "symbols/itemrules.h"

#include "app/text/translator.h"

namespace tamo::symbols {

void itemRuleCaption(classification::OBDIALOGFIELD& box, const char* text, bool on) {
    box.setText(*text ? app::_T(text) : std::string());
    box.enable(on);
}

void itemRuleSingleItem(classification::OBITEMDIALOG& dialog) {
    if (!dialog.newItem()) return;
    // Either accessor may give null, so each field is tested before use.
    for (auto* field : {dialog.ODCSLEHOWMANY(), dialog.ODCSLESTEPSIZE()}) {
        if (!field) continue;
        field->setText("1");
        field->enable(false);
    }
}

bool itemRuleRefuse(classification::OBITEMDIALOG& dialog, const char* message, classification::OBDIALOGFIELD& field) {
    dialog.ERRMSG(message);
    field.setFocus();
    return false;
}

}  // namespace tamo::symbols
