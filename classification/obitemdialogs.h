#pragma once
// The explorer's standard item dialogs: creating items on one level
// ("Ordnungsbegriffe anlegen") and editing one item. Both reach the tree and
// the client's call-backs only through their owner, and never change the
// tree: the owner reads _XOOB (and count and step) after OK.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "classification/obitemdialog.h"
#include "classification/oyob.h"
#include "common/value.h"

class QWidget;

namespace tamo::classification {

class OYOBS;

// What an item dialog needs of its owner: the tree, the owner window and
// the client's three call-backs (an owner without client answers TRUE).
class OBDIALOGOWNER {
public:
    virtual ~OBDIALOGOWNER();
    virtual OYOBS& OOBS() = 0;
    virtual QWidget* explorerWindow() const = 0;
    virtual bool INVOKEMODEMETHOD(OBITEMDIALOG&) { return true; }
    virtual bool INVOKECHECKMETHOD(OBITEMDIALOG&) { return true; }
    virtual bool INVOKEEXTRAMETHOD(OBITEMDIALOG&) { return true; }
};

// A tree's data server (its _XODATASERVER): how many project data refer to
// an item (0: none). The edit dialog keeps the busbar flag of a line that
// data refer to.
class OYOBDATASERVER : public tamo::Object {
public:
    std::string className() const override { return "OYOBDATASERVER"; }
    virtual int GETOBDATASTATUS(const OYOB& item) = 0;
};

// One control of an item dialog as the clients see it.
class OBCONTROLFIELD : public OBDIALOGFIELD {
public:
    explicit OBCONTROLFIELD(gui::Control& c) : c_(c) {}
    std::string text() const override;
    void setText(const std::string& text) override;
    bool enabled() const override;
    void enable(bool on) override;
    void setFocus() override;
    void show(bool on) override;

private:
    gui::Control& c_;
};

// What the creation and the edit dialog share: fields, the OZ check, the
// info list, the macro buttons and the advanced button.
class OBITEMWIN : public app::_OXBASEDIALOG {
public:
    OBITEMWIN(OBDIALOGOWNER& owner, const std::string& resourceName, const std::string& className, bool newItem,
              bool imperial);

    OBDIALOGOWNER& OWNER() const { return owner_; }
    OYOBS& tree() const;
    int itemLevel() const { return level_; }
    // The parent's dotted OZ followed by ".", empty on level 1.
    std::string CBASEOZEXTERN() const { return baseExtern_.empty() ? std::string() : baseExtern_ + "."; }
    OBCONTROLFIELD& fieldOf(const std::string& name);
    std::string textOf(const std::string& name) const;

    bool CHECKOZ();
    void PBTESTMACRO();
    void PBSTANDARDMACRO();
    void PBINSERTMACRO();
    void PBADVANCED();
    virtual bool EVALOZ() = 0;

    // The item built by the last successful OZ check.
    OYOBPTR _XOOB;

protected:
    virtual OBITEMDIALOG& itemDialog() = 0;
    // The info list: the levels, the dialog's level marked.
    void fillInfo();
    void markInfo();
    // Captions a client may change are translated once and kept out of the
    // dialog's own translation pass.
    void translateOnce();
    void showOzMessage(const std::string& message);

    OBDIALOGOWNER& owner_;
    bool newItem_;
    bool imperial_;
    int level_ = 1;
    std::string baseExtern_;
    // The edited item (edit dialog only).
    OYOBPTR edited_;

private:
    std::map<std::string, std::unique_ptr<OBCONTROLFIELD>> fields_;
};

// "Neu ..." and "Hinzu ...": the first new item, count and step.
class OBNEWWIN : public OBITEMWIN, public OBNEWDIALOG {
public:
    // item: the parent (none: top level), with add the item beside which the new ones go.
    OBNEWWIN(OBDIALOGOWNER& owner, OYOBPTR item = nullptr, bool add = false, bool imperial = false);

    int ISTUFIG() const override { return level_; }
    OBDIALOGFIELD& ODCSLEDESCR() override { return fieldOf("SLEDESCR"); }
    OBDIALOGFIELD& ODCSLESHORTCUT() override { return fieldOf("SLESHORTCUT"); }
    OBDIALOGFIELD& ODCSLEMACRO() override { return fieldOf("SLEMACRO"); }
    OBDIALOGFIELD& ODCCBTEXT() override { return fieldOf("CBTEXT"); }
    OBDIALOGFIELD& ODCCBSHORTCUT() override { return fieldOf("CBSHORTCUT"); }
    OBDIALOGFIELD& ODCCBMACRO() override { return fieldOf("CBMACRO"); }
    OBDIALOGFIELD* ODCSLEHOWMANY() override { return &fieldOf("SLEHOWMANY"); }
    OBDIALOGFIELD* ODCSLESTEPSIZE() override { return &fieldOf("SLESTEPSIZE"); }
    OBDIALOGFIELD* OCCPBADVANCED() override { return &fieldOf("PBADVANCED"); }
    OBDIALOGFIELD* ODCSLEOZ() override { return &fieldOf("SLEOZ"); }
    OBDIALOGFIELD* OCCPBTEST() override { return &fieldOf("PBTESTMACRO"); }
    void ERRMSG(const std::string& text) override { _OXBASEDIALOG::ERRMSG(text); }

    void SETDEFAULT(bool add);
    bool CHECKINPUT();
    bool EVALOZ() override;
    bool PBOK();

    std::int16_t _XSIHOWMANY = 1;
    std::int16_t _XSISTEPSIZE = 1;
    OYOBPTR parent() const { return parent_; }

protected:
    OBITEMDIALOG& itemDialog() override { return *this; }

private:
    OYOBPTR given_;
    OYOBPTR parent_;
};

// "Edit ..." and "Makro ...": one item's number, texts, macro and busbar flag.
class OBEDITWIN : public OBITEMWIN, public OBEDITDIALOG {
public:
    OBEDITWIN(OBDIALOGOWNER& owner, OYOBPTR item, bool imperial = false);

    int ISTUFIG() const override { return level_; }
    OBDIALOGFIELD& ODCSLEDESCR() override { return fieldOf("SLEDESCR"); }
    OBDIALOGFIELD& ODCSLESHORTCUT() override { return fieldOf("SLESHORTCUT"); }
    OBDIALOGFIELD& ODCSLEMACRO() override { return fieldOf("SLEMACRO"); }
    OBDIALOGFIELD& ODCCBTEXT() override { return fieldOf("CBTEXT"); }
    OBDIALOGFIELD& ODCCBSHORTCUT() override { return fieldOf("CBSHORTCUT"); }
    OBDIALOGFIELD& ODCCBMACRO() override { return fieldOf("CBMACRO"); }
    OBDIALOGFIELD* OCCPBADVANCED() override { return &fieldOf("PBADVANCED"); }
    OBDIALOGFIELD* ODCSLEOZ() override { return &fieldOf("SLEOZ"); }
    OBDIALOGFIELD* OCCPBTEST() override { return &fieldOf("PBTESTMACRO"); }
    void ERRMSG(const std::string& text) override { _OXBASEDIALOG::ERRMSG(text); }

    void SETDEFAULT();
    bool EVALOZ() override { return CHECKOZ(); }
    bool PBOK();
    // After every button click: the OZ check and the client's mode call-back again.
    void BUTTONCLICK();
    bool isBoardLine() const { return boardLine_; }

protected:
    OBITEMDIALOG& itemDialog() override { return *this; }

private:
    bool boardLine_ = false;
};

}  // namespace tamo::classification
