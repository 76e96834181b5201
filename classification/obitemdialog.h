#pragma once
// The generic item dialogs of the explorer as the tree clients see them:
// the new-item dialog (OBNEWDIALOG) and the one-item dialog (OBEDITDIALOG).
// The clients' mode and check rules work on this interface; the explorer's
// dialogs implement it, and tests use a small fake.
#include <functional>
#include <memory>
#include <string>

#include "common/value.h"

namespace tamo::classification {

// One control of an item dialog: an edit field or a group box.
class OBDIALOGFIELD {
public:
    virtual ~OBDIALOGFIELD();
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual bool enabled() const = 0;
    virtual void enable(bool on) = 0;
    virtual void setFocus() = 0;
    // Shown or hidden (buttons a client shows only on some levels).
    virtual void show(bool on) { (void)on; }
};

class OBITEMDIALOG {
public:
    virtual ~OBITEMDIALOG();
    // The level of the entered item number; 0 when there is none yet.
    virtual int ISTUFIG() const = 0;
    // True for the new-item dialog.
    virtual bool newItem() const = 0;
    virtual OBDIALOGFIELD& ODCSLEDESCR() = 0;
    virtual OBDIALOGFIELD& ODCSLESHORTCUT() = 0;
    virtual OBDIALOGFIELD& ODCSLEMACRO() = 0;
    virtual OBDIALOGFIELD& ODCCBTEXT() = 0;
    virtual OBDIALOGFIELD& ODCCBSHORTCUT() = 0;
    virtual OBDIALOGFIELD& ODCCBMACRO() = 0;
    // Count and step of the new-item dialog; nullptr in the one-item dialog.
    virtual OBDIALOGFIELD* ODCSLEHOWMANY() = 0;
    virtual OBDIALOGFIELD* ODCSLESTEPSIZE() = 0;
    // The advanced button; nullptr where the dialog has none.
    virtual OBDIALOGFIELD* OCCPBADVANCED() { return nullptr; }
    // The item number field and the macro test button; nullptr where a
    // dialog does not offer them to its clients.
    virtual OBDIALOGFIELD* ODCSLEOZ() { return nullptr; }
    virtual OBDIALOGFIELD* OCCPBTEST() { return nullptr; }
    // The error line; the dialog translates the text.
    virtual void ERRMSG(const std::string& text) = 0;
};

class OBNEWDIALOG : public OBITEMDIALOG {
public:
    bool newItem() const override { return true; }
};

class OBEDITDIALOG : public OBITEMDIALOG {
public:
    bool newItem() const override { return false; }
    OBDIALOGFIELD* ODCSLEHOWMANY() override { return nullptr; }
    OBDIALOGFIELD* ODCSLESTEPSIZE() override { return nullptr; }
};

// The client of an explorer: its mode rule and its check rule. Without a
// rule both calls give true.
struct OBDIALOGCLIENT {
    std::function<bool(OBITEMDIALOG&)> mode;
    std::function<bool(OBITEMDIALOG&)> check;

    bool INVOKEMODEMETHOD(OBITEMDIALOG& dialog) const { return mode ? mode(dialog) : true; }
    bool INVOKECHECKMETHOD(OBITEMDIALOG& dialog) const { return check ? check(dialog) : true; }
};

class OYOBS;

// A window that hands the explorer its own tree and its call-backs (through
// the later-dialog registry under "OSYSTEMDIALOG").
class OBEXPLORERCLIENT : public tamo::Object {
public:
    std::string className() const override { return "OBEXPLORERCLIENT"; }
    std::shared_ptr<OYOBS> _XOOBS;
    OBDIALOGCLIENT callbacks;
};

}  // namespace tamo::classification
