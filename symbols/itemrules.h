#pragma once
// Pieces the mode and check rules of the symbol subsystem's item trees
// share: a translated group-box caption, one new item at a time, and the
// refusal that names the fault and puts the focus on its field.
#include <string>

#include "classification/obitemdialog.h"

namespace tamo::symbols {

// The caption translated (an empty one stays empty) and the box enabled or not.
void itemRuleCaption(classification::OBDIALOGFIELD& box, const char* text, bool on);
// In the new-item dialog, count and step are fixed to 1: one item at a time.
void itemRuleSingleItem(classification::OBITEMDIALOG& dialog);
// The message in the dialog's error line, the focus on the field; FALSE.
bool itemRuleRefuse(classification::OBITEMDIALOG& dialog, const char* message, classification::OBDIALOGFIELD& field);

}  // namespace tamo::symbols
