#pragma once
// The small pickers other dialogs use to choose from a classification tree
// without the explorer: one item of given levels, one ordering system; and
// the search shared by the pickers and the explorer.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"

#include "app/ui/oxbasedialog.h"
#include "classification/obsviews.h"
#include "classification/oyob.h"

namespace tamo::app {
class OYTREEVIEW;
}

namespace tamo::classification {

class OYOBS;
class OYOSYSTEMS;

// Search of a tree view from its selected entry: the text of the field, the
// field showing "Suche ..." meanwhile; the hit is selected, no hit says
// "Ende des Suchbereichs." and keeps the selection. False without a hit.
bool SEEKINTREEDIALOG(app::_OXBASEDIALOG& dialog, gui::TreeView& tv, const std::string& fieldName = "SLESEEK");

// "Ordnungsbegriff wählen": one item of the allowed levels under a prefix.
class OSYSTEMPICKDIALOG : public app::_OXBASEDIALOG {
public:
    OSYSTEMPICKDIALOG(QWidget* owner, OYOBS& tree, OYOBPTR start, std::vector<int> levels, const std::string& prefix,
                      std::vector<std::string> skip = {}, bool displayTexts = false,
                      const std::string& excludedPrefix = {});

    void MODECONTROLS();
    void TREEVIEWSELECTIONCHANGED() { MODECONTROLS(); }
    void TREEVIEWMOUSEBUTTONDOUBLECLICK() { PBOK(); }
    bool PBOK();
    bool PBSEEK();
    app::OYTREEVIEW& tv() const;

    std::string _XCOB;
    OYOBPTR _XOOB;

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    bool pickable() const;
    OYOBS& tree_;
    std::vector<int> levels_;
    std::string prefix_;
    std::string excluded_;
};

// Any number of items of one level, chosen by marking them (image 3).
class OSYSTEMPICKMULTIPLEDIALOG : public app::_OXBASEDIALOG {
public:
    // level: a level number, or an item whose level is markable, whose OZ is the
    // source and which is selected at start.
    OSYSTEMPICKMULTIPLEDIALOG(QWidget* owner, const std::string& caption, OYOBS& tree, const LevelOrItem& level,
                              OYOBPTR select = nullptr, const std::vector<OYOBPTR>& marks = {},
                              bool displayTexts = false, std::vector<std::string> branches = {});

    void MODECONTROLS();
    void TREEVIEWSELECTIONCHANGED() { MODECONTROLS(); }
    void TREEVIEWMOUSEBUTTONDOUBLECLICK() { TOGGLEMARK(); }
    bool PBMARK();
    bool PBUNMARK();
    bool TOGGLEMARK();
    virtual bool CHECKMARKOK(const std::string& entry) { return true; }
    virtual bool PROCESSRESULT(const std::vector<std::string>& entries);
    bool PBOK();
    bool PBSEEK();
    bool ISMARKED(const std::string& entry) const;
    app::OYTREEVIEW& tv() const;

    std::vector<OYOBPTR> _XAOBS;
    OYOBPTR _XOOB;

    void controlEvent(gui::Control& c, gui::Event ev) override;

protected:
    OYOBS& tree_;
    int level_ = 0;
    std::string source_;
};

// The variant whose marks become notices copying the source item's data.
class OSYSTEMDUPDATADIALOG : public OSYSTEMPICKMULTIPLEDIALOG {
public:
    using OSYSTEMPICKMULTIPLEDIALOG::OSYSTEMPICKMULTIPLEDIALOG;
    bool CHECKMARKOK(const std::string& entry) override;
    bool PROCESSRESULT(const std::vector<std::string>& entries) override;
};

// One item of one level from a plain list, with "<ohne>" for none on demand.
class OSYSTEMPICKLEVELDIALOG : public app::_OXBASEDIALOG {
public:
    OSYSTEMPICKLEVELDIALOG(QWidget* owner, bool calledByCad, OYOBS& tree, const LevelOrItem& level, bool withOz = false,
                           bool withNone = false);
    bool PBOK();
    void LISTBOXCLICK() { PBOK(); }

    OYOBPTR _XOOB;

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    OYOBS& tree_;
};

// "Info": the levels of an ordering system, read-only.
class OSYSTEMINFODIALOG : public app::_OXBASEDIALOG {
public:
    OSYSTEMINFODIALOG(QWidget* owner, bool calledByCad, OYOSYSTEM& system);
};

// "Ordnungssystem wählen": one ordering system of a definition file.
class OSYSTEMPICKSYSTEMDIALOG : public app::_OXBASEDIALOG {
public:
    OSYSTEMPICKSYSTEMDIALOG(QWidget* owner, bool calledByCad, OYOSYSTEMS& systems, int position = 1);
    bool PBOK();

    OYOSYSTEMPTR _XOOSYSTEM;
    int _XSIOSYSTEM = 0;

private:
    OYOSYSTEMS& systems_;
};

// What a caller of the later-dialog registry hands over as the tree.
struct OYOBSREF : public tamo::Object {
    std::string className() const override { return "OYOBSREF"; }
    OYOBS* tree = nullptr;
    std::shared_ptr<OYOBS> owned;
    OYOBS* TREE() const { return owned ? owned.get() : tree; }
};
struct OYOSYSTEMSREF : public tamo::Object {
    std::string className() const override { return "OYOSYSTEMSREF"; }
    std::shared_ptr<OYOSYSTEMS> systems;
};

// Registry entries. Single picker: {OYOBSREF, start OZ, levels array,
// required prefix, [caption], [skip list], [display texts], [excluded prefix]};
// results "_XCOB" (the OZ). System picker: {OYOSYSTEMSREF, [position],
// [caption]}; results "_XSIOSYSTEM" and "_XCDESCR".
app::DialogOutcome OSYSTEMPICKLATERDIALOG(app::WindowHandle owner, const std::vector<Value>& args);
app::DialogOutcome OSYSTEMPICKSYSTEMLATERDIALOG(app::WindowHandle owner, const std::vector<Value>& args);
void installClassificationPickers();

}  // namespace tamo::classification
