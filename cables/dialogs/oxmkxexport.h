#pragma once
// "Massenermittlung": the options of the transfer of the drawing quantities
// into the tender and the revision that receives them, an existing one or a
// new copy of the base bill of quantities. On OK the chosen revision is the
// base bill of quantities; the dialog transfers nothing itself.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::cables {

class OXMKXEXPORTWIN : public app::_OXBASEDIALOG {
public:
    OXMKXEXPORTWIN(QWidget* owner, bool calledByCad);
};

class OXMKXEXPORTDIALOG : public OXMKXEXPORTWIN {
public:
    // _XSIRC -1 when the project's revision list cannot be opened.
    OXMKXEXPORTDIALOG(QWidget* owner, bool calledByCad);

    // Not shown at all when the revision list could not be opened (-1).
    void SHOW();
    void SETSELECTED();
    void MODECONTROLS();
    void TREEVIEWSELECTIONCHANGED();
    void BUTTONCLICK(const std::string& control);
    bool PBOK();

    // The chosen group and revision (0: a new revision in that group).
    int chosenGroup() const { return group_; }
    int chosenRevision() const { return revision_; }

    // The transfer options, set by OK.
    bool _XLFM = false;
    bool _XLSYM = false;
    bool _XLCABLE = false;
    bool _XLVS = false;
    bool _XLOB3ALL = false;
    bool _XLLV = false;

private:
    int group_ = 0;
    int revision_ = 0;
};

}  // namespace tamo::cables
