#pragma once
// The standard installation heights of the current project: a flat item tree
// of "OXHEIGHT.INI" stored in the project's "OXHEIGHT.DBF", shown as a list
// from which a dialog with a height field takes one height. The list is
// maintained in the classification explorer or copied from another project.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/oyob.h"
#include "platform/gui/controls.h"

namespace tamo::classification {
class OBITEMDIALOG;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::symbols {

class OXHEIGHTWIN : public app::_OXBASEDIALOG {
public:
    OXHEIGHTWIN(QWidget* owner, bool calledByCad);
};

class OXHEIGHTDIALOG : public OXHEIGHTWIN {
public:
    // The caller's own dialog, FALSE and the text of its height field.
    OXHEIGHTDIALOG(QWidget* owner, bool calledByCad, const std::string& height);
    ~OXHEIGHTDIALOG() override;

    // Fills the list; the row of the start OZ is selected, else the first.
    void DISPLAYDATA(const std::string& startOz = {});
    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK();
    void PBOK();
    void PBSTRUCT();
    void PBCOPYPROJECT();

    // The explorer's item dialogs ask for a height in the shortcut field.
    bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog);
    bool OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& dialog);

    classification::OYOBS& tree() { return *tree_; }
    const std::vector<int>& selectedRows() const { return selected_; }

    // The chosen height in display units.
    std::string _XCHEIGHT;

private:
    void loadTree();
    // The OZ of a row's item; empty for the ceiling row or no row.
    std::string rowOz(int row) const;

    classification::OYOSYSTEMPTR system_;
    std::unique_ptr<classification::OYOBS> tree_;
    std::vector<int> selected_;
    gui::ImageList rowHeight_{1, 16};
};

// Registers "OXHEIGHTDIALOG" with the main window's later dialogs: arguments
// {height text}, result "_XCHEIGHT".
void installHeightsDialog();

}  // namespace tamo::symbols
