#pragma once
// The configuration manager's dialog: the managed settings files with the
// copy the current project uses, their version note and last check, and the
// actions on them; and the small dialog that edits a file's version note.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/config/configman.h"
#include "platform/gui/controls.h"

namespace tamo::app {
class OXLV;
class OXIMAGELIST;
}  // namespace tamo::app

namespace tamo::classification {

class CONFIGMANWIN : public app::_OXBASEDIALOG {
public:
    explicit CONFIGMANWIN(QWidget* owner);
};

class CONFIGMANDIALOG : public CONFIGMANWIN {
public:
    explicit CONFIGMANDIALOG(QWidget* owner);
    ~CONFIGMANDIALOG() override;

    void PBGLOBAL();
    void PBPROJEKT();
    void PBCOPY();
    void PBCHECK();
    void PBREFRESH() { REFRESHDATA(); }
    void PBVERSION();
    void PBEDIT();

    void REFRESHDATA();
    void DISPLAYDATA();
    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;

    app::OXLV& lv() const;
    OXCONFIGMAN& engine() { return *_XOCONFIGMANAGER; }

    void controlEvent(gui::Control& c, gui::Event ev) override;

    std::unique_ptr<OXCONFIGMAN> _XOCONFIGMANAGER;
    int currentRow = 0;
    std::vector<gui::ListViewItem> selection;

private:
    // The file of the first selected row; nullptr without one.
    std::shared_ptr<OXCFGMANINIFILE> selectedFile() const;
    std::unique_ptr<app::OXIMAGELIST> images_;
    // Set while the list is refilled: its selection events are not the user's.
    bool filling_ = false;
};

class CFGMANVERSIONEDIT : public app::_OXBASEDIALOG {
public:
    explicit CFGMANVERSIONEDIT(QWidget* owner);
};

class CFGMANVERSIONDIALOG : public CFGMANVERSIONEDIT {
public:
    CFGMANVERSIONDIALOG(QWidget* owner, OXCFGMANINIFILE& file);
    void DISPLAYDATA();
    void PBOK();

private:
    OXCFGMANINIFILE& file_;
};

// Registers the manager's dialog for the main window's command.
void installConfigManager();

}  // namespace tamo::classification
