#pragma once
// The properties of one drawing of the customer drawing manager: its group,
// file name, sheet and number of sheets. The dialog only collects and checks
// the input; the manager applies it.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::drawings {

class DWGMANPROPWIN : public app::_OXBASEDIALOG {
public:
    explicit DWGMANPROPWIN(QWidget* owner);
};

// What the dialog reads of the selected item of the manager's page.
struct DrawingPropertiesItem {
    std::string fileName;  // without extension
    std::string id;        // IN-0007; empty for another drawing file
    std::string sheet, of;
};

class DWGMANPROPDIALOG : public DWGMANPROPWIN {
public:
    // `group` is the drawing's group 1 to 5; `showSo` tells that the manager
    // shows the group of other drawings. _XSIRC is 0 after OK, 2 otherwise.
    DWGMANPROPDIALOG(QWidget* owner, const DrawingPropertiesItem& item, int group, bool showSo);

    void PBOK();

    // Valid after OK.
    std::string _XCFNAME;
    int _XSIGROUP = 0;
    int _XSIBLATT = 0;
    int _XSIVON = 0;

private:
    int group_;
    std::string fileName_;
};

}  // namespace tamo::drawings
