#pragma once
// The sub-type editors of the symbol library's type tree: one existing
// sub-type (OXSUBTYPEDIALOG) or new ones below a device group or beside a
// sub-type (OXSUBTYPENEWDIALOG). Besides number, text, shortcut and
// connected load a sub-type carries an attribute set with values and a 3D
// body; its data text holds the set's pairs, "INT_UDASET" and "INT_VIS".
#include "objects/dialogs/itemeditor.h"
#include "objects/subtypebody.h"

namespace tamo::objects {

class SUBTYPEEDITOR : public ITEMEDITOR {
public:
    bool READUDAS() override;
    bool PBOK() override;
    bool CHECKINPUT() override;
    void MODECONTROLS() override;
    // Loads the body read from the item into the body controls.
    void INITVIS();
    // Keeps of the body only what the controls let the user change.
    bool SAVEVIS();
    void PBSYM();
    void LISTBOXSELECT(gui::Control& control) override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

    // The 3D body being edited, its text as read and the chosen symbol.
    SUBTYPEBODY _XOSYMVIS;
    std::string _XCVISDATA;
    bool visPresent = false;
    std::string _XCSYMBOLOZ;

protected:
    SUBTYPEEDITOR(ITEMEXPLORER& owner, const std::string& resourceName, const std::string& className, bool calledByCad,
                  bool newItem);
    void openPanel() override;
    std::shared_ptr<UDASET> setToShow() const override;
};

class OXSUBTYPEDIALOG : public SUBTYPEEDITOR {
public:
    OXSUBTYPEDIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item);
};

class OXSUBTYPENEWDIALOG : public SUBTYPEEDITOR {
public:
    OXSUBTYPENEWDIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item,
                       bool sameLevel = false);
};

// The display texts of the body types and insertion areas (untranslated).
std::string SUBTYPEBODYTYPEDESCR(const std::string& type);
std::string SUBTYPEINSAREADESCR(int area);

}  // namespace tamo::objects
