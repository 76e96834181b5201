/*
 * Implements the dialog interface over plain public members, so that rules taking an OBNEWDIALOG
 * can run without a window. A test sets the level, the new flag and the field values, runs a rule,
 * and reads the outcome from the same members, because the accessors hand out the fields
 * themselves and not copies.
 */
#pragma once
// A stand-in for the item dialog of the layer and type trees: fields that keep
// their text, enabled state and focus, and the error the rules report.
#include <string>

#include "classification/obitemdialog.h"

namespace tamo::symbols::testing {

struct ItemDialogFakeField : classification::OBDIALOGFIELD {
    std::string value;
    bool on = true, focused = false;
    std::string text() const override { return value; }
    void setText(const std::string& t) override { value = t; }
    bool enabled() const override { return on; }
    void enable(bool e) override { on = e; }
    // Nothing here clears the flag or takes it from another field, so several fields can show it
    // at once.
    void setFocus() override { focused = true; }
};

struct ItemDialogFake : classification::OBNEWDIALOG {
    int level = 0;
    bool isNew = true;
    ItemDialogFakeField descr, shortcut, macro, textBox, shortcutBox, macroBox, howMany, step;
    std::string error;
    int ISTUFIG() const override { return level; }
    bool newItem() const override { return isNew; }
    classification::OBDIALOGFIELD& ODCSLEDESCR() override { return descr; }
    classification::OBDIALOGFIELD& ODCSLESHORTCUT() override { return shortcut; }
    classification::OBDIALOGFIELD& ODCSLEMACRO() override { return macro; }
    classification::OBDIALOGFIELD& ODCCBTEXT() override { return textBox; }
    classification::OBDIALOGFIELD& ODCCBSHORTCUT() override { return shortcutBox; }
    classification::OBDIALOGFIELD& ODCCBMACRO() override { return macroBox; }
    // Null for an existing item, so a rule has to test the pointer before it uses the count or the
    // step.
    classification::OBDIALOGFIELD* ODCSLEHOWMANY() override { return isNew ? &howMany : nullptr; }
    classification::OBDIALOGFIELD* ODCSLESTEPSIZE() override { return isNew ? &step : nullptr; }
    void ERRMSG(const std::string& t) override { error = t; }
};

}  // namespace tamo::symbols::testing
